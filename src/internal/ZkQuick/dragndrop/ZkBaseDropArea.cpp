#include "ZkBaseDropArea.h"

#include <QDebug>
#include <QDropEvent>
#include <QQmlEngine>

#include "ZkQuickGeneral.h"
#include "qtprivate/ZkQuickDragMimeDataShim.h"

// --- ZkDropAreaDrag --------------------------------------------------------------------------

ZkDropAreaDrag::ZkDropAreaDrag(QObject* parent)
    : QObject(parent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

void ZkDropAreaDrag::setx(double value)
{
    if (qFuzzyCompare(_x, value))
        return;
    _x = value;
    Q_EMIT xChanged();
}

void ZkDropAreaDrag::sety(double value)
{
    if (qFuzzyCompare(_y, value))
        return;
    _y = value;
    Q_EMIT yChanged();
}

void ZkDropAreaDrag::setsource(QObject* value)
{
    if (value == _source)
        return;
    disconnect(_sourceConnection);
    _source = value;
    if (_source) {
        _sourceConnection = connect(_source, &QObject::destroyed, this, [this] {
            _source = nullptr;
            Q_EMIT sourceChanged();
        });
    }
    Q_EMIT sourceChanged();
}

void ZkDropAreaDrag::setkeys(const QStringList& value)
{
    if (value == _keys)
        return;
    _keys = value;
    Q_EMIT keysChanged();
}

void ZkDropAreaDrag::setmimeData(const QMimeData* value)
{
    if (value == _mimeData)
        return;
    disconnect(_mimeDataConnection);
    _mimeData = value;
    if (_mimeData) {
        _mimeDataConnection = connect(_mimeData, &QObject::destroyed, this, [this] {
            _mimeData = nullptr;
            if (_hasMimeData) {
                _hasMimeData = false;
                Q_EMIT hasMimeDataChanged();
            }
            Q_EMIT mimeDataChanged();
        });
    }
    const bool has = _mimeData && !_mimeData->formats().isEmpty();
    if (has != _hasMimeData) {
        _hasMimeData = has;
        Q_EMIT hasMimeDataChanged();
    }
    Q_EMIT mimeDataChanged();
}

// --- ZkDropAreaEvent -------------------------------------------------------------------------

ZkDropAreaEvent::ZkDropAreaEvent(QDropEvent* rawEvent, const QPointF& position, QObject* parent)
    : QObject(parent)
    , _x(position.x())
    , _y(position.y())
    , _source(ZkBaseDropArea::_getDragNDropEventSource(rawEvent))
    , _supportedActions(rawEvent ? rawEvent->possibleActions() : Qt::DropActions(Qt::IgnoreAction))
    , _proposedAction(rawEvent ? rawEvent->proposedAction() : Qt::IgnoreAction)
    , _accepted(rawEvent && rawEvent->isAccepted())
    , _action(rawEvent ? rawEvent->dropAction() : Qt::IgnoreAction)
    , _rawEvent(rawEvent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _trackSource();
}

ZkDropAreaEvent::ZkDropAreaEvent(QObject* source, const QPointF& position, QObject* parent)
    : QObject(parent)
    , _x(position.x())
    , _y(position.y())
    , _source(source)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _trackSource();
}

void ZkDropAreaEvent::_trackSource()
{
    if (_source) {
        connect(_source, &QObject::destroyed, this, [this] {
            _source = nullptr;
            Q_EMIT sourceChanged();
        });
    }
}

const QMimeData* ZkDropAreaEvent::mimeData() const
{
    return _rawEvent ? _rawEvent->mimeData() : nullptr;
}

QStringList ZkDropAreaEvent::keys() const
{
    return ZkBaseDropArea::_dragKeys(mimeData());
}

void ZkDropAreaEvent::setaction(Qt::DropAction value)
{
    if (value == _action)
        return;
    _action = value;
    Q_EMIT actionChanged();
}

void ZkDropAreaEvent::setaccepted(bool value)
{
    if (value == _accepted)
        return;
    _accepted = value;
    Q_EMIT acceptedChanged();
}

