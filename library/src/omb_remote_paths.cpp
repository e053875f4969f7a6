// Paths that supervising peers send (log file, definition and mapping files) are confined to
// folders chosen in this process: the settings of that confinement, the check of a path, and the
// opening of a granted path inside its folder when the file is written.
#include "omb_private.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Where a path given by a peer was confined: the real folder and the path inside it.
struct GrantedPath {
    std::string folder;   // real path of the folder (no link in it when granted)
    std::string relative; // components below it
};

std::mutex s_paths_mutex; // taken last: nothing is logged while it is held
std::string s_remote_folder;      // folder chosen locally for peers' files, "" for none
bool s_remote_paths_anywhere = false;
// Paths given by peers -> where they must stay when the file is opened (see network_open_file).
std::map<std::string, GrantedPath> s_granted_paths;

const char *s_file_kind(mode_t mode)
{
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a regular file";
}

// Opens `name` in the folder `dir` for writing with `mode` ("w", "w+" or "a") without following
// a link and only when it is (or becomes) a regular file; NULL otherwise.
FILE *s_open_in(int dir, const std::string &name, const char *mode)
{
    struct stat st;
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        return nullptr;
    const bool append = mode[0] == 'a';
    int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0) |
                (strchr(mode, '+') ? O_RDWR : O_WRONLY);
    int fd = openat(dir, name.c_str(), flags, 0666);
    if (fd < 0)
        return nullptr;
    // Checked again on what was opened: the name may have changed meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (!append && ftruncate(fd, 0) != 0)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE *file = fdopen(fd, mode);
    if (!file)
        close(fd);
    return file;
}

// Opens a granted path: from its folder, one component after the other, following no link.
FILE *s_open_granted(const GrantedPath &granted, const char *mode)
{
    int dir = open(granted.folder.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (dir < 0)
        return nullptr;
    std::string rest = granted.relative;
    size_t slash;
    while ((slash = rest.find('/')) != std::string::npos) {
        std::string part = rest.substr(0, slash);
        rest = rest.substr(slash + 1);
        int next = openat(dir, part.c_str(), O_DIRECTORY | O_NOFOLLOW | O_RDONLY | O_CLOEXEC);
        close(dir);
        if (next < 0)
            return nullptr;
        dir = next;
    }
    FILE *file = s_open_in(dir, rest, mode);
    close(dir);
    return file;
}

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
    s_granted_paths.clear();
}

std::string network_allowed_folder_of(const std::string &path)
{
    {
        std::lock_guard<std::mutex> guard(s_paths_mutex);
        auto it = s_granted_paths.find(path);
        if (it != s_granted_paths.end())
            return it->second.folder;
    }
    return network_path_folder(path);
}

network_confined_path network_confine_remote_path(const std::string &received,
                                                  std::vector<std::string> folders)
{
    {
        std::lock_guard<std::mutex> guard(s_paths_mutex);
        if (s_remote_paths_anywhere)
            return {received, ""};
        if (!s_remote_folder.empty())
            folders.push_back(s_remote_folder);
    }
    if (received.empty())
        return {};
    std::string path = received;
    if (path[0] == '~') {
        const std::string home = admin_home_folder();
        if (home.empty())
            return {};
        path = home + path.substr(1);
    }
    std::vector<std::string> allowed;
    for (const auto &f : folders) {
        std::string normal;
        if (!f.empty() && s_lexical(s_absolute(f), normal))
            allowed.push_back(normal);
    }
    if (allowed.empty())
        return {};
    std::string candidate;
    if (path[0] != '/')
        path = allowed.front() + "/" + path;
    if (!s_lexical(path, candidate) || candidate == "/")
        return {};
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
            // a link, a folder or a device is never written through
            return {"", std::string("is ") + s_file_kind(st.st_mode) + ", not a regular file"};
        // The part below the folder, for the open: `real_parent` holds no link.
        std::string relative = real_parent.substr(real_folder.size());
        relative = (relative.empty() ? "" : relative.substr(1) + "/") +
                   candidate.substr(candidate.rfind('/') + 1);
        std::lock_guard<std::mutex> guard(s_paths_mutex);
        s_granted_paths[candidate] = GrantedPath{real_folder, relative};
        return {candidate, ""};
    }
    return {};
}

FILE *network_open_file(const char *path, const char *mode)
{
    std::optional<GrantedPath> granted;
    {
        std::lock_guard<std::mutex> guard(s_paths_mutex);
        auto it = s_granted_paths.find(path);
        if (it != s_granted_paths.end())
            granted = it->second;
    }
    return granted ? s_open_granted(*granted, mode) : fopen(path, mode);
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
    if (allow)
        s_granted_paths.clear(); // the program lifts the confinement
}

bool omb_remote_paths_anywhere(void)
{
    core_init_agent();
    std::lock_guard<std::mutex> guard(s_paths_mutex);
    return s_remote_paths_anywhere;
}
