#include "ZkDropArea.h"

#include <QCursor>
#include <QDropEvent>

#include "qtprivate/ZkQuickItemShim.h"

ZkDropArea::ZkDropArea(QQuickItem* parent)
    : ZkBaseDropArea(parent)
{
    setFlag(QQuickItem::ItemAcceptsDrops, true);
}

ZkDropArea::~ZkDropArea()
{
    _removeAllDragTargets();
}

void ZkDropArea::setusePointerOptimizations(bool value)
{
    if (value == _usePointerOptimizations)
        return;
    _usePointerOptimizations = value;
    Q_EMIT usePointerOptimizationsChanged();
}

void ZkDropArea::setcanContainsSubDropAreas(bool value)
{
    if (value == _canContainsSubDropAreas)
        return;
    _canContainsSubDropAreas = value;
    Q_EMIT canContainsSubDropAreasChanged();
}

void ZkDropArea::setsubDropAreasCanAcceptDragEvents(bool value)
{
    if (value == _subDropAreasCanAcceptDragEvents)
        return;
    _subDropAreasCanAcceptDragEvents = value;
    Q_EMIT subDropAreasCanAcceptDragEventsChanged();
}

ZkBaseDropArea* ZkDropArea::getTargetForDragSource(QObject* source) const
{
    return _targets.value(_pointerToKey(source), nullptr);
}

// --- Candidate search ------------------------------------------------------------------------

bool ZkDropArea::_visit(QQuickItem* item, const QPointF& point, const QMimeData* mimeData, bool firstOnly,
                        QList<ZkBaseDropArea*>& candidates)
{
    if (!item->isVisible() || !item->isEnabled() || ZkQuickItemShim::isCulled(item))
        return false;
    if (_usePointerOptimizations && item != this && !ZkQuickItemShim::subtreeHasCursorAndHover(item))
        return false;
    const bool contains = item->contains(point);
    if (clip() && !contains)
        return false;
    const QList<QQuickItem*> children = ZkQuickItemShim::paintOrderChildItems(item);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (*it && _visit(*it, item->mapToItem(*it, point), mimeData, firstOnly, candidates))
            return true;
    }
    auto* area = qobject_cast<ZkBaseDropArea*>(item);
    if (contains && area && area->acceptDragNDropEvents() && area->fineGrainedHasMatchingKey(mimeData)) {
        candidates.append(area);
        return firstOnly;
    }
    return false;
}

QList<ZkBaseDropArea*> ZkDropArea::_getCandidatesAt(const QPointF& point, const QMimeData* mimeData)
{
    QList<ZkBaseDropArea*> candidates;
    if (!mimeData)
        return candidates;
    if (_canContainsSubDropAreas) {
        _visit(this, point, mimeData, !_subDropAreasCanAcceptDragEvents, candidates);
        return candidates;
    }
    if (isVisible() && isEnabled() && !ZkQuickItemShim::isCulled(this) && (!clip() || contains(point))
        && acceptDragNDropEvents() && fineGrainedHasMatchingKey(mimeData))
        candidates.append(this);
    return candidates;
}

// --- Targets ---------------------------------------------------------------------------------

void ZkDropArea::_addDragTarget(quint64 sourceKey, ZkBaseDropArea* area, bool removePrevious)
{
    if (removePrevious)
        _removeDragTarget(sourceKey);
    const quint64 areaKey = _pointerToKey(area);
    if (!_targetConnections.contains(areaKey))
        _targetConnections.insert(areaKey, connect(area, &QObject::destroyed, this, &ZkDropArea::_onDragTargetDestroyed));
    QList<quint64>& served = _servedSources[areaKey];
    if (!served.contains(sourceKey))
        served.append(sourceKey);
    _targets.insert(sourceKey, area);
}

void ZkDropArea::_removeDragTarget(quint64 sourceKey)
{
    ZkBaseDropArea* area = _targets.take(sourceKey);
    if (!area)
        return;
    const quint64 areaKey = _pointerToKey(area);
    auto served = _servedSources.find(areaKey);
    if (served != _servedSources.end()) {
        served->removeAll(sourceKey);
        if (served->isEmpty()) {
            _servedSources.erase(served);
            disconnect(_targetConnections.take(areaKey));
        }
    }
}

void ZkDropArea::_removeAllDragTargets()
{
    const QList<quint64> sources = _targets.keys();
    for (quint64 source : sources)
        _removeDragTarget(source);
}

void ZkDropArea::_onDragTargetDestroyed(QObject* area)
{
    if (!area)
        return;
    const quint64 areaKey = _pointerToKey(area);
    const QList<quint64> sources = _servedSources.take(areaKey);
    for (quint64 source : sources)
        _targets.remove(source);
    disconnect(_targetConnections.take(areaKey));
    Q_EMIT targetChanged();
}