bool ZkDropAreaEvent::hasText() const
{
    return mimeData() && mimeData()->hasText();
}

bool ZkDropAreaEvent::hasUrls() const
{
    return mimeData() && mimeData()->hasUrls();
}

QString ZkDropAreaEvent::text() const
{
    return mimeData() ? mimeData()->text() : QString();
}

QList<QUrl> ZkDropAreaEvent::urls() const
{
    return mimeData() ? mimeData()->urls() : QList<QUrl>();
}

QStringList ZkDropAreaEvent::formats() const
{
    return mimeData() ? mimeData()->formats() : QStringList();
}

bool ZkDropAreaEvent::hasMimeData() const
{
    return mimeData() && !mimeData()->formats().isEmpty();
}

void ZkDropAreaEvent::acceptProposedAction()
{
    setaction(_proposedAction);
    setaccepted(true);
}

void ZkDropAreaEvent::accept(const QVariant& action)
{
    if (action.isValid()) {
        const int type = action.metaType().id();
        const bool numeric = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
                          || type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Float;
        if (numeric) {
            const double value = action.toDouble();
            // (In range before the conversion: converting NaN or a number beyond 32 bits is undefined.)
            if (value >= double(INT32_MIN) && value <= double(INT32_MAX) && value == double(qint32(value)))
                setaction(Qt::DropAction(qint32(value)));
        }
    }
    setaccepted(true);
}

void ZkDropAreaEvent::ignoreRawEvent()
{
    if (!_rawEvent) {
        qWarning() << "Raw event is not defined - this is a synthetic event and not a native event";
        return;
    }
    _rawEvent->setAccepted(false);
}

// --- ZkDropAreaFineGrainedMatchEvent ---------------------------------------------------------

ZkDropAreaFineGrainedMatchEvent::ZkDropAreaFineGrainedMatchEvent(const QMimeData* mimeData, QObject* parent)
    : QObject(parent)
    , _mimeData(mimeData)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

void ZkDropAreaFineGrainedMatchEvent::setaccepted(bool value)
{
    if (value == _accepted)
        return;
    _accepted = value;
    Q_EMIT acceptedChanged();
}

// --- ZkBaseDropArea --------------------------------------------------------------------------

ZkBaseDropArea::ZkBaseDropArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptHoverEvents(true);
    _countConnection = connect(&_drags, &AbstractZkCustomItemListModel::countChanged, this, &ZkBaseDropArea::containsDragChanged);
}

ZkBaseDropArea::~ZkBaseDropArea()
{
    disconnect(_countConnection);
    _dragTable.clear();
    _drags.deleteAllItems();
}

void ZkBaseDropArea::setacceptDragNDropEvents(bool value)
{
    if (value == _acceptDragNDropEvents)
        return;
    _acceptDragNDropEvents = value;
    Q_EMIT acceptDragNDropEventsChanged();
}

void ZkBaseDropArea::setkeys(const QStringList& keys)
{
    if (keys == _keys)
        return;
    _keys = keys;
    if (_keys.isEmpty()) {
        _keyPattern = QRegularExpression();
    } else {
        QStringList escaped;
        for (const QString& key : std::as_const(_keys))
            escaped.append(QRegularExpression::escape(key));
        QString pattern = QLatin1Char('(') + escaped.join(QLatin1Char('|')) + QLatin1Char(')');
        pattern.replace(QLatin1String("\\*"), QLatin1String(".+"));
        _keyPattern = QRegularExpression(QRegularExpression::anchoredPattern(pattern));
    }
    Q_EMIT keysChanged();
}

QStringList ZkBaseDropArea::_dragKeys(const QMimeData* mimeData)
{
    if (!mimeData)
        return {};
    if (ZkQuickDragMimeDataShim::isQuickDragMimeData(mimeData))
        return ZkQuickDragMimeDataShim::keys(mimeData);
    return mimeData->formats();
}

