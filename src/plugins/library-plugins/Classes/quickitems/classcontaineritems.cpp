/*
 * Loads a QML file into a container item and keeps the created item supplied with the container's
 * values. A new source, or the completion of the container, runs the whole cycle: the old item is
 * retired, then a new one is created, filled through a virtual hook, parented, anchored and
 * announced, with ready() emitted last. After that, a value set on the container is stored, passed
 * to the root item and then announced. Sizes run both ways: the item's implicit size becomes the
 * container's, while the container's edges set the item's geometry.
 */
#include "quickitems/classcontaineritems.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QtMath>

#include <type_traits>

#include "classes.h"
#include "document/system/class.h"
#include "document/system/documentsection.h"
#include "document/system/packageorelement.h"

namespace {

// Stores `value` into `pointer` and watches its destruction with `onDestroyed` (the pointer
// already reads null then). True when the value changed.
template <typename T, typename Owner, typename Slot>
bool setWatched(QPointer<T>& pointer, T* value, Owner* owner, Slot onDestroyed)
{
    // Once the old object has died the pointer is already null, so setting null then counts as no
    // change and is not announced a second time.
    if (pointer == value)
        return false;
    // Without this, the destruction of the former object would still call onDestroyed and announce
    // a change that did not happen.
    if (pointer)
        QObject::disconnect(pointer.data(), &QObject::destroyed, owner, onDestroyed);
    pointer = value;
    if (value)
        QObject::connect(value, &QObject::destroyed, owner, onDestroyed);
    return true;
}

// Starts the log lines of item creation, which name this function, whereas the qmlWarning() calls
// name the QML object concerned.
const char* const CREATE_FROM_URL = "QQuickItem *BasePackageOrClassContainer::_createItemFromUrl(const QUrl &)";

template <typename Field, typename Value>
bool differs(const Field& field, const Value& value)
{
    // The comparison is relative: 1000 and 1000.0000000001 count as equal, since the difference
    // times 1e12 is about 100, below 1000. Zero equals only zero here, so even a tiny step away
    // from it is stored.
    if constexpr (std::is_floating_point_v<Field>)
        return !qFuzzyCompare(field, value);
    else
        return field != value;
}

// A root item's property, written by its container: stored and announced when it changed.
template <typename Owner, typename Field, typename Value>
void store(Owner* owner, Field& field, Value value, void (Owner::*changed)())
{
    if (!differs(field, value))
        return;
    field = value;
    Q_EMIT(owner->*changed)();
}

// A container's property: stored, written into its root item when there is one, then announced.
template <typename Owner, typename Root, typename Field, typename Value>
void storeAndPush(Owner* owner, Field& field, Value value, Root* root, void (Root::*push)(Value),
                  void (Owner::*changed)())
{
    if (!differs(field, value))
        return;
    field = value;
    // The root item goes first, so listeners of the container's signal find both sides holding the
    // same value.
    if (root)
        (root->*push)(value);
    Q_EMIT(owner->*changed)();
}

} // namespace

// --- Root items ---

BasePackageOrClassRootItem::BasePackageOrClassRootItem(QQuickItem* parent)
    : QQuickItem(parent)
{
}

Classes* BasePackageOrClassRootItem::controller() const
{
    return _controller.data();
}

void BasePackageOrClassRootItem::setcontroller(Classes* value)
{
    if (setWatched(_controller, value, this, &BasePackageOrClassRootItem::_oncontrollerDestroyed))
        Q_EMIT controllerChanged();
}

PackageOrClass* BasePackageOrClassRootItem::packageOrClass() const
{
    return _packageOrClass.data();
}

void BasePackageOrClassRootItem::setpackageOrClass(PackageOrClass* value)
{
    if (setWatched(_packageOrClass, value, this, &BasePackageOrClassRootItem::_onpackageOrClassDestroyed))
        Q_EMIT packageOrClassChanged();
}

PackageViewRootItem::PackageViewRootItem(QQuickItem* parent)
    : BasePackageOrClassViewRootItem(parent)
{
    // Signal to signal: package has no state of its own, so its bindings are refreshed whenever
    // the element changes or is destroyed.
    connect(this, &BasePackageOrClassRootItem::packageOrClassChanged, this, &PackageViewRootItem::packageChanged);
}

Package* PackageViewRootItem::package() const
{
    return qobject_cast<Package*>(packageOrClass());
}

ClassViewRootItem::ClassViewRootItem(QQuickItem* parent)
    : BasePackageOrClassViewRootItem(parent)
{
    connect(this, &BasePackageOrClassRootItem::packageOrClassChanged, this, &ClassViewRootItem::classObjectChanged);
}

