/*
 * Connects extension content to real windows, for QML and for widgets. On the QML side the root
 * item holds the wanted title, colour, sizes and bars, and the window copies them once after
 * loading and again on each change signal. Requests and application events travel from the view
 * instance to the window, and for QML on to the controller. Ownership runs the same way: the view
 * instance deletes its window, and the QML window deletes its controller. When a window dies
 * first, its destroyed signal clears the pointer in the view instance, which then emits
 * viewDestroyed.
 */
#include "plugins/arbelomodulewindows.h"

#include <QJSEngine>
#include <QQuickWindow>

#include "plugins/arbelomodule.h"

// --- Root item ----------------------------------------------------------------------------------

ArbeloModuleItem::ArbeloModuleItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    // An item usually has no window while it is being constructed, so the activation signal can
    // only be hooked up once this fires.
    connect(this, &QQuickItem::windowChanged, this, &ArbeloModuleItem::_onWindowChanged);
}

ArbeloModuleItem::~ArbeloModuleItem()
{
    disconnect(this, &QQuickItem::windowChanged, this, &ArbeloModuleItem::_onWindowChanged);
    // Drops the pointer and its destroyed connection; the controller itself belongs to the window
    // and is not deleted here.
    setarbeloModule(nullptr);
}

// Generates one change-guarded setter per property. For example (int, windowWidth, _windowWidth)
// becomes setwindowWidth(int), which writes _windowWidth and emits windowWidthChanged(), so the
// signal must be named after the property.
#define ARBELO_MODULE_ITEM_SETTER(Type, name, field)                                                                   \
    void ArbeloModuleItem::set##name(Type value)                                                                       \
    {                                                                                                                  \
        if (field == value)                                                                                            \
            return;                                                                                                    \
        field = value;                                                                                                 \
        Q_EMIT name##Changed();                                                                                        \
    }
ARBELO_MODULE_ITEM_SETTER(const QString&, windowTitle, _windowTitle)
ARBELO_MODULE_ITEM_SETTER(const QColor&, windowColor, _windowColor)
ARBELO_MODULE_ITEM_SETTER(int, windowMinimumWidth, _windowMinimumWidth)
ARBELO_MODULE_ITEM_SETTER(int, windowMinimumHeight, _windowMinimumHeight)
ARBELO_MODULE_ITEM_SETTER(int, windowMaximumWidth, _windowMaximumWidth)
ARBELO_MODULE_ITEM_SETTER(int, windowMaximumHeight, _windowMaximumHeight)
ARBELO_MODULE_ITEM_SETTER(int, windowWidth, _windowWidth)
ARBELO_MODULE_ITEM_SETTER(int, windowHeight, _windowHeight)
#undef ARBELO_MODULE_ITEM_SETTER

void ArbeloModuleItem::_setItem(QQuickItem*& field, QQuickItem* value, void (ArbeloModuleItem::*slot)(QObject*),
                                void (ArbeloModuleItem::*changed)())
{
    // Shared by header, footer and menu bar: the caller passes the field by reference, together
    // with the slot that clears it and the signal that announces it.
    if (field == value)
        return;
    // The clearing slots ignore which object died, so a connection left on a replaced header would
    // wipe out the new one when the old header is destroyed.
    if (field)
        disconnect(field, &QObject::destroyed, this, slot);
    field = value;
    if (field)
        connect(field, &QObject::destroyed, this, slot);
    // Emitted after the field is updated, because the window reacts by reading the item's getter.
    Q_EMIT(this->*changed)();
}

void ArbeloModuleItem::setheader(QQuickItem* value)
{
    _setItem(_header, value, &ArbeloModuleItem::_onheaderDestroyed, &ArbeloModuleItem::headerChanged);
}

void ArbeloModuleItem::setfooter(QQuickItem* value)
{
    _setItem(_footer, value, &ArbeloModuleItem::_onfooterDestroyed, &ArbeloModuleItem::footerChanged);
}

void ArbeloModuleItem::setmenuBar(QQuickItem* value)
{
    _setItem(_menuBar, value, &ArbeloModuleItem::_onmenuBarDestroyed, &ArbeloModuleItem::menuBarChanged);
}

bool ArbeloModuleItem::windowActive() const
{
    // False while the item is not in a window.
    return window() && window()->isActive();
}

