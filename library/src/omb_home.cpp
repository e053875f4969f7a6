#include "ruvidevi_home.h"

#include <cstdlib>

std::string admin_home_folder(void)
{
    const char *home = getenv("HOME");
    return home ? home : "";
}
