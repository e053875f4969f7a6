/*
 * Loads a QML file into a single child item and keeps container and child in step. A load starts
 * when the container is complete, or when its source changes after that: the item is created,
 * primed by the subclass through _initItem, placed, published through item() and at last told that
 * it is ready. State set on a container goes down to a root item of the expected type, while
 * permissions and limits come up from that item or from the instance. State set before an item
 * exists waits in the container's fields until the item is created.
 */
#include "systemview/viewcontainers.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QQuickWindow>
#include <cmath>

#include "document/system/systemviewbaseinstance.h"
#include "qtprivate/ZkQuickAnchorsShim.h"
#include "systemview/instancerootitems.h"
#include "systemview/quickitemhelpers.h"

using SystemViewQuick::fuzzyEqual;
using SystemViewQuick::store;

namespace {

// A size limit of the instance as the container's integer: rounded, NaN giving the fallback.
int roundedSizeLimit(double value, int fallback)
{
    // NaN has to be caught before the conversion, since turning it into an int is undefined
    // behaviour. Halves round away from zero: 99.5 gives 100. Callers pass 0 as the fallback of a
    // minimum and -1 as that of a maximum, the values the fields start with.
    if (std::isnan(value))
        return fallback;
    return int(std::round(value));
}

// Stores a value of the container and, when it changed, hands it to a view root item.
template <typename T, typename Push>
bool storeAndPush(T& field, const T& value, QQuickItem* item, Push push)
{
    // An unchanged value returns false, so the caller emits nothing and the item is left alone. A
    // changed one reaches the item before the caller's signal goes out; without a view root item
    // it stays in the field until _initItem hands it over.
    if (!store(field, value))
        return false;
    if (auto* root = qobject_cast<BaseInstanceViewRootItem*>(item))
        (root->*push)(value);
    return true;
}

} // namespace

//--------------------------------------------------------------------------------------------------
// BaseViewContainer

BaseViewContainer::BaseViewContainer(QQuickItem* parent)
    : QQuickItem(parent)
{
}

BaseViewContainer::~BaseViewContainer()
{
    // The item is a QObject child and is deleted only after this destructor has run, so its
    // signals must not reach slots of this class any more.
    SystemViewQuick::disconnectAll(_itemConnections);
}

void BaseViewContainer::setsource(const QUrl& url)
{
    if (url == _source)
        return;
    _source = url;
    // The load comes before sourceChanged, so a handler of that signal already sees the result.
    // Before completion this does nothing and componentComplete loads the stored URL.
    _createItem();
    Q_EMIT sourceChanged();
}

void BaseViewContainer::seterrorFallbackSource(const QUrl& url)
{
    if (url == _errorFallbackSource)
        return;
    _errorFallbackSource = url;
    // A new fallback matters at once only when the main source has failed. Otherwise the URL is
    // just kept for a later failure.
    if (isComponentComplete() && _hasQmlErrors) {
        _clearItem();
        // Clearing forgets the errors; the source still has them.
        _setHasQmlErrors(true);
        if (_errorFallbackSource.isValid())
            _loadItem(_errorFallbackSource);
    }
    Q_EMIT errorFallbackSourceChanged();
}

void BaseViewContainer::componentComplete()
{
    QQuickItem::componentComplete();
    // Loading waits until here so that the properties assigned in QML are set first and the item
    // starts with them.
    _createItem();
}

void BaseViewContainer::_createItem()
{
    if (!isComponentComplete())
        return;
    _clearItem();
    if (!_source.isValid())
        return;
    // False means no QML error, which includes a missing engine: then there is neither an item nor
    // a fallback.
    if (!_loadItem(_source))
        return;
    _setHasQmlErrors(true);
    if (!isComponentComplete())
        return;
    // The signal of the flag may run a handler that sets errorFallbackSource, which loads the
    // fallback right there. Clearing drops that item, so that the load below does not leave a
    // second one behind. Since clearing an item also resets the flag, it is set again; it then
    // stays true while the fallback is shown.
    _clearItem();
    _setHasQmlErrors(true);
    if (_errorFallbackSource.isValid())
        _loadItem(_errorFallbackSource);
}

