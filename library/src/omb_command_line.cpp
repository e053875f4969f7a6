// The command line announced to peers (so that a supervising tool can restart the program):
// set as a text or built from the program's arguments, with the values of secret options masked
// in what peers see.
#include "omb_private.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

std::string network_mask_command_line(const char *line)
{
    if (!line)
        return "";
    static const char *const secret_words[] = {"password", "passwd", "pwd",        "secret",
                                               "token",    "key",    "credential", "passphrase"};
    // An option is secret when one of its words is (words split at '-', '_', '.' and where a
    // capital follows a small letter; a word may end with a plural "s"): "--cassandra_password",
    // "--api-key", "--httpPrivateKey", "--secrets", but not "--keyspace" or "--monkey".
    auto is_secret_option = [](const std::string &option) {
        size_t start = option.find_first_not_of('-');
        if (start == std::string::npos || start == 0)
            return false; // not an option
        std::vector<std::string> parts(1);
        for (size_t i = start; i < option.size(); ++i) {
            const unsigned char c = (unsigned char)option[i];
            if (c == '-' || c == '_' || c == '.') {
                parts.emplace_back();
                continue;
            }
            if (isupper(c) && i > start && islower((unsigned char)option[i - 1]))
                parts.emplace_back();
            parts.back() += (char)tolower(c);
        }
        for (const std::string &part : parts)
            for (const char *w : secret_words)
                if (part == w || part == std::string(w) + "s")
                    return true;
        return false;
    };
    // Words are separated by spaces; a double-quoted word may hold spaces ("" is a quote).
    std::vector<std::string> words;
    std::string current;
    bool quoted = false, in_word = false;
    for (const char *p = line; *p; ++p) {
        char c = *p;
        if (c == '"') {
            if (quoted && p[1] == '"') {
                current += "\"\"";
                ++p;
                continue;
            }
            quoted = !quoted;
            current += c;
            in_word = true;
        } else if (c == ' ' && !quoted) {
            if (in_word)
                words.push_back(current);
            current.clear();
            in_word = false;
        } else {
            current += c;
            in_word = true;
        }
    }
    if (in_word)
        words.push_back(current);
    std::string out;
    bool mask_next = false;
    for (auto &word : words) {
        std::string shown = word;
        if (mask_next) {
            shown = "****";
            mask_next = false;
        } else {
            size_t eq = word.find('=');
            std::string option = eq == std::string::npos ? word : word.substr(0, eq);
            if (is_secret_option(option)) {
                if (eq != std::string::npos)
                    shown = option + "=****";
                else
                    mask_next = true;
            }
        }
        if (!out.empty())
            out += ' ';
        out += shown;
    }
    return out;
}

void omb_set_command_line(const char *line)
{
    omb_REQUIRE(line);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    s_free_string(&core_context->command_line);
    core_context->command_line = s_strndup(line, OMB_MAX_PATH_LENGTH);
    std::string copy = network_mask_command_line(core_context->command_line);
    model_read_write_unlock(__func__, __LINE__);
    // Logged as peers see it: the log file and the log stream are read by others too.
    omb_log(OMB_LOG_DEBUG, __func__, "Command line set to %s", copy.c_str());
}

void omb_set_command_line_from_args(int argc, char **argv)
{
    core_init_agent();
    if (argc < 1 || !argv || !argv[0]) {
        omb_log(OMB_LOG_ERROR, __func__, "passed args must at least contain one element");
        return;
    }
    int pid = (int)getpid();
    char path[PATH_MAX + 1] = "";
    ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
    if (n <= 0) {
        omb_log(OMB_LOG_ERROR, __func__, "PID %d: proc_pidpath () - %s", pid, strerror(errno));
        return;
    }
    path[n] = '\0';
    omb_log(OMB_LOG_DEBUG, __func__, "proc %d: %s", pid, path);
    if (strlen(path) > OMB_MAX_PATH_LENGTH) {
        omb_log(OMB_LOG_ERROR, __func__, "path is too long: %s", path);
        return;
    }
    auto quoted = [](const char *element) {
        std::string text = element;
        if (text.find(' ') == std::string::npos && text.find('"') == std::string::npos)
            return text;
        std::string out = "\"";
        for (char c : text) {
            if (c == '"')
                out += '"';
            out += c;
        }
        return out + "\"";
    };
    std::string line = quoted(path);
    if (line.size() > OMB_MAX_PATH_LENGTH) {
        omb_log(OMB_LOG_ERROR, __func__,
                "Path to our executable exceeds the maximum buffer size of %d. Command line won't be set.",
                OMB_MAX_PATH_LENGTH);
        return;
    }
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            break;
        std::string element = quoted(argv[i]);
        if (line.size() + 1 + element.size() > OMB_MAX_PATH_LENGTH) {
            omb_log(OMB_LOG_ERROR, __func__,
                    "passed arguments exceed buffer size: concatenation will stop here with '%s'",
                    line.c_str());
            break;
        }
        line += ' ';
        line += element;
    }
    model_read_write_lock(__func__, __LINE__);
    s_free_string(&core_context->command_line);
    core_context->command_line = s_strdup(line.c_str());
    model_read_write_unlock(__func__, __LINE__);
}

char *omb_command_line(void)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    char *copy = s_strndup(core_context->command_line, OMB_MAX_PATH_LENGTH);
    model_read_write_unlock(__func__, __LINE__);
    return copy;
}