void ArbeloModuleItem::setarbeloModule(ArbeloModule* value)
{
    if (_arbeloModule == value)
        return;
    if (_arbeloModule)
        disconnect(_arbeloModule, &QObject::destroyed, this, &ArbeloModuleItem::_onarbeloModuleDestroyed);
    _arbeloModule = value;
    if (_arbeloModule)
        connect(_arbeloModule, &QObject::destroyed, this, &ArbeloModuleItem::_onarbeloModuleDestroyed);
    Q_EMIT arbeloModuleChanged();
}

void ArbeloModuleItem::_onheaderDestroyed(QObject*)
{
    // Clearing the field before the signal matters: the window's _updateHeader() runs in response
    // and calls setHeader(item->header()), which now passes null instead of a dead item. Footer
    // and menu bar work the same way.
    _header = nullptr;
    Q_EMIT headerChanged();
}

void ArbeloModuleItem::_onfooterDestroyed(QObject*)
{
    _footer = nullptr;
    Q_EMIT footerChanged();
}

void ArbeloModuleItem::_onmenuBarDestroyed(QObject*)
{
    _menuBar = nullptr;
    Q_EMIT menuBarChanged();
}

void ArbeloModuleItem::_onarbeloModuleDestroyed(QObject*)
{
    // The item only borrows the controller, so QML reading the property after this signal gets
    // null.
    _arbeloModule = nullptr;
    Q_EMIT arbeloModuleChanged();
}

void ArbeloModuleItem::_onWindowChanged(QQuickWindow* window)
{
    // A null window means the item was taken out of its scene; there is nothing to connect to.
    if (!window)
        return;
    // Relays one signal to another. The unique connection keeps an item that leaves a window and
    // returns to it from reporting each activation twice.
    connect(window, &QWindow::activeChanged, this, &ArbeloModuleItem::windowActiveChanged, Qt::UniqueConnection);
    // The new window may differ in activation from the previous one, so bindings have to read the
    // value again.
    Q_EMIT windowActiveChanged();
}

// --- QML window ---------------------------------------------------------------------------------

ArbeloModuleQuickWindow::ArbeloModuleQuickWindow(ArbeloModule* arbeloModule, QWindow* parent)
    : ArbeloApplicationWindow(parent)
{
    // The root item follows the window's size, so the wanted size is set on the window, from
    // windowWidth and windowHeight, and not on the item.
    setResizeMode(QQuickView::SizeRootObjectToView);
    if (arbeloModule) {
        // The window takes ownership and deletes the controller in its destructor; the destroyed
        // connection covers a controller that is deleted elsewhere first.
        _arbeloModule = arbeloModule;
        connect(_arbeloModule, &QObject::destroyed, this, &ArbeloModuleQuickWindow::_onarbeloModuleDestroyed);
        Q_EMIT arbeloModuleChanged();
    }
    connect(this, &QQuickWindow::closing, this, &ArbeloModuleQuickWindow::_onClosing);
}

ArbeloModuleQuickWindow::~ArbeloModuleQuickWindow()
{
    disconnect(this, &QQuickWindow::closing, this, &ArbeloModuleQuickWindow::_onClosing);
    // Header, footer and menu bar belong to the QML item.
    setHeader(nullptr);
    setFooter(nullptr);
    setMenuBar(nullptr);
    // The order matters: disconnecting keeps delete from calling back into this half-destroyed
    // window, and clearing the member before the signal lets listeners see null instead of a dying
    // controller. A root item still holding the pointer is told through its own destroyed
    // connection.
    if (ArbeloModule* module = _arbeloModule) {
        disconnect(module, &QObject::destroyed, this, &ArbeloModuleQuickWindow::_onarbeloModuleDestroyed);
        _arbeloModule = nullptr;
        Q_EMIT arbeloModuleChanged();
        delete module;
    }
}

ArbeloModuleItem* ArbeloModuleQuickWindow::_item() const
{
    // Null when nothing is loaded or the root is of another type, which is why the callers test
    // the result.
    return qobject_cast<ArbeloModuleItem*>(rootObject());
}

