// Process context and agents.
#include "ruvidevi.h"
