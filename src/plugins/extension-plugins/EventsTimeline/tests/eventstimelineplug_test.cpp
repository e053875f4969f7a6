// The events-and-timeline plug-in: the time scale (steps, ticks, conversions, dashes), the
// selection and merge rules of the module view, the drag payload, the plug-in file with the
// document's section and life cycle, and the window under a private X server: an event dropped on
// its line, a wheel zoom, a play.
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QMimeData>
#include <QPointingDevice>
#include <QPluginLoader>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QScreen>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include "arbeloframework_test_support.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "dragndrop/dragndropmanager.h"
#include "dragndrop/dragndroputils.h"
#include "eventstimeline/condition.h"
#include "eventstimeline/effect.h"
#include "eventstimeline/event.h"
#include "eventstimeline/eventinstance.h"
#include "eventstimeline/eventline.h"
#include "eventstimeline/eventstimeline.h"
#include "eventstimeline/pattern.h"
#include "eventstimeline/patternline.h"
#include "eventstimeline/timelinedragndropmanager.h"
#include "eventstimelinemoduleview.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/arbelomoduleplugin.h"
#include "plugins/arbelomodulewindows.h"
#include "systemview/workspacedroparea.h"
#include "timelinebackgrounditem.h"
#include "timelineinstancespan.h"
#include "undoredo/undoredo.h"
#include "window/ui_window_test_support.h"
#include "x11_test_input.h"

using ArbeloFrameworkTest::waitUntil;

namespace {

QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// The polish step of the scale, reachable from the tests.
class Scale : public TimelineBackgroundItem
{
public:
    void polishNow() { updatePolish(); }
    void resize(double w, double h) { setSize(QSizeF(w, h)); }
};

ArbeloModulePlugin* plugin()
{
    static QPluginLoader loader(QStringLiteral(EVENTSTIMELINEPLUG_FILE));
    return qobject_cast<ArbeloModulePlugin*>(loader.instance());
}

// Three immediate events, a duration one, a permanent one and a pattern of the first two, placed
// on the timeline "main".
const char* const MODEL = R"({
  "events":[{"name":"a","orderId":1},{"name":"b","orderId":2},{"name":"c","orderId":3},
            {"name":"d","orderId":4,"triggering":{"temporality":"DURATION","duration":3000}},
            {"name":"perm","orderId":5,"triggering":{"temporality":"PERMANENT"}}],
  "patterns":[{"name":"p","orderId":6,"masterPattern":[{"refId":1,"startTime":0},{"refId":2,"startTime":400}]}],
  "timelines":[{"name":"main","order":0,
    "eventInstances":[{"refId":1,"startTime":1000},{"refId":1,"startTime":8000},{"refId":2,"startTime":2000},
                      {"refId":3,"startTime":3000},{"refId":4,"startTime":4000},{"refId":5,"startTime":5000}],
    "patternInstances":[{"refId":6,"startTime":20000,"eventInstances":[{"refId":1,"startTime":20000},
                                                                       {"refId":2,"startTime":20400}]}]}]})";

class TimelineWindowModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plugin());
        handler->clearCurrentDocument();
        registry->clear();
        handler->setdocument(handler->createEmptySystemDocument());
        QList<JsonDocumentError> errors;
        plugin()->loadFromJson(json(MODEL), errors);
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.first().message());
        plugin()->onSystemDocumentReady();
        UndoRedo::instance()->clear();
        view = std::make_unique<EventsTimelineModuleView>();
        timeline = view->currentTimeline();
        ASSERT_TRUE(timeline);
    }

    void TearDown() override
    {
        view.reset();
        UndoRedo::instance()->clear();
        registry->clear();
        handler->clearCurrentDocument();
    }

    EventLine* eventLine(qint64 eventId) const { return timeline->getEventLine(registry->getEvent(eventId)); }
    EventInstance* instanceAt(qint64 eventId, qint64 time) const
    {
        return eventLine(eventId)->getEventInstanceAtTime(time);
    }
    PatternLine* patternLine() const { return timeline->getPatternLine(registry->patterns().first()); }

    // Names of the selected instances ("a@1000", "p@20000", "ref a@20000").
    QStringList selection() const
    {
        QStringList names;
        for (AbstractLine* line : timeline->linesList()) {
            if (auto* events = qobject_cast<EventLine*>(line)) {
                for (EventInstance* instance : events->instancesList())
                    if (instance->selected())
                        names << QStringLiteral("%1@%2").arg(events->baseEvent()->name()).arg(instance->startTime());
            } else if (auto* patterns = qobject_cast<PatternLine*>(line)) {
                for (PatternInstance* instance : patterns->instances().toList())
                    if (instance->selected())
                        names << QStringLiteral("p@%1").arg(instance->startTime());
            } else if (auto* references = qobject_cast<ReferenceEventLine*>(line)) {
                for (ReferenceEventInstance* instance : references->instances().toList())
                    if (instance->selected())
                        names << QStringLiteral("ref@%1").arg(instance->startTime());
            }
        }
        names.sort();
        return names;
    }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    EventsTimeline* registry = EventsTimeline::instance();
    std::unique_ptr<EventsTimelineModuleView> view;
    Timeline* timeline = nullptr;
};

} // namespace

// --- Time scale ---------------------------------------------------------------------------------

TEST(TimelineScale, ChoosesTheShortestStepWhoseWholeStepsAreFartherApartThanTheMinimum)
{
    struct Case {
        double contentWidth;
        qint64 endTime;
        double minimum;
        TimeStep::Value step;
        double distance;
        double msPerPixel;
    };
    const Case cases[] = {
        // The window's settings: 120 s over 1000 px, 120 px apart at least: half minutes, 250 px apart.
        {1000, 120000, 120, TimeStep::HALF_MINUTE, 250, 120},
        {20000, 120000, 120, TimeStep::SEC, 1000. / 120000 * 20000, 6},
        // The model one step long: that step is skipped (X equals the minimum), the next one taken.
        {45, 60000, 40, TimeStep::FIVE_MINUTES, 300000. / 60000 * 45, 60000. / 45},
        {1000, 60000, 40, TimeStep::FIVE_SECS, 5000. / 60000 * 1000, 60},
        // Far beyond 24.8 days: 64-bit times keep their meaning.
        {1000, 40LL * 86400000, 40, TimeStep::EIGHTH_MONTH, 3. / 40 * 1000, 40. * 86400000 / 1000},
        {2000, 40LL * 86400000, 40, TimeStep::DAY, 1. / 40 * 2000, 40. * 86400000 / 2000},
        // Nothing up to a month is far enough apart: nothing changes.
        {10, 10LL * 30 * 86400000, 40, TimeStep::MINUTE, 40, -1},
        // No content or no model length: the defaults stay.
        {0, 120000, 40, TimeStep::MINUTE, 40, -1},
        {1000, 0, 40, TimeStep::MINUTE, 40, -1},
    };
    for (const Case& c : cases) {
        Scale scale;
        scale.setdistanceMinBetweenTwoTicks(c.minimum);
        scale.setendTimeModel(c.endTime);
        scale.setcontentWidth(c.contentWidth);
        const QString what = QStringLiteral("%1 px, %2 ms").arg(c.contentWidth).arg(c.endTime);
        EXPECT_EQ(scale.currentTimeStep(), c.step) << qPrintable(what);
        EXPECT_DOUBLE_EQ(scale.currentDistanceBetweenTwoTicks(), c.distance) << qPrintable(what);
        EXPECT_DOUBLE_EQ(scale.currentMSecsPerPixel(), c.msPerPixel) << qPrintable(what);
    }
}

TEST(TimelineScale, TicksConversionsLabelsAndDashes)
{
    Scale scale;
    scale.resize(1000, 100);
    scale.setdistanceMinBetweenTwoTicks(120);
    scale.setendTimeModel(120000);
    scale.setcontentWidth(1000);
    scale.setcontentX(0);
    scale.polishNow();
    // Half-minute steps: a tick every 3 s (25 px), a major one every 30 s.
    const QList<TimelineTickmark*> ticks = scale.tickmarks();
    ASSERT_EQ(ticks.size(), 40);
    EXPECT_DOUBLE_EQ(ticks.first()->position(), 25);
    EXPECT_EQ(ticks.first()->dateTime(), 3000);
    EXPECT_FALSE(ticks.first()->isMajorMark());
    EXPECT_TRUE(ticks.at(9)->isMajorMark());
    EXPECT_EQ(ticks.at(9)->dateTime(), 30000);
    EXPECT_EQ(scale.viewPortEndDateTime(), 120000);

    // Zoomed in to 5 s steps and scrolled: the first tick is one sub-step (500 ms) after the start
    // rounded down; back to 0 at once. Every recompute makes the marks again: the former ones are
    // destroyed.
    QPointer<TimelineTickmark> former(ticks.first());
    scale.setcontentWidth(4000);
    scale.setcontentX(1010);
    scale.polishNow();
    EXPECT_EQ(scale.viewPortStartDateTime(), 30300);
    EXPECT_EQ(scale.currentTimeStep(), TimeStep::FIVE_SECS);
    EXPECT_TRUE(former.isNull());
    EXPECT_EQ(scale.tickmarks().first()->dateTime(), 30500);
    // Fewer marks in a narrower item.
    const qsizetype zoomedIn = scale.tickmarks().size();
    scale.resize(500, 100);
    scale.polishNow();
    EXPECT_LT(scale.tickmarks().size(), zoomedIn);
    EXPECT_EQ(scale.tickmarks().first()->dateTime(), 30500);
    EXPECT_LE(scale.tickmarks().last()->position(), 500);
    scale.setcontentX(0);
    EXPECT_EQ(scale.viewPortStartDateTime(), 0);

    const struct {
        double pixels, perPixel;
        qint64 ms;
    } conversions[] = {{2.5, 1.0, 3}, {-2.5, 1.0, -3}, {100, 120, 12000}, {1e9, 4e6, 4000000000000000LL}};
    for (const auto& c : conversions)
        EXPECT_EQ(scale.convertPixelsToMSecs(c.pixels, c.perPixel), c.ms) << c.pixels;
    EXPECT_DOUBLE_EQ(scale.convertMSecsToPixels(60000, scale.currentMSecsPerPixel()), 2000);
    EXPECT_DOUBLE_EQ(Scale().convertMSecsToPixels(60000, 30), -1);
    EXPECT_EQ(scale.displayTimeMarkLabel(0), QStringLiteral("00:00"));
    EXPECT_EQ(scale.displayTimeMarkLabel(61000), QStringLiteral("01:01"));
    EXPECT_EQ(scale.displayTimeMarkLabel(3723000), QStringLiteral("62:03"));
    EXPECT_EQ(scale.roundTimeDownWithCurrentTimeStep(4321), 4000);
    EXPECT_EQ(scale.roundTimeDownWithCurrentTimeStep(-1), -1);
    scale.setticksWidth(-3);
    EXPECT_EQ(scale.ticksWidth(), 0);
}

// An instance's place follows its start, its length and the zoom, without script: a diamond is
// centred on its start, a bar starts there, as long as its length (8 px at least) or up to the end
// of its line; while held it keeps its x until relaid out.
TEST(TimelineScale, InstancesFollowTheZoomAndTheirLine)
{
    Scale scale;
    scale.resize(1200, 100);
    scale.setendTimeModel(120000);
    scale.setcontentWidth(1200); // 100 ms a pixel
    QQuickItem line;
    line.setWidth(1200);
    const struct {
        const char* what;
        double startMs, lengthMs;
        bool diamond;
        double x, width;             // at 100 ms a pixel
        double zoomedX, zoomedWidth; // at 50 ms a pixel, the line 2400 wide
    } cases[] = {
        {"diamond", 5000, -1, true, 42, 16, 92, 16},
        {"bar of 3 s", 10000, 3000, false, 100, 30, 200, 60},
        {"bar shorter than 8 px", 20000, 300, false, 200, 8, 400, 8},
        {"bar to the end of its line", 60000, -1, false, 600, 600, 1200, 1200},
        {"bar past the end of its line", 125000, -1, false, 1250, 8, 2500, 8},
    };
    std::vector<std::unique_ptr<TimelineInstanceSpan>> spans;
    for (const auto& c : cases) {
        auto span = std::make_unique<TimelineInstanceSpan>();
        span->setParentItem(&line);
        span->setstartMs(c.startMs);
        span->setlengthMs(c.lengthMs);
        span->setdiamond(c.diamond);
        // Without a scale: at 0, 8 pixels (16 for a diamond, centred on 0).
        EXPECT_DOUBLE_EQ(span->x(), c.diamond ? -8 : 0) << c.what;
        EXPECT_DOUBLE_EQ(span->width(), c.diamond ? 16 : 8) << c.what;
        span->setscale_(&scale);
        EXPECT_DOUBLE_EQ(span->x(), c.x) << c.what;
        EXPECT_DOUBLE_EQ(span->width(), c.width) << c.what;
        spans.push_back(std::move(span));
    }
    // The first one held (dragged to 300): the zoom leaves its x alone, until relaid out.
    spans.front()->setheld(true);
    spans.front()->setX(300);
    scale.setcontentWidth(2400);
    line.setWidth(2400);
    EXPECT_DOUBLE_EQ(spans.front()->perPixel(), 50);
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_DOUBLE_EQ(spans[i]->x(), i == 0 ? 300 : cases[i].zoomedX) << cases[i].what;
        EXPECT_DOUBLE_EQ(spans[i]->width(), cases[i].zoomedWidth) << cases[i].what;
    }
    spans.front()->setheld(false);
    EXPECT_DOUBLE_EQ(spans.front()->x(), 300);
    spans.front()->relayout();
    EXPECT_DOUBLE_EQ(spans.front()->x(), cases[0].zoomedX);
    // A moved start moves it; a shorter line shortens the bar that runs to its end.
    spans[1]->setstartMs(20000);
    EXPECT_DOUBLE_EQ(spans[1]->x(), 400);
    line.setWidth(1500);
    EXPECT_DOUBLE_EQ(spans[3]->width(), 300);
    // The scale gone: back to 0 and 8 pixels, nothing dangling.
    spans[2]->setscale_(nullptr);
    EXPECT_DOUBLE_EQ(spans[2]->x(), 0);
    EXPECT_DOUBLE_EQ(spans[2]->width(), 8);
}

// --- Selection and merge rules --------------------------------------------------------------

TEST_F(TimelineWindowModel, SelectionGesturesFollowTheRules)
{
    EventLine* lineA = eventLine(1);
    // A line selected twice: all of it, then nothing.
    view->selectWholeLine(lineA);
    EXPECT_EQ(selection(), QStringList({"a@1000", "a@8000"}));
    view->selectWholeLine(lineA);
    EXPECT_TRUE(selection().isEmpty());
    // A fully selected line while another line has one selected instance: exactly the first line.
    view->addWholeLineToSelection(lineA);
    view->toggleInstanceToSelection(instanceAt(2, 2000));
    view->selectWholeLine(lineA);
    EXPECT_EQ(selection(), QStringList({"a@1000", "a@8000"}));
    // Plain click on one of several selected: it alone; again: nothing.
    view->toggleInstanceToSelection(instanceAt(3, 3000));
    view->toggleSingleInstanceSelection(instanceAt(1, 8000));
    EXPECT_EQ(selection(), QStringList({"a@8000"}));
    EXPECT_TRUE(view->singleInstanceSelected(instanceAt(1, 8000)));
    view->toggleSingleInstanceSelection(instanceAt(1, 8000));
    EXPECT_TRUE(selection().isEmpty());
    // A pattern line selected with its instance; deselecting clears reference instances too.
    view->selectWholeLine(patternLine());
    EXPECT_EQ(selection(), QStringList({"p@20000"}));
    patternLine()->instances().at(0)->eventInstances().first()->setselected(true);
    view->deselectAllInstances();
    EXPECT_TRUE(selection().isEmpty());
}

