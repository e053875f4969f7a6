/*
 * Backs the timeline's QML view with sorted lists of events, patterns and lines, a drag payload
 * for one event or pattern, and the selection logic for the current timeline. The model comes from
 * the EventsTimeline singleton: its event, pattern and reference event models are concatenated,
 * then sorted and filtered for display. Selection is not stored in the view: it is a flag on each
 * instance, so counts and whole-line checks walk the current timeline's lines. After a selection
 * change the view recomputes whether merging is allowed, and mergeSelection hands the selected
 * event instances back to the singleton. Pointers to objects that can die elsewhere are cleared
 * through their destroyed signal.
 */
#include "eventstimelinemoduleview.h"

#include <QJsonDocument>
#include <QQmlEngine>
#include <QQmlInfo>

#include <cmath>

#include "dragndrop/dragndroputils.h"
#include "eventstimeline/event.h"
#include "eventstimeline/eventinstance.h"
#include "eventstimeline/eventline.h"
#include "eventstimeline/eventstimeline.h"
#include "eventstimeline/pattern.h"
#include "eventstimeline/patternline.h"
#include "eventstimeline/timelinedragndropmanager.h"
#include "global/reservedagentandtoolfamilies.h"

namespace {

// The instances a line holds, whatever its kind.
QList<AbstractTimelineInstance*> instancesOf(AbstractLine* line)
{
    // Each kind of line has its own typed list, so the instances are copied into one list of the
    // common base type. A null line or one of another kind gives an empty list, which lets callers
    // loop without testing the kind first.
    QList<AbstractTimelineInstance*> list;
    if (auto* eventLine = qobject_cast<EventLine*>(line)) {
        for (EventInstance* instance : eventLine->instancesList())
            list.append(instance);
    } else if (auto* patternLine = qobject_cast<PatternLine*>(line)) {
        for (PatternInstance* instance : patternLine->instances().toList())
            list.append(instance);
    } else if (auto* referenceLine = qobject_cast<ReferenceEventLine*>(line)) {
        for (ReferenceEventInstance* instance : referenceLine->instances().toList())
            list.append(instance);
    }
    return list;
}

void select(AbstractTimelineInstance* instance, bool selected)
{
    if (instance)
        instance->setselected(selected);
}

} // namespace

// --- Proxies ----------------------------------------------------------------------------------

EventsPatternsSortFilter::EventsPatternsSortFilter(QObject* parent)
    : ZkSortFilterProxyModel(false, parent)
{
}

// The source also concatenates the reference events model, so rows that cast to neither Event nor
// Pattern are dropped here.
bool EventsPatternsSortFilter::filterAccepts(QObject* item, int) const
{
    return qobject_cast<Event*>(item) || qobject_cast<Pattern*>(item);
}

bool EventsPatternsSortFilter::isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const
{
    auto* first = qobject_cast<AbstractTimelineItem*>(item1);
    auto* second = qobject_cast<AbstractTimelineItem*>(item2);
    // Items are ordered by orderId, so 3 comes before 7 whatever models they come from; the source
    // row only stands in for an object that is no AbstractTimelineItem.
    const qint64 a = first ? first->orderId() : qint64(sourceRow1);
    const qint64 b = second ? second->orderId() : qint64(sourceRow2);
    return a < b;
}

AbstractLineSortFilter::AbstractLineSortFilter(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
    // Lets the QML engine collect the proxy once no script refers to it. A QObject parent still
    // keeps it alive, so C++ code holding a bare pointer must not count on its lifetime.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::JavaScriptOwnership);
}

bool AbstractLineSortFilter::filterAccepts(QObject* item, int) const
{
    return qobject_cast<EventLine*>(item) || qobject_cast<PatternLine*>(item);
}

bool AbstractLineSortFilter::isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const
{
    auto* first = qobject_cast<AbstractLine*>(item1);
    auto* second = qobject_cast<AbstractLine*>(item2);
    if (first && second && first->orderId() >= 0 && second->orderId() >= 0)
        return first->orderId() < second->orderId();
    return sourceRow1 < sourceRow2;
}