Class* ClassViewRootItem::classObject() const
{
    return qobject_cast<Class*>(packageOrClass());
}

void BasePackageOrClassRootItem::_oncontrollerDestroyed(QObject*)
{
    Q_EMIT controllerChanged();
}

void BasePackageOrClassRootItem::_onpackageOrClassDestroyed(QObject*)
{
    Q_EMIT packageOrClassChanged();
}

void ClassBlockRootItem::_onblockDestroyed(QObject*)
{
    Q_EMIT blockChanged();
}

void ClassBlockEntryRootItem::_onblockDestroyed(QObject*)
{
    Q_EMIT blockChanged();
}

void ClassBlockEntryRootItem::_onparentItemWhenDraggedDestroyed(QObject*)
{
    Q_EMIT parentItemWhenDraggedChanged();
}

void ClassBlockEntryRootItem::_onlistViewToScrollDestroyed(QObject*)
{
    Q_EMIT listViewToScrollChanged();
}

DocumentSectionBlock* ClassBlockRootItem::block() const
{
    return _block.data();
}

void ClassBlockRootItem::setblock(DocumentSectionBlock* value)
{
    if (setWatched(_block, value, this, &ClassBlockRootItem::_onblockDestroyed))
        Q_EMIT blockChanged();
}

void ClassBlockRootItem::setvisibleY(double value)
{
    store(this, _visibleY, value, &ClassBlockRootItem::visibleYChanged);
}

void ClassBlockRootItem::setisLastBlockInSection(bool value)
{
    store(this, _isLastBlockInSection, value, &ClassBlockRootItem::isLastBlockInSectionChanged);
}

void ClassBlockRootItem::setisLastBlockInList(bool value)
{
    store(this, _isLastBlockInList, value, &ClassBlockRootItem::isLastBlockInListChanged);
}

void ClassBlockRootItem::setisExpanded(bool value)
{
    store(this, _isExpanded, value, &ClassBlockRootItem::isExpandedChanged);
}

DocumentSectionBlock* ClassBlockEntryRootItem::block() const
{
    return _block.data();
}

void ClassBlockEntryRootItem::setblock(DocumentSectionBlock* value)
{
    if (setWatched(_block, value, this, &ClassBlockEntryRootItem::_onblockDestroyed))
        Q_EMIT blockChanged();
}

void ClassBlockEntryRootItem::sethovered(bool value)
{
    store(this, _hovered, value, &ClassBlockEntryRootItem::hoveredChanged);
}

void ClassBlockEntryRootItem::setdragged(bool value)
{
    store(this, _dragged, value, &ClassBlockEntryRootItem::draggedChanged);
}

void ClassBlockEntryRootItem::setparentItemWhenDragged(QQuickItem* value)
{
    if (setWatched(_parentItemWhenDragged, value, this, &ClassBlockEntryRootItem::_onparentItemWhenDraggedDestroyed))
        Q_EMIT parentItemWhenDraggedChanged();
}

void ClassBlockEntryRootItem::setlistViewToScroll(QQuickItem* value)
{
    if (setWatched(_listViewToScroll, value, this, &ClassBlockEntryRootItem::_onlistViewToScrollDestroyed))
        Q_EMIT listViewToScrollChanged();
}

// --- Containers ---

BasePackageOrClassContainer::BasePackageOrClassContainer(QQuickItem* parent)
    : QQuickItem(parent)
{
}

BasePackageOrClassContainer::~BasePackageOrClassContainer()
{
    // The item is a QObject child and is deleted by the base destructor, after this class's part
    // is gone; its signals must no longer reach the slots here.
    if (_item)
        disconnect(_item, nullptr, this, nullptr);
}

Classes* BasePackageOrClassContainer::controller() const
{
    return _controller.data();
}

void BasePackageOrClassContainer::setcontroller(Classes* value)
{
    if (setWatched(_controller, value, this, &BasePackageOrClassContainer::_onControllerDestroyed))
        _onControllerDestroyed();
}

// The controller changed (or is gone): told to the item, then announced.
void BasePackageOrClassContainer::_onControllerDestroyed()
{
    // When the controller dies, the root item's own pointer to it is null already, so this call
    // changes nothing there and the root announces the loss just once, from its own slot.
    if (auto* root = qobject_cast<BasePackageOrClassRootItem*>(_item))
        root->setcontroller(_controller.data());
    Q_EMIT controllerChanged();
}

PackageOrClass* BasePackageOrClassContainer::packageOrClass() const
{
    return _packageOrClass.data();
}

