// Resizable groups: content margins and scale, the children viewport, the minimum size that keeps
// the content visible, their JSON, growth while a child moves, handle resizing and fitting.
#include <QJsonObject>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

#include "document/system/systemviewbaseleafinstance.h"
#include "document/system/systemviewbaseresizablegroupinstance.h"

namespace {
using ResizableGroup = SystemViewBaseResizableGroupInstance;

// The group's geometry signals in the order they come.
struct GroupGeometryLog
{
    // The lambdas keep a pointer to this log, while the connections last as long as the instance
    // and not the log. So the log must stay at one address and still exist whenever the instance
    // emits one of these signals.
    explicit GroupGeometryLog(SystemViewBaseInstance* instance)
    {
        QObject::connect(instance, &SystemViewBaseInstance::geometryChangesStarted, instance,
                         [this] { entries.append("started"); });
        QObject::connect(instance, &SystemViewBaseInstance::geometryChangesFinished, instance,
                         [this] { entries.append("finished"); });
        // arg() writes a double with up to six significant digits and no trailing zeros, so 310.0
        // is logged as 310 and the expected texts can use plain whole numbers.
        QObject::connect(instance, &SystemViewBaseInstance::geometryChanged, instance, [this](const QRectF& r) {
            entries.append(QStringLiteral("geometry(%1,%2,%3,%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
        });
    }
    // Hands over the entries so far and empties the log, so that the next check sees just what
    // came after this one.
    QStringList take()
    {
        QStringList taken = entries;
        entries.clear();
        return taken;
    }
    QStringList entries;
};

// Makes a leaf without a parent. Its geometry counts in content units, which the scale of the
// group it is added to turns into group units.
SystemViewBaseLeafInstance* resizableChild(const QString& uuid, const QRectF& geometry)
{
    auto* instance = new SystemViewBaseLeafInstance(uuid);
    instance->setposition(geometry.topLeft());
    instance->setsize(geometry.size());
    return instance;
}

// A group placed at (x, y), 250 x 100, holding one child.
std::unique_ptr<ResizableGroup> resizableGroupWithChild(double x, double y, const QRectF& childGeometry,
                                      SystemViewBaseInstance** added = nullptr)
{
    // Only the position is set; the 250 x 100 size and the scale of 0.5 are what a new group
    // starts with, and the numbers in the tests below rest on them.
    auto group = std::make_unique<ResizableGroup>("g");
    group->setposition(x, y);
    auto* instance = resizableChild("c", childGeometry);
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(group->addInstance(instance));
    if (added)
        *added = instance;
    return group;
}
} // namespace

TEST(SystemViewResizableGroups, NewGroupScaleAndMargins)
{
    ResizableGroup group("g");
    EXPECT_EQ(group.size(), QSizeF(250, 100));
    EXPECT_EQ(group.contentScale(), 0.5);
    EXPECT_EQ(group.contentScaleRelativeCoefficient(), 1);
    EXPECT_EQ(group.minimumSize(), QSizeF(80, 80));
    // The viewport is the size without margins, divided by the scale: (250 - 10) / 0.5 = 480 and
    // (100 - 10) / 0.5 = 180.
    EXPECT_EQ(group.childrenViewport(), QRectF(0, 0, 480, 180));
    EXPECT_EQ(group.contentTopMargin() + group.contentBottomMargin() + group.contentLeftMargin()
                  + group.contentRightMargin(),
              20);
    EXPECT_FALSE(group.cornerResizingPreservesAspectRatio());
    // A point is scaled first and then moved by the left and top margins: 5 + 10 x 0.5 = 10 and 5
    // + 20 x 0.5 = 15. mapToContent takes the same steps backwards.
    EXPECT_EQ(group.mapFromContent(QPointF(10, 20)), QPointF(10, 15));
    EXPECT_EQ(group.mapToContent(QPointF(10, 15)), QPointF(10, 20));
    EXPECT_EQ(group.mapFromContent(QRectF(0, 0, 10, 10)), QRectF(5, 5, 5, 5));

    // The scale is never above 1; its coefficient follows it.
    QStringList order;
    QObject::connect(&group, &SystemViewBaseInstance::contentScaleChanged, [&] { order << "scale"; });
    QObject::connect(&group, &SystemViewBaseInstance::contentScaleRelativeCoefficientChanged,
                     [&] { order << "coefficient"; });
    group.setcontentScale(2);
    EXPECT_EQ(group.contentScale(), 1);
    EXPECT_EQ(group.childrenViewport(), QRectF(0, 0, 240, 90));
    group.setcontentScale(0.25);
    // The coefficient is the starting scale divided by the current one, 0.5 / 0.25 = 2, which is
    // why it is 1 for a new group.
    EXPECT_EQ(group.contentScaleRelativeCoefficient(), 2);
    EXPECT_EQ(order, QStringList({"scale", "coefficient", "scale", "coefficient"}));
    // The scale is compared with a tolerance: a difference of 1e-15 counts as no change, so
    // neither signal is sent.
    group.setcontentScale(0.25 + 1e-15);
    EXPECT_EQ(order.size(), 4);
    // A null scale never divides.
    group.setcontentScale(0);
    EXPECT_EQ(group.contentScaleRelativeCoefficient(), 1);
    // At scale 0 the viewport falls back to 1 x 1 and mapping to the content gives the origin or
    // an empty rectangle, so callers get finite values.
    EXPECT_EQ(group.childrenViewport(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(group.mapToContent(QPointF(50, 50)), QPointF(0, 0));
    EXPECT_TRUE(group.mapToContent(QRectF(1, 1, 5, 5)).isEmpty());

    // Margins are never negative and raise the minimum size.
    QSignalSpy top(&group, &ResizableGroup::contentTopMarginChanged);
    group.setcontentScale(0.5);
    group.setcontentTopMargin(-3);
    EXPECT_EQ(group.contentTopMargin(), 0);
    group.setcontentTopMargin(0);
    // The -3 became 0, a change from 5 that is announced once; asking for 0 again finds nothing to
    // change.
    EXPECT_EQ(top.count(), 1);
    group.setcontentLeftMargin(100);
    // 100 on the left and 5 on the right make 105, above the floor of 80. The group is still 250
    // wide, which leaves 145 / 0.5 = 290 for the viewport; with no top margin its height is 95 /
    // 0.5 = 190.
    EXPECT_EQ(group.minimumWidth(), 105);
    EXPECT_EQ(group.childrenViewport(), QRectF(0, 0, 290, 190));
}

TEST(SystemViewResizableGroups, ChildrenRaiseTheMinimumAndRemovingTheLastResetsTheScale)
{
    ResizableGroup group("g");
    GroupGeometryLog log(&group);
    // A child reaching beyond the viewport's right edge makes the group grow to the right; the
    // geometry data update and addInstance each announce it.
    auto* wide = resizableChild("wide", QRectF(400, 0, 200, 20));
    ASSERT_TRUE(group.addInstance(wide));
    // The child's right edge lies at 400 + 200 = 600, which needs 600 x 0.5 + 10 = 310. The raised
    // minimum pulls the width up with it; the height of 100 is enough already.
    EXPECT_EQ(group.minimumWidth(), 310);
    EXPECT_EQ(group.width(), 310);
    EXPECT_EQ(group.instancesBoundingBoxInContent(), QRectF(400, 0, 200, 20));
    EXPECT_EQ(group.childrenViewport(), QRectF(0, 0, 600, 180));
    EXPECT_EQ(log.take(), QStringList({"started", "geometry(0,0,310,100)", "finished", "started",
                                       "geometry(0,0,310,100)", "finished"}));
    EXPECT_TRUE(group.cornerResizingPreservesAspectRatio());

    // Several at once: one update for the list.
    auto* low = resizableChild("low", QRectF(0, 300, 10, 10));
    auto* other = resizableChild("other", QRectF(0, 0, 10, 10));
    ASSERT_TRUE(group.addInstances({low, nullptr, other}));
    // low ends at 310, so the height needed is 310 x 0.5 + 10 = 165. The null entry is skipped
    // without making the call fail, while an empty list returns false.
    EXPECT_EQ(group.minimumHeight(), 165);
    EXPECT_FALSE(group.addInstances({}));

    group.setcontentScale(0.2);
    ASSERT_TRUE(group.removeInstance(low, true));
    // The scale survives as long as a child is left; it goes back to 0.5 when the last one is
    // removed.
    EXPECT_EQ(group.contentScale(), 0.2);
    EXPECT_EQ(group.minimumHeight(), 80);
    ASSERT_TRUE(group.removeInstance(wide, true));
    ASSERT_TRUE(group.removeInstance(other, true));
    EXPECT_EQ(group.contentScale(), 0.5);
    EXPECT_EQ(group.instancesBoundingBoxInContent(), QRectF(0, 0, 0, 0));
    EXPECT_EQ(group.minimumSize(), QSizeF(80, 80));
}

TEST(SystemViewResizableGroups, AspectRatiosAndRestore)
{
    ResizableGroup group("g");
    // The ratio is reached by enlarging one side and leaving the other: height 100 at ratio 5
    // needs a width of 500, then ratio 1 needs a height of 500.
    group.ensureAspectRatio(5); // 250 x 100 -> wider
    EXPECT_EQ(group.size(), QSizeF(500, 100));
    group.ensureAspectRatio(1); // -> taller
    EXPECT_EQ(group.size(), QSizeF(500, 500));
    // The content area (490 x 490) is enlarged to 2:1.
    group.ensureContentAspectRatio(2);
    // Margins do not count in the ratio: 490 x 2 = 980 for the content plus 10 of margins gives
    // 990.
    EXPECT_EQ(group.size(), QSizeF(990, 500));
    // With false the excess is cut instead of the short side being raised. 110 x 60 holds 100 x 50
    // of content and comes back unchanged; 210 x 60 holds 200 x 50, which is cut to 100 x 50.
    EXPECT_EQ(group._fixSizeToPreserveContentAspectRatio(110, 60, 2, false), QSizeF(110, 60));
    EXPECT_EQ(group._fixSizeToPreserveContentAspectRatio(210, 60, 2, false), QSizeF(110, 60));

    // A restore applies the scale (at most 1) and skips NaN parts.
    group.addInstance(resizableChild("c", QRectF(0, 0, 100, 100)));
    QSignalSpy z(&group, &SystemViewBaseInstance::zChanged);
    // The scale of 3 is cut to 1, so the child needs 100 x 1 + 10 = 110 each way. That fits in 300
    // x 200, and the restored size stays as given.
    group.restoreSystemViewData(QRectF(1, 2, 300, 200), NAN, 3, true);
    EXPECT_EQ(group.geometry(), QRectF(1, 2, 300, 200));
    EXPECT_EQ(group.contentScale(), 1);
    EXPECT_EQ(group.minimumSize(), QSizeF(110, 110));
    EXPECT_EQ(z.count(), 0);
    group.restoreSystemViewData(QRectF(1, 2, 300, 200), 4, NAN, true);
    EXPECT_EQ(group.z(), 4);
    EXPECT_EQ(group.contentScale(), 1);
}

TEST(SystemViewResizableGroups, ChildrenViewportJson)
{
    ResizableGroup empty("e");
    EXPECT_FALSE(empty.exportToJsonObject(true).contains("childrenViewport"));

    auto group = resizableGroupWithChild(10, 20, QRectF(0, 0, 40, 20));
    group->setsize(330, 140);
    group->setcontentScale(0.25);
    const QJsonObject json = group->exportToJsonObject(true);
    // (330 - 10) / 0.25 = 1280 and (140 - 10) / 0.25 = 520.
    EXPECT_EQ(json.value("childrenViewport").toObject(), QJsonObject({{"width", 1280}, {"height", 520}}));
    EXPECT_EQ(json.value("children").toArray().size(), 1);

    // The saved viewport rebuilds the scale at which the saved size shows it.
    ResizableGroup read("r");
    QList<JsonDocumentError> errors;
    read.initFromJsonObject(json, &errors, "views[0]");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(read.size(), QSizeF(330, 140));
    // 320 / 1280 and 130 / 520 both give 0.25. The division needs the size read from the same
    // object; the starting width of 250 would give 240 / 1280.
    EXPECT_DOUBLE_EQ(read.contentScale(), 0.25);

    // Shapes that leave the scale as it is, without error.
    const QList<QJsonValue> ignored = {QJsonValue(12), QJsonObject({{"width", 0}, {"height", 40}}),
                                       QJsonObject({{"width", 40}}), QJsonObject({{"width", "a"}, {"height", 4}}),
                                       QJsonObject({{"width", 40}, {"height", -4}})};
    // None of these shapes gives two positive numbers to divide by, so the new group keeps its
    // 0.5. The error list from above is reused, and one check after the loop covers all of them.
    for (const QJsonValue& viewport : ignored) {
        ResizableGroup target("t");
        target.initFromJsonObject(QJsonObject({{"width", 330}, {"height", 140}, {"childrenViewport", viewport}}),
                                  &errors, "v");
        EXPECT_EQ(target.contentScale(), 0.5) << viewport.toVariant().toString().toStdString();
    }
    EXPECT_TRUE(errors.isEmpty());

    // A viewport smaller than the content area never gives a scale above 1.
    ResizableGroup zoomed("z");
    zoomed.initFromJsonObject(QJsonObject({{"childrenViewport", QJsonObject({{"width", 10}, {"height", 10}})}}),
                              nullptr, "v");
    // The content area of 240 x 90 over 10 x 10 would give 24 or 9; the result is cut to 1.
    EXPECT_EQ(zoomed.contentScale(), 1);
}

TEST(SystemViewResizableGroups, ChildDraggedLeftGrowsThenShrinksBack)
{
    SystemViewBaseInstance* moved = nullptr;
    auto group = resizableGroupWithChild(100, 100, QRectF(0, 0, 40, 20), &moved);
    GroupGeometryLog log(group.get());
    moved->startDrag();
    // Drag positions are in content units. At -10 the child is 10 x 0.5 = 5 beyond the left edge,
    // so the group moves 5 left and widens by 5. The content origin moves along, which makes the
    // child's x 0 again.
    moved->dragTo(-10, 0);
    EXPECT_EQ(group->geometry(), QRectF(95, 100, 255, 100));
    EXPECT_EQ(moved->x(), 0);
    // 30 is measured from the moved origin. The group gives back the 5 it took, the origin returns
    // by 10 content units, and the child ends at 30 - 10 = 20.
    moved->dragTo(30, 0);
    EXPECT_EQ(group->geometry(), QRectF(100, 100, 250, 100));
    EXPECT_EQ(moved->x(), 20);
    moved->finishDrag();
    // The whole gesture is one bracket, however often the geometry changes inside it.
    EXPECT_EQ(log.take(), QStringList({"started", "geometry(95,100,255,100)", "geometry(100,100,250,100)",
                                       "finished"}));
}

TEST(SystemViewResizableGroups, ChildDraggedRightGrowsThenShrinksBackNotBelowTheContent)
{
    // Back well inside: the viewport width of the gesture's start; back near the edge: the content.
    const QList<std::pair<double, double>> cases = {{100, 250}, {450, 255}};
    for (const auto& [backTo, width] : cases) {
        SystemViewBaseInstance* moved = nullptr;
        auto group = resizableGroupWithChild(0, 0, QRectF(0, 0, 40, 20), &moved);
        moved->startDrag();
        moved->dragTo(470, 0);
        // The child's right edge is at 470 + 40 = 510, which needs 510 x 0.5 + 10 = 265.
        EXPECT_EQ(group->geometry(), QRectF(0, 0, 265, 100));
        moved->dragTo(backTo, 0);
        // Back at 100 the child ends at 140, inside the first viewport of 480, so the width
        // returns to 250. Back at 450 it ends at 490 and still needs 490 x 0.5 + 10 = 255.
        EXPECT_EQ(group->geometry(), QRectF(0, 0, width, 100)) << backTo;
        moved->finishDrag();
    }
}

TEST(SystemViewResizableGroups, AddInstanceAtLeftOfTheContentGrowsLeftInOneBracket)
{
    ResizableGroup group("g");
    group.setposition(100, 100);
    GroupGeometryLog log(&group);
    auto* instance = resizableChild("c", QRectF(0, 0, 40, 20));
    // The point is in group units and maps to ((1 - 5) / 0.5, (20 - 5) / 0.5) = (-8, 30) in the
    // content. The -8 makes the group grow by 8 x 0.5 = 4 to the left, after which the child sits
    // at x 0.
    ASSERT_TRUE(group.addInstanceAt(instance, QPointF(1, 20)));
    EXPECT_EQ(instance->position(), QPointF(0, 30));
    EXPECT_EQ(group.geometry(), QRectF(96, 100, 254, 100));
    EXPECT_EQ(log.take(), QStringList({"started", "geometry(96,100,254,100)", "finished"}));
    EXPECT_FALSE(group.addInstanceAt(instance, QPointF(1, 1))); // already there

    // Several children keep their arrangement; their box's corner goes to the point.
    auto* a = resizableChild("a", QRectF(0, 0, 10, 10));
    auto* b = resizableChild("b", QRectF(20, 30, 10, 10));
    // (55 - 5) / 0.5 = 100 both ways. The box around a and b starts at (0, 0), so both move by
    // (100, 100).
    ASSERT_TRUE(group.addInstancesAt({a, b}, QPointF(55, 55)));
    EXPECT_EQ(a->position(), QPointF(100, 100));
    EXPECT_EQ(b->position(), QPointF(120, 130));
}

TEST(SystemViewResizableGroups, EdgeDragsKeepTheContentInPlace)
{
    SystemViewBaseInstance* inside = nullptr;
    auto group = resizableGroupWithChild(0, 0, QRectF(10, 50, 40, 20), &inside);
    group->startResize(QQuickItem::Top);
    // The top edge goes down by 20, which is 20 / 0.5 = 40 content units. The child's y drops from
    // 50 to 10, so it does not move as seen from outside the group.
    group->resize(QQuickItem::Top, 0, 20, 250, 80);
    EXPECT_EQ(inside->position(), QPointF(10, 10));
    EXPECT_EQ(group->geometry(), QRectF(0, 20, 250, 80));
    group->finishResize(QQuickItem::Top);
    EXPECT_EQ(group->instancesBoundingBoxInContent(), QRectF(10, 10, 40, 20));

    group->startResize(QQuickItem::Left);
    // The left edge goes out by 10, so the child moves 10 / 0.5 = 20 to the right in the content,
    // from 10 to 30.
    group->resize(QQuickItem::Left, -10, 20, 260, 80);
    EXPECT_EQ(inside->position(), QPointF(30, 10));
    group->finishResize(QQuickItem::Left);

    // Right and bottom edges set the rectangle; the centre does nothing.
    group->startResize(QQuickItem::Right);
    group->resize(QQuickItem::Right, -10, 20, 300, 80);
    group->finishResize(QQuickItem::Right);
    EXPECT_EQ(group->geometry(), QRectF(-10, 20, 300, 80));
    EXPECT_EQ(inside->position(), QPointF(30, 10));
    group->startResize(QQuickItem::Center);
    group->resize(QQuickItem::Center, 0, 0, 10, 10);
    group->finishResize(QQuickItem::Center);
    EXPECT_EQ(group->geometry(), QRectF(-10, 20, 300, 80));
}

TEST(SystemViewResizableGroups, CornerDragZoomsTheContent)
{
    auto group = resizableGroupWithChild(0, 0, QRectF(0, 0, 40, 20));
    group->startResize(QQuickItem::BottomRight);
    EXPECT_EQ(group->maximumSize(), QSizeF(490, 190)); // the size at which the scale reaches 1
    group->resize(QQuickItem::BottomRight, 0, 0, 490, 200);
    EXPECT_EQ(group->size(), QSizeF(490, 190)); // the content area keeps 240:90
    EXPECT_EQ(group->contentScale(), 1);
    group->resize(QQuickItem::BottomRight, 0, 0, 130, 55);
    // 120 x 45 of content has the proportions 240:90 already. The 480 units shown when the drag
    // began now take 120, hence the scale 120 / 480 = 0.25.
    EXPECT_EQ(group->size(), QSizeF(130, 55));
    EXPECT_NEAR(group->contentScale(), 0.25, 1e-12);
    // 360 x 90 of content is too wide for 240:90, so the width is cut to 240 + 10 = 250. The right
    // edge stays at 370, which puts x at 370 - 250 = 120.
    group->resize(QQuickItem::TopLeft, 0, 0, 370, 100); // the bottom-right corner stays
    EXPECT_NEAR(group->width(), 250, 1e-9);
    EXPECT_NEAR(group->x(), 120, 1e-9);
    EXPECT_NEAR(group->contentScale(), 0.5, 1e-12);
    group->finishResize(QQuickItem::TopLeft);
    // The size limit lasts for the corner drag only; finishing sets it back to NaN.
    EXPECT_TRUE(std::isnan(group->maximumWidth()) && std::isnan(group->maximumHeight()));
    EXPECT_NEAR(group->childrenViewport().width(), 240 / group->contentScale(), 1e-9);

    // Without children a corner resizes freely.
    ResizableGroup empty("e");
    empty.startResize(QQuickItem::TopRight);
    empty.resize(QQuickItem::TopRight, 0, 0, 400, 90);
    empty.finishResize(QQuickItem::TopRight);
    EXPECT_EQ(empty.size(), QSizeF(400, 90));
    EXPECT_EQ(empty.contentScale(), 0.5);
}

TEST(SystemViewResizableGroups, FitToContent)
{
    ResizableGroup empty("e");
    empty.setposition(0, 0);
    // The empty group shrinks to its minimum around its centre: (250 - 80) / 2 = 85 and (100 - 80)
    // / 2 = 10.
    empty.fitToContent();
    EXPECT_EQ(empty.geometry(), QRectF(85, 10, 80, 80));
    QSignalSpy changed(&empty, &SystemViewBaseInstance::geometryChanged);
    empty.fitToContent(); // nothing left to change
    EXPECT_EQ(changed.count(), 0);

    SystemViewBaseInstance* inside = nullptr;
    auto group = resizableGroupWithChild(0, 0, QRectF(20, 10, 200, 100), &inside);
    // With a child the group closes around the child, not around its own centre. The left edge
    // moves in by 20 x 0.5 = 10 and the top by 10 x 0.5 = 5, and the width becomes 200 x 0.5 + 10
    // = 110.
    group->fitToContent();
    EXPECT_EQ(inside->position(), QPointF(0, 0));
    // The height stops at the group minimum.
    EXPECT_EQ(group->geometry(), QRectF(10, 5, 110, 80));
    // The child needs a height of just 60. At 80 the viewport is 70 / 0.5 = 140 high, 40 more than
    // the child.
    EXPECT_EQ(group->childrenViewport(), QRectF(0, 0, 200, 140));
}
