#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqml.h>

#include <QQuickItem>
class ZkObjectAssociationAttachedProperty;
class ZkObjectAssociationQuery;

// What C++ code that follows the item showing an object implements instead of holding a
// ZkObjectAssociationQuery: a plain call, no object and no connection per watched object.
class ZkObjectAssociationWatcher
{
public:
    virtual ~ZkObjectAssociationWatcher() = default;
    // The item showing `object` (as quickitemForObject(object) answers) changed.
    virtual void associatedItemChanged(QObject* object, QQuickItem* item) = 0;
};

// Process-wide registry of the Qt Quick items that show model objects. Items declare what they
// show through the attached ZkObjectAssociation (optionally under a tag); code asks
// quickitemForObject() and QML declares ZkObjectAssociationQuery objects whose `item` follows
// the answer. Every table is keyed by object address and followed through `destroyed`.
class ZkObjectAssociation : public QObject
{
    Q_OBJECT

public:
    static ZkObjectAssociation* instance();

    // The most recently registered item showing `object`; with a non-empty tag only an item
    // registered under that exact tag. Null when there is none (and for a null object).
    QQuickItem* quickitemForObject(QObject* object, const QString& tag = QString());

    void addAssociation(ZkObjectAssociationAttachedProperty* association);
    void removeAssociation(ZkObjectAssociationAttachedProperty* association);
    void updateAssociation(ZkObjectAssociationAttachedProperty* association);

    void addQuery(ZkObjectAssociationQuery* query);
    void removeQuery(ZkObjectAssociationQuery* query);
    void updateQuery(ZkObjectAssociationQuery* query);

    // Tells `watcher` each change of the item showing `object` (any tag) until unwatch(); answers
    // the item showing it now. A watcher unwatches an object before that object is destroyed or
    // once it learns of its destruction, and unwatches everything before it is destroyed itself.
    QQuickItem* watch(QObject* object, ZkObjectAssociationWatcher* watcher);
    void unwatch(QObject* object, ZkObjectAssociationWatcher* watcher);

private:
    using ObjectKey = quint64;
    using AssociationList = QList<ZkObjectAssociationAttachedProperty*>;
    using QueryList = QList<ZkObjectAssociationQuery*>;

    explicit ZkObjectAssociation(QObject* parent = nullptr);

    static ObjectKey _pointerToKey(const QObject* object);
    QQuickItem* _itemForObjectKey(ObjectKey key, const QString& tag, bool tagIsRequired) const;
    static QQuickItem* _itemForObjectKey(const QString& tag, bool tagIsRequired, const AssociationList& associations);
    void _updateQueriesForObjectKey(ObjectKey key);

    QHash<ZkObjectAssociationAttachedProperty*, ObjectKey> _associationRecords;
    QHash<ObjectKey, AssociationList> _associationsByObject;
    QHash<ZkObjectAssociationQuery*, ObjectKey> _queryRecords;
    QHash<ObjectKey, QueryList> _queriesByObject;
    QHash<ObjectKey, QList<ZkObjectAssociationWatcher*>> _watchersByObject;
};

// Attached to an item (QML name ZkObjectAssociation): declares that the item shows
// `associatedObject`, optionally under `tag`.
class ZkObjectAssociationAttachedProperty : public QObject
{
    Q_OBJECT
    QML_ATTACHED(ZkObjectAssociationAttachedProperty)
    Q_PROPERTY(QObject* associatedObject READ associatedObject WRITE setassociatedObject NOTIFY associatedObjectChanged)
    Q_PROPERTY(QString tag READ tag WRITE settag NOTIFY tagChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setenabled NOTIFY enabledChanged)

public:
    explicit ZkObjectAssociationAttachedProperty(QObject* parent = nullptr);
    ~ZkObjectAssociationAttachedProperty() override;

    static ZkObjectAssociationAttachedProperty* qmlAttachedProperties(QObject* object);

    QObject* associatedObject() const { return _associatedObject; }
    void setassociatedObject(QObject* value);

    QString tag() const { return _tag; }
    void settag(const QString& value);

    bool enabled() const { return _enabled; }
    void setenabled(bool value);

    // The item this object is attached to, null when its parent is not an item.
    QQuickItem* parentAsItem() const;

Q_SIGNALS:
    void associatedObjectChanged(QObject* value);
    void tagChanged(QString value);
    void enabledChanged(bool value);

protected Q_SLOTS:
    void _onAssociatedObjectDestroyed();
    void _addOrRemoveAssociation();
    void _updateAssociationIfNeeded();

private:
    bool _canBeRegistered() const;

    QObject* _associatedObject = nullptr;
    QString _tag;
    bool _enabled = true;
    bool _registered = false;
};

// Resolves the item that shows `requiredObject` (under `tag`, or any tag when `tagIsRequired`
// is false and nothing matches) and keeps `item` up to date.
class ZkObjectAssociationQuery : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* requiredObject READ requiredObject WRITE setrequiredObject NOTIFY requiredObjectChanged)
    Q_PROPERTY(QString tag READ tag WRITE settag NOTIFY tagChanged)
    Q_PROPERTY(bool tagIsRequired READ tagIsRequired WRITE settagIsRequired NOTIFY tagIsRequiredChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setenabled NOTIFY enabledChanged)
    Q_PROPERTY(QQuickItem* item READ item NOTIFY itemChanged)

public:
    explicit ZkObjectAssociationQuery(QObject* parent = nullptr);
    ~ZkObjectAssociationQuery() override;

    QObject* requiredObject() const { return _requiredObject; }
    void setrequiredObject(QObject* value);

    QString tag() const { return _tag; }
    void settag(const QString& value);

    bool tagIsRequired() const { return _tagIsRequired; }
    void settagIsRequired(bool value);

    bool enabled() const { return _enabled; }
    void setenabled(bool value);

    QQuickItem* item() const { return _item; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void requiredObjectChanged(QObject* value);
    void tagChanged(QString value);
    void tagIsRequiredChanged(bool value);
    void enabledChanged(bool value);
    void itemChanged(QQuickItem* value);

protected Q_SLOTS:
    void _onRequiredObjectDestroyed();
    void _addOrRemoveQuery();
    void _updateQueryIfNeeded();

private Q_SLOTS:
    void _onItemDestroyed();

private:
    friend class ZkObjectAssociation;
    void _setItem(QQuickItem* value);

    QObject* _requiredObject = nullptr;
    QString _tag;
    bool _tagIsRequired = true;
    bool _enabled = true;
    QQuickItem* _item = nullptr;
    bool _completed = false;
};
