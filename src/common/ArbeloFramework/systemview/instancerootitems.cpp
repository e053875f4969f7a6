/*
 * Gives the QML root items their behaviour: each holds a bare pointer to the instance it shows,
 * plus display state that a container writes and QML reads. An instance enters through
 * updateInstance, which casts it to the item's own kind and passes the result to _setInstance,
 * where the connections to the previous instance are exchanged for new ones and the change is
 * told. The same connections bring the pointer back to null when the instance dies, so readers
 * meet either a live instance or null. Setters store first and signal afterwards, and only for a
 * real change. Work that needs the finished QML file, such as making the frames or the painted
 * look, waits for componentComplete and comes before isComplete turns true.
 */
#include "systemview/instancerootitems.h"

#include <QQmlProperty>

#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "systemview/instanceframes.h"
#include "systemview/quickitemhelpers.h"
#include "systemview/systemviewinstancepainter.h"
#include "systemview/systemviewmanager.h"

using SystemViewQuick::store;

//--------------------------------------------------------------------------------------------------
// Palettes

BaseInstancePaletteRootItem::BaseInstancePaletteRootItem(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void BaseInstancePaletteRootItem::setallowsHorizontalResizing(bool value)
{
    // store writes the value and tells whether it differed, so writing the same value again raises
    // no signal. The setters below rest on the same answer.
    if (store(_allowsHorizontalResizing, value))
        Q_EMIT allowsHorizontalResizingChanged();
}

void BaseInstancePaletteRootItem::setallowsVerticalResizing(bool value)
{
    if (store(_allowsVerticalResizing, value))
        Q_EMIT allowsVerticalResizingChanged();
}

void BaseInstancePaletteRootItem::setminimumWidth(int value)
{
    if (store(_minimumWidth, value))
        Q_EMIT minimumWidthChanged();
}

void BaseInstancePaletteRootItem::setmaximumWidth(int value)
{
    if (store(_maximumWidth, value))
        Q_EMIT maximumWidthChanged();
}

void BaseInstancePaletteRootItem::setminimumHeight(int value)
{
    if (store(_minimumHeight, value))
        Q_EMIT minimumHeightChanged();
}

void BaseInstancePaletteRootItem::setmaximumHeight(int value)
{
    if (store(_maximumHeight, value))
        Q_EMIT maximumHeightChanged();
}

void BaseInstancePaletteRootItem::_setInstance(SystemViewBaseInstance* instance)
{
    // Passing null while nothing is shown also ends here, so an instance of the wrong kind given
    // to an empty palette raises no signal.
    if (instance == _instance)
        return;
    // The old instance may live on after it is replaced. Were its connection kept, its later
    // destruction would clear the pointer to the new instance.
    QObject::disconnect(_destroyedConnection);
    _instance = instance;
    if (_instance)
        _destroyedConnection = connect(_instance, &QObject::destroyed, this, &BaseInstancePaletteRootItem::_oninstanceDestroyed);
    Q_EMIT instanceChanged();
}

void BaseInstancePaletteRootItem::_oninstanceDestroyed(QObject*)
{
    // destroyed comes from the QObject destructor, when the derived parts of the instance are
    // already gone. The pointer must be null before the signal, since listeners read instance() at
    // once.
    _instance = nullptr;
    Q_EMIT instanceChanged();
}

void BaseInstancePaletteRootItem::componentComplete()
{
    QQuickItem::componentComplete();
    // The flag goes up once and never comes down, so isCompleteChanged is emitted at most once for
    // an item.
    if (!_isComplete) {
        _isComplete = true;
        Q_EMIT isCompleteChanged();
    }
}

SystemViewClassInstance* ClassInstancePaletteRootItem::instance() const
{
    // _setInstance was handed only this kind or null, so the cast gives null only when nothing is
    // shown.
    return qobject_cast<SystemViewClassInstance*>(baseInstance());
}

void ClassInstancePaletteRootItem::updateInstance(SystemViewBaseInstance* instance)
{
    // The cast turns an instance of another kind into null, which clears what was shown before
    // instead of leaving it in place.
    _setInstance(qobject_cast<SystemViewClassInstance*>(instance));
}

SystemViewToolInstance* ToolInstancePaletteRootItem::instance() const
{
    return qobject_cast<SystemViewToolInstance*>(baseInstance());
}

void ToolInstancePaletteRootItem::updateInstance(SystemViewBaseInstance* instance)
{
    _setInstance(qobject_cast<SystemViewToolInstance*>(instance));
}

SystemViewGroupToolInstance* GroupToolInstancePaletteRootItem::instance() const
{
    return qobject_cast<SystemViewGroupToolInstance*>(baseInstance());
}

void GroupToolInstancePaletteRootItem::updateInstance(SystemViewBaseInstance* instance)
{
    _setInstance(qobject_cast<SystemViewGroupToolInstance*>(instance));
}

//--------------------------------------------------------------------------------------------------
// Content of a group

BaseInstanceViewContentRootItem::BaseInstanceViewContentRootItem(QQuickItem* parent)
    : QQuickItem(parent)
{
}

bool BaseInstanceViewContentRootItem::setinstance(SystemViewBaseInstance* instance)
{
    if (instance == _instance)
        return false;
    // Cut before the pointer changes, so that the end of the former instance can't reset the one
    // that replaces it.
    QObject::disconnect(_destroyedConnection);
    _instance = instance;
    if (_instance) {
        _destroyedConnection =
            connect(_instance, &QObject::destroyed, this, &BaseInstanceViewContentRootItem::_oninstanceDestroyed);
    }
    Q_EMIT instanceChanged();
    return true;
}

void BaseInstanceViewContentRootItem::_oninstanceDestroyed(QObject*)
{
    QObject::disconnect(_destroyedConnection);
    // With the pointer already null there is no change to tell.
    if (!_instance)
        return;
    _instance = nullptr;
    Q_EMIT instanceChanged();
}

bool BaseInstanceViewContentRootItem::setzoom(double zoom)
{
    // The comparison is with the last zoom stored, not the last one offered: a step too small to
    // count is dropped without moving _zoom, and several such steps add up until one is taken. As
    // _zoom starts at 1.0, a first call with 1.0 returns false and emits nothing.
    if (SystemViewQuick::fuzzyEqual(zoom, _zoom))
        return false;
    _zoom = zoom;
    Q_EMIT zoomChanged();
    return true;
}

bool BaseInstanceViewContentRootItem::setparentVisibleArea(const QRectF& area)
{
    if (area == _parentVisibleArea)
        return false;
    _parentVisibleArea = area;
    Q_EMIT parentVisibleAreaChanged();
    return true;
}

void BaseInstanceViewContentRootItem::componentComplete()
{
    QQuickItem::componentComplete();
    if (!_instanceFrames)
        _instanceFrames = new InstanceFrames(this);
    // The frames are started before isComplete is told, so a handler of isCompleteChanged finds
    // instanceFrames() set and started.
    _instanceFrames->start();
    if (!_isComplete) {
        _isComplete = true;
        Q_EMIT isCompleteChanged();
    }
}

//--------------------------------------------------------------------------------------------------
// View items

BaseInstanceViewRootItem::BaseInstanceViewRootItem(QQuickItem* parent)
    : ZkDropSubArea(parent)
{
    // The keys an item has before any instance arrives. The tool kind keeps them, as it doesn't
    // call _updateDragNDropKeys.
    setkeys(defaultDropKeys());
}

BaseInstanceViewRootItem::~BaseInstanceViewRootItem()
{
    // The instance usually outlives the item. Qt would cut these connections only in the QObject
    // destructor, after this class's members are gone, so they are cut here while the slots can
    // still run on a whole object.
    SystemViewQuick::disconnectAll(_instanceConnections);
}

QStringList BaseInstanceViewRootItem::defaultDropKeys()
{
    return {SystemViewManager::DRAGNDROP_KEY_IO, SystemViewManager::DRAGNDROP_KEY_TRIGGER};
}

void BaseInstanceViewRootItem::setallowsHorizontalResizing(bool value)
{
    if (!store(_allowsHorizontalResizing, value))
        return;
    // Runs after the new permission is stored, because the corner value is worked out from both
    // directions. Its signal comes before that of the direction, and updateContainer follows last,
    // when the values the container reads again are settled.
    _refreshDerivedCornerResizing();
    Q_EMIT allowsHorizontalResizingChanged();
    Q_EMIT updateContainer();
}

void BaseInstanceViewRootItem::setallowsVerticalResizing(bool value)
{
    if (!store(_allowsVerticalResizing, value))
        return;
    _refreshDerivedCornerResizing();
    Q_EMIT allowsVerticalResizingChanged();
    Q_EMIT updateContainer();
}

void BaseInstanceViewRootItem::_refreshDerivedCornerResizing()
{
    // An explicit corner permission wins over the derived one. From the defaults, forbidding
    // vertical resizing gives true && false, so the corner becomes false and is told; after an
    // explicit true it stays true. updateContainer is left to the callers, which emit it once for
    // both changes.
    if (!_allowsCornerResizingIsExplicit && store(_allowsCornerResizing, _derivedCornerResizing()))
        Q_EMIT allowsCornerResizingChanged();
}

void BaseInstanceViewRootItem::setallowsCornerResizing(bool value)
{
    // Set even when the value is the same as before: writing true over the derived true pins it,
    // and forbidding a direction later no longer changes the corner.
    _allowsCornerResizingIsExplicit = true;
    if (!store(_allowsCornerResizing, value))
        return;
    Q_EMIT allowsCornerResizingChanged();
    Q_EMIT updateContainer();
}

void BaseInstanceViewRootItem::resetallowsCornerResizing()
{
    _allowsCornerResizingIsExplicit = false;
    // The signals depend on the value, not on the loss of the flag. With horizontal resizing
    // forbidden and an explicit true, the reset derives false and tells it; with an explicit false
    // it derives false again and stays silent.
    if (!store(_allowsCornerResizing, _derivedCornerResizing()))
        return;
    Q_EMIT allowsCornerResizingChanged();
    Q_EMIT updateContainer();
}

void BaseInstanceViewRootItem::setshowDraggableHeader(bool value)
{
    if (!store(_showDraggableHeader, value))
        return;
    Q_EMIT showDraggableHeaderChanged();
    Q_EMIT updateContainer();
}

void BaseInstanceViewRootItem::_setHovered(bool realHovered, bool forceHovered)
{
    // hovered() is the OR of the two flags, so its former value has to be taken before either is
    // stored. If both are true and the real one drops, realHoveredChanged is emitted but
    // hoveredChanged is not, as the item still counts as hovered.
    const bool wasHovered = hovered();
    if (store(_realHovered, realHovered))
        Q_EMIT realHoveredChanged();
    if (store(_forceHovered, forceHovered))
        Q_EMIT forceHoveredChanged();
    if (hovered() != wasHovered)
        Q_EMIT hoveredChanged();
}

void BaseInstanceViewRootItem::setforceHovered(bool value)
{
    _setHovered(_realHovered, value);
}

bool BaseInstanceViewRootItem::setrealHovered(bool value)
{
    if (value == _realHovered)
        return false;
    _setHovered(value, _forceHovered);
    return true;
}

void BaseInstanceViewRootItem::setpaletteButtonActiveFocusOnPress(bool value)
{
    if (store(_paletteButtonActiveFocusOnPress, value))
        Q_EMIT paletteButtonActiveFocusOnPressChanged();
}

bool BaseInstanceViewRootItem::setzoom(double value)
{
    // As in the content's setzoom, a difference within the fuzzy comparison leaves both the stored
    // zoom and the listeners untouched.
    if (SystemViewQuick::fuzzyEqual(value, _zoom))
        return false;
    _zoom = value;
    Q_EMIT zoomChanged();
    return true;
}

bool BaseInstanceViewRootItem::setparentVisibleArea(const QRectF& value)
{
    if (!store(_parentVisibleArea, value))
        return false;
    Q_EMIT parentVisibleAreaChanged();
    return true;
}

bool BaseInstanceViewRootItem::setpressed(bool value)
{
    if (!store(_pressed, value))
        return false;
    Q_EMIT pressedChanged();
    return true;
}

bool BaseInstanceViewRootItem::setdragged(bool value)
{
    if (!store(_dragged, value))
        return false;
    Q_EMIT draggedChanged();
    return true;
}

bool BaseInstanceViewRootItem::selected() const
{
    // Read from the instance at each call and not cached here; false without an instance. The
    // instance's own signal is forwarded as the item's in _setInstance.
    return _instance && _instance->selected();
}

bool BaseInstanceViewRootItem::locked() const
{
    return _instance && _instance->locked();
}

void BaseInstanceViewRootItem::_setInstance(SystemViewBaseInstance* instance,
                                            const std::function<void(QList<QMetaObject::Connection>&)>& follow)
{
    if (instance == _instance)
        return;
    // Must come before the new connections are appended: the list holds those of one instance at a
    // time, and signals of the former one would otherwise still be relayed as this item's.
    SystemViewQuick::disconnectAll(_instanceConnections);
    _instance = instance;
    if (_instance) {
        _instanceConnections << connect(_instance, &QObject::destroyed, this, &BaseInstanceViewRootItem::_oninstanceDestroyed)
                             << connect(_instance, &SystemViewBaseInstance::selectedChanged, this,
                                        &BaseInstanceViewRootItem::selectedChanged)
                             << connect(_instance, &SystemViewBaseInstance::lockedChanged, this,
                                        &BaseInstanceViewRootItem::lockedChanged);
        // Called only for a non-null instance, so a kind's follow function may connect to the
        // pointer it captured without testing it. What it appends to the list is cut together with
        // the common connections.
        if (follow)
            follow(_instanceConnections);
    }
    // selected and locked are read through the instance, so a new instance may change them without
    // any signal of its own. They are told each time, even if their values happen to be the same.
    Q_EMIT instanceChanged();
    Q_EMIT selectedChanged();
    Q_EMIT lockedChanged();
}

void BaseInstanceViewRootItem::_oninstanceDestroyed(QObject*)
{
    SystemViewQuick::disconnectAll(_instanceConnections);
    // Nulled before the three signals, so that handlers reading selected() or locked() get false
    // instead of reaching into an object being destroyed.
    _instance = nullptr;
    Q_EMIT instanceChanged();
    Q_EMIT selectedChanged();
    Q_EMIT lockedChanged();
}

void BaseInstanceViewRootItem::_updateDragNDropKeys()
{
    QStringList keys = defaultDropKeys();
    auto* group = qobject_cast<SystemViewBaseGroupInstance*>(_instance);
    // The cast gives null for no instance and for kinds that are no group, which leaves the two
    // default keys. The agent key is added only inside this branch: a group that takes no
    // instances gets two keys, one that takes instances but no agents three, and one that takes
    // both four.
    if (group && group->canHaveInstances()) {
        keys << SystemViewManager::DRAGNDROP_KEY_BASIC_INSTANCE;
        if (group->canHaveAgentInstances())
            keys << SystemViewManager::DRAGNDROP_KEY_AGENT_INSTANCE;
    }
    setkeys(keys);
}

void BaseInstanceViewRootItem::selectInstance(bool multiSelection)
{
    // The operations go through the manager, and do nothing when no instance is shown.
    if (_instance)
        SystemViewManager::instance()->selectInstance(_instance, multiSelection);
}

void BaseInstanceViewRootItem::openPalette()
{
    if (_instance)
        SystemViewManager::instance()->openPalette(_instance);
}

void BaseInstanceViewRootItem::closePalette()
{
    if (_instance)
        SystemViewManager::instance()->closePalette(_instance);
}

void BaseInstanceViewRootItem::deleteInstance()
{
    if (_instance)
        SystemViewManager::instance()->deleteInstance(_instance);
}

void BaseInstanceViewRootItem::componentComplete()
{
    ZkDropSubArea::componentComplete();
    // The file's children and properties exist only now. The look is made before isComplete is
    // told, so that handlers of isCompleteChanged can already use it.
    _makeInstanceLook();
    if (!_isComplete) {
        _isComplete = true;
        Q_EMIT isCompleteChanged();
    }
}

void BaseInstanceViewRootItem::_makeInstanceLook()
{
    // Only direct children are searched and the first match is taken, which also makes the area a
    // sibling of the look, as stackAfter requires.
    QQuickItem* area = nullptr;
    for (QQuickItem* child : childItems())
        if (child->objectName() == QLatin1String("instanceLookArea")) {
            area = child;
            break;
        }
    // A file without the area gets no look, and an existing look is not made twice.
    if (!area || _look)
        return;
    // (a sibling of the file's items, so that they may anchor to it)
    _look = new SystemViewInstancePainter(this);
    SystemViewInstancePainter* look = _look;
    look->setObjectName(QStringLiteral("instanceLook"));
    look->stackAfter(area);
    // The area and the look share a parent, so position and size carry over without mapping.
    // isVisible is the effective visibility, so hiding an ancestor of the area reaches the look as
    // well.
    const auto place = [area, look] {
        look->setPosition(area->position());
        look->setSize(area->size());
        look->setVisible(area->isVisible());
    };
    place();
    // The look is the context object, so Qt drops these connections with it, and those of the area
    // end with the area. Neither captured pointer is used after its object is gone.
    for (auto changed : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                         &QQuickItem::heightChanged, &QQuickItem::visibleChanged})
        connect(area, changed, look, place);
    const auto show = [this, look] { look->setinstance(_getInstance()); };
    // The instance may have been set before the file was complete, its instanceChanged already
    // past; without this first call the look would stay empty until the next change.
    show();
    connect(this, &BaseInstanceViewRootItem::instanceChanged, look, show);

    look->followArea(area);
    // The property is valid only if the file declares instanceLook. The value is wrapped as a
    // QQuickItem pointer, the type written to it.
    if (QQmlProperty property(this, QStringLiteral("instanceLook")); property.isValid())
        property.write(QVariant::fromValue<QQuickItem*>(look));
}

