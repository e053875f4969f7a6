/*
 * Lets any Qt Quick item borrow a shared overlay by setting attached properties on itself. The
 * attached query and the overlay do not search for each other: both register by window, group and
 * tag, and the registry links them. A link is stored on both sides, and ZkOverlayItem::setquery is
 * the call that updates the two together. Keys are recorded at registration, so an object whose
 * group or tag changes is removed and added again rather than edited in place.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <QtQml/qqml.h>

class ZkOverlayItem;
class ZkOverlayItemQuery;

// The keys under which an overlay item or a query is registered.
struct ZkOverlayKeys
{
    // Built from the window's address. A null window gets a placeholder key under which nothing is
    // paired.
    QString windowKey;
    QString groupKey;
    QString tagKey;
};

// Process-wide registry pairing visible queries with overlay items of the same window, group
// and tag. Within a window and group, a newly shown query displaces the other pairings unless
// they belong to items nested inside its own item; the deepest shown query wins.
class ZkOverlayItemUtils : public QObject
{
    Q_OBJECT

public:
    static ZkOverlayItemUtils* instance();

    // Called by the query itself, which tracks in _registered whether it is in the tables; a
    // second add without a removal would list it twice.
    void addQuery(ZkOverlayItemQuery* query);
    void removeQuery(ZkOverlayItemQuery* query);
    void addItem(ZkOverlayItem* item);
    // Also releases the overlay from its query, and may hand that query to another overlay with
    // the same keys.
    void removeItem(ZkOverlayItem* item);
    // Serves as a first registration too, since removing an unknown overlay only releases it.
    void updateItem(ZkOverlayItem* item);
    // Whether the item is registered under its current window, group and tag.
    bool isRegisteredAs(const ZkOverlayItem* item) const;

    static quintptr _uintptrKeyFromPointer(const QObject* object) { return quintptr(object); }
    static QString _keyFromPointer(const QObject* object);
    // Empty text becomes a placeholder, so an empty group or tag is a value like others and
    // matches only its own kind.
    static QString _keyFromString(const QString& text);
    // Window and group only: finds all rivals for the overlay shown in a group, whatever their
    // tag.
    static QString _keyFromKeys(const QString& a, const QString& b) { return a + QLatin1Char('-') + b; }
    // The full key that a query and an overlay must share to be paired. Window address 0x7f10,
    // group menu and an empty tag give 0x0000000000007f10-menu-_.
    static QString _keyFromKeys(const QString& a, const QString& b, const QString& c)
    {
        return a + QLatin1Char('-') + b + QLatin1Char('-') + c;
    }

private:
    ZkOverlayItemUtils();
    // Run after each registration change with the keys that changed; it may also pair or release
    // overlays of other tags in the same group.
    void _updateQueries(const QString& windowKey, const QString& groupKey, const QString& tagKey);
    // Answers the overlay registered last under the keys, null without a window or a match.
    ZkOverlayItem* _overlayItemForKeys(const QString& windowKey, const QString& groupKey, const QString& tagKey) const;
    // Answers the last query in the sorted list, so a nested one is preferred to the one around
    // it.
    ZkOverlayItemQuery* _queryForKeys(const QString& windowKey, const QString& groupKey, const QString& tagKey) const;
    static void _sortQueries(QList<ZkOverlayItemQuery*>& list);

    // The three item tables describe the same registrations and change together: an overlay is in
    // both lists under the keys noted in _itemKeys, or in none of them.
    QHash<QString, QList<ZkOverlayItem*>> _itemsByWindowAndGroup;
    QHash<QString, QList<ZkOverlayItem*>> _itemsByWindowGroupAndTag;
    QHash<ZkOverlayItem*, ZkOverlayKeys> _itemKeys;
    QHash<QString, QList<ZkOverlayItemQuery*>> _queriesByWindowAndGroup;
    QHash<QString, QList<ZkOverlayItemQuery*>> _queriesByWindowGroupAndTag;
    // Keys as they were at registration. Removal relies on them, because the query's present
    // values may already be different.
    QHash<ZkOverlayItemQuery*, ZkOverlayKeys> _queryKeys;
};

// The attached request `ZkOverlayItem.visible` (and group, tag...) of any item.
class ZkOverlayItemQuery : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setenabled NOTIFY enabledChanged)
    Q_PROPERTY(QString group READ group WRITE setgroup NOTIFY groupChanged)
    Q_PROPERTY(QString tag READ tag WRITE settag NOTIFY tagChanged)
    Q_PROPERTY(bool visible READ visible WRITE setvisible NOTIFY visibleChanged)
    Q_PROPERTY(int hideGracePeriod READ hideGracePeriod WRITE sethideGracePeriod NOTIFY hideGracePeriodChanged)
    Q_PROPERTY(double opacity READ opacity WRITE setopacity NOTIFY opacityChanged)
    Q_PROPERTY(ZkOverlayItem* item READ item NOTIFY itemChanged)
    Q_PROPERTY(bool itemCustomFlag READ itemCustomFlag NOTIFY itemCustomFlagChanged)

public:
    explicit ZkOverlayItemQuery(QObject* parent = nullptr);
    ~ZkOverlayItemQuery() override;

    bool enabled() const { return _enabled; }
    // Turning it off withdraws the query immediately, whatever hideGracePeriod says.
    void setenabled(bool value);
    QString group() const { return _group; }
    void setgroup(const QString& value);
    QString tag() const { return _tag; }
    void settag(const QString& value);
    bool visible() const { return _visible; }
    void setvisible(bool value);
    int hideGracePeriod() const { return _hideGracePeriod; }
    void sethideGracePeriod(int value);
    double opacity() const { return _opacity; }
    void setopacity(double value);
    ZkOverlayItem* item() const { return _item; }
    // Sets only this side of the link; to pair or release, call setquery on the overlay.
    void setitem(ZkOverlayItem* item);
    bool itemCustomFlag() const;

    // Forgets the overlay without unregistering the query or telling the overlay.
    void reset() { setitem(nullptr); }
    QQuickWindow* window() const;
    // Null when the attached object is not an item, in which case the query never registers.
    QQuickItem* parentAsItem() const { return qobject_cast<QQuickItem*>(parent()); }
    bool isAncestorOf(const ZkOverlayItemQuery* other) const;
    // Stays true during the grace period, when visible() is already false.
    bool isRegistered() const { return _registered; }

Q_SIGNALS:
    void enabledChanged();
    void groupChanged();
    void tagChanged();
    void visibleChanged();
    void hideGracePeriodChanged();
    void opacityChanged();
    void itemChanged();
    void itemCustomFlagChanged();

private Q_SLOTS:
    void _onItemDestroyed();
    void _onHideTimerTimeout();
    // Runs on each change of enabled, visible or the item's window, and decides between
    // registering, leaving at once and leaving after the grace period.
    void _addOrRemoveIfNeeded();

private:
    void _add();
    void _remove();
    // Registers the query when it is enabled and visible.
    void _addIfNeeded();
    // Unregisters a registered query that should no longer be shown, after its grace period.
    void _removeIfNeeded();

    bool _enabled = true;
    QString _group;
    QString _tag;
    // Off by default, so merely touching another attached property does not request an overlay.
    bool _visible = false;
    // In milliseconds and never negative; 0 means no delay.
    int _hideGracePeriod = 0;
    double _opacity = 1.0;
    // Not owned. Cleared by the overlay when it lets go, or through its destroyed signal.
    ZkOverlayItem* _item = nullptr;
    // Connections to the current overlay only, kept so they can be cut when it changes.
    QList<QMetaObject::Connection> _itemConnections;
    bool _registered = false;
    // Single-shot; runs only between hiding and the delayed removal.
    QTimer _hideTimer;
};

// An overlay declared once in a window (its place is its initial parent) with a group and a
// tag; when paired with a shown query it takes the query's item as target, shows itself and
// lays itself over the target enlarged by its insets, following the target and its ancestors.
class ZkOverlayItem : public QQuickItem
{
    Q_OBJECT
    QML_ATTACHED(ZkOverlayItemQuery)
    Q_PROPERTY(double topInset READ topInset WRITE settopInset RESET resettopInset NOTIFY topInsetChanged)
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setbottomInset RESET resetbottomInset NOTIFY bottomInsetChanged)
    Q_PROPERTY(double leftInset READ leftInset WRITE setleftInset RESET resetleftInset NOTIFY leftInsetChanged)
    Q_PROPERTY(double rightInset READ rightInset WRITE setrightInset RESET resetrightInset NOTIFY rightInsetChanged)
    Q_PROPERTY(double inset READ inset WRITE setinset NOTIFY insetChanged)
    Q_PROPERTY(bool customFlag READ customFlag WRITE setcustomFlag NOTIFY customFlagChanged)
    Q_PROPERTY(bool reparent READ reparent WRITE setreparent NOTIFY reparentChanged)
    Q_PROPERTY(QString group READ group WRITE setgroup NOTIFY groupChanged)
    Q_PROPERTY(QString tag READ tag WRITE settag NOTIFY tagChanged)
    Q_PROPERTY(QQuickItem* target READ target NOTIFY targetChanged)

public:
    explicit ZkOverlayItem(QQuickItem* parent = nullptr);
    ~ZkOverlayItem() override;

    // Creates the query as a child of the object it is attached to, so it is destroyed with that
    // object.
    static ZkOverlayItemQuery* qmlAttachedProperties(QObject* object);

    double topInset() const { return _insets[Top]; }
    // Detaches the side from the common inset, even if the value is the same; resettopInset
    // attaches it again.
    void settopInset(double value) { _setSide(Top, value); }
    void resettopInset() { _resetSide(Top); }
    double bottomInset() const { return _insets[Bottom]; }
    void setbottomInset(double value) { _setSide(Bottom, value); }
    void resetbottomInset() { _resetSide(Bottom); }
    double leftInset() const { return _insets[Left]; }
    void setleftInset(double value) { _setSide(Left, value); }
    void resetleftInset() { _resetSide(Left); }
    double rightInset() const { return _insets[Right]; }
    void setrightInset(double value) { _setSide(Right, value); }
    void resetrightInset() { _resetSide(Right); }
    double inset() const { return _inset; }
    void setinset(double value);
    bool customFlag() const { return _customFlag; }
    void setcustomFlag(bool value);
    bool reparent() const { return _reparent; }
    // When on, the overlay becomes a visual child of its target; when off, it stays in its initial
    // parent and is placed by mapped coordinates.
    void setreparent(bool value);
    QString group() const { return _group; }
    void setgroup(const QString& value);
    QString tag() const { return _tag; }
    void settag(const QString& value);
    QQuickItem* target() const { return _target; }
    ZkOverlayItemQuery* query() const { return _query; }
    // Called by the registry. Null releases the overlay, which then hides in the next geometry
    // pass.
    void setquery(ZkOverlayItemQuery* query);

Q_SIGNALS:
    void topInsetChanged();
    void bottomInsetChanged();
    void leftInsetChanged();
    void rightInsetChanged();
    void insetChanged();
    void customFlagChanged();
    void reparentChanged();
    void groupChanged();
    void tagChanged();
    void targetChanged();
    // Emitted by the overlay to itself: its queued connection to _updateGeometry is what postpones
    // and merges the updates.
    void updateGeometry();

protected:
    void componentComplete() override;
    // Ties the registration to the window the overlay is in.
    void itemChange(ItemChange change, const ItemChangeData& data) override;

protected Q_SLOTS:
    void needToUpdateGeometry();
    void _onQueryDestroyed();
    void _onTargetDestroyed();
    void _onTargetAncestorDestroyed();
    void _onTargetOrAncestorReparented();
    void _onInitialParentDestroyed();

private Q_SLOTS:
    void _updateGeometry();

private:
    // The values index _insets and _explicit, so their number must match the size of both arrays.
    enum Side { Top, Bottom, Left, Right };
    void _setSide(Side side, double value);
    void _resetSide(Side side);
    void _emitSide(Side side);
    void _watchTarget();
    void _unwatchTarget();

    // Effective insets, never negative: a side's own value if it is explicit, otherwise a copy of
    // _inset.
    double _insets[4] = {0, 0, 0, 0};
    // Tells which sides were written directly and therefore ignore setinset until they are reset.
    bool _explicit[4] = {false, false, false, false};
    double _inset = 0;
    bool _customFlag = false;
    bool _reparent = false;
    QString _group;
    QString _tag;
    ZkOverlayItemQuery* _query = nullptr;
    QMetaObject::Connection _queryConnection;
    // The attached item of _query, kept separately because it can be destroyed on its own and has
    // its own watches.
    QQuickItem* _target = nullptr;
    QList<QQuickItem*> _watchedAncestors;
    QList<QMetaObject::Connection> _watchConnections;
    // The visual parent at completion, whose coordinates are used when not reparenting. Becomes
    // null if that item is destroyed, and the overlay then cannot be placed in that mode.
    QQuickItem* _initialParent = nullptr;
    QMetaObject::Connection _initialParentConnection;
    // Set by any change that affects the geometry, also before completion, where it makes
    // componentComplete run a first pass.
    bool _geometryDirty = false;
    // True from the emission of updateGeometry until a pass runs, which keeps further changes from
    // queuing more.
    bool _geometryUpdateQueued = false;
};
