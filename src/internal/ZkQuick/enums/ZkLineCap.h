#pragma once

#include "enums/ZkAbstractQmlEnumClass.h"

// Line cap of the SVG vector shapes' strokes (Qt::PenCapStyle values).
class ZkLineCap : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value { BUTT = 0, SQUARE = 16, ROUND = 32 };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ZkLineCap)

public Q_SLOTS:
    static QList<ZkLineCap::Value> allValues() { return zkQmlEnumAllValues<ZkLineCap>(); }
};
