// Tables of the workspace's geometry: link control points and clipping, the point grid's pattern,
// the plane's zoom, pan and fit, and link geometry items over a document's model.
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "systemview/pointgrid.h"
#include "systemview/systemviewlinkgeometry.h"
#include "systemview/viewportfilters.h"
#include "systemview/workspaceplane.h"
#include "systemview/zoomloader.h"
#include "systemview_test_support.h"
#include "systemview/systemviewscenestate.h"

namespace {

void expectNear(const QPointF& actual, const QPointF& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

} // namespace

TEST(LinkGeometryControlPoints, FollowTheDirectionAndHeightOfTheLink)
{
    struct Row
    {
        const char* what;
        QPointF source, destination, sourceControl, destinationControl;
    };
    const Row rows[] = {
        {"forward, 30 apart: the 25 floor", {0, 0}, {30, 0}, {25, 0}, {5, 0}},
        {"forward, far", {0, 0}, {200, 50}, {100, 0}, {100, 50}},
        {"straight below", {10, 0}, {10, 300}, {35, 0}, {-15, 300}},
        {"backward, same height: loops up", {100, 0}, {0, 0}, {150, -187.5}, {-50, -187.5}},
        {"backward, 100 lower: loops down", {100, 0}, {0, 100}, {150, 187.5}, {-50, 287.5}},
        {"backward, 200 lower: meet at mid height", {100, 0}, {0, 200}, {200, 100}, {-100, 100}},
        {"backward, 200 higher", {100, 200}, {0, 0}, {200, 100}, {-100, 100}},
        {"backward, far: reaches out by half the larger distance", {1200, 600}, {100, 320}, {1750, 460}, {-450, 460}},
        {"backward, far and level: loops", {1200, 300}, {100, 280}, {1750, 112.5}, {-450, 92.5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto [first, second] = SystemViewLinkGeometry::controlPoints(row.source, row.destination);
        expectNear(first, row.sourceControl);
        expectNear(second, row.destinationControl);
    }
}

TEST(LinkGeometryCurve, SubRangeAndBorderSearches)
{
    // A straight curve along x from 0 to 100 (control points on the line at a third and two).
    const SystemViewCubicCurve line{{0, 0}, {100.0 / 3, 0}, {200.0 / 3, 0}, {100, 0}};
    expectNear(line.pointAt(0.5), {50, 0});
    const SystemViewCubicCurve part = line.subRange(0.25, 0.75);
    expectNear(part.p0, {25, 0});
    expectNear(part.p3, {75, 0});
    expectNear(line.subRange(0, 1).p3, {100, 0});

    struct Row
    {
        const char* what;
        QRectF rect;
        double border;  // x where the curve crosses the rectangle's side
        bool fromStart;
    };
    const Row rows[] = {
        {"leaves a box around the start at x 40", {-10, -10, 50, 20}, 40, true},
        {"leaves a box around the start at x 73", {-5, -5, 78, 10}, 73, true},
        {"enters a box around the end at x 60", {60, -10, 50, 20}, 60, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const double t = row.fromStart ? s_systemviewlinkgeometry_bezier_t0(line, line.p0, 0, 1, row.rect)
                                       : s_systemviewlinkgeometry_bezier_t1(line, line.p3, 0, 1, row.rect);
        const QPointF point = line.pointAt(t);
        EXPECT_TRUE(row.rect.contains(point)) << point.x();
        EXPECT_NEAR(point.x(), row.border, 5.0);
    }
    // A rectangle that holds the whole curve: nothing is cut.
    EXPECT_DOUBLE_EQ(s_systemviewlinkgeometry_bezier_t0(line, line.p0, 0, 1, QRectF(-1, -1, 200, 2)), 1.0);
    // An interval below the minimum step gives its start back.
    EXPECT_DOUBLE_EQ(s_systemviewlinkgeometry_bezier_t0(line, line.p0, 0.999, 1, QRectF(-1, -1, 2, 2)), 0.999);
}

TEST(PointGridPattern, TranslationAndDots)
{
    struct Row
    {
        double offset, spacing;
        bool snap;
        double translation;
    };
    const Row rows[] = {{10, 40, true, -30}, {-10, 40, true, -10}, {0, 40, true, -40},
                        {85, 40, true, -35}, {10.4, 40, true, -30}, {10.4, 40, false, -29.6}};
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(PointGrid::patternTranslation(row.offset, row.spacing, row.snap), row.translation)
            << row.offset << " " << row.spacing;

    const QList<QPointF> vertices = PointGrid::dotVertices(100, 50, 40, 2, true);
    ASSERT_EQ(vertices.size(), 4 * 3 * 6);  // 4 columns of 3 rows of dots
    const QList<QPointF> firstDot = vertices.mid(0, 6);
    EXPECT_EQ(firstDot, (QList<QPointF>{{-1, -1}, {1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, 1}}));
    EXPECT_EQ(vertices[6], QPointF(-1, 39));  // second dot of the first column
    EXPECT_TRUE(PointGrid::dotVertices(0, 50, 40, 2, true).isEmpty());

    PointGrid grid;
    grid.setspacing(0.5);
    EXPECT_DOUBLE_EQ(grid.spacing(), 1.0);
    grid.setpointSize(0);
    EXPECT_EQ(grid.pointSize(), 0);
}

TEST(WorkspacePlaneTest, ZoomPanAndFit)
{
    WorkspacePlane plane;
    plane.setSize(QSizeF(800, 600));
    QQuickItem child;
    child.setParentItem(&plane);
    EXPECT_EQ(child.parentItem(), plane.contentItem()) << "children move into the content item";

    // Zooming about a point keeps the content point under it.
    const QPointF before = plane.mapToPlane(200, 150);
    plane.zoomOn(2, 200, 150);
    EXPECT_DOUBLE_EQ(plane.zoom(), 2);
    expectNear(plane.mapToPlane(200, 150), before);
    // Limits.
    plane.zoomOn(100, 0, 0);
    EXPECT_DOUBLE_EQ(plane.zoom(), plane.maximumZoom());
    plane.zoomOn(1e-6, 0, 0);
    EXPECT_DOUBLE_EQ(plane.zoom(), plane.minimumZoom());
    plane.zoomOn(std::nan(""), 0, 0);
    EXPECT_DOUBLE_EQ(plane.zoom(), plane.minimumZoom());
    plane.setminimumZoom(0.5);
    EXPECT_DOUBLE_EQ(plane.targetZoom(), 0.5) << "a raised minimum pulls the zoom up";
    // A lowered maximum brings the zoom down around the centre first: its signal comes before the
    // limit's, so a binding of the limit reads the zoom within it.
    {
        plane.settargetZoom(3);
        QStringList told;
        QObject::connect(&plane, &WorkspacePlane::targetZoomChanged, &plane, [&] { told << "targetZoom"; });
        QObject::connect(&plane, &WorkspacePlane::maximumZoomChanged, &plane, [&] {
            told << QStringLiteral("maximumZoom at zoom %1").arg(plane.targetZoom());
        });
        const QPointF centre = plane.mapToPlane(400, 300);
        plane.setmaximumZoom(1.5);
        EXPECT_EQ(told.first(), QStringLiteral("targetZoom"));
        EXPECT_EQ(told.last(), QStringLiteral("maximumZoom at zoom 1.5"));
        expectNear(plane.mapToPlane(400, 300), centre);
        plane.setmaximumZoom(4);
        plane.disconnect(&plane);
    }

    plane.resetZoom();
    plane.settargetOriginX(0);
    plane.settargetOriginY(0);
    plane.translate(30, -20);
    EXPECT_DOUBLE_EQ(plane.originX(), 30);
    EXPECT_DOUBLE_EQ(plane.originY(), -20);
    expectNear(plane.mapFromPlane(0, 0), {30, -20});

    // Fitting an area puts its centre at the centre of the plane, as large as fits.
    plane.fitViewportToArea(QRectF(0, 0, 400, 100));
    EXPECT_DOUBLE_EQ(plane.zoom(), 2);
    expectNear(plane.mapFromPlane(200, 50), {400, 300});
    plane.fitViewportToArea(QRectF(0, 0, -1, 100));  // refused
    EXPECT_DOUBLE_EQ(plane.zoom(), 2);

    plane.centerOnPosition(1000, 1000);
    expectNear(plane.mapFromPlane(1000, 1000), {400, 300});
}

// Fitting and bringing an area into view keep the margins free (a negative margin counts as 0);
// an area brought into view is centred beside the left and top margins even when it is in view
// already, at the target zoom raised to the minimum asked for, within the limits.
TEST(WorkspacePlaneTest, MarginsFitAndEnsureAnAreaIsVisible)
{
    WorkspacePlane plane;
    plane.setSize(QSizeF(800, 600));
    QSignalSpy left(&plane, &WorkspacePlane::fitAreaLeftMarginChanged);
    plane.setfitAreaLeftMargin(-20);
    EXPECT_DOUBLE_EQ(plane.fitAreaLeftMargin(), 0);
    EXPECT_EQ(left.count(), 0) << "0 already";
    plane.setfitAreaLeftMargin(100);
    plane.setfitAreaTopMargin(4);
    plane.setfitAreaRightMargin(4);
    plane.setfitAreaBottomMargin(-1);
    EXPECT_EQ(left.count(), 1);
    EXPECT_DOUBLE_EQ(plane.fitAreaBottomMargin(), 0);

    // Fitted into the 696 x 596 rectangle at (100, 4).
    plane.fitViewportToArea(QRectF(0, 0, 348, 100));
    EXPECT_DOUBLE_EQ(plane.targetZoom(), 2);
    expectNear(plane.mapFromPlane(174, 50), {100 + 348, 4 + 298});

    const struct {
        const char* what;
        double zoomBefore;
        double minimumZoom;
        QRectF area;
        double zoom;
    } cases[] = {
        {"raised to the minimum", 1, 3, QRectF(10, 10, 20, 20), 3},
        {"kept above the minimum", 3.5, 2, QRectF(10, 10, 20, 20), 3.5},
        {"an area in view already is centred too", 1, 0.5, QRectF(0, 0, 50, 50), 1},
        {"within the limits", 1, 50, QRectF(-40, 300, 10, 10), 4},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        plane.settargetOriginX(0);
        plane.settargetOriginY(0);
        plane.settargetZoom(row.zoomBefore);
        plane.ensureAreaIsVisible(row.minimumZoom, row.area);
        EXPECT_DOUBLE_EQ(plane.targetZoom(), row.zoom);
        expectNear(plane.mapFromPlane(row.area.center().x(), row.area.center().y()), {400 + 100, 300 + 4});
    }
}

// The bounds of the plane's content: computed on demand, or following the children while asked;
// curve items never count by default, hidden children only when asked.
TEST(WorkspacePlaneTest, BoundsFollowTheChildrenWhenAsked)
{
    WorkspacePlane plane;
    plane.setSize(QSizeF(800, 600));
    EXPECT_FALSE(plane.automaticallyComputeBounds());
    EXPECT_TRUE(plane.ignoreCubicBezierCurvesInBoundingBoxCalculation());
    EXPECT_FALSE(plane.ignoreNonVisibleItemsInBoundingBoxCalculation());
    QQuickItem first;
    first.setParentItem(&plane);
    first.setPosition(QPointF(100, 50));
    first.setSize(QSizeF(200, 100));
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData("import ZkQuick\nZkTwoStrokesCubicBezierCurve { x: -500; y: -500; width: 40; height: 40 }", QUrl());
    std::unique_ptr<QQuickItem> curve(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(curve) << component.errorString().toStdString();
    curve->setParentItem(&plane);

    QSignalSpy bounds(&plane, &WorkspacePlane::sceneBoundsChanged);
    plane.setautomaticallyComputeBounds(true);
    EXPECT_EQ(plane.contentItemChildrenRect(), QRectF(100, 50, 200, 100)) << "the curve does not count";
    EXPECT_EQ(plane.sceneBounds(), QRectF(0, 0, 800, 600)) << "the visible area, which holds the child";
    QQuickItem second;
    second.setParentItem(&plane);
    second.setPosition(QPointF(400, 300));
    second.setSize(QSizeF(50, 50));
    QCoreApplication::processEvents();
    EXPECT_EQ(plane.contentItemChildrenRect(), QRectF(100, 50, 350, 300)) << "a new child is followed";
    second.setVisible(false);
    plane.setignoreNonVisibleItemsInBoundingBoxCalculation(true);
    EXPECT_EQ(plane.contentItemChildrenRect(), QRectF(100, 50, 200, 100)) << "a hidden child, when asked";
    plane.setignoreCubicBezierCurvesInBoundingBoxCalculation(false);
    EXPECT_EQ(plane.contentItemChildrenRect(), QRectF(-500, -500, 800, 650)) << "the curve, when asked";
    EXPECT_GT(bounds.count(), 0);
    plane.setautomaticallyComputeBounds(false);
    first.setSize(QSizeF(900, 900));
    QCoreApplication::processEvents();
    EXPECT_EQ(plane.contentItemChildrenRect(), QRectF(-500, -500, 800, 650)) << "no longer followed";
}

// A plane without a size shows nothing: its visible area is empty, or while its bounds follow its
// children, their rectangle (the scene bounds too); given a size, it shows the part of the content
// at its origin and zoom.
TEST(WorkspacePlaneTest, APlaneWithoutSizeShowsNothing)
{
    WorkspacePlane plane;
    QQuickItem child;
    child.setParentItem(&plane);
    child.setPosition(QPointF(-40, 30));
    child.setSize(QSizeF(100, 50));
    plane.settargetZoom(2);
    plane.settleVisibleArea();
    EXPECT_EQ(plane.visibleArea(), QRectF());
    plane.setautomaticallyComputeBounds(true);
    EXPECT_EQ(plane.visibleArea(), QRectF(-40, 30, 100, 50));
    EXPECT_EQ(plane.sceneBounds(), QRectF(-40, 30, 100, 50));
    plane.setautomaticallyComputeBounds(false);
    plane.setSize(QSizeF(400, 300));
    plane.settleVisibleArea();
    EXPECT_EQ(plane.visibleArea(), QRectF(0, 0, 200, 150));
}

// The slots that the workspace's items follow their objects by, under their own names.
// The plane's QML interface: its properties in their order, those QML may write and those it reads.
TEST(WorkspacePlaneTest, PropertiesInTheirOrder)
{
    const QList<std::pair<const char*, bool>> properties = {
        {"zoomIncrement", false}, {"minimumZoom", true}, {"maximumZoom", true}, {"targetZoom", true},
        {"targetOriginX", true}, {"targetOriginY", true}, {"zoom", false}, {"originX", false}, {"originY", false},
        {"contentItem", false}, {"automaticallyComputeBounds", true}, {"contentItemChildrenRect", false},
        {"visibleArea", false}, {"sceneBounds", false}, {"ignoreCubicBezierCurvesInBoundingBoxCalculation", true},
        {"ignoreNonVisibleItemsInBoundingBoxCalculation", true}, {"fitAreaLeftMargin", true},
        {"fitAreaTopMargin", true}, {"fitAreaRightMargin", true}, {"fitAreaBottomMargin", true}};
    const QMetaObject& meta = WorkspacePlane::staticMetaObject;
    ASSERT_EQ(meta.propertyCount() - meta.propertyOffset(), int(properties.size()));
    for (int i = 0; i < int(properties.size()); ++i) {
        const QMetaProperty property = meta.property(meta.propertyOffset() + i);
        EXPECT_STREQ(property.name(), properties[i].first) << i;
        EXPECT_EQ(property.isWritable(), properties[i].second) << properties[i].first;
    }
}

TEST(WorkspaceItemsTest, NamedSlots)
{
    const struct {
        const QMetaObject* meta;
        const char* slot;
        QMetaMethod::Access access;
    } named[] = {
        {&WorkspacePlane::staticMetaObject, "_onContentItemChildrenRectChanged()", QMetaMethod::Protected},
        {&WorkspacePlane::staticMetaObject, "_onContentItemXChanged()", QMetaMethod::Protected},
        {&WorkspacePlane::staticMetaObject, "_onContentItemYChanged()", QMetaMethod::Protected},
        {&WorkspacePlane::staticMetaObject, "_onContentItemScaleChanged()", QMetaMethod::Protected},
        {&ZoomLoader::staticMetaObject, "_onWindowChanged()", QMetaMethod::Private},
        {&ZoomLoaderAttachedProperty::staticMetaObject, "_subscribeToZoomLoader()", QMetaMethod::Private},
        {&QmlSortFilterInstancesInsideViewport::staticMetaObject, "_onLocalInstanceDestroyed()", QMetaMethod::Private},
        {&QmlSortFilterInstancesInsideViewport::staticMetaObject, "_updateLocalVisibleArea()", QMetaMethod::Private},
        {&QmlSortFilterLinksInsideViewport::staticMetaObject, "_onLocalInstanceDestroyed()", QMetaMethod::Private},
        {&SystemViewLinkGeometry::staticMetaObject, "_onLinkDestroyed()", QMetaMethod::Private},
        {&SystemViewLinkGeometry::staticMetaObject, "_onCoordinateSystemInstanceDestroyed()", QMetaMethod::Private},
        {&SystemViewLinkGeometry::staticMetaObject, "_onCoordinateSystemItemDestroyed()", QMetaMethod::Private},
        {&SystemViewLinkGeometry::staticMetaObject, "_onSourceItemDestroyed()", QMetaMethod::Private},
        {&SystemViewLinkGeometry::staticMetaObject, "_onDestinationItemDestroyed()", QMetaMethod::Private},
        {&SystemViewLinkGeometry::staticMetaObject, "needToUpdatePoints()", QMetaMethod::Private},
        {&SystemViewLinkGeometry::staticMetaObject, "needToUpdateEverything()", QMetaMethod::Private},
        {&SystemViewLinkGeometry::staticMetaObject, "needToUpdatePointsAndSourceScale()", QMetaMethod::Private},
        {&SystemViewLinkGeometry::staticMetaObject, "needToUpdatePointsAndDestinationScale()", QMetaMethod::Private},
    };
    for (const auto& row : named) {
        const int index = row.meta->indexOfSlot(row.slot);
        ASSERT_GE(index, 0) << row.meta->className() << "::" << row.slot;
        EXPECT_EQ(row.meta->method(index).access(), row.access) << row.slot;
    }
}

class LinkGeometryItem : public SystemViewTest::ViewFixture
{
protected:
    std::unique_ptr<SystemViewLinkGeometry> geometryFor(SystemViewBaseLink* link)
    {
        QQmlComponent component(&SystemViewTest::registeredEngine());
        component.setData("import Arbelo.SystemView\nSystemViewLinkGeometry {}", QUrl());
        auto* item = qobject_cast<SystemViewLinkGeometry*>(component.beginCreate(
            SystemViewTest::registeredEngine().rootContext()));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item)
            return nullptr;
        item->setlink(link);
        item->setcoordinateSystemInstance(view->rootInstance());
        component.completeCreate();
        return std::unique_ptr<SystemViewLinkGeometry>(item);
    }
};

TEST_F(LinkGeometryItem, EndsFromTheModelWithoutItemsFollowTheInstances)
{
    SystemViewIO* out = io(a, "out");
    SystemViewIO* in = io(b, "in");
    ASSERT_TRUE(out && in);
    handler->createLink(a, out, b, in);
    ASSERT_EQ(view->links().size(), 1);
    SystemViewLink* link = view->links().first();
    auto geometry = geometryFor(link);
    ASSERT_TRUE(geometry);
    ASSERT_TRUE(geometry->hasGeometry());
    // The middle of A's right edge and of B's left edge.
    expectNear(geometry->sourcePoint(), {a->x() + a->width(), a->y() + a->height() / 2});
    expectNear(geometry->destinationPoint(), {b->x(), b->y() + b->height() / 2});
    EXPECT_FALSE(geometry->sourcePointIsClipped());
    EXPECT_DOUBLE_EQ(geometry->sourceCumulativeScale(), 1.0);

    // The computed end points are written back into the link from the event loop.
    QCoreApplication::processEvents();
    expectNear(link->sourcePoint(), geometry->sourcePoint());
    expectNear(link->destinationPoint(), geometry->destinationPoint());
    // Through the item's signal, with the raw end points, handled later in the event loop.
    QSignalSpy written(geometry.get(), &SystemViewLinkGeometry::updateLinkData);
    a->setposition(a->x() - 30, a->y());
    geometry->ensurePolished(); // (a window would polish it before its next frame)
    QCoreApplication::processEvents();
    ASSERT_GE(written.size(), 1);
    expectNear(written.last().at(0).toPointF(), {a->x() + a->width(), a->y() + a->height() / 2});
    expectNear(written.last().at(1).toPointF(), geometry->destinationPoint());
    expectNear(link->sourcePoint(), geometry->sourcePoint());
    // The IOs' items may be given (from QML) as well as found.
    QQuickItem standIn;
    EXPECT_TRUE(geometry->setProperty("sourceItem", QVariant::fromValue<QQuickItem*>(&standIn)));
    EXPECT_TRUE(geometry->setProperty("destinationItem", QVariant::fromValue<QQuickItem*>(&standIn)));
    EXPECT_EQ(geometry->sourceItem(), &standIn);
    EXPECT_EQ(geometry->destinationItem(), &standIn);
    geometry->setsourceItem(nullptr);
    geometry->setdestinationItem(nullptr);

    // The link's deletion leaves the item without link and without crash.
    handler->deleteLink(link);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The link geometry only computes: its own properties are the link, its coordinate system and its
// two IO items (written) and the curve's points, clipping and end scales (read); beside their
// signals it has the two that write the link, no method QML may call, nothing drawn and no press
// taken.
TEST(LinkGeometryInterface, PropertiesSignalsAndNothingDrawn)
{
    const QMetaObject& meta = SystemViewLinkGeometry::staticMetaObject;
    EXPECT_STREQ(meta.superClass()->className(), "QQuickItem");
    const std::pair<const char*, bool> properties[] = {
        {"link", true}, {"coordinateSystemInstance", true}, {"coordinateSystemItem", true}, {"sourceItem", true},
        {"destinationItem", true}, {"hasGeometry", false}, {"sourcePoint", false}, {"sourceControlPoint", false},
        {"destinationControlPoint", false}, {"destinationPoint", false}, {"sourcePointIsClipped", false},
        {"destinationPointIsClipped", false}, {"sourceCumulativeScale", false}, {"destinationCumulativeScale", false}};
    ASSERT_EQ(meta.propertyCount() - meta.propertyOffset(), int(std::size(properties)));
    QStringList expectedSignals{QStringLiteral("updateLinkData(QPointF,QPointF)"), QStringLiteral("resetLinkData()")};
    for (int i = 0; i < int(std::size(properties)); ++i) {
        const QMetaProperty property = meta.property(meta.propertyOffset() + i);
        EXPECT_STREQ(property.name(), properties[i].first) << i;
        EXPECT_EQ(property.isWritable(), properties[i].second) << properties[i].first;
        expectedSignals << QString::fromLatin1(properties[i].first) + QStringLiteral("Changed()");
    }
    QStringList ownSignals;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        EXPECT_NE(method.methodType(), QMetaMethod::Method) << method.methodSignature().constData() << " is invokable";
        if (method.methodType() == QMetaMethod::Slot)
            EXPECT_EQ(method.access(), QMetaMethod::Private) << method.methodSignature().constData();
        if (method.methodType() == QMetaMethod::Signal)
            ownSignals << QString::fromLatin1(method.methodSignature());
    }
    expectedSignals.sort();
    ownSignals.sort();
    EXPECT_EQ(ownSignals, expectedSignals);
    SystemViewLinkGeometry geometry;
    EXPECT_FALSE(geometry.flags().testFlag(QQuickItem::ItemHasContents));
    EXPECT_EQ(geometry.acceptedMouseButtons(), Qt::NoButton);
    EXPECT_FALSE(geometry.hasGeometry());
    EXPECT_DOUBLE_EQ(geometry.sourceCumulativeScale(), 1.0);
    EXPECT_DOUBLE_EQ(geometry.destinationCumulativeScale(), 1.0);
}

TEST(WorkspaceCullArea, GrowsTheViewportAndMovesInCoarseSteps)
{
    const QRectF area = SystemViewSceneState::s_cullAreaFor(QRectF(0, 0, 1000, 800));
    EXPECT_EQ(area, QRectF(QPointF(-512, -512), QPointF(1536, 1280)));
    EXPECT_EQ(SystemViewSceneState::s_cullAreaFor(QRectF(10, 12, 1000, 800)), area) << "a small pan keeps it";
    EXPECT_NE(SystemViewSceneState::s_cullAreaFor(QRectF(300, 0, 1000, 800)), area);
    for (const QRectF& invalid : {QRectF(), QRectF(0, 0, -5, 10), QRectF(std::nan(""), 0, 10, 10)})
        EXPECT_TRUE(SystemViewSceneState::s_cullAreaFor(invalid).isNull());
}

// The link geometry lets go of its coordinate system when it goes: the group or its item destroyed
// leaves the property null, told by its signal.
TEST_F(LinkGeometryItem, TheCoordinateSystemGoneIsTold)
{
    SystemViewClassInstance* inner = createInstance("Inner", QPointF(10, 10), a);
    SystemViewClassInstance* other = createInstance("Other", QPointF(10, 150), a);
    ASSERT_TRUE(inner && other);
    handler->createLink(inner, io(inner, "out"), other, io(other, "in"));
    ASSERT_EQ(view->links().size(), 1);
    auto geometry = geometryFor(view->links().first());
    ASSERT_TRUE(geometry);
    auto item = std::make_unique<QQuickItem>();
    geometry->setcoordinateSystemItem(item.get());
    geometry->setcoordinateSystemInstance(a);
    QSignalSpy itemChanged(geometry.get(), &SystemViewLinkGeometry::coordinateSystemItemChanged);
    QSignalSpy instanceChanged(geometry.get(), &SystemViewLinkGeometry::coordinateSystemInstanceChanged);
    item.reset();
    EXPECT_EQ(geometry->coordinateSystemItem(), nullptr);
    EXPECT_EQ(itemChanged.count(), 1);
    handler->deleteInstance(a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(geometry->coordinateSystemInstance(), nullptr);
    EXPECT_EQ(instanceChanged.count(), 1);
}

// The scale of a link's end drawn in front of the groups it lies in: the product of the content
// scales of the groups between the end and the coordinate system; while the product is 0 (a group
// whose content scale is 0), the next scale to arrive takes its place (the scales are reduced in
// the order the thread pool gives them: with a 0, nearest group first or outermost first).
TEST_F(LinkGeometryItem, EndScalesAreTheProductOfTheGroupsContentScales)
{
    SystemViewClassInstance* inner = createInstance("Inner", QPointF(10, 10), a);
    ASSERT_TRUE(inner);
    SystemViewClassInstance* deep = createInstance("Deep", QPointF(10, 10), inner);
    ASSERT_TRUE(deep);
    handler->createLink(deep, io(deep, "out"), b, io(b, "in"));
    ASSERT_EQ(view->links().size(), 1);
    SystemViewLink* link = view->links().first();
    link->setonFront(true);
    const QRectF aGeometry = a->geometry();
    const QRectF innerGeometry = inner->geometry();
    const struct {
        double inner; // (the nearest group)
        double outer;
        double nearestFirst;
        double outermostFirst;
    } cases[] = {{0.5, 0.5, 0.25, 0.25}, {0.25, 0.5, 0.125, 0.125}, {0.0, 0.5, 0.5, 0.0}, {0.5, 0.0, 0.0, 0.5}};
    int checked = 0;
    for (const auto& row : cases) {
        a->restoreGeometryAndContentScale(aGeometry, row.outer, true);
        inner->restoreGeometryAndContentScale(innerGeometry, row.inner, true);
        if (std::abs(a->contentScale() - row.outer) > 1e-12 || std::abs(inner->contentScale() - row.inner) > 1e-12)
            continue; // (a scale the group refuses)
        auto geometry = geometryFor(link);
        ASSERT_TRUE(geometry);
        QCoreApplication::processEvents();
        const double scale = geometry->sourceCumulativeScale();
        EXPECT_TRUE(scale == row.nearestFirst || scale == row.outermostFirst)
            << scale << " for " << row.inner << " in " << row.outer;
        EXPECT_DOUBLE_EQ(geometry->destinationCumulativeScale(), 1.0) << "B lies in the coordinate system";
        ++checked;
    }
    EXPECT_EQ(checked, 4) << "the groups take the scales asked for";
}

// A zoom of a group around one end of a link drawn in front moves that end and changes its scale
// alone; a change of scale within the fuzzy tolerance tells nothing.
TEST_F(LinkGeometryItem, AZoomAroundOneEndUpdatesItsPointAndItsScaleAlone)
{
    SystemViewClassInstance* inner = createInstance("Inner", QPointF(10, 10), a);
    ASSERT_TRUE(inner);
    handler->createLink(b, io(b, "out"), inner, io(inner, "in"));
    ASSERT_EQ(view->links().size(), 1);
    SystemViewLink* link = view->links().first();
    link->setonFront(true);
    auto geometry = geometryFor(link);
    ASSERT_TRUE(geometry && geometry->hasGeometry());
    const double before = geometry->destinationCumulativeScale();
    const QPointF sourceBefore = geometry->sourcePoint();
    const QPointF destinationBefore = geometry->destinationPoint();
    QSignalSpy sourceScale(geometry.get(), &SystemViewLinkGeometry::sourceCumulativeScaleChanged);
    QSignalSpy destinationScale(geometry.get(), &SystemViewLinkGeometry::destinationCumulativeScaleChanged);
    const double scale = std::abs(before - 0.5) > 0.1 ? 0.5 : 0.25;
    a->restoreGeometryAndContentScale(a->geometry(), scale, true);
    ASSERT_NEAR(a->contentScale(), scale, 1e-12) << "the group takes the scale";
    geometry->ensurePolished();
    EXPECT_EQ(sourceScale.count(), 0);
    EXPECT_EQ(destinationScale.count(), 1);
    EXPECT_DOUBLE_EQ(geometry->destinationCumulativeScale(), scale);
    expectNear(geometry->sourcePoint(), sourceBefore);
    EXPECT_GT((geometry->destinationPoint() - destinationBefore).manhattanLength(), 1) << "the end moved with the zoom";
    a->restoreGeometryAndContentScale(a->geometry(), scale * (1 + 1e-14), true);
    geometry->ensurePolished();
    EXPECT_EQ(destinationScale.count(), 1) << "no change beyond the tolerance";
}
