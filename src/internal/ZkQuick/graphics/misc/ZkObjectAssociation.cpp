/*
 * Finds the Quick item registered for an object and keeps queries and watchers current as
 * registrations change. Attached properties register with one shared instance while they have an
 * item, an object and are enabled; queries register after completion under similar conditions. The
 * tables are keyed by object address, and two record tables remember the key under which an
 * association or query was filed. A change to an object's associations ends in
 * _updateQueriesForObjectKey, which calls the watchers and then sets the items of the queries.
 * When an object is destroyed, its signal makes the associations and queries that name it
 * unregister.
 */
#include "ZkObjectAssociation.h"

#include <QJSEngine>
#include <QQmlInfo>
#include <QQuickItem>

//--------------------------------------------------------------------------------------------------
// ZkObjectAssociation

ZkObjectAssociation::ZkObjectAssociation(QObject* parent)
    : QObject(parent)
{
    // The instance is a function-local static, so a JavaScript engine that was given it must not
    // take ownership and delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ZkObjectAssociation* ZkObjectAssociation::instance()
{
    static ZkObjectAssociation _instance;
    return &_instance;
}

ZkObjectAssociation::ObjectKey ZkObjectAssociation::_pointerToKey(const QObject* object)
{
    Q_ASSERT(object);
    return static_cast<ObjectKey>(reinterpret_cast<quintptr>(object));
}

QQuickItem* ZkObjectAssociation::quickitemForObject(QObject* object, const QString& tag)
{
    Q_ASSERT(object);
    if (!object) {
        return nullptr;
    }
    // A tag given here is binding: with no match the result is null, not an item registered under
    // another tag.
    return _itemForObjectKey(_pointerToKey(object), tag, !tag.isEmpty());
}

QQuickItem* ZkObjectAssociation::_itemForObjectKey(ObjectKey key, const QString& tag, bool tagIsRequired) const
{
    const auto it = _associationsByObject.constFind(key);
    return (it == _associationsByObject.constEnd()) ? nullptr : _itemForObjectKey(tag, tagIsRequired, *it);
}

// Searches from the newest registration back, skipping associations whose parent is not an item.
// With item A tagged "a" and then item B tagged "b", the tag "a" gives A and an empty tag gives B;
// the tag "c" gives null when required, else B.
QQuickItem* ZkObjectAssociation::_itemForObjectKey(const QString& tag, bool tagIsRequired, const AssociationList& associations)
{
    if (associations.isEmpty()) {
        return nullptr;
    }
    // The most recent registration wins.
    for (auto it = associations.crbegin(); it != associations.crend(); ++it) {
        QQuickItem* item = (*it)->parentAsItem();
        if (item && (tag.isEmpty() || (*it)->tag() == tag)) {
            return item;
        }
    }
    if (!tag.isEmpty() && !tagIsRequired) {
        // The second pass has an empty tag, so it accepts any item and cannot recurse again.
        return _itemForObjectKey(QString(), false, associations);
    }
    return nullptr;
}

void ZkObjectAssociation::_updateQueriesForObjectKey(ObjectKey key)
{
    if (const auto watchers = _watchersByObject.constFind(key); watchers != _watchersByObject.constEnd()) {
        // Copy: a watcher may watch or unwatch from its call.
        const QList<ZkObjectAssociationWatcher*> list = *watchers;
        QQuickItem* item = _itemForObjectKey(key, QString(), false);
        // The key is turned back into a pointer for the watchers. This can run from the object's
        // destroyed signal, when the pointer serves as an identity and no longer as an object to
        // call into.
        QObject* object = reinterpret_cast<QObject*>(static_cast<quintptr>(key));
        for (ZkObjectAssociationWatcher* watcher : list) {
            // Looked up anew before each call, because an earlier watcher may have unwatched this
            // one, which must then not be called through the stale copy.
            const auto current = _watchersByObject.constFind(key);
            if (current != _watchersByObject.constEnd() && current->contains(watcher))
                watcher->associatedItemChanged(object, item);
        }
    }
    // Looked up after the watchers have run, so that changes they made to the tables are taken
    // into account.
    const auto queries = _queriesByObject.constFind(key);
    if (queries == _queriesByObject.constEnd()) {
        return;
    }
    // Copy: setting an item emits a signal, whose handlers may change the tables.
    const QueryList list = *queries;
    const auto associations = _associationsByObject.constFind(key);
    if (associations != _associationsByObject.constEnd()) {
        const AssociationList associationList = *associations;
        for (ZkObjectAssociationQuery* query : list) {
            query->_setItem(_itemForObjectKey(query->tag(), query->tagIsRequired(), associationList));
        }
    } else {
        // No entry means the last association has gone, so the queries lose their item.
        for (ZkObjectAssociationQuery* query : list) {
            query->_setItem(nullptr);
        }
    }
}

void ZkObjectAssociation::addAssociation(ZkObjectAssociationAttachedProperty* association)
{
    if (!association) {
        return;
    }
    // Unfiles the association from its former object first, which also refreshes that object's
    // queries. Appending it afterwards makes it the newest registration, and so the preferred one.
    removeAssociation(association);
    QObject* object = association->associatedObject();
    if (!object) {
        return;
    }
    const ObjectKey key = _pointerToKey(object);
    _associationRecords.insert(association, key);
    _associationsByObject[key].append(association);
    _updateQueriesForObjectKey(key);
}

// Works from the recorded key, not from associatedObject(), which by now may be null or already
// name the next object. An association that was never filed is ignored.
void ZkObjectAssociation::removeAssociation(ZkObjectAssociationAttachedProperty* association)
{
    if (!association) {
        return;
    }
    const auto record = _associationRecords.constFind(association);
    if (record == _associationRecords.constEnd()) {
        return;
    }
    const ObjectKey key = *record;
    _associationRecords.erase(record);
    auto list = _associationsByObject.find(key);
    if (list != _associationsByObject.end()) {
        list->removeOne(association);
        // Empty lists are dropped, so a key found in this table has at least one association.
        if (list->isEmpty()) {
            _associationsByObject.erase(list);
        }
    }
    _updateQueriesForObjectKey(key);
}

// Recomputes every query of the object, not just those with the changed tag, since a query may
// fall back to another tag. Queries whose item stays the same emit nothing, but watchers are
// called regardless.
void ZkObjectAssociation::updateAssociation(ZkObjectAssociationAttachedProperty* association)
{
    if (association && association->associatedObject()) {
        _updateQueriesForObjectKey(_pointerToKey(association->associatedObject()));
    }
}

void ZkObjectAssociation::addQuery(ZkObjectAssociationQuery* query)
{
    if (!query) {
        return;
    }
    // Removal also clears the item, so a query that held one and moves to another object reports
    // null first and then the new item.
    removeQuery(query);
    QObject* object = query->requiredObject();
    if (!object) {
        return;
    }
    const ObjectKey key = _pointerToKey(object);
    _queryRecords.insert(query, key);
    _queriesByObject[key].append(query);
    query->_setItem(_itemForObjectKey(key, query->tag(), query->tagIsRequired()));
}

void ZkObjectAssociation::removeQuery(ZkObjectAssociationQuery* query)
{
    if (!query) {
        return;
    }
    const auto record = _queryRecords.constFind(query);
    if (record != _queryRecords.constEnd()) {
        const ObjectKey key = *record;
        _queryRecords.erase(record);
        auto list = _queriesByObject.find(key);
        if (list != _queriesByObject.end()) {
            list->removeOne(query);
            if (list->isEmpty()) {
                _queriesByObject.erase(list);
            }
        }
    }
    // Done even when no record was found, so a query that leaves the tables, or was never in them,
    // ends up without an item.
    query->_setItem(nullptr);
}

void ZkObjectAssociation::updateQuery(ZkObjectAssociationQuery* query)
{
    if (query && query->requiredObject()) {
        query->_setItem(_itemForObjectKey(_pointerToKey(query->requiredObject()), query->tag(), query->tagIsRequired()));
    }
}

// Returns the current item, tag ignored, because the watcher is called only on later changes.
// Watching twice files the watcher once, so one unwatch is enough. The table holds plain pointers:
// a watcher must unwatch before it is destroyed.
QQuickItem* ZkObjectAssociation::watch(QObject* object, ZkObjectAssociationWatcher* watcher)
{
    if (!object || !watcher)
        return nullptr;
    const ObjectKey key = _pointerToKey(object);
    auto& list = _watchersByObject[key];
    if (!list.contains(watcher))
        list.append(watcher);
    return _itemForObjectKey(key, QString(), false);
}

void ZkObjectAssociation::unwatch(QObject* object, ZkObjectAssociationWatcher* watcher)
{
    if (!object)
        return;
    auto list = _watchersByObject.find(_pointerToKey(object));
    if (list == _watchersByObject.end())
        return;
    list->removeOne(watcher);
    if (list->isEmpty())
        _watchersByObject.erase(list);
}

//--------------------------------------------------------------------------------------------------
// ZkObjectAssociationAttachedProperty

ZkObjectAssociationAttachedProperty::ZkObjectAssociationAttachedProperty(QObject* parent)
    : QObject(parent)
{
}

ZkObjectAssociationAttachedProperty::~ZkObjectAssociationAttachedProperty()
{
    if (_registered) {
        _registered = false;
        // The association leaves the list before the queries are recomputed, so this
        // half-destroyed object is not asked for its item or tag.
        ZkObjectAssociation::instance()->removeAssociation(this);
    }
}

ZkObjectAssociationAttachedProperty* ZkObjectAssociationAttachedProperty::qmlAttachedProperties(QObject* object)
{
    if (!qobject_cast<QQuickItem*>(object)) {
        qmlWarning(object) << "warning: ZkObjectAssociation must be attached to an Item";
    }
    return new ZkObjectAssociationAttachedProperty(object);
}

QQuickItem* ZkObjectAssociationAttachedProperty::parentAsItem() const
{
    return qobject_cast<QQuickItem*>(parent());
}

bool ZkObjectAssociationAttachedProperty::_canBeRegistered() const
{
    return parentAsItem() && _enabled && _associatedObject;
}

void ZkObjectAssociationAttachedProperty::setassociatedObject(QObject* value)
{
    if (value == _associatedObject) {
        return;
    }
    if (_associatedObject) {
        // The old object is disconnected while its pointer is still held; otherwise its later
        // destruction would clear the association with the new one.
        disconnect(_associatedObject, &QObject::destroyed, this, &ZkObjectAssociationAttachedProperty::_onAssociatedObjectDestroyed);
    }
    _associatedObject = value;
    if (_associatedObject) {
        connect(_associatedObject, &QObject::destroyed, this, &ZkObjectAssociationAttachedProperty::_onAssociatedObjectDestroyed);
    }
    // Registration comes before the signal, so handlers of associatedObjectChanged already find
    // the queries updated.
    _addOrRemoveAssociation();
    Q_EMIT associatedObjectChanged(value);
}

void ZkObjectAssociationAttachedProperty::settag(const QString& value)
{
    if (value == _tag) {
        return;
    }
    _tag = value;
    _updateAssociationIfNeeded();
    Q_EMIT tagChanged(value);
}

void ZkObjectAssociationAttachedProperty::setenabled(bool value)
{
    if (value == _enabled) {
        return;
    }
    _enabled = value;
    _addOrRemoveAssociation();
    Q_EMIT enabledChanged(value);
}

void ZkObjectAssociationAttachedProperty::_onAssociatedObjectDestroyed()
{
    // The object is gone: its address must not be used any more, not even to disconnect.
    _associatedObject = nullptr;
    // With the pointer null the association can't be registered, so this takes the removal branch.
    _addOrRemoveAssociation();
    Q_EMIT associatedObjectChanged(nullptr);
}

void ZkObjectAssociationAttachedProperty::_addOrRemoveAssociation()
{
    if (_canBeRegistered()) {
        // The flag is set before the call because registering can run signal handlers that come
        // back to this object.
        _registered = true;
        ZkObjectAssociation::instance()->addAssociation(this);
    } else if (_registered) {
        _registered = false;
        ZkObjectAssociation::instance()->removeAssociation(this);
    }
}

void ZkObjectAssociationAttachedProperty::_updateAssociationIfNeeded()
{
    // The tag changed: same place in the registration order, new answers for the queries.
    if (_registered && _canBeRegistered()) {
        ZkObjectAssociation::instance()->updateAssociation(this);
    }
}

//--------------------------------------------------------------------------------------------------
// ZkObjectAssociationQuery

ZkObjectAssociationQuery::ZkObjectAssociationQuery(QObject* parent)
    : QObject(parent)
{
}

ZkObjectAssociationQuery::~ZkObjectAssociationQuery()
{
    ZkObjectAssociation::instance()->removeQuery(this);
}

// Until now the setters have only stored their values, so the query registers once, with its final
// object, tag and flags, instead of reporting items for a half-configured state.
void ZkObjectAssociationQuery::componentComplete()
{
    _completed = true;
    if (_requiredObject && _enabled) {
        ZkObjectAssociation::instance()->addQuery(this);
    }
}

void ZkObjectAssociationQuery::setrequiredObject(QObject* value)
{
    if (value == _requiredObject) {
        return;
    }
    if (_requiredObject) {
        disconnect(_requiredObject, &QObject::destroyed, this, &ZkObjectAssociationQuery::_onRequiredObjectDestroyed);
    }
    _requiredObject = value;
    if (_requiredObject) {
        connect(_requiredObject, &QObject::destroyed, this, &ZkObjectAssociationQuery::_onRequiredObjectDestroyed);
    }
    _addOrRemoveQuery();
    Q_EMIT requiredObjectChanged(value);
}

void ZkObjectAssociationQuery::settag(const QString& value)
{
    if (value == _tag) {
        return;
    }
    _tag = value;
    _updateQueryIfNeeded();
    Q_EMIT tagChanged(value);
}

void ZkObjectAssociationQuery::settagIsRequired(bool value)
{
    if (value == _tagIsRequired) {
        return;
    }
    _tagIsRequired = value;
    _updateQueryIfNeeded();
    Q_EMIT tagIsRequiredChanged(value);
}

void ZkObjectAssociationQuery::setenabled(bool value)
{
    if (value == _enabled) {
        return;
    }
    _enabled = value;
    _addOrRemoveQuery();
    Q_EMIT enabledChanged(value);
}

void ZkObjectAssociationQuery::_onRequiredObjectDestroyed()
{
    _requiredObject = nullptr;
    // A completed query is taken out under its recorded key and loses its item; one not yet
    // completed has nothing to undo.
    _addOrRemoveQuery();
    Q_EMIT requiredObjectChanged(nullptr);
}

void ZkObjectAssociationQuery::_addOrRemoveQuery()
{
    if (!_completed) {
        return;
    }
    if (_requiredObject && _enabled) {
        ZkObjectAssociation::instance()->addQuery(this);
    } else {
        ZkObjectAssociation::instance()->removeQuery(this);
    }
}

void ZkObjectAssociationQuery::_updateQueryIfNeeded()
{
    // Without registration nothing needs refreshing: addQuery reads the tag and its required flag
    // when the query is filed.
    if (_completed && _requiredObject && _enabled) {
        ZkObjectAssociation::instance()->updateQuery(this);
    }
}

// Only clears the pointer. The item's attached property is its child and is deleted after this
// signal; its removal then recomputes the query, which may settle on another registered item.
void ZkObjectAssociationQuery::_onItemDestroyed()
{
    _item = nullptr;
    Q_EMIT itemChanged(nullptr);
}

// Registry results arrive here. An unchanged item returns early, so itemChanged marks real
// changes, and the destroyed connection follows the current item so that the pointer doesn't
// outlive it.
void ZkObjectAssociationQuery::_setItem(QQuickItem* value)
{
    if (value == _item) {
        return;
    }
    if (_item) {
        disconnect(_item, &QObject::destroyed, this, &ZkObjectAssociationQuery::_onItemDestroyed);
    }
    _item = value;
    if (_item) {
        connect(_item, &QObject::destroyed, this, &ZkObjectAssociationQuery::_onItemDestroyed);
    }
    Q_EMIT itemChanged(value);
}