BaseClassInstanceViewRootItem::BaseClassInstanceViewRootItem(QQuickItem* parent)
    : BaseInstanceViewRootItem(parent)
{
    // (Before anything QML connects: the keys are right when it hears of the instance.)
    connect(this, &BaseInstanceViewRootItem::instanceChanged, this,
            &BaseClassInstanceViewRootItem::_updateDragNDropKeys);
}

SystemViewClassInstance* BaseClassInstanceViewRootItem::instance() const
{
    return qobject_cast<SystemViewClassInstance*>(_getInstance());
}

void BaseClassInstanceViewRootItem::updateInstance(SystemViewBaseInstance* instance)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    // A null classInstance is fine here, since _setInstance then skips the function. The keys for
    // the new instance itself are set through instanceChanged, connected in the constructor; these
    // connections cover later changes while it is shown.
    _setInstance(classInstance, [this, classInstance](QList<QMetaObject::Connection>& connections) {
        // Whichever signal fires, the whole key list is built anew from the group's present
        // answers, so the order in which several of them arrive doesn't matter.
        auto refresh = [this] { _updateDragNDropKeys(); };
        connections << connect(classInstance, &SystemViewClassInstance::canHaveInstancesChanged, this, refresh)
                    << connect(classInstance, &SystemViewClassInstance::agentIsRunningChanged, this, refresh)
                    << connect(classInstance, &SystemViewBaseInstance::hasARunningAgentAncestorChanged, this, refresh)
                    << connect(classInstance, &SystemViewClassInstance::isAgentChanged, this, refresh)
                    << connect(classInstance, &SystemViewClassInstance::canChangeIsAgentChanged, this, refresh);
    });
}

