/*
 * Lays overlay items over the items that ask for one, by pairing attached queries with overlays in
 * a shared registry. A query registers once it is enabled, visible and in a window; an overlay
 * registers when it enters a window. Each change to the registry ends in _updateQueries, which
 * picks the pair and calls setquery on the overlay; setquery then informs the query through
 * setitem and takes the query's item as target. Changes of the target, its ancestors or the insets
 * mark the geometry dirty, and one queued _updateGeometry pass places, shows or hides the overlay.
 * Both sides hold raw pointers, which destructors and destroyed connections clear.
 */
#include "ZkOverlayItem.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlinfo.h>

#include <algorithm>

#include "qtprivate/ZkQuickAnchorsShim.h"

namespace {

// Stands for a null window, an empty group or an empty tag. The lookups compare the window part
// with it to refuse pairing outside a window.
const QString& emptyKey()
{
    static const QString key = QStringLiteral("_");
    return key;
}

// Erases the whole entry once its list is empty, so keys of closed windows and unused groups do
// not pile up. A missing key or value is ignored.
template <typename T>
void removeFirst(QHash<QString, QList<T*>>& table, const QString& key, T* value)
{
    auto it = table.find(key);
    if (it == table.end())
        return;
    it->removeOne(value);
    if (it->isEmpty())
        table.erase(it);
}

} // namespace

// --- Registry --------------------------------------------------------------------------------

