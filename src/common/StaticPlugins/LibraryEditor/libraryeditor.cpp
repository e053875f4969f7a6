/*
 * Keeps one library window's plug-in and controller in step with its geometry, title and left
 * panel. Choosing a plug-in, through init, open or selectPlugin, goes through _setcurrentPlugin,
 * which discards the old controller, asks the plug-in for a new one and hands it to
 * _setcurrentController for wiring and geometry. Later geometry changes pass from the setters to
 * that controller, while its title and close requests come back through signals. Objects held by
 * raw pointer are watched through QObject::destroyed, so each connect has a matching disconnect
 * when the pointer changes.
 */
#include "LibraryEditor/libraryeditor.h"

#include <QJSEngine>
#include <QQuickWindow>

#include "global/analytics.h"
#include "plugins/pluginmanager.h"

LibraryEditor::LibraryEditor(QObject* parent)
    : QObject(parent)
    , _windowTitle(tr("Library"))
{
    // A parentless QObject handed to QML by an invokable may otherwise be garbage collected by the
    // JavaScript engine while C++ still uses it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // isVisible is computed from the active flag and the window state, so a change of either is
    // passed on as its change signal. The signal can therefore fire although the result is the
    // same.
    connect(this, &LibraryEditor::isActiveWindowChanged, this, &LibraryEditor::isVisibleChanged);
    connect(this, &LibraryEditor::windowStateChanged, this, &LibraryEditor::isVisibleChanged);
}

LibraryEditor::~LibraryEditor()
{
    // Closes and deletes the current controller while the members its signals and slots rely on
    // still exist.
    clear();
}