// --- Drag payload -----------------------------------------------------------------------------

EventOrPatternMimeDataItem::EventOrPatternMimeDataItem(QObject* parent)
    : QObject(parent)
{
    // Connected first, so the payload is already rebuilt when receivers connected later hear of
    // the new item.
    connect(this, &EventOrPatternMimeDataItem::eventOrPatternChanged, this,
            &EventOrPatternMimeDataItem::_updateMimeData);
}

EventOrPatternMimeDataItem::~EventOrPatternMimeDataItem() = default;

void EventOrPatternMimeDataItem::seteventOrPattern(AbstractTimelineItem* value)
{
    if (_eventOrPattern == value)
        return;
    // Without this, the death of an item that was replaced earlier would reset the pointer to the
    // current one.
    if (_eventOrPattern)
        disconnect(_eventOrPattern, &QObject::destroyed, this, nullptr);
    _eventOrPattern = value;
    if (value) {
        // Emitting the change here also runs _updateMimeData, which then drops the payload of the
        // dead item.
        connect(value, &QObject::destroyed, this, [this] {
            _eventOrPattern = nullptr;
            Q_EMIT eventOrPatternChanged();
        });
    }
    Q_EMIT eventOrPatternChanged();
}

// Returns false, with nothing started, when there is no payload or another drag is running. Only a
// copy action is offered, so a drop cannot ask for a move of the event or pattern.
bool EventOrPatternMimeDataItem::startDrag(QQuickItem* item, const QPointF& hotspot)
{
    DragNDropUtils* drags = DragNDropUtils::instance();
    if (!_mimeData || drags->dragInProgress())
        return false;
    // The drag takes its payload over: it gets a copy, the item keeps its own.
    auto* copy = new QMimeData();
    for (const QString& format : _mimeData->formats())
        copy->setData(format, _mimeData->data(format));
    drags->startDrag(item, this, copy, hotspot.toPoint(), Qt::CopyAction, Qt::CopyAction);
    return true;
}

// Takes ownership of the data and deletes what it replaces. Passing null clears the payload;
// passing the data already held does nothing and emits nothing.
void EventOrPatternMimeDataItem::_install(QMimeData* data)
{
    if (_mimeData == data)
        return;
    QMimeData* previous = _mimeData;
    if (data) {
        data->setParent(this);
        // A drag that takes the data over and deletes it leaves nothing behind.
        connect(data, &QObject::destroyed, this, [this, data] {
            // A QPointer is already null by the time destroyed is emitted, so comparing with the
            // old address alone would miss the deletion.
            if (_mimeData == data || _mimeData.isNull()) {
                _mimeData = nullptr;
                Q_EMIT mimeDataChanged();
            }
        });
    }
    _mimeData = data;
    // The old data is disconnected before it is deleted. Otherwise, when clearing to null, its
    // destroyed handler would find a null pointer and emit mimeDataChanged a second time.
    if (previous) {
        disconnect(previous, &QObject::destroyed, this, nullptr);
        delete previous;
    }
    Q_EMIT mimeDataChanged();
}

// Builds two formats for the same item: a small JSON object with its orderId, under a key that
// tells events from patterns, and the tool data for a drop on a system view. The tool data is read
// when this runs, so the payload is a snapshot of the item.
void EventOrPatternMimeDataItem::_updateMimeData()
{
    AbstractTimelineItem* item = _eventOrPattern;
    if (!item) {
        _install(nullptr);
        return;
    }
    QString key;
    QJsonObject toolData;
    if (auto* event = qobject_cast<Event*>(item)) {
        key = TimelineDragNDropManager::EVENTORPATTERN_KEY_EVENT_IDENTITY;
        toolData = event->data();
    } else if (auto* pattern = qobject_cast<Pattern*>(item)) {
        key = TimelineDragNDropManager::EVENTORPATTERN_KEY_PATTERN_IDENTITY;
        toolData = pattern->data();
    } else {
        qmlWarning(this) << "Non supported AbstractTimelineItem type";
        _install(nullptr);
        return;
    }
    auto* data = new QMimeData();
    // JSON numbers are doubles, which hold integers exactly up to 2^53; an orderId of 5 is written
    // as 5.
    const QJsonObject own{{key, double(item->orderId())}};
    data->setData(TimelineDragNDropManager::EVENTORPATTERN_MIMETYPE, QJsonDocument(own).toJson(QJsonDocument::Compact));
    DragNDropUtils::addMimeDataForSystemViewToolInstance(data, ReservedAgentAndToolFamilies::EVENT, toolData, false);
    _install(data);
}