SystemViewToolInstance* BaseToolInstanceViewRootItem::instance() const
{
    return qobject_cast<SystemViewToolInstance*>(_getInstance());
}

void BaseToolInstanceViewRootItem::updateInstance(SystemViewBaseInstance* instance)
{
    _setInstance(qobject_cast<SystemViewToolInstance*>(instance));
}

SystemViewGroupToolInstance* BaseGroupToolInstanceViewRootItem::instance() const
{
    return qobject_cast<SystemViewGroupToolInstance*>(_getInstance());
}

BaseGroupToolInstanceViewRootItem::BaseGroupToolInstanceViewRootItem(QQuickItem* parent)
    : BaseInstanceViewRootItem(parent)
{
    // The protected slot has to be named through this class, as C++ doesn't allow a pointer to it
    // to be formed through the base. Connected in the constructor, it runs ahead of handlers
    // attached later, which then find the new keys.
    connect(this, &BaseInstanceViewRootItem::instanceChanged, this,
            &BaseGroupToolInstanceViewRootItem::_updateDragNDropKeys);
}

void BaseGroupToolInstanceViewRootItem::updateInstance(SystemViewBaseInstance* instance)
{
    auto* group = qobject_cast<SystemViewGroupToolInstance*>(instance);
    _setInstance(group, [this, group](QList<QMetaObject::Connection>& connections) {
        // The function captures the group for connecting only; the refresh reads _instance, so it
        // works on what the item shows at that moment.
        connections << connect(group, &SystemViewBaseInstance::hasARunningAgentAncestorChanged, this,
                               [this] { _updateDragNDropKeys(); });
    });
}