void BasePackageOrClassContainer::setpackageOrClass(PackageOrClass* value)
{
    if (setWatched(_packageOrClass, value, this, &BasePackageOrClassContainer::_onPackageOrClassDestroyed))
        _onPackageOrClassDestroyed();
}

// The element changed (or is gone): told to the item, then announced.
void BasePackageOrClassContainer::_onPackageOrClassDestroyed()
{
    if (auto* root = qobject_cast<BasePackageOrClassRootItem*>(_item))
        root->setpackageOrClass(_packageOrClass.data());
    Q_EMIT packageOrClassChanged();
}

void BasePackageOrClassContainer::setsource(const QUrl& value)
{
    if (_source == value)
        return;
    _source = value;
    // Before completion this returns at once, so the URL is just remembered until
    // componentComplete().
    _createItem();
    Q_EMIT sourceChanged();
}

void BasePackageOrClassContainer::componentComplete()
{
    // The base call has to come first: until it has run, isComponentComplete() is false and
    // _createItem() would return without creating anything.
    QQuickItem::componentComplete();
    _createItem();
}

QVariantMap BasePackageOrClassContainer::_initialProperties() const
{
    return {};
}

bool BasePackageOrClassContainer::_initBase(QQuickItem* item)
{
    Q_ASSERT(item);
    auto* root = qobject_cast<BasePackageOrClassRootItem*>(item);
    if (!root)
        return false;
    root->setcontroller(_controller.data());
    root->setpackageOrClass(_packageOrClass.data());
    return true;
}

void BasePackageOrClassContainer::_initItem(QQuickItem* item)
{
    if (!_initBase(item))
        qmlWarning(this).noquote() << "the root QML item of " << _source.toString() << " is not a BasePackageOrClassRootItem";
}

void BasePackageOrClassContainer::_createItem()
{
    if (!isComponentComplete())
        return;
    // Clearing comes before the URL check, so an empty source removes the item, and a file that
    // fails to load leaves the container empty with an implicit size of 0 by 0.
    _clearItem();
    if (!_source.isValid())
        return;
    QQuickItem* created = _createItemFromUrl(_source);
    if (!created)
        return;
    // The item is filled before it gets a visual parent, so a root of the right type enters the
    // scene with its controller and element set.
    _initItem(created);
    // The QObject parent owns the item, while the parent item places it in the scene. The anchors
    // below need the latter, as Qt Quick anchors only to a parent or a sibling.
    created->setParent(this);
    created->setParentItem(this);
    // The type of the anchors object is private to Qt Quick, so it is reached by property name.
    // Tying all four edges makes the item follow the container's actual size, whatever its own
    // implicit size is.
    const QVariant anchors = created->property("anchors");
    if (auto* anchorsObject = anchors.value<QObject*>()) {
        anchorsObject->setProperty("top", QVariant::fromValue(property("top")));
        anchorsObject->setProperty("left", QVariant::fromValue(property("left")));
        anchorsObject->setProperty("bottom", QVariant::fromValue(property("bottom")));
        anchorsObject->setProperty("right", QVariant::fromValue(property("right")));
        for (const char* margin : {"margins", "topMargin", "leftMargin", "bottomMargin", "rightMargin"})
            anchorsObject->setProperty(margin, 0.0);
    }
    if (created != _item) {
        if (_item)
            disconnect(_item, &QObject::destroyed, this, &BasePackageOrClassContainer::_onitemDestroyed);
        // From here on item() returns the new item, so later property writes on the container
        // reach it directly.
        _item = created;
        connect(_item, &QObject::destroyed, this, &BasePackageOrClassContainer::_onitemDestroyed);
        Q_EMIT itemChanged();
    }
    // The first copy is made by hand because the connections below report later changes only.
    setImplicitSize(created->implicitWidth(), created->implicitHeight());
    connect(created, &QQuickItem::implicitWidthChanged, this,
            &BasePackageOrClassContainer::_onItemImplicitWidthChanged);
    connect(created, &QQuickItem::implicitHeightChanged, this,
            &BasePackageOrClassContainer::_onItemImplicitHeightChanged);
    // Emitted after everything else, so its handlers can rely on context, parent and size being in
    // place. A root of another type gets no such signal.
    if (auto* root = qobject_cast<BasePackageOrClassRootItem*>(created))
        Q_EMIT root->ready();
}

