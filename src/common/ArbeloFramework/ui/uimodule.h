#pragma once

#include <QList>
#include <QUrl>

#include "abstractmodule.h"

// The UI kit's module, the last of the framework's modules: on every QML engine it installs the
// icon-font image providers "ombarbelofont" and "ombtoolsfont"; once per process it registers the
// QML modules "RuvideviArbelo.UI", "Arbelo.UI" (then the design-generated "Arbelo.UI.Sketch") and
// "Arbelo.UI.Sketch.impl".
class UIModule : public AbstractModule
{
public:
    ~UIModule() override {}

    void extendQmlEngine(QQmlEngine* engine) override;
    void registerQmlTypes() override;

    // Where the UI kit's QML files lie: "qrc:/qml/" + folder + name + ".qml".
    static QUrl qmlFileUrl(const char* folder, const char* name);

    // The kit's QML files registered as types (not singletons), in registration order: URI and name.
    struct QmlControl
    {
        const char* uri;
        const char* name;
    };
    static const QList<QmlControl>& qmlControls();
};
