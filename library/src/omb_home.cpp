#include "ruvidevi_home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

std::string admin_home_folder(void)
{
    const char *home = getenv("HOME");
    if (home && home[0] != '\0')
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? (size_t)size : 16384);
    struct passwd entry, *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] != '\0')
        return found->pw_dir;
    return "";
}