// --- Module view ------------------------------------------------------------------------------

EventsTimelineModuleView::EventsTimelineModuleView(QObject* parent)
    : ArbeloModule(parent)
    , _sortedEventsPatterns(this)
{
    EventsTimeline* model = EventsTimeline::instance();
    _eventsAndPatterns.addSourceModel(model->eventsModel());
    _eventsAndPatterns.addSourceModel(model->patternsModel());
    _eventsAndPatterns.addSourceModel(model->referenceEventsModel());
    // Chosen before currentTimelineChanged is connected to resetTimeManager below, so this first
    // choice does not reset the time manager through that connection.
    if (!model->timelines().isEmpty())
        setcurrentTimeline(model->timelines().first());
    // Only fills a gap: a timeline already chosen stays current when others are added or removed.
    connect(model->timelinesModel(), &AbstractZkCustomItemListModel::countChanged, this, [this, model] {
        if (!_currentTimeline)
            setcurrentTimeline(model->timelines().isEmpty() ? nullptr : model->timelines().first());
    });
    connect(this, &EventsTimelineModuleView::currentTimelineChanged, model, &EventsTimeline::resetTimeManager);
    connect(&_eventsAndPatterns, &ZkConcatenateListsProxyModel::countChanged, this,
            &EventsTimelineModuleView::_updateMergeSelectionAllowed);
    connect(model, &EventsTimeline::selectionUpdated, this, &EventsTimelineModuleView::_updateMergeSelectionAllowed);
    _sortedEventsPatterns.setSourceModel(&_eventsAndPatterns);
}

EventsTimelineModuleView::~EventsTimelineModuleView()
{
    // The model is a singleton and the selected flags sit on its instances, so a running timer and
    // a selection would otherwise outlast the view.
    EventsTimeline::instance()->stopTimer();
    deselectAllInstances();
}

void EventsTimelineModuleView::setwidth(double value)
{
    // Values taken as equal are neither stored nor announced, which spares bindings from rounding
    // noise in the layout.
    if (timelineFuzzyEqual(_width, value))
        return;
    _width = value;
    Q_EMIT widthChanged();
}

void EventsTimelineModuleView::setheight(double value)
{
    if (timelineFuzzyEqual(_height, value))
        return;
    _height = value;
    Q_EMIT heightChanged();
}

void EventsTimelineModuleView::setcurrentTimeline(Timeline* value)
{
    if (_currentTimeline == value)
        return;
    // The old timeline must be disconnected, or its later destruction would clear the newly chosen
    // one.
    if (_currentTimeline)
        disconnect(_currentTimeline, &QObject::destroyed, this, nullptr);
    _currentTimeline = value;
    if (value) {
        // Destruction counts as a change to no timeline, so it also reaches resetTimeManager.
        connect(value, &QObject::destroyed, this, [this] {
            _currentTimeline = nullptr;
            Q_EMIT currentTimelineChanged();
        });
    }
    Q_EMIT currentTimelineChanged();
}

void EventsTimelineModuleView::setmergeSelectionAllowed(bool value)
{
    if (_mergeSelectionAllowed == value)
        return;
    _mergeSelectionAllowed = value;
    Q_EMIT mergeSelectionAllowedChanged();
}