TEST_F(TimelineWindowModel, MergeIsOfferedForTwoOrMoreNonPermanentEventInstancesOnly)
{
    struct Case {
        const char* what;
        QList<std::pair<qint64, qint64>> events; // (event id, start time)
        bool withPattern;
        bool allowed;
    };
    const Case cases[] = {
        {"three immediate on three lines", {{1, 1000}, {2, 2000}, {3, 3000}}, false, true},
        {"a duration one with an immediate one", {{4, 4000}, {1, 8000}}, false, true},
        {"plus a permanent one", {{1, 1000}, {2, 2000}, {3, 3000}, {5, 5000}}, false, false},
        {"two with a pattern instance", {{1, 1000}, {2, 2000}}, true, false},
        {"one alone", {{1, 1000}}, false, false},
        {"none", {}, false, false},
    };
    for (const Case& c : cases) {
        view->deselectAllInstances();
        for (const auto& [id, time] : c.events)
            view->toggleInstanceToSelection(instanceAt(id, time));
        if (c.withPattern)
            view->toggleInstanceToSelection(patternLine()->instances().at(0));
        EXPECT_EQ(view->mergeSelectionAllowed(), c.allowed) << c.what;
    }
}

TEST_F(TimelineWindowModel, MergingIsOneUndoStepAndUndoRestoresTheSectionExactly)
{
    const QJsonObject before = registry->exportToJson();
    view->toggleInstanceToSelection(instanceAt(1, 1000));
    view->toggleInstanceToSelection(instanceAt(3, 3000));
    ASSERT_TRUE(view->mergeSelectionAllowed());
    view->mergeSelection();
    ASSERT_EQ(UndoRedo::instance()->count(), 1);
    EXPECT_EQ(registry->patterns().size(), 2);
    UndoRedo::instance()->undo();
    EXPECT_EQ(registry->exportToJson(), before);
    UndoRedo::instance()->redo();
    EXPECT_EQ(registry->patterns().size(), 2);
}

TEST_F(TimelineWindowModel, PanelOrderAndDragPayloads)
{
    QStringList names;
    for (qsizetype i = 0; i < view->sortedEventsPatterns()->count(); ++i)
        names << qobject_cast<AbstractTimelineItem*>(view->sortedEventsPatterns()->get(i))->name();
    EXPECT_EQ(names, QStringList({"a", "b", "c", "d", "perm", "p"}));
    EXPECT_EQ(view->itemAtIndex(5), 6);
    EXPECT_EQ(view->indexOfItem(3), 2);
    EXPECT_EQ(view->indexOfItem(99), -1);

    EventOrPatternMimeDataItem payload;
    QSignalSpy changes(&payload, &EventOrPatternMimeDataItem::mimeDataChanged);
    const struct {
        AbstractTimelineItem* item;
        const char* own;
        const char* tool;
    } cases[] = {
        {registry->getEvent(2), R"({"event":2})", R"({"data":{"event":2},"tool":"com.ruvidevi.arbelo.tool.event"})"},
        {registry->patterns().first(), R"({"pattern":6})",
         R"({"data":{"pattern":6},"tool":"com.ruvidevi.arbelo.tool.event"})"},
    };
    for (const auto& c : cases) {
        payload.seteventOrPattern(c.item);
        QMimeData* data = payload.mimeData();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->data(TimelineDragNDropManager::EVENTORPATTERN_MIMETYPE), QByteArray(c.own));
        EXPECT_EQ(QJsonDocument::fromJson(data->data(DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE)).object(), json(c.tool));
        EXPECT_FALSE(data->hasText());
        // Its own line accepts it; the line of another item refuses it.
        TimelineDragNDropManager* own = c.item == registry->patterns().first()
                                            ? patternLine()->dragNDropManager()
                                            : eventLine(2)->dragNDropManager();
        EXPECT_TRUE(own->canHandleMimeData(data));
        EXPECT_FALSE(eventLine(1)->dragNDropManager()->canHandleMimeData(data));
        // A system view asks for an event tool instance naming it.
        DragNDropManager viewDrop;
        QSignalSpy tool(&viewDrop, &DragNDropManager::createToolInstance);
        viewDrop.handleMimeData(data, 10, 20);
        ASSERT_EQ(tool.size(), 1);
        EXPECT_EQ(tool.first().at(2).toString(), ReservedAgentAndToolFamilies::EVENT);
        EXPECT_EQ(tool.first().at(3).toJsonObject(), json(c.tool).value("data").toObject());
    }
    QPointer<QMimeData> last = payload.mimeData();
    payload.seteventOrPattern(nullptr);
    EXPECT_TRUE(last.isNull());
    EXPECT_EQ(payload.mimeData(), nullptr);
    EXPECT_EQ(changes.size(), 3);
}

// The shown timeline deleted: the window shows none until the number of timelines changes again,
// then the first one. A window that goes away stops the player and leaves nothing selected.
TEST_F(TimelineWindowModel, AWindowLosesItsTimelineAndStopsThePlayerWhenItGoes)
{
    registry->createEmptyTimeline(QStringLiteral("second"));
    ASSERT_EQ(registry->timelines().size(), 2);
    EXPECT_EQ(view->currentTimeline(), timeline);
    QSignalSpy changes(view.get(), &EventsTimelineModuleView::currentTimelineChanged);
    registry->deleteTimelineAction(timeline);
    ASSERT_TRUE(waitUntil([&] { return view->currentTimeline() == nullptr; }));
    EXPECT_GE(changes.size(), 1);
    EXPECT_EQ(registry->timelines().size(), 1);
    registry->createEmptyTimeline(QStringLiteral("third"));
    ASSERT_EQ(registry->timelines().size(), 2);
    EXPECT_EQ(view->currentTimeline(), registry->timelines().first());
    EXPECT_EQ(view->currentTimeline()->name(), QStringLiteral("second"));

    // Back to the first timeline, playing with an instance selected; the window goes.
    UndoRedo::instance()->undo();
    UndoRedo::instance()->undo();
    ASSERT_TRUE(waitUntil([&] { return registry->timelines().size() == 2; }));
    view = std::make_unique<EventsTimelineModuleView>();
    timeline = view->currentTimeline();
    ASSERT_TRUE(timeline && timeline->getEventLine(registry->getEvent(1)));
    view->toggleSingleInstanceSelection(instanceAt(1, 1000));
    ASSERT_TRUE(instanceAt(1, 1000)->selected());
    registry->startTimer(timeline);
    ASSERT_TRUE(registry->timerRunning());
    view.reset();
    EXPECT_FALSE(registry->timerRunning());
    EXPECT_FALSE(instanceAt(1, 1000)->selected());
}

// --- Plug-in and document ---------------------------------------------------------------------

TEST_F(TimelineWindowModel, PluginFileSectionAndLifeCycle)
{
    QPluginLoader loader(QStringLiteral(EVENTSTIMELINEPLUG_FILE));
    const QJsonObject metaData = loader.metaData();
    EXPECT_EQ(metaData.value("IID").toString(), QStringLiteral("io.tessmark.ArbeloModulePluginInterface/1.0"));
    EXPECT_EQ(metaData.value("className").toString(), QStringLiteral("EventsTimelinePlugin"));
    EXPECT_EQ(metaData.value("MetaData").toObject(), json(R"({"Keys":[]})"));
    EXPECT_EQ(plugin(), qobject_cast<ArbeloModulePlugin*>(loader.instance()));
    EXPECT_EQ(plugin()->uuid(), QStringLiteral("com.ruvidevi.arbelo.extension.eventstimeline"));
    EXPECT_EQ(plugin()->jsonTag(), QStringLiteral("eventsTimeline"));
    EXPECT_EQ(plugin()->modulesMenuLabel(), QStringLiteral("Events & Timeline"));

    // Saved under "extensions"."eventsTimeline", read back the same.
    const QJsonObject saved = plugin()->exportToJson();
    plugin()->onSystemDocumentCleared();
    EXPECT_TRUE(registry->timelines().isEmpty());
    QList<JsonDocumentError> errors;
    plugin()->loadFromJson(saved, errors);
    plugin()->onSystemDocumentReady();
    EXPECT_EQ(plugin()->exportToJson(), saved);

    // Clearing while playing stops the player first; sleep stops it and waking does not restart it.
    registry->startTimer(registry->timelines().first());
    ASSERT_TRUE(registry->timerRunning());
    plugin()->onSystemSleep();
    EXPECT_FALSE(registry->timerRunning());
    plugin()->onSystemWake();
    EXPECT_FALSE(registry->timerRunning());
    registry->startTimer(registry->timelines().first());
    plugin()->onSystemDocumentCleared();
    EXPECT_FALSE(registry->timerRunning());
    EXPECT_TRUE(registry->events().isEmpty());

    // A document without the section gets exactly one empty timeline; a second ready adds none.
    plugin()->onSystemDocumentReady();
    plugin()->onSystemDocumentReady();
    ASSERT_EQ(registry->timelines().size(), 1);
    EXPECT_EQ(registry->timelines().first()->name(), QStringLiteral("Timeline_1"));
}

// --- The window ---------------------------------------------------------------------------------

namespace {

// The first item, in depth order from `item`, that `accepts`.
QQuickItem* findItemWhere(QQuickItem* item, const std::function<bool(QQuickItem*)>& accepts)
{
    if (!item)
        return nullptr;
    if (accepts(item))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItemWhere(child, accepts))
            return found;
    return nullptr;
}

QQuickItem* findItemIn(QQuickItem* item, const QString& name)
{
    return findItemWhere(item, [&](QQuickItem* candidate) { return candidate->objectName() == name; });
}

int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// A drag of the payload entering the window, moving to the point and dropped there.
void dropAt(QQuickWindow* window, QMimeData* data, QPoint point)
{
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
}

} // namespace

TEST_F(TimelineWindowModel, TheWindowTakesDropsZoomsWithTheWheelAndPlays)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    UiTest::registeredEngine();
    view.reset();
    plugin()->open();
    ASSERT_EQ(plugin()->instances().size(), 1);
    auto* viewInstance = qobject_cast<ArbeloModuleQuickViewInstance*>(plugin()->instances().first());
    ASSERT_TRUE(viewInstance);
    QPointer<ArbeloModuleQuickWindow> window = viewInstance->window();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->title(), QStringLiteral("Events & Timeline"));
    QQuickItem* root = window->contentItem();
    // The plug-in file holds its own copy of the scale's class: read it through its properties.
    QQuickItem* scaleItem = findItemIn(root, "timelineBackground");
    ASSERT_TRUE(scaleItem);
    struct {
        QQuickItem* item;
        double currentMSecsPerPixel() const { return item->property("currentMSecsPerPixel").toDouble(); }
        double contentWidth() const { return item->property("contentWidth").toDouble(); }
        double contentX() const { return item->property("contentX").toDouble(); }
        int currentTimeStep() const { return item->property("currentTimeStep").toInt(); }
        bool hasTicks() const
        {
            auto* ticks = item->property("tickmarks").value<AbstractZkCustomItemListModel*>();
            return ticks && ticks->count() > 0;
        }
        qint64 convertPixelsToMSecs(double x, double perPixel) const { return qint64(std::llround(x * perPixel)); }
    } scaleProbe{scaleItem}, *scale = &scaleProbe;
    ASSERT_TRUE(waitUntil([&] { return scale->currentMSecsPerPixel() > 0 && scale->hasTicks(); }));
    QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-window"));
    EXPECT_GT(colourCount(image), 12);

    // Event "c" dropped on its own line at 60 s: one instance there, one undo step; on the line of
    // "a" nothing happens.
    QQuickItem* lineC = findItemIn(root, "line_c");
    QQuickItem* lineA = findItemIn(root, "line_a");
    ASSERT_TRUE(lineC && lineA);
    EventOrPatternMimeDataItem payload;
    payload.seteventOrPattern(registry->getEvent(3));
    const double x60 = 60000 / scale->currentMSecsPerPixel();
    const QPoint onC = lineC->mapToScene(QPointF(x60, lineC->height() / 2)).toPoint();
    const qint64 expected = scale->convertPixelsToMSecs(lineC->mapFromScene(onC).x(), scale->currentMSecsPerPixel());
    const int before = int(eventLine(3)->instancesList().size());
    dropAt(window, payload.mimeData(), onC);
    ASSERT_TRUE(waitUntil([&] { return eventLine(3)->instancesList().size() == before + 1; }));
    EXPECT_TRUE(eventLine(3)->getEventInstanceAtTime(expected));
    EXPECT_EQ(UndoRedo::instance()->count(), 1);
    const int onA = int(eventLine(1)->instancesList().size());
    dropAt(window, payload.mimeData(), lineA->mapToScene(QPointF(x60, lineA->height() / 2)).toPoint());
    QTest::qWait(50);
    EXPECT_EQ(eventLine(1)->instancesList().size(), onA);
    EXPECT_EQ(eventLine(3)->instancesList().size(), before + 1);

    // Wheel away from the user zooms in around the pointer; towards the user back to the floor.
    QQuickItem* area = findItemIn(root, "timelineArea");
    const QPoint pointer = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    const double width0 = scale->contentWidth();
    const int step0 = scale->currentTimeStep();
    for (int i = 0; i < 40; ++i) {
        QWheelEvent wheel(pointer, window->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
    }
    ASSERT_TRUE(waitUntil([&] { return scale->contentWidth() > width0 * 5; }));
    EXPECT_LT(scale->currentTimeStep(), step0);
    EXPECT_GT(scale->contentX(), 0);
    QTest::qWait(50);
    // The instances followed: a diamond centred on its start, a bar from it, as long as its
    // duration or up to the end of its line.
    for (const char* name : {"line_a", "line_d", "line_perm"}) {
        QQuickItem* line = findItemIn(root, name);
        ASSERT_TRUE(line) << name;
        const double perPixel = scale->currentMSecsPerPixel();
        int seen = 0;
        for (QQuickItem* item : line->childItems()) {
            if (!item->objectName().startsWith(QStringLiteral("instance_")))
                continue;
            ++seen;
            const double startX = item->property("startMs").toDouble() / perPixel;
            const double lengthMs = item->property("lengthMs").toDouble();
            if (item->property("diamond").toBool()) {
                EXPECT_NEAR(item->x(), startX - 8, 1e-6) << name;
                continue;
            }
            EXPECT_NEAR(item->x(), startX, 1e-6) << name;
            EXPECT_NEAR(item->width(), std::max(8.0, lengthMs >= 0 ? lengthMs / perPixel : line->width() - startX), 1e-6)
                << name;
        }
        EXPECT_GT(seen, 0) << name;
    }
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-window-zoomed"));
    EXPECT_GT(colourCount(image), 12);

    // Zoomed in, the lines scroll sideways with the scroll bar's handle dragged by the mouse; a
    // sideways wheel or the wheel with shift held zooms, as every wheel event does.
    {
        const auto sendWheel = [&](QPoint angle, Qt::KeyboardModifiers modifiers) {
            QWheelEvent wheel(pointer, window->mapToGlobal(pointer), QPoint(), angle, Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window, &wheel);
        };
        {
            const double before = scale->contentWidth();
            sendWheel(QPoint(0, 120), Qt::ShiftModifier);
            EXPECT_TRUE(waitUntil([&] { return std::abs(scale->contentWidth() - before * 1.05) < 1; }))
                << scale->contentWidth() << " from " << before;
            sendWheel(QPoint(0, -120), Qt::ShiftModifier);
            EXPECT_TRUE(waitUntil([&] { return std::abs(scale->contentWidth() - before * 1.05 * 0.95) < 1; }))
                << scale->contentWidth() << " from " << before;
        }
        const double zoomedWidth = scale->contentWidth();
        QQuickItem* bar = findItemIn(root, "linesScrollBar");
        ASSERT_TRUE(bar);
        EXPECT_TRUE(waitUntil([&] { return bar->isVisible() && bar->width() > 100; }));
        const double size = bar->property("size").toDouble();
        const double position = bar->property("position").toDouble();
        ASSERT_GT(size, 0.0);
        const QPoint handle = bar->mapToScene(QPointF(bar->width() * (position + size / 2), bar->height() / 2)).toPoint();
        const double x0 = scale->contentX();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, handle);
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(window, handle + QPoint(-10 * step, 0));
            QTest::qWait(15);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, handle + QPoint(-80, 0));
        EXPECT_TRUE(waitUntil([&] { return scale->contentX() < x0 - 40; })) << scale->contentX() << " from " << x0;
        EXPECT_EQ(scale->contentWidth(), zoomedWidth);
        image = window->grabWindow();
        UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-window-scrolled"));
        // The shown bar asks for no frames of its own once the pointer has left it.
        QTest::mouseMove(window, pointer);
        QTest::qWait(600);
        QSignalSpy idleFrames(window.data(), &QQuickWindow::frameSwapped);
        QTest::qWait(300);
        EXPECT_LE(idleFrames.count(), 1);

        // A two-finger pinch on a touchpad zooms by its factor, and wheel zooms still work after it.
        static const QPointingDevice touchpadDevice(QStringLiteral("test touchpad"), 4242, QInputDevice::DeviceType::TouchPad,
                                                    QPointingDevice::PointerType::Finger,
                                                    QInputDevice::Capability::Position | QInputDevice::Capability::Scroll, 2, 3);
        const QPointingDevice* touchpad = &touchpadDevice;
        const auto gesture = [&](Qt::NativeGestureType type, double value) {
            QNativeGestureEvent event(type, touchpad, 2, pointer, pointer, window->mapToGlobal(pointer), value, QPointF());
            QCoreApplication::sendEvent(window, &event);
        };
        const double beforePinch = scale->contentWidth();
        gesture(Qt::BeginNativeGesture, 0);
        for (int i = 0; i < 5; ++i)
            gesture(Qt::ZoomNativeGesture, 0.1);
        gesture(Qt::EndNativeGesture, 0);
        EXPECT_TRUE(waitUntil([&] { return scale->contentWidth() > beforePinch * 1.3; }))
            << scale->contentWidth() << " from " << beforePinch;
        EXPECT_TRUE(std::isfinite(scale->contentWidth()) && std::isfinite(scale->contentX()));
        const double afterPinch = scale->contentWidth();
        for (int i = 0; i < 3; ++i)
            sendWheel(QPoint(0, 120), Qt::NoModifier);
        EXPECT_TRUE(waitUntil([&] { return scale->contentWidth() > afterPinch * 1.1; })) << "a wheel zoom after the pinch";
    }
    for (int i = 0; i < 80; ++i) {
        QWheelEvent wheel(pointer, window->mapToGlobal(pointer), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
    }
    ASSERT_TRUE(waitUntil([&] { return qFuzzyCompare(scale->contentWidth(), width0); }));
    EXPECT_EQ(scale->contentX(), 0);

    // Play: the clock runs, instances ignore clicks, the add button goes; stop.
    QQuickItem* play = findItemIn(root, "playButton");
    ASSERT_TRUE(play);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      play->mapToScene(QPointF(play->width() / 2, play->height() / 2)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return registry->timerRunning() && registry->timeManager()->clock() > 100; }));
    QQuickItem* instanceItem = findItemIn(findItemIn(root, "line_a"), "instance_1000");
    ASSERT_TRUE(instanceItem);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      instanceItem->mapToScene(QPointF(instanceItem->width() / 2, instanceItem->height() / 2)).toPoint());
    EXPECT_FALSE(instanceAt(1, 1000)->selected());
    EXPECT_FALSE(findItemIn(root, "addEventButton")->isVisible());
    image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-window-playing"));
    registry->stopTimer();
    // Stopped: a click selects the instance alone.
    ASSERT_TRUE(waitUntil([&] { return !registry->timerRunning(); }));
    QTest::qWait(50);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      instanceItem->mapToScene(QPointF(instanceItem->width() / 2, instanceItem->height() / 2)).toPoint());
    EXPECT_TRUE(waitUntil([&] { return instanceAt(1, 1000)->selected(); }));

    plugin()->onApplicationAboutToQuit();
    EXPECT_TRUE(waitUntil([&] { return window.isNull(); }));
    // The window's controller went with it: nothing stays selected.
    EXPECT_FALSE(instanceAt(1, 1000)->selected());
}

