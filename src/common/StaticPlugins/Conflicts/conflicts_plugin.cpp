/*
 * Describes the conflicts extension to the framework: the constructor sets its label, window
 * options and QML page and registers the types that page can use, while createArbeloModule returns
 * a new module without a parent at each call.
 */
#include "Conflicts/conflicts_plugin.h"

#include <QQmlEngine>

#include "Conflicts/conflictsmodule.h"
#include "document/system/conflict.h"
#include "global/reservedagentandtoolfamilies.h"

ConflictsPlugin::ConflictsPlugin(QObject* parent)
    : ArbeloModulePlugin(parent)
{
    setmodulesMenuLabel(tr("Conflicts"));
    setallowsMultipleInstances(true);
    setisInModulesMenu(false);
    setqmlItemUrl(QUrl(QStringLiteral("qrc:/qml/Conflicts/Main.qml")));
    _registerQmlTypes();
}

QString ConflictsPlugin::uuid() const
{
    return ReservedExtensions::CONFLICTS;
}

ArbeloModule* ConflictsPlugin::createArbeloModule()
{
    return new ConflictsModule();
}

void ConflictsPlugin::_registerQmlTypes()
{
    // QML type registration holds for the whole process, so a second plug-in object must not
    // repeat it. The two uncreatable types can be named in QML but not instantiated there.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const char* uri = "Arbelo.Conflicts";
    qmlRegisterUncreatableType<ConflictsModule>(uri, 1, 0, "ConflictsModule", QStringLiteral("Internal class"));
    qmlRegisterUncreatableType<Conflict>(uri, 1, 0, "Conflict", QStringLiteral("Internal class"));
    qmlRegisterType<BaseConflictContainer>(uri, 1, 0, "BaseConflictContainer");
}

// Compiled into the framework as a Qt static plug-in (see plugins/builtinplugins.cpp).
#include "moc_conflicts_plugin.cpp"