void ArbeloModuleQuickWindow::_onSourceLoaded()
{
    ArbeloModuleItem* item = _item();
    if (!item)
        return;
    // The controller is handed over first, so it is available to QML code that reacts to the
    // updates below.
    item->setarbeloModule(_arbeloModule);
    // Values set while the QML was loading sent their change signals before the connections below
    // existed, so each one is copied once by hand.
    _updateMinimumSize();
    _updateMaximumSize();
    _updateWidth();
    _updateHeight();
    _updateTitle();
    _updateColor();
    _updateHeader();
    _updateFooter();
    _updateMenuBar();
    // Unique connections let this method run again for the same item without doubling the
    // handlers.
    const auto unique = Qt::UniqueConnection;
    connect(item, &ArbeloModuleItem::windowColorChanged, this, &ArbeloModuleQuickWindow::_updateColor, unique);
    connect(item, &ArbeloModuleItem::windowTitleChanged, this, &ArbeloModuleQuickWindow::_updateTitle, unique);
    // Width and height limits share a slot because the window takes them as one QSize; a change to
    // either sends both again.
    connect(item, &ArbeloModuleItem::windowMinimumWidthChanged, this, &ArbeloModuleQuickWindow::_updateMinimumSize,
            unique);
    connect(item, &ArbeloModuleItem::windowMinimumHeightChanged, this, &ArbeloModuleQuickWindow::_updateMinimumSize,
            unique);
    connect(item, &ArbeloModuleItem::windowMaximumWidthChanged, this, &ArbeloModuleQuickWindow::_updateMaximumSize,
            unique);
    connect(item, &ArbeloModuleItem::windowMaximumHeightChanged, this, &ArbeloModuleQuickWindow::_updateMaximumSize,
            unique);
    connect(item, &ArbeloModuleItem::windowWidthChanged, this, &ArbeloModuleQuickWindow::_updateWidth, unique);
    connect(item, &ArbeloModuleItem::windowHeightChanged, this, &ArbeloModuleQuickWindow::_updateHeight, unique);
    connect(item, &ArbeloModuleItem::headerChanged, this, &ArbeloModuleQuickWindow::_updateHeader, unique);
    connect(item, &ArbeloModuleItem::footerChanged, this, &ArbeloModuleQuickWindow::_updateFooter, unique);
    connect(item, &ArbeloModuleItem::menuBarChanged, this, &ArbeloModuleQuickWindow::_updateMenuBar, unique);
    connect(item, &ArbeloModuleItem::quit, this, &ArbeloModuleQuickWindow::_onQuit, unique);
}

void ArbeloModuleQuickWindow::_updateColor()
{
    // Reads the value back from the item instead of taking it from a signal, so the same slot
    // serves the first copy and later changes. The other _update methods do likewise.
    if (ArbeloModuleItem* item = _item())
        setColor(item->windowColor());
}

void ArbeloModuleQuickWindow::_updateTitle()
{
    if (ArbeloModuleItem* item = _item())
        setTitle(item->windowTitle());
}

void ArbeloModuleQuickWindow::_updateMinimumSize()
{
    if (ArbeloModuleItem* item = _item())
        setMinimumSize(QSize(item->windowMinimumWidth(), item->windowMinimumHeight()));
}

void ArbeloModuleQuickWindow::_updateMaximumSize()
{
    if (ArbeloModuleItem* item = _item())
        setMaximumSize(QSize(item->windowMaximumWidth(), item->windowMaximumHeight()));
}

void ArbeloModuleQuickWindow::_updateWidth()
{
    if (ArbeloModuleItem* item = _item())
        setWidth(item->windowWidth());
}

void ArbeloModuleQuickWindow::_updateHeight()
{
    if (ArbeloModuleItem* item = _item())
        setHeight(item->windowHeight());
}

void ArbeloModuleQuickWindow::_updateHeader()
{
    if (ArbeloModuleItem* item = _item())
        setHeader(item->header());
}

void ArbeloModuleQuickWindow::_updateFooter()
{
    if (ArbeloModuleItem* item = _item())
        setFooter(item->footer());
}

void ArbeloModuleQuickWindow::_updateMenuBar()
{
    if (ArbeloModuleItem* item = _item())
        setMenuBar(item->menuBar());
}

void ArbeloModuleQuickWindow::_onQuit()
{
    // Must be set before close(), which emits closing synchronously; _onClosing() then skips the
    // item, so a quit requested by the item itself is not put to its closing handler again.
    _qtQuitOrExitRequested = true;
    close();
}

void ArbeloModuleQuickWindow::_onClosing(QQuickCloseEvent* close)
{
    if (_qtQuitOrExitRequested)
        return;
    // QML receives the event object itself and can refuse the close by setting its accepted
    // property to false.
    if (ArbeloModuleItem* item = _item())
        Q_EMIT item->closing(close);
}