void EventsTimelineModuleView::settimelineBackgroundItem(TimelineBackgroundItem* value)
{
    if (_timelineBackgroundItem == value)
        return;
    if (_timelineBackgroundItem)
        disconnect(_timelineBackgroundItem, &QObject::destroyed, this, nullptr);
    _timelineBackgroundItem = value;
    if (value) {
        connect(value, &QObject::destroyed, this, [this] {
            _timelineBackgroundItem = nullptr;
            Q_EMIT timelineBackgroundItemChanged();
        });
    }
    Q_EMIT timelineBackgroundItemChanged();
}

QList<AbstractLine*> EventsTimelineModuleView::_lines() const
{
    return _currentTimeline ? _currentTimeline->linesList() : QList<AbstractLine*>();
}

int EventsTimelineModuleView::_selectedCount() const
{
    int count = 0;
    for (AbstractLine* line : _lines()) {
        for (AbstractTimelineInstance* instance : instancesOf(line))
            count += instance->selected() ? 1 : 0;
    }
    return count;
}

// The cheap tests come first, so the walk over all lines happens only for an instance that is
// selected. The unnamed bool has no effect on the result.
bool EventsTimelineModuleView::singleInstanceSelected(AbstractTimelineInstance* instance, bool) const
{
    return instance && instance->selected() && _currentTimeline && _selectedCount() == 1;
}

// Takes a row of the sorted list, not of a source model, and returns an orderId. With orderIds 2,
// 5 and 9, index 1 gives 5, and indexOfItem(5) gives 1 back. An index out of range gives -1.
qint64 EventsTimelineModuleView::itemAtIndex(qint64 index) const
{
    if (index < 0 || index >= _sortedEventsPatterns.count())
        return -1;
    auto* item = qobject_cast<AbstractTimelineItem*>(_sortedEventsPatterns.get(index));
    return (qobject_cast<Event*>(item) || qobject_cast<Pattern*>(item)) ? item->orderId() : -1;
}

// Scans the sorted rows in order, so the first match wins; an unknown orderId gives -1.
qint64 EventsTimelineModuleView::indexOfItem(qint64 orderId) const
{
    for (qsizetype index = 0; index < _sortedEventsPatterns.count(); ++index) {
        auto* item = qobject_cast<AbstractTimelineItem*>(_sortedEventsPatterns.get(index));
        if (item && item->orderId() == orderId)
            return index;
    }
    return -1;
}

// The instances that a deselection reaches: those of the event and pattern lines, and those of
// the patterns' reference lines.
QList<AbstractTimelineInstance*> EventsTimelineModuleView::_deselectableInstances() const
{
    // The list is complete before the caller changes a flag, so the walk over the lines is over by
    // the time setselected runs.
    QList<AbstractTimelineInstance*> instances;
    for (AbstractLine* line : _lines()) {
        if (qobject_cast<EventLine*>(line)) {
            instances += instancesOf(line);
        } else if (auto* patternLine = qobject_cast<PatternLine*>(line)) {
            instances += instancesOf(line);
            for (ReferenceEventLine* referenceLine : patternLine->referenceEventLines().toList())
                instances += instancesOf(referenceLine);
        }
    }
    return instances;
}

void EventsTimelineModuleView::deselectAllInstances()
{
    for (AbstractTimelineInstance* instance : _deselectableInstances())
        select(instance, false);
    setmergeSelectionAllowed(false);
}

// Acts as a toggle. If the line's instances are all selected and nothing on the other lines is,
// the selection is cleared; otherwise it becomes exactly this line. With three of three selected
// here and one elsewhere, the result is these three alone.
void EventsTimelineModuleView::selectWholeLine(AbstractLine* line)
{
    Q_ASSERT(line);
    if (!line)
        return;
    const QList<AbstractLine*> lines = _lines();
    bool exactlyThisLine = !lines.isEmpty();
    for (AbstractLine* other : lines) {
        if (!exactlyThisLine)
            break;
        for (AbstractTimelineInstance* instance : instancesOf(other)) {
            // On the given line each instance must be selected, on the others none; one mismatch
            // settles the answer.
            if (instance->selected() != (other == line)) {
                exactlyThisLine = false;
                break;
            }
        }
    }
    // Covers a line that is not among the current timeline's lines, which the loop above never
    // compared.
    if (exactlyThisLine) {
        for (AbstractTimelineInstance* instance : instancesOf(line))
            exactlyThisLine = exactlyThisLine && instance->selected();
    }
    // Must come after the check, which reads the flags that this clears.
    deselectAllInstances();
    if (!_currentTimeline || exactlyThisLine) {
        setmergeSelectionAllowed(false);
        return;
    }
    addWholeLineToSelection(line);
    _updateMergeSelectionAllowed();
}