void BaseViewContainer::_setHasQmlErrors(bool value)
{
    if (store(_hasQmlErrors, value))
        Q_EMIT hasQmlErrorsChanged();
}

// A failed compilation, a failed creation and a root of the wrong type each warn and return true
// with _item untouched, leaving the flag and the fallback to the caller.
bool BaseViewContainer::_loadItem(const QUrl& url)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return false;
    if (!url.isValid()) {
        qmlWarning(this) << "invalid URL " + url.toString();
        return false;
    }
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    if (!component.isReady()) {
        qmlWarning(this) << "errors in QML file " + url.toString();
        for (const QQmlError& error : component.errors())
            qmlWarning(this) << "QML error: " + error.toString();
        return true;
    }
    QQmlContext* context = qmlContext(this);
    // The file is created in the container's context, or in the engine's root context when the
    // container has none. Creation is split in two because initial properties have to go in before
    // completeCreate, which runs the completion handlers of the new item.
    QObject* object = component.beginCreate(context ? context : engine->rootContext());
    if (!object) {
        qmlWarning(this) << "Failed to create an instance from QML file '" + url.toString() + "'";
        return true;
    }
    // Only the properties the root declares: a plain item gets what it can take.
    QVariantMap properties;
    const QVariantMap wished = _initialProperties();
    for (auto it = wished.cbegin(); it != wished.cend(); ++it) {
        // The metaobject also lists properties declared in QML. A root that declares `instance`
        // but not `zoom` gets only the first, and a bare Rectangle gets an empty map from either
        // subclass.
        const int index = object->metaObject()->indexOfProperty(it.key().toUtf8().constData());
        if (index >= 0 && object->metaObject()->property(index).isWritable())
            properties.insert(it.key(), it.value());
    }
    component.setInitialProperties(object, properties);
    component.completeCreate();
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        // Nothing owns the object yet, so it has to be deleted here.
        delete object;
        qmlWarning(this) << "the root item of QML file '" + url.toString() + "' is not a QQuickItem";
        return true;
    }
    // The container manages the item's life, so the JavaScript garbage collector must leave it
    // alone.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // During this call item() is still null. A signal that the item sends back meanwhile finds no
    // item in the container's slots and changes nothing, which is why the _initItem methods copy
    // the item's values themselves.
    _initItem(item);
    item->setParent(this);
    item->setParentItem(this);
    ZkQuickAnchorsShim::fill(item, this, 0, 0, 0, 0);

    // Published only after placing, so a handler of itemChanged gets an item that already has its
    // parent. _itemReady comes last, once the implicit size has been taken over too.
    _item = item;
    _itemConnections << connect(item, &QObject::destroyed, this, &BaseViewContainer::_onitemDestroyed);
    Q_EMIT itemChanged();
    _followImplicitSize();
    _itemReady(item);
    return false;
}

void BaseViewContainer::_followImplicitSize()
{
    QQuickItem* item = _item;
    // The current size is copied first, because the signals tell only of later changes.
    setImplicitSize(item->implicitWidth(), item->implicitHeight());
    _itemConnections << connect(item, &QQuickItem::implicitWidthChanged, this,
                                &BaseViewContainer::_onItemImplicitWidthChanged)
                     << connect(item, &QQuickItem::implicitHeightChanged, this,
                                &BaseViewContainer::_onItemImplicitHeightChanged);
}

void BaseViewContainer::_onItemImplicitWidthChanged()
{
    if (_item)
        setImplicitWidth(_item->implicitWidth());
}

void BaseViewContainer::_onItemImplicitHeightChanged()
{
    if (_item)
        setImplicitHeight(_item->implicitHeight());
}

void BaseViewContainer::_clearItem()
{
    if (!_item)
        return;
    // This has to come before deleteLater. The old item is destroyed later, when _item may already
    // hold its successor, and _onitemDestroyed would then set the new pointer to null.
    SystemViewQuick::disconnectAll(_itemConnections);
    QQuickItem* item = _item;
    // The item lives on until the event loop deletes it, so it is made invisible now and does not
    // show together with its successor.
    item->setOpacity(0);
    item->deleteLater();
    _item = nullptr;
    Q_EMIT itemChanged();
    setImplicitSize(0, 0);
    _setHasQmlErrors(false);
}