// Mirrored values: stored here and written into the current controller.
#define LIBRARY_EDITOR_MIRRORED_SETTER(name)                                                                         \
    void LibraryEditor::set##name(int value)                                                                         \
    {                                                                                                                \
        if (value == _##name)                                                                                        \
            return;                                                                                                  \
        _##name = value;                                                                                             \
        if (_currentController)                                                                                      \
            _currentController->set##name(value);                                                                    \
        Q_EMIT name##Changed();                                                                                      \
    }
// In each of these setters an equal value returns early, which ends the echo when a listener
// writes the same number back. The controller is updated before the signal goes out, so listeners
// find both sides already agreeing.
LIBRARY_EDITOR_MIRRORED_SETTER(windowWidth)
LIBRARY_EDITOR_MIRRORED_SETTER(windowHeight)
LIBRARY_EDITOR_MIRRORED_SETTER(xPosition)
LIBRARY_EDITOR_MIRRORED_SETTER(yPosition)
LIBRARY_EDITOR_MIRRORED_SETTER(leftPanelWidth)
#undef LIBRARY_EDITOR_MIRRORED_SETTER

void LibraryEditor::setisActiveWindow(bool value)
{
    if (value == _isActiveWindow)
        return;
    _isActiveWindow = value;
    Q_EMIT isActiveWindowChanged();
}

void LibraryEditor::setwindowState(Qt::WindowStates value)
{
    if (value == _windowState)
        return;
    _windowState = value;
    Q_EMIT windowStateChanged();
}

void LibraryEditor::_setleftPanelVisible(bool value)
{
    if (value == _leftPanelVisible)
        return;
    _leftPanelVisible = value;
    Q_EMIT leftPanelVisibleChanged();
}

void LibraryEditor::setleftPanelWindow(QQuickWindow* value)
{
    if (value == _leftPanelWindow)
        return;
    // The old window may outlive its role here; left connected, its later destruction would null
    // the pointer to its successor.
    if (_leftPanelWindow)
        disconnect(_leftPanelWindow, &QObject::destroyed, this, &LibraryEditor::_onleftPanelWindowDestroyed);
    _leftPanelWindow = value;
    if (_leftPanelWindow)
        connect(_leftPanelWindow, &QObject::destroyed, this, &LibraryEditor::_onleftPanelWindowDestroyed);
    Q_EMIT leftPanelWindowChanged();
}

void LibraryEditor::_onleftPanelWindowDestroyed()
{
    // No disconnect is needed, as Qt removes the connections of an object being destroyed.
    _leftPanelWindow = nullptr;
    Q_EMIT leftPanelWindowChanged();
}

void LibraryEditor::_onexpandQmlViewLastRequesterDestroyed()
{
    _expandQmlViewLastRequester = nullptr;
    Q_EMIT expandQmlViewLastRequesterChanged();
}

void LibraryEditor::setwindowTitle(const QString& value)
{
    if (value == _windowTitle)
        return;
    _windowTitle = value;
    Q_EMIT windowTitleChanged(value);
}

bool LibraryEditor::displaysQWidget() const
{
    // False when there is no current plug-in, so the result can change only along with the
    // plug-in.
    return _currentPlugin && _currentPlugin->type() == ArbeloLibraryPluginType::QWIDGET;
}

bool LibraryEditor::isVisible() const
{
    // Minimized wins over the active flag: a window still marked active but minimized reports
    // false.
    if (_windowState == Qt::WindowStates(Qt::WindowMinimized))
        return false;
    return _isActiveWindow;
}

void LibraryEditor::init(bool isPrimaryWindow)
{
    // The flag and the panel state are settled before a plug-in is chosen, because
    // createController receives both when the controller is made.
    if (isPrimaryWindow != _isPrimaryWindow) {
        _isPrimaryWindow = isPrimaryWindow;
        Q_EMIT isPrimaryWindowChanged();
    }
    _setleftPanelVisible(isPrimaryWindow);
    setleftPanelWidth(isPrimaryWindow ? PRIMARY_LEFT_PANEL_WIDTH : 0);
    setwindowWidth(_leftPanelVisible ? DEFAULT_WINDOW_WIDTH : DEFAULT_WINDOW_WIDTH - _leftPanelWidth);
    const QList<BaseArbeloLibraryPlugin*> plugins = PluginManager::instance()->libraryPluginList();
    // With an empty plug-in list the current plug-in stays as it was. If the first one is already
    // current, _setcurrentPlugin returns early and its controller is not reopened.
    if (!plugins.isEmpty())
        _setcurrentPlugin(plugins.first(), true);
}

void LibraryEditor::_setcurrentPlugin(BaseArbeloLibraryPlugin* plugin, bool openController)
{
    // Choosing the current plug-in again keeps its controller, so open can show another object in
    // the same controller.
    if (plugin == _currentPlugin)
        return;
    if (_currentPlugin) {
        // The old controller goes first, while its plug-in is still current, so two controllers
        // never exist side by side during a switch.
        _setcurrentController(nullptr);
        disconnect(_currentPlugin, &QObject::destroyed, this, &LibraryEditor::_onCurrentPluginDestroyed);
    }
    _currentPlugin = plugin;
    if (_currentPlugin) {
        connect(_currentPlugin, &QObject::destroyed, this, &LibraryEditor::_onCurrentPluginDestroyed);
        // A plug-in may return null here; it then becomes current without a controller.
        if (BaseArbeloLibraryController* controller = _currentPlugin->createController(_isPrimaryWindow, _leftPanelVisible)) {
            _setcurrentController(controller);
            // Opening comes after _setcurrentController, so the controller already has its
            // geometry and its title signal is connected.
            if (openController)
                controller->open(nullptr, QVariantList());
        }
    }
    // Sent last, so listeners reading currentController see the new plug-in's controller and not
    // the previous one.
    Q_EMIT currentPluginChanged();
    Q_EMIT displaysQWidgetChanged();
}

void LibraryEditor::_setcurrentController(BaseArbeloLibraryController* controller)
{
    if (controller == _currentController)
        return;
    if (BaseArbeloLibraryController* old = _currentController) {
        // Disconnected before the delete below, which would otherwise run
        // _onCurrentControllerDestroyed and announce an extra change. It also keeps a title or
        // close request raised during shutdown from reaching the window.
        disconnect(old, &QObject::destroyed, this, &LibraryEditor::_onCurrentControllerDestroyed);
        disconnect(old, &BaseArbeloLibraryController::setwindowTitle, this, &LibraryEditor::setwindowTitle);
        disconnect(old, &BaseArbeloLibraryController::closeWindow, this, &LibraryEditor::closeWindow);
        // Cleared before close() so that anything close() triggers finds no current controller:
        // geometry setters skip it and a nested call with null returns at once.
        _currentController = nullptr;
        old->close();
        old->clear();
        delete old;
    }
    _currentController = controller;
    if (_currentController) {
        connect(_currentController, &QObject::destroyed, this, &LibraryEditor::_onCurrentControllerDestroyed);
        connect(_currentController, &BaseArbeloLibraryController::setwindowTitle, this, &LibraryEditor::setwindowTitle);
        connect(_currentController, &BaseArbeloLibraryController::closeWindow, this, &LibraryEditor::closeWindow);
        // A new controller missed all earlier geometry changes, so it is given the stored values
        // here; afterwards the setters keep it current.
        _currentController->setleftPanelWidth(_leftPanelWidth);
        _currentController->setwindowWidth(_windowWidth);
        _currentController->setwindowHeight(_windowHeight);
        _currentController->setxPosition(_xPosition);
        _currentController->setyPosition(_yPosition);
    }
    Q_EMIT currentControllerChanged();
}

void LibraryEditor::_onCurrentControllerDestroyed()
{
    // Reached when something other than _setcurrentController deletes the controller. It is
    // already being destroyed, so it is only forgotten, not closed or cleared.
    _currentController = nullptr;
    Q_EMIT currentControllerChanged();
}

void LibraryEditor::_onCurrentPluginDestroyed()
{
    // Nulled before the controller is dropped, so listeners to currentControllerChanged cannot
    // reach the dying plug-in through currentPlugin.
    _currentPlugin = nullptr;
    _setcurrentController(nullptr);
    Q_EMIT currentPluginChanged();
}

void LibraryEditor::clear()
{
    // Done before the plug-in check, since a controller can be current without a plug-in when a
    // test has set it.
    _setcurrentController(nullptr);
    if (!_currentPlugin)
        return;
    disconnect(_currentPlugin, &QObject::destroyed, this, &LibraryEditor::_onCurrentPluginDestroyed);
    _currentPlugin = nullptr;
    Q_EMIT currentPluginChanged();
    Q_EMIT displaysQWidgetChanged();
}

void LibraryEditor::open(QObject* object, const QVariantList& arguments)
{
    BaseArbeloLibraryPlugin* chosen = nullptr;
    for (BaseArbeloLibraryPlugin* plugin : PluginManager::instance()->libraryPluginList()) {
        // List order decides: if the second and third plug-ins both accept the object, the second
        // is used. Null entries are skipped, and with no match the window keeps what it shows.
        if (plugin && plugin->canOpen(object, arguments)) {
            chosen = plugin;
            break;
        }
    }
    if (!chosen)
        return;
    // Passing false keeps a new controller from being opened on nothing just before it is opened
    // on the object.
    _setcurrentPlugin(chosen, false);
    if (_currentController)
        _currentController->open(object, arguments);
    _track(QStringLiteral("openInstance"));
}

void LibraryEditor::selectPlugin(BaseArbeloLibraryPlugin* plugin)
{
    _setcurrentPlugin(plugin, true);
    // Null is a valid choice that leaves the editor without a plug-in or controller; it is not
    // tracked.
    if (plugin)
        _track(QStringLiteral("combobox"));
}

void LibraryEditor::_track(const QString& name)
{
    // Read after the switch, so the event carries the newly chosen plug-in's name, or "Unnamed" if
    // that is empty.
    const QString action = _currentPlugin && !_currentPlugin->name().isEmpty() ? _currentPlugin->name()
                                                                             : QStringLiteral("Unnamed");
    Analytics::instance()->trackEvent(Analytics::LIBRARY_CATEGORY, action, name, 0);
}

void LibraryEditor::expandQmlView(QObject* requester)
{
    // Only a new requester changes the record, and null simply clears it. The expand signal below
    // is sent even when the same requester asks again.
    if (requester != _expandQmlViewLastRequester) {
        if (_expandQmlViewLastRequester)
            disconnect(_expandQmlViewLastRequester, &QObject::destroyed, this,
                       &LibraryEditor::_onexpandQmlViewLastRequesterDestroyed);
        _expandQmlViewLastRequester = requester;
        if (requester)
            connect(requester, &QObject::destroyed, this, &LibraryEditor::_onexpandQmlViewLastRequesterDestroyed);
        Q_EMIT expandQmlViewLastRequesterChanged();
    }
    Q_EMIT expandLeftPanelOverQWidget();
}

void LibraryEditor::resetQmlView(QObject* requester)
{
    // Only the latest requester may undo the expansion. If A expands and then B does, a reset from
    // A is ignored and one from B goes through. Once B is destroyed the record is null and a reset
    // from anyone is accepted.
    if (!_expandQmlViewLastRequester || requester == _expandQmlViewLastRequester)
        Q_EMIT resetLeftPanel();
}
