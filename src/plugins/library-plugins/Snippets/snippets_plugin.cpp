/*
 * Offers the snippets view as a library plug-in: the constructor sets its list entry and registers
 * the QML types, and the controller made by createController is the one createCenterWidget builds
 * the editor around.
 */
#include "snippets_plugin.h"

#include "global/reservedagentandtoolfamilies.h"
#include "snippets.h"
#include "snippetswidget.h"

SnippetsPlugin::SnippetsPlugin(QObject* parent)
    : ArbeloLibraryQWidgetPlugin(parent)
{
    setname(tr("Snippets"));
    setindexInList(ReservedExtensions::LIBRARY_SNIPPETS_INDEX);
    setleftSideItemUrl(QUrl(QStringLiteral("qrc:/qml/Snippets/LeftSideItem.qml")));
    _registerQmlTypes();
}

void SnippetsPlugin::_registerQmlTypes()
{
    Snippets::registerQmlTypesAndSyntax();
}

QString SnippetsPlugin::uuid() const
{
    return ReservedExtensions::LIBRARY_SNIPPETS;
}

bool SnippetsPlugin::canOpen(QObject* object, const QVariantList& arguments) const
{
    return Snippets::canOpen(object, arguments);
}

BaseArbeloLibraryController* SnippetsPlugin::createController(bool isPrimaryWindow, bool leftPanelVisible)
{
    return new Snippets(isPrimaryWindow, leftPanelVisible);
}

// A controller of another class fails the cast: a debug build stops at the assertion, a release
// build gets no widget.
QWidget* SnippetsPlugin::createCenterWidget(BaseArbeloLibraryController* controller, QWidget* parent) const
{
    auto* snippets = qobject_cast<Snippets*>(controller);
    Q_ASSERT(snippets);
    return snippets ? new SnippetsWidget(snippets, parent) : nullptr;
}

