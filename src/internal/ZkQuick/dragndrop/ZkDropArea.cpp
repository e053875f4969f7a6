#include "ZkDropArea.h"

#include <QCursor>
#include <QDropEvent>
#include <QPointer>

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

bool ZkDropArea::_dropAreaCandidatesAt(QQuickItem* item, const QPointF& point, const QMimeData* mimeData,
                                       QList<ZkBaseDropArea*>& candidates, bool firstOnly)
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
        if (*it && _dropAreaCandidatesAt(*it, item->mapToItem(*it, point), mimeData, candidates, firstOnly))
            return true;
    }
    auto* area = qobject_cast<ZkBaseDropArea*>(item);
    if (contains && area && area->acceptDragNDropEvents() && area->fineGrainedHasMatchingKey(mimeData)) {
        candidates.append(area);
        return firstOnly;
    }
    return false;
}

ZkBaseDropArea* ZkDropArea::_dropAreaBestCandidateAt(QQuickItem* item, const QPointF& point, const QMimeData* mimeData)
{
    QList<ZkBaseDropArea*> candidates;
    _dropAreaCandidatesAt(item, point, mimeData, candidates, true);
    return candidates.value(0, nullptr);
}

ZkBaseDropArea* ZkDropArea::_getBestCandidateAt(const QPointF& point, const QMimeData* mimeData)
{
    return _dropAreaBestCandidateAt(this, point, mimeData);
}

QList<ZkBaseDropArea*> ZkDropArea::_getCandidatesAt(const QPointF& point, const QMimeData* mimeData)
{
    QList<ZkBaseDropArea*> candidates;
    if (!mimeData)
        return candidates;
    if (_canContainsSubDropAreas) {
        if (_subDropAreasCanAcceptDragEvents)
            _dropAreaCandidatesAt(this, point, mimeData, candidates);
        else if (ZkBaseDropArea* best = _getBestCandidateAt(point, mimeData))
            candidates.append(best);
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
// Every per-area handler runs QML code, which may destroy areas (this one included) before it
// returns: the areas are held by guarded pointers, and nothing is done with an area, or with this
// one, once it is gone.

namespace {
using GuardedAreas = QList<QPointer<ZkBaseDropArea>>;

GuardedAreas guarded(const QList<ZkBaseDropArea*>& areas)
{
    return GuardedAreas(areas.cbegin(), areas.cend());
}
} // namespace

void ZkDropArea::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event || !event->mimeData() || !isEnabled() || !hasMatchingKey(event->mimeData()))
        return;
    event->accept();
    const QPointer<ZkDropArea> self(this);
    const QPointF position = event->position();
    const quint64 sourceKey = _pointerToKey(_getDragNDropEventSource(event));
    for (const QPointer<ZkBaseDropArea>& candidate : guarded(_getCandidatesAt(position, event->mimeData()))) {
        if (!candidate)
            continue;
        const Outcome outcome = candidate->_handleDragEnterEvent(event, mapToItem(candidate, position));
        if (!self)
            return;
        if (outcome.first) {
            event->setDropAction(outcome.second);
            if (candidate)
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
    const QPointer<ZkDropArea> self(this);
    const QPointF position = event->position();
    const quint64 sourceKey = _pointerToKey(_getDragNDropEventSource(event));
    const QPointer<ZkBaseDropArea> target = _targets.value(sourceKey, nullptr);
    for (const QPointer<ZkBaseDropArea>& candidate : guarded(_getCandidatesAt(position, event->mimeData()))) {
        if (!candidate)
            continue;
        if (candidate == target) {
            const Outcome outcome = candidate->_handleDragMoveEvent(event, mapToItem(candidate, position));
            if (!self)
                return;
            if (outcome.first) {
                event->setDropAction(outcome.second);
                if (target)
                    _addDragTarget(sourceKey, target, true);
                return;
            }
            continue;
        }
        const Outcome outcome = candidate->_handleDragEnterEvent(event, mapToItem(candidate, position));
        if (!self)
            return;
        if (outcome.first) {
            event->setDropAction(outcome.second);
            if (candidate)
                _addDragTarget(sourceKey, candidate, true);
            if (target)
                target->_handleDragLeaveEvent(event, mapToItem(target, position));
            if (self)
                Q_EMIT targetChanged();
            return;
        }
    }
    if (target) {
        target->_handleDragLeaveEvent(event, mapToItem(target, position));
        if (!self)
            return;
        _removeDragTarget(sourceKey);
        Q_EMIT targetChanged();
    }
}

void ZkDropArea::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (!event)
        return;
    event->accept();
    const QPointer<ZkDropArea> self(this);
    for (const QPointer<ZkBaseDropArea>& area : guarded(_targets.values())) {
        if (area)
            area->_forceDragLeave();
        if (!self)
            return;
    }
    _removeAllDragTargets();
    Q_EMIT targetChanged();
}

void ZkDropArea::dropEvent(QDropEvent* event)
{
    if (!event || !event->mimeData() || !hasMatchingKey(event->mimeData()))
        return;
    event->accept();
    const QPointer<ZkDropArea> self(this);
    const QPointF position = event->position();
    const quint64 sourceKey = _pointerToKey(_getDragNDropEventSource(event));
    const QPointer<ZkBaseDropArea> target = _targets.value(sourceKey, nullptr);
    for (const QPointer<ZkBaseDropArea>& candidate : guarded(_getCandidatesAt(position, event->mimeData()))) {
        if (!candidate)
            continue;
        const QPointF local = mapToItem(candidate, position);
        if (candidate == target) {
            const Outcome moved = candidate->_handleDragMoveEvent(event, local);
            if (!self)
                return;
            if (!moved.first)
                continue;
            event->setDropAction(moved.second);
            _removeDragTarget(sourceKey);
            if (target) {
                const Outcome dropped = target->_handleDropEvent(event, local);
                event->setDropAction(dropped.second);
                event->setAccepted(dropped.first);
            } else {
                event->setAccepted(false);
            }
            if (self)
                Q_EMIT targetChanged();
            return;
        }
        const Outcome entered = candidate->_handleDragEnterEvent(event, local);
        if (!self)
            return;
        if (!entered.first)
            continue;
        event->setDropAction(entered.second);
        if (candidate)
            _addDragTarget(sourceKey, candidate, true);
        Q_EMIT targetChanged();
        if (target) {
            target->_handleDragLeaveEvent(event, mapToItem(target, position));
            if (!self)
                return;
            _removeDragTarget(sourceKey);
        }
        if (candidate) {
            const Outcome dropped = candidate->_handleDropEvent(event, local);
            event->setDropAction(dropped.second);
            event->setAccepted(dropped.first);
        } else {
            event->setAccepted(false);
        }
        if (!self)
            return;
        _removeDragTarget(sourceKey);
        Q_EMIT targetChanged();
        return;
    }
    if (target) {
        target->_handleDragLeaveEvent(event, mapToItem(target, position));
        if (!self)
            return;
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
