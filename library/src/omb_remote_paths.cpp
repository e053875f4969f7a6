// Paths that supervising peers send (log file, definition and mapping files) are confined to
// folders chosen in this process: the settings of that confinement and the check of a path.
#include "omb_private.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex s_paths_mutex;
std::string s_remote_folder;      // folder chosen locally for peers' files, "" for none
bool s_remote_paths_anywhere = false;

std::string s_absolute(const std::string &path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char cwd[PATH_MAX] = "";
    if (!getcwd(cwd, sizeof(cwd)))
        return "";
    return std::string(cwd) + "/" + path;
}

// Lexical form: no empty or "." components; false when a ".." is met.
bool s_lexical(const std::string &path, std::string &out)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos
                                                                          : slash - start);
        if (part == "..")
            return false;
        if (!part.empty() && part != ".")
            parts.push_back(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    out.clear();
    for (const auto &p : parts)
        out += "/" + p;
    if (out.empty())
        out = "/";
    return true;
}

// The real location of a path whose last components may not exist yet: the deepest existing
// ancestor resolved with realpath, followed by the missing part.
std::string s_real(const std::string &absolute)
{
    std::string head = absolute, tail;
    while (true) {
        char resolved[PATH_MAX];
        if (realpath(head.c_str(), resolved))
            return std::string(resolved) + tail;
        if (head == "/" || head.empty())
            return "";
        size_t slash = head.rfind('/');
        tail = head.substr(slash) + tail;
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

bool s_inside(const std::string &path, const std::string &folder)
{
    if (folder == "/")
        return true;
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

} // namespace

std::string network_path_folder(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void network_reset_remote_paths(void)
{
    std::lock_guard<std::mutex> guard(s_paths_mutex);
    s_remote_folder.clear();
    s_remote_paths_anywhere = false;
}

// The path to use for a path received from a peer, or "" when it is refused. `folders` are the
// folders the local program chose for this kind of file, the first one taking relative paths.
std::string network_confine_remote_path(const std::string &received, std::vector<std::string> folders)
{
    {
        std::lock_guard<std::mutex> guard(s_paths_mutex);
        if (s_remote_paths_anywhere)
            return received;
        if (!s_remote_folder.empty())
            folders.push_back(s_remote_folder);
    }
    if (received.empty())
        return "";
    std::string path = received;
    if (path[0] == '~') {
        const char *home = getenv("HOME");
        if (!home)
            return "";
        path = std::string(home) + path.substr(1);
    }
    std::vector<std::string> allowed;
    for (const auto &f : folders) {
        std::string normal;
        if (!f.empty() && s_lexical(s_absolute(f), normal))
            allowed.push_back(normal);
    }
    if (allowed.empty())
        return "";
    std::string candidate;
    if (path[0] != '/')
        path = allowed.front() + "/" + path;
    if (!s_lexical(path, candidate) || candidate == "/")
        return "";
    for (const auto &folder : allowed) {
        if (!s_inside(candidate, folder))
            continue;
        // Symbolic links on the way must not lead out of the folder.
        std::string real_folder = s_real(folder);
        std::string real_parent = s_real(network_path_folder(candidate));
        if (real_folder.empty() || real_parent.empty())
            continue;
        if (real_parent != real_folder && !s_inside(real_parent, real_folder))
            continue;
        struct stat st;
        if (lstat(candidate.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return ""; // a link, a folder or a device is never written through
        return candidate;
    }
    return "";
}

void omb_remote_paths_set_folder(const char *folder)
{
    core_init_agent();
    core_add_context_stop_hook(network_reset_remote_paths);
    std::lock_guard<std::mutex> guard(s_paths_mutex);
    s_remote_folder = folder ? std::string(folder).substr(0, OMB_MAX_PATH_LENGTH) : "";
}

char *omb_remote_paths_folder(void)
{
    core_init_agent();
    std::lock_guard<std::mutex> guard(s_paths_mutex);
    return s_remote_folder.empty() ? nullptr : s_strdup(s_remote_folder.c_str());
}

void omb_remote_paths_allow_anywhere(bool allow)
{
    core_init_agent();
    core_add_context_stop_hook(network_reset_remote_paths);
    std::lock_guard<std::mutex> guard(s_paths_mutex);
    s_remote_paths_anywhere = allow;
}

bool omb_remote_paths_anywhere(void)
{
    core_init_agent();
    std::lock_guard<std::mutex> guard(s_paths_mutex);
    return s_remote_paths_anywhere;
}