void ArbeloModuleQuickWindow::_onarbeloModuleDestroyed(QObject*)
{
    // After this the event hooks and onOpened() do nothing, and the destructor does not delete the
    // controller a second time.
    _arbeloModule = nullptr;
    Q_EMIT arbeloModuleChanged();
}

void ArbeloModuleQuickWindow::onOpened(QObject* object, const QVariantList& customArguments)
{
    // A window may run without a controller; the request is then dropped.
    if (_arbeloModule)
        _arbeloModule->onOpened(object, customArguments);
}

// Generates a forwarding method that calls the same-named method on the target, or does nothing
// when the target is null. For example (ArbeloModuleQuickWindow, onSystemSleep, _arbeloModule)
// becomes a method that calls _arbeloModule->onSystemSleep().
#define ARBELO_MODULE_WINDOW_HOOK(Class, hook, target)                                                                 \
    void Class::hook()                                                                                                 \
    {                                                                                                                  \
        if (target)                                                                                                    \
            target->hook();                                                                                            \
    }
// Last step of the chain for QML extensions: plug-in, view instance, window, controller.
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQuickWindow, onApplicationAboutToQuit, _arbeloModule)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQuickWindow, onApplicationCrashed, _arbeloModule)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQuickWindow, onApplicationKilled, _arbeloModule)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQuickWindow, onSystemSleep, _arbeloModule)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQuickWindow, onSystemWake, _arbeloModule)

// --- Widget window ------------------------------------------------------------------------------

ArbeloModuleQWidgetWindow::ArbeloModuleQWidgetWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // Without this the QML engine could collect a window that has no parent once it has been
    // exposed to QML.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void ArbeloModuleQWidgetWindow::onOpened(QObject* object, const QVariantList& customArguments)
{
    Q_UNUSED(object);
    Q_UNUSED(customArguments);
}

void ArbeloModuleQWidgetWindow::closeEvent(QCloseEvent* event)
{
    if (!event)
        return;
    // Listeners decide on a local copy whose result is then written back. If one calls ignore(),
    // the original event is refused too and the window stays open. The copy lives on the stack, so
    // listeners must be connected directly, not queued.
    QCloseEvent local;
    local.setAccepted(event->isAccepted());
    Q_EMIT closing(&local);
    event->setAccepted(local.isAccepted());
    // Closing really destroys the window, and the destroyed signal is what lets the plug-in forget
    // it. Deletion is deferred because the widget is still handling its own event.
    if (event->isAccepted())
        deleteLater();
}

// --- View instances -----------------------------------------------------------------------------

ArbeloModuleQuickViewInstance::ArbeloModuleQuickViewInstance(ArbeloModuleQuickWindow* window, bool isPrimary,
                                                             QObject* parent)
    : AbstractArbeloModuleViewInstance(isPrimary, parent)
    , _window(window)
{
    // Catches a window that goes away without this object's doing, for example after the user
    // closes it.
    if (_window)
        connect(_window, &QObject::destroyed, this, &ArbeloModuleQuickViewInstance::_onWindowDestroyed);
}

ArbeloModuleQuickViewInstance::~ArbeloModuleQuickViewInstance()
{
    // Disconnecting first keeps the deletion from emitting viewDestroyed, which would make the
    // plug-in remove and schedule for deletion an instance that is already being destroyed.
    if (ArbeloModuleQuickWindow* window = _window) {
        disconnect(window, &QObject::destroyed, this, &ArbeloModuleQuickViewInstance::_onWindowDestroyed);
        _window = nullptr;
        delete window;
    }
}

void ArbeloModuleQuickViewInstance::_onWindowDestroyed()
{
    // Cleared before the signal, because the plug-in answers by scheduling this instance for
    // deletion and the destructor must not delete the window again.
    _window = nullptr;
    Q_EMIT viewDestroyed();
}

QPoint ArbeloModuleQuickViewInstance::position() const
{
    // Taken from the geometry, which excludes the window frame.
    return _window ? _window->geometry().topLeft() : QPoint(0, 0);
}

void ArbeloModuleQuickViewInstance::setposition(const QPoint& position)
{
    if (_window)
        _window->setPosition(position);
}