namespace {

QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Lets the window lay out and draw what changed (positioners place new rows at polish time).
void settle(QQuickWindow* window)
{
    QSignalSpy frame(window, &QQuickWindow::frameSwapped);
    window->update();
    frame.wait(2000);
}

// The plug-in's window, opened as the modules menu opens it (null when it does not show).
ArbeloModuleQuickWindow* openTimelineWindow()
{
    UiTest::registeredEngine();
    plugin()->open();
    if (plugin()->instances().size() != 1)
        return nullptr;
    auto* viewInstance = qobject_cast<ArbeloModuleQuickViewInstance*>(plugin()->instances().first());
    ArbeloModuleQuickWindow* window = viewInstance ? viewInstance->window() : nullptr;
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

void clickOn(QQuickWindow* window, QQuickItem* item)
{
    ASSERT_TRUE(item);
    settle(window);
    ASSERT_TRUE(item->isVisible()) << item->objectName().toStdString();
    QTest::mouseMove(window, centreOf(item));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

// Replaces the text of a field that takes the focus: select all, delete, type, Enter.
void typeReplacing(QQuickWindow* window, QQuickItem* field, const QString& text)
{
    ASSERT_TRUE(field);
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    QTest::keyClick(window, Qt::Key_Return);
}

void typeInto(QQuickWindow* window, QQuickItem* field, const QString& text)
{
    clickOn(window, field);
    typeReplacing(window, field, text);
}

// The gesture makes one undo step: its undo gives the section back exactly, its redo the edit.
void expectOneUndoStep(const std::function<void()>& gesture, const std::function<bool()>& done)
{
    EventsTimeline* registry = EventsTimeline::instance();
    const QJsonObject before = registry->exportToJson();
    const int steps = UndoRedo::instance()->count();
    gesture();
    ASSERT_TRUE(waitUntil(done));
    QTest::qWait(20);
    EXPECT_EQ(UndoRedo::instance()->count(), steps + 1);
    const QJsonObject after = registry->exportToJson();
    UndoRedo::instance()->undo();
    EXPECT_EQ(registry->exportToJson(), before);
    UndoRedo::instance()->redo();
    EXPECT_EQ(registry->exportToJson(), after);
}

} // namespace

// The window opened from the modules menu, closed as the application closes it.
class TimelineWindow : public TimelineWindowModel
{
protected:
    void SetUp() override
    {
        TimelineWindowModel::SetUp();
        if (HasFatalFailure())
            return;
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "the window test runs under its own X server (ctest)";
        view.reset();
        window = openTimelineWindow();
        ASSERT_TRUE(window);
        root = window->contentItem();
    }
    void TearDown() override
    {
        if (window) {
            plugin()->onApplicationAboutToQuit();
            EXPECT_TRUE(waitUntil([&] { return window.isNull(); }));
        }
        TimelineWindowModel::TearDown();
    }

    QPointer<ArbeloModuleQuickWindow> window;
    QQuickItem* root = nullptr;
};

// The play belongs to the window: closing the window while the timeline plays stops it (its clock
// back at the start), and the window opened again shows it stopped.
TEST_F(TimelineWindow, ClosingTheWindowWhileItPlaysStopsThePlay)
{
    QQuickItem* play = findItemIn(root, "playButton");
    ASSERT_TRUE(play);
    clickOn(window, play);
    ASSERT_TRUE(waitUntil([&] { return registry->timerRunning() && registry->timeManager()->clock() > 400; }));
    window->close();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_FALSE(registry->timerRunning());
    EXPECT_EQ(registry->timeManager()->clock(), 0);
    window = openTimelineWindow();
    ASSERT_TRUE(window);
    root = window->contentItem();
    QQuickItem* clock = findItemIn(root, "clockLabel");
    ASSERT_TRUE(clock);
    settle(window);
    EXPECT_TRUE(findItemIn(root, "playButton")->isVisible());
    EXPECT_FALSE(findItemIn(root, "stopButton")->isVisible());
    EXPECT_EQ(clock->property("text").toString(), QStringLiteral("00:00.000"));
    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("eventstimeline-opened-again-stopped"));
}

// Keys of the window: Escape clears the selection; Delete and Backspace delete the selected
// instances, one undo step each, and close the time tag.
TEST_F(TimelineWindow, KeysClearAndDeleteTheSelection)
{
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QQuickItem* lineA = findItemIn(root, "line_a");
    ASSERT_TRUE(lineA);
    const auto select = [&](qint64 time) {
        QQuickItem* item = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (item = findItemIn(lineA, QStringLiteral("instance_%1").arg(time))); }));
        settle(window);
        clickOn(window, item);
        ASSERT_TRUE(waitUntil([&] { return instanceAt(1, time)->selected(); }));
    };
    select(1000);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !instanceAt(1, 1000)->selected(); }));
    // With nothing selected, Escape is taken all the same: the window stays open.
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::qWait(200);
    EXPECT_TRUE(window->isVisible());
    // (The last instance of the line first: an undone deletion puts the instance back at the end of
    // its line's list.)
    for (const auto& [key, time] : {std::pair{Qt::Key_Delete, qint64(8000)}, std::pair{Qt::Key_Backspace, qint64(1000)}}) {
        SCOPED_TRACE(time);
        select(time);
        ASSERT_TRUE(waitUntil([&] { return findItemIn(lineA, "timeIndicator") != nullptr; }));
        expectOneUndoStep([&, key = key] { QTest::keyClick(window, key); }, [&, time = time] { return instanceAt(1, time) == nullptr; });
        // (Redone: the instance is gone again.)
        EXPECT_TRUE(waitUntil([&] { return findItemIn(lineA, "timeIndicator") == nullptr; }));
    }
    EXPECT_TRUE(eventLine(1)->instancesList().isEmpty());
}

// The time labels over the lines are drawn whole at any width of the window: one the strip's ends
// would cut is left out.
// The window is shown as large as its content asks (its initial size, whatever the screen's). The
// wheel zooms about the pointer one step per wheel event, the time under the pointer stays there,
// and zoomed out again the lines start at t = 0 with its label shown.
TEST_F(TimelineWindow, OpensAsLargeAsItsContentAsksAndZoomsAboutThePointerOneStepPerWheelEvent)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->size(), QSize(1128, 638));

    QQuickItem* scale = findItemIn(root, "timelineBackground");
    QQuickItem* area = findItemIn(root, "timelineArea");
    ASSERT_TRUE(scale && area);
    ASSERT_TRUE(waitUntil([&] { return scale->property("currentMSecsPerPixel").toDouble() > 0; }));
    const auto contentWidth = [&] { return scale->property("contentWidth").toDouble(); };
    const auto contentX = [&] { return scale->property("contentX").toDouble(); };
    const auto timeAt = [&](double x) { return (contentX() + x) * scale->property("currentMSecsPerPixel").toDouble(); };
    const double floor = contentWidth();
    const auto wheel = [&](double x, QPoint angle, QPoint pixels = QPoint()) {
        const QPoint at = area->mapToScene(QPointF(x, area->height() / 2)).toPoint();
        QWheelEvent event(at, window->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &event);
    };
    // Each wheel event is one step, x 1.05 away from the user and x 0.95 towards, whatever it
    // turned: a mouse's notch (120), a touchpad's small step (15), a sideways turn.
    const struct
    {
        const char* name;
        QPoint angle;
        double factor;
    } steps[] = {{"a notch away", QPoint(0, 120), 1.05},
                 {"a small step away", QPoint(0, 15), 1.05},
                 {"two notches away at once", QPoint(0, 240), 1.05},
                 {"a sideways turn", QPoint(120, 0), 1.05},
                 {"a notch towards", QPoint(0, -120), 0.95},
                 {"a small step towards", QPoint(0, -15), 0.95}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        wheel(area->width() / 2, QPoint(0, 120));
        wheel(area->width() / 2, QPoint(0, 120));
        QTest::qWait(20);
        const double before = contentWidth();
        wheel(area->width() / 2, step.angle);
        QTest::qWait(20);
        EXPECT_NEAR(contentWidth() / before, step.factor, 1e-3);
        for (int i = 0; i < 20 && contentWidth() > floor; ++i)
            wheel(area->width() / 2, QPoint(0, -120));
        ASSERT_TRUE(waitUntil([&] { return std::abs(contentWidth() - floor) < 0.5; }));
    }

    const struct
    {
        const char* where;
        double x;
        QPoint step;
    } cases[] = {
        {"near the start, small steps", 40, QPoint(0, 15)},
        {"in the middle, notches", 400, QPoint(0, 120)},
        {"near the end, small steps", 0, QPoint(0, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const double x = c.x > 0 ? c.x : area->width() - 30;
        const double before = timeAt(x);
        for (int i = 0; i < 400 && contentWidth() < floor * 3; ++i)
            wheel(x, c.step);
        QTest::qWait(50);
        EXPECT_GE(contentWidth(), floor * 3);
        EXPECT_NEAR(timeAt(x), before, scale->property("currentMSecsPerPixel").toDouble() + 1)
            << "the time under the pointer moved";
        // And out again, by small steps, down to the whole timeline from t = 0.
        for (int i = 0; i < 400 && contentWidth() > floor; ++i)
            wheel(x, QPoint(0, -15));
        QTest::qWait(50);
        EXPECT_EQ(contentWidth(), floor);
        EXPECT_EQ(contentX(), 0);
    }
    settle(window);
    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("timeline-zoomed-out"));
}

