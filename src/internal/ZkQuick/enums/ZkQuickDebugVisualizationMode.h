/*
 * Offers QML five named drawing modes through a process-wide singleton; its base class translates
 * between values and keys, and the keys double as display strings here.
 */
#pragma once

#include "enums/ZkAbstractQmlEnumClass.h"

// Scene-graph visualisation of a window (see ZkQuickDebug).
class ZkQuickDebugVisualizationMode : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        Normal = 0,
        Batches = 1,
        Clipping = 2,
        Changes = 3,
        Overdraw = 4,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ZkQuickDebugVisualizationMode)

public Q_SLOTS:
    static QList<ZkQuickDebugVisualizationMode::Value> allValues() { return zkQmlEnumAllValues<ZkQuickDebugVisualizationMode>(); }
};