ZkOverlayItemUtils::ZkOverlayItemUtils()
{
    // The instance is a function-local static, so a QML engine that gets to see it must not delete
    // it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

// The instance is built on the first call. Its tables are changed without a lock.
ZkOverlayItemUtils* ZkOverlayItemUtils::instance()
{
    static ZkOverlayItemUtils _instance;
    return &_instance;
}

// The address is padded to 16 hex digits, so 0x7f10 becomes 0x0000000000007f10 and pointer keys
// all have the same length.
QString ZkOverlayItemUtils::_keyFromPointer(const QObject* object)
{
    if (!object)
        return emptyKey();
    return QStringLiteral("0x%1").arg(_uintptrKeyFromPointer(object), 16, 16, QLatin1Char('0'));
}

QString ZkOverlayItemUtils::_keyFromString(const QString& text)
{
    return text.isEmpty() ? emptyKey() : text;
}

// Deeper queries end up last, which is where _queryForKeys and the fallback in _updateQueries look
// first. With a button's query in the list, appending the query of the page around it gives
// button, page; the page is an ancestor of its neighbour, so the two swap to page, button.
void ZkOverlayItemUtils::_sortQueries(QList<ZkOverlayItemQuery*>& list)
{
    // A query comes before the queries whose items lie inside its item (a partial order: an
    // insertion sort keeps it without needing a strict weak ordering).
    for (qsizetype i = 1; i < list.size(); ++i) {
        for (qsizetype j = i; j > 0 && list.at(j)->isAncestorOf(list.at(j - 1)); --j)
            list.swapItemsAt(j, j - 1);
    }
}

// Expects a query that is not registered yet; _registered in the query guards this. The keys are
// computed once here and kept in _queryKeys, because the query's window or properties may differ
// by the time it is removed.
void ZkOverlayItemUtils::addQuery(ZkOverlayItemQuery* query)
{
    Q_ASSERT(query);
    QQuickItem* item = query->parentAsItem();
    const ZkOverlayKeys keys{_keyFromPointer(item ? item->window() : nullptr), _keyFromString(query->group()),
                             _keyFromString(query->tag())};
    QList<ZkOverlayItemQuery*>& byGroup = _queriesByWindowAndGroup[_keyFromKeys(keys.windowKey, keys.groupKey)];
    byGroup.append(query);
    _sortQueries(byGroup);
    QList<ZkOverlayItemQuery*>& byTag = _queriesByWindowGroupAndTag[_keyFromKeys(keys.windowKey, keys.groupKey, keys.tagKey)];
    byTag.append(query);
    _sortQueries(byTag);
    _queryKeys.insert(query, keys);
    // Comes last because it reads the tables filled above and emits signals through setquery,
    // whose handlers should find the registration complete.
    _updateQueries(keys.windowKey, keys.groupKey, keys.tagKey);
}

// Works from the recorded keys alone, so it also succeeds when the query's item is already being
// destroyed and can no longer name its window. An unknown query is ignored.
void ZkOverlayItemUtils::removeQuery(ZkOverlayItemQuery* query)
{
    Q_ASSERT(query);
    const auto it = _queryKeys.find(query);
    if (it == _queryKeys.end())
        return;
    // Copied, since erasing the entry invalidates the iterator and the keys are still needed for
    // both tables and the update.
    const ZkOverlayKeys keys = *it;
    _queryKeys.erase(it);
    removeFirst(_queriesByWindowAndGroup, _keyFromKeys(keys.windowKey, keys.groupKey), query);
    removeFirst(_queriesByWindowGroupAndTag, _keyFromKeys(keys.windowKey, keys.groupKey, keys.tagKey), query);
    // The query has left the tables by now, so the update cannot pick it again: it either pairs
    // another query of the group or releases the overlay.
    _updateQueries(keys.windowKey, keys.groupKey, keys.tagKey);
}

// Appends without sorting, so among overlays with equal keys the one registered last is used.
void ZkOverlayItemUtils::addItem(ZkOverlayItem* item)
{
    Q_ASSERT(item);
    const ZkOverlayKeys keys{_keyFromPointer(item->window()), _keyFromString(item->group()), _keyFromString(item->tag())};
    _itemsByWindowAndGroup[_keyFromKeys(keys.windowKey, keys.groupKey)].append(item);
    _itemsByWindowGroupAndTag[_keyFromKeys(keys.windowKey, keys.groupKey, keys.tagKey)].append(item);
    _itemKeys.insert(item, keys);
    _updateQueries(keys.windowKey, keys.groupKey, keys.tagKey);
}

void ZkOverlayItemUtils::removeItem(ZkOverlayItem* item)
{
    Q_ASSERT(item);
    // Breaks the pairing even for an unregistered overlay. It has to happen before the final
    // update, which only sees overlays still in the tables and would leave this one paired.
    item->setquery(nullptr);
    const auto it = _itemKeys.find(item);
    if (it == _itemKeys.end())
        return;
    const ZkOverlayKeys keys = *it;
    _itemKeys.erase(it);
    removeFirst(_itemsByWindowAndGroup, _keyFromKeys(keys.windowKey, keys.groupKey), item);
    removeFirst(_itemsByWindowGroupAndTag, _keyFromKeys(keys.windowKey, keys.groupKey, keys.tagKey), item);
    _updateQueries(keys.windowKey, keys.groupKey, keys.tagKey);
}

// Compares the recorded keys with keys built from the current values; an overlay that was never
// added gives false.
bool ZkOverlayItemUtils::isRegisteredAs(const ZkOverlayItem* item) const
{
    // The table is keyed by non-const pointers; the cast serves the lookup only and nothing is
    // modified.
    const auto it = _itemKeys.constFind(const_cast<ZkOverlayItem*>(item));
    return it != _itemKeys.constEnd() && it->windowKey == _keyFromPointer(item->window()) && it->groupKey == _keyFromString(item->group())
        && it->tagKey == _keyFromString(item->tag());
}

// Both steps run the pairing: the removal under the old keys, so another overlay may take over
// there, and the addition under the new ones.
void ZkOverlayItemUtils::updateItem(ZkOverlayItem* item)
{
    removeItem(item);
    addItem(item);
}

ZkOverlayItem* ZkOverlayItemUtils::_overlayItemForKeys(const QString& windowKey, const QString& groupKey, const QString& tagKey) const
{
    if (windowKey == emptyKey())
        return nullptr;
    const auto it = _itemsByWindowGroupAndTag.constFind(_keyFromKeys(windowKey, groupKey, tagKey));
    return it == _itemsByWindowGroupAndTag.constEnd() || it->isEmpty() ? nullptr : it->last();
}

ZkOverlayItemQuery* ZkOverlayItemUtils::_queryForKeys(const QString& windowKey, const QString& groupKey, const QString& tagKey) const
{
    if (windowKey == emptyKey())
        return nullptr;
    const auto it = _queriesByWindowGroupAndTag.constFind(_keyFromKeys(windowKey, groupKey, tagKey));
    return it == _queriesByWindowGroupAndTag.constEnd() || it->isEmpty() ? nullptr : it->last();
}

// Has two branches. If a query is registered under exactly these keys, it is tried against the
// group's current pairings. Otherwise the group's remaining queries are searched for one that has
// an overlay. Example: page P contains button B, and both have shown queries with overlays of
// different tags. B's pairing survives P's arrival; when B's query goes, the second branch finds P
// and pairs it.
void ZkOverlayItemUtils::_updateQueries(const QString& windowKey, const QString& groupKey, const QString& tagKey)
{
    if (windowKey == emptyKey())
        return;
    ZkOverlayItem* item = _overlayItemForKeys(windowKey, groupKey, tagKey);
    ZkOverlayItemQuery* query = _queryForKeys(windowKey, groupKey, tagKey);
    const QString groupTableKey = _keyFromKeys(windowKey, groupKey);
    if (query) {
        // Nothing to do when the pair already stands; this also avoids releasing and re-emitting
        // for an unchanged result.
        if (item && item->query() == query)
            return;
        bool pairingAllowed = true;
        // A copy, because setquery emits signals whose handlers may register or remove overlays
        // while the loop runs.
        const QList<ZkOverlayItem*> others = _itemsByWindowAndGroup.value(groupTableKey);
        for (ZkOverlayItem* other : others) {
            if (other == item)
                continue;
            // A pairing that belongs to an item nested inside the new query's item is kept and
            // blocks the new one. Other overlays of the group are released, also those that have
            // no query, for which setquery(nullptr) returns at once.
            ZkOverlayItemQuery* paired = other->query();
            if (paired && query->isAncestorOf(paired))
                pairingAllowed = false;
            else
                other->setquery(nullptr);
        }
        if (pairingAllowed && item)
            item->setquery(query);
        return;
    }
    // Walks a copy from the back, so nested queries are tried before the ones around them. Queries
    // whose tag has no overlay in this window and group are passed over.
    const QList<ZkOverlayItemQuery*> queries = _queriesByWindowAndGroup.value(groupTableKey);
    for (auto it = queries.crbegin(); it != queries.crend(); ++it) {
        ZkOverlayItemQuery* candidate = *it;
        // Reads the candidate's live tag rather than its recorded key. They agree because settag
        // unregisters a query before changing its tag.
        ZkOverlayItem* found = _overlayItemForKeys(windowKey, groupKey, _keyFromString(candidate->tag()));
        if (!found)
            continue;
        // The overlay of the changed keys is released before the found one is paired, so the two
        // are not shown for the same group together.
        if (item && item != found)
            item->setquery(nullptr);
        found->setquery(candidate);
        return;
    }
    if (item)
        item->setquery(nullptr);
}

// --- Query -----------------------------------------------------------------------------------

ZkOverlayItemQuery::ZkOverlayItemQuery(QObject* parent)
    : QObject(parent)
{
    _hideTimer.setSingleShot(true);
    connect(&_hideTimer, &QTimer::timeout, this, &ZkOverlayItemQuery::_onHideTimerTimeout);
    // A query that is made visible before its item has a window cannot register yet; windowChanged
    // gives it the next chance.
    if (QQuickItem* item = parentAsItem())
        connect(item, &QQuickItem::windowChanged, this, &ZkOverlayItemQuery::_addOrRemoveIfNeeded);
    else
        qmlWarning(this) << "warning: ZkOverlayItem property must be attached to a QQuickItem";
}

// Unregisters first, which normally makes the overlay let go through setquery. The final
// setitem(nullptr) then drops whatever link and connections remain.
ZkOverlayItemQuery::~ZkOverlayItemQuery()
{
    _hideTimer.stop();
    _remove();
    setitem(nullptr);
}

QQuickWindow* ZkOverlayItemQuery::window() const
{
    QQuickItem* item = parentAsItem();
    return item ? item->window() : nullptr;
}

// Follows the visual parent chain of the attached items. A missing item on either side, or the
// same item on both, gives false.
bool ZkOverlayItemQuery::isAncestorOf(const ZkOverlayItemQuery* other) const
{
    QQuickItem* mine = parentAsItem();
    QQuickItem* theirs = other ? other->parentAsItem() : nullptr;
    return mine && theirs && mine != theirs && mine->isAncestorOf(theirs);
}

void ZkOverlayItemQuery::_add()
{
    // Stopping the timer first lets a query that is shown again within its grace period keep its
    // registration and its overlay, without a visible gap.
    _hideTimer.stop();
    QQuickItem* item = parentAsItem();
    if (item && item->window() && !_registered) {
        // Set before addQuery, since pairing emits signals and a handler that leads back here must
        // not register the query twice.
        _registered = true;
        ZkOverlayItemUtils::instance()->addQuery(this);
    }
}

void ZkOverlayItemQuery::_remove()
{
    _hideTimer.stop();
    if (!_registered)
        return;
    _registered = false;
    ZkOverlayItemUtils::instance()->removeQuery(this);
}

void ZkOverlayItemQuery::_addIfNeeded()
{
    if (_enabled && _visible)
        _add();
}

// With a grace period of 200, hiding starts a 200 ms timer and the pairing stays until it fires;
// with 0 the query leaves at once. Hiding an unregistered query does nothing.
void ZkOverlayItemQuery::_removeIfNeeded()
{
    if (!_registered)
        return;
    if (_hideGracePeriod > 0)
        _hideTimer.start(_hideGracePeriod);
    else
        _remove();
}

void ZkOverlayItemQuery::_addOrRemoveIfNeeded()
{
    // Disabling skips the grace period, unlike hiding.
    if (!_enabled)
        _remove();
    else if (_visible)
        _add();
    else
        _removeIfNeeded();
}

void ZkOverlayItemQuery::_onHideTimerTimeout()
{
    _remove();
}

void ZkOverlayItemQuery::setenabled(bool value)
{
    if (value == _enabled)
        return;
    _enabled = value;
    _addOrRemoveIfNeeded();
    Q_EMIT enabledChanged();
}

void ZkOverlayItemQuery::setvisible(bool value)
{
    if (value == _visible)
        return;
    _visible = value;
    _addOrRemoveIfNeeded();
    Q_EMIT visibleChanged();
}

// Unregisters before the change because _add refuses a query that is still registered. A hidden
// query waiting out its grace period is dropped here for good, as _addIfNeeded does not take it
// back.
void ZkOverlayItemQuery::setgroup(const QString& value)
{
    if (value == _group)
        return;
    _remove();
    _group = value;
    _addIfNeeded();
    Q_EMIT groupChanged();
}

// Same order as setgroup, with one more reason: the registry reads tag() of registered queries, so
// the tag may only change while this one is unregistered.
void ZkOverlayItemQuery::settag(const QString& value)
{
    if (value == _tag)
        return;
    _remove();
    _tag = value;
    _addIfNeeded();
    Q_EMIT tagChanged();
}

// Negative periods count as 0. A timer that is already running keeps the interval it was started
// with.
void ZkOverlayItemQuery::sethideGracePeriod(int value)
{
    value = std::max(value, 0);
    if (value == _hideGracePeriod)
        return;
    _hideGracePeriod = value;
    Q_EMIT hideGracePeriodChanged();
}

// The value is kept even without an overlay and is applied by setitem when one is paired.
void ZkOverlayItemQuery::setopacity(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (qFuzzyCompare(value, _opacity))
        return;
    _opacity = value;
    if (_item)
        _item->setOpacity(value);
    Q_EMIT opacityChanged();
}

bool ZkOverlayItemQuery::itemCustomFlag() const
{
    return _item && _item->customFlag();
}

// The query's half of a pairing, called from ZkOverlayItem::setquery. It does not touch the
// overlay's own _query, so calling it alone leaves the overlay still pointing here.
void ZkOverlayItemQuery::setitem(ZkOverlayItem* item)
{
    if (item == _item)
        return;
    // Read before the overlay is swapped, so that itemCustomFlagChanged is emitted only when the
    // flag seen through this query really differs. Going from no overlay to one whose flag is
    // false emits nothing.
    const bool oldFlag = itemCustomFlag();
    // Without this the former overlay would keep forwarding its flag changes and, when destroyed,
    // clear the link to the new one.
    for (const QMetaObject::Connection& connection : std::as_const(_itemConnections))
        disconnect(connection);
    _itemConnections.clear();
    _item = item;
    if (item) {
        _itemConnections << connect(item, &QObject::destroyed, this, &ZkOverlayItemQuery::_onItemDestroyed);
        _itemConnections << connect(item, &ZkOverlayItem::customFlagChanged, this, &ZkOverlayItemQuery::itemCustomFlagChanged);
        // An overlay serves different queries in turn, so each pairing has to replace the opacity
        // left by the last one.
        item->setOpacity(_opacity);
    }
    Q_EMIT itemChanged();
    if (itemCustomFlag() != oldFlag)
        Q_EMIT itemCustomFlagChanged();
}

// The connections end with their sender, so the list is just emptied. The overlay is already being
// destroyed and must not be called here.
void ZkOverlayItemQuery::_onItemDestroyed()
{
    _itemConnections.clear();
    _item = nullptr;
    Q_EMIT itemChanged();
    Q_EMIT itemCustomFlagChanged();
}

// --- Overlay item ----------------------------------------------------------------------------

ZkOverlayItem::ZkOverlayItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Stays hidden and takes no input until _updateGeometry finds a target.
    setEnabled(false);
    setVisible(false);
    // The queued connection defers the work to the event loop, so several changes in a row lead to
    // one geometry pass.
    connect(this, &ZkOverlayItem::updateGeometry, this, &ZkOverlayItem::_updateGeometry, Qt::QueuedConnection);
}

