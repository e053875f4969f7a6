#include "quickitems/classcontaineritems.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QtMath>

#include "classes.h"
#include "document/system/class.h"
#include "document/system/documentsection.h"
#include "document/system/packageorelement.h"

namespace {

// Stores `value` into `pointer` and watches its destruction: the pointer reads null afterwards
// and `changed` is emitted then. True when the value changed.
template <typename T, typename Owner>
bool setWatched(QPointer<T>& pointer, T* value, Owner* owner, void (Owner::*changed)())
{
    if (pointer == value)
        return false;
    if (pointer)
        QObject::disconnect(pointer.data(), &QObject::destroyed, owner, nullptr);
    pointer = value;
    if (value)
        QObject::connect(value, &QObject::destroyed, owner, [owner, changed] { (owner->*changed)(); });
    return true;
}

const char* const CREATE_FROM_URL = "QQuickItem *BasePackageOrClassContainer::_createItemFromUrl(const QUrl &)";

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
    if (setWatched(_controller, value, this, &BasePackageOrClassRootItem::controllerChanged))
        Q_EMIT controllerChanged();
}

PackageOrClass* BasePackageOrClassRootItem::packageOrClass() const
{
    return _packageOrClass.data();
}

void BasePackageOrClassRootItem::setpackageOrClass(PackageOrClass* value)
{
    if (setWatched(_packageOrClass, value, this, &BasePackageOrClassRootItem::packageOrClassChanged))
        Q_EMIT packageOrClassChanged();
}

PackageViewRootItem::PackageViewRootItem(QQuickItem* parent)
    : BasePackageOrClassViewRootItem(parent)
{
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

DocumentSectionBlock* ClassBlockRootItem::block() const
{
    return _block.data();
}

void ClassBlockRootItem::setblock(DocumentSectionBlock* value)
{
    if (setWatched(_block, value, this, &ClassBlockRootItem::blockChanged))
        Q_EMIT blockChanged();
}

void ClassBlockRootItem::setvisibleY(double value)
{
    if (qFuzzyCompare(_visibleY, value))
        return;
    _visibleY = value;
    Q_EMIT visibleYChanged();
}

void ClassBlockRootItem::setisLastBlockInSection(bool value)
{
    if (_isLastBlockInSection == value)
        return;
    _isLastBlockInSection = value;
    Q_EMIT isLastBlockInSectionChanged();
}

void ClassBlockRootItem::setisLastBlockInList(bool value)
{
    if (_isLastBlockInList == value)
        return;
    _isLastBlockInList = value;
    Q_EMIT isLastBlockInListChanged();
}

void ClassBlockRootItem::setisExpanded(bool value)
{
    if (_isExpanded == value)
        return;
    _isExpanded = value;
    Q_EMIT isExpandedChanged();
}

DocumentSectionBlock* ClassBlockEntryRootItem::block() const
{
    return _block.data();
}

void ClassBlockEntryRootItem::setblock(DocumentSectionBlock* value)
{
    if (setWatched(_block, value, this, &ClassBlockEntryRootItem::blockChanged))
        Q_EMIT blockChanged();
}

void ClassBlockEntryRootItem::sethovered(bool value)
{
    if (_hovered == value)
        return;
    _hovered = value;
    Q_EMIT hoveredChanged();
}

void ClassBlockEntryRootItem::setdragged(bool value)
{
    if (_dragged == value)
        return;
    _dragged = value;
    Q_EMIT draggedChanged();
}

void ClassBlockEntryRootItem::setparentItemWhenDragged(QQuickItem* value)
{
    if (setWatched(_parentItemWhenDragged, value, this, &ClassBlockEntryRootItem::parentItemWhenDraggedChanged))
        Q_EMIT parentItemWhenDraggedChanged();
}

void ClassBlockEntryRootItem::setlistViewToScroll(QQuickItem* value)
{
    if (setWatched(_listViewToScroll, value, this, &ClassBlockEntryRootItem::listViewToScrollChanged))
        Q_EMIT listViewToScrollChanged();
}

// --- Containers ---

BasePackageOrClassContainer::BasePackageOrClassContainer(QQuickItem* parent)
    : QQuickItem(parent)
{
}

BasePackageOrClassContainer::~BasePackageOrClassContainer()
{
    if (_item)
        disconnect(_item, nullptr, this, nullptr);
}

Classes* BasePackageOrClassContainer::controller() const
{
    return _controller.data();
}

void BasePackageOrClassContainer::setcontroller(Classes* value)
{
    auto changed = [this] {
        if (auto* root = qobject_cast<BasePackageOrClassRootItem*>(_item))
            root->setcontroller(_controller.data());
        Q_EMIT controllerChanged();
    };
    if (_controller == value)
        return;
    if (_controller)
        disconnect(_controller.data(), &QObject::destroyed, this, nullptr);
    _controller = value;
    if (value)
        connect(value, &QObject::destroyed, this, changed);
    changed();
}

PackageOrClass* BasePackageOrClassContainer::packageOrClass() const
{
    return _packageOrClass.data();
}

void BasePackageOrClassContainer::setpackageOrClass(PackageOrClass* value)
{
    auto changed = [this] {
        if (auto* root = qobject_cast<BasePackageOrClassRootItem*>(_item))
            root->setpackageOrClass(_packageOrClass.data());
        Q_EMIT packageOrClassChanged();
    };
    if (_packageOrClass == value)
        return;
    if (_packageOrClass)
        disconnect(_packageOrClass.data(), &QObject::destroyed, this, nullptr);
    _packageOrClass = value;
    if (value)
        connect(value, &QObject::destroyed, this, changed);
    changed();
}

void BasePackageOrClassContainer::setsource(const QUrl& value)
{
    if (_source == value)
        return;
    _source = value;
    _createItem();
    Q_EMIT sourceChanged();
}

void BasePackageOrClassContainer::componentComplete()
{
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
        qmlWarning(this) << "the root QML item of " << _source.toString() << " is not a BasePackageOrClassRootItem";
}

void BasePackageOrClassContainer::_createItem()
{
    if (!isComponentComplete())
        return;
    _clearItem();
    if (!_source.isValid())
        return;
    QQuickItem* created = _createItemFromUrl(_source);
    if (!created)
        return;
    _initItem(created);
    created->setParent(this);
    created->setParentItem(this);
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
        _item = created;
        connect(_item, &QObject::destroyed, this, &BasePackageOrClassContainer::_onitemDestroyed);
        Q_EMIT itemChanged();
    }
    setImplicitSize(created->implicitWidth(), created->implicitHeight());
    connect(created, &QQuickItem::implicitWidthChanged, this,
            &BasePackageOrClassContainer::_onItemImplicitWidthChanged);
    connect(created, &QQuickItem::implicitHeightChanged, this,
            &BasePackageOrClassContainer::_onItemImplicitHeightChanged);
    if (auto* root = qobject_cast<BasePackageOrClassRootItem*>(created))
        Q_EMIT root->ready();
}