// This setter and the ones below emit only on a real change, so the _updateSelf methods can copy
// all their values each time without needless signals.
void BaseViewContainer::setminimumWidth(int value)
{
    if (store(_minimumWidth, value))
        Q_EMIT minimumWidthChanged();
}

void BaseViewContainer::setmaximumWidth(int value)
{
    if (store(_maximumWidth, value))
        Q_EMIT maximumWidthChanged();
}

void BaseViewContainer::setminimumHeight(int value)
{
    if (store(_minimumHeight, value))
        Q_EMIT minimumHeightChanged();
}

void BaseViewContainer::setmaximumHeight(int value)
{
    if (store(_maximumHeight, value))
        Q_EMIT maximumHeightChanged();
}

void BaseViewContainer::setallowsHorizontalResizing(bool value)
{
    if (store(_allowsHorizontalResizing, value))
        Q_EMIT allowsHorizontalResizingChanged();
}

void BaseViewContainer::setallowsVerticalResizing(bool value)
{
    if (store(_allowsVerticalResizing, value))
        Q_EMIT allowsVerticalResizingChanged();
}

//--------------------------------------------------------------------------------------------------
// InstanceViewContainer

InstanceViewContainer::InstanceViewContainer(QQuickItem* parent)
    : BaseViewContainer(parent)
{
}

InstanceViewContainer::~InstanceViewContainer()
{
    SystemViewQuick::disconnectAll(_instanceConnections);
    // Gives back the display counted in setinstance. The instance is not owned here.
    if (_instance)
        _instance->decreaseSystemViewQmlItems();
}

void InstanceViewContainer::setinstance(SystemViewBaseInstance* instance)
{
    if (instance == _instance)
        return;
    // The old instance is let go completely before the new one is taken: it can no longer change
    // the limits, and its count is given back exactly once.
    SystemViewQuick::disconnectAll(_instanceConnections);
    if (_instance)
        _instance->decreaseSystemViewQmlItems();
    _instance = instance;
    if (_instance) {
        // _instance is a raw pointer, so this connection is what resets it when the instance is
        // destroyed.
        _instanceConnections << connect(_instance, &QObject::destroyed, this, &InstanceViewContainer::_onInstanceDestroyed)
                             << connect(_instance, &SystemViewBaseInstance::minimumOrMaximumGeometryChanged, this,
                                        &InstanceViewContainer::_updateSelfFromInstance);
        _instance->increaseSystemViewQmlItems();
        // Read once now, since the signal tells only of later changes. A null instance leaves the
        // last limits in place.
        _updateSelfFromInstance();
    }
    if (auto* root = qobject_cast<BaseInstanceViewRootItem*>(item()))
        root->updateInstance(_instance);
    Q_EMIT instanceChanged();
}

void InstanceViewContainer::_onInstanceDestroyed()
{
    // QObject sends destroyed from its own destructor, when the SystemViewBaseInstance part is
    // already gone. So the display count is not decreased here and nothing is called on the
    // instance. Qt ends the connections itself; the list only has to forget them.
    _instanceConnections.clear();
    _instance = nullptr;
    if (auto* root = qobject_cast<BaseInstanceViewRootItem*>(item()))
        root->updateInstance(nullptr);
    Q_EMIT instanceChanged();
}

void InstanceViewContainer::_updateSelfFromInstance()
{
    if (!_instance)
        return;
    setminimumWidth(roundedSizeLimit(_instance->minimumWidth(), 0));
    setmaximumWidth(roundedSizeLimit(_instance->maximumWidth(), -1));
    setminimumHeight(roundedSizeLimit(_instance->minimumHeight(), 0));
    setmaximumHeight(roundedSizeLimit(_instance->maximumHeight(), -1));
}

void InstanceViewContainer::setzoom(double value)
{
    // Compared with a tolerance, so that rounding noise does not update the item. A value that
    // close is dropped and the old zoom stays.
    if (fuzzyEqual(value, _zoom))
        return;
    _zoom = value;
    if (auto* root = qobject_cast<BaseInstanceViewRootItem*>(item()); root && isComponentComplete())
        root->setzoom(value);
    Q_EMIT zoomChanged();
}

