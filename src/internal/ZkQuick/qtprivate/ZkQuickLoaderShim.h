#pragma once

// Private base of loaders that decide themselves when their content exists (Qt 6.4, QQuickLoader
// of qquickloader_p.h: setActive, setAsynchronous, item, itemChanged, and the overridable
// componentComplete and itemChange). Newer Qt: same class and members.
#include <QtQuick/private/qquickloader_p.h>

using ZkQuickLoaderBase = QQuickLoader;
