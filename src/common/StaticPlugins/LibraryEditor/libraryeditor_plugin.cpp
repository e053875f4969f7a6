/*
 * Registers the library window with the plug-in system and makes its primary and secondary
 * windows. The constructor sets the module's properties and registers the QML types, so they exist
 * before createWindow() can load any QML. The place and size of a secondary window are worked out
 * from the library window that is active at that moment; without one, the base class decides.
 */
#include "LibraryEditor/libraryeditor_plugin.h"

#include <QApplication>
#include <QtQml>

#include "LibraryEditor/libraryeditorwindow.h"
#include "global/reservedagentandtoolfamilies.h"

LibraryEditorPlugin::LibraryEditorPlugin(QObject* parent)
    : ArbeloModuleQWidgetPlugin(parent)
{
    setname(tr("Library"));
    setallowsMultipleInstances(true);
    setdistinguishesBetweenPrimaryAndSecondaryInstances(true);
    setisInModulesMenu(false);
    _registerQmlTypes();
}

QString LibraryEditorPlugin::uuid() const
{
    return ReservedExtensions::LIBRARY;
}

ArbeloModuleQWidgetWindow* LibraryEditorPlugin::createWindow(bool isPrimary)
{
    return new LibraryEditorWindow(isPrimary);
}

namespace {
LibraryEditorWindow* activeLibraryWindow()
{
    return qobject_cast<LibraryEditorWindow*>(QApplication::activeWindow());
}
} // namespace

QPoint LibraryEditorPlugin::secondaryWindowOffset() const
{
    // With a 290 pixel panel the offset is (310, 20): past the panel, plus 20 pixels each way.
    if (LibraryEditorWindow* window = activeLibraryWindow())
        return QPoint(window->libraryEditor()->leftPanelWidth() + 20, 20);
    return ArbeloModuleQWidgetPlugin::secondaryWindowOffset();
}

QSize LibraryEditorPlugin::secondaryWindowOverriddenSize() const
{
    if (LibraryEditorWindow* window = activeLibraryWindow()) {
        LibraryEditor* editor = window->libraryEditor();
        // A 1000x700 window with a 290 pixel panel gives 710x700.
        return QSize(editor->windowWidth() - editor->leftPanelWidth(), editor->windowHeight());
    }
    return ArbeloModuleQWidgetPlugin::secondaryWindowOverriddenSize();
}

void LibraryEditorPlugin::_registerQmlTypes()
{
    qmlRegisterUncreatableType<LibraryEditor>("Arbelo.Library", 1, 0, "LibraryEditor", QStringLiteral("Internal class"));
    qmlRegisterType<LibraryRootItem>("Arbelo.Library", 1, 0, "LibraryRootItem");
}

// Compiled into the framework as a Qt static plug-in (see plugins/builtinplugins.cpp).
#include "moc_libraryeditor_plugin.cpp"
