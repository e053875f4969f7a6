#pragma once

// The palettes the editor paints with, for tests and benchmarks that paint or export without a
// window: the values of the system view theme (its dark or light palette), read from the theme
// singleton on an engine of its own. A theme that does not load ends the program.
#include <QCoreApplication>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>

#include "arbeloframework.h"
#include "document/system/systemviewthemepalette.h"

namespace ThemedPaletteTest {

inline const SystemViewThemePalette& themePalette(bool dark)
{
    static QQmlEngine* engine = nullptr;
    static QObject* holder = nullptr;
    if (engine == nullptr) {
        engine = new QQmlEngine;
        ArbeloFramework::instance()->init(engine);
        QQmlComponent component(engine);
        component.setData("import QtQml\nimport Arbelo.SystemView\n"
                          "QtObject { readonly property var dark: SystemViewTheme.darkPalette;"
                          " readonly property var light: SystemViewTheme.lightPalette }",
                          QUrl(QStringLiteral("qrc:/themed-palette-test/Palettes.qml")));
        holder = component.create();
        if (holder == nullptr)
            qFatal("The system view theme does not load: %s", qPrintable(component.errorString()));
        qAddPostRoutine([] {
            delete holder;
            holder = nullptr;
            delete engine;
            engine = nullptr;
        });
    }
    const auto* palette = qobject_cast<SystemViewThemePalette*>(holder->property(dark ? "dark" : "light").value<QObject*>());
    if (palette == nullptr)
        qFatal("The system view theme has no palette");
    return *palette;
}

} // namespace ThemedPaletteTest

// A palette holding the theme's values (the dark theme unless told otherwise), completed as a
// palette declared in QML is; a test may change its values afterwards.
class ThemedPalette : public SystemViewThemePalette
{
public:
    explicit ThemedPalette(bool dark = true)
    {
        const SystemViewThemePalette& theme = ThemedPaletteTest::themePalette(dark);
        const QMetaObject& meta = SystemViewThemePalette::staticMetaObject;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            meta.property(i).write(this, meta.property(i).read(&theme));
        componentComplete();
    }
};