// Has to unregister here: once the QQuickItem destructor runs, the itemChange override can no
// longer be reached. Its own connections are cut first, so the release inside removeItem does not
// queue a geometry pass for an object that is going away.
ZkOverlayItem::~ZkOverlayItem()
{
    disconnect(this, nullptr, this, nullptr);
    disconnect(_initialParentConnection);
    _unwatchTarget();
    ZkOverlayItemUtils::instance()->removeItem(this);
}

ZkOverlayItemQuery* ZkOverlayItem::qmlAttachedProperties(QObject* object)
{
    return new ZkOverlayItemQuery(object);
}

void ZkOverlayItem::_emitSide(Side side)
{
    switch (side) {
    case Top:
        Q_EMIT topInsetChanged();
        break;
    case Bottom:
        Q_EMIT bottomInsetChanged();
        break;
    case Left:
        Q_EMIT leftInsetChanged();
        break;
    case Right:
        Q_EMIT rightInsetChanged();
        break;
    }
}

// Marks the side as explicit even if its value stays equal. With inset 4, writing topInset = 4
// emits nothing, yet a later inset of 10 leaves the top at 4 and moves only the sides not written.
// Negative values become 0.
void ZkOverlayItem::_setSide(Side side, double value)
{
    _explicit[side] = true;
    value = std::max(value, 0.0);
    if (qFuzzyCompare(value, _insets[side]))
        return;
    _insets[side] = value;
    needToUpdateGeometry();
    _emitSide(side);
}

