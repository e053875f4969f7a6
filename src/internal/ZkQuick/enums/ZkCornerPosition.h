#pragma once

#include "enums/ZkAbstractQmlEnumClass.h"

// The four corners of a rectangle; the position of a right triangle's right angle.
class ZkCornerPosition : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        TopLeftCorner = 0,
        TopRightCorner = 1,
        BottomLeftCorner = 2,
        BottomRightCorner = 3,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ZkCornerPosition)

public Q_SLOTS:
    static QList<ZkCornerPosition::Value> allValues() { return zkQmlEnumAllValues<ZkCornerPosition>(); }
};