QQuickItem* BasePackageOrClassContainer::_createItemFromUrl(const QUrl& url)
{
    // Null when the container does not belong to a QML engine; nothing is loaded then, and nothing
    // is logged.
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    if (!url.isValid()) {
        qWarning().noquote() << CREATE_FROM_URL << "warning: invalid URL" << url.toString();
        return nullptr;
    }
    // Local files are compiled within this call. A remote URL may still be loading afterwards; it
    // is then not ready and is treated as a failure, possibly with no errors to list.
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    if (!component.isReady()) {
        qWarning().noquote() << CREATE_FROM_URL << "warning: errors in QML file" << url.toString();
        for (const QQmlError& error : component.errors())
            qWarning().noquote() << CREATE_FROM_URL << "warning: QML error:" << error.toString();
        return nullptr;
    }
    // The container's own context is used, so the file can see the ids and context properties that
    // the container sees. Component.onCompleted has already run when this returns.
    QObject* object = component.createWithInitialProperties(_initialProperties(), qmlContext(this));
    auto* created = qobject_cast<QQuickItem*>(object);
    if (!created) {
        // Covers both a null object, for which delete does nothing, and a root that is not a
        // visual item.
        delete object;
        return nullptr;
    }
    return created;
}

void BasePackageOrClassContainer::_clearItem()
{
    if (!_item)
        return;
    QQuickItem* old = _item;
    // These links are cut first: the size slots read _item, which is still the old item here, so a
    // size change caused by hiding it would reach the container.
    disconnect(old, &QQuickItem::implicitWidthChanged, this, &BasePackageOrClassContainer::_onItemImplicitWidthChanged);
    disconnect(old, &QQuickItem::implicitHeightChanged, this,
               &BasePackageOrClassContainer::_onItemImplicitHeightChanged);
    // Until it is deleted the old item stays among the children: hidden and disabled, it neither
    // shows nor takes the pointer (a press on it would be lost when it goes).
    old->setVisible(false);
    old->setEnabled(false);
    old->deleteLater();
    disconnect(old, &QObject::destroyed, this, &BasePackageOrClassContainer::_onitemDestroyed);
    // Set to null before the signal, so handlers of itemChanged() do not get hold of an item that
    // is waiting for deletion.
    _item = nullptr;
    Q_EMIT itemChanged();
    setImplicitSize(0, 0);
}

void BasePackageOrClassContainer::_onitemDestroyed(QObject* object)
{
    // Compared by address only, since the object is no longer a QQuickItem by the time destroyed()
    // is emitted.
    if (object != _item)
        return;
    _item = nullptr;
    Q_EMIT itemChanged();
}

void BasePackageOrClassContainer::_onItemImplicitWidthChanged()
{
    if (_item)
        setImplicitWidth(_item->implicitWidth());
}

void BasePackageOrClassContainer::_onItemImplicitHeightChanged()
{
    if (_item)
        setImplicitHeight(_item->implicitHeight());
}

void PackageOrClassViewContainer::_initItem(QQuickItem* item)
{
    // A block or entry root would pass the base class's check; here it is refused and gets neither
    // controller nor element from this call.
    if (!qobject_cast<BasePackageOrClassViewRootItem*>(item)) {
        qmlWarning(this).noquote() << "the root QML item of " << source().toString()
                                   << " is not a BasePackageOrClassViewRootItem";
        return;
    }
    _initBase(item);
}

// --- Block container ---

DocumentSectionBlock* ClassBlockContainer::block() const
{
    return _block.data();
}

void ClassBlockContainer::setblock(DocumentSectionBlock* value)
{
    if (setWatched(_block, value, this, &ClassBlockContainer::_onBlockDestroyed))
        _onBlockDestroyed();
}

// The block changed (or is gone): told to the item, then announced.
void ClassBlockContainer::_onBlockDestroyed()
{
    if (ClassBlockRootItem* root = _root())
        root->setblock(_block.data());
    Q_EMIT blockChanged();
}

void ClassBlockContainer::setvisibleY(double value)
{
    // Negative positions count as 0: going from -35 to -12 compares 0 with 0, so nothing is pushed
    // or announced.
    storeAndPush(this, _visibleY, qMax(0.0, value), _root(), &ClassBlockRootItem::setvisibleY,
                 &ClassBlockContainer::visibleYChanged);
}

void ClassBlockContainer::setisLastBlockInSection(bool value)
{
    storeAndPush(this, _isLastBlockInSection, value, _root(), &ClassBlockRootItem::setisLastBlockInSection, &ClassBlockContainer::isLastBlockInSectionChanged);
}

void ClassBlockContainer::setisLastBlockInList(bool value)
{
    storeAndPush(this, _isLastBlockInList, value, _root(), &ClassBlockRootItem::setisLastBlockInList, &ClassBlockContainer::isLastBlockInListChanged);
}

void ClassBlockContainer::setisExpanded(bool value)
{
    storeAndPush(this, _isExpanded, value, _root(), &ClassBlockRootItem::setisExpanded, &ClassBlockContainer::isExpandedChanged);
}

