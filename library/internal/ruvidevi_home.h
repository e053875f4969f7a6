/*  ruvidevi_home.h - the user's home folder, as the library and the suite's programs find it.

    NOT PART OF THE LIBRARY'S PUBLIC INTERFACE, NOT INSTALLED. The one place where a leading
    "~" of a path finds its folder: the library (log files, certificates, saved files) and the
    agents (target Ruvidevi::home, which needs nothing else) use the same rule.
*/
#ifndef RUVIDEVI_HOME_H
#define RUVIDEVI_HOME_H

#include <string>

// The user's home folder: HOME; "" when it is unset or empty (then no path under "~" is used:
// an empty HOME would put "~/x" at "/x").
std::string admin_home_folder(void);

#endif