// --- Routing ---------------------------------------------------------------------------------

void ZkDropArea::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event || !event->mimeData() || !isEnabled() || !hasMatchingKey(event->mimeData()))
        return;
    event->accept();
    const QPointF position = event->position();
    const quint64 sourceKey = _pointerToKey(_getDragNDropEventSource(event));
    const QList<ZkBaseDropArea*> candidates = _getCandidatesAt(position, event->mimeData());
    for (ZkBaseDropArea* candidate : candidates) {
        const Outcome outcome = candidate->_handleDragEnterEvent(event, mapToItem(candidate, position));
        if (outcome.first) {
            event->setDropAction(outcome.second);
            _addDragTarget(sourceKey, candidate, true);
            Q_EMIT targetChanged();
            return;
        }
    }
}

void ZkDropArea::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event || !event->mimeData() || !hasMatchingKey(event->mimeData()))
        return;
    event->accept();
    const QPointF position = event->position();
    const quint64 sourceKey = _pointerToKey(_getDragNDropEventSource(event));
    ZkBaseDropArea* target = _targets.value(sourceKey, nullptr);
    const QList<ZkBaseDropArea*> candidates = _getCandidatesAt(position, event->mimeData());
    for (ZkBaseDropArea* candidate : candidates) {
        if (candidate == target) {
            const Outcome outcome = candidate->_handleDragMoveEvent(event, mapToItem(candidate, position));
            if (outcome.first) {
                event->setDropAction(outcome.second);
                _addDragTarget(sourceKey, target, true);
                return;
            }
            continue;
        }
        const Outcome outcome = candidate->_handleDragEnterEvent(event, mapToItem(candidate, position));
        if (outcome.first) {
            event->setDropAction(outcome.second);
            _addDragTarget(sourceKey, candidate, true);
            if (target)
                target->_handleDragLeaveEvent(event, mapToItem(target, position));
            Q_EMIT targetChanged();
            return;
        }
    }
    if (target) {
        target->_handleDragLeaveEvent(event, mapToItem(target, position));
        _removeDragTarget(sourceKey);
        Q_EMIT targetChanged();
    }
}

void ZkDropArea::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (!event)
        return;
    event->accept();
    const QList<ZkBaseDropArea*> areas = _targets.values();
    for (ZkBaseDropArea* area : areas)
        area->_forceDragLeave();
    _removeAllDragTargets();
    Q_EMIT targetChanged();
}

void ZkDropArea::dropEvent(QDropEvent* event)
{
    if (!event || !event->mimeData() || !hasMatchingKey(event->mimeData()))
        return;
    event->accept();
    const QPointF position = event->position();
    const quint64 sourceKey = _pointerToKey(_getDragNDropEventSource(event));
    ZkBaseDropArea* target = _targets.value(sourceKey, nullptr);
    const QList<ZkBaseDropArea*> candidates = _getCandidatesAt(position, event->mimeData());
    for (ZkBaseDropArea* candidate : candidates) {
        const QPointF local = mapToItem(candidate, position);
        if (candidate == target) {
            const Outcome moved = candidate->_handleDragMoveEvent(event, local);
            if (!moved.first)
                continue;
            event->setDropAction(moved.second);
            _removeDragTarget(sourceKey);
            const Outcome dropped = target->_handleDropEvent(event, local);
            event->setDropAction(dropped.second);
            event->setAccepted(dropped.first);
            Q_EMIT targetChanged();
            return;
        }
        const Outcome entered = candidate->_handleDragEnterEvent(event, local);
        if (!entered.first)
            continue;
        event->setDropAction(entered.second);
        _addDragTarget(sourceKey, candidate, true);
        Q_EMIT targetChanged();
        if (target) {
            target->_handleDragLeaveEvent(event, mapToItem(target, position));
            _removeDragTarget(sourceKey);
        }
        const Outcome dropped = candidate->_handleDropEvent(event, local);
        event->setDropAction(dropped.second);
        event->setAccepted(dropped.first);
        _removeDragTarget(sourceKey);
        Q_EMIT targetChanged();
        return;
    }
    if (target) {
        target->_handleDragLeaveEvent(event, mapToItem(target, position));
        _removeDragTarget(sourceKey);
        event->setAccepted(false);
        Q_EMIT targetChanged();
    }
}

// --- ZkDropSubArea ---------------------------------------------------------------------------

ZkDropSubArea::ZkDropSubArea(QQuickItem* parent)
    : ZkBaseDropArea(parent)
{
    setCursor(QCursor(Qt::ArrowCursor));
}

void ZkDropSubArea::setcursorShape(Qt::CursorShape value)
{
    if (value == _cursorShape)
        return;
    _cursorShape = value;
    setCursor(QCursor(value));
    Q_EMIT cursorShapeChanged();
}