// Returns the side to following the common inset, starting with its present value.
void ZkOverlayItem::_resetSide(Side side)
{
    _explicit[side] = false;
    if (qFuzzyCompare(_inset, _insets[side]))
        return;
    _insets[side] = _inset;
    needToUpdateGeometry();
    _emitSide(side);
}

// Copies the new value to the sides that were not set explicitly and emits for those that change.
// If all four are explicit, only insetChanged is emitted and the geometry is left alone.
void ZkOverlayItem::setinset(double value)
{
    value = std::max(value, 0.0);
    if (qFuzzyCompare(value, _inset))
        return;
    _inset = value;
    bool anyChanged = false;
    for (Side side : {Top, Bottom, Left, Right}) {
        if (_explicit[side] || qFuzzyCompare(_insets[side], value))
            continue;
        _insets[side] = value;
        anyChanged = true;
        _emitSide(side);
    }
    if (anyChanged)
        needToUpdateGeometry();
    Q_EMIT insetChanged();
}

void ZkOverlayItem::setcustomFlag(bool value)
{
    _customFlag = value;
    Q_EMIT customFlagChanged();
}

// The set of watched signals depends on the mode, so the watches are rebuilt around the change
// when there is a target.
void ZkOverlayItem::setreparent(bool value)
{
    if (_target) {
        _unwatchTarget();
        _reparent = value;
        _watchTarget();
        needToUpdateGeometry();
    } else {
        _reparent = value;
    }
    Q_EMIT reparentChanged();
}

