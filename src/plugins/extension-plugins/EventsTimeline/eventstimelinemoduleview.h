// The controller of one events-and-timeline window: its size, the timeline it shows, its time
// scale, the selection rules of instances and the merge of selected event instances into a new
// pattern; beside it the drag payload of an event or pattern and the proxies of the window.
#pragma once

#include <QMimeData>
#include <QPointer>
#include <QQuickItem>

#include "base/ZkConcatenateListsProxyModel.h"
#include "base/ZkSortFilterProxyModel.h"
#include "eventstimeline/abstracttimelineitem.h"
#include "eventstimeline/timeline.h"
#include "plugins/arbelomodule.h"
#include "timelinebackgrounditem.h"

class AbstractTimelineInstance;
class EventInstance;

// Events and patterns of the events panel (reference events left out), by order id.
class EventsPatternsSortFilter : public ZkSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit EventsPatternsSortFilter(QObject* parent = nullptr);

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const override;
};

// The event and pattern lines of a timeline (a pattern row shows its reference events itself).
class AbstractLineSortFilter : public ZkSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit AbstractLineSortFilter(QObject* parent = nullptr);

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const override;
};

// The drag data of an event or a pattern: understood by its own timeline line and by system
// views (an event tool instance naming it).
class EventOrPatternMimeDataItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AbstractTimelineItem* eventOrPattern READ eventOrPattern WRITE seteventOrPattern
                   NOTIFY eventOrPatternChanged)
    Q_PROPERTY(QMimeData* mimeData READ mimeData NOTIFY mimeDataChanged)

public:
    explicit EventOrPatternMimeDataItem(QObject* parent = nullptr);
    ~EventOrPatternMimeDataItem() override;

    AbstractTimelineItem* eventOrPattern() const { return _eventOrPattern; }
    void seteventOrPattern(AbstractTimelineItem* value);
    QMimeData* mimeData() const { return _mimeData; }
    // Runs a drag of a copy of the payload out of the window (the item's rendering as its image);
    // false when there is nothing to drag or another drag runs.
    Q_INVOKABLE bool startDrag(QQuickItem* item, const QPointF& hotspot);

Q_SIGNALS:
    void eventOrPatternChanged();
    void mimeDataChanged();

private Q_SLOTS:
    void _updateMimeData();

private:
    void _install(QMimeData* data);

    QPointer<AbstractTimelineItem> _eventOrPattern;
    QPointer<QMimeData> _mimeData;
};

class EventsTimelineModuleView : public ArbeloModule
{
    Q_OBJECT
    Q_PROPERTY(double width READ width WRITE setwidth NOTIFY widthChanged)
    Q_PROPERTY(double height READ height WRITE setheight NOTIFY heightChanged)
    Q_PROPERTY(Timeline* currentTimeline READ currentTimeline WRITE setcurrentTimeline NOTIFY currentTimelineChanged)
    Q_PROPERTY(bool mergeSelectionAllowed READ mergeSelectionAllowed WRITE setmergeSelectionAllowed
                   NOTIFY mergeSelectionAllowedChanged)
    Q_PROPERTY(ZkConcatenateListsProxyModel* eventsAndPatterns READ eventsAndPatterns CONSTANT)
    Q_PROPERTY(EventsPatternsSortFilter* sortedEventsPatterns READ sortedEventsPatterns CONSTANT)
    Q_PROPERTY(bool forceSelectionUpdate READ forceSelectionUpdate NOTIFY forceSelectionUpdateChanged)
    Q_PROPERTY(TimelineBackgroundItem* timelineBackgroundItem READ timelineBackgroundItem
                   WRITE settimelineBackgroundItem NOTIFY timelineBackgroundItemChanged)
    // The marks of planned executions and each line's order id and number of instances: shown by
    // default in debug builds only.
    Q_PROPERTY(bool showsPlannedExecutions READ showsPlannedExecutions WRITE setshowsPlannedExecutions
                   NOTIFY showsPlannedExecutionsChanged)

public:
    bool showsPlannedExecutions() const { return _showsPlannedExecutions; }
    void setshowsPlannedExecutions(bool value)
    {
        if (_showsPlannedExecutions == value)
            return;
        _showsPlannedExecutions = value;
        Q_EMIT showsPlannedExecutionsChanged();
    }

    explicit EventsTimelineModuleView(QObject* parent = nullptr);
    ~EventsTimelineModuleView() override;

    double width() const { return _width; }
    void setwidth(double value);
    double height() const { return _height; }
    void setheight(double value);
    Timeline* currentTimeline() const { return _currentTimeline; }
    void setcurrentTimeline(Timeline* value);
    bool mergeSelectionAllowed() const { return _mergeSelectionAllowed; }
    void setmergeSelectionAllowed(bool value);
    ZkConcatenateListsProxyModel* eventsAndPatterns() { return &_eventsAndPatterns; }
    EventsPatternsSortFilter* sortedEventsPatterns() { return &_sortedEventsPatterns; }
    TimelineBackgroundItem* timelineBackgroundItem() const { return _timelineBackgroundItem; }
    void settimelineBackgroundItem(TimelineBackgroundItem* value);

    Q_INVOKABLE bool singleInstanceSelected(AbstractTimelineInstance* instance, bool qmlFakeParam = false) const;
    Q_INVOKABLE bool forceSelectionUpdate() const { return false; }
    Q_INVOKABLE qint64 itemAtIndex(qint64 index) const;
    qint64 indexOfItem(qint64 orderId) const;

public Q_SLOTS:
    void deselectAllInstances();
    void selectWholeLine(AbstractLine* line);
    void addWholeLineToSelection(AbstractLine* line);
    void toggleSingleInstanceSelection(AbstractTimelineInstance* instance);
    void toggleInstanceToSelection(AbstractTimelineInstance* instance);
    void mergeSelection();

Q_SIGNALS:
    void showsPlannedExecutionsChanged();
    void widthChanged();
    void heightChanged();
    void currentTimelineChanged();
    void mergeSelectionAllowedChanged();
    void forceSelectionUpdateChanged();
    void timelineBackgroundItemChanged();

private Q_SLOTS:
    void _updateMergeSelectionAllowed();

private:
    QList<AbstractLine*> _lines() const;
    int _selectedCount() const;
    QList<AbstractTimelineInstance*> _deselectableInstances() const;

    double _width = 1128;
    double _height = 638;
    QPointer<Timeline> _currentTimeline;
    bool _mergeSelectionAllowed = false;
#ifdef QT_DEBUG
    bool _showsPlannedExecutions = true;
#else
    bool _showsPlannedExecutions = false;
#endif
    ZkConcatenateListsProxyModel _eventsAndPatterns;
    EventsPatternsSortFilter _sortedEventsPatterns;
    QPointer<TimelineBackgroundItem> _timelineBackgroundItem;
};
