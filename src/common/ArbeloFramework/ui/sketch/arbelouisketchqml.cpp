/*
 * Builds each component's resource URL from its name and hands it to the QML type registry;
 * registration and the name list walk the same two lists, which keeps them in step.
 */
#include "arbelouisketchqml.h"
#include "arbelouisketchqml_types.h"

#include <QUrl>
#include <QtQml/qqml.h>
#include <initializer_list>

namespace {

// Callers may rely on these two coming first: the benchmark drops them with mid(2).
const std::initializer_list<const char*> kSingletons = {"ArbeloUISketchTheme", "ArbeloUISketchFontLoaders"};

// The components, in registration order (file name = name + ".qml").
const std::initializer_list<const char*> kComponents = ArbeloUISketchQml::COMPONENTS;

// "ArbeloUISketchTheme" becomes "qrc:/qml/Arbelo/UI/Sketch/ArbeloUISketchTheme.qml".
QUrl fileUrl(const char* name)
{
    return QUrl(QLatin1String(ArbeloUISketchQml::QML_FOLDER) + QLatin1String(name) + QLatin1String(".qml"));
}

} // namespace

void ArbeloUISketchQml::registerTypes()
{
    for (const char* name : kSingletons)
        qmlRegisterSingletonType(fileUrl(name), URI, 1, 0, name);
    for (const char* name : kComponents)
        qmlRegisterType(fileUrl(name), URI, 1, 0, name);
}

QStringList ArbeloUISketchQml::typeNames()
{
    QStringList names;
    for (const char* name : kSingletons)
        names << QLatin1String(name);
    for (const char* name : kComponents)
        names << QLatin1String(name);
    return names;
}