// One label per tick of the scale, centred on the tick (a text on major ticks only), at every
// width of the window and once zoomed in and scrolled: a label near an end of the strip is cut by
// the strip's edge rather than moved inside it, and no label is added for t = 0.
TEST_F(TimelineWindow, EachTickHasOneLabelCentredOnIt)
{
    QQuickItem* strip = findItemIn(root, "tickLabels");
    QQuickItem* scale = findItemIn(root, "timelineBackground");
    QQuickItem* area = findItemIn(root, "timelineArea");
    QQuickItem* flick = findItemIn(root, "linesFlickable");
    ASSERT_TRUE(strip && scale && area && flick);
    auto* ticks = qobject_cast<QAbstractItemModel*>(scale->property("tickmarks").value<QObject*>());
    ASSERT_TRUE(ticks);
    const auto check = [&](const QString& name) {
        settle(window);
        int labels = 0;
        int texts = 0;
        findItemWhere(strip, [&](QQuickItem* item) {
            if (item->objectName() != QLatin1String("tickLabel"))
                return false;
            ++labels;
            const QString text = item->property("text").toString();
            texts += !text.isEmpty();
            QQuickItem* tick = item->parentItem();
            EXPECT_EQ(tick->objectName(), QStringLiteral("tick")) << text.toStdString();
            EXPECT_NEAR(item->mapToScene(QPointF(item->width() / 2, 0)).x(), tick->mapToScene(QPointF(0, 0)).x(), 0.5)
                << text.toStdString() << " off its tick";
            return false;
        });
        EXPECT_EQ(labels, ticks->rowCount()) << "one label per tick";
        EXPECT_GE(texts, 2) << "the labels are not shown";
        UiTest::saveScreenshot(window->grabWindow(), name);
    };
    for (const int width : {1024, 1000, 977, 950, 903, 860}) {
        SCOPED_TRACE(width);
        window->resize(width, window->height());
        ASSERT_TRUE(waitUntil([&] { return int(root->width()) == width; }));
        check(QStringLiteral("timeline-labels-%1").arg(width));
    }
    // Zoomed in with real wheel turns over the lines, then scrolled to the middle.
    ASSERT_TRUE(X11TestInput::open());
    const QPoint at = area->mapToGlobal(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    X11TestInput::moveTo(at.x(), at.y());
    for (int i = 0; i < 30; ++i)
        X11TestInput::press(4), X11TestInput::release(4);
    X11TestInput::sync();
    const auto contentWidth = [&] { return flick->property("contentWidth").toDouble(); };
    ASSERT_TRUE(waitUntil([&] { return contentWidth() > area->width() * 3; }));
    flick->setProperty("contentX", (contentWidth() - flick->width()) / 2 + 37);
    check(QStringLiteral("timeline-labels-zoomed"));
}

// The document opened again while the window is open (File > Recent files after Save As): the
// window shows the new document's timeline with every instance at its place on its line, drawn.
TEST_F(TimelineWindow, ADocumentOpenedAgainShowsItsInstancesOnTheirLines)
{
    const QJsonObject saved = plugin()->exportToJson();
    const auto shownOnLineA = [&](qint64 time) {
        QQuickItem* line = findItemIn(root, "line_a");
        QQuickItem* item = line ? findItemIn(line, QStringLiteral("instance_%1").arg(time)) : nullptr;
        return item && item->isVisible() && item->width() > 0;
    };
    ASSERT_TRUE(waitUntil([&] { return shownOnLineA(1000) && shownOnLineA(8000); }));
    const QImage before = window->grabWindow();
    // As the editor replaces its document: the old one is cleared, the new one read, then ready.
    plugin()->onSystemDocumentCleared();
    handler->clearCurrentDocument();
    handler->setdocument(handler->createEmptySystemDocument());
    QList<JsonDocumentError> errors;
    plugin()->loadFromJson(saved, errors);
    ASSERT_TRUE(errors.isEmpty());
    plugin()->onSystemDocumentReady();
    timeline = registry->timelines().isEmpty() ? nullptr : registry->timelines().first();
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(waitUntil([&] { return shownOnLineA(1000) && shownOnLineA(8000); })) << "the instances are not shown";
    settle(window);
    const QImage after = window->grabWindow();
    UiTest::saveScreenshot(after, QStringLiteral("timeline-reopened"));
    EXPECT_EQ(after, before) << "the window does not look as it did before the document was opened again";
}

// More events than the window's height: the wheel over the events panel scrolls it, and the lines
// follow (each row beside its line); the wheel over the lines zooms, the rows staying beside them.
TEST_F(TimelineWindow, TheLinesScrollWithTheEventsPanel)
{
    for (int i = 0; i < 24; ++i) {
        registry->createEmptyEvent();
        registry->renameEvent(registry->events().last(), QStringLiteral("e%1").arg(i));
    }
    QQuickItem* list = findItemIn(root, "eventsList");
    QQuickItem* lines = findItemIn(root, "linesFlickable");
    ASSERT_TRUE(list && lines);
    ASSERT_TRUE(waitUntil([&] { return list->property("contentHeight").toDouble() > list->height() + 200; }));
    settle(window);
    const QPoint overPanel = list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint();
    QTest::mouseMove(window, overPanel);
    // (Time-stamped as a mouse wheel's notches are: the list's scrolling goes by their pace.)
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 6; ++i) {
        QWheelEvent wheel(overPanel, window->mapToGlobal(overPanel), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setTimestamp(quint64(clock.elapsed()) + 1000);
        QCoreApplication::sendEvent(window, &wheel);
        QTest::qWait(40);
    }
    ASSERT_TRUE(waitUntil([&] { return list->property("contentY").toDouble() > 100; }));
    // Each row beside its line, once the list's movement has ended.
    const auto rowsBesideTheirLines = [&] {
        EXPECT_TRUE(waitUntil([&] { return !list->property("moving").toBool() && !lines->property("moving").toBool(); }));
        settle(window);
        EXPECT_NEAR(lines->property("contentY").toDouble(), list->property("contentY").toDouble(), 0.5);
        for (const char* name : {"e10", "e20"}) {
            QQuickItem* row = findItemIn(root, QStringLiteral("eventRow_") + name);
            QQuickItem* line = findItemIn(root, QStringLiteral("line_") + name);
            ASSERT_TRUE(row && line) << name;
            EXPECT_NEAR(row->mapToScene(QPointF(0, 0)).y(), line->mapToScene(QPointF(0, 0)).y(), 0.5) << name;
        }
    };
    rowsBesideTheirLines();
    // Only the row under the still pointer is hovered (and its event marked hovered in the list):
    // the rows scrolled away from under it are not.
    {
        QStringList hovered;
        QStringList marked;
        for (int i = 0; i < 24; ++i) {
            const QString name = QStringLiteral("e%1").arg(i);
            if (QQuickItem* row = findItemIn(root, QStringLiteral("eventRow_") + name);
                row && row->property("color").value<QColor>() == QColor(QStringLiteral("#34353c")))
                hovered << name;
            for (Event* event : registry->events())
                if (event->name() == name && event->hoveredInList())
                    marked << name;
        }
        ASSERT_EQ(hovered.size(), 1) << hovered.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(marked, hovered);
        QQuickItem* under = findItemIn(root, QStringLiteral("eventRow_") + hovered.first());
        EXPECT_TRUE(under->contains(under->mapFromScene(overPanel)));
    }
    // The wheel over the lines zooms; the rows stay beside their lines.
    const double width = lines->property("contentWidth").toDouble();
    QQuickItem* area = findItemIn(root, "timelineArea");
    const QPoint overLines = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    QWheelEvent wheel(overLines, window->mapToGlobal(overLines), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
    EXPECT_TRUE(waitUntil([&] { return lines->property("contentWidth").toDouble() > width; }));
    QTest::qWait(400);
    rowsBesideTheirLines();
    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("eventstimeline-scrolled"));
}

TEST_F(TimelineWindow, TheInspectorEditsTheEventOneUndoStepEach)
{
    Event* event = registry->getEvent(4);

    // The buttons shown on hovering a row: duplicate, then delete of the copy.
    const auto rowButton = [&](const char* rowName, const char* button) {
        QQuickItem* item = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (item = findItemIn(root, rowName)) != nullptr; })) << rowName;
        settle(window);
        QTest::mouseMove(window, centreOf(item));
        clickOn(window, findItemIn(item, button));
    };
    const qsizetype eventCount = registry->events().size();
    {
        SCOPED_TRACE("duplicate from the panel");
        expectOneUndoStep([&] { rowButton("eventRow_c", "duplicateButton"); },
                          [&] { return registry->events().size() == eventCount + 1; });
    }
    QString copy;
    for (Event* e : registry->events())
        if (!QStringList{"a", "b", "c", "d", "perm"}.contains(e->name()))
            copy = e->name();
    ASSERT_FALSE(copy.isEmpty());
    {
        SCOPED_TRACE("delete from the panel");
        expectOneUndoStep([&] { rowButton(qPrintable("eventRow_" + copy), "deleteButton"); },
                          [&] { return registry->events().size() == eventCount; });
    }

    // A pattern row: rename in place (Enter), delete cancels a rename, delete.
    Pattern* pattern = registry->patterns().first();
    {
        SCOPED_TRACE("rename a pattern");
        expectOneUndoStep(
            [&] {
                rowButton("eventRow_p", "renamePatternButton");
                QQuickItem* field = findItemIn(findItemIn(root, "eventRow_p"), "patternNameField");
                typeReplacing(window, field, QStringLiteral("intro"));
            },
            [&] { return pattern->name() == QStringLiteral("intro"); });
    }
    EXPECT_FALSE(pattern->nameEditing());
    rowButton("eventRow_intro", "renamePatternButton");
    ASSERT_TRUE(waitUntil([&] { return pattern->nameEditing(); }));
    settle(window);
    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("eventstimeline-pattern-rename"));
    const int stepsBefore = UndoRedo::instance()->count();
    rowButton("eventRow_intro", "deletePatternButton");
    ASSERT_TRUE(waitUntil([&] { return !pattern->nameEditing(); }));
    EXPECT_EQ(UndoRedo::instance()->count(), stepsBefore);
    EXPECT_EQ(registry->patterns().size(), 1);
    {
        SCOPED_TRACE("delete a pattern");
        expectOneUndoStep([&] { rowButton("eventRow_intro", "deletePatternButton"); },
                          [&] { return registry->patterns().isEmpty(); });
    }

    // A click on the name of "d" opens its page and marks it as being edited.
    QQuickItem* row = findItemIn(root, "eventRow_d");
    ASSERT_TRUE(row);
    clickOn(window, findItemIn(row, "nameArea"));
    QQuickItem* inspector = findItemIn(root, "eventInspector");
    ASSERT_TRUE(waitUntil([&] { return inspector->isVisible(); }));
    EXPECT_TRUE(event->inEditionMode());
    EXPECT_FALSE(findItemIn(root, "addEventButton")->isVisible());
    QQuickItem* header = findItemIn(inspector, "triggeringHeader");
    EXPECT_EQ(header->property("text").toString(), QStringLiteral("TRIGGERING  3000 ms"));

    // Each gesture is one undo step; its undo gives the section back exactly, its redo the edit.
    struct Edit {
        const char* name;
        std::function<void()> gesture;
        std::function<bool()> done;
    };
    const auto choose = [&](const char* section, const char* choice) {
        clickOn(window, findItemIn(inspector, QString::fromLatin1(section) + "AddButton"));
        QQuickItem* item = nullptr;
        QObject* popup = inspector->findChild<QObject*>(QString::fromLatin1(section) + "Choices");
        ASSERT_TRUE(popup);
        ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        ASSERT_TRUE(waitUntil([&] {
            item = findItemIn(popup->property("contentItem").value<QQuickItem*>(), QStringLiteral("choice_") + choice);
            return item && item->isVisible() && item->window() && item->opacity() > 0;
        }));
        QTest::qWait(250); // the fade-in
        clickOn(window, item);
        ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); })); // the fade-out
    };
    const std::vector<Edit> edits = {
        {"rename", [&] { typeInto(window, findItemIn(inspector, "eventNameField"), "door"); },
         [&] { return event->name() == QStringLiteral("door"); }},
        {"duration", [&] { typeInto(window, findItemIn(inspector, "durationField"), "4500"); },
         [&] { return event->triggering()->duration() == 4500; }},
        {"permanent", [&] { clickOn(window, findItemIn(inspector, "temporality_PERMANENT")); },
         [&] { return event->triggering()->temporality() == Temporality::PERMANENT; }},
        {"random", [&] { clickOn(window, findItemIn(inspector, "randomCheck")); },
         [&] { return event->triggering()->random(); }},
        {"random min", [&] { typeInto(window, findItemIn(inspector, "randomMinField"), "250"); },
         [&] { return event->triggering()->randomMin() == 250; }},
        {"value effect", [&] { choose("effects", "Value"); }, [&] { return event->effects().size() == 1; }},
        {"service effect", [&] { choose("effects", "Service"); }, [&] { return event->effects().size() == 2; }},
        {"delete effect", [&] { clickOn(window, findItemIn(findItemIn(inspector, "effects_0"), "deleteButton")); },
         [&] { return event->effects().size() == 1 && event->effects().first()->type() == EffectType::SERVICE; }},
        {"mapping effect", [&] { choose("effects", "Mapping"); },
         [&] { return event->effects().size() == 2 && event->effects().last()->type() == EffectType::MAPPING; }},
        {"agent condition", [&] { choose("conditions", "Agent"); }, [&] { return event->conditions().size() == 1; }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        expectOneUndoStep(edit.gesture, edit.done);
        event = registry->getEvent(4);
        ASSERT_TRUE(event);
    }
    // The effects' choices leave agent on/off effects out; the conditions' keep their agent one.
    {
        clickOn(window, findItemIn(inspector, "effectsAddButton"));
        QObject* popup = inspector->findChild<QObject*>(QStringLiteral("effectsChoices"));
        ASSERT_TRUE(popup);
        ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        QQuickItem* content = popup->property("contentItem").value<QQuickItem*>();
        for (const char* choice : {"Value", "Service", "Mapping"})
            EXPECT_TRUE(waitUntil([&] { return findItemIn(content, QStringLiteral("choice_") + choice) != nullptr; })) << choice;
        EXPECT_FALSE(findItemIn(content, QStringLiteral("choice_Agent"))) << "an agent on/off effect is offered";
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }));
    }
    EXPECT_EQ(findItemIn(inspector, "effectsHeader")->property("text").toString(), QStringLiteral("EFFECTS (2)"));
    EXPECT_EQ(findItemIn(inspector, "conditionsHeader")->property("text").toString(), QStringLiteral("CONDITIONS (1)"));
    EXPECT_EQ(header->property("text").toString(), QStringLiteral("TRIGGERING  permanent"));
    EXPECT_TRUE(findItemIn(inspector, "repeatCheck")->property("text").toString() == QStringLiteral("Repeat at random"));
    QTest::qWait(50);
    const QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-inspector"));
    EXPECT_GT(colourCount(image), 12);

    // Playing hides the edit buttons; back returns to the list and ends the edit mark.
    registry->startTimer(timeline);
    ASSERT_TRUE(waitUntil([&] { return registry->timerRunning(); }));
    EXPECT_FALSE(findItemIn(inspector, "effectsAddButton")->isVisible());
    registry->stopTimer();
    ASSERT_TRUE(waitUntil([&] { return !registry->timerRunning(); }));
    clickOn(window, findItemIn(inspector, "inspectorBackButton"));
    ASSERT_TRUE(waitUntil([&] { return !inspector->isVisible(); }));
    EXPECT_FALSE(event->inEditionMode());
    EXPECT_TRUE(findItemIn(root, "addEventButton")->isVisible());

}

// The number fields of "TRIGGERING" show the event's numbers whatever was typed in them before: a
// field left unchanged, or emptied, shows what the event holds again, and follows the event when a
// new temporality resets its numbers to 0 or an undo gives a former number back.
TEST_F(TimelineWindow, TheTriggeringFieldsFollowTheEventAfterAnEditThatChangesNothing)
{
    Event* event = registry->getEvent(4);
    QQuickItem* row = findItemIn(root, "eventRow_d");
    ASSERT_TRUE(row);
    clickOn(window, findItemIn(row, "nameArea"));
    QQuickItem* inspector = findItemIn(root, "eventInspector");
    ASSERT_TRUE(waitUntil([&] { return inspector->isVisible(); }));
    const auto shows = [&](const char* name, const QString& text) {
        QQuickItem* field = findItemIn(inspector, name);
        return field && field->isVisible() && field->property("text").toString() == text;
    };
    // A field the pointer left without a change (Enter on its own number, or emptied and left).
    const auto leaveUnchanged = [&](const char* name, bool emptied) {
        QQuickItem* field = findItemIn(inspector, name);
        ASSERT_TRUE(field);
        const QString before = field->property("text").toString();
        const int steps = UndoRedo::instance()->count();
        clickOn(window, field);
        ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        if (emptied) {
            QTest::keyClick(window, Qt::Key_Delete);
            // (Enter keeps an empty field: it is left for the name field.)
            QTest::keyClick(window, Qt::Key_Return);
            clickOn(window, findItemIn(inspector, "eventNameField"));
            ASSERT_TRUE(waitUntil([&] { return !field->hasActiveFocus(); }));
        } else {
            for (const QChar c : before)
                QTest::keyClick(window, c.toLatin1());
            QTest::keyClick(window, Qt::Key_Return);
        }
        EXPECT_TRUE(waitUntil([&] { return field->property("text").toString() == before; })) << name;
        EXPECT_EQ(UndoRedo::instance()->count(), steps) << name;
    };

    // The duration: left as it was, then reset by a round trip through "Permanent".
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "emptied" : "unchanged");
        ASSERT_TRUE(waitUntil([&] { return shows("durationField", QStringLiteral("3000")); }));
        leaveUnchanged("durationField", emptied);
        clickOn(window, findItemIn(inspector, "temporality_PERMANENT"));
        ASSERT_TRUE(waitUntil([&] { return event->triggering()->temporality() == Temporality::PERMANENT; }));
        clickOn(window, findItemIn(inspector, "temporality_DURATION"));
        ASSERT_TRUE(waitUntil([&] { return event->triggering()->temporality() == Temporality::DURATION; }));
        EXPECT_EQ(event->triggering()->duration(), 0);
        EXPECT_TRUE(waitUntil([&] { return shows("durationField", QStringLiteral("0")); }))
            << findItemIn(inspector, "durationField")->property("text").toString().toStdString();
        if (emptied) {
            settle(window);
            UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("eventstimeline-triggering-reset"));
        }
        // Undone twice: the duration of 3000 is back, in the field too.
        UndoRedo::instance()->undo();
        UndoRedo::instance()->undo();
        ASSERT_EQ(event->triggering()->duration(), 3000);
    }
    EXPECT_TRUE(waitUntil([&] { return shows("durationField", QStringLiteral("3000")); }))
        << findItemIn(inspector, "durationField")->property("text").toString().toStdString();

    // The random bounds and the interval of a repetition: typed, left unchanged, then undone.
    const struct {
        const char* field;
        const char* check; // the box that shows the field
        std::function<qint64()> value;
    } numbers[] = {
        {"randomMinField", "randomCheck", [&] { return event->triggering()->randomMin(); }},
        {"randomMaxField", "randomCheck", [&] { return event->triggering()->randomMax(); }},
        {"repeatIntervalField", "repeatCheck", [&] { return event->triggering()->repeatInterval(); }},
    };
    for (const auto& number : numbers) {
        SCOPED_TRACE(number.field);
        clickOn(window, findItemIn(inspector, number.check));
        ASSERT_TRUE(waitUntil([&] { return shows(number.field, QStringLiteral("0")); }));
        typeInto(window, findItemIn(inspector, number.field), QStringLiteral("700"));
        ASSERT_TRUE(waitUntil([&] { return number.value() == 700; }));
        leaveUnchanged(number.field, false);
        UndoRedo::instance()->undo();
        ASSERT_EQ(number.value(), 0);
        EXPECT_TRUE(waitUntil([&] { return shows(number.field, QStringLiteral("0")); }))
            << findItemIn(inspector, number.field)->property("text").toString().toStdString();
        UndoRedo::instance()->undo(); // the box
        ASSERT_TRUE(waitUntil([&] { return !findItemIn(inspector, number.field)->isVisible(); }));
    }
}