void InstanceViewContainer::setparentVisibleArea(const QRectF& value)
{
    if (value == _parentVisibleArea)
        return;
    _parentVisibleArea = value;
    if (auto* root = qobject_cast<BaseInstanceViewRootItem*>(item()))
        root->setparentVisibleArea(value);
    Q_EMIT parentVisibleAreaChanged();
}

void InstanceViewContainer::sethovered(bool value)
{
    // The item takes this state through setrealHovered, while pressed and dragged go to setters of
    // the same name.
    if (storeAndPush(_hovered, value, item(), &BaseInstanceViewRootItem::setrealHovered))
        Q_EMIT hoveredChanged();
}

void InstanceViewContainer::setpressed(bool value)
{
    if (storeAndPush(_pressed, value, item(), &BaseInstanceViewRootItem::setpressed))
        Q_EMIT pressedChanged();
}

void InstanceViewContainer::setdragged(bool value)
{
    if (storeAndPush(_dragged, value, item(), &BaseInstanceViewRootItem::setdragged))
        Q_EMIT draggedChanged();
}

void InstanceViewContainer::setallowsCornerResizing(bool value)
{
    if (store(_allowsCornerResizing, value))
        Q_EMIT allowsCornerResizingChanged();
}

void InstanceViewContainer::setshowDraggableHeader(bool value)
{
    if (store(_showDraggableHeader, value))
        Q_EMIT showDraggableHeaderChanged();
}

void InstanceViewContainer::_updateSelfFromItem()
{
    // Runs on the item's updateContainer signal, and returns at once while _initItem is still at
    // work, as item() is null then.
    auto* root = qobject_cast<BaseInstanceViewRootItem*>(item());
    if (!root || !isComponentComplete())
        return;
    setallowsHorizontalResizing(root->allowsHorizontalResizing());
    setallowsVerticalResizing(root->allowsVerticalResizing());
    setallowsCornerResizing(root->allowsCornerResizing());
    setshowDraggableHeader(root->showDraggableHeader());
}

QVariantMap InstanceViewContainer::_initialProperties() const
{
    // With these in place before creation completes, the item's completion handlers see real
    // values instead of defaults. The pointer state is not among them and arrives in _initItem.
    return {{QStringLiteral("instance"), QVariant::fromValue(_instance)},
            {QStringLiteral("zoom"), _zoom},
            {QStringLiteral("parentVisibleArea"), _parentVisibleArea}};
}

void InstanceViewContainer::_initItem(QQuickItem* item)
{
    auto* root = qobject_cast<BaseInstanceViewRootItem*>(item);
    if (!root) {
        // A root of another type is still shown, but gets no state, and the container keeps the
        // permissions it had.
        qmlWarning(this) << "the root QML item of " + source().toString() + " is not a BaseInstanceViewRootItem";
        return;
    }
    connect(root, &BaseInstanceViewRootItem::updateContainer, this, &InstanceViewContainer::_updateSelfFromItem,
            Qt::UniqueConnection);
    connect(root, &BaseInstanceViewRootItem::overlayInnerPress, this, &InstanceViewContainer::overlayInnerPress,
            Qt::UniqueConnection);
    // State goes down first and the permissions are read afterwards, since they may depend on the
    // instance the item has just received.
    root->updateInstance(_instance);
    root->setzoom(_zoom);
    root->setparentVisibleArea(_parentVisibleArea);
    root->setrealHovered(_hovered);
    root->setpressed(_pressed);
    root->setdragged(_dragged);
    setallowsHorizontalResizing(root->allowsHorizontalResizing());
    setallowsVerticalResizing(root->allowsVerticalResizing());
    setallowsCornerResizing(root->allowsCornerResizing());
    setshowDraggableHeader(root->showDraggableHeader());
}

void InstanceViewContainer::_itemReady(QQuickItem* item)
{
    if (auto* root = qobject_cast<BaseInstanceViewRootItem*>(item))
        Q_EMIT root->ready();
}

//--------------------------------------------------------------------------------------------------
// InstancePaletteContainer

InstancePaletteContainer::InstancePaletteContainer(QQuickItem* parent)
    : BaseViewContainer(parent)
{
}

