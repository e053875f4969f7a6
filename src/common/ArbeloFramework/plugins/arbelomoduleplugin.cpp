/*
 * Creates the windows for the two kinds of extension, one showing a QML file and one showing a
 * widget main window. Each override of _createViewInstance() wraps its window in a matching view
 * instance, which the base class then opens, places and shows.
 */
#include "plugins/arbelomoduleplugin.h"

#include <QtDebug>

#include "plugins/arbelomodule.h"
#include "plugins/arbelomodulewindows.h"

ArbeloModulePlugin::ArbeloModulePlugin(QObject* parent)
    : AbstractArbeloModulePlugin(parent)
{
}

void ArbeloModulePlugin::setqmlItemUrl(const QUrl& value)
{
    // Only stores the URL; it is read when the next window is created.
    if (_qmlItemUrl != value) {
        _qmlItemUrl = value;
        Q_EMIT qmlItemUrlChanged();
    }
}

AbstractArbeloModuleViewInstance* ArbeloModulePlugin::_createViewInstance(bool isPrimary)
{
    // The controller goes in before the source is loaded, so the window already holds it when the
    // root item is wired up. A null controller is accepted.
    auto* window = new ArbeloModuleQuickWindow(createArbeloModule(), nullptr);
    window->loadSource(_qmlItemUrl);
    // A failed load and a root of another type both end here. This only warns: the window is still
    // returned, but without the title, size and controller wiring that an ArbeloModuleItem gets.
    if (!qobject_cast<ArbeloModuleItem*>(window->rootObject()))
        qWarning() << "virtual AbstractArbeloModuleViewInstance *ArbeloModulePlugin::_createViewInstance(bool)"
                   << "warning: the root item of" << _qmlItemUrl << "is not an ArbeloModuleItem";
    // From here the view instance owns the window and deletes it in its destructor.
    return new ArbeloModuleQuickViewInstance(window, isPrimary, nullptr);
}

ArbeloModuleQWidgetPlugin::ArbeloModuleQWidgetPlugin(QObject* parent)
    : AbstractArbeloModulePlugin(parent)
{
}

AbstractArbeloModuleViewInstance* ArbeloModuleQWidgetPlugin::_createViewInstance(bool isPrimary)
{
    ArbeloModuleQWidgetWindow* window = createWindow(isPrimary);
    // Null makes openWith() log an error and give up, leaving the list unchanged.
    if (!window)
        return nullptr;
    return new ArbeloModuleQWidgetViewInstance(window, isPrimary, nullptr);
}
