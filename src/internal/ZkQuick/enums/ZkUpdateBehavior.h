#pragma once

#include "enums/ZkAbstractQmlEnumClass.h"

// Which edges of a burst of changes reach the output of ZkThrottle and ZkDebounce.
class ZkUpdateBehavior : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        LEADING_AND_TRAILING = 0,
        LEADING = 1,
        TRAILING = 2,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ZkUpdateBehavior)

public Q_SLOTS:
    static QList<ZkUpdateBehavior::Value> allValues() { return zkQmlEnumAllValues<ZkUpdateBehavior>(); }
};
