#include "snippettool_plugin.h"
