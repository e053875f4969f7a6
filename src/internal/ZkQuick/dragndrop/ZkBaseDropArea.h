#pragma once

#include <QHash>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <utility>

#include "base/ZkCustomItemListModel.h"

class QDropEvent;

// One drag currently over a drop area (an entry of the area's `drags` list).
class ZkDropAreaDrag : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double x READ x NOTIFY xChanged)
    Q_PROPERTY(double y READ y NOTIFY yChanged)
    Q_PROPERTY(QObject* source READ source NOTIFY sourceChanged)
    Q_PROPERTY(QStringList keys READ keys NOTIFY keysChanged)
    Q_PROPERTY(bool hasMimeData READ hasMimeData NOTIFY hasMimeDataChanged)

public:
    explicit ZkDropAreaDrag(QObject* parent = nullptr);

    double x() const { return _x; }
    double y() const { return _y; }
    QObject* source() const { return _source; }
    QStringList keys() const { return _keys; }
    bool hasMimeData() const { return _hasMimeData; }
    const QMimeData* mimeData() const { return _mimeData; }

    void setx(double value);
    void sety(double value);
    void setsource(QObject* value);
    void setkeys(const QStringList& value);
    void setmimeData(const QMimeData* value);

public Q_SLOTS:
    bool hasKey(const QString& key) const { return _keys.contains(key); }

Q_SIGNALS:
    void xChanged();
    void yChanged();
    void sourceChanged();
    void keysChanged();
    void hasMimeDataChanged();
    void mimeDataChanged();
    void positionChanged();

private:
    double _x = 0;
    double _y = 0;
    QObject* _source = nullptr;
    QMetaObject::Connection _sourceConnection;
    QStringList _keys;
    bool _hasMimeData = false;
    const QMimeData* _mimeData = nullptr;
    QMetaObject::Connection _mimeDataConnection;
};

// Event object of the entered, positionChanged, exited and dropped signals; lives only during
// the emission. Built from a raw drag event, or synthetically (forced leave: ignore actions,
// not accepted, no raw event).
class ZkDropAreaEvent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double x READ x NOTIFY xChanged)
    Q_PROPERTY(double y READ y NOTIFY yChanged)
    Q_PROPERTY(QObject* source READ source NOTIFY sourceChanged)
    Q_PROPERTY(QStringList keys READ keys CONSTANT)
    Q_PROPERTY(Qt::DropActions supportedActions READ supportedActions NOTIFY supportedActionsChanged)
    Q_PROPERTY(Qt::DropAction proposedAction READ proposedAction NOTIFY proposedActionChanged)
    Q_PROPERTY(Qt::DropAction action READ action WRITE setaction RESET resetAction NOTIFY actionChanged)
    Q_PROPERTY(bool accepted READ accepted WRITE setaccepted NOTIFY acceptedChanged)
    Q_PROPERTY(bool hasText READ hasText CONSTANT)
    Q_PROPERTY(bool hasUrls READ hasUrls CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QList<QUrl> urls READ urls CONSTANT)
    Q_PROPERTY(QStringList formats READ formats CONSTANT)
    Q_PROPERTY(bool hasMimeData READ hasMimeData CONSTANT)

public:
    ZkDropAreaEvent(QDropEvent* rawEvent, const QPointF& position, QObject* parent = nullptr);
    ZkDropAreaEvent(QObject* source, const QPointF& position, QObject* parent = nullptr);

    double x() const { return _x; }
    double y() const { return _y; }
    QObject* source() const { return _source; }
    QStringList keys() const;
    Qt::DropActions supportedActions() const { return _supportedActions; }
    Qt::DropAction proposedAction() const { return _proposedAction; }
    Qt::DropAction action() const { return _action; }
    void setaction(Qt::DropAction value);
    void resetAction() { setaction(_proposedAction); }
    bool accepted() const { return _accepted; }
    void setaccepted(bool value);
    bool hasText() const;
    bool hasUrls() const;
    QString text() const;
    QList<QUrl> urls() const;
    QStringList formats() const;
    bool hasMimeData() const;
    // The MIME data the drag carries (owned by the raw event; null for a synthetic event).
    const QMimeData* mimeData() const;
    // Where the event lies, in the receiving area's coordinates.
    QPointF position() const { return QPointF(_x, _y); }
    QDropEvent* rawEvent() const { return _rawEvent; }

    Q_INVOKABLE void acceptProposedAction();
    // accept() or accept(action): an action given as a whole 32-bit number is taken first.
    Q_INVOKABLE void accept(const QVariant& action = QVariant());
    Q_INVOKABLE void ignoreRawEvent();
    Q_INVOKABLE bool hasKey(const QString& key) const { return keys().contains(key); }

Q_SIGNALS:
    void xChanged();
    void yChanged();
    void sourceChanged();
    void supportedActionsChanged();
    void proposedActionChanged();
    void actionChanged();
    void acceptedChanged();