void ZkOverlayItem::setgroup(const QString& value)
{
    _group = value;
    // Before completion only the value is stored; componentComplete then corrects the
    // registration. Afterwards removeItem finds the old entry by its recorded keys, so assigning
    // _group first does no harm.
    if (isComponentComplete()) {
        ZkOverlayItemUtils::instance()->removeItem(this);
        if (window())
            ZkOverlayItemUtils::instance()->addItem(this);
    }
    Q_EMIT groupChanged();
}

void ZkOverlayItem::settag(const QString& value)
{
    _tag = value;
    if (isComponentComplete()) {
        ZkOverlayItemUtils::instance()->removeItem(this);
        if (window())
            ZkOverlayItemUtils::instance()->addItem(this);
    }
    Q_EMIT tagChanged();
}

// The entry point for pairing and releasing, which keeps _query here and _item in the query in
// step. When one query replaces another, the old target stays until the new one is known, so
// targetChanged is emitted at most once.
void ZkOverlayItem::setquery(ZkOverlayItemQuery* query)
{
    if (query == _query)
        return;
    if (_query) {
        disconnect(_queryConnection);
        // _query is cleared before the former query is told, so handlers of its itemChanged do not
        // find this overlay still tied to it.
        ZkOverlayItemQuery* previous = _query;
        _query = nullptr;
        previous->setitem(nullptr);
    }
    _query = query;
    if (query) {
        _queryConnection = connect(query, &QObject::destroyed, this, &ZkOverlayItem::_onQueryDestroyed);
        query->setitem(this);
        QQuickItem* newTarget = query->parentAsItem();
        // With the same target, the existing watches and geometry remain valid.
        if (newTarget == _target)
            return;
        _unwatchTarget();
        _target = newTarget;
        _watchTarget();
    } else {
        if (!_target)
            return;
        _unwatchTarget();
        _target = nullptr;
    }
    needToUpdateGeometry();
    Q_EMIT targetChanged();
}