TEST_F(TimelineWindow, TheTimelineSelectorCreatesRenamesDuplicatesAndDeletes)
{
    QQuickItem* selector = findItemIn(root, "timelineSelector");
    ASSERT_TRUE(selector);
    QObject* list = selector->findChild<QObject*>("timelineList");
    ASSERT_TRUE(list);
    const auto entry = [&](const QString& name) {
        QQuickItem* item = nullptr;
        waitUntil([&] {
            item = findItemIn(list->property("contentItem").value<QQuickItem*>(), "timelineEntry_" + name);
            return item != nullptr;
        });
        return item;
    };
    const auto openList = [&] {
        if (!list->property("opened").toBool())
            clickOn(window, selector);
        ASSERT_TRUE(waitUntil([&] { return list->property("opened").toBool(); }));
    };
    // Hovers the entry, then clicks one of its buttons.
    const auto entryButton = [&](const QString& name, const char* button) {
        openList();
        QQuickItem* item = entry(name);
        ASSERT_TRUE(item);
        QTest::mouseMove(window, centreOf(item));
        clickOn(window, findItemIn(item, button));
    };
    const auto names = [&] {
        QStringList all;
        for (Timeline* t : registry->timelines())
            all << t->name();
        return all;
    };

    struct Edit {
        const char* name;
        std::function<void()> gesture;
        QStringList expected;
    };
    const std::vector<Edit> edits = {
        {"create", [&] {
             openList();
             clickOn(window, findItemIn(list->property("contentItem").value<QQuickItem*>(), "createNewButton"));
             typeInto(window, findItemIn(list->property("contentItem").value<QQuickItem*>(), "newTimelineField"), "second");
         }, {"main", "second"}},
        {"rename", [&] {
             entryButton("second", "renameButton");
             QQuickItem* field = findItemIn(entry("second"), "renameField");
             ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
             EXPECT_EQ(field->property("text").toString(), QStringLiteral("second"));
             typeReplacing(window, field, QStringLiteral("show"));
         }, {"main", "show"}},
        {"duplicate", [&] { entryButton("show", "duplicateButton"); }, {}},
        {"delete", [&] { entryButton("show", "deleteButton"); }, {}},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const QStringList namesBefore = names();
        expectOneUndoStep(edit.gesture, [&] { return names() != namesBefore; });
        if (!edit.expected.isEmpty()) {
            EXPECT_EQ(names(), edit.expected);
        }
    }
    EXPECT_EQ(names().size(), 2); // "main" and the duplicate of "show"
    EXPECT_FALSE(names().contains(QStringLiteral("show")));

    // The delete button cancels a rename; closing the list discards a started creation.
    entryButton("main", "renameButton");
    QQuickItem* mainEntry = entry("main");
    ASSERT_TRUE(waitUntil([&] { return findItemIn(mainEntry, "renameField")->isVisible(); }));
    const int steps = UndoRedo::instance()->count();
    clickOn(window, findItemIn(mainEntry, "deleteButton"));
    ASSERT_TRUE(waitUntil([&] { return !findItemIn(mainEntry, "renameField")->isVisible(); }));
    EXPECT_EQ(names().first(), QStringLiteral("main"));
    EXPECT_EQ(UndoRedo::instance()->count(), steps);
    QTest::qWait(50);
    const QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-timelines"));
    EXPECT_GT(colourCount(image), 12);

    // Choosing the other entry makes it current.
    const QString other = names().last();
    clickOn(window, entry(other));
    // (The plug-in file holds its own copy of the view's class: read the window's timeline.)
    const auto current = [&] { return qobject_cast<Timeline*>(selector->property("currentTimeline").value<QObject*>()); };
    ASSERT_TRUE(waitUntil([&] { return current() == registry->timelines().last(); }));
    EXPECT_EQ(current()->name(), other);
    EXPECT_TRUE(waitUntil([&] { return !list->property("visible").toBool(); }));

}

TEST_F(TimelineWindow, ThePlayCursorDragsAndTheClockTakesTypedTimes)
{
    QQuickItem* area = findItemIn(root, "timelineArea");
    QQuickItem* scale = findItemIn(root, "timelineBackground");
    QQuickItem* clock = findItemIn(root, "clockLabel");
    ASSERT_TRUE(area && scale && clock);
    ASSERT_TRUE(waitUntil([&] { return scale->property("currentMSecsPerPixel").toDouble() > 0; }));
    const double perPixel = scale->property("currentMSecsPerPixel").toDouble();
    registry->setClockTo(0);

    // Dragged from 0 to 300 px: the clock shows the time under the cursor, then is set there.
    const QPoint start = area->mapToScene(QPointF(2, area->height() / 2)).toPoint();
    const QPoint end = area->mapToScene(QPointF(300, area->height() / 2)).toPoint();
    const qint64 expected = qint64(std::llround(300 * perPixel));
    settle(window);
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (int x = start.x(); x <= end.x(); x += 20)
        QTest::mouseMove(window, QPoint(x, start.y()));
    QTest::mouseMove(window, end);
    EXPECT_TRUE(waitUntil([&] { return clock->property("text").toString() == registry->formatTime(expected); }));
    EXPECT_EQ(registry->timeManager()->clock(), 0);
    QTest::qWait(30);
    QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-cursor-drag"));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
    ASSERT_TRUE(waitUntil([&] { return registry->timeManager()->clock() == expected; }));
    // Left of 0 it stops at 0.
    const QPoint cursorAt = area->mapToScene(QPointF(300, area->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, cursorAt);
    QTest::mouseMove(window, area->mapToScene(QPointF(-200, area->height() / 2)).toPoint());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, area->mapToScene(QPointF(-200, area->height() / 2)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return registry->timeManager()->clock() == 0; }));

    // A tap on the clock makes it a field; letters cannot be typed; Enter sets the clock (an empty
    // field to 0).
    const struct {
        const char* typed;
        qint64 clock;
    } times[] = {{"1:05.250", 65250}, {"1:05.25", 65250}, {"1:05.2", 65200}, {"1a:0b5", 65000}, {"7", 7000}, {"", 0}};
    for (const auto& time : times) {
        SCOPED_TRACE(time.typed);
        registry->setClockTo(1);
        clickOn(window, findItemIn(root, "clockTapArea"));
        QQuickItem* field = findItemIn(root, "clockField");
        typeReplacing(window, field, QString::fromLatin1(time.typed));
        EXPECT_TRUE(waitUntil([&] { return registry->timeManager()->clock() == time.clock; }))
            << registry->timeManager()->clock();
        EXPECT_FALSE(field->isVisible());
    }


    // Played from 0:00.900 past "a" at 1 s: the instance gets its executed mark.
    registry->setClockTo(900);
    registry->startTimer(timeline);
    const auto ran = [&] {
        for (EventExecution* execution : instanceAt(1, 1000)->executions())
            if (execution->state() == EventExecutionState::EXECUTED)
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(ran));
    registry->pauseTimer();
    QQuickItem* mark = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        mark = findItemIn(findItemIn(root, "line_a"), "execution_1000");
        return mark && mark->isVisible();
    }));
    QQuickItem* instance = findItemIn(findItemIn(root, "line_a"), "instance_1000");
    EXPECT_NEAR(mark->mapToScene(QPointF(7, 7)).x(), instance->mapToScene(QPointF(instance->width() / 2, 0)).x(), 1.5);
    settle(window);
    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("eventstimeline-executed"));
    registry->stopTimer();
    ASSERT_TRUE(waitUntil([&] { return !registry->timerRunning(); }));
}

TEST_F(TimelineWindow, TheTimeTagOfTheSingleSelectionTakesATypedStartTime)
{
    QQuickItem* lineA = findItemIn(root, "line_a");
    ASSERT_TRUE(lineA);
    QQuickItem* first = findItemIn(lineA, "instance_1000");
    QQuickItem* second = findItemIn(lineA, "instance_8000");
    ASSERT_TRUE(first && second);
    // The tag is made only while shown.
    EXPECT_FALSE(findItemIn(first, "timeIndicator"));

    // A click selects the instance alone: its tag shows its start time.
    clickOn(window, first);
    QQuickItem* tag = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tag = findItemIn(first, "timeIndicator")) && tag->isVisible(); }));
    QQuickItem* label = nullptr;
    for (QQuickItem* child : tag->childItems())
        if (child->property("text").toString() == registry->formatTime(1000))
            label = child;
    EXPECT_TRUE(label);
    settle(window);
    QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-time-tag"));

    // A tap on the tag, a typed time and Enter move the instance: one undo step.
    expectOneUndoStep(
        [&] {
            clickOn(window, findItemIn(tag, "timeIndicatorTapArea"));
            QQuickItem* field = findItemIn(tag, "timeIndicatorField");
            typeReplacing(window, field, QStringLiteral("0:09.5"));
        },
        [&] { return instanceAt(1, 9500) != nullptr && instanceAt(1, 1000) == nullptr; });

    // The tag dragged by 100 px moves the instance as far: one step; during the drag it shows
    // the time at the dragged position.
    QQuickItem* movedByTag = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (movedByTag = findItemIn(lineA, "instance_9500")) != nullptr; }));
    if (!instanceAt(1, 9500)->selected())
        clickOn(window, movedByTag);
    QQuickItem* dragTag = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dragTag = findItemIn(movedByTag, "timeIndicator")) && dragTag->isVisible(); }));
    const double perPixel = findItemIn(root, "timelineBackground")->property("currentMSecsPerPixel").toDouble();
    const qint64 target = qint64(std::llround((9500 / perPixel + 100) * perPixel));
    expectOneUndoStep(
        [&] {
            settle(window);
            const QPoint from = centreOf(dragTag);
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(window, from + QPoint(10 * step, 0));
            settle(window);
            QString shown;
            for (QQuickItem* child : dragTag->childItems())
                if (child->isVisible() && child->property("text").isValid())
                    shown = child->property("text").toString();
            EXPECT_NE(shown, registry->formatTime(9500));
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + QPoint(100, 0));
        },
        [&] { return instanceAt(1, 9500) == nullptr && eventLine(1)->instancesList().size() == 2; });
    // (The move starts once the pointer is past the drag threshold: up to two 10-px steps are lost.)
    qint64 newStart = -1;
    for (EventInstance* instance : eventLine(1)->instancesList())
        if (instance->startTime() != 8000)
            newStart = instance->startTime();
    EXPECT_LE(newStart, target + 2 * perPixel);
    EXPECT_GE(newStart, target - 22 * perPixel);
    // Back to 9.5 s for what follows.
    UndoRedo::instance()->undo();
    ASSERT_TRUE(instanceAt(1, 9500));

    // An emptied tag reads as 0: the instance goes to the start, one step; the time it already
    // has, typed again, moves nothing.
    const auto tagOf = [&](qint64 time) {
        QQuickItem* item = nullptr;
        QQuickItem* found = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (item = findItemIn(lineA, QStringLiteral("instance_%1").arg(time))) != nullptr; }));
        if (item && !instanceAt(1, time)->selected())
            clickOn(window, item);
        EXPECT_TRUE(waitUntil([&] { return item && (found = findItemIn(item, "timeIndicator")) && found->isVisible(); }));
        return found;
    };
    // (The drag undone above is still on the stack: one undo gives the section back.)
    const QJsonObject beforeEmptied = registry->exportToJson();
    {
        QQuickItem* emptied = tagOf(9500);
        ASSERT_TRUE(emptied);
        clickOn(window, findItemIn(emptied, "timeIndicatorTapArea"));
        typeReplacing(window, findItemIn(emptied, "timeIndicatorField"), QString());
        ASSERT_TRUE(waitUntil([&] { return instanceAt(1, 0) != nullptr && instanceAt(1, 9500) == nullptr; }));
    }
    {
        QQuickItem* atStart = tagOf(0);
        ASSERT_TRUE(atStart);
        const int steps = UndoRedo::instance()->count();
        clickOn(window, findItemIn(atStart, "timeIndicatorTapArea"));
        QQuickItem* field = findItemIn(atStart, "timeIndicatorField");
        typeReplacing(window, field, QStringLiteral("0:00.000"));
        ASSERT_TRUE(waitUntil([&] { return !field->isVisible(); }));
        QTest::qWait(20);
        EXPECT_EQ(UndoRedo::instance()->count(), steps);
    }
    UndoRedo::instance()->undo();
    EXPECT_EQ(registry->exportToJson(), beforeEmptied);
    ASSERT_TRUE(instanceAt(1, 9500));

    // Two selected instances: no tag.
    QQuickItem* moved = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (moved = findItemIn(lineA, "instance_9500")) != nullptr; }));
    // (The moved instance may have kept its selection through the move.)
    if (!instanceAt(1, 9500)->selected())
        clickOn(window, moved);
    ASSERT_TRUE(waitUntil([&] { return findItemIn(moved, "timeIndicator") != nullptr; }));
    settle(window);
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, centreOf(second));
    ASSERT_TRUE(waitUntil([&] { return instanceAt(1, 8000)->selected(); }));
    EXPECT_TRUE(waitUntil([&] { return findItemIn(moved, "timeIndicator") == nullptr; }));
    EXPECT_FALSE(findItemIn(second, "timeIndicator"));

}

namespace {

// Two agent instances "A" and "B" of one class in the document's system view: inputs "in"
// (integer), "other" (boolean) and "d" (data), output "out" (double), services "s" (a: integer,
// b: string, c: double) and "t" (no argument).
void addAgents()
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    Class* agentClass = handler->createClassWithRuvideviDefinition(json(R"({"class":"C","version":"1",
        "inputs":[{"name":"in","type":"INTEGER"},{"name":"other","type":"BOOL"},{"name":"d","type":"DATA"}],
        "outputs":[{"name":"out","type":"DOUBLE"}],
        "services":[{"name":"s","arguments":[{"name":"a","type":"INTEGER"},{"name":"b","type":"STRING"},
                                                 {"name":"c","type":"DOUBLE"}]},
                    {"name":"t"}]})"));
    ASSERT_TRUE(agentClass);
    SystemView* systemView = EventsTimeline::currentSystemView();
    ASSERT_TRUE(systemView);
    for (const char* name : {"A", "B"})
        handler->createInstanceFromClass(systemView, nullptr, {10, 10}, false, agentClass, agentClass->color(),
                                         agentClass->icon(), QString::fromLatin1(name), true);
    // "A" runs as an agent that declares an input and an output of its own beside its class's.
    SystemViewClassInstance* a = systemView->getAgentByName(QStringLiteral("A"));
    ASSERT_TRUE(a);
    a->addAgentIO(a->createAgentIO(IOType::INPUT, QStringLiteral("declared"), IOValueType::INTEGER), -1);
    a->addAgentIO(a->createAgentIO(IOType::OUTPUT, QStringLiteral("declaredOut"), IOValueType::DOUBLE), -1);
    EventsTimeline::instance()->refreshAgentListModel();
    UndoRedo::instance()->clear();
}

