#pragma once

#include "enums/ZkAbstractQmlEnumClass.h"

// Which links a copy takes along with the selected instances (besides the links inside a copied
// group, which always go with it); the values of SystemViewManager::copyLinksMode, for QML.
class SystemViewCopyLinksMode : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        NONE = 0,
        SELECTED = 1,
        BETWEEN_SELECTED_INSTANCES = 2,
        SELECTED_AND_BETWEEN_SELECTED_INSTANCES = 3,
        ALL = 4,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(SystemViewCopyLinksMode)

public Q_SLOTS:
    static QList<SystemViewCopyLinksMode::Value> allValues() { return zkQmlEnumAllValues<SystemViewCopyLinksMode>(); }
};
