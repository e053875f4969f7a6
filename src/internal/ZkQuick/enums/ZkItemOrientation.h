#pragma once

#include "enums/ZkAbstractQmlEnumClass.h"

// How an item placed along a path is turned (ZkGraphicsHelpers::positionAndAngleInDegreesAt...).
// Only its enumeration is used: the class is never instantiated nor registered with QML.
class ZkItemOrientation : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        NONE = 0,
        TOP_FIRST = 1,
        RIGHT_FIRST = 2,
        BOTTOM_FIRST = 3,
        LEFT_FIRST = 4,
    };
    Q_ENUM(Value)

    explicit ZkItemOrientation(QObject* parent = nullptr)
        : ZkAbstractQmlEnumClass(parent)
    {
    }
    int getEnumeratorIndex() override { return staticMetaObject.indexOfEnumerator("Value"); }
    QMetaEnum getEnumerator(int index) override { return staticMetaObject.enumerator(index); }

public Q_SLOTS:
    static QList<ZkItemOrientation::Value> allValues() { return zkQmlEnumAllValues<ZkItemOrientation>(); }
};