void ZkOverlayItem::_watchTarget()
{
    if (!_target)
        return;
    _watchConnections << connect(_target, &QObject::destroyed, this, &ZkOverlayItem::_onTargetDestroyed);
    // As a visual child filling the target, the overlay moves along with it, so only the target's
    // destruction matters.
    if (_reparent)
        return;
    for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged,
                        &QQuickItem::scaleChanged})
        _watchConnections << connect(_target, signal, this, &ZkOverlayItem::needToUpdateGeometry);
    _watchConnections << connect(_target, &QQuickItem::parentChanged, this, &ZkOverlayItem::_onTargetOrAncestorReparented);
    // The target's place in the initial parent depends on each item above it, so a move or scale
    // of any ancestor needs a new pass, and a new parent anywhere in the chain makes the list
    // itself outdated.
    for (QQuickItem* ancestor = _target->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        _watchedAncestors.append(ancestor);
        _watchConnections << connect(ancestor, &QObject::destroyed, this, &ZkOverlayItem::_onTargetAncestorDestroyed);
        _watchConnections << connect(ancestor, &QQuickItem::parentChanged, this, &ZkOverlayItem::_onTargetOrAncestorReparented);
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::scaleChanged})
            _watchConnections << connect(ancestor, signal, this, &ZkOverlayItem::needToUpdateGeometry);
    }
}

// Leaves _target as it is; callers that drop the target clear it themselves.
void ZkOverlayItem::_unwatchTarget()
{
    for (const QMetaObject::Connection& connection : std::as_const(_watchConnections))
        disconnect(connection);
    _watchConnections.clear();
    _watchedAncestors.clear();
}

// The old connections may lead to items that are no longer ancestors, so the whole chain is
// rebuilt.
void ZkOverlayItem::_onTargetOrAncestorReparented()
{
    _unwatchTarget();
    _watchTarget();
    needToUpdateGeometry();
}

void ZkOverlayItem::_onTargetAncestorDestroyed()
{
    _onTargetOrAncestorReparented();
}

void ZkOverlayItem::_onTargetDestroyed()
{
    // Cleared first, so nothing below calls into the dying item. The geometry pass runs directly
    // rather than queued, which hides the overlay before targetChanged is emitted.
    _target = nullptr;
    _unwatchTarget();
    _updateGeometry();
    Q_EMIT targetChanged();
}