// Opens the choice box named `box` under `scope` and clicks its option `option`.
void pickIn(QQuickWindow* window, QQuickItem* scope, const char* box, const char* option)
{
    QQuickItem* combo = findItemIn(scope, QString::fromLatin1(box));
    ASSERT_TRUE(combo) << box;
    clickOn(window, combo);
    auto* popup = combo->property("popup").value<QObject*>();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); })) << box;
    QQuickItem* item = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        item = findItemIn(popup->property("contentItem").value<QQuickItem*>(), QStringLiteral("option_") + option);
        return item && item->isVisible();
    })) << box << " " << option;
    clickOn(window, item);
    ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }));
}

QStringList labelsOf(const QList<Effect*>& effects)
{
    QStringList labels;
    for (Effect* effect : effects)
        labels << effect->shortLabel();
    return labels;
}

} // namespace

TEST_F(TimelineWindow, TheEditorsFillEffectsAndConditionsFromTheAgentsOfTheView)
{
    addAgents();
    if (HasFatalFailure())
        return;
    Event* event = registry->getEvent(4);
    registry->createEmptyIOPEffect(event);
    registry->createEmptyMappingEffect(event);
    registry->createEmptyServiceEffect(event);
    registry->createEmptyValueCondition(event);
    registry->createEmptyAgentCondition(event);
    UndoRedo::instance()->clear();
    // Room for an open editor below the sections.
    window->resize(1128, 1000);
    clickOn(window, findItemIn(findItemIn(root, "eventRow_d"), "nameArea"));
    QQuickItem* inspector = findItemIn(root, "eventInspector");
    ASSERT_TRUE(waitUntil([&] { return inspector->isVisible(); }));
    // A created item opens its editor; the edit button closes it.
    QQuickItem* created = findItemIn(inspector, "conditions_1");
    ASSERT_TRUE(created);
    EXPECT_EQ(findItemIn(created, "editor")->property("status").toInt(), 1);
    clickOn(window, findItemIn(created, "editButton"));
    EXPECT_TRUE(waitUntil([&] { return findItemIn(created, "editor")->property("status").toInt() == 0; }));
    event->closeAllEffectsInEditionMode();
    event->closeAllConditionsInEditionMode();

    // Scrolls the inspector with the wheel until the whole item shows.
    const auto reveal = [&](QQuickItem* item) {
        const QPoint over = centreOf(inspector);
        for (int i = 0; i < 40; ++i) {
            settle(window);
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            const int delta = box.bottom() > window->height() - 4 ? -120 : box.top() < 120 ? 120 : 0;
            if (delta == 0)
                return;
            QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window, &wheel);
        }
    };
    // Opens the row's editor; its validate button shows only once the content is valid.
    const auto open = [&](const char* rowName) -> QQuickItem* {
        QQuickItem* row = findItemIn(inspector, QString::fromLatin1(rowName));
        EXPECT_TRUE(row) << rowName;
        if (!row)
            return nullptr;
        reveal(row);
        clickOn(window, findItemIn(row, "editButton"));
        EXPECT_TRUE(waitUntil([&] { return findItemIn(row, "editor")->property("status").toInt() == 1; }));
        reveal(row);
        EXPECT_FALSE(findItemIn(row, "validateButton")->isVisible()) << rowName;
        return row;
    };
    const auto validate = [&](QQuickItem* row) {
        QQuickItem* button = findItemIn(row, "validateButton");
        ASSERT_TRUE(waitUntil([&] { return button->isVisible(); }));
        clickOn(window, button);
    };
    const auto effect = [&](int index) { return registry->getEvent(4)->effects().at(index); };
    const auto condition = [&](int index) { return registry->getEvent(4)->conditions().at(index); };

    struct Edit {
        const char* name;
        std::function<void()> gesture;
        std::function<bool()> done;
    };
    const std::vector<Edit> edits = {
        // Letters typed into an integer are dropped.
        {"value effect", [&] {
             QQuickItem* row = open("effects_0");
             pickIn(window, row, "agentChoice", "A");
             // The class's three inputs, then the one the agent declares.
             EXPECT_EQ(findItemIn(row, "inputChoice")->property("count").toInt(), 4);
             pickIn(window, row, "inputChoice", "in");
             EXPECT_EQ(findItemIn(row, "valueTypeLabel")->property("text").toString(), QStringLiteral("INTEGER"));
             // A sign alone, or digits then a sign, are no integer: no validate button, and why.
             for (const char* half : {"-", "4-"}) {
                 typeInto(window, findItemIn(row, "valueField"), half);
                 settle(window);
                 EXPECT_FALSE(findItemIn(row, "validateButton")->isVisible()) << half;
                 EXPECT_EQ(findItemIn(row, "valueError")->property("text").toString(), QStringLiteral("Invalid integer value")) << half;
                 EXPECT_TRUE(findItemIn(row, "valueError")->isVisible()) << half;
             }
             typeInto(window, findItemIn(row, "valueField"), "4x2");
             EXPECT_EQ(findItemIn(row, "valueField")->property("text").toString(), QStringLiteral("42"));
             EXPECT_FALSE(findItemIn(row, "valueError")->isVisible());
             validate(row);
         }, [&] { return effect(0)->shortLabel() == QStringLiteral("A.in = 42"); }},
        // Data runs over several lines (Return starts one); other letters are dropped. The agent
        // is sent the digits alone.
        {"data value", [&] {
             // The effect is valid already: its editor opens with the validate button.
             QQuickItem* row = findItemIn(inspector, "effects_0");
             reveal(row);
             clickOn(window, findItemIn(row, "editButton"));
             ASSERT_TRUE(waitUntil([&] { return findItemIn(row, "editor")->property("status").toInt() == 1; }));
             pickIn(window, row, "inputChoice", "d");
             QQuickItem* area = findItemIn(row, "dataField");
             ASSERT_TRUE(area && area->isVisible());
             EXPECT_FALSE(findItemIn(row, "valueField")->isVisible());
             // Choosing another input cleared the value: not valid until something is typed.
             EXPECT_FALSE(findItemIn(row, "validateButton")->isVisible());
             const qreal oneLine = area->height();
             clickOn(window, area);
             ASSERT_TRUE(waitUntil([&] { return area->hasActiveFocus(); }));
             for (const char* line : {"0a", "x0b", "Cd"}) {
                 for (const char* c = line; *c; ++c)
                     QTest::keyClick(window, *c);
                 QTest::keyClick(window, Qt::Key_Return);
             }
             EXPECT_EQ(area->property("text").toString(), QStringLiteral("0a\n0b\nCd\n"));
             EXPECT_GT(area->height(), oneLine);
             settle(window);
             UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("eventstimeline-data-value"));
             validate(row);
         }, [&] {
             auto* iop = qobject_cast<IOPEffect*>(effect(0));
             return iop && iop->ioName() == QStringLiteral("d") && iop->value().toString() == QStringLiteral("0a\n0b\nCd\n")
                    && iop->writtenText() == QStringLiteral("0a0bCd");
         }},
        // Each side's agent list leaves out the agent of the other side.
        {"mapping effect", [&] {
             QQuickItem* row = open("effects_1");
             pickIn(window, row, "fromAgentChoice", "A");
             EXPECT_EQ(findItemIn(row, "outputChoice")->property("count").toInt(), 2);
             pickIn(window, row, "outputChoice", "out");
             EXPECT_EQ(findItemIn(row, "toAgentChoice")->property("count").toInt(), 1);
             pickIn(window, row, "toAgentChoice", "B");
             EXPECT_EQ(findItemIn(row, "fromAgentChoice")->property("count").toInt(), 1);
             pickIn(window, row, "inputChoice", "in");
             // An empty mapping is off: the switch turns it on.
             EXPECT_EQ(findItemIn(row, "onOffLabel")->property("text").toString(), QStringLiteral("OFF"));
             clickOn(window, findItemIn(row, "onOffSwitch"));
             EXPECT_EQ(findItemIn(row, "onOffLabel")->property("text").toString(), QStringLiteral("ON"));
             validate(row);
         }, [&] {
             auto* mapping = qobject_cast<MappingEffect*>(effect(1));
             return mapping && mapping->isValid() && mapping->agentName() == QStringLiteral("B")
                    && mapping->otherOutputName() == QStringLiteral("out") && mapping->on();
         }},
        // Three arguments: exactly three values, in argument order. A sign or a point alone is no
        // number: no validate button while a field holds one, and the field says why.
        {"service effect", [&] {
             QQuickItem* row = open("effects_2");
             pickIn(window, row, "agentChoice", "A");
             pickIn(window, row, "serviceChoice", "s");
             EXPECT_EQ(findItemIn(row, "argumentsHeader")->property("text").toString(), QStringLiteral("Arguments (3)"));
             const auto field = [&](const char* argument) { return findItemIn(findItemIn(row, argument), "valueField"); };
             const auto error = [&](const char* argument) { return findItemIn(findItemIn(row, argument), "valueError"); };
             typeInto(window, field("argument_1"), "x");
             typeInto(window, field("argument_0"), "-");
             typeInto(window, field("argument_2"), ".");
             settle(window);
             EXPECT_FALSE(findItemIn(row, "validateButton")->isVisible());
             EXPECT_TRUE(error("argument_0")->isVisible());
             EXPECT_EQ(error("argument_0")->property("text").toString(), QStringLiteral("Invalid integer value"));
             EXPECT_TRUE(error("argument_2")->isVisible());
             EXPECT_EQ(error("argument_2")->property("text").toString(), QStringLiteral("Invalid double value"));
             UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("eventstimeline-service-editor-not-numbers"));
             typeInto(window, field("argument_0"), "5");
             settle(window);
             EXPECT_FALSE(findItemIn(row, "validateButton")->isVisible()) << "the double is still a point alone";
             typeInto(window, field("argument_2"), "-2.5");
             settle(window);
             EXPECT_FALSE(error("argument_0")->isVisible());
             EXPECT_FALSE(error("argument_2")->isVisible());
             UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("eventstimeline-service-editor"));
             validate(row);
         }, [&] {
             auto* service = qobject_cast<ServiceEffect*>(effect(2));
             if (!service || service->arguments().size() != 3)
                 return false;
             return service->arguments().at(0)->value() == QVariant(5)
                    && service->arguments().at(1)->value() == QVariant(QStringLiteral("x"))
                    && service->arguments().at(2)->value() == QVariant(-2.5);
         }},
        // A comma typed into a double becomes a point.
        {"value condition", [&] {
             QQuickItem* row = open("conditions_0");
             pickIn(window, row, "agentChoice", "B");
             pickIn(window, row, "outputChoice", "out");
             pickIn(window, row, "operatorChoice", "GREATER");
             // A point or a minus alone is no double.
             for (const char* half : {".", "-", "-."}) {
                 typeInto(window, findItemIn(row, "valueField"), half);
                 settle(window);
                 EXPECT_FALSE(findItemIn(row, "validateButton")->isVisible()) << half;
                 EXPECT_EQ(findItemIn(row, "valueError")->property("text").toString(), QStringLiteral("Invalid double value")) << half;
             }
             typeInto(window, findItemIn(row, "valueField"), "2,5");
             validate(row);
         }, [&] {
             auto* value = qobject_cast<ValueCondition*>(condition(0));
             return value && value->isValid() && value->valueOperator() == Operator::GREATER
                    && value->value().toDouble() == 2.5;
         }},
        {"agent condition", [&] {
             QQuickItem* row = open("conditions_1");
             pickIn(window, row, "agentChoice", "B");
             clickOn(window, findItemIn(row, "onOffSwitch"));
             validate(row);
         }, [&] {
             auto* agent = qobject_cast<AgentCondition*>(condition(1));
             return agent && agent->isValid() && agent->agentName() == QStringLiteral("B") && agent->shallBeStarted();
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        expectOneUndoStep(edit.gesture, edit.done);
    }
    // Validating leaves edit mode.
    for (Effect* e : registry->getEvent(4)->effects())
        EXPECT_FALSE(e->inEditionMode());
    // Each row's label stays on one line inside its row, the data typed on three lines too.
    settle(window);
    for (const char* name : {"effects_0", "effects_1", "effects_2", "conditions_0", "conditions_1"}) {
        QQuickItem* label = findItemIn(findItemIn(inspector, name), "itemLabel");
        ASSERT_TRUE(label) << name;
        EXPECT_EQ(label->property("lineCount").toInt(), 1) << name;
        EXPECT_LE(label->height(), label->parentItem()->height()) << name;
    }
    EXPECT_EQ(findItemIn(findItemIn(inspector, "effects_0"), "itemLabel")->property("text").toString(),
              QStringLiteral("A.d = 0a 0b Cd"));

    // The third effect dragged by its handle to the top: one step, the list in the new order.
    const QStringList labels = labelsOf(registry->getEvent(4)->effects());
    expectOneUndoStep(
        [&] {
            QQuickItem* handle = findItemIn(findItemIn(inspector, "effects_2"), "dragHandle");
            QQuickItem* top = findItemIn(inspector, "effects_0");
            settle(window);
            const QPoint from = centreOf(handle);
            const QPoint to = top->mapToScene(QPointF(10, 4)).toPoint();
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
            for (int step = 1; step <= 6; ++step)
                QTest::mouseMove(window, from + (to - from) * step / 6);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
        },
        [&] { return labelsOf(registry->getEvent(4)->effects()).first() == labels.at(2); });
    EXPECT_EQ(labelsOf(registry->getEvent(4)->effects()), (QStringList{labels.at(2), labels.at(0), labels.at(1)}));

    // The player starting closes an open editor and hides the edit buttons.
    QQuickItem* opened = findItemIn(inspector, "effects_1");
    ASSERT_TRUE(opened);
    clickOn(window, findItemIn(opened, "editButton"));
    ASSERT_TRUE(waitUntil([&] { return findItemIn(opened, "editor")->property("status").toInt() == 1; }));
    registry->startTimer(timeline);
    ASSERT_TRUE(waitUntil([&] { return registry->timerRunning(); }));
    EXPECT_TRUE(waitUntil([&] { return findItemIn(opened, "editor")->property("status").toInt() == 0; }));
    EXPECT_FALSE(registry->getEvent(4)->effects().at(1)->inEditionMode());
    EXPECT_FALSE(findItemIn(opened, "editButton")->isVisible());
    registry->stopTimer();
    ASSERT_TRUE(waitUntil([&] { return !registry->timerRunning(); }));
    settle(window);
    const QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-editors"));
    EXPECT_GT(colourCount(image), 12);
}

TEST_F(TimelineWindow, AMergedPatternShowsItsReferenceEventsWhichCanBeTakenOut)
{
    registry->mergeEventsIntoNewPattern(timeline, {instanceAt(1, 1000), instanceAt(2, 2000)});
    UndoRedo::instance()->clear();
    Pattern* merged = registry->patterns().last();
    ASSERT_EQ(merged->referenceEventsList().size(), 2);
    const QString rowName = QStringLiteral("eventRow_") + merged->name();

    // The row and the line grow by one 26-pixel row per reference event; the line draws the
    // reference-event instances at their time.
    QQuickItem* row = nullptr;
    QQuickItem* line = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        row = findItemIn(root, rowName);
        line = findItemIn(root, QStringLiteral("line_") + merged->name());
        return row && line;
    }));
    settle(window);
    EXPECT_EQ(row->height(), 32 + 2 * 26);
    EXPECT_EQ(line->height(), 32 + 2 * 26);
    QQuickItem* referenceA = findItemIn(row, "referenceEvent_a");
    QQuickItem* referenceB = findItemIn(row, "referenceEvent_b");
    ASSERT_TRUE(referenceA && referenceB);
    QQuickItem* lineA = findItemIn(line, "referenceLine_a");
    QQuickItem* lineB = findItemIn(line, "referenceLine_b");
    ASSERT_TRUE(lineA && lineB);
    QQuickItem* instanceA = findItemIn(lineA, "instance_1000");
    QQuickItem* instanceB = findItemIn(lineB, "instance_2000");
    ASSERT_TRUE(instanceA && instanceB);
    EXPECT_LT(centreOf(instanceA).x(), centreOf(instanceB).x());
    EXPECT_GT(centreOf(instanceB).y(), centreOf(instanceA).y());

    // Hovering a reference event highlights it and shows its delete button.
    QTest::mouseMove(window, centreOf(referenceB));
    QQuickItem* remove = findItemIn(referenceB, "deleteReferenceButton");
    ASSERT_TRUE(waitUntil([&] { return remove->isVisible(); }));
    EXPECT_TRUE(merged->referenceEventsList().at(1)->hovered());
    settle(window);
    const QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-reference-events"));
    EXPECT_GT(colourCount(image), 12);

    // Taking "b" out: one step; the pattern keeps "a", its row and line shrink.
    expectOneUndoStep([&] { clickOn(window, remove); },
                      [&] { return registry->patterns().last()->referenceEventsList().size() == 1; });
    settle(window);
    row = findItemIn(root, rowName);
    ASSERT_TRUE(row);
    EXPECT_TRUE(waitUntil([&] { return row->height() == 32 + 26; }));
    EXPECT_TRUE(findItemIn(row, "referenceEvent_a"));
    EXPECT_FALSE(findItemIn(row, "referenceEvent_b"));
}

