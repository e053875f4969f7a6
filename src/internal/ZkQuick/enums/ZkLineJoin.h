#pragma once

#include "enums/ZkAbstractQmlEnumClass.h"

// Line join of the SVG vector shapes' strokes (Qt::PenJoinStyle values; MITER is Qt::SvgMiterJoin).
class ZkLineJoin : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value { MITER = 256, BEVEL = 64, ROUND = 128 };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ZkLineJoin)

public Q_SLOTS:
    static QList<ZkLineJoin::Value> allValues() { return zkQmlEnumAllValues<ZkLineJoin>(); }
};
