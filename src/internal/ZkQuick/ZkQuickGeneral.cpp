#include "ZkQuickGeneral.h"

// Debug and above: every message type is enabled unless a logging rule says otherwise.
Q_LOGGING_CATEGORY(ZkQuickGeneral, "zkquick.general", QtDebugMsg)