QQuickItem* BasePackageOrClassContainer::_createItemFromUrl(const QUrl& url)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    if (!url.isValid()) {
        qWarning().noquote() << CREATE_FROM_URL << "warning: invalid URL" << url.toString();
        return nullptr;
    }
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    if (!component.isReady()) {
        qWarning().noquote() << CREATE_FROM_URL << "warning: errors in QML file" << url.toString();
        for (const QQmlError& error : component.errors())
            qWarning().noquote() << CREATE_FROM_URL << "warning: QML error:" << error.toString();
        return nullptr;
    }
    QObject* object = component.createWithInitialProperties(_initialProperties(), qmlContext(this));
    auto* created = qobject_cast<QQuickItem*>(object);
    if (!created) {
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
    disconnect(old, &QQuickItem::implicitWidthChanged, this, &BasePackageOrClassContainer::_onItemImplicitWidthChanged);
    disconnect(old, &QQuickItem::implicitHeightChanged, this,
               &BasePackageOrClassContainer::_onItemImplicitHeightChanged);
    old->setOpacity(0);
    old->deleteLater();
    disconnect(old, &QObject::destroyed, this, &BasePackageOrClassContainer::_onitemDestroyed);
    _item = nullptr;
    Q_EMIT itemChanged();
    setImplicitSize(0, 0);
}