// Two overlapping instances of the pattern put their "b" at one time; the one dragged moves,
// named by its own pattern instance, and undo and redo give back each state exactly.
TEST_F(TimelineWindow, OneOfTwoEventsThatOverlappingPatternInstancesPutAtOneTimeIsDragged)
{
    PatternLine* line = patternLine();
    registry->createPatternInstance(timeline, line, 20400); // "a" at 20400, "b" at 20800
    PatternInstance* first = line->getPatternInstanceAtTime(20000);
    PatternInstance* second = line->getPatternInstanceAtTime(20400);
    ASSERT_TRUE(first && second);
    ReferenceEventInstance* firstB = first->eventInstances().at(1);
    ReferenceEventInstance* secondB = second->eventInstances().at(1);
    registry->changeInstanceStartTime(timeline, line, firstB, qlonglong(800)); // the first's "b" to 20800 too
    ASSERT_EQ(firstB->startTime(), 20800);
    ASSERT_EQ(secondB->startTime(), 20800);
    UndoRedo::instance()->clear();

    QQuickItem* rowB = nullptr;
    QList<QQuickItem*> items;
    const auto itemsAt = [&](qint64 time) {
        QList<QQuickItem*> found;
        for (QQuickItem* child : rowB->childItems())
            if (child->objectName() == QStringLiteral("instance_%1").arg(time))
                found << child;
        return found;
    };
    ASSERT_TRUE(waitUntil([&] {
        rowB = findItemIn(findItemIn(root, "line_p"), "referenceLine_b");
        return rowB && (items = itemsAt(20800)).size() == 2;
    }));
    settle(window);
    const QPoint from = centreOf(items.first());
    EXPECT_EQ(from, centreOf(items.last()));
    // The diamond drawn on top takes the press: its instance is the one that moves.
    QQuickItem* top = items.first()->z() > items.last()->z() ? items.first() : items.last();
    auto* dragged = qobject_cast<ReferenceEventInstance*>(top->property("instance").value<QObject*>());
    ASSERT_TRUE(dragged == firstB || dragged == secondB);
    ReferenceEventInstance* kept = dragged == firstB ? secondB : firstB;
    PatternInstance* holder = dragged->patternInstance();
    const qint64 holderStart = holder->startTime();

    const auto blue = [](const QImage& image, QPoint at) {
        return image.pixelColor(at) == QColor(QStringLiteral("#4da3ff"));
    };
    QImage image = window->grabWindow();
    EXPECT_TRUE(blue(image, from));
    const QPoint to = from + QPoint(100, 0);
    expectOneUndoStep(
        [&] {
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(window, from + QPoint(10 * step, 0));
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
        },
        [&] { return dragged->startTime() > 20800; });
    // Only the dragged one moved, to where it was dropped; the other and both pattern instances
    // stayed (the moved event is not its pattern instance's earliest).
    const double perPixel = findItemIn(root, "timelineBackground")->property("currentMSecsPerPixel").toDouble();
    EXPECT_EQ(kept->startTime(), 20800);
    EXPECT_EQ(holder->startTime(), holderStart);
    EXPECT_EQ(dragged->patternInstance(), holder);
    EXPECT_LE(dragged->startTime(), 20800 + 102 * perPixel);
    EXPECT_GE(dragged->startTime(), 20800 + 78 * perPixel);
    EXPECT_EQ(line->instances().rowCount(), 2);

    // Drawn: the one that stayed where both were, the moved one (selected, white) where it went.
    const auto drawnWith = [&](qsizetype itemsLeftAt20800) {
        EXPECT_TRUE(waitUntil([&] { return itemsAt(20800).size() == itemsLeftAt20800; }));
        settle(window);
        return window->grabWindow();
    };
    image = drawnWith(1);
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-overlapping-event-moved"));
    EXPECT_TRUE(blue(image, from));
    const QList<QQuickItem*> movedItems = itemsAt(dragged->startTime());
    ASSERT_EQ(movedItems.size(), 1);
    EXPECT_EQ(image.pixelColor(centreOf(movedItems.first())), QColor(Qt::white));
    EXPECT_GT(colourCount(image), 12);

    // Undo puts it back on the other, redo moves the same one again.
    const qint64 movedTo = dragged->startTime();
    UndoRedo::instance()->undo();
    EXPECT_EQ(dragged->startTime(), 20800);
    EXPECT_EQ(kept->startTime(), 20800);
    image = drawnWith(2);
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-overlapping-event-undone"));
    EXPECT_FALSE(blue(image, to));
    UndoRedo::instance()->redo();
    EXPECT_EQ(dragged->startTime(), movedTo);
    EXPECT_EQ(kept->startTime(), 20800);
    EXPECT_EQ(holder->startTime(), holderStart);
    EXPECT_EQ(drawnWith(1).pixelColor(centreOf(itemsAt(movedTo).value(0, root))), QColor(Qt::white));

    // Its tag takes a time relative to its pattern instance: one step.
    QQuickItem* tag = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* item = itemsAt(dragged->startTime()).value(0);
        return item && (tag = findItemIn(item, "timeIndicator")) && tag->isVisible();
    }));
    expectOneUndoStep(
        [&] {
            clickOn(window, findItemIn(tag, "timeIndicatorTapArea"));
            typeReplacing(window, findItemIn(tag, "timeIndicatorField"), QStringLiteral("0:02"));
        },
        [&] { return dragged->startTime() == holderStart + 2000; });
    EXPECT_EQ(kept->startTime(), 20800);
}

// While the application shows its frame rate, the window's title shows the window's own; a window
// opened meanwhile shows it from the start, and the frames stop being asked for when it goes.
TEST_F(TimelineWindow, TheTitleShowsTheFrameRateWhileTheApplicationShowsIt)
{
    ArbeloUtils* application = ArbeloUtils::instance();
    EXPECT_EQ(window->title(), QStringLiteral("Events & Timeline"));
    application->setshowFrameRate(true);
    EXPECT_EQ(window->title(), QStringLiteral("FPS: 0 -- Frame time: ... ms"));
    const QRegularExpression measured(QStringLiteral("^FPS: (\\d+) -- Frame time: (\\d+) ms$"));
    // The frames per second are those of the frame time: 1000 / t and t, each rounded.
    const auto consistent = [&](const QString& title) {
        const QRegularExpressionMatch match = measured.match(title);
        if (!match.hasMatch())
            return false;
        const int fps = match.captured(1).toInt();
        const int frameTime = match.captured(2).toInt();
        return fps > 0 && fps >= 1000.0 / (frameTime + 0.5) - 0.5
            && (frameTime == 0 || fps <= 1000.0 / (frameTime - 0.5) + 0.5);
    };
    EXPECT_TRUE(waitUntil([&] { return consistent(window->title()); })) << window->title().toStdString();
    const QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-frame-rate-shown"));
    EXPECT_GT(colourCount(image), 12);

    // A window opened while the rate shows starts with it.
    plugin()->onApplicationAboutToQuit();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    window = openTimelineWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(waitUntil([&] { return consistent(window->title()); })) << window->title().toStdString();

    application->setshowFrameRate(false);
    EXPECT_EQ(window->title(), QStringLiteral("Events & Timeline"));
    QTest::qWait(50); // a frame asked for before may still come
    QSignalSpy frames(window.data(), &QQuickWindow::frameSwapped);
    QTest::qWait(300);
    EXPECT_EQ(frames.count(), 0);
    EXPECT_EQ(window->title(), QStringLiteral("Events & Timeline"));
}

TEST_F(TimelineWindow, TheRowHandleReordersTheEventsAndPatterns)
{
    // Names of the events and patterns in their order.
    const auto order = [&] {
        QMap<qint64, QString> byId;
        for (Event* event : registry->events())
            byId.insert(event->orderId(), event->name());
        for (Pattern* pattern : registry->patterns())
            byId.insert(pattern->orderId(), pattern->name());
        return QStringList(byId.values());
    };
    ASSERT_EQ(order(), (QStringList{"a", "b", "c", "d", "perm", "p"}));
    QQuickItem* rowC = findItemIn(root, "eventRow_c");
    QQuickItem* rowA = findItemIn(root, "eventRow_a");
    ASSERT_TRUE(rowC && rowA);
    settle(window);
    QTest::mouseMove(window, centreOf(rowC));
    QQuickItem* handle = findItemIn(rowC, "dragHandle");
    ASSERT_TRUE(waitUntil([&] { return handle->isVisible(); }));
    // "c" dragged by its handle onto "a": one undo step, "c" first.
    expectOneUndoStep(
        [&] {
            const QPoint from = centreOf(handle);
            const QPoint to = rowA->mapToScene(QPointF(10, 10)).toPoint();
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
            for (int step = 1; step <= 6; ++step)
                QTest::mouseMove(window, from + (to - from) * step / 6);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
        },
        [&] { return order().first() == QStringLiteral("c"); });
    EXPECT_EQ(order(), (QStringList{"c", "a", "b", "d", "perm", "p"}));
    // The row's other handle, at its right end, does the same: "d" onto "a".
    // (Found again: undo and redo rebuilt the rows.)
    QQuickItem* rowD = findItemIn(root, "eventRow_d");
    rowA = findItemIn(root, "eventRow_a");
    ASSERT_TRUE(rowD && rowA);
    settle(window);
    QTest::mouseMove(window, centreOf(rowD));
    QQuickItem* endHandle = findItemIn(rowD, "dragHandleEnd");
    ASSERT_TRUE(waitUntil([&] { return endHandle->isVisible(); }));
    EXPECT_GT(centreOf(endHandle).x(), rowD->mapToScene(QPointF(rowD->width() - 24, 0)).x());
    EXPECT_TRUE(findItemIn(rowD, "dragHandle")->isVisible());
    expectOneUndoStep(
        [&] {
            const QPoint from = centreOf(endHandle);
            const QPoint to = rowA->mapToScene(QPointF(rowA->width() - 10, 10)).toPoint();
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
            for (int step = 1; step <= 6; ++step)
                QTest::mouseMove(window, from + (to - from) * step / 6);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
        },
        [&] { return order().at(1) == QStringLiteral("d"); });
    EXPECT_EQ(order(), (QStringList{"c", "d", "a", "b", "perm", "p"}));
    // The lines follow the panel.
    settle(window);
    QQuickItem* lineC = findItemIn(root, "line_c");
    QQuickItem* lineA = findItemIn(root, "line_a");
    ASSERT_TRUE(lineC && lineA);
    EXPECT_TRUE(waitUntil([&] { return centreOf(lineC).y() < centreOf(lineA).y(); }));
    const QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-reordered"));
    EXPECT_GT(colourCount(image), 12);
}

// More events than the panel shows, handled with the X server's own mouse: a press-drag on a row
// (not on its handle) moves neither the list nor past its top; a row held by its handle at the
// list's bottom edge scrolls the list on, the row's ghost under the pointer, and dropped there it
// takes the place of a row that was out of sight.
TEST_F(TimelineWindow, ARowHeldByItsHandleAtTheListsEdgeScrollsItAndARowDragMovesNoList)
{
    if (!X11TestInput::open())
        GTEST_SKIP() << "needs the X server's test extension";
    for (int i = 0; i < 24; ++i) {
        registry->createEmptyEvent();
        registry->renameEvent(registry->events().last(), QStringLiteral("e%1").arg(i));
    }
    QQuickItem* list = findItemIn(root, "eventsList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->property("contentHeight").toDouble() > list->height() + 200; }));
    settle(window);
    const auto contentY = [&] { return list->property("contentY").toDouble(); };
    const auto moveTo = [&](QPointF scene) {
        const QPoint at = window->mapToGlobal(scene.toPoint());
        X11TestInput::moveTo(at.x(), at.y());
        X11TestInput::sync();
        QTest::qWait(25);
    };
    const auto orderOf = [&](const QString& name) {
        QMap<qint64, QString> byId;
        for (Event* event : registry->events())
            byId.insert(event->orderId(), event->name());
        for (Pattern* pattern : registry->patterns())
            byId.insert(pattern->orderId(), pattern->name());
        return byId.values().indexOf(name);
    };

    // A press on row "b" away from its handle and buttons, dragged down and up: the list stays.
    QQuickItem* rowB = findItemIn(root, "eventRow_b");
    ASSERT_TRUE(rowB);
    const QPointF onB = rowB->mapToScene(QPointF(rowB->width() * 0.45, 16));
    moveTo(onB);
    X11TestInput::press();
    double lowest = contentY(), highest = contentY();
    for (int step = 1; step <= 24; ++step) {
        moveTo(onB + QPointF(0, step <= 12 ? 14 * step : 14 * (24 - step) - 60));
        lowest = std::min(lowest, contentY());
        highest = std::max(highest, contentY());
    }
    const QImage pressDragged = window->grabWindow();
    UiTest::saveScreenshot(pressDragged, QStringLiteral("eventstimeline-row-press-dragged"));
    X11TestInput::release();
    X11TestInput::sync();
    QTest::qWait(100);
    EXPECT_DOUBLE_EQ(lowest, 0.0) << "the list was pulled past its top";
    EXPECT_DOUBLE_EQ(highest, 0.0) << "the list followed a row drag";
    EXPECT_EQ(orderOf(QStringLiteral("b")), 1);

    // "a" held by its handle at the list's bottom edge: the list scrolls on while the pointer rests.
    QQuickItem* rowA = findItemIn(root, "eventRow_a");
    ASSERT_TRUE(rowA);
    moveTo(rowA->mapToScene(QPointF(rowA->width() / 2, 16)));
    QQuickItem* handle = findItemIn(rowA, "dragHandle");
    ASSERT_TRUE(handle && waitUntil([&] { return handle->isVisible(); }));
    const QPointF from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2));
    moveTo(from);
    X11TestInput::press();
    const QPointF atEdge = list->mapToScene(QPointF(from.x() - list->mapToScene(QPointF(0, 0)).x(), list->height() - 4));
    for (int step = 1; step <= 16; ++step)
        moveTo(from + (atEdge - from) * step / 16.0);
    const double before = contentY();
    EXPECT_TRUE(waitUntil([&] { return contentY() > before + 150; }, 5000)) << "the list did not scroll on: " << contentY();
    // The dragged row's ghost stays under the pointer, showing its name.
    QQuickItem* ghost = findItemIn(root, "draggedRowGhost");
    ASSERT_TRUE(ghost);
    EXPECT_TRUE(ghost->isVisible());
    EXPECT_NEAR(ghost->mapToScene(QPointF(0, 16)).y(), atEdge.y(), 8);
    const QImage held = window->grabWindow();
    UiTest::saveScreenshot(held, QStringLiteral("eventstimeline-row-held-at-the-edge"));
    EXPECT_GT(colourCount(held), 12);
    moveTo(atEdge - QPointF(0, 30)); // out of the edge: the scrolling stops
    const double stopped = contentY();
    QTest::qWait(200);
    EXPECT_DOUBLE_EQ(contentY(), stopped);
    X11TestInput::release();
    X11TestInput::sync();
    EXPECT_TRUE(waitUntil([&] { return orderOf(QStringLiteral("a")) > 8; })) << orderOf(QStringLiteral("a"));
}