QSize ArbeloModuleQuickViewInstance::size() const
{
    // Without a window the size is invalid, so a caller can tell this case from a real size.
    return _window ? _window->size() : QSize(-1, -1);
}

void ArbeloModuleQuickViewInstance::setsize(const QSize& size)
{
    if (_window)
        _window->resize(size);
}

void ArbeloModuleQuickViewInstance::raise()
{
    if (!_window)
        return;
    // Raising alone does not bring back a minimized window, so it is restored first.
    if (_window->visibility() == QWindow::Minimized)
        _window->showNormal();
    _window->raise();
    // raise() changes only the stacking order; keyboard focus has to be requested separately, and
    // the window system may decline.
    _window->requestActivate();
}

void ArbeloModuleQuickViewInstance::show()
{
    if (_window)
        _window->show();
}

void ArbeloModuleQuickViewInstance::open(QObject* object, const QVariantList& customArguments)
{
    // For a new window this runs before show(); for a reused one it runs while the window is
    // already on screen.
    if (_window)
        _window->onOpened(object, customArguments);
}

// Here the target is the window, whose own generated methods pass the event on to the controller.
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQuickViewInstance, onApplicationAboutToQuit, _window)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQuickViewInstance, onApplicationCrashed, _window)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQuickViewInstance, onApplicationKilled, _window)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQuickViewInstance, onSystemSleep, _window)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQuickViewInstance, onSystemWake, _window)

ArbeloModuleQWidgetViewInstance::ArbeloModuleQWidgetViewInstance(ArbeloModuleQWidgetWindow* window, bool isPrimary,
                                                                 QObject* parent)
    : AbstractArbeloModuleViewInstance(isPrimary, parent)
    , _window(window)
{
    // The widget variant keeps the same ownership and destruction rules as the QML one.
    if (_window)
        connect(_window, &QObject::destroyed, this, &ArbeloModuleQWidgetViewInstance::_onWindowDestroyed);
}

ArbeloModuleQWidgetViewInstance::~ArbeloModuleQWidgetViewInstance()
{
    if (ArbeloModuleQWidgetWindow* window = _window) {
        disconnect(window, &QObject::destroyed, this, &ArbeloModuleQWidgetViewInstance::_onWindowDestroyed);
        _window = nullptr;
        // Direct deletion does not go through the closeEvent() above, so closing is not emitted
        // and listeners cannot refuse it.
        delete window;
    }
}

void ArbeloModuleQWidgetViewInstance::_onWindowDestroyed()
{
    // Typically reached after an accepted close, once the deleteLater() from closeEvent() has run.
    _window = nullptr;
    Q_EMIT viewDestroyed();
}

QPoint ArbeloModuleQWidgetViewInstance::position() const
{
    // For a top-level widget pos() includes the window frame, unlike the geometry used for QML
    // windows, so the two kinds can report different points for the same place on screen.
    return _window ? _window->pos() : QPoint(0, 0);
}

void ArbeloModuleQWidgetViewInstance::setposition(const QPoint& position)
{
    if (_window)
        _window->move(position);
}

QSize ArbeloModuleQWidgetViewInstance::size() const
{
    return _window ? _window->size() : QSize(-1, -1);
}

void ArbeloModuleQWidgetViewInstance::setsize(const QSize& size)
{
    if (_window)
        _window->resize(size);
}

void ArbeloModuleQWidgetViewInstance::raise()
{
    if (!_window)
        return;
    // Same sequence as for QML windows, with the widget calls: restore, raise, then ask for focus.
    if (_window->isMinimized())
        _window->showNormal();
    _window->raise();
    _window->activateWindow();
}

void ArbeloModuleQWidgetViewInstance::show()
{
    if (_window)
        _window->show();
}

void ArbeloModuleQWidgetViewInstance::open(QObject* object, const QVariantList& customArguments)
{
    if (_window)
        _window->onOpened(object, customArguments);
}

// Widget extensions have no separate controller, so the event ends at the main window itself.
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQWidgetViewInstance, onApplicationAboutToQuit, _window)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQWidgetViewInstance, onApplicationCrashed, _window)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQWidgetViewInstance, onApplicationKilled, _window)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQWidgetViewInstance, onSystemSleep, _window)
ARBELO_MODULE_WINDOW_HOOK(ArbeloModuleQWidgetViewInstance, onSystemWake, _window)
#undef ARBELO_MODULE_WINDOW_HOOK