void BasePackageOrClassContainer::_onitemDestroyed(QObject* object)
{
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
    if (!qobject_cast<BasePackageOrClassViewRootItem*>(item)) {
        qmlWarning(this) << "the root QML item of " << source().toString()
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
    auto changed = [this] {
        if (ClassBlockRootItem* root = _root())
            root->setblock(_block.data());
        Q_EMIT blockChanged();
    };
    if (_block == value)
        return;
    if (_block)
        disconnect(_block.data(), &QObject::destroyed, this, nullptr);
    _block = value;
    if (value)
        connect(value, &QObject::destroyed, this, changed);
    changed();
}

void ClassBlockContainer::setvisibleY(double value)
{
    value = qMax(0.0, value);
    if (qFuzzyCompare(_visibleY, value))
        return;
    _visibleY = value;
    if (ClassBlockRootItem* root = _root())
        root->setvisibleY(value);
    Q_EMIT visibleYChanged();
}

void ClassBlockContainer::setisLastBlockInSection(bool value)
{
    if (_isLastBlockInSection == value)
        return;
    _isLastBlockInSection = value;
    if (ClassBlockRootItem* root = _root())
        root->setisLastBlockInSection(value);
    Q_EMIT isLastBlockInSectionChanged();
}

void ClassBlockContainer::setisLastBlockInList(bool value)
{
    if (_isLastBlockInList == value)
        return;
    _isLastBlockInList = value;
    if (ClassBlockRootItem* root = _root())
        root->setisLastBlockInList(value);
    Q_EMIT isLastBlockInListChanged();
}

void ClassBlockContainer::setisExpanded(bool value)
{
    if (_isExpanded == value)
        return;
    _isExpanded = value;
    if (ClassBlockRootItem* root = _root())
        root->setisExpanded(value);
    Q_EMIT isExpandedChanged();
}

void ClassBlockContainer::focusBlockOnAdd()
{
    if (ClassBlockRootItem* root = _root())
        Q_EMIT root->focusOnAdd();
}

void ClassBlockContainer::_expand()
{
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
        qmlWarning(this) << "the root QML item of " << source().toString() << " is not a ClassBlockRootItem";
        return;
    }
    connect(root, &ClassBlockRootItem::expand, this, &ClassBlockContainer::_expand);
    _initBase(item);
    root->setblock(_block.data());
    root->setvisibleY(_visibleY);
    root->setisLastBlockInSection(_isLastBlockInSection);
    root->setisLastBlockInList(_isLastBlockInList);
    root->setisExpanded(_isExpanded);
}

// --- Entry container ---

DocumentSectionBlock* ClassBlockEntryContainer::block() const
{
    return _block.data();
}

void ClassBlockEntryContainer::setblock(DocumentSectionBlock* value)
{
    auto changed = [this] {
        if (ClassBlockEntryRootItem* root = _root())
            root->setblock(_block.data());
        Q_EMIT blockChanged();
    };
    if (_block == value)
        return;
    if (_block)
        disconnect(_block.data(), &QObject::destroyed, this, nullptr);
    _block = value;
    if (value)
        connect(value, &QObject::destroyed, this, changed);
    changed();
}

void ClassBlockEntryContainer::sethovered(bool value)
{
    if (_hovered == value)
        return;
    _hovered = value;
    if (ClassBlockEntryRootItem* root = _root())
        root->sethovered(value);
    Q_EMIT hoveredChanged();
}

void ClassBlockEntryContainer::setdragged(bool value)
{
    if (_dragged == value)
        return;
    _dragged = value;
    if (ClassBlockEntryRootItem* root = _root())
        root->setdragged(value);
    Q_EMIT draggedChanged();
}

void ClassBlockEntryContainer::setparentItemWhenDragged(QQuickItem* value)
{
    if (_parentItemWhenDragged == value)
        return;
    _parentItemWhenDragged = value;
    if (ClassBlockEntryRootItem* root = _root())
        root->setparentItemWhenDragged(value);
    Q_EMIT parentItemWhenDraggedChanged();
}

void ClassBlockEntryContainer::setlistViewToScroll(QQuickItem* value)
{
    if (_listViewToScroll == value)
        return;
    _listViewToScroll = value;
    if (ClassBlockEntryRootItem* root = _root())
        root->setlistViewToScroll(value);
    Q_EMIT listViewToScrollChanged();
}

QVariantMap ClassBlockEntryContainer::_initialProperties() const
{
    return {{QStringLiteral("block"), QVariant::fromValue(_block.data())}};
}

void ClassBlockEntryContainer::_initItem(QQuickItem* item)
{
    auto* root = qobject_cast<ClassBlockEntryRootItem*>(item);
    if (!root) {
        qmlWarning(this) << "the root QML item of " << source().toString() << " is not a ClassBlockEntryRootItem";
        return;
    }
    connect(root, &ClassBlockEntryRootItem::autoScrollTo, this, &ClassBlockEntryContainer::autoScrollTo);
    connect(this, &ClassBlockEntryContainer::updateBlockIndex, root, &ClassBlockEntryRootItem::updateBlockIndex);
    _initBase(item);
    root->setblock(_block.data());
    root->sethovered(_hovered);
    root->setdragged(_dragged);
    root->setparentItemWhenDragged(_parentItemWhenDragged);
    root->setlistViewToScroll(_listViewToScroll);
}