QObject* ZkBaseDropArea::_getDragNDropEventSource(QDropEvent* event)
{
    if (!event)
        return nullptr;
    if (ZkQuickDragMimeDataShim::isQuickDragMimeData(event->mimeData()))
        return ZkQuickDragMimeDataShim::source(event->mimeData());
    return event->source();
}

bool ZkBaseDropArea::hasMatchingKey(const QMimeData* mimeData) const
{
    if (!mimeData)
        return false;
    return hasMatchingKey(_dragKeys(mimeData));
}

bool ZkBaseDropArea::hasMatchingKey(const QStringList& dragKeys) const
{
    if (_keyPattern.pattern().isEmpty())
        return true;
    for (const QString& key : dragKeys) {
        if (_keyPattern.match(key).hasMatch())
            return true;
    }
    return false;
}

bool ZkBaseDropArea::fineGrainedHasMatchingKey(const QMimeData* mimeData)
{
    if (!hasMatchingKey(mimeData))
        return false;
    ZkDropAreaFineGrainedMatchEvent event(mimeData);
    Q_EMIT fineGrainedMatch(&event);
    return event.accepted();
}

ZkBaseDropArea::Outcome ZkBaseDropArea::_handleDragEnterEvent(QDropEvent* event, const QPointF& position)
{
    if (!event)
        return {false, Qt::IgnoreAction};
    ZkDropAreaEvent dropEvent(event, position);
    Q_EMIT entered(&dropEvent);
    if (dropEvent.accepted()) {
        auto* drag = new ZkDropAreaDrag;
        drag->setx(position.x());
        drag->sety(position.y());
        drag->setsource(dropEvent.source());
        drag->setkeys(dropEvent.keys());
        drag->setmimeData(event->mimeData());
        _drags.appendRow(drag);
        _dragTable.insert(_pointerToKey(_getDragNDropEventSource(event)), drag);
    }
    return {dropEvent.accepted(), dropEvent.action()};
}

ZkBaseDropArea::Outcome ZkBaseDropArea::_handleDragMoveEvent(QDropEvent* event, const QPointF& position)
{
    if (!event)
        return {false, Qt::IgnoreAction};
    if (ZkDropAreaDrag* drag = _dragTable.value(_pointerToKey(_getDragNDropEventSource(event)))) {
        drag->setx(position.x());
        drag->sety(position.y());
        Q_EMIT drag->positionChanged();
    }
    ZkDropAreaEvent dropEvent(event, position);
    Q_EMIT positionChanged(&dropEvent);
    return {dropEvent.accepted(), dropEvent.action()};
}

ZkBaseDropArea::Outcome ZkBaseDropArea::_leaveOrDrop(QDropEvent* event, const QPointF& position, bool drop)
{
    if (!event)
        return {false, Qt::IgnoreAction};
    ZkDropAreaEvent dropEvent(event, position);
    if (drop)
        Q_EMIT dropped(&dropEvent);
    else
        Q_EMIT exited(&dropEvent);
    const Outcome outcome{dropEvent.accepted(), dropEvent.action()};
    if (ZkDropAreaDrag* drag = _dragTable.take(_pointerToKey(_getDragNDropEventSource(event)))) {
        _drags.remove(drag);
        drag->deleteLater();
    }
    return outcome;
}

ZkBaseDropArea::Outcome ZkBaseDropArea::_handleDragLeaveEvent(QDropEvent* event, const QPointF& position)
{
    return _leaveOrDrop(event, position, false);
}

ZkBaseDropArea::Outcome ZkBaseDropArea::_handleDropEvent(QDropEvent* event, const QPointF& position)
{
    return _leaveOrDrop(event, position, true);
}

void ZkBaseDropArea::_forceDragLeave()
{
    _dragTable.clear();
    const QList<ZkDropAreaDrag*> drags = _drags.toList();
    for (ZkDropAreaDrag* drag : drags) {
        ZkDropAreaEvent event(drag->source(), QPointF(drag->x(), drag->y()));
        Q_EMIT exited(&event);
    }
    _drags.deleteAllItems();
}