// Unlike setquery(nullptr), this does not call setitem on the query, which is being destroyed.
void ZkOverlayItem::_onQueryDestroyed()
{
    _query = nullptr;
    if (!_target)
        return;
    _unwatchTarget();
    _target = nullptr;
    needToUpdateGeometry();
    Q_EMIT targetChanged();
}

void ZkOverlayItem::_onInitialParentDestroyed()
{
    _initialParent = nullptr;
}

// Moving and resizing the target in one go calls this several times but queues one pass, as
// _geometryUpdateQueued stays set until that pass runs. Before completion only the dirty mark is
// kept.
void ZkOverlayItem::needToUpdateGeometry()
{
    _geometryDirty = true;
    if (isComponentComplete() && !_geometryUpdateQueued) {
        _geometryUpdateQueued = true;
        Q_EMIT updateGeometry();
    }
}

void ZkOverlayItem::componentComplete()
{
    // Must come first: _updateGeometry and needToUpdateGeometry do their work only once
    // isComponentComplete() is true.
    QQuickItem::componentComplete();
    // Still the declared parent, even if the overlay was paired earlier, because _updateGeometry
    // does not reparent before completion.
    _initialParent = parentItem();
    if (_initialParent)
        _initialParentConnection = connect(_initialParent, &QObject::destroyed, this, &ZkOverlayItem::_onInitialParentDestroyed);
    // Registered when it entered its window; group and tag bound in QML get their values just
    // before completion, so the registration follows them when they differ.
    if (window() && !ZkOverlayItemUtils::instance()->isRegisteredAs(this))
        ZkOverlayItemUtils::instance()->updateItem(this);
    // Catches up on insets or a pairing that arrived while the component was being built.
    if (_geometryDirty)
        _updateGeometry();
}

// The window is part of the registration key, so entering a window registers anew and leaving it,
// with a null data.window, unregisters and releases the overlay.
void ZkOverlayItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange)
        return;
    if (data.window)
        ZkOverlayItemUtils::instance()->updateItem(this);
    else
        ZkOverlayItemUtils::instance()->removeItem(this);
}

void ZkOverlayItem::_updateGeometry()
{
    if (!isComponentComplete())
        return;
    // Both marks are cleared before the geometry is touched, so a change triggered by the lines
    // below can queue another pass.
    _geometryDirty = false;
    _geometryUpdateQueued = false;
    if (_target && _reparent) {
        setEnabled(true);
        setVisible(true);
        setParentItem(_target);
        // The insets are passed negated, so a top inset of 8 goes in as -8 and the overlay reaches
        // beyond the target.
        ZkQuickAnchorsShim::fill(this, _target, -_insets[Top], -_insets[Bottom], -_insets[Left], -_insets[Right]);
        return;
    }
    if (_target && !_reparent) {
        // True after reparent was switched off while paired. The fill has to go before the move,
        // or it would compete with the position and size set below.
        if (parentItem() != _initialParent) {
            ZkQuickAnchorsShim::clearFill(this);
            setParentItem(_initialParent);
        }
        QQuickItem* targetParent = _target->parentItem();
        if (_initialParent && targetParent) {
            // The target's x and y are relative to its own parent, so the mapping starts there.
            // Target at (10, 20), 100 by 30, in a parent placed unscaled at (50, 60): mapped to
            // (60, 80), 100 by 30. Insets of 4 then give (56, 76), 108 by 38.
            QRectF rect = targetParent->mapRectToItem(_initialParent, QRectF(_target->x(), _target->y(), _target->width(), _target->height()));
            rect.adjust(-_insets[Left], -_insets[Top], _insets[Right], _insets[Bottom]);
            setEnabled(true);
            setVisible(true);
            setPosition(rect.topLeft());
            setSize(rect.size());
            return;
        }
    }
    // Reached without a target, or when the initial parent or the target's parent is missing. An
    // overlay in reparent mode, or one sitting inside its target, goes back to its QObject parent,
    // or to no visual parent if that is not an item.
    if (_reparent || (_target && _target == parentItem())) {
        ZkQuickAnchorsShim::clearFill(this);
        setParentItem(qobject_cast<QQuickItem*>(QObject::parent()));
    }
    setEnabled(false);
    setVisible(false);
    setPosition(QPointF());
    setSize(QSizeF(0, 0));
}