// Unlike the view container, this one takes no part in the display count and does not read the
// instance's size limits; a palette's limits come from its root item.
void InstancePaletteContainer::setinstance(SystemViewBaseInstance* instance)
{
    if (instance == _instance)
        return;
    // On the first call the connection is empty and this does nothing. A null instance gets no new
    // connection.
    QObject::disconnect(_destroyedConnection);
    _instance = instance;
    if (_instance)
        _destroyedConnection = connect(_instance, &QObject::destroyed, this, &InstancePaletteContainer::_onInstanceDestroyed);
    if (auto* root = qobject_cast<BaseInstancePaletteRootItem*>(item()))
        root->updateInstance(_instance);
    Q_EMIT instanceChanged();
}

void InstancePaletteContainer::_onInstanceDestroyed()
{
    // The pointer is cleared before the item and the listeners are told, so none of them can read
    // the dying instance from here.
    _instance = nullptr;
    if (auto* root = qobject_cast<BaseInstancePaletteRootItem*>(item()))
        root->updateInstance(nullptr);
    Q_EMIT instanceChanged();
}

void InstancePaletteContainer::_updateItem()
{
    if (auto* root = qobject_cast<BaseInstancePaletteRootItem*>(item()); root && isComponentComplete())
        root->updateInstance(_instance);
}

void InstancePaletteContainer::_updateSelfFromItem()
{
    auto* root = qobject_cast<BaseInstancePaletteRootItem*>(item());
    if (!root || !isComponentComplete())
        return;
    // Six signals of the item lead here and each copies all six values. When only the minimum
    // width has changed, only minimumWidthChanged goes out.
    setallowsHorizontalResizing(root->allowsHorizontalResizing());
    setallowsVerticalResizing(root->allowsVerticalResizing());
    setminimumWidth(root->minimumWidth());
    setmaximumWidth(root->maximumWidth());
    setminimumHeight(root->minimumHeight());
    setmaximumHeight(root->maximumHeight());
}

QVariantMap InstancePaletteContainer::_initialProperties() const
{
    return {{QStringLiteral("instance"), QVariant::fromValue(_instance)}};
}

void InstancePaletteContainer::_initItem(QQuickItem* item)
{
    auto* root = qobject_cast<BaseInstancePaletteRootItem*>(item);
    if (!root) {
        qmlWarning(this) << "the root QML item of " + source().toString() + " is not a BaseInstancePaletteRootItem";
        return;
    }
    connect(root, &BaseInstancePaletteRootItem::close, this, &InstancePaletteContainer::close, Qt::UniqueConnection);
    // The palette's limits follow it after the first copy.
    for (auto signal : {&BaseInstancePaletteRootItem::allowsHorizontalResizingChanged,
                        &BaseInstancePaletteRootItem::allowsVerticalResizingChanged,
                        &BaseInstancePaletteRootItem::minimumWidthChanged, &BaseInstancePaletteRootItem::maximumWidthChanged,
                        &BaseInstancePaletteRootItem::minimumHeightChanged,
                        &BaseInstancePaletteRootItem::maximumHeightChanged})
        connect(root, signal, this, &InstancePaletteContainer::_updateSelfFromItem, Qt::UniqueConnection);
    // The connections above exist already, but their slot finds no item() yet. Changes caused by
    // this call are therefore picked up by the copies below.
    root->updateInstance(_instance);
    setallowsHorizontalResizing(root->allowsHorizontalResizing());
    setallowsVerticalResizing(root->allowsVerticalResizing());
    setminimumWidth(root->minimumWidth());
    setmaximumWidth(root->maximumWidth());
    setminimumHeight(root->minimumHeight());
    setmaximumHeight(root->maximumHeight());
}

void InstancePaletteContainer::_itemReady(QQuickItem* item)
{
    if (auto* root = qobject_cast<BaseInstancePaletteRootItem*>(item))
        Q_EMIT root->ready();
}

void BaseViewContainer::_onitemDestroyed(QObject*)
{
    // (the pointer is a guarded one: it reads null already)
    _item = nullptr;
    // Reached only when the item is destroyed by something other than _clearItem or the
    // destructor, as both cut this connection first. The container then stays empty, keeps its
    // last implicit size and does not load the source again.
    Q_EMIT itemChanged();
}
