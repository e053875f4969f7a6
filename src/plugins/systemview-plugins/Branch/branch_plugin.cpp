/*
 * Registers the Branch tool with the system view: the constructor fills in the palette and display
 * settings and registers the QML types, and _createController then builds a BranchController for
 * the instance it is given.
 */
#include "branch_plugin.h"

#include <QtQml>

#include "branchcontroller.h"
#include "branchitem.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolcommon.h"

BranchPlugin::BranchPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    ToolCommon::Settings settings;
    settings.group = 10;
    settings.index = 0;
    settings.icon = "image://ombtoolsfont/iconBranch";
    // Only marks the text for translation; the stored name is still the source string.
    settings.name = QT_TRANSLATE_NOOP("BranchPlugin", "Branch");
    settings.item = "qrc:/qml/Branch/BranchSystemView.qml";
    settings.paletteItem = "qrc:/qml/Branch/BranchPalette.qml";
    settings.palette = true;
    ToolCommon::applySettings(this, settings, "BranchPlugin");
    _registerQmlTypes();
}

QString BranchPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::BRANCH;
}

SystemViewToolInstanceController* BranchPlugin::_createController(SystemViewToolInstance* instance)
{
    Q_ASSERT(instance);
    return new BranchController(instance);
}

void BranchPlugin::_registerQmlTypes()
{
    // QML may refer to this type but gets the error text if it tries to create one.
    qmlRegisterUncreatableType<BranchController>("Branch", 1, 0, "BranchController", QStringLiteral("Internal class"));
    qmlRegisterType<BranchItem>("Branch", 1, 0, "BranchItem");
}
