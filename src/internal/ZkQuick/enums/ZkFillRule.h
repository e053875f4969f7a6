#pragma once

#include "enums/ZkAbstractQmlEnumClass.h"

// Fill rule of the SVG vector shapes (Qt::FillRule values).
class ZkFillRule : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value { EVENODD = 0, NONZERO = 1 };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ZkFillRule)

public Q_SLOTS:
    static QList<ZkFillRule::Value> allValues() { return zkQmlEnumAllValues<ZkFillRule>(); }
};
