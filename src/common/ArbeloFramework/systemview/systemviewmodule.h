#pragma once

#include <QStringList>

#include "abstractmodule.h"

// Registers the system view editor for QML: the native items and the manager in
// "Arbelo.SystemView" 1.0, the theme palette in "Arbelo.SystemView.impl" 1.0, and the module's QML
// files (compiled at build time, under "qrc:/qml/Arbelo/SystemView/") by their URLs.
class SystemViewModule : public AbstractModule
{
public:
    void registerQmlTypes() override;

    // The QML components registered, in registration order (the theme singleton included).
    static QStringList componentNames();
};