void ClassBlockContainer::focusBlockOnAdd()
{
    // The request is not stored: without a matching root item it is dropped.
    if (ClassBlockRootItem* root = _root())
        Q_EMIT root->focusOnAdd();
}

void ClassBlockContainer::_expand()
{
    // The push inside the setter brings the flag back to the root item that asked. If the block is
    // already expanded, nothing happens.
    setisExpanded(true);
}

QVariantMap ClassBlockContainer::_initialProperties() const
{
    return {{QStringLiteral("block"), QVariant::fromValue(_block.data())},
            {QStringLiteral("visibleY"), _visibleY},
            {QStringLiteral("isLastBlockInSection"), _isLastBlockInSection},
            {QStringLiteral("isLastBlockInList"), _isLastBlockInList},
            {QStringLiteral("isExpanded"), _isExpanded}};
}

void ClassBlockContainer::_initItem(QQuickItem* item)
{
    auto* root = qobject_cast<ClassBlockRootItem*>(item);
    if (!root) {
        qmlWarning(this).noquote() << "the root QML item of " << source().toString() << " is not a ClassBlockRootItem";
        return;
    }
    connect(root, &ClassBlockRootItem::expand, this, &ClassBlockContainer::_expand);
    _initBase(item);
    root->setblock(_block.data());
    // The setters compare with the fresh root's defaults: a visibleY of 120 against 0 is
    // announced, an isExpanded of false against false is not.
    root->setvisibleY(_visibleY);
    root->setisLastBlockInSection(_isLastBlockInSection);
    root->setisLastBlockInList(_isLastBlockInList);
    // A handler of one of the changes above may emit expand(). The container then stores true
    // while _root() is still null, and this line, coming after, delivers the value to the item.
    root->setisExpanded(_isExpanded);
}

// --- Entry container ---

DocumentSectionBlock* ClassBlockEntryContainer::block() const
{
    return _block.data();
}

void ClassBlockEntryContainer::setblock(DocumentSectionBlock* value)
{
    if (setWatched(_block, value, this, &ClassBlockEntryContainer::_onBlockDestroyed))
        _onBlockDestroyed();
}

// The block changed (or is gone): told to the item, then announced.
void ClassBlockEntryContainer::_onBlockDestroyed()
{
    if (ClassBlockEntryRootItem* root = _root())
        root->setblock(_block.data());
    Q_EMIT blockChanged();
}

void ClassBlockEntryContainer::sethovered(bool value)
{
    storeAndPush(this, _hovered, value, _root(), &ClassBlockEntryRootItem::sethovered, &ClassBlockEntryContainer::hoveredChanged);
}

void ClassBlockEntryContainer::setdragged(bool value)
{
    storeAndPush(this, _dragged, value, _root(), &ClassBlockEntryRootItem::setdragged, &ClassBlockEntryContainer::draggedChanged);
}

void ClassBlockEntryContainer::setparentItemWhenDragged(QQuickItem* value)
{
    storeAndPush(this, _parentItemWhenDragged, value, _root(), &ClassBlockEntryRootItem::setparentItemWhenDragged, &ClassBlockEntryContainer::parentItemWhenDraggedChanged);
}

void ClassBlockEntryContainer::setlistViewToScroll(QQuickItem* value)
{
    storeAndPush(this, _listViewToScroll, value, _root(), &ClassBlockEntryRootItem::setlistViewToScroll, &ClassBlockEntryContainer::listViewToScrollChanged);
}

QVariantMap ClassBlockEntryContainer::_initialProperties() const
{
    return {{QStringLiteral("block"), QVariant::fromValue(_block.data())}};
}

void ClassBlockEntryContainer::_initItem(QQuickItem* item)
{
    auto* root = qobject_cast<ClassBlockEntryRootItem*>(item);
    if (!root) {
        qmlWarning(this).noquote() << "the root QML item of " << source().toString() << " is not a ClassBlockEntryRootItem";
        return;
    }
    // One signal goes up to the container and the next goes down to the item. Qt ends both links
    // when either object is destroyed.
    connect(root, &ClassBlockEntryRootItem::autoScrollTo, this, &ClassBlockEntryContainer::autoScrollTo);
    connect(this, &ClassBlockEntryContainer::updateBlockIndex, root, &ClassBlockEntryRootItem::updateBlockIndex);
    _initBase(item);
    root->setblock(_block.data());
    root->sethovered(_hovered);
    root->setdragged(_dragged);
    root->setparentItemWhenDragged(_parentItemWhenDragged);
    root->setlistViewToScroll(_listViewToScroll);
}