private:
    void _trackSource();

    double _x = 0;
    double _y = 0;
    QObject* _source = nullptr;
    Qt::DropActions _supportedActions = Qt::IgnoreAction;
    Qt::DropAction _proposedAction = Qt::IgnoreAction;
    bool _accepted = false;
    Qt::DropAction _action = Qt::IgnoreAction;
    QDropEvent* _rawEvent = nullptr;
};

// Event object of the fineGrainedMatch signal: QML refines a key match by calling ignore().
class ZkDropAreaFineGrainedMatchEvent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool accepted READ accepted WRITE setaccepted NOTIFY acceptedChanged)
    Q_PROPERTY(bool hasMimeData READ hasMimeData CONSTANT)
    Q_PROPERTY(bool hasText READ hasText CONSTANT)
    Q_PROPERTY(bool hasUrls READ hasUrls CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QList<QUrl> urls READ urls CONSTANT)
    Q_PROPERTY(QStringList formats READ formats CONSTANT)

public:
    explicit ZkDropAreaFineGrainedMatchEvent(const QMimeData* mimeData, QObject* parent = nullptr);

    bool accepted() const { return _accepted; }
    void setaccepted(bool value);
    const QMimeData* mimeData() const { return _mimeData; }
    bool hasMimeData() const { return _mimeData && !_mimeData->formats().isEmpty(); }
    bool hasText() const { return _mimeData && _mimeData->hasText(); }
    bool hasUrls() const { return _mimeData && _mimeData->hasUrls(); }
    QString text() const { return _mimeData ? _mimeData->text() : QString(); }
    QList<QUrl> urls() const { return _mimeData ? _mimeData->urls() : QList<QUrl>(); }
    QStringList formats() const { return _mimeData ? _mimeData->formats() : QStringList(); }

    Q_INVOKABLE void accept() { setaccepted(true); }
    Q_INVOKABLE void ignore() { setaccepted(false); }

Q_SIGNALS:
    void acceptedChanged();

private:
    bool _accepted = true;
    const QMimeData* _mimeData = nullptr;
};

// Base of the toolkit's drop areas: drag keys with "*" wildcards, a fine-grained match that QML
// can refuse, the list of drags over the area, and the per-area handlers that ZkDropArea calls
// on the area it routes an event to. Drags are identified by their source object (Qt Quick's
// Drag source, or the event's source), keyed by address; sourceless drags share key 0.
class ZkBaseDropArea : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool acceptDragNDropEvents READ acceptDragNDropEvents WRITE setacceptDragNDropEvents NOTIFY
                   acceptDragNDropEventsChanged)
    Q_PROPERTY(bool containsDrag READ containsDrag NOTIFY containsDragChanged)
    Q_PROPERTY(QStringList keys READ keys WRITE setkeys NOTIFY keysChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* drags READ drags CONSTANT)

public:
    // (accepted, action) of a handled event.
    using Outcome = std::pair<bool, Qt::DropAction>;

    explicit ZkBaseDropArea(QQuickItem* parent = nullptr);
    ~ZkBaseDropArea() override;

    bool acceptDragNDropEvents() const { return _acceptDragNDropEvents; }
    void setacceptDragNDropEvents(bool value);
    bool containsDrag() const { return _drags.count() > 0; }
    QStringList keys() const { return _keys; }
    void setkeys(const QStringList& keys);
    AbstractZkCustomItemListModel* drags() { return &_drags; }
    const QList<ZkDropAreaDrag*>& dragList() const { return _drags.toList(); }

    bool hasMatchingKey(const QMimeData* mimeData) const;
    bool hasMatchingKey(const QStringList& dragKeys) const;
    bool fineGrainedHasMatchingKey(const QMimeData* mimeData);

    Outcome _handleDragEnterEvent(QDropEvent* event, const QPointF& position);
    Outcome _handleDragMoveEvent(QDropEvent* event, const QPointF& position);
    Outcome _handleDragLeaveEvent(QDropEvent* event, const QPointF& position);
    Outcome _handleDropEvent(QDropEvent* event, const QPointF& position);
    void _forceDragLeave();

    static QObject* _getDragNDropEventSource(QDropEvent* event);
    static quint64 _pointerToKey(QObject* object) { return quint64(quintptr(object)); }
    // Drag keys of MIME data: Qt Quick's Drag keys, or else its formats.
    static QStringList _dragKeys(const QMimeData* mimeData);

Q_SIGNALS:
    void acceptDragNDropEventsChanged();
    void keysChanged();
    void containsDragChanged();
    void fineGrainedMatch(ZkDropAreaFineGrainedMatchEvent* event);
    void entered(ZkDropAreaEvent* drag);
    void positionChanged(ZkDropAreaEvent* drag);
    void exited(ZkDropAreaEvent* drag);
    void dropped(ZkDropAreaEvent* drop);

private:
    Outcome _leaveOrDrop(QDropEvent* event, const QPointF& position, bool drop);

    bool _acceptDragNDropEvents = true;
    QStringList _keys;
    QRegularExpression _keyPattern;
    ZkCustomItemListModel<ZkDropAreaDrag> _drags;
    QHash<quint64, ZkDropAreaDrag*> _dragTable;
    QMetaObject::Connection _countConnection;
};