namespace {

// Drags a row of the panel by its handle at `from` to `to`: leaving the panel starts the drag; the
// moves and the release that end it run inside the drag's own event loop.
void dragOutOfThePanel(QQuickWindow* window, QPoint from, QPoint to)
{
    bool finished = false;
    auto started = QObject::connect(
        DragNDropUtils::instance(), &DragNDropUtils::dragStarted, window,
        [&] {
            QTimer::singleShot(50, window, [&] {
                const QPoint out(from.x() + 340, from.y());
                for (int step = 1; step <= 8; ++step) {
                    QTest::mouseMove(window, out + (to - out) * step / 8);
                    QTest::qWait(20);
                }
                QTest::mouseRelease(window, Qt::LeftButton, {}, to);
            });
        },
        Qt::QueuedConnection);
    auto ended = QObject::connect(DragNDropUtils::instance(), &DragNDropUtils::dragFinished, window,
                                  [&] { finished = true; });
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 6; ++step) {
        QTest::mouseMove(window, from + QPoint(60 * step, 0));
        QTest::qWait(20);
    }
    EXPECT_TRUE(waitUntil([&] { return finished; }, 5000)) << "the drag did not end";
    QObject::disconnect(started);
    QObject::disconnect(ended);
}

// The drag handle of a row, shown by hovering the row.
QQuickItem* hoveredHandleOf(QQuickWindow* window, QQuickItem* row)
{
    settle(window);
    QTest::mouseMove(window, centreOf(row));
    QQuickItem* handle = findItemIn(row, "dragHandle");
    if (!handle || !waitUntil([&] { return handle->isVisible(); }))
        return nullptr;
    return handle;
}

} // namespace

TEST_F(TimelineWindow, TheRowHandleDragsTheEventOutOfThePanelOntoItsLine)
{
    QQuickItem* rowC = findItemIn(root, "eventRow_c");
    QQuickItem* lineC = findItemIn(root, "line_c");
    QQuickItem* scale = findItemIn(root, "timelineBackground");
    ASSERT_TRUE(rowC && lineC && scale);
    ASSERT_TRUE(waitUntil([&] { return scale->property("currentMSecsPerPixel").toDouble() > 0; }));
    const double perPixel = scale->property("currentMSecsPerPixel").toDouble();
    QQuickItem* handle = hoveredHandleOf(window, rowC);
    ASSERT_TRUE(handle);
    const QPoint from = centreOf(handle);
    const QPoint to = lineC->mapToScene(QPointF(60000 / perPixel, lineC->height() / 2)).toPoint();
    const int before = int(eventLine(3)->instancesList().size());
    expectOneUndoStep([&] { dragOutOfThePanel(window, from, to); },
                      [&] { return eventLine(3)->instancesList().size() == before + 1; });
    bool near60 = false;
    for (EventInstance* instance : eventLine(3)->instancesList())
        near60 = near60 || std::abs(instance->startTime() - 60000) <= 2 * perPixel;
    EXPECT_TRUE(near60);
    // The row went back to its place and the order did not change.
    EXPECT_LT(registry->getEvent(3)->orderId(), registry->getEvent(4)->orderId());
}

// Dragged out of the panel onto a system view (its workspace's drop area, laid over the lines
// here), the event asks the view for an event tool instance naming it, where it was dropped; the
// timeline and the undo stack stay as they were.
TEST_F(TimelineWindow, TheRowHandleDragsTheEventOntoASystemView)
{
    auto* viewArea = new WorkspaceDropArea(root);
    auto* scene = new QQuickItem(viewArea);
    viewArea->setsceneItem(scene);
    viewArea->setZ(100);
    viewArea->setPosition(QPointF(root->width() - 320, 80));
    viewArea->setSize(QSizeF(300, 300));
    scene->setPosition(QPointF(20, 10));
    QSignalSpy tool(viewArea->dropInterpreter(), &DragNDropManager::createToolInstance);
    QQuickItem* handle = hoveredHandleOf(window, findItemIn(root, "eventRow_c"));
    ASSERT_TRUE(handle);
    const QJsonObject before = registry->exportToJson();
    const int steps = UndoRedo::instance()->count();
    dragOutOfThePanel(window, centreOf(handle), viewArea->mapToScene(QPointF(150, 160)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return tool.size() == 1; }));
    EXPECT_EQ(tool.first().at(2).toString(), ReservedAgentAndToolFamilies::EVENT);
    EXPECT_EQ(tool.first().at(3).toJsonObject(), QJsonObject({{"event", registry->getEvent(3)->orderId()}}));
    // In the scene's coordinates.
    EXPECT_NEAR(tool.first().at(0).toDouble(), 130, 1);
    EXPECT_NEAR(tool.first().at(1).toDouble(), 150, 1);
    EXPECT_EQ(registry->exportToJson(), before);
    EXPECT_EQ(UndoRedo::instance()->count(), steps);
    delete viewArea;
}

namespace {

// The first visible item under `item` whose name starts with `prefix`.
QQuickItem* findVisibleItemStartingWith(QQuickItem* item, const QString& prefix)
{
    return findItemWhere(item, [&](QQuickItem* candidate) {
        return candidate->objectName().startsWith(prefix) && candidate->isVisible();
    });
}

} // namespace

TEST_F(TimelineWindow, PlannedAndFreeExecutionMarks)
{
    // The window's own module view (the plug-in file holds its own copy of the class).
    QObject* module = nullptr;
    for (QQuickItem* child : root->childItems())
        if (child->property("arbeloModule").isValid())
            module = child->property("arbeloModule").value<QObject*>();
    ASSERT_TRUE(module);
#ifdef QT_DEBUG
    EXPECT_TRUE(module->property("showsPlannedExecutions").toBool());
#else
    EXPECT_FALSE(module->property("showsPlannedExecutions").toBool());
#endif
    module->setProperty("showsPlannedExecutions", false);

    // Played and paused at once: the instance at 8 s has a planned execution, hidden.
    registry->setClockTo(0);
    registry->startTimer(timeline);
    ASSERT_TRUE(waitUntil([&] { return registry->timerRunning(); }));
    // An event run at once while playing leaves a mark on its line at the clock's time.
    registry->runEventNow(registry->getEvent(3));
    registry->pauseTimer();
    QQuickItem* lineA = findItemIn(root, "line_a");
    QQuickItem* lineC = findItemIn(root, "line_c");
    ASSERT_TRUE(lineA && lineC);
    QQuickItem* instance8000 = findItemIn(lineA, "instance_8000");
    ASSERT_TRUE(instance8000);
    EXPECT_TRUE(waitUntil([&] { return findVisibleItemStartingWith(lineC, "freeExecution_") != nullptr; }));
    settle(window);
    EXPECT_FALSE(findVisibleItemStartingWith(instance8000, "execution_"));
    EXPECT_FALSE(findItemIn(lineA, "lineDebugLabel")->isVisible());

    // Shown: the planned mark at the instance's centre and the line's order id and instance count.
    module->setProperty("showsPlannedExecutions", true);
    QQuickItem* planned = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (planned = findVisibleItemStartingWith(instance8000, "execution_")) != nullptr; }));
    EXPECT_NEAR(centreOf(planned).x(), centreOf(instance8000).x(), 1.5);
    QQuickItem* label = findItemIn(lineA, "lineDebugLabel");
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("#1 - 2 inst."));
    settle(window);
    const QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-planned-marks"));
    EXPECT_GT(colourCount(image), 12);
    registry->stopTimer();
    ASSERT_TRUE(waitUntil([&] { return !registry->timerRunning(); }));
}

namespace {

// The instance item at a start time on a named line (or reference-event row) of the window.
QQuickItem* instanceOn(QQuickItem* root, const char* line, qint64 time)
{
    QQuickItem* item = nullptr;
    waitUntil([&] {
        QQuickItem* lineItem = findItemIn(root, QString::fromLatin1(line));
        return (item = lineItem ? findItemIn(lineItem, QStringLiteral("instance_%1").arg(time)) : nullptr) != nullptr;
    });
    return item;
}

} // namespace

// Each kind of instance is drawn by its own shape: a 16-pixel diamond centred on the start of an
// immediate event (also inside a pattern), a bar as long as the event's duration, a bar to the end
// of the line for a permanent event, a bar as long as the pattern (at least 8 pixels each). An
// event whose temporality changes in its inspector has its instances drawn again by their new
// kind, and by the old one again on undo.
TEST_F(TimelineWindow, EachKindOfInstanceHasItsShapeAndFollowsItsEventsTemporality)
{
    QQuickItem* scaleItem = findItemIn(root, "timelineBackground");
    ASSERT_TRUE(scaleItem);
    const double perPixel = scaleItem->property("currentMSecsPerPixel").toDouble();
    ASSERT_GT(perPixel, 0);
    const QColor eventColour(QStringLiteral("#4da3ff"));
    const QColor patternColour(QStringLiteral("#9a62d8"));
    // Its place and size, and in the drawn window its colour at its centre and, for a bar, near
    // its end; nothing of it right of a diamond's tip.
    const auto expectDrawn = [&](const QString& what, QQuickItem* item, bool diamond, double width, const QColor& colour) {
        SCOPED_TRACE(what.toStdString());
        ASSERT_TRUE(item);
        settle(window);
        EXPECT_EQ(item->property("diamond").toBool(), diamond);
        EXPECT_NEAR(item->width(), width, 0.5);
        const QImage image = window->grabWindow();
        const QPoint centre = centreOf(item);
        EXPECT_EQ(image.pixelColor(centre), colour);
        if (diamond)
            EXPECT_NE(image.pixelColor(centre + QPoint(10, 0)), colour);
        else
            EXPECT_EQ(image.pixelColor(item->mapToScene(QPointF(item->width() - 3, item->height() / 2)).toPoint()), colour);
    };
    const double patternDuration = double(registry->patterns().first()->duration());
    const struct {
        const char* what;
        const char* line;
        qint64 time;
        bool diamond;
        double width; // < 0: up to the end of the line
        QColor colour;
    } cases[] = {
        {"immediate", "line_a", 1000, true, 16, eventColour},
        {"duration", "line_d", 4000, false, std::max(8.0, 3000 / perPixel), eventColour},
        {"permanent", "line_perm", 5000, false, -1, eventColour},
        {"pattern", "line_p", 20000, false, std::max(8.0, patternDuration / perPixel), patternColour},
        {"immediate inside a pattern", "referenceLine_b", 20400, true, 16, eventColour},
    };
    for (const auto& c : cases) {
        QQuickItem* item = instanceOn(root, c.line, c.time);
        ASSERT_TRUE(item) << c.what;
        const double width = c.width >= 0 ? c.width : item->parentItem()->width() - item->x();
        expectDrawn(QString::fromLatin1(c.what), item, c.diamond, width, c.colour);
    }

    // "d" made immediate in its inspector: its instance becomes a diamond; undone, a bar again.
    clickOn(window, findItemIn(findItemIn(root, "eventRow_d"), "nameArea"));
    QQuickItem* inspector = findItemIn(root, "eventInspector");
    ASSERT_TRUE(waitUntil([&] { return inspector->isVisible(); }));
    clickOn(window, findItemIn(inspector, "temporality_IMMEDIATE"));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* item = instanceOn(root, "line_d", 4000);
        return item && item->property("diamond").toBool();
    }));
    expectDrawn(QStringLiteral("made immediate"), instanceOn(root, "line_d", 4000), true, 16, eventColour);
    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("eventstimeline-made-immediate"));
    UndoRedo::instance()->undo();
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* item = instanceOn(root, "line_d", 4000);
        return item && !item->property("diamond").toBool();
    }));
    expectDrawn(QStringLiteral("undone"), instanceOn(root, "line_d", 4000), false, std::max(8.0, 3000 / perPixel), eventColour);
}

// Two selected event instances offer "MERGE AS NEW PATTERN", which grows to 29 pixels out of the
// bottom of the header; a click merges them into a new pattern (one undo step) and the button goes.
TEST_F(TimelineWindow, TheMergeButtonShowsForAMergeableSelectionAndMerges)
{
    QQuickItem* button = findItemIn(root, "mergeButton");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isVisible());
    QQuickItem* first = instanceOn(root, "line_b", 2000);
    QQuickItem* second = instanceOn(root, "line_c", 3000);
    ASSERT_TRUE(first && second);
    clickOn(window, first);
    ASSERT_TRUE(waitUntil([&] { return selection() == QStringList{"b@2000"}; }));
    EXPECT_FALSE(button->isVisible());
    QTest::mouseMove(window, centreOf(second));
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, centreOf(second));
    ASSERT_TRUE(waitUntil([&] { return selection() == (QStringList{"b@2000", "c@3000"}); }));
    ASSERT_TRUE(waitUntil([&] { return button->isVisible() && button->height() == 29; }));
    QQuickItem* header = button->parentItem();
    EXPECT_NEAR(button->mapToScene(QPointF(0, button->height())).y(), header->mapToScene(QPointF(0, header->height())).y(), 0.5);
    settle(window);
    const QImage image = window->grabWindow();
    UiTest::saveScreenshot(image, QStringLiteral("eventstimeline-merge-offered"));
    EXPECT_EQ(image.pixelColor(button->mapToScene(QPointF(4, button->height() / 2)).toPoint()), QColor(QStringLiteral("#3b3c45")));

    const qsizetype patterns = registry->patterns().size();
    expectOneUndoStep([&] { clickOn(window, button); }, [&] { return registry->patterns().size() == patterns + 1; });
    EXPECT_TRUE(waitUntil([&] { return !button->isVisible(); }));
}

// The window's bundle holds its root file, the files it is built of and two rows the window does
// not use, an event's and a pattern's, which load as rows of the events panel.
TEST_F(TimelineWindow, TheBundleHoldsTheWindowsFilesAndItsUnusedRowsLoad)
{
    const QStringList files = {
        "AbstractEventsPanelItem.qml", "AgentConditionEditionItem.qml", "AgentOnOffEditionItem.qml",
        "ConditionsExpander.qml", "ContextMenuChoicePopup.qml", "DurationInstanceItem.qml", "EffectExpander.qml",
        "EventInspector.qml", "EventInstanceItem.qml", "EventItem.qml", "EventsPanel.qml", "ExecutionItem.qml",
        "IOPEffectEditionItem.qml", "ImmediateInstanceItem.qml", "Main.qml", "MappingEffectEditionItem.qml",
        "PatternInstanceItem.qml", "PatternItem.qml", "ReferenceEventItem.qml", "ServiceEffectEditionItem.qml",
        "TimeIndicatorPopup.qml", "TimelineCombobox.qml", "TimelineLineItem.qml", "TriggeringExpander.qml",
        "ValueConditionEditionItem.qml"};
    EXPECT_EQ(QDir(QStringLiteral(":/qml/EventsTimeline")).entryList(QDir::Files, QDir::Name), files);
    EXPECT_EQ(QDir(QStringLiteral(":/resources/EventsTimeline")).entryList(QDir::Files, QDir::Name),
              (QStringList{"EventsTimelineLogo.svg", "timelinelogo.svg"}));

    QQuickItem* panelList = findItemIn(root, "eventRow_a");
    ASSERT_TRUE(panelList);
    QQmlEngine* engine = qmlEngine(panelList);
    ASSERT_TRUE(engine);
    struct Row { const char* file; const char* property; QObject* item; const char* name; qreal height; };
    const Row rows[] = {
        {"EventItem.qml", "event", registry->getEvent(1), "eventRow_a", 32},
        {"PatternItem.qml", "pattern", registry->patterns().first(), "eventRow_p", 32 + 26 * 2},
    };
    for (const Row& row : rows) {
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qml/EventsTimeline/") + row.file));
        std::unique_ptr<QObject> object(component.createWithInitialProperties({{row.property, QVariant::fromValue(row.item)}}));
        ASSERT_TRUE(object) << qPrintable(component.errorString());
        EXPECT_EQ(object->property("item").value<QObject*>(), row.item) << row.file;
        EXPECT_EQ(object->objectName(), QString::fromLatin1(row.name));
        EXPECT_EQ(object->property("height").toReal(), row.height) << row.file;
    }
}