// Adds to the selection without clearing it, and leaves the call to _updateMergeSelectionAllowed
// to the caller, as selectWholeLine does.
void EventsTimelineModuleView::addWholeLineToSelection(AbstractLine* line)
{
    for (AbstractTimelineInstance* instance : instancesOf(line))
        select(instance, true);
}

void EventsTimelineModuleView::toggleSingleInstanceSelection(AbstractTimelineInstance* instance)
{
    Q_ASSERT(instance);
    if (!instance)
        return;
    // When the instance is the only one selected, nothing is cleared and the toggle below switches
    // it off. With A and B selected, toggling A clears both first, so the toggle switches A back
    // on and leaves it alone.
    const bool onlyOne = instance->selected() && _currentTimeline && _selectedCount() == 1;
    if (!onlyOne)
        deselectAllInstances();
    instance->setselected(!instance->selected());
    _updateMergeSelectionAllowed();
}

// Leaves the other instances as they are, unlike toggleSingleInstanceSelection.
void EventsTimelineModuleView::toggleInstanceToSelection(AbstractTimelineInstance* instance)
{
    Q_ASSERT(instance);
    if (!instance)
        return;
    instance->setselected(!instance->selected());
    _updateMergeSelectionAllowed();
}

// Merging needs at least two selected event instances, none of a permanent event, and nothing
// selected on other kinds of line. Two plain event instances allow it; adding one pattern instance
// refuses it.
void EventsTimelineModuleView::_updateMergeSelectionAllowed()
{
    bool allowed = false;
    if (_currentTimeline) {
        bool refused = false;
        int counted = 0;
        for (AbstractLine* line : _lines()) {
            // The breaks below leave only the inner loop, so this one ends the walk over the
            // lines.
            if (refused)
                break;
            if (auto* eventLine = qobject_cast<EventLine*>(line)) {
                for (EventInstance* instance : eventLine->instancesList()) {
                    if (!instance->selected())
                        continue;
                    Event* event = instance->baseEvent();
                    // An instance whose event or triggering is null is not refused and still
                    // counts.
                    if (event && event->triggering()
                        && event->triggering()->temporality() == Temporality::PERMANENT) {
                        refused = true;
                        break;
                    }
                    ++counted;
                }
            } else {
                for (AbstractTimelineInstance* instance : instancesOf(line)) {
                    if (instance->selected()) {
                        refused = true;
                        break;
                    }
                }
            }
        }
        allowed = !refused && counted >= 2;
    }
    setmergeSelectionAllowed(allowed);
    // Emitted even when the flag keeps its value: going from two selected instances to three
    // changes the selection but not the flag.
    Q_EMIT forceSelectionUpdateChanged();
}

// Collects in line order, and from event lines only. The conditions on count and permanence are
// worked out in _updateMergeSelectionAllowed and are not tested again here.
void EventsTimelineModuleView::mergeSelection()
{
    if (!_currentTimeline)
        return;
    QList<EventInstance*> collected;
    for (AbstractLine* line : _lines()) {
        if (auto* eventLine = qobject_cast<EventLine*>(line)) {
            for (EventInstance* instance : eventLine->instancesList()) {
                if (instance->selected())
                    collected.append(instance);
            }
        }
    }
    EventsTimeline::instance()->mergeEventsIntoNewPattern(_currentTimeline, collected);
}
