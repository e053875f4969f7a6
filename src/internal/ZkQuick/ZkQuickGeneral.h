#pragma once

#include <QLoggingCategory>

// The toolkit's general log category, "zkquick.general". Created on first use with every
// message type enabled; lives until process exit. The editor uses it as its general category.
Q_DECLARE_LOGGING_CATEGORY(ZkQuickGeneral)
