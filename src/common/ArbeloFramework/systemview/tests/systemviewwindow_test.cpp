// The workspace of a system view in a real window (a private X server): mouse and keyboard as a
// person uses them, results checked in the document and in grabbed images.
#include <QQmlComponent>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QtQuick/private/qquickitem_p.h>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJSValue>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QStyleHints>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <set>
#include <atomic>
#include <functional>
#include <memory>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemviewthemepalette.h"
#include "themed_palette_test_support.h"
#include "document/system/conflict.h"
#include "dragndrop/dragndropitems.h"
#include "dragndrop/dragndroputils.h"
#include "graphics/misc/ZkObjectAssociation.h"
#include "graphics/misc/ZkTooltips.h"
#include "plugins/arbelomodule.h"
#include "plugins/arbelomodulewindows.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "global/reservedagentandtoolfamilies.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "systemview/systemviewinstancepainter.h"
#include "systemview/systemviewlinkgeometry.h"
#include "systemview/systemviewscenestate.h"
#include "systemview/workspaceplane.h"
#include "systemview_test_support.h"
#include "xtest_input.h"

#ifdef ARBELOFRAMEWORK_TEST_NETWORK_PEER_PATH
#include "document/system/runningagentinfo.h"
#include "systemview_network_test_support.h"
#endif

namespace {

const char* const WINDOW_QML = R"(
import QtQuick
import QtQuick.Window
import RuvideviArbelo
import Arbelo.SystemView
import "@APP_POPUPS@" as AppPopups

Window {
    width: 900
    height: 600
    visible: true
    ZoomableSystemView {
        objectName: "view"
        anchors.fill: parent
        focus: true
        systemView: SystemViewManager.currentSystemView
    }
    // The editor's answers to the manager's refusals and questions, as its main content shows them.
    AppPopups.SystemViewManagerPopups {
        objectName: "managerPopups"
        anchors.fill: parent
    }
    // Two drag sources, as a library list shows them: a class, and a ready payload.
    Rectangle {
        x: 820; y: 10; width: 60; height: 40
        color: "orange"
        DragHandler { id: classHandler; target: null }
        CreateClassInstanceDragNDropItem {
            objectName: "classSource"
            anchors.fill: parent
            instanceName: "Dropped"
            active: classHandler.active
        }
    }
    Rectangle {
        x: 820; y: 60; width: 60; height: 40
        color: "purple"
        DragHandler { id: payloadHandler; target: null }
        DragNDropItem {
            objectName: "payloadSource"
            anchors.fill: parent
            active: payloadHandler.active
        }
    }
}
)";

// The first item of the visual tree under root with that object name (items made by repeaters and
// loaders are not QObject children of the items that show them).
template <typename T = QQuickItem>
T* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) {
            if (auto* found = qobject_cast<T*>(child))
                return found;
        }
        if (T* found = findItem<T>(child, name))
            return found;
    }
    return nullptr;
}

template <typename T>
void findItems(QQuickItem* root, QList<T*>& result)
{
    for (QQuickItem* child : root->childItems()) {
        if (auto* found = qobject_cast<T*>(child))
            result << found;
        findItems(child, result);
    }
}

QPoint centreInScene(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// A left-button drag in steps, as a hand does it.
void drag(QWindow* window, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(window, Qt::LeftButton, modifiers, from);
    constexpr int STEPS = 12;
    for (int i = 1; i <= STEPS; ++i)
        QTest::mouseMove(window, from + (to - from) * i / STEPS, 5);
    QTest::mouseRelease(window, Qt::LeftButton, modifiers, to, 5);
}

// A left-button drag through Qt's own drag loop: the drag starts inside one of the first moves and
// its loop receives the other moves and the release, which a timer sends. Each step is sent by a
// timer set once the step before it has returned: a move delivers pending events, and on a busy
// machine timers set all at once fired inside one another, so the release ended the drag while an
// outer move was still being handed to it (a crash in Qt's drag code).
void dragAndDrop(QWindow* window, QPoint from, QPoint to)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    constexpr int STEPS = 10;
    struct Steps {
        int next = 1;
        bool released = false;
        std::function<void()> send;
    };
    auto steps = std::make_shared<Steps>();
    QPointer<QWindow> target(window);
    steps->send = [steps = std::weak_ptr<Steps>(steps), target, from, to] {
        auto state = steps.lock();
        if (!state || !target)
            return;
        if (state->next <= STEPS) {
            QTest::mouseMove(target.data(), from + (to - from) * state->next / STEPS);
            ++state->next;
            QTimer::singleShot(state->next > STEPS ? 70 : 20, target.data(), state->send);
        } else {
            QTest::mouseRelease(target.data(), Qt::LeftButton, {}, to);
            state->released = true;
        }
    };
    QTimer::singleShot(120, window, steps->send);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(window, from + QPoint(-6 * i, 0), 5);
    EXPECT_TRUE(QTest::qWaitFor([&steps] { return steps->released; }));
}

bool isBackground(QRgb pixel, const QColor& background)
{
    return std::abs(qRed(pixel) - background.red()) + std::abs(qGreen(pixel) - background.green())
               + std::abs(qBlue(pixel) - background.blue())
           < 12;
}

} // namespace

class SystemViewWindow : public SystemViewTest::ViewFixture
{
protected:
    void SetUp() override
    {
        SystemViewTest::ViewFixture::SetUp();
        // No binding of the view's items may depend on itself (each loop is a wasted evaluation,
        // and its property may keep the wrong value).
        bindingLoops.clear();
        watchedWarnings = QObject::connect(&SystemViewTest::registeredEngine(), &QQmlEngine::warnings,
                                           [this](const QList<QQmlError>& errors) {
                                               for (const QQmlError& error : errors) {
                                                   if (error.description().contains(QLatin1String("Binding loop")))
                                                       bindingLoops << error.toString();
                                               }
                                           });
        openWindow();
    }

    // The window and its system view, made anew (a former window is closed first).
    void openWindow()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QQmlComponent component(&SystemViewTest::registeredEngine());
        const QString popups = QUrl::fromLocalFile(QStringLiteral(ARBELO_APP_POPUPS_DIR)).toString();
        component.setData(QString::fromUtf8(WINDOW_QML).replace(QStringLiteral("@APP_POPUPS@"), popups).toUtf8(),
                          QUrl(QStringLiteral("qrc:/systemviewwindow_test.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        viewItem = findItem(window->contentItem(), QStringLiteral("view"));
        plane = findItem<WorkspacePlane>(window->contentItem(), QStringLiteral("workspacePlane"));
        ASSERT_TRUE(viewItem && plane);
        ASSERT_TRUE(QTest::qWaitFor([this] { return instanceItem("A") && instanceItem("B"); }));
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QObject::disconnect(watchedWarnings);
        EXPECT_TRUE(bindingLoops.isEmpty()) << bindingLoops.join('\n').toStdString();
        SystemViewTest::ViewFixture::TearDown();
    }

    QQuickItem* instanceItem(const QString& name) const
    {
        return findItem(viewItem, QStringLiteral("instance_") + name);
    }

    QQuickItem* ioItem(const QString& instance, const QString& objectName) const
    {
        QQuickItem* item = instanceItem(instance);
        return findItem(item, objectName);
    }

    // The geometries of the links whose curve is shown and laid out (the curve item is polished
    // in the frame after its geometry has its points: the rubber band asks its outline).
    QList<SystemViewLinkGeometry*> drawnLinks() const
    {
        QList<SystemViewLinkGeometry*> all, drawn;
        findItems(viewItem, all);
        for (SystemViewLinkGeometry* geometry : all) {
            QQuickItem* curve = geometry->link() ? ZkObjectAssociation::instance()->quickitemForObject(geometry->link())
                                                 : nullptr;
            if (geometry->hasGeometry() && curve && curve->isVisible() && !QQuickItemPrivate::get(curve)->polishScheduled)
                drawn << geometry;
        }
        return drawn;
    }

    // A and B made agents and a splitter at the point of the view's first level (null when the
    // splitter's plug-in is missing).
    SystemViewToolInstance* agentsAndASplitterAt(const QPointF& point)
    {
        handler->updateInstanceIsAgent(a, true);
        handler->updateInstanceIsAgent(b, true);
        BaseArbeloSystemViewToolPlugin* plugin =
            PluginManager::instance()->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::SPLITTER);
        if (!plugin)
            return nullptr;
        return qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(
            handler->createInstanceFromPlugin(view, view->rootInstance(), point, false, plugin, false, QJsonObject())));
    }

    QImage grab(const QString& name)
    {
        QTest::qWait(50);
        const QImage image = window->grabWindow();
        SystemViewTest::saveScreenshot(image, name);
        return image;
    }

    std::unique_ptr<QQuickWindow> window;
    QQuickItem* viewItem = nullptr;
    WorkspacePlane* plane = nullptr;
    ThemedPalette palette;
    QMetaObject::Connection watchedWarnings;
    QStringList bindingLoops;
};

// Instances that come into view while a fit is animated get their items once it is over (made on
// its frames, they would hold it up); then each has its item, on screen.
TEST_F(SystemViewWindow, InstancesComingIntoViewDuringAFitGetTheirItemsWhenItEnds)
{
    QStringList far;
    for (int i = 0; i < 6; ++i) {
        far << QStringLiteral("Far%1").arg(i);
        ASSERT_TRUE(createInstance(far.last(), QPointF(3000 + 400 * i, 2400)));
    }
    QQuickItem* workspace = findItem(window->contentItem(), QStringLiteral("systemViewWorkspace"));
    ASSERT_NE(workspace, nullptr);
    const auto madeItems = [&] {
        int made = 0;
        for (const QString& name : far)
            made += instanceItem(name) ? 1 : 0;
        return made;
    };
    QTest::qWait(100);
    ASSERT_EQ(madeItems(), 0) << "out of view at zoom 1";
    Q_EMIT manager->fitAllInView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->property("_animating").toBool(); }, 2000));
    int madeDuring = 0;
    while (workspace->property("_animating").toBool()) {
        madeDuring = std::max(madeDuring, madeItems());
        QTest::qWait(5);
    }
    EXPECT_EQ(madeDuring, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return madeItems() == far.size(); }, 3000)) << madeItems() << " made";
    // (fitted without margins, the outer instances touch the window's edges)
    const QRectF shown = QRectF(0, 0, window->width(), window->height()).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const QString& name : far) {
        QQuickItem* item = instanceItem(name);
        EXPECT_TRUE(shown.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))))
            << name.toStdString();
    }
    grab(QStringLiteral("systemview_fitted_after_animation"));
}

TEST_F(SystemViewWindow, DrawsTheGridAndTheInstances)
{
    const QImage image = grab(QStringLiteral("systemview_instances"));
    const QColor background = palette.windowColor();
    // The grid: dots of their colour on the empty background.
    int dots = 0;
    for (int x = 0; x < 90; ++x) {
        for (int y = 0; y < 90; ++y)
            dots += QColor(image.pixel(x, y)) == QColor(0x6d, 0x6f, 0x78) ? 1 : 0;
    }
    EXPECT_GE(dots, 4) << "grid dots in the empty top-left corner";
    // The instances are painted where the document puts them.
    const QPoint insideA(int(a->x() + a->width() / 2), int(a->y() + a->height() - 10));
    EXPECT_FALSE(isBackground(image.pixel(insideA), background));
    EXPECT_TRUE(isBackground(image.pixel(450, 40), background) || QColor(image.pixel(450, 40)) == QColor(0x6d, 0x6f, 0x78));
}

// A class instance's body is opaque: over the grid and over another instance, the part of the body
// without texts or ports is of one colour.
TEST_F(SystemViewWindow, InstanceBodiesHideWhatIsBehindThem)
{
    b->setposition(200, 110);
    b->setz(a->z() + 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return std::abs(instanceItem("B")->x() - 200) < 1e-9; }));
    const QImage image = grab(QStringLiteral("systemview_opaque_bodies"));
    // B's lower body: over the grid's dots, over A's right edge and A's body.
    const QRect body(int(b->x() + 70), int(b->y() + b->height() - 50), int(b->width() - 130), 44);
    ASSERT_GT(body.right(), int(a->x() + a->width())) << "the area covers A's edge";
    QSet<QRgb> colours;
    for (int y = body.top(); y <= body.bottom(); ++y) {
        for (int x = body.left(); x <= body.right(); ++x)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_EQ(colours.size(), 1) << "nothing shows through B's body";
    EXPECT_FALSE(isBackground(*colours.begin(), palette.windowColor())) << "the body is drawn";
}

// A class renamed in the library (and the rename undone) is named at once on the headers of its
// instances, which show it under their own names: as a view drawn anew shows them.
TEST_F(SystemViewWindow, ARenamedClassIsNamedAtOnceOnItsInstances)
{
    QTest::mouseMove(window.get(), QPoint(5, 590));
    const QRect header(int(a->x()), int(a->y()), int(a->width()), 60);
    const auto headerOf = [&](const QImage& image) { return image.copy(header); };
    const QImage before = headerOf(grab(QStringLiteral("systemview_class_before_rename")));
    const QString previous = systemClass->name();
    handler->updateClassName(systemClass, QStringLiteral("Renamed"));
    ASSERT_EQ(systemClass->name(), QStringLiteral("Renamed"));
    const auto shows = [&](const QImage& expected) {
        return QTest::qWaitFor([&] { return headerOf(window->grabWindow()) == expected; }, 3000);
    };
    const auto redrawn = [&] {
        openWindow();
        QTest::mouseMove(window.get(), QPoint(5, 590));
        return headerOf(grab(QStringLiteral("systemview_class_renamed_redrawn")));
    };
    // The window shown before the rename, then one made anew: the same header.
    (void)QTest::qWaitFor([&] { return headerOf(window->grabWindow()) != before; }, 3000);
    const QImage renamed = headerOf(grab(QStringLiteral("systemview_class_renamed")));
    const QImage fresh = redrawn();
    ASSERT_NE(fresh, before) << "the class's name is on the header";
    EXPECT_EQ(renamed, fresh) << "the header named the old class until the view was drawn again";
    UndoRedo::instance()->undo();
    ASSERT_EQ(systemClass->name(), previous);
    EXPECT_TRUE(shows(before)) << "the undone rename is shown at once";
    grab(QStringLiteral("systemview_class_rename_undone"));
}

// An open palette is shown beside the view with the instance's palette item, and goes when closed.
TEST_F(SystemViewWindow, OpenPalettesAreShown)
{
    a->setcanOpenPalette(true);
    const QImage closed = grab(QStringLiteral("systemview_palette_closed"));
    manager->openPalette(a);
    QQuickItem* palette = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        palette = findItem(window->contentItem(), QStringLiteral("palette_A"));
        return palette && palette->width() > 100 && palette->isVisible();
    }));
    const QImage open = grab(QStringLiteral("systemview_palette_open"));
    const QRect area = palette->mapRectToScene(QRectF(0, 0, palette->width(), palette->height())).toRect();
    EXPECT_NE(open.copy(area), closed.copy(area)) << "the palette is drawn";
    // (its own background, below its fields: at least 300 high, a class instance's palette is
    // taller than what its pages hold)
    EXPECT_GE(palette->height(), 300);
    EXPECT_FALSE(isBackground(open.pixel(area.center().x(), area.bottom() - 20), this->palette.windowColor()));
    manager->closePalette(a);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !findItem(window->contentItem(), QStringLiteral("palette_A")); }));
}

TEST_F(SystemViewWindow, DraggingAnInstanceMovesItAsOneUndoStep)
{
    // (above B: the drag raises nothing)
    a->setz(b->z() + 1);
    const QJsonObject before = json();
    QQuickItem* itemA = instanceItem("A");
    const QPoint from = itemA->mapToScene(QPointF(itemA->width() / 2, itemA->height() - 8)).toPoint();
    drag(window.get(), from, from + QPoint(60, 40));
    EXPECT_NEAR(a->x(), 160, 1);
    EXPECT_NEAR(a->y(), 140, 1);
    EXPECT_FALSE(a->selected()) << "a drag selects nothing";
    ASSERT_EQ(stack->count(), 1);
    // The undo takes it back exactly.
    stack->undo();
    EXPECT_EQ(json(), before);
    EXPECT_NEAR(itemA->x(), 100, 1e-9) << "the item follows the document";

    // Locked, it stays where it is under the mouse.
    a->setcanBeLocked(true);
    manager->lockInstance(a);
    stack->clear();
    drag(window.get(), from, from + QPoint(60, 40));
    EXPECT_NEAR(a->x(), 100, 1e-9);
    EXPECT_EQ(stack->count(), 0);
    manager->unlockInstance(a);
}

// A press on an instance leaves the selection as it was; the selection changes on the release of
// a tap only, and a drag of an instance that is not selected leaves it as it was.
TEST_F(SystemViewWindow, OnlyATapChangesTheSelection)
{
    const auto pointOn = [&](SystemViewBaseInstance* instance) {
        return plane->mapFromPlane(instance->x() + instance->width() / 2, instance->y() + instance->height() - 8).toPoint();
    };
    using Selection = QList<SystemViewBaseInstance*>;
    const struct {
        const char* name;
        Selection before;
        bool control;
        Selection afterTap;
    } cases[] = {
        {"nothing selected", {}, false, {a}},
        {"another selected", {b}, false, {a}},
        {"another selected, Control", {b}, true, {b, a}},
        {"it alone selected", {a}, false, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        manager->unselectAll();
        for (SystemViewBaseInstance* instance : row.before)
            manager->selectInstance(instance, true);
        const Qt::KeyboardModifiers modifiers = row.control ? Qt::ControlModifier : Qt::NoModifier;
        QTest::mousePress(window.get(), Qt::LeftButton, modifiers, pointOn(a));
        QTest::qWait(30);
        EXPECT_EQ(manager->selectedInstances(), row.before) << "held down";
        QTest::mouseRelease(window.get(), Qt::LeftButton, modifiers, pointOn(a), 5);
        EXPECT_EQ(manager->selectedInstances(), row.afterTap) << "tapped";
        QTest::qWait(400);
    }
    // Dragged while another is selected: it moves alone, the selection stays.
    manager->unselectAll();
    manager->selectInstance(b);
    stack->clear();
    const QPointF startA = a->position(), startB = b->position();
    const QPoint from = pointOn(a);
    drag(window.get(), from, from + QPoint(50, 30));
    EXPECT_EQ(manager->selectedInstances(), Selection({b}));
    EXPECT_GT(a->x() - startA.x(), 30);
    EXPECT_EQ(b->position(), startB);
    EXPECT_FALSE(a->selected());
    grab(QStringLiteral("systemview_dragged_unselected"));
}

TEST_F(SystemViewWindow, DraggingFromAnOutputToAnInputLinksThem)
{
    // (above B: the drag of A raises nothing)
    a->setz(b->z() + 1);
    const QJsonObject before = json();
    QQuickItem* out = ioItem("A", QStringLiteral("io_out_out"));
    QQuickItem* in = ioItem("B", QStringLiteral("io_in_in"));
    ASSERT_TRUE(out && in);
    drag(window.get(), centreInScene(out), centreInScene(in));
    ASSERT_EQ(view->links().size(), 1);
    SystemViewLink* link = view->links().first();
    EXPECT_EQ(link->source(), a);
    EXPECT_EQ(link->destination(), b);
    EXPECT_EQ(stack->count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return drawnLinks().size() == 1; }));

    // The curve joins the two connection points and is drawn.
    SystemViewLinkGeometry* geometry = drawnLinks().first();
    ASSERT_TRUE(QTest::qWaitFor([&] { return (geometry->sourcePoint() - QPointF(centreInScene(out))).manhattanLength() < 2; }));
    EXPECT_LT((geometry->destinationPoint() - QPointF(centreInScene(in))).manhattanLength(), 2);
    const QImage image = grab(QStringLiteral("systemview_link"));
    const SystemViewCubicCurve curve{geometry->sourcePoint(), geometry->sourceControlPoint(),
                                     geometry->destinationControlPoint(), geometry->destinationPoint()};
    int onCurve = 0;
    for (double t : {0.3, 0.5, 0.7}) {
        const QPoint p = geometry->mapToScene(curve.pointAt(t)).toPoint();
        onCurve += isBackground(image.pixel(p), palette.windowColor()) ? 0 : 1;
    }
    EXPECT_EQ(onCurve, 3) << "the curve is painted";

    // Moving the source instance moves the curve's end with it.
    QQuickItem* itemA = instanceItem("A");
    const QPoint from = itemA->mapToScene(QPointF(itemA->width() / 2, itemA->height() - 8)).toPoint();
    drag(window.get(), from, from + QPoint(0, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (geometry->sourcePoint() - QPointF(centreInScene(out))).manhattanLength() < 2; }));
    // The drawn curve went with it: painted along its new course in the link's colour, which is no
    // longer where its middle was.
    const QImage movedImage = grab(QStringLiteral("systemview_link_moved"));
    const SystemViewCubicCurve course{geometry->sourcePoint(), geometry->sourceControlPoint(),
                                      geometry->destinationControlPoint(), geometry->destinationPoint()};
    const QColor linkColour = movedImage.pixelColor(geometry->mapToScene(course.pointAt(0.5)).toPoint());
    EXPECT_FALSE(isBackground(linkColour.rgb(), palette.windowColor()));
    for (double t : {0.3, 0.7}) {
        const QColor drawn = movedImage.pixelColor(geometry->mapToScene(course.pointAt(t)).toPoint());
        EXPECT_FALSE(isBackground(drawn.rgb(), palette.windowColor())) << "the moved curve is painted at " << t;
    }
    const QColor left = movedImage.pixelColor(geometry->mapToScene(curve.pointAt(0.5)).toPoint());
    EXPECT_GT(std::abs(left.red() - linkColour.red()) + std::abs(left.green() - linkColour.green())
                  + std::abs(left.blue() - linkColour.blue()),
              60)
        << "the curve's old middle shows " << left.name().toStdString();

    // A click on the curve selects the link; a deletion of the selection removes it; undo twice
    // restores the view.
    const SystemViewCubicCurve moved{geometry->sourcePoint(), geometry->sourceControlPoint(),
                                     geometry->destinationControlPoint(), geometry->destinationPoint()};
    const QPoint middle = geometry->mapToScene(moved.pointAt(0.5)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, middle + QPoint(0, 3));
    EXPECT_TRUE(link->isSelected());
    // A click beside it reaches the view below, which clears the selection.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, middle + QPoint(0, 20));
    EXPECT_FALSE(link->isSelected());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, middle + QPoint(0, -3));
    EXPECT_TRUE(link->isSelected());
    manager->deleteSelection();
    EXPECT_TRUE(view->links().isEmpty());
    stack->undo();
    EXPECT_EQ(view->links().size(), 1);
    stack->undo();
    stack->undo();
    EXPECT_EQ(json(), before);
}

// Presses on links as a hand makes them: a click selects a link alone, a Control-click adds another
// or takes a selected one out, a plain click on a selected link empties the selection, and a double
// click selects the link's chain through the splitter, both curves then drawn in the selection's
// colour; a click beside the curves reaches the view.
TEST_F(SystemViewWindow, ClicksOnLinksSelectThemAndADoubleClickTheirChain)
{
    SystemViewToolInstance* splitter = agentsAndASplitterAt(QPointF(420, 170));
    ASSERT_TRUE(splitter);
    SystemViewBaseIO* splitterIn = splitter->getIO(SystemViewIOSubType::INPUT, QStringLiteral("input"), false);
    SystemViewBaseIO* splitterOut = splitter->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("output"), false);
    ASSERT_TRUE(splitterIn && splitterOut);
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, a, io(a, "out"), splitter, splitterIn));
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, splitter, splitterOut, b, io(b, "in")));
    ASSERT_EQ(view->links().size(), 2);
    SystemViewLink* intoSplitter = view->links().at(0);
    SystemViewLink* outOfSplitter = view->links().at(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return drawnLinks().size() == 2; }));
    const auto middleOf = [this](SystemViewBaseLink* link) {
        for (SystemViewLinkGeometry* geometry : drawnLinks()) {
            if (geometry->link() == link) {
                const SystemViewCubicCurve curve{geometry->sourcePoint(), geometry->sourceControlPoint(),
                                                 geometry->destinationControlPoint(), geometry->destinationPoint()};
                return geometry->mapToScene(curve.pointAt(0.5)).toPoint();
            }
        }
        ADD_FAILURE() << "no drawn link";
        return QPoint();
    };
    const QPoint onInto = middleOf(intoSplitter);
    const QPoint onOutOf = middleOf(outOfSplitter);
    const struct {
        const char* what;
        QPoint at;
        Qt::KeyboardModifiers modifiers;
        bool doubleClick;
        bool intoSelected;
        bool outOfSelected;
    } steps[] = {
        {"a click selects the link alone", onInto, {}, false, true, false},
        {"a Control-click adds another", onOutOf, Qt::ControlModifier, false, true, true},
        {"a Control-click on a selected one takes it out", onInto, Qt::ControlModifier, false, false, true},
        {"a plain click on the selected link empties the selection", onOutOf, {}, false, false, false},
        {"a click selects it again", onOutOf, {}, false, false, true},
        {"a click beside the curves reaches the view, which clears", onOutOf + QPoint(0, 30), {}, false, false, false},
        {"a double click selects the chain", onInto, {}, true, true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // (apart from the click before: no double click of two steps)
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        if (step.doubleClick)
            QTest::mouseDClick(window.get(), Qt::LeftButton, step.modifiers, step.at);
        else
            QTest::mouseClick(window.get(), Qt::LeftButton, step.modifiers, step.at);
        EXPECT_EQ(intoSplitter->isSelected(), step.intoSelected);
        EXPECT_EQ(outOfSplitter->isSelected(), step.outOfSelected);
        EXPECT_EQ(manager->selectedLinks().size(), int(step.intoSelected) + int(step.outOfSelected));
    }
    const QImage image = grab(QStringLiteral("systemview_link_chain_selected"));
    for (const QPoint& middle : {onInto, onOutOf}) {
        const QColor drawn = image.pixelColor(middle);
        const QColor selection = palette.linkSelectionColor();
        EXPECT_LT(std::abs(drawn.red() - selection.red()) + std::abs(drawn.green() - selection.green())
                      + std::abs(drawn.blue() - selection.blue()),
                  40)
            << drawn.name().toStdString() << " on a selected curve";
    }
}

// Zoomed far out by the wheel and back, the view draws what it drew before: the link's curve
// sampled again at each step (far out as at zoom 1, where the view draws it), the instances plain
// blocks far out and made again once zoomed in.
TEST_F(SystemViewWindow, ZoomingOutAndBackDrawsTheSamePicture)
{
    drag(window.get(), centreInScene(ioItem("A", QStringLiteral("io_out_out"))),
         centreInScene(ioItem("B", QStringLiteral("io_in_in"))));
    ASSERT_TRUE(QTest::qWaitFor([this] { return drawnLinks().size() == 1; }));
    SystemViewLinkGeometry* geometry = drawnLinks().first();
    QTest::mouseMove(window.get(), QPoint(5, 590));
    const QImage before = grab(QStringLiteral("systemview_zoom_before"));
    const QPoint pointer(300, 250);
    const auto wheel = [&](int notches) {
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent event(pointer, window->mapToGlobal(pointer), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window.get(), &event);
        }
    };
    // (far enough out for the blocks' corners and the curve's antialiasing bands to be under a
    // pixel on screen)
    wheel(-10);
    ASSERT_LT(plane->zoom(), 0.2);
    const QImage far = grab(QStringLiteral("systemview_zoom_far"));
    for (const SystemViewClassInstance* instance : {a, b}) {
        const QPointF centre = plane->mapFromPlane(instance->x() + instance->width() / 2, instance->y() + instance->height() / 2);
        EXPECT_FALSE(isBackground(far.pixel(centre.toPoint()), palette.windowColor())) << "the block is drawn";
    }
    const SystemViewCubicCurve curve{geometry->sourcePoint(), geometry->sourceControlPoint(),
                                     geometry->destinationControlPoint(), geometry->destinationPoint()};
    int onCurve = 0;
    for (double t : {0.3, 0.5, 0.7}) {
        const QPoint p = geometry->mapToScene(curve.pointAt(t)).toPoint();
        onCurve += isBackground(far.pixel(p), palette.windowColor()) ? 0 : 1;
    }
    EXPECT_EQ(onCurve, 3) << "the curve is drawn far out";
    wheel(10);
    ASSERT_NEAR(plane->zoom(), 1, 1e-9);
    ASSERT_TRUE(QTest::qWaitFor([this] { return instanceItem("A") && instanceItem("B"); }));
    const QImage after = grab(QStringLiteral("systemview_zoom_back"));
    ASSERT_EQ(after.size(), before.size());
    // (The zoom back leaves the origin within a rounding of where it was: a grid dot on the very
    // edge of the window may come or go.)
    int differing = 0;
    for (int y = 2; y < before.height() - 2; ++y) {
        for (int x = 2; x < before.width() - 2; ++x) {
            const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
            differing += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
                                 > 6
                             ? 1
                             : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(SystemViewWindow, WheelZoomsAboutThePointerAndRubberBandSelects)
{
    const QPoint pointer(300, 200);
    const QPointF contentBefore = plane->mapToPlane(pointer.x(), pointer.y());
    QWheelEvent wheel(pointer, window->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.get(), &wheel);
    EXPECT_NEAR(plane->zoom(), 1.2, 1e-9);
    const QPointF contentAfter = plane->mapToPlane(pointer.x(), pointer.y());
    EXPECT_NEAR(contentAfter.x(), contentBefore.x(), 1e-6);
    EXPECT_NEAR(contentAfter.y(), contentBefore.y(), 1e-6);
    grab(QStringLiteral("systemview_zoomed"));
    // With Shift held too: a step of the wheel zooms, back to 1, the view not moved.
    QWheelEvent shifted(pointer, window->mapToGlobal(pointer), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.get(), &shifted);
    EXPECT_NEAR(plane->zoom(), 1.0, 1e-9);
    EXPECT_NEAR(plane->mapToPlane(pointer.x(), pointer.y()).x(), contentBefore.x(), 1e-6) << "about the pointer";

    // A plain drag on the background pans and selects nothing; with Shift, a drag around both
    // instances selects them; a click on the background clears.
    const QPointF topLeft = plane->mapFromPlane(a->x() - 20, a->y() - 20);
    const QPointF bottomRight = plane->mapFromPlane(b->x() + b->width() + 20, b->y() + b->height() + 20);
    {
        const double x0 = plane->originX(), y0 = plane->originY();
        drag(window.get(), topLeft.toPoint(), topLeft.toPoint() + QPoint(50, 30));
        // (the moves reach the plane summed up, the last ones at most 20 ms later)
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return std::abs(plane->originX() - (x0 + 50)) < 1e-6 && std::abs(plane->originY() - (y0 + 30)) < 1e-6;
        }));
        EXPECT_TRUE(manager->selectedInstances().isEmpty());
        drag(window.get(), topLeft.toPoint() + QPoint(50, 30), topLeft.toPoint());
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(plane->originX() - x0) < 1e-6; }));
    }
    drag(window.get(), topLeft.toPoint(), bottomRight.toPoint(), Qt::ShiftModifier);
    EXPECT_TRUE(a->selected());
    EXPECT_TRUE(b->selected());
    // A click on the background clears the selection, with Control held too.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 590));
    EXPECT_FALSE(a->selected());
    EXPECT_FALSE(b->selected());

    // Panning with the right button.
    const double originX = plane->originX();
    QTest::mousePress(window.get(), Qt::RightButton, {}, QPoint(20, 580));
    QTest::mouseMove(window.get(), QPoint(60, 580), 5);
    QTest::mouseMove(window.get(), QPoint(120, 580), 5);
    QTest::mouseRelease(window.get(), Qt::RightButton, {}, QPoint(120, 580), 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(plane->originX() - (originX + 100)) < 1e-6; }));
    EXPECT_EQ(stack->count(), 0) << "viewing edits nothing";
}

// The rubber band, as a hand draws it from the background with Shift held: it shows while drawn, and the selection
// follows its area, holding the instances wholly inside it and the link whose curve it touches (not
// merely the curve's bounds); a locked instance is never taken.
TEST_F(SystemViewWindow, TheRubberBandTakesInstancesInsideItAndLinksItTouches)
{
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, a, io(a, "out"), b, io(b, "in")));
    SystemViewLink* link = view->links().first();
    ASSERT_TRUE(QTest::qWaitFor([this] { return drawnLinks().size() == 1; }));
    SystemViewLinkGeometry* geometry = drawnLinks().first();
    const QRect aRect = instanceItem("A")->mapRectToScene(QRectF(0, 0, a->width(), a->height())).toRect();
    const QRect bRect = instanceItem("B")->mapRectToScene(QRectF(0, 0, b->width(), b->height())).toRect();
    const SystemViewCubicCurve curve{geometry->sourcePoint(), geometry->sourceControlPoint(),
                                     geometry->destinationControlPoint(), geometry->destinationPoint()};
    const QPoint middle = geometry->mapToScene(curve.pointAt(0.5)).toPoint();
    // (the link's curve item: the one the rubber band asks)
    QQuickItem* curveItem = ZkObjectAssociation::instance()->quickitemForObject(link);
    ASSERT_TRUE(curveItem);
    const QRect bounds = curveItem->mapRectToScene(curveItem->boundingRect()).toRect();
    ASSERT_GT(bounds.width(), 100);

    const struct {
        const char* what;
        QPoint from;
        QPoint to;
        bool lockA;
        QList<SystemViewBaseInstance*> instances;
        bool linkTaken;
    } cases[] = {
        {"A wholly inside, the curve's start touched", aRect.topLeft() - QPoint(12, 12), middle + QPoint(10, 10), false, {a}, true},
        {"the curve's middle alone", middle + QPoint(-10, 10), middle + QPoint(10, -10), false, {}, true},
        {"inside the curve's bounds, away from it", bounds.topRight() + QPoint(-40, 6), bounds.topRight() + QPoint(-16, 30),
         false, {}, false},
        {"B partly inside", bRect.bottomRight() + QPoint(20, 20), bRect.center() + QPoint(0, 30), false, {}, false},
        {"A locked", aRect.topLeft() - QPoint(12, 12), middle + QPoint(10, 10), true, {}, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        manager->unselectAll();
        if (row.lockA) {
            a->setcanBeLocked(true);
            manager->lockInstance(a);
        }
        // B selected before: a band always starts a new selection.
        manager->selectInstance(b);
        drag(window.get(), row.from, row.to, Qt::ShiftModifier);
        EXPECT_EQ(manager->selectedInstances(), row.instances);
        EXPECT_EQ(link->isSelected(), row.linkTaken);
    }
    // Links wholly inside: the band must hold the curve item's rectangle (around its four points);
    // touching the curve, or holding its middle part, is not enough.
    manager->unlockInstance(a);
    manager->setrubberBandSelectionLinksFullyInside(true);
    const struct {
        QRect band;
        bool linkTaken;
    } wholly[] = {{bounds.adjusted(-4, -4, 4, 4), true}, {bounds.adjusted(20, -4, -20, 4), false}};
    for (const auto& row : wholly) {
        manager->unselectAll();
        // (from the corner below A to the one above B: both over the background)
        drag(window.get(), row.band.bottomLeft(), row.band.topRight(), Qt::ShiftModifier);
        EXPECT_EQ(link->isSelected(), row.linkTaken) << row.band.x() << "," << row.band.y();
    }
    manager->setrubberBandSelectionLinksFullyInside(false);

    // While it is drawn, the band tints the background under it; it goes with the release.
    manager->unlockInstance(a);
    const QPoint from(40, 420), to(300, 560);
    const QImage before = grab(QStringLiteral("systemview_rubberband_before"));
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::ShiftModifier, from);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(window.get(), from + (to - from) * i / 8, 5);
    const QImage during = grab(QStringLiteral("systemview_rubberband_drawn"));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::ShiftModifier, to, 5);
    const QImage after = grab(QStringLiteral("systemview_rubberband_released"));
    const QPoint inside(170, 490);
    EXPECT_NE(during.pixel(inside), before.pixel(inside)) << "the band is drawn";
    EXPECT_EQ(after.pixel(inside), before.pixel(inside)) << "the band is gone";
    EXPECT_TRUE(manager->selectedInstances().isEmpty());
    EXPECT_EQ(stack->count(), 3) << "only the link, the lock and the unlocking were recorded";
}

// The manager's navigation commands (the application's menus emit them) move the workspace.
TEST_F(SystemViewWindow, TheManagersNavigationCommandsMoveTheWorkspace)
{
    // (a view zooms far out, and deep into nested groups)
    EXPECT_DOUBLE_EQ(plane->minimumZoom(), 0.05);
    EXPECT_DOUBLE_EQ(plane->maximumZoom(), 1000000);
    const double x0 = plane->originX();
    Q_EMIT manager->left();
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(plane->originX() - (x0 + viewItem->width() / 8)) < 0.5; }));
    Q_EMIT manager->right();
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(plane->originX() - x0) < 0.5; }));

    // B fitted into the window: it fills the width or the height of the view.
    Q_EMIT manager->fitToArea(b->geometry());
    auto bOnScreen = [&] {
        const QPointF topLeft = plane->mapFromPlane(b->x(), b->y());
        const QPointF bottomRight = plane->mapFromPlane(b->x() + b->width(), b->y() + b->height());
        return QRectF(topLeft, bottomRight);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QRectF r = bOnScreen();
        return r.width() > 0.8 * viewItem->width() || r.height() > 0.8 * viewItem->height();
    }));
    EXPECT_DOUBLE_EQ(manager->targetZoom(), plane->targetZoom()) << "the manager knows where the view heads";
    grab(QStringLiteral("systemview_fit_to_b"));

    // The whole view: both instances on screen.
    Q_EMIT manager->fitAllInView();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QPointF aTopLeft = plane->mapFromPlane(a->x(), a->y());
        const QRectF r = bOnScreen();
        return aTopLeft.x() >= 0 && aTopLeft.y() >= 0 && r.right() <= viewItem->width() && r.bottom() <= viewItem->height()
               && std::abs(plane->zoom() - plane->targetZoom()) < 1e-6;
    }));
    const QImage image = grab(QStringLiteral("systemview_fit_all"));
    const QPointF insideB = plane->mapFromPlane(b->x() + b->width() / 2, b->y() + b->height() - 6);
    EXPECT_FALSE(isBackground(image.pixel(insideB.toPoint()), palette.windowColor())) << "B is drawn where it is";
    Q_EMIT manager->resetZoom();
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(plane->zoom() - 1) < 1e-6; }));
    EXPECT_EQ(stack->count(), 0);
}

// The share of the pixels of a rectangle of the image that are not the window's background.
double drawnShare(const QImage& image, const QRectF& area, const QColor& background)
{
    const QRect r = area.toAlignedRect().intersected(image.rect());
    int drawn = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            drawn += !isBackground(image.pixel(x, y), background);
    }
    return r.isEmpty() ? 0 : double(drawn) / (r.width() * r.height());
}

// A view zoomed out and panned by hand, then closed: the next view starts at that zoom and origin
// (the manager's), draws the instances there, and from then on tells the manager where it heads.
TEST_F(SystemViewWindow, ANewViewStartsAtTheManagersLastZoomAndOrigin)
{
    ASSERT_DOUBLE_EQ(plane->zoom(), 1.0);
    const QPoint pointer(200, 150);
    for (int notch = 0; notch < 2; ++notch) {
        QWheelEvent wheel(pointer, window->mapToGlobal(pointer), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &wheel);
    }
    // a plain drag on the background pans (from below A, where nothing is drawn)
    const double panFromX = plane->targetOriginX(), panFromY = plane->targetOriginY();
    drag(window.get(), QPoint(30, 560), QPoint(330, 460));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::abs(plane->targetOriginX() - (panFromX + 300)) < 1e-6
               && std::abs(plane->targetOriginY() - (panFromY - 100)) < 1e-6;
    }));
    const double zoom = plane->targetZoom(), x = plane->targetOriginX(), y = plane->targetOriginY();
    ASSERT_LT(zoom, 0.8);
    ASSERT_GT(x, 100);
    EXPECT_DOUBLE_EQ(manager->targetZoom(), zoom);
    EXPECT_DOUBLE_EQ(manager->targetOriginX(), x);
    EXPECT_DOUBLE_EQ(manager->targetOriginY(), y);

    openWindow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(plane->targetZoom(), zoom);
    EXPECT_DOUBLE_EQ(plane->targetOriginX(), x);
    EXPECT_DOUBLE_EQ(plane->targetOriginY(), y);
    EXPECT_NEAR(plane->zoom(), zoom, 1e-9) << "placed at once, not animated from 1";
    EXPECT_DOUBLE_EQ(manager->targetZoom(), zoom) << "the new view did not reset the manager";

    // A is drawn where the kept zoom and origin put it, and nothing is where zoom 1 would put it.
    const QRectF plain(a->x(), a->y(), a->width(), a->height());
    const QRectF kept(plane->mapFromPlane(a->x(), a->y()), plane->mapFromPlane(a->x() + a->width(), a->y() + a->height()));
    const QRectF keptB(plane->mapFromPlane(b->x(), b->y()), plane->mapFromPlane(b->x() + b->width(), b->y() + b->height()));
    ASSERT_FALSE(plain.intersects(kept) || plain.intersects(keptB));
    const QImage image = grab(QStringLiteral("systemview_new_view_kept_zoom"));
    EXPECT_GT(drawnShare(image, kept.adjusted(4, 4, -4, -4), palette.windowColor()), 0.5);
    EXPECT_LT(drawnShare(image, plain.adjusted(4, 4, -4, -4), palette.windowColor()), 0.1);

    // The new view's own zoom reaches the manager.
    QWheelEvent wheel(pointer, window->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.get(), &wheel);
    EXPECT_NEAR(manager->targetZoom(), zoom * 1.2, 1e-9);
    EXPECT_EQ(stack->count(), 0) << "viewing edits nothing";
}

TEST_F(SystemViewWindow, AClassDraggedOntoTheViewBecomesAnInstanceThere)
{
    auto* source = findItem<CreateClassInstanceDragNDropItem>(window->contentItem(), QStringLiteral("classSource"));
    ASSERT_TRUE(source);
    source->setclassUuid(systemClass->uuid());
    QSignalSpy finished(source, &BaseDragNDropItem::dragFinished);

    // Onto the background: an instance of the class at the drop point, at the first level (where
    // it lies whole in the view: one that would stick out is moved into it).
    const QJsonObject before = json();
    const QPoint target(300, 440);
    const QPointF scenePoint = plane->mapToPlane(target.x(), target.y());
    dragAndDrop(window.get(), centreInScene(source), target);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().value<Qt::DropAction>(), Qt::CopyAction);
    EXPECT_FALSE(DragNDropUtils::instance()->dragInProgress());
    ASSERT_EQ(view->rootInstance()->instances().size(), 3);
    SystemViewBaseInstance* dropped = view->rootInstance()->instances().last();
    EXPECT_EQ(dropped->name(), QStringLiteral("Dropped"));
    EXPECT_NEAR(dropped->x(), scenePoint.x(), 1);
    EXPECT_NEAR(dropped->y(), scenePoint.y(), 1);
    EXPECT_EQ(stack->count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return instanceItem("Dropped"); }));
    const QImage image = grab(QStringLiteral("systemview_dropped_class"));
    EXPECT_FALSE(isBackground(image.pixel(target + QPoint(100, 70)), palette.windowColor())) << "drawn where dropped";
    stack->undo();
    EXPECT_EQ(json(), before);

    // Onto instance B (its class takes children): the new instance lands in B, B being highlighted
    // while the drag is over it; one undo step.
    source->setactive(false);
    finished.clear();
    bool highlighted = false;
    QQuickItem* itemB = instanceItem("B");
    const QPoint overB = itemB->mapToScene(QPointF(itemB->width() - 40, itemB->height() - 20)).toPoint();
    QObject::connect(SystemViewSceneState::instance(), &SystemViewSceneState::dropTargetGroupChanged, window.get(), [&] {
        if (SystemViewSceneState::instance()->dropTargetGroup() == b) {
            highlighted = true;
            grab(QStringLiteral("systemview_drop_target"));
        }
    });
    dragAndDrop(window.get(), centreInScene(source), overB);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(highlighted);
    EXPECT_EQ(SystemViewSceneState::instance()->dropTargetGroup(), nullptr) << "no highlight after the drop";
    ASSERT_EQ(b->instances().size(), 1);
    EXPECT_EQ(b->instances().first()->name(), QStringLiteral("Dropped"));
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(json(), before);
}

// The view's own operations at a point of the view, zoomed in and moved: the group there that
// takes new instances (B over it, the root beside it and without a point) and an instance of a
// class made where the point shows, one undo step.
TEST_F(SystemViewWindow, TheViewsOwnOperationsActWhereAPointOfTheViewShows)
{
    plane->zoomTo(1.5);
    plane->translate(-40, 25);
    QTest::qWait(50);
    const auto groupAt = [this](double x, double y) -> QObject* {
        QVariant answer;
        // (no filter: the default one)
        if (!QMetaObject::invokeMethod(viewItem, "parentGroupAt", Q_RETURN_ARG(QVariant, answer), Q_ARG(QVariant, x),
                                       Q_ARG(QVariant, y), Q_ARG(QVariant, QVariant())))
            return nullptr;
        return answer.value<QObject*>();
    };
    QQuickItem* itemB = instanceItem("B");
    ASSERT_TRUE(itemB);
    const QPointF overB = itemB->mapToItem(viewItem, QPointF(itemB->width() - 30, itemB->height() - 20));
    EXPECT_EQ(groupAt(overB.x(), overB.y()), static_cast<QObject*>(b));
    EXPECT_EQ(groupAt(5, 5), static_cast<QObject*>(view->rootInstance()));
    EXPECT_EQ(groupAt(qQNaN(), 5), static_cast<QObject*>(view->rootInstance()));

    const QPointF point(320, 250);
    const QPointF inPlane = viewItem->mapToItem(plane, point);
    const QPointF inScene = plane->mapToPlane(inPlane.x(), inPlane.y());
    QVariant made;
    ASSERT_TRUE(QMetaObject::invokeMethod(viewItem, "createInstanceFromClassUuid", Q_RETURN_ARG(QVariant, made),
                                          Q_ARG(QVariant, point.x()), Q_ARG(QVariant, point.y()),
                                          Q_ARG(QVariant, systemClass->uuid()), Q_ARG(QVariant, QStringLiteral("Made"))));
    EXPECT_TRUE(made.toBool());
    ASSERT_EQ(view->rootInstance()->instances().size(), 3);
    SystemViewBaseInstance* instance = view->rootInstance()->instances().last();
    EXPECT_EQ(instance->name(), QStringLiteral("Made"));
    EXPECT_NEAR(instance->x(), inScene.x(), 1);
    EXPECT_NEAR(instance->y(), inScene.y(), 1);
    EXPECT_EQ(stack->count(), 1);
}

// Where a created instance goes: without a point, centred at the view's random initial position
// (the middle of the part in sight, within 25 units), whatever lies there; at a point, there, even
// one out of sight. Neither is moved clear of the instances there.
TEST_F(SystemViewWindow, ACreatedInstanceGoesAtItsPointOrTheViewsRandomPosition)
{
    const QRectF shown = manager->sceneViewport();
    ASSERT_TRUE(shown.width() > 0 && shown.height() > 0);
    a->setposition(shown.center() - QPointF(a->width() / 2, a->height() / 2));
    struct Case
    {
        const char* name;
        double x, y;
    };
    const Case cases[] = {{"random", qQNaN(), qQNaN()}, {"out of sight", shown.right() + 500, shown.bottom() + 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SystemViewBaseInstance*> existing = view->rootInstance()->instances();
        ASSERT_TRUE(manager->createInstanceFromClassAt(manager->sceneItem(), c.x, c.y, systemClass,
                                                       SystemDocumentColor::GREY, SystemDocumentIcon::ICON_PACKAGE,
                                                       QStringLiteral("Made"), false));
        SystemViewBaseInstance* made = nullptr;
        for (SystemViewBaseInstance* instance : view->rootInstance()->instances())
            if (!existing.contains(instance))
                made = instance;
        ASSERT_TRUE(made);
        if (std::isnan(c.x)) {
            const QPointF centre = made->geometry().center();
            EXPECT_LE(std::abs(centre.x() - shown.center().x()), 25.0);
            EXPECT_LE(std::abs(centre.y() - shown.center().y()), 25.0);
            EXPECT_TRUE(made->geometry().intersects(a->geometry())) << "over A, which lies there";
        } else {
            EXPECT_NEAR(made->x(), c.x, 1e-6);
            EXPECT_NEAR(made->y(), c.y, 1e-6);
        }
    }
}

TEST_F(SystemViewWindow, DroppedPayloadsBecomeInstancesOrAreRefused)
{
    auto* source = findItem<DragNDropItem>(window->contentItem(), QStringLiteral("payloadSource"));
    auto* viewItemObject = findItem(window->contentItem(), QStringLiteral("view"));
    ASSERT_TRUE(source && viewItemObject);
    QSignalSpy refused(viewItemObject, SIGNAL(dropRefused(QString)));
    QSignalSpy finished(source, &BaseDragNDropItem::dragFinished);
    // Whether the view held the data as an invalid drag while it was over it (set, then cleared).
    QSignalSpy invalidChanged(viewItemObject, SIGNAL(containsInvalidDragChanged()));
    const QString uuid = systemClass->uuid();
    struct Case
    {
        const char* format;
        QByteArray bytes;
        int created;  // instances added to the first level
        Qt::DropAction action;
        const char* message;  // start of the refusal, if any
        bool invalid;  // data the view does not take: an invalid drag while over it
    };
    const QList<Case> cases = {
        {"application/vnd.ruvidevi.arbelo.systemview.instances",
         ("[{\"class\":\"" + uuid + "\"},{\"class\":\"" + uuid + "\"}]").toUtf8(), 2, Qt::CopyAction, nullptr,
         false},
        {"application/vnd.ruvidevi.arbelo.systemview.instance", "{\"class\":", 0, Qt::CopyAction,
         "JSON parsing failed", false},
        {"application/vnd.ruvidevi.arbelo.systemview.instance", "{\"tool\":\"no.such.tool\"}", 0, Qt::CopyAction,
         nullptr, false},
        {"text/plain", "hello", 0, Qt::IgnoreAction, nullptr, true},
    };
    const QJsonObject before = json();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.constData());
        QMimeData payload;
        payload.setData(QLatin1String(c.format), c.bytes);
        source->setmimeData(&payload);
        source->setactive(false);
        refused.clear();
        finished.clear();
        invalidChanged.clear();
        dragAndDrop(window.get(), centreInScene(source), QPoint(250, 450));
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(invalidChanged.count(), c.invalid ? 2 : 0) << "an invalid drag while over the view";
        EXPECT_FALSE(viewItemObject->property("containsInvalidDrag").toBool()) << "none once dropped";
        EXPECT_EQ(finished.first().first().value<Qt::DropAction>(), c.action);
        EXPECT_EQ(view->rootInstance()->instances().size(), 2 + c.created);
        EXPECT_EQ(stack->count(), c.created > 0 ? 1 : 0) << "all the dropped instances in one undo step";
        if (c.message) {
            ASSERT_EQ(refused.count(), 1);
            EXPECT_TRUE(refused.first().first().toString().startsWith(QLatin1String(c.message)));
        } else {
            EXPECT_EQ(refused.count(), 0);
        }
        if (c.created > 0)
            grab(QStringLiteral("systemview_dropped_payload"));
        stack->undo();
        stack->clear();
        EXPECT_EQ(json(), before);
    }
    source->setmimeData(nullptr);
}

TEST_F(SystemViewWindow, AgentsDroppedIntoAnAgentWaitForConfirmation)
{
    systemClass->setinstanceIsAgentByDefault(true);
    b->setisAgent(true);
    auto* source = findItem<DragNDropItem>(window->contentItem(), QStringLiteral("payloadSource"));
    ASSERT_TRUE(source);
    QMimeData payload;
    DragNDropUtils::addMimeDataForSystemViewClassInstances(&payload, {systemClass->uuid()});
    source->setmimeData(&payload);
    QSignalSpy conflicts(manager, &SystemViewManager::conflictsInCreateInstancesFromDragNDrop);

    const QJsonObject before = json();
    QQuickItem* itemB = instanceItem("B");
    dragAndDrop(window.get(), centreInScene(source),
                itemB->mapToScene(QPointF(itemB->width() - 40, itemB->height() - 20)).toPoint());
    ASSERT_EQ(conflicts.count(), 1);
    EXPECT_EQ(conflicts.first().at(0).value<SystemViewBaseGroupInstance*>(), b);
    EXPECT_EQ(conflicts.first().at(3).toString(), QStringLiteral("B"));
    EXPECT_EQ(json(), before) << "nothing is created before the confirmation";
    // Confirmed: created in B in one undo step.
    EXPECT_TRUE(manager->forceCreateInstancesFromDragNDrop(b, conflicts.first().at(1).toPointF(),
                                                            conflicts.first().at(2).toJsonArray()));
    EXPECT_EQ(b->instances().size(), 1);
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(json(), before);
    source->setmimeData(nullptr);
}

TEST_F(SystemViewWindow, ResizingByAHandleAndFittingAreOneUndoStepEach)
{
    const QString childUuid = handler->createInstanceFromClass(view, b, QPointF(20, 20), false, systemClass,
                                                               SystemDocumentColor::GREY,
                                                               SystemDocumentIcon::ICON_PACKAGE, "Inner", false);
    ASSERT_FALSE(childUuid.isEmpty());
    stack->clear();
    const QJsonObject before = json();
    QQuickItem* itemB = instanceItem("B");
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, itemB->mapToScene(QPointF(itemB->width() / 2, 20)).toPoint());
    ASSERT_TRUE(b->selected());
    // B's own handles (the instance inside B has its own).
    std::function<QQuickItem*(QQuickItem*, const QString&)> ownItem = [&](QQuickItem* parent, const QString& name) -> QQuickItem* {
        for (QQuickItem* child : parent->childItems()) {
            if (child->objectName() == name)
                return child;
            if (child->objectName().startsWith(QLatin1String("instance_")))
                continue;
            if (QQuickItem* found = ownItem(child, name))
                return found;
        }
        return nullptr;
    };
    auto handle = [&](QQuickItem::TransformOrigin origin) {
        return ownItem(itemB, QStringLiteral("resizeHandle_%1").arg(int(origin)));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return handle(QQuickItem::BottomRight) && handle(QQuickItem::BottomRight)->isVisible(); }));
    const QRectF geometry = b->geometry();
    SystemViewBaseInstance* inner = view->getInstanceByUuid(childUuid);
    ASSERT_TRUE(inner);
    const QPointF innerOnScreen = inner->mapToSystem(QPointF(0, 0));

    struct Case
    {
        QQuickItem::TransformOrigin origin;
        QPoint by;
        QRectF expected;
    };
    const QList<Case> cases = {
        // (a corner keeps the proportions of the content area: the height follows the width)
        {QQuickItem::BottomRight, QPoint(80, 60), geometry.adjusted(0, 0, 80, 0)},
        {QQuickItem::Left, QPoint(-50, 30), geometry.adjusted(-50, 0, 0, 0)},
        {QQuickItem::Top, QPoint(0, -40), geometry.adjusted(0, -40, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.origin));
        drag(window.get(), centreInScene(handle(c.origin)), centreInScene(handle(c.origin)) + c.by);
        EXPECT_NEAR(b->x(), c.expected.x(), 1);
        EXPECT_NEAR(b->y(), c.expected.y(), 1);
        EXPECT_NEAR(b->width(), c.expected.width(), 1);
        if (c.origin == QQuickItem::BottomRight)
            EXPECT_GT(b->height(), geometry.height() + 10);
        else
            EXPECT_NEAR(b->height(), c.expected.height(), 1);
        EXPECT_EQ(stack->count(), 1);
        if (c.origin != QQuickItem::BottomRight) {
            const QPointF innerNow = inner->mapToSystem(QPointF(0, 0));
            EXPECT_NEAR(innerNow.x(), innerOnScreen.x(), 1) << "an edge keeps the content in place";
            EXPECT_NEAR(innerNow.y(), innerOnScreen.y(), 1);
        }
        if (c.origin == QQuickItem::BottomRight)
            grab(QStringLiteral("systemview_resized"));
        stack->undo();
        EXPECT_EQ(json(), before);
        stack->clear();
    }

    // Grown, then fitted to its content by a double click on the corner: one step, undone exactly.
    drag(window.get(), centreInScene(handle(QQuickItem::BottomRight)),
         centreInScene(handle(QQuickItem::BottomRight)) + QPoint(120, 90));
    const QJsonObject grown = json();
    stack->clear();
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, centreInScene(handle(QQuickItem::BottomRight)));
    EXPECT_LT(b->width(), geometry.width() + 120 - 1) << "fitted";
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(json(), grown);
}

// Files dropped on the window go to the plug-ins that open them: each makes its instance centred
// at the drop point, in the group there; all of them are one undo step.
TEST_F(SystemViewWindow, DroppedFilesBecomeInstancesOfThePluginsThatOpenThem)
{
    PluginManager* plugins = PluginManager::instance();
    plugins->addPluginPath(QStringLiteral(ARBELO_TEST_PLUGIN_DIR));
    plugins->initPlugins();
    plugins->loadPlugins();
    QList<QString> errors;
    const QUrl notes = QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"));
    const auto groups = plugins->getSystemViewPluginsToOpenUrls({notes, QUrl::fromLocalFile("/tmp/a.png")}, errors);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(errors.size(), 1) << "the picture has no plug-in";
    QQuickItem* itemB = instanceItem("B");
    struct Case
    {
        QPoint window;
        int entries;  // the same plug-in, that many times
        SystemViewBaseGroupInstance* group;
    };
    const QList<Case> cases = {
        {QPoint(300, 480), 1, view->rootInstance()},
        {itemB->mapToScene(QPointF(itemB->width() - 60, itemB->height() - 30)).toPoint(), 1, b},
        {QPoint(250, 450), 2, view->rootInstance()},
    };
    const QJsonObject before = json();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        QList<std::pair<BaseArbeloSystemViewPlugin*, QList<QUrl>>> entries;
        for (int i = 0; i < c.entries; ++i)
            entries << groups.first();
        // (bringing an instance of a group into view moves the plane: the drop point is read first)
        const QPointF dropped = plane->mapToPlane(c.window.x(), c.window.y());
        const QString microphone = QStringLiteral("com.ruvidevi.arbelo.tool.microphone");
        const QList<SystemViewToolInstance*> formerly = view->getAllInstancesOfTool(microphone);
        manager->createInstancesFromPluginsWithUrlsAtWindowPosition(entries, c.window);
        QStringList created;
        for (SystemViewToolInstance* instance : view->getAllInstancesOfTool(microphone))
            if (!formerly.contains(instance))
                created << instance->uuid();
        ASSERT_EQ(created.size(), c.entries);
        EXPECT_EQ(stack->count(), 1) << "one undo step";
        for (const QString& uuid : created) {
            auto* tool = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(uuid));
            ASSERT_TRUE(tool);
            EXPECT_EQ(tool->toolUuid(), QStringLiteral("com.ruvidevi.arbelo.tool.microphone"));
            EXPECT_EQ(tool->parentGroup(), c.group);
            // Centred on the drop point.
            const QPointF centre = tool->mapToSystem(QPointF(tool->width() / 2, tool->height() / 2));
            EXPECT_NEAR(centre.x(), dropped.x(), 1.5);
            EXPECT_NEAR(centre.y(), dropped.y(), 1.5);
        }
        if (c.group == b)
            grab(QStringLiteral("systemview_dropped_file"));
        stack->undo();
        stack->clear();
        EXPECT_EQ(json(), before);
    }
    manager->createInstancesFromPluginsWithUrlsAtWindowPosition({}, QPoint(300, 480));
    EXPECT_EQ(json(), before) << "nothing for an empty list";
    // (the plug-ins stay loaded, as in the editor: unloading them would take the built-in class type
    // away from the tests after this one)
}

// Copy takes the selected instances and the links its mode says; a paste puts them under the mouse
// as one undo step, once.
TEST_F(SystemViewWindow, CopiedInstancesArePastedUnderTheMouseWithTheLinksOfTheirMode)
{
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, a, io(a, "out"), b, io(b, "in")));
    SystemViewLink* link = view->links().first();
    stack->clear();
    struct Case
    {
        SystemViewManager::CopyLinksMode mode;
        bool bothSelected;
        bool linkSelected;
        int links;
    };
    const Case cases[] = {
        {SystemViewManager::COPY_NO_LINKS, true, true, 0},
        {SystemViewManager::COPY_SELECTED_LINKS, true, false, 0},
        {SystemViewManager::COPY_SELECTED_LINKS, true, true, 1},
        {SystemViewManager::COPY_LINKS_BETWEEN_SELECTED_INSTANCES, true, false, 1},
        {SystemViewManager::COPY_LINKS_BETWEEN_SELECTED_INSTANCES, false, false, 0},
        {SystemViewManager::COPY_SELECTED_LINKS_AND_LINKS_BETWEEN_SELECTED_INSTANCES, false, true, 1},
        {SystemViewManager::COPY_ALL_LINKS, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        manager->unselectAll();
        manager->selectInstance(a);
        if (c.bothSelected)
            manager->selectInstance(b, true);
        if (c.linkSelected)
            manager->switchLinkSelection(link, true);
        manager->setcopyLinksMode(c.mode);
        manager->copy();
        EXPECT_EQ(manager->numberOfInstancesToPaste(), c.bothSelected ? 2 : 1);
        EXPECT_EQ(manager->pasteBuffer().value("children").toArray().size(), c.bothSelected ? 2 : 1);
        EXPECT_EQ(manager->pasteBuffer().value("links").toArray().size(), c.links);
    }

    // Both, with the link between them, pasted where the mouse is.
    const QJsonObject before = json();
    manager->unselectAll();
    manager->selectInstance(a);
    manager->selectInstance(b, true);
    manager->setcopyLinksMode(SystemViewManager::COPY_LINKS_BETWEEN_SELECTED_INSTANCES);
    manager->copy();
    ASSERT_TRUE(manager->canPasteInstances());
    XTestInput::moveTo(window.get(), QPoint(150, 380));
    const QPointF under = plane->mapToPlane(150, 380);
    manager->paste(window.get());
    ASSERT_EQ(view->rootInstance()->instances().size(), 4);
    EXPECT_EQ(view->links().size(), 2);
    EXPECT_EQ(stack->count(), 1) << "one undo step";
    EXPECT_FALSE(manager->canPasteInstances()) << "pasted once: copy again to paste again";
    EXPECT_EQ(manager->numberOfInstancesToPaste(), 0);
    EXPECT_EQ(manager->selectedInstancesCount(), 0);
    SystemViewBaseInstance* pastedA = view->rootInstance()->instances().at(2);
    SystemViewBaseInstance* pastedB = view->rootInstance()->instances().at(3);
    // At the mouse, placed as the pair was.
    EXPECT_LT(QLineF(pastedA->position(), under).length(), 1) << "at the mouse";
    for (SystemViewBaseInstance* pasted : {pastedA, pastedB}) {
        for (SystemViewBaseInstance* original : {static_cast<SystemViewBaseInstance*>(a), static_cast<SystemViewBaseInstance*>(b)})
            EXPECT_FALSE(pasted->geometry().intersects(original->geometry())) << "a copy lies over " << original->name().toStdString();
    }
    EXPECT_EQ(pastedB->position() - pastedA->position(), b->position() - a->position()) << "as they were placed";
    grab(QStringLiteral("systemview_pasted"));
    stack->undo();
    EXPECT_EQ(json(), before);
    // Nothing to paste and no image: nothing happens, the selection stays.
    manager->clearPaste();
    QGuiApplication::clipboard()->clear();
    manager->selectInstance(a);
    manager->paste(window.get());
    EXPECT_TRUE(a->selected());
    EXPECT_EQ(json(), before);
}

// With nothing copied, a paste drops the clipboard's image on the window as a PNG file: a new
// "pasted_XXXXXX.png" of the system's temporary folder at each paste, which only this user reads.
TEST_F(SystemViewWindow, APastedImageIsDroppedAsAFileOfItsOwn)
{
    struct DropRecorder : QObject
    {
        QList<QUrl> urls;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Drop)
                urls += static_cast<QDropEvent*>(event)->mimeData()->urls();
            return false;
        }
    } drops;
    window->installEventFilter(&drops);
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QSignalSpy clipboardChanged(manager, &SystemViewManager::canPasteFromClipboardChanged);
    QGuiApplication::clipboard()->setImage(image);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->canPasteFromClipboard(); }));
    EXPECT_FALSE(clipboardChanged.isEmpty()) << "the Paste entry learns of the clipboard's image";
    manager->clearPaste();
    XTestInput::moveTo(window.get(), QPoint(300, 400));
    manager->paste(window.get());
    image.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(image);
    manager->paste(window.get());
    window->removeEventFilter(&drops);
    QGuiApplication::clipboard()->clear();
    ASSERT_EQ(drops.urls.size(), 2);
    const QFileInfo first(drops.urls.at(0).toLocalFile());
    const QFileInfo second(drops.urls.at(1).toLocalFile());
    EXPECT_NE(first.absoluteFilePath(), second.absoluteFilePath()) << "one file per paste";
    for (const QFileInfo& file : {first, second}) {
        EXPECT_EQ(QDir(file.absolutePath()), QDir(QDir::tempPath())) << "the system's temporary folder";
        EXPECT_FALSE(file.permissions() & (QFile::ReadOther | QFile::ReadGroup));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^pasted_[^.]{6}\\.png$")).match(file.fileName()).hasMatch())
            << file.fileName().toStdString();
    }
    EXPECT_EQ(QColor(QImage(first.absoluteFilePath()).pixel(5, 5)), QColor(Qt::red)) << "the first paste is kept";
    EXPECT_EQ(QColor(QImage(second.absoluteFilePath()).pixel(5, 5)), QColor(Qt::blue));
}

// --- The manager's popups -------------------------------------------------------------------------

namespace {

// A click of the X server's left button in the middle of an item, once a frame has been drawn: a
// popup just opened or given a new text is placed again at the frame's polish, and a click aimed
// before it on a busy machine went where the button had been.
void xClick(QQuickWindow* window, QQuickItem* item)
{
    if (!item) {
        ADD_FAILURE() << "no item to click";
        return;
    }
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    window->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames.count() > 0; }));
    XTestInput::moveTo(window, centreInScene(item));
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    QTest::qWait(30);
}

// The pixels of an item's area that are nearly white (the popups' text).
int brightPixels(const QImage& image, QQuickItem* item)
{
    if (!item)
        return 0;
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect()
                           .intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200)
                ++count;
        }
    }
    return count;
}

QStringList popupLines(QObject* popup)
{
    QVariant lines;
    if (popup)
        QMetaObject::invokeMethod(popup, "messageLines", Q_RETURN_ARG(QVariant, lines));
    if (lines.metaType() == QMetaType::fromType<QJSValue>())
        lines = lines.value<QJSValue>().toVariant();
    return lines.toStringList();
}

} // namespace

// Pasting an agent whose name is taken, or making an instance an agent under another's name, asks
// first: the popup names the renames, "CONTINUE" (clicked with the X mouse, or Return) makes the
// change as one undo step, "Cancel" changes nothing and gives the instance's toggle its real state
// back.
TEST_F(SystemViewWindow, ConflictPopupsAskBeforeAgentsAreRenamed)
{
    ASSERT_TRUE(XTestInput::available());
    handler->updateInstanceIsAgent(a, true);
    stack->clear();
    const QJsonObject before = json();
    auto* pastePopup = window->findChild<QObject*>(QStringLiteral("conflictsAddSubtreeFromJsonAt"));
    auto* agentPopup = window->findChild<QObject*>(QStringLiteral("conflictsUpdateInstanceIsAgent"));
    ASSERT_TRUE(pastePopup && agentPopup);
    auto button = [](QObject* popup, const char* name) {
        return popup->findChild<QQuickItem*>(QLatin1String(name));
    };

    // Agent A copied and pasted under the mouse: it would become "A_1".
    manager->selectInstance(a);
    manager->copy();
    XTestInput::moveTo(window.get(), QPoint(160, 470));
    QSignalSpy pasteConflicts(manager, &SystemViewManager::conflictsInAddSubTreeFromJsonAt);
    manager->paste(window.get());
    ASSERT_EQ(pasteConflicts.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pastePopup->property("opened").toBool(); }));
    EXPECT_EQ(popupLines(pastePopup), QStringList{QStringLiteral("Copied A will be renamed as A_1")});
    EXPECT_EQ(json(), before) << "nothing is pasted before the answer";
    const QImage asked = grab(QStringLiteral("systemview_conflicts_paste"));
    QQuickItem* continueButton = button(pastePopup, "continueButton");
    ASSERT_TRUE(continueButton);
    EXPECT_GT(brightPixels(asked, pastePopup->findChild<QQuickItem*>(QStringLiteral("conflictLines"))), 40)
        << "the line is drawn";
    xClick(window.get(), continueButton);
    EXPECT_FALSE(pastePopup->property("visible").toBool());
    ASSERT_EQ(view->rootInstance()->instances().size(), 3);
    auto* pasted = qobject_cast<SystemViewClassInstance*>(view->rootInstance()->instances().last());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->name(), QStringLiteral("A_1"));
    EXPECT_TRUE(pasted->isAgent());
    EXPECT_EQ(stack->count(), 1) << "one undo step";
    stack->undo();
    EXPECT_EQ(json(), before);
    EXPECT_TRUE(popupLines(pastePopup).isEmpty()) << "closing forgets the lines";

    // B named like agent A asked to become an agent, twice: the popup shows the second request
    // only; "Cancel" leaves B as it is and resets its toggle.
    manager->updateInstanceName(b, QStringLiteral("A"));
    stack->clear();
    const QJsonObject named = json();
    QSignalSpy cancelled(manager, &SystemViewManager::cancelUpdateInstanceIsAgent);
    manager->updateInstanceIsAgent(b, true);
    manager->updateInstanceIsAgent(b, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return agentPopup->property("opened").toBool(); }));
    EXPECT_EQ(popupLines(agentPopup), QStringList{QStringLiteral("Copied A will be renamed as A_1")});
    grab(QStringLiteral("systemview_conflicts_agent"));
    xClick(window.get(), button(agentPopup, "cancelButton"));
    EXPECT_FALSE(agentPopup->property("visible").toBool());
    ASSERT_EQ(cancelled.count(), 1);
    EXPECT_EQ(cancelled.first().at(0).value<SystemViewClassInstance*>(), b);
    EXPECT_FALSE(b->isAgent());
    EXPECT_EQ(json(), named);
    // Asked again and confirmed: B is an agent under a free name.
    manager->updateInstanceIsAgent(b, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return agentPopup->property("opened").toBool(); }));
    xClick(window.get(), button(agentPopup, "continueButton"));
    EXPECT_TRUE(b->isAgent());
    EXPECT_NE(b->name(), a->name());
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(json(), named);
    // Asked once more, Return on the X keyboard is CONTINUE (the highlighted button).
    manager->updateInstanceIsAgent(b, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return agentPopup->property("opened").toBool(); }));
    XTestInput::keyClick("Return");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !agentPopup->property("visible").toBool(); }, 2000)) << "Return left the question open";
    EXPECT_TRUE(b->isAgent()) << "Return did not make B an agent";
    EXPECT_NE(b->name(), a->name());
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(json(), named);
}

// An agent pasted with the mouse over a running agent lands in the group around it, never inside
// it: a running agent takes no agent, and the paste does not ask to unmark it (confirmed, that
// made the running agent a plain group while it ran). Asked to paste into it all the same (a
// question answered after its agent started), nothing is made.
TEST_F(SystemViewWindow, AnAgentPastedOverARunningAgentGoesIntoTheGroupAroundIt)
{
    ASSERT_TRUE(XTestInput::available());
    handler->updateInstanceIsAgent(a, true);
    handler->updateInstanceIsAgent(b, true);
    view->addRunningAgentInfo(a, new RunningAgentInfo(QStringLiteral("127.0.0.1"), QStringLiteral("bench"),
                                                      QStringLiteral("A --name A"), QStringLiteral("A"), nullptr));
    ASSERT_FALSE(a->canHaveAgentInstances());
    stack->clear();
    const QJsonObject before = json();
    manager->selectInstance(b);
    manager->copy();
    QQuickItem* itemA = instanceItem("A");
    ASSERT_TRUE(itemA);
    XTestInput::moveTo(window.get(), itemA->mapToScene(QPointF(itemA->width() / 2, itemA->height() - 20)).toPoint());
    QSignalSpy conflicts(manager, &SystemViewManager::conflictsInAddSubTreeFromJsonAt);
    manager->paste(window.get());
    ASSERT_EQ(conflicts.count(), 1) << "B's name is taken";
    EXPECT_EQ(conflicts.first().at(0).value<SystemViewBaseGroupInstance*>(), view->rootInstance());
    EXPECT_EQ(conflicts.first().at(3).toStringList(), QStringList()) << "no agent to unmark";
    EXPECT_EQ(conflicts.first().at(4).toJsonObject(), QJsonObject({{"B", "B_1"}}));
    auto* pastePopup = window->findChild<QObject*>(QStringLiteral("conflictsAddSubtreeFromJsonAt"));
    ASSERT_TRUE(pastePopup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pastePopup->property("opened").toBool(); }));
    EXPECT_EQ(popupLines(pastePopup), QStringList{QStringLiteral("Copied B will be renamed as B_1")});
    grab(QStringLiteral("systemview_paste_over_running_agent_question"));
    xClick(window.get(), pastePopup->findChild<QQuickItem*>(QStringLiteral("continueButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rootInstance()->instances().size() == 3; }));
    auto* pasted = qobject_cast<SystemViewClassInstance*>(view->rootInstance()->instances().last());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->name(), QStringLiteral("B_1"));
    EXPECT_TRUE(pasted->isAgent());
    EXPECT_TRUE(a->isAgent()) << "the running agent is still an agent";
    EXPECT_TRUE(a->instances().isEmpty());
    QQuickItem* pastedItem = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (pastedItem = instanceItem("B_1")) != nullptr; }));
    const QImage pastedImage = grab(QStringLiteral("systemview_paste_over_running_agent"));
    EXPECT_FALSE(isBackground(pastedImage.pixel(centreInScene(pastedItem)), palette.windowColor()))
        << "the pasted agent is drawn";
    stack->undo();
    EXPECT_EQ(json(), before);

    // Into the running agent itself: refused, nothing changes.
    manager->forceAddSubTreeFromJsonAt(a, QPointF(20, 40), conflicts.first().at(2).toJsonObject());
    EXPECT_TRUE(a->isAgent());
    EXPECT_EQ(stack->count(), 1) << "no new step";
    EXPECT_EQ(json(), before);
}

// A paste that renames many agents names each of them where it can be read: the question grows
// with its lines, every one of them drawn inside it and inside the window.
TEST_F(SystemViewWindow, TheConflictQuestionShowsEveryRename)
{
    ASSERT_TRUE(XTestInput::available());
    QList<SystemViewClassInstance*> agents{a, b};
    for (const char* name : {"C", "D", "E", "F", "G", "H", "I", "J"})
        agents << createInstance(QString::fromLatin1(name), QPointF(100 + 60 * agents.size(), 500));
    for (SystemViewClassInstance* agent : agents)
        handler->updateInstanceIsAgent(agent, true);
    stack->clear();
    manager->unselectAll();
    for (SystemViewClassInstance* agent : agents)
        manager->selectInstance(agent, true);
    ASSERT_EQ(manager->selectedInstances().size(), agents.size());
    manager->copy();
    XTestInput::moveTo(window.get(), QPoint(160, 470));
    QObject* pastePopup = window->findChild<QObject*>(QStringLiteral("conflictsAddSubtreeFromJsonAt"));
    ASSERT_TRUE(pastePopup);
    manager->paste(window.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pastePopup->property("opened").toBool(); }));
    QStringList expected;
    for (SystemViewClassInstance* agent : agents)
        expected << QStringLiteral("Copied %1 will be renamed as %1_1").arg(agent->name());
    QStringList lines = popupLines(pastePopup);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, expected);
    QTest::qWait(200);
    const QImage asked = grab(QStringLiteral("systemview_conflicts_many_renames"));
    QQuickItem* list = pastePopup->findChild<QQuickItem*>(QStringLiteral("conflictLines"));
    ASSERT_TRUE(list);
    const QRectF shownList = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    const QRectF windowArea(0, 0, window->width(), window->height());
    QList<QQuickItem*> items{list};
    for (qsizetype i = 0; i < items.size(); ++i)
        items += items[i]->childItems();
    int drawn = 0;
    for (QQuickItem* line : items) {
        const QString text = line->property("text").toString();
        if (!text.startsWith(QStringLiteral("Copied ")))
            continue;
        ++drawn;
        const QRectF area = line->mapRectToScene(QRectF(0, 0, line->width(), line->height()));
        EXPECT_TRUE(shownList.adjusted(-0.5, -0.5, 0.5, 0.5).contains(area)) << text.toStdString() << " is cut off";
        EXPECT_TRUE(windowArea.contains(area)) << text.toStdString() << " lies outside the window";
        EXPECT_GT(brightPixels(asked, line), 20) << text.toStdString() << " is not drawn";
    }
    EXPECT_EQ(drawn, agents.size());
    xClick(window.get(), pastePopup->findChild<QQuickItem*>(QStringLiteral("cancelButton")));
    EXPECT_FALSE(pastePopup->property("visible").toBool());
    EXPECT_EQ(stack->count(), 0) << "nothing pasted";
}

// Links between copied instances come with their copies whatever their kind (a mapping between
// agents, a split through a splitter, a plain link to a trigger): taken by the rubber band, copied
// and pasted into the view after the renames are confirmed, and into another view where no name is
// taken, each joins the copies of its ends by the same IOs; the originals keep theirs; one undo
// takes the paste away.
TEST_F(SystemViewWindow, PastedLinksJoinTheCopiesOfTheirEnds)
{
    ASSERT_TRUE(XTestInput::available());
    SystemViewToolInstance* splitter = agentsAndASplitterAt(QPointF(420, 170));
    ASSERT_TRUE(splitter);
    SystemViewBaseIO* splitterIn = splitter->getIO(SystemViewIOSubType::INPUT, QStringLiteral("input"), false);
    SystemViewBaseIO* splitterOut = splitter->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("output"), false);
    ASSERT_TRUE(splitterIn && splitterOut);
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, a, io(a, "out"), b, io(b, "in")));
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, a, io(a, "out"), splitter, splitterIn));
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, splitter, splitterOut, b, io(b, "other")));
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, a, io(a, "out"), b, b->triggerIn()));
    QMap<SystemViewLinkType::Value, int> kinds;
    for (SystemViewLink* link : view->links())
        ++kinds[link->type()];
    ASSERT_EQ(kinds,
              (QMap<SystemViewLinkType::Value, int> {
                  {SystemViewLinkType::LINK, 1}, {SystemViewLinkType::MAPPING, 1}, {SystemViewLinkType::SPLIT, 2}}));
    manager->setcopyLinksMode(SystemViewManager::COPY_SELECTED_LINKS);
    stack->clear();

    // A link as "source:IO -> destination:IO (kind)", its ends named by the labels given.
    QHash<const SystemViewBaseInstance*, QString> labels {{a, "A"}, {b, "B"}, {splitter, "S"}};
    const auto describe = [&labels](SystemView* in) {
        QStringList links;
        for (SystemViewLink* link : in->links()) {
            if (labels.contains(link->source()) && labels.contains(link->destination()))
                links << QStringLiteral("%1:%2 -> %3:%4 (%5)")
                             .arg(labels.value(link->source()), link->sourceIO()->name(),
                                  labels.value(link->destination()), link->destinationIO()->name())
                             .arg(int(link->type()));
        }
        links.sort();
        return links;
    };
    const QStringList originalLinks = describe(view);
    ASSERT_EQ(originalLinks.size(), 4);
    QStringList copiedLinks;
    for (QString link : originalLinks)
        copiedLinks << link.replace(QRegularExpression(QStringLiteral("\\b([ABS]):")), QStringLiteral("\\1':"));
    copiedLinks.sort();

    static QStringList linkWarnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg &&
                (text.contains(QLatin1String("link")) || text.contains(QLatin1String("is not defined"))))
                linkWarnings << text;
        });
    const std::shared_ptr<void> restoreHandler(nullptr, [previous](void*) { qInstallMessageHandler(previous); });
    QQuickItem* workspace = findItem(window->contentItem(), QStringLiteral("systemViewWorkspace"));
    auto* pastePopup = window->findChild<QObject*>(QStringLiteral("conflictsAddSubtreeFromJsonAt"));
    ASSERT_TRUE(workspace && pastePopup);
    SystemView* first = view;
    struct Case
    {
        const char* name;
        bool otherView;
        QStringList pastedNames; // of A's and B's copies
    };
    const Case cases[] = {
        {"into the view, renamed", false, {"A_1", "B_1"}},
        {"into another view", true, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        linkWarnings.clear();
        // The first view at zoom 1 around its instances, once a view switch has fitted it.
        if (handler->currentSystemView() != first)
            manager->selectSystemView(first);
        QTest::qWait(60);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace->property("_animating").toBool(); }, 3000));
        const QRectF all = a->geometry().united(b->geometry()).united(splitter->geometry()).adjusted(-20, -20, 20, 20);
        plane->zoomTo(1.0);
        plane->centerOnPosition(all.center().x(), all.center().y());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return instanceItem("A") && instanceItem("B") && instanceItem(splitter->name()) && drawnLinks().size() == 4;
        }));
        const QPoint from = plane->mapFromPlane(all.left(), all.top()).toPoint();
        const QPoint to = plane->mapFromPlane(all.right(), all.bottom()).toPoint();
        ASSERT_TRUE(QRect(0, 0, window->width(), window->height()).contains(QRect(from, to)));

        // The rubber band takes the three instances and the four links; they are copied.
        drag(window.get(), from, to, Qt::ShiftModifier);
        ASSERT_EQ(manager->selectedInstancesCount(), 3);
        ASSERT_EQ(manager->selectedLinks().size(), 4);
        grab(QStringLiteral("systemview_linked_agents_selected"));
        manager->copy();
        ASSERT_TRUE(manager->canPasteInstances());

        SystemView* target = first;
        if (c.otherView) {
            manager->createSystemView();
            target = document->systemViews().last();
            manager->selectSystemView(target);
            ASSERT_EQ(handler->currentSystemView(), target);
            QTest::qWait(60);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace->property("_animating").toBool(); }, 3000));
        }
        const QJsonObject before = json();
        const int steps = stack->count();
        const QList<SystemViewBaseInstance*> existing = target->rootInstance()->instances();
        XTestInput::moveTo(window.get(), QPoint(200, 480));
        manager->paste(window.get());
        if (!c.otherView) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return pastePopup->property("opened").toBool(); }));
            EXPECT_EQ(popupLines(pastePopup), QStringList({QStringLiteral("Copied A will be renamed as A_1"),
                                                           QStringLiteral("Copied B will be renamed as B_1")}));
            EXPECT_EQ(json(), before) << "nothing is pasted before the answer";
            QQuickItem* continueButton = pastePopup->findChild<QQuickItem*>(QStringLiteral("continueButton"));
            ASSERT_TRUE(continueButton);
            xClick(window.get(), continueButton);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return target->rootInstance()->instances().size() == existing.size() + 3; }));
        EXPECT_EQ(stack->count(), steps + 1) << "one undo step";

        // The copies: A', B' under their new names, S'; every link between them as between the
        // originals, and the originals' links as they were.
        for (SystemViewBaseInstance* pasted : target->rootInstance()->instances()) {
            if (existing.contains(pasted))
                continue;
            const QString label = pasted->name() == c.pastedNames.at(0)   ? QStringLiteral("A'")
                                  : pasted->name() == c.pastedNames.at(1) ? QStringLiteral("B'")
                                  : qobject_cast<SystemViewToolInstance*>(pasted)
                                      ? QStringLiteral("S'")
                                      : QStringLiteral("?") + pasted->name();
            labels.insert(pasted, label);
        }
        EXPECT_EQ(QStringList(labels.values()).filter(QStringLiteral("'")).size(), 3)
            << QStringList(labels.values()).join(' ').toStdString();
        EXPECT_EQ(describe(target).filter(QStringLiteral("'")).join('\n').toStdString(),
                  copiedLinks.join('\n').toStdString());
        EXPECT_EQ(target->links().size(), (c.otherView ? 0 : 4) + 4) << "no link from or to another instance";
        EXPECT_EQ(
            describe(first).filter(QRegularExpression(QStringLiteral("^[ABS]:.*-> [ABS]:"))).join('\n').toStdString(),
            originalLinks.join('\n').toStdString());
        EXPECT_EQ(a->name(), QStringLiteral("A"));
        EXPECT_EQ(b->name(), QStringLiteral("B"));
        EXPECT_TRUE(linkWarnings.isEmpty()) << linkWarnings.join('\n').toStdString();
        QTest::qWait(60);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace->property("_animating").toBool(); }, 3000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return drawnLinks().size() >= 4; }, 3000)) << "the copies' links are drawn";
        grab(c.otherView ? QStringLiteral("systemview_linked_agents_pasted_elsewhere")
                         : QStringLiteral("systemview_linked_agents_pasted"));

        stack->undo();
        EXPECT_EQ(json(), before) << "one undo takes the paste away";
        labels.removeIf([](const auto& label) { return label.value().endsWith('\''); });
    }
}

// Two linked agents copied with the rubber band, which also takes the link from the second one to
// a splitter left out of the copy: the copies are linked to each other, and the splitter, whose
// input holds one link, keeps the one it had (as an observer keeps the one source it shows).
TEST_F(SystemViewWindow, CopiesAreNotLinkedIntoAToolThatHoldsOneLinkAndWasNotCopied)
{
    ASSERT_TRUE(XTestInput::available());
    const QRectF pair = a->geometry().united(b->geometry()).adjusted(-20, -20, 20, 20);
    SystemViewToolInstance* splitter = agentsAndASplitterAt(QPointF(pair.right() + 60, b->y()));
    ASSERT_TRUE(splitter);
    SystemViewBaseIO* splitterIn = splitter->getIO(SystemViewIOSubType::INPUT, QStringLiteral("input"), false);
    ASSERT_TRUE(splitterIn);
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, a, io(a, "out"), b, io(b, "in")));
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, b, io(b, "out"), splitter, splitterIn));
    manager->setcopyLinksMode(SystemViewManager::COPY_SELECTED_LINKS);
    stack->clear();
    plane->zoomTo(0.8);
    plane->centerOnPosition(pair.center().x() + 60, pair.center().y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return instanceItem(splitter->name()) && drawnLinks().size() == 2; }));
    const QPoint from = plane->mapFromPlane(pair.left(), pair.top()).toPoint();
    const QPoint to = plane->mapFromPlane(pair.right(), pair.bottom()).toPoint();
    ASSERT_TRUE(QRect(0, 0, window->width(), window->height()).contains(QRect(from, to)));
    drag(window.get(), from, to, Qt::ShiftModifier);
    ASSERT_EQ(manager->selectedInstancesCount(), 2);
    ASSERT_EQ(manager->selectedLinks().size(), 2) << "the band touches the link to the splitter";
    manager->copy();

    auto* pastePopup = window->findChild<QObject*>(QStringLiteral("conflictsAddSubtreeFromJsonAt"));
    ASSERT_TRUE(pastePopup);
    XTestInput::moveTo(window.get(), QPoint(200, 500));
    manager->paste(window.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pastePopup->property("opened").toBool(); }));
    QQuickItem* continueButton = pastePopup->findChild<QQuickItem*>(QStringLiteral("continueButton"));
    ASSERT_TRUE(continueButton);
    xClick(window.get(), continueButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rootInstance()->instances().size() == 5; }));
    auto* copyA = qobject_cast<SystemViewClassInstance*>(view->getAgentByName(QStringLiteral("A_1")));
    auto* copyB = qobject_cast<SystemViewClassInstance*>(view->getAgentByName(QStringLiteral("B_1")));
    ASSERT_TRUE(copyA && copyB);
    EXPECT_TRUE(view->getLink(copyA, io(copyA, "out"), copyB, io(copyB, "in"))) << "the copies keep their link";
    const QList<SystemViewLink*> intoSplitter = view->getLinksForInstanceIO(splitterIn);
    ASSERT_EQ(intoSplitter.size(), 1);
    EXPECT_EQ(intoSplitter.first()->source(), b) << "the splitter keeps its own source";
    EXPECT_TRUE(view->getLinksForInstanceIO(io(copyB, "out")).isEmpty());
    EXPECT_EQ(view->links().size(), 3);
    EXPECT_EQ(stack->count(), 1) << "one undo step";
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnLinks().size() == 3; }));
    grab(QStringLiteral("systemview_copies_not_linked_into_the_splitter"));
}

// The manager's refusals show as message boxes with the reason; "OK", Return, Enter and Escape
// close them.
TEST_F(SystemViewWindow, RefusalsShowAsMessageBoxes)
{
    ASSERT_TRUE(XTestInput::available());
    handler->updateInstanceIsAgent(a, true);
    auto* popup = window->findChild<QObject*>(QStringLiteral("managerMessagePopup"));
    ASSERT_TRUE(popup);
    const QString running =
        QStringLiteral("It contains running agent(s)\nYou must first stop running agent(s) or disconnect Arbelo to delete it");
    struct Case
    {
        std::function<void()> refuse;
        QString title;
        QString message;
        const char* closingKey; // the X key that closes it; the OK button's click without one
    };
    const QList<Case> cases = {
        {[&] { manager->convertIntoContainer(a); }, QStringLiteral("Cannot convert instance to container"),
         QStringLiteral("It is an agent\nYou must first set its isAgent flag to false"), nullptr},
        {[&] { manager->deleteInstance(view->rootInstance()); }, QStringLiteral("Cannot delete instance"), QString(), "Return"},
        {[&] { Q_EMIT manager->canNotDeleteSelection(); }, QStringLiteral("Cannot delete current selection"), running, "Return"},
        {[&] { Q_EMIT manager->canNotCutSelection(); }, QStringLiteral("Cannot cut current selection"), running, "KP_Enter"},
        {[&] { Q_EMIT manager->canNotUpdateInstanceIsAgent(b, QStringLiteral("Reason")); },
         QStringLiteral("Cannot toggle class instance as agent"), QStringLiteral("Reason"), "Escape"},
    };
    const QJsonObject before = json();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        c.refuse();
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
        EXPECT_EQ(popup->property("title").toString(), c.title);
        EXPECT_EQ(popup->property("informativeText").toString(), c.message);
        if (&c == &cases.first()) {
            const QImage image = grab(QStringLiteral("systemview_refusal_message"));
            EXPECT_GT(brightPixels(image, popup->findChild<QQuickItem*>(QStringLiteral("messageTitle"))), 40)
                << "the title is drawn";
        }
        auto* ok = popup->findChild<QQuickItem*>(QStringLiteral("okButton"));
        ASSERT_TRUE(ok);
        if (c.closingKey)
            XTestInput::keyClick(c.closingKey);
        else
            xClick(window.get(), ok);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }));
    }
    EXPECT_EQ(json(), before);
}


// The buttons of a selected class instance open the library window on it (the built-in library
// extension) and ask the plug-in manager for the code-generation extension, which this program
// does not have: the manager reports it missing. An instance that may not open the library shows
// no library button, and asking for it opens nothing.
TEST_F(SystemViewWindow, OverlayButtonsOpenTheExtensionWindows)
{
    ASSERT_TRUE(XTestInput::available());
    PluginManager* plugins = PluginManager::instance();
    plugins->addPluginPath(QStringLiteral(ARBELO_TEST_PLUGIN_DIR));
    plugins->initPlugins();
    plugins->loadPlugins();
    ASSERT_TRUE(plugins->getExtensionPlugin(ReservedExtensions::LIBRARY));
    xClick(window.get(), instanceItem("A"));
    ASSERT_TRUE(a->selected());
    QQuickItem* library = nullptr;
    QQuickItem* codeGeneration = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        library = findItem(instanceItem("A"), QStringLiteral("libraryButton"));
        codeGeneration = findItem(instanceItem("A"), QStringLiteral("codeGenerationButton"));
        return library && codeGeneration && library->isVisible() && codeGeneration->isVisible();
    }));
    QTest::qWait(50);
    const QImage buttons = grab(QStringLiteral("systemview_overlay_buttons"));
    EXPECT_GT(brightPixels(buttons, codeGeneration), 10) << "the code-generation glyph is drawn";

    auto visibleWindows = [] {
        QList<QWindow*> shown;
        for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
            if (candidate->isVisible())
                shown << candidate;
        }
        return shown;
    };
    const QList<QWindow*> shownBefore = visibleWindows();
    xClick(window.get(), library);
    QWindow* opened = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWindow* candidate : visibleWindows()) {
            if (!shownBefore.contains(candidate))
                opened = candidate;
        }
        return opened != nullptr;
    }, 5000)) << "the library window opened";
    opened->close();
    QTest::qWait(50);

    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings << text;
    });
    xClick(window.get(), codeGeneration);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(std::any_of(warnings.cbegin(), warnings.cend(), [](const QString& text) {
        return text.contains(ReservedExtensions::CODE_GENERATION) && text.contains(QLatin1String("not found"));
    })) << warnings.join('\n').toStdString();

    a->setcanOpenLibrary(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !library->isVisible(); }));
    const QList<QWindow*> shownNow = visibleWindows();
    manager->openLibrary(a);
    manager->openCodeGeneration(nullptr);
    QTest::qWait(100);
    EXPECT_EQ(visibleWindows(), shownNow) << "nothing opened";
    a->setcanOpenLibrary(true);
}


// An instance's item decides how its container resizes it: without horizontal resizing only the
// top and bottom handles show; with a draggable header, the header above it moves it. Each drag
// (X mouse) is one undo step, and undoing both restores the document exactly.
TEST_F(SystemViewWindow, TheItemDecidesHowItsContainerResizesAndMovesIt)
{
    ASSERT_TRUE(XTestInput::available());
    QQuickItem* itemA = instanceItem("A");
    xClick(window.get(), itemA);
    ASSERT_TRUE(a->selected());
    auto* container = findItem(itemA, QStringLiteral("instanceView"));
    ASSERT_TRUE(container);
    auto* viewItem = container->property("item").value<QQuickItem*>();
    ASSERT_TRUE(viewItem);
    viewItem->setProperty("allowsHorizontalResizing", false);
    viewItem->setProperty("showDraggableHeader", true);
    QTest::qWait(50);
    const struct {
        QQuickItem::TransformOrigin origin;
        bool shown;
    } handles[] = {
        {QQuickItem::TopLeft, false}, {QQuickItem::Top, true},      {QQuickItem::TopRight, false},
        {QQuickItem::Left, false},    {QQuickItem::Right, false},   {QQuickItem::BottomLeft, false},
        {QQuickItem::Bottom, true},   {QQuickItem::BottomRight, false},
    };
    for (const auto& h : handles) {
        QQuickItem* handle = findItem(itemA, QStringLiteral("resizeHandle_%1").arg(int(h.origin)));
        ASSERT_TRUE(handle) << int(h.origin);
        EXPECT_EQ(handle->isVisible(), h.shown) << int(h.origin);
    }
    QQuickItem* header = findItem(itemA, QStringLiteral("draggableHeader"));
    ASSERT_TRUE(header && header->isVisible());
    grab(QStringLiteral("systemview_container_header_and_handles"));

    // (above B: the gestures raise nothing)
    a->setz(b->z() + 1);
    const QJsonObject before = json();
    const QRectF geometry(a->x(), a->y(), a->width(), a->height());
    const double zoom = plane->zoom();
    QQuickItem* bottom = findItem(itemA, QStringLiteral("resizeHandle_%1").arg(int(QQuickItem::Bottom)));
    XTestInput::drag(window.get(), centreInScene(bottom), centreInScene(bottom) + QPoint(0, 40));
    EXPECT_NEAR(a->height(), geometry.height() + 40 / zoom, 2);
    EXPECT_EQ(a->width(), geometry.width());
    EXPECT_EQ(stack->count(), 1);
    XTestInput::drag(window.get(), centreInScene(header), centreInScene(header) + QPoint(60, 30));
    EXPECT_NEAR(a->x(), geometry.x() + 60 / zoom, 2);
    EXPECT_NEAR(a->y(), geometry.y() + 30 / zoom, 2);
    EXPECT_EQ(stack->count(), 2) << "one undo step per drag";
    stack->undo();
    stack->undo();
    EXPECT_EQ(json(), before);
}


// A muted output shows a cross over its connection point; unmuted, the cross goes.
TEST_F(SystemViewWindow, AMutedOutputShowsTheMuteCross)
{
    SystemViewIO* out = io(a, "out");
    ASSERT_TRUE(out && out->io());
    QQuickItem* point = ioItem("A", QStringLiteral("io_out_out"));
    ASSERT_TRUE(point);
    EXPECT_EQ(findItem(point, QStringLiteral("muteFeedback")), nullptr);
    const QImage plain = grab(QStringLiteral("systemview_output_unmuted"));
    out->io()->setisMuted(true);
    QQuickItem* cross = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (cross = findItem(point, QStringLiteral("muteFeedback"))); }));
    const QImage muted = grab(QStringLiteral("systemview_output_muted"));
    const QRect area = cross->mapRectToScene(QRectF(0, 0, cross->width(), cross->height())).toAlignedRect();
    EXPECT_NE(muted.copy(area), plain.copy(area)) << "the cross is drawn";
    EXPECT_GT(brightPixels(muted, cross), brightPixels(plain, cross) + 8);
    out->io()->setisMuted(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return findItem(point, QStringLiteral("muteFeedback")) == nullptr; }));
}


// Instances of a class with triggers show their trigger points: a drag with the X mouse from one
// instance's trigger output to another's trigger input links the triggers, as one undo step.
// The curve drawn while a link is dragged out of an output ends at the pointer, or, over an input
// that takes the link, at that input's centre, where the link made on release ends, with the
// link's own curve; drawn it goes no further than its end. While it is drawn, the output shows its
// small ring, and the input its larger one while the link's end is over it; both go with the drag.
TEST_F(SystemViewWindow, TheCurveOfALinkBeingDrawnEndsWhereTheLinkWill)
{
    QQuickItem* out = ioItem("A", QStringLiteral("io_out_out"));
    QQuickItem* in = ioItem("B", QStringLiteral("io_in_in"));
    ASSERT_TRUE(out && in);
    const QPoint start = centreInScene(out);
    const QColor stroke = palette.ioAcceptDropFeedbackColor();
    const auto isStroke = [&](QRgb pixel) {
        return std::abs(qRed(pixel) - stroke.red()) + std::abs(qGreen(pixel) - stroke.green())
                   + std::abs(qBlue(pixel) - stroke.blue()) < 60;
    };
    // The top of a point's ring of the given radius (the middle of its stroke) in the image.
    const auto ringed = [&](const QImage& image, QQuickItem* point, qreal radius) {
        return isStroke(image.pixel(point->mapToScene(QPointF(point->width() / 2, point->height() / 2 - radius)).toPoint()));
    };
    const auto ringsShown = [&](const QImage& image) { return std::pair(ringed(image, out, 5), ringed(image, in, 8)); };
    EXPECT_EQ(ringsShown(grab(QStringLiteral("systemview_link_not_drawn"))), std::pair(false, false));
    // An output takes no link from an output: it refuses it as it comes over it (the link drawing
    // holds no target there), and let go there the link makes nothing: the manager is not asked for
    // it, nor is a tool made of the IO (the point stands out of its instance's frame).
    QQuickItem* otherOutput = ioItem("B", QStringLiteral("io_out_out"));
    ASSERT_TRUE(otherOutput);
    QObject* drawing = viewItem->property("linkDrawing").value<QObject*>();
    ASSERT_TRUE(drawing);
    static QStringList refusals;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg && text.contains(QLatin1String("cannot be linked")))
            refusals << text;
    });
    const std::shared_ptr<void> restoreHandler(nullptr, [previous](void*) { qInstallMessageHandler(previous); });
    const struct
    {
        const char* name;
        QPoint pointer;
        bool overInput;
        QQuickItem* refusing = nullptr; // the connection point under the pointer that takes no link from `out`
    } cases[] = {
        {"right", start + QPoint(170, 0), false},
        {"right and lower", start + QPoint(120, 60), false},
        {"left and lower", start + QPoint(-140, 60), false},
        {"over another output", centreInScene(otherOutput) + QPoint(3, -2), false, otherOutput},
        {"over the outer half of another output", centreInScene(otherOutput) + QPoint(8, 0), false, otherOutput},
        {"over the input, off its centre", centreInScene(in) + QPoint(7, -6), true},
    };
    const qsizetype instancesBefore = view->rootInstance()->instances().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
        constexpr int STEPS = 12;
        for (int i = 1; i <= STEPS; ++i)
            QTest::mouseMove(window.get(), start + (c.pointer - start) * i / STEPS, 5);
        QPointer<QQuickItem> curve = findItem(out, QStringLiteral("createLinkCurve"));
        ASSERT_NE(curve, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return curve->isVisible(); }, 2000));
        QTest::qWait(50);
        QQuickItem* frame = curve->parentItem();
        const auto inScene = [&](const char* property) { return frame->mapToScene(curve->property(property).toPointF()); };
        const QPointF first = inScene("firstPoint"), firstControl = inScene("firstControlPoint");
        const QPointF secondControl = inScene("secondControlPoint"), end = inScene("secondPoint");
        const QPointF expectedEnd = c.overInput ? QPointF(centreInScene(in)) : QPointF(c.pointer);
        EXPECT_LT((first - QPointF(start)).manhattanLength(), 1.5);
        EXPECT_LT((end - expectedEnd).manhattanLength(), 1.5) << end.x() << "," << end.y();
        const QImage image = grab(QStringLiteral("systemview_link_being_drawn_") + QString::fromLatin1(c.name).replace(' ', '_').remove(','));
        EXPECT_EQ(ringsShown(image), std::pair(true, c.overInput));
        if (c.refusing) {
            EXPECT_FALSE(ringed(image, c.refusing, 8)) << "the refusing point is ringed";
            EXPECT_EQ(drawing->property("target").value<QObject*>(), nullptr) << "the refusing point holds the link";
        }
        // Drawn up to its end and not past it: the stroke's colour on the curve just before its
        // end (but under the body of the instance it ends over), none on the far side of the
        // pointer (over the input, its label lies there).
        const SystemViewCubicCurve drawn{first, firstControl, secondControl, end};
        EXPECT_TRUE(c.refusing || isStroke(image.pixel(drawn.pointAt(0.9).toPoint()))) << "drawn near its end";
        const int direction = end.x() >= first.x() ? 1 : -1;
        for (int dx = 6; dx <= 40 && !c.overInput; ++dx) {
            for (int dy = -4; dy <= 4; ++dy) {
                const QPoint beyond = end.toPoint() + QPoint(direction * dx, dy);
                EXPECT_FALSE(isStroke(image.pixel(beyond))) << "drawn past its end at " << beyond.x() << "," << beyond.y();
            }
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, c.pointer, 5);
        // (gone with the drag)
        ASSERT_TRUE(QTest::qWaitFor([&] { return !curve || !curve->isVisible(); }, 2000));
        EXPECT_EQ(ringsShown(grab(QStringLiteral("systemview_link_drawn_") + QString::fromLatin1(c.name).replace(' ', '_').remove(','))),
                  std::pair(false, false));
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join('\n').toStdString();
        if (!c.overInput) {
            EXPECT_TRUE(view->links().isEmpty());
            EXPECT_EQ(view->rootInstance()->instances().size(), instancesBefore) << "a tool was made of the IO";
            continue;
        }
        ASSERT_EQ(view->links().size(), 1);
        ASSERT_TRUE(QTest::qWaitFor([this] { return drawnLinks().size() == 1; }));
        SystemViewLinkGeometry* link = drawnLinks().first();
        const auto linkInScene = [&](QPointF p) { return link->mapToScene(p); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return (linkInScene(link->sourcePoint()) - first).manhattanLength() < 1.5; }));
        EXPECT_LT((linkInScene(link->destinationPoint()) - end).manhattanLength(), 1.5);
        EXPECT_LT((linkInScene(link->sourceControlPoint()) - firstControl).manhattanLength(), 1.5);
        EXPECT_LT((linkInScene(link->destinationControlPoint()) - secondControl).manhattanLength(), 1.5);
    }
}

// A link being drawn from a connection point that goes meanwhile (its instance zoomed out into a
// plain block) leaves no drawing behind: the view's one link drawing is free again, and the next
// link is drawn and made as any.
TEST_F(SystemViewWindow, ALinkBeingDrawnFromAPointThatGoesLeavesNothingBehind)
{
    QQuickItem* out = ioItem("A", QStringLiteral("io_out_out"));
    ASSERT_TRUE(out);
    QObject* drawing = viewItem->property("linkDrawing").value<QObject*>();
    ASSERT_TRUE(drawing);
    const QPoint start = centreInScene(out);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(window.get(), start + QPoint(20 * i, 0), 5);
    ASSERT_NE(findItem(out, QStringLiteral("createLinkCurve")), nullptr);
    const auto zoomTo = [&](double zoom) {
        plane->settargetZoom(zoom);
        return QTest::qWaitFor([&] { return std::abs(plane->zoom() - zoom) < 1e-6; });
    };
    ASSERT_TRUE(zoomTo(0.3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ioItem("A", QStringLiteral("io_out_out")); })) << "far out, the point is gone";
    EXPECT_FALSE(drawing->property("dragging").toBool()) << "the drawing is free again";
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, start + QPoint(160, 0), 5);
    ASSERT_TRUE(zoomTo(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ioItem("A", QStringLiteral("io_out_out")) && ioItem("B", QStringLiteral("io_in_in")); }));
    QTest::qWait(100);
    EXPECT_EQ(findItem(window->contentItem(), QStringLiteral("createLinkCurve")), nullptr) << "no curve left drawn";
    EXPECT_TRUE(view->links().isEmpty());
    QQuickItem* from = ioItem("A", QStringLiteral("io_out_out"));
    QQuickItem* to = ioItem("B", QStringLiteral("io_in_in"));
    ASSERT_TRUE(from && to);
    const QPoint again = centreInScene(from), end = centreInScene(to);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, again);
    constexpr int STEPS = 12;
    for (int i = 1; i <= STEPS; ++i)
        QTest::mouseMove(window.get(), again + (end - again) * i / STEPS, 5);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, end, 5);
    EXPECT_EQ(view->links().size(), 1) << "the next link is made";
    EXPECT_FALSE(drawing->property("dragging").toBool());
}

TEST_F(SystemViewWindow, ATriggerOutputDraggedToATriggerInputLinksThem)
{
    ASSERT_TRUE(XTestInput::available());
    systemClass->setinstanceHasTriggers(true);
    SystemViewClassInstance* x = createInstance("X", QPointF(100, 400));
    SystemViewClassInstance* y = createInstance("Y", QPointF(500, 120));
    ASSERT_TRUE(x && y && x->triggerOut() && y->triggerIn());
    stack->clear();
    const QJsonObject before = json();
    QQuickItem* from = nullptr;
    QQuickItem* to = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        from = ioItem("X", QStringLiteral("trigger_out"));
        to = ioItem("Y", QStringLiteral("trigger_in"));
        return from && to;
    }));
    // Let go on Y's trigger point, or anywhere over Y's body (which takes it for its trigger).
    QQuickItem* itemY = instanceItem("Y");
    const QPoint targets[] = {centreInScene(to), itemY->mapToScene(QPointF(itemY->width() / 2, itemY->height() - 10)).toPoint()};
    for (const QPoint& target : targets) {
        XTestInput::drag(window.get(), centreInScene(from), target);
        ASSERT_EQ(view->links().size(), 1);
        SystemViewLink* link = view->links().first();
        EXPECT_EQ(link->sourceIO(), x->triggerOut());
        EXPECT_EQ(link->destinationIO(), y->triggerIn());
        EXPECT_EQ(stack->count(), 1);
        const QImage image = grab(QStringLiteral("systemview_trigger_link"));
        EXPECT_FALSE(drawnLinks().isEmpty()) << "the link is drawn";
        stack->undo();
        EXPECT_EQ(json(), before);
    }
    systemClass->setinstanceHasTriggers(false);
}

namespace {
// Light pixels (an IO name's text on a class body) inside a rectangle of the scene.
int lightPixels(const QImage& image, const QRectF& area)
{
    int count = 0;
    const QRect box = area.toAlignedRect().intersected(image.rect());
    for (int x = box.left(); x <= box.right(); ++x) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            count += qGray(image.pixel(x, y)) > 150 ? 1 : 0;
    }
    return count;
}

QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}
} // namespace

// The names of the IOs are items beside their connection points, laid out as the exports paint
// them (14 from the point, half the width when the other side has an IO on the row), cut on the
// right for an input and on the left for an output, with the whole name in a tooltip when cut; the
// instance's painted look no longer writes them, so each name is drawn once; a link is drawn from a
// label's connection point by mouse.
TEST_F(SystemViewWindow, IONamesAreLabelsBesideTheirConnectionPoints)
{
    ASSERT_TRUE(XTestInput::available());
    Class* longNames = handler->createClassWithRuvideviDefinition(DocumentEditsTest::object(R"({"class":"L","version":"1",
        "inputs":[{"name":"an_input_name_far_too_long_for_its_half","type":"INTEGER"}],
        "outputs":[{"name":"an_output_name_far_too_long_for_its_half","type":"INTEGER"},{"name":"second","type":"STRING"}]})"));
    ASSERT_TRUE(longNames);
    const QString uuid = handler->createInstanceFromClass(view, nullptr, QPointF(100, 330), false, longNames,
                                                          SystemDocumentColor::GREY, SystemDocumentIcon::ICON_PACKAGE,
                                                          "Long", false);
    SystemViewClassInstance* longInstance = view->getClassInstance(uuid);
    ASSERT_TRUE(longInstance);
    stack->clear();
    const QString longIn = QStringLiteral("an_input_name_far_too_long_for_its_half");
    const QString longOut = QStringLiteral("an_output_name_far_too_long_for_its_half");
    const struct
    {
        const char* instance;
        QString io;
        bool input;
        bool halfWidth;
        bool cut;
    } cases[] = {
        {"A", QStringLiteral("in"), true, true, false},
        {"A", QStringLiteral("other"), true, false, false},
        {"A", QStringLiteral("out"), false, true, false},
        {"Long", longIn, true, true, true},
        {"Long", longOut, false, true, true},
        {"Long", QStringLiteral("second"), false, false, false},
    };
    QQuickItem* label = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (label = ioItem("Long", "ioLabel_second_out")) != nullptr; }));
    const QImage shown = grab(QStringLiteral("systemview_io_labels"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.instance) + "." + c.io.toStdString());
        const QString suffix = c.input ? QStringLiteral("_in") : QStringLiteral("_out");
        label = ioItem(c.instance, QStringLiteral("ioLabel_") + c.io + suffix);
        ASSERT_TRUE(label);
        ASSERT_TRUE(label->isVisible());
        QQuickItem* point = label->parentItem();
        ASSERT_EQ(point->objectName(), QStringLiteral("io_") + c.io + suffix) << "the label sits on its connection point";
        EXPECT_EQ(label->property("name").toString(), c.io);
        auto* text = label->property("textItem").value<QQuickItem*>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->property("text").toString(), c.io);
        EXPECT_EQ(text->property("elide").toInt(), c.input ? Qt::ElideRight : Qt::ElideLeft);
        EXPECT_EQ(label->property("truncated").toBool(), c.cut);
        // Where the exports write the name.
        SystemViewClassInstance* instance = c.instance == std::string("A") ? a : longInstance;
        const double rowWidth = c.halfWidth ? instance->width() / 2 : instance->width();
        const QRectF box = sceneRect(label);
        const QPointF port = point->mapToScene(QPointF(point->width() / 2, point->height() / 2));
        EXPECT_NEAR(box.width(), rowWidth - 16, 0.5);
        EXPECT_NEAR(box.height(), 22, 0.5);
        EXPECT_NEAR(box.center().y(), port.y(), 0.5);
        EXPECT_NEAR(c.input ? box.left() - port.x() : port.x() - box.right(), 14, 0.5);
        EXPECT_GT(lightPixels(shown, box), 10) << "the name is drawn";
    }
    // Drawn once: without the labels, their boxes show the bare body.
    for (QQuickItem* instanceItem : {instanceItem("A"), instanceItem("Long")}) {
        auto* look = findItem<SystemViewInstancePainter>(instanceItem, QStringLiteral("instanceLook"));
        ASSERT_TRUE(look);
        EXPECT_FALSE(look->paintsIOLabels());
    }
    QList<QQuickItem*> hidden;
    for (const auto& c : cases) {
        QQuickItem* item = ioItem(c.instance, QStringLiteral("ioLabel_") + c.io + (c.input ? "_in" : "_out"));
        item->setVisible(false);
        hidden << item;
    }
    const QImage bare = grab(QStringLiteral("systemview_io_labels_hidden"));
    for (QQuickItem* item : std::as_const(hidden)) {
        EXPECT_EQ(lightPixels(bare, sceneRect(item)), 0) << item->objectName().toStdString() << " is painted under its label";
        item->setVisible(true);
    }

    // Hovering a cut name shows it whole; a name that fits shows no tooltip.
    ZkSharedTooltipStyle* style = ZkSharedTooltipStyle::instance();
    QQuickItem* cut = ioItem("Long", QStringLiteral("ioLabel_") + longOut + "_out");
    XTestInput::moveTo(window.get(), centreInScene(cut) + QPoint(1, 0));
    XTestInput::moveTo(window.get(), centreInScene(cut));
    ASSERT_TRUE(QTest::qWaitFor([&] { return style->currentItem() && style->displayTooltipAfterDelay(); }, 3000));
    EXPECT_EQ(style->currentItem()->text(), longOut);
    grab(QStringLiteral("systemview_io_label_tooltip"));
    XTestInput::moveTo(window.get(), centreInScene(ioItem("A", "ioLabel_other_in")));
    QTest::qWait(1200);
    EXPECT_FALSE(style->currentItem() && style->displayTooltipAfterDelay() && style->currentItem()->text() == "other")
        << "a name that fits has no tooltip";

    // A link drawn by mouse from the connection point of A's "out" label to the long input's.
    QQuickItem* from = ioItem("A", "ioLabel_out_out")->parentItem();
    QQuickItem* to = ioItem("Long", QStringLiteral("ioLabel_") + longIn + "_in")->parentItem();
    XTestInput::drag(window.get(), centreInScene(from), centreInScene(to));
    ASSERT_EQ(view->links().size(), 1);
    EXPECT_EQ(view->links().first()->source(), a);
    EXPECT_EQ(view->links().first()->destination(), longInstance);
    EXPECT_EQ(view->links().first()->destinationIO()->name(), longIn);
    ASSERT_TRUE(QTest::qWaitFor([this] { return drawnLinks().size() == 1; }));
    grab(QStringLiteral("systemview_io_labels_linked"));
}

// An item that leaves out one of its IO columns (class or agent inputs or outputs) shows no
// connection point, no name and no painted port for that column's IOs, the other columns' ports
// staying where they are; without its IO columns (showsIOs false), where the look paints the names
// itself, it paints neither the column's ports nor its names.
TEST_F(SystemViewWindow, AColumnLeftOutHasNoPaintedPortsOrNames)
{
    a->addAgentIO(a->createAgentIO(IOType::INPUT, QStringLiteral("agent_in"), IOValueType::DOUBLE), -1);
    a->addAgentIO(a->createAgentIO(IOType::OUTPUT, QStringLiteral("agent_out"), IOValueType::DOUBLE), -1);
    stack->clear();
    SystemViewInstancePainter* look = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        look = ioItem("A", QStringLiteral("io_agent_out_out"))
                   ? findItem<SystemViewInstancePainter>(instanceItem("A"), QStringLiteral("instanceLook"))
                   : nullptr;
        return look != nullptr;
    }));
    QQuickItem* item = look->parentItem();
    ASSERT_TRUE(item && item->property("showAgentInputs").isValid());
    SystemViewIO* const in = a->inputs().value(0);
    SystemViewIO* const agentIn = a->agentInputs().value(0);
    SystemViewIO* const out = a->outputs().value(0);
    SystemViewIO* const agentOut = a->agentOutputs().value(0);
    ASSERT_TRUE(in && agentIn && out && agentOut);
    // The look as it paints itself, at its own size (the window's grab is kept to be looked at).
    const auto lookImage = [&](const QString& name) {
        grab(name);
        const QSharedPointer<QQuickItemGrabResult> result = look->grabToImage();
        bool ready = false;
        if (result)
            QObject::connect(result.data(), &QQuickItemGrabResult::ready, [&ready] { ready = true; });
        EXPECT_TRUE(result && QTest::qWaitFor([&ready] { return ready; }));
        return result ? result->image() : QImage();
    };
    // Coloured pixels of the port (a half dot inside the body's edge), and light pixels of the
    // name beside it.
    const auto portPixels = [&](const QImage& image, SystemViewIO* io) {
        const QPointF centre = a->getPaintPositionOfTriggerOrIO(io);
        const int from = io->isInput() ? int(centre.x()) + 1 : int(centre.x()) - 5;
        int count = 0;
        for (int x = from; x < from + 5; ++x) {
            for (int y = int(centre.y()) - 3; y <= int(centre.y()) + 3; ++y)
                count += QColor(image.pixel(x, y)).hsvSaturation() > 90 ? 1 : 0;
        }
        return count;
    };
    const auto namePixels = [&](const QImage& image, SystemViewIO* io) {
        const QPointF centre = a->getPaintPositionOfTriggerOrIO(io);
        const double left = io->isInput() ? centre.x() + 12 : centre.x() - 62;
        return lightPixels(image, QRectF(left, centre.y() - 7, 50, 14));
    };
    const struct
    {
        const char* column;
        SystemViewIO* io;
    } cases[] = {
        {"showClassInputs", in},
        {"showAgentInputs", agentIn},
        {"showClassOutputs", out},
        {"showAgentOutputs", agentOut},
    };
    // With the columns the names are their labels; without them, the look's.
    for (const bool columns : {true, false}) {
        SCOPED_TRACE(columns ? "columns" : "no columns");
        item->setProperty("showsIOs", columns);
        ASSERT_TRUE(QTest::qWaitFor([&] { return look->paintsIOLabels() == !columns; }, 3000));
        const QString shot = columns ? QStringLiteral("systemview_io_columns") : QStringLiteral("systemview_io_names_painted");
        const QImage all = lookImage(shot);
        for (const auto& c : cases) {
            EXPECT_GT(portPixels(all, c.io), 4) << c.io->name().toStdString() << " is painted";
            EXPECT_EQ(namePixels(all, c.io) > 4, !columns) << c.io->name().toStdString();
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.column);
            item->setProperty(c.column, false);
            const QString point = QStringLiteral("io_") + c.io->name() + (c.io->isInput() ? "_in" : "_out");
            EXPECT_TRUE(QTest::qWaitFor([&] { return ioItem("A", point) == nullptr; })) << "no connection point";
            const QImage image = lookImage(shot + QStringLiteral("_without_") + QString::fromLatin1(c.column));
            for (const auto& other : cases) {
                EXPECT_EQ(portPixels(image, other.io) > 4, other.io != c.io) << other.io->name().toStdString();
                EXPECT_EQ(namePixels(image, other.io) > 4, !columns && other.io != c.io)
                    << other.io->name().toStdString();
            }
            item->setProperty(c.column, true);
        }
    }
}

// A splitter holds its two connection points itself (its frame makes none), dragged with the keys
// "IO" and "SPLITTER" where a class instance's are "IO"; links are drawn into and out of it by
// mouse; a link from it let go on the empty view asks for no tool there, where a class IO's does.
TEST_F(SystemViewWindow, ASplitterIsLinkedByMouseThroughItsOwnConnectionPoints)
{
    ASSERT_TRUE(XTestInput::available());
    BaseArbeloSystemViewToolPlugin* plugin = PluginManager::instance()->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::SPLITTER);
    ASSERT_TRUE(plugin);
    const QString uuid = handler->createInstanceFromPlugin(view, view->rootInstance(), QPointF(400, 200), false, plugin,
                                                           false, QJsonObject());
    auto* splitter = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(uuid));
    ASSERT_TRUE(splitter);
    stack->clear();
    QQuickItem* frame = nullptr;
    QQuickItem* input = nullptr;
    QQuickItem* output = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        frame = instanceItem(splitter->name());
        input = frame ? findItem(frame, QStringLiteral("io_input_in")) : nullptr;
        output = frame ? findItem(frame, QStringLiteral("io_output_out")) : nullptr;
        return input && output;
    }));
    QList<QQuickItem*> all;
    findItems(frame, all);
    const auto points = std::count_if(all.begin(), all.end(), [](QQuickItem* item) {
        return item->objectName() == QStringLiteral("io_input_in") || item->objectName() == QStringLiteral("io_output_out");
    });
    EXPECT_EQ(points, 2) << "one connection point per IO";
    const struct
    {
        QQuickItem* point;
        QStringList keys;
    } keys[] = {
        {input, {"IO", "SPLITTER"}},
        {output, {"IO", "SPLITTER"}},
        {ioItem("A", "io_out_out"), {"IO"}},
        {ioItem("B", "io_in_in"), {"IO"}},
    };
    for (const auto& k : keys) {
        ASSERT_TRUE(k.point);
        EXPECT_EQ(k.point->property("dragKeys").toStringList(), k.keys) << k.point->objectName().toStdString();
    }
    // (a splitter is linked to agents only)
    XTestInput::drag(window.get(), centreInScene(ioItem("A", "io_out_out")), centreInScene(input));
    EXPECT_TRUE(view->links().isEmpty()) << "A is no agent";
    a->setisAgent(true);
    b->setisAgent(true);
    XTestInput::drag(window.get(), centreInScene(ioItem("A", "io_out_out")), centreInScene(input));
    ASSERT_EQ(view->links().size(), 1);
    EXPECT_EQ(view->links().at(0)->destination(), splitter);
    XTestInput::drag(window.get(), centreInScene(output), centreInScene(ioItem("B", "io_in_in")));
    ASSERT_EQ(view->links().size(), 2);
    EXPECT_EQ(view->links().at(1)->source(), splitter);
    EXPECT_EQ(view->links().at(1)->destination(), b);
    EXPECT_EQ(view->links().at(1)->destinationIO()->name(), QStringLiteral("in"));
    EXPECT_EQ(stack->count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return drawnLinks().size() == 2; }));
    grab(QStringLiteral("systemview_splitter_linked"));

    // Let go over the empty view, a link asks for a tool of its IO there (an observer of an output,
    // a writer of an input: neither is installed here, so nothing is made and nothing is logged),
    // unless the view takes no IOs; drawn from a splitter it asks for none; over a class instance's
    // body it ends on that instance's trigger.
    static QStringList toolWarnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            toolWarnings << text;
    });
    const QPoint empty(760, 120);
    const struct
    {
        QQuickItem* from;
        QPoint to;
        SystemViewBaseIO* linkedTo;
        bool viewTakesIOs;
    } releases[] = {
        {ioItem("A", "io_out_out"), empty, nullptr, true},
        {ioItem("A", "io_in_in"), empty, nullptr, true},
        {ioItem("A", "io_out_out"), empty, nullptr, false},
        {output, empty, nullptr, true},
        {ioItem("A", "io_out_out"), centreInScene(instanceItem("B")), b->triggerIn(), true},
    };
    const qsizetype instancesBefore = view->rootInstance()->instances().size();
    for (const auto& r : releases) {
        ASSERT_TRUE(r.from);
        viewItem->setProperty("canReceiveIO", r.viewTakesIOs);
        toolWarnings.clear();
        XTestInput::drag(window.get(), centreInScene(r.from), r.to);
        QTest::qWait(50);
        EXPECT_TRUE(toolWarnings.isEmpty()) << r.from->objectName().toStdString() << ": " << toolWarnings.join('\n').toStdString();
        EXPECT_EQ(view->rootInstance()->instances().size(), instancesBefore);
        ASSERT_EQ(view->links().size(), r.linkedTo ? 3 : 2) << r.from->objectName().toStdString();
        if (r.linkedTo) {
            EXPECT_EQ(view->links().last()->destinationIO(), r.linkedTo);
            stack->undo();
        }
    }
    // Let go over what the window lays over the view's edge (its toolbar's column: the view's fit
    // margin), a link asks for no tool, hidden there under that control.
    viewItem->setProperty("canReceiveIO", true);
    viewItem->setProperty("fitAreaLeftMargin", 200);
    toolWarnings.clear();
    XTestInput::drag(window.get(), centreInScene(ioItem("A", "io_out_out")), QPoint(100, 40));
    QTest::qWait(50);
    EXPECT_TRUE(toolWarnings.isEmpty()) << toolWarnings.join('\n').toStdString();
    viewItem->setProperty("fitAreaLeftMargin", 0);
    qInstallMessageHandler(previous);
    EXPECT_EQ(view->links().size(), 2);
}

// A group's children lie in the view item showing the group, which holds their content (a class
// instance's default look, under its IO columns, and the container tool's own look): both kinds show
// them, drawn where the document puts them, and a child is dragged by mouse inside its group.
TEST_F(SystemViewWindow, AGroupsChildrenAreShownWhateverItsItem)
{
    ASSERT_TRUE(XTestInput::available());
    BaseArbeloSystemViewToolPlugin* containerPlugin =
        PluginManager::instance()->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::CONTAINER);
    ASSERT_TRUE(containerPlugin);
    auto* container = qobject_cast<SystemViewBaseGroupInstance*>(view->getInstanceByUuid(
        handler->createInstanceFromPlugin(view, view->rootInstance(), QPointF(80, 250), false, containerPlugin, false, QJsonObject())));
    ASSERT_TRUE(container);
    container->setname(QStringLiteral("Box"));
    a->setheight(140);
    SystemViewClassInstance* inA = createInstance("InA", QPointF(30, 10), a);
    SystemViewClassInstance* inBox = createInstance("InBox", QPointF(20, 40), container);
    ASSERT_TRUE(inA && inBox);
    stack->clear();
    const struct
    {
        const char* group;
        const char* child;
    } cases[] = {{"A", "InA"}, {"Box", "InBox"}};
    QQuickItem* child = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return instanceItem("InA") && instanceItem("InBox"); }));
    const QImage image = grab(QStringLiteral("systemview_group_children"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        QQuickItem* group = instanceItem(c.group);
        child = instanceItem(c.child);
        ASSERT_TRUE(group && child && child->isVisible());
        auto* groupView = findItem(group, QStringLiteral("instanceView"))->property("item").value<QQuickItem*>();
        ASSERT_TRUE(groupView);
        EXPECT_TRUE(groupView->isAncestorOf(child));
        EXPECT_TRUE(group->isAncestorOf(child));
        // Drawn where the document puts it (its body under its header is not the group's colour
        // alone: the child's own body and texts are there).
        const QRectF box = sceneRect(child);
        EXPECT_GT(box.width(), 100);
        EXPECT_GT(lightPixels(image, box), 40) << "the child's name and IO names are drawn";
    }
    // The child in A's item takes the mouse: dragged inside A, one undo step.
    child = instanceItem("InA");
    const QPointF before(inA->x(), inA->y());
    const QPoint from = child->mapToScene(QPointF(child->width() / 2, child->height() - 6)).toPoint();
    XTestInput::drag(window.get(), from, from + QPoint(20, 0));
    EXPECT_NEAR(inA->x(), before.x() + 20 / (plane->zoom() * a->contentScale()), 2);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(inA->parentGroup(), a);
}

namespace SystemViewWindowTest {
// A tool controller that paints the whole tool in a colour of its own state.
class ShadeController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(QColor shade READ shade WRITE setshade NOTIFY shadeChanged)

public:
    ShadeController(SystemViewToolInstance* instance, QColor shade)
        : SystemViewToolInstanceController(instance, instance)
        , _shade(shade)
    {
    }
    QColor shade() const { return _shade; }
    void setshade(QColor shade)
    {
        _shade = shade;
        Q_EMIT shadeChanged();
    }
    bool hasCustomPaint() const override { return true; }
    // (Without a shade of its own, the palette's selection colour.)
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override
    {
        ++_paints;
        painter.fillRect(QRectF(0, 0, instanceWidth(), instanceHeight()), _shade.isValid() ? _shade : palette.selectionColor());
    }
    // How many times the tool was painted (by the scene graph's thread too).
    int paints() const { return _paints; }
    void addInput(SystemViewIO* io) { _appendInput(io); }

Q_SIGNALS:
    void shadeChanged();

private:
    QColor _shade;
    std::atomic<int> _paints = 0;
};

// A small window made from QML, shown.
std::unique_ptr<QQuickWindow> shownWindow(const char* qml, const char* url)
{
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData(qml, QUrl(QString::fromLatin1(url)));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    EXPECT_TRUE(window) << component.errorString().toStdString();
    if (window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    return window;
}
} // namespace SystemViewWindowTest

// The scale a look is painted at: never below its scale on screen (its texts stay sharp), at
// most a fourth root of 2 above it (a picture of at most about 1.4 times the pixels shown), taken
// from a few steps (a zoom repaints it at a step, not at every frame), and bounded by the largest
// texture.
TEST(SystemViewInstancePainter, PaintsAtAStepJustAboveItsScaleOnScreen)
{
    const QSizeF size(200, 180);
    std::set<double> steps;
    for (double screen = 1.01; screen < 8; screen *= 1.01) {
        const double scale = SystemViewInstancePainter::s_textureScaleFor(screen, size, 1);
        EXPECT_GE(scale, screen - 1e-9) << screen;
        EXPECT_LE(scale, screen * std::pow(2.0, 0.25) + 1e-9) << screen;
        steps.insert(scale);
    }
    EXPECT_LE(steps.size(), 12u) << "from 1 to 8, four steps per doubling";
    const struct
    {
        double screen;
        double ratio;
        double expected;
    } cases[] = {
        {0.3, 1, 1},                       // zoomed out: the item's own size
        {1, 2, 1},                         // the window's pixel ratio is not part of the step
        {4, 1, 4},                         // a step itself
        {4.15, 1, std::pow(2.0, 2.25)},    // the next step up, not 2^2.5
        {50, 1, 4096.0 / 200},             // bounded by the largest texture
        {50, 2, 4096.0 / 400},             // bounded with the pixel ratio
        {std::nan(""), 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SystemViewInstancePainter::s_textureScaleFor(c.screen, size, c.ratio), c.expected, 1e-9)
            << c.screen << " at a pixel ratio of " << c.ratio;
}

namespace {
// A tool's look in a small window: the painted look its root makes in its area, showing a tool of
// 200 x 100 whose controller paints its shade.
struct PaintedTool
{
    std::unique_ptr<QQuickWindow> window = SystemViewWindowTest::shownWindow(R"(
        import QtQuick
        import QtQuick.Window
        import Arbelo.SystemView
        Window {
            width: 240; height: 140; visible: true
            BaseToolInstanceViewRootItem {
                x: 20; y: 20; width: 200; height: 100
                Item { objectName: "instanceLookArea"; anchors.fill: parent; property var themePalette: SystemViewTheme.palette }
            }
        })", "qrc:/systemviewpainter_test.qml");
    SystemViewInstancePainter* painter =
        window ? findItem<SystemViewInstancePainter>(window->contentItem(), QStringLiteral("instanceLook")) : nullptr;
    SystemViewToolInstance tool{QStringLiteral("tool-1"), QStringLiteral("shade-tool"), QStringLiteral("Shade")};
    SystemViewWindowTest::ShadeController* controller = nullptr;

    // The tool, with a first controller of that shade, shown by the look.
    void show(QColor shade)
    {
        tool.setsize(200, 100);
        controller = new SystemViewWindowTest::ShadeController(&tool, shade);
        tool.setcontroller(controller);
        painter->setinstance(&tool);
    }
    ~PaintedTool()
    {
        if (painter)
            painter->setinstance(nullptr);
    }
};
} // namespace

// The painted look of a tool follows its controller's state, the controller that replaces it, and
// the values of its palette.
TEST(SystemViewInstancePainter, RepaintsWhenTheToolControllerChanges)
{
    using SystemViewWindowTest::ShadeController;
    PaintedTool look;
    ASSERT_TRUE(look.painter);
    look.show(Qt::red);
    const std::unique_ptr<QQuickWindow>& window = look.window;
    SystemViewInstancePainter* painter = look.painter;
    SystemViewToolInstance& tool = look.tool;
    ShadeController* first = look.controller;
    const QPoint inside(120, 70);
    auto shows = [&](QColor colour) {
        return QTest::qWaitFor([&] { return QColor(window->grabWindow().pixel(inside)) == colour; }, 2000);
    };
    EXPECT_TRUE(shows(Qt::red));
    first->setshade(Qt::blue);
    EXPECT_TRUE(shows(Qt::blue)) << "the controller's change is painted";
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_tool_painter"));

    auto* second = new ShadeController(&tool, Qt::green);
    tool.setcontroller(second);
    delete first;
    EXPECT_TRUE(shows(Qt::green)) << "the new controller paints";
    second->setshade(Qt::yellow);
    EXPECT_TRUE(shows(Qt::yellow)) << "the new controller's change is painted";
    ThemedPalette own;
    own.setselectionColor(Qt::cyan);
    painter->setpalette(&own);
    second->setshade(QColor());
    EXPECT_TRUE(shows(Qt::cyan));
    own.setselectionColor(Qt::magenta);
    EXPECT_TRUE(shows(Qt::magenta)) << "the palette's change is painted";
    painter->setpalette(nullptr);
    EXPECT_TRUE(shows(window->color())) << "without the theme's palette nothing is painted";
    painter->setinstance(nullptr);
}

// The painted look follows the lists of its instance's IOs: an IO added to a look that had none,
// one renamed or removed is painted; a new live value of an IO paints nothing.
TEST(SystemViewInstancePainter, RepaintsWhenItsIOsChangeNotForTheirValues)
{
    using SystemViewWindowTest::ShadeController;
    PaintedTool look;
    ASSERT_TRUE(look.painter);
    look.show(Qt::red);
    ShadeController* controller = look.controller;
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->paints() > 0; }, 2000));
    QTest::qWait(100);
    auto* input = new SystemViewIO(IOType::INPUT, QStringLiteral("level"), IOValueType::DOUBLE, false, controller);
    const struct
    {
        const char* change;
        std::function<void()> apply;
        bool paints;
    } cases[] = {
        {"the first IO added", [&] { controller->addInput(input); }, true},
        {"its live value", [&] { input->setcurrentValue(4.5); }, false},
        {"its name", [&] { input->setname(QStringLiteral("height")); }, true},
        {"its removal", [&] { delete input; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const int before = controller->paints();
        c.apply();
        if (c.paints) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return controller->paints() > before; }, 2000));
        } else {
            QTest::qWait(200);
            EXPECT_EQ(controller->paints(), before);
        }
    }
}

namespace {
// The resident size of this process, in bytes (-1 when unknown).
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}
} // namespace

// A shown look holds its picture once (as the texture on screen, no copy beside it), is painted
// once per change however many frames its window draws, and gives its picture back when it is
// hidden, moves to another window or goes away.
TEST(SystemViewInstancePainter, HoldsItsPictureOnceAndOnlyWhileShown)
{
    using SystemViewWindowTest::ShadeController;
    // A look of 1,024 units in an item scaled 4 times is painted 4,096 pixels wide: 64 MiB. The
    // square turns all the time: the window draws frame after frame.
    const char* qml = R"(
        import QtQuick
        import QtQuick.Window
        Window {
            width: 200; height: 120; visible: true
            Item { objectName: "host"; scale: 4; transformOrigin: Item.TopLeft }
            Rectangle {
                x: 170; width: 20; height: 20; color: "grey"
                NumberAnimation on rotation { from: 0; to: 360; duration: 500; loops: Animation.Infinite }
            }
        })";
    const std::unique_ptr<QQuickWindow> first = SystemViewWindowTest::shownWindow(qml, "qrc:/systemviewpainter_first.qml");
    const std::unique_ptr<QQuickWindow> second = SystemViewWindowTest::shownWindow(qml, "qrc:/systemviewpainter_second.qml");
    ASSERT_TRUE(first && second);
    QQuickItem* firstHost = findItem(first->contentItem(), QStringLiteral("host"));
    QQuickItem* secondHost = findItem(second->contentItem(), QStringLiteral("host"));
    ASSERT_TRUE(firstHost && secondHost);
    constexpr qint64 picture = qint64(4096) * 4096 * 4;

    SystemViewToolInstance tool(QStringLiteral("tool-1"), QStringLiteral("shade-tool"), QStringLiteral("Shade"));
    tool.setsize(1024, 1024);
    auto* shade = new ShadeController(&tool, Qt::red);
    tool.setcontroller(shade);
    ThemedPalette palette;
    QTest::qWait(100);
    const qint64 before = residentBytes();
    ASSERT_GT(before, 0);
    auto* look = new SystemViewInstancePainter(firstHost);
    look->setSize(QSizeF(1024, 1024));
    look->setpalette(&palette);
    look->setinstance(&tool);
    const auto shows = [](QQuickWindow* window, QColor colour) {
        return QTest::qWaitFor([&] { return QColor(window->grabWindow().pixel(50, 50)) == colour; }, 3000);
    };
    ASSERT_TRUE(shows(first.get(), Qt::red));
    ASSERT_EQ(look->textureSize(), QSize(4096, 4096));
    const auto settlesBelow = [&](qint64 growth) {
        return QTest::qWaitFor([&] { return residentBytes() - before < growth; }, 3000);
    };
    EXPECT_TRUE(settlesBelow(picture * 3 / 2)) << "grown by " << (residentBytes() - before) / 1048576 << " MiB";

    const int paints = shade->paints();
    QTest::qWait(300);
    EXPECT_EQ(shade->paints(), paints) << "no change, no painting";
    shade->setshade(Qt::blue);
    EXPECT_TRUE(shows(first.get(), Qt::blue));
    QTest::qWait(100);
    EXPECT_EQ(shade->paints(), paints + 1) << "one change, one painting";

    look->setVisible(false);
    EXPECT_TRUE(settlesBelow(picture / 2)) << "hidden, the look keeps a picture of one pixel";
    look->setVisible(true);
    look->setParentItem(secondHost);
    ASSERT_TRUE(shows(second.get(), Qt::blue));
    EXPECT_TRUE(settlesBelow(picture * 3 / 2)) << "the first window let go of the picture: grown by "
                                               << (residentBytes() - before) / 1048576 << " MiB";
    delete look;
    EXPECT_TRUE(settlesBelow(picture / 2)) << "gone, the look holds no picture";
}

// A tool painted the default way names its IOs with the labels of its IO column, where the look
// paints them (inputs left, outputs right, 14 from the point) and the painted look leaves them out;
// a tool that paints itself keeps the names it paints and gets no labels.
TEST(SystemViewToolItem, NamesItsIOsWithLabelsUnlessItPaintsItself)
{
    using SystemViewWindowTest::ShadeController;
    const std::unique_ptr<QQuickWindow> window = SystemViewWindowTest::shownWindow(R"(
        import QtQuick
        import QtQuick.Window
        import Arbelo.SystemView
        Window {
            width: 300; height: 160; visible: true
            color: "#1c1d26"
            InstanceViewContainer {
                objectName: "container"; x: 20; y: 20; width: 260; height: 110
                source: "qrc:/qml/Arbelo/SystemView/ToolInstanceViewItem.qml"
            }
        })", "qrc:/systemviewtoolitem_test.qml");
    ASSERT_TRUE(window);
    QQuickItem* container = findItem(window->contentItem(), QStringLiteral("container"));
    ASSERT_TRUE(container);
    const struct
    {
        bool paintsItself;
        const char* screenshot;
    } cases[] = {{false, "systemview_tool_labels"}, {true, "systemview_tool_painted_itself"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenshot);
        SystemViewToolInstance tool(QStringLiteral("tool-1"), QStringLiteral("plain-tool"), QStringLiteral("Plain"));
        tool.setsize(260, 110);
        SystemViewToolInstanceController* controller =
            c.paintsItself ? new ShadeController(&tool, QColor(60, 60, 70)) : new SystemViewToolInstanceController(&tool, &tool);
        controller->createInput(QStringLiteral("level"), IOValueType::INTEGER);
        controller->createOutput(QStringLiteral("reading"), IOValueType::DOUBLE);
        controller->createOutput(QStringLiteral("alarm_threshold_reached"), IOValueType::BOOL);
        tool.setcontroller(controller);
        container->setProperty("instance", QVariant::fromValue<SystemViewBaseInstance*>(&tool));
        QQuickItem* item = nullptr;
        SystemViewInstancePainter* look = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            item = container->property("item").value<QQuickItem*>();
            look = item ? findItem<SystemViewInstancePainter>(item, QStringLiteral("instanceLook")) : nullptr;
            return look && look->instance() == &tool;
        }));
        EXPECT_EQ(look->paintsIOLabels(), c.paintsItself);
        QTest::qWait(50);
        const QImage image = window->grabWindow();
        SystemViewTest::saveScreenshot(image, QString::fromLatin1(c.screenshot));
        for (const char* name : {"ioLabel_level_in", "ioLabel_reading_out", "ioLabel_alarm_threshold_reached_out"}) {
            QQuickItem* label = findItem(item, QString::fromLatin1(name));
            ASSERT_EQ(label != nullptr && label->isVisible(), !c.paintsItself) << name;
            if (!label || !label->isVisible())
                continue;
            QQuickItem* point = label->parentItem();
            const QRectF box = sceneRect(label);
            const QPointF port = point->mapToScene(QPointF(point->width() / 2, point->height() / 2));
            const bool input = QString::fromLatin1(name).endsWith(QLatin1String("_in"));
            EXPECT_NEAR(input ? box.left() - port.x() : port.x() - box.right(), 14, 0.5) << name;
            EXPECT_NEAR(box.center().y(), port.y(), 0.5) << name;
            EXPECT_GT(lightPixels(image, box), 10) << name << " is drawn";
        }
        container->setProperty("instance", QVariant::fromValue<SystemViewBaseInstance*>(nullptr));
        QTest::qWait(20);
    }
}

#ifdef ARBELOFRAMEWORK_TEST_NETWORK_PEER_PATH
// The workspace of the open document while two agents of the network peer program run on the
// loopback device of the test's own network namespace; the mouse and keys are the X server's.
class SystemViewOnTheNetwork : public SystemViewTest::NetworkWindowFixture
{
protected:
    QQuickItem* ioItem(const QString& instance, const QString& objectName) const
    {
        return findItem(findItem(window->contentItem(), QStringLiteral("instance_") + instance), objectName);
    }

    // Whether the agent reports the mapping of its input from that agent's output.
    static bool reportsMapping(RunningAgentInfo* info, const QString& input, const QString& agent,
                               const QString& output)
    {
        for (const QJsonValue& element : info->mappingsJson()) {
            const QJsonObject mapping = element.toObject();
            if (mapping.value("fromInput").toString() == input && mapping.value("toAgent").toString() == agent
                && mapping.value("toOutput").toString() == output)
                return true;
        }
        return false;
    }
};

// A link drawn with the mouse from an output of one running agent to an input of another becomes a
// mapping that the second agent reports; one undo removes the link and the mapping.
TEST_F(SystemViewOnTheNetwork, ALinkDrawnBetweenRunningAgentsBecomesTheirMapping)
{
    ASSERT_TRUE(XTestInput::available()) << "the X server's test extension";
    QString sourceUuid, listenerUuid;
    SystemViewClassInstance* source = startAgent("source", R"({"definition": {"name": "source",
        "class": "Source", "package": "plant", "outputs": [{"name": "out", "type": "INTEGER"}]}})", sourceUuid);
    SystemViewClassInstance* listener = startAgent("listener", R"({"definition": {"name": "listener",
        "class": "Listener", "package": "plant", "inputs": [{"name": "in", "type": "INTEGER"}]}})", listenerUuid);
    ASSERT_TRUE(source && listener);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return handler->isLeader(); }));
    source->setposition(100, 100);
    listener->setposition(500, 300);
    RunningAgentInfo* listenerInfo = view->getExistingRunningAgentInfo(listenerUuid);
    ASSERT_TRUE(listenerInfo);
    QQuickItem* out = nullptr;
    QQuickItem* in = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        out = ioItem(QStringLiteral("source"), QStringLiteral("io_out_out"));
        in = ioItem(QStringLiteral("listener"), QStringLiteral("io_in_in"));
        return out && in && std::abs(findItem(window->contentItem(), QStringLiteral("instance_listener"))->x() - 500) < 1;
    }));
    stack->clear();
    const int changesBefore = stack->count();

    XTestInput::drag(window.get(), centreInScene(out), centreInScene(in));
    ASSERT_EQ(view->links().size(), 1);
    SystemViewLink* link = view->links().first();
    EXPECT_EQ(link->type(), SystemViewLinkType::MAPPING);
    EXPECT_EQ(link->source(), source);
    EXPECT_EQ(link->destination(), listener);
    EXPECT_EQ(stack->count(), changesBefore + 1) << "one undo step";
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return reportsMapping(listenerInfo, "in", "source", "out"); }))
        << agents.back()->dump();
    QTest::qWait(50);
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_network_link"));

    // Undone: the link goes, and the agent reports the mapping gone.
    stack->undo();
    EXPECT_TRUE(view->links().isEmpty());
    EXPECT_FALSE(stack->canUndo());
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !reportsMapping(listenerInfo, "in", "source", "out"); }))
        << agents.back()->dump();
}

// While an agent runs on a class instance, the names of the class IOs its agent lacks are drawn in
// the missing colour, the others in the IO text colour.
TEST_F(SystemViewOnTheNetwork, NamesOfIOsTheRunningAgentLacksShowInTheMissingColour)
{
    Class* meter = handler->createClassWithRuvideviDefinition(DocumentEditsTest::object(
        R"({"class":"Meter","inputs":[{"name":"level","type":"INTEGER"},{"name":"spare","type":"INTEGER"}],
            "outputs":[{"name":"reading","type":"INTEGER"}]})"));
    ASSERT_TRUE(meter);
    auto* instance = view->getClassInstance(handler->createInstanceFromClass(
        view, nullptr, QPointF(100, 100), false, meter, SystemDocumentColor::GREY, SystemDocumentIcon::ICON_PACKAGE,
        QStringLiteral("meter"), true));
    ASSERT_TRUE(instance);
    QString uuid;
    ASSERT_EQ(startAgent("meter", R"({"definition": {"name": "meter", "class": "Meter",
        "inputs": [{"name": "level", "type": "INTEGER"}], "outputs": [{"name": "reading", "type": "INTEGER"}]}})", uuid),
              instance);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return instance->agentIsRunning(); })) << agents.back()->dump();
    // The dark theme's IO text and missing IO text colours.
    const QColor ioText(0xff, 0xff, 0xff);
    const QColor missingIoText(0x78, 0x7d, 0x86);
    const struct
    {
        const char* label;
        bool missing;
    } cases[] = {{"ioLabel_level_in", false}, {"ioLabel_spare_in", true}, {"ioLabel_reading_out", false}};
    for (const auto& c : cases) {
        QQuickItem* label = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            label = ioItem(QStringLiteral("meter"), QString::fromLatin1(c.label));
            return label && label->property("missing").toBool() == c.missing;
        })) << c.label;
        auto* text = label->property("textItem").value<QQuickItem*>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->property("color").value<QColor>(), c.missing ? missingIoText : ioText) << c.label;
    }
    QTest::qWait(50);
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_missing_io_label"));
}

// An agent whose name is taken by an instance of another class runs on that instance as a
// conflict. The palette's two ways out: the running agent detached into a new agent instance of its
// own class (true), or the instance given the agent's class, its links made again (false). Neither
// is an undo step; both leave the document with a change to save.
class ConflictingAgentOnTheNetwork : public SystemViewOnTheNetwork, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ConflictingAgentOnTheNetwork, IsDetachedOrGivesItsClass)
{
    const bool detach = GetParam();
    Class* other = handler->createClassWithRuvideviDefinition(DocumentEditsTest::object(
        R"({"class":"Other","outputs":[{"name":"out","type":"INTEGER"}]})"));
    Class* sinkClass = handler->createClassWithRuvideviDefinition(DocumentEditsTest::object(
        R"({"class":"Sink","inputs":[{"name":"in","type":"INTEGER"}]})"));
    ASSERT_TRUE(other && sinkClass);
    auto* instance = view->getClassInstance(handler->createInstanceFromClass(
        view, nullptr, QPointF(100, 100), false, other, SystemDocumentColor::GREY, SystemDocumentIcon::ICON_PACKAGE,
        QStringLiteral("source"), true));
    auto* sink = view->getClassInstance(handler->createInstanceFromClass(
        view, nullptr, QPointF(500, 300), false, sinkClass, SystemDocumentColor::GREY, SystemDocumentIcon::ICON_PACKAGE,
        QStringLiteral("sink"), false));
    ASSERT_TRUE(instance && sink);
    ASSERT_TRUE(view->createLink(instance, instance->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("out"), false),
                                 sink, sink->getIO(SystemViewIOSubType::INPUT, QStringLiteral("in"), false)));
    stack->clear();
    handler->resetChangesCount();
    handler->sethasNonUndoableChanges(false);

    QString uuid;
    ASSERT_EQ(startAgent("source", R"({"definition": {"name": "source", "class": "Source", "package": "plant",
        "outputs": [{"name": "out", "type": "INTEGER"}]}})", uuid), instance);
    ConflictingRunningAgentInfo* conflicting = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        conflicting = qobject_cast<ConflictingRunningAgentInfo*>(view->getExistingRunningAgentInfo(uuid));
        return conflicting != nullptr;
    })) << agents.back()->dump();
    handler->sethasNonUndoableChanges(false);
    const int steps = stack->count();

    // The instance's palette, its agents page: the conflicting agent with its ways out.
    instance->setcanOpenPalette(true);
    manager->openPalette(instance);
    QQuickItem* palette = nullptr;
    QQuickItem* agentsTab = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        palette = findItem(window->contentItem(), QStringLiteral("palette_source"));
        agentsTab = palette ? findItem(palette, QStringLiteral("tab_1")) : nullptr;
        return agentsTab && agentsTab->width() > 0;
    }));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreInScene(agentsTab));
    QQuickItem* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* item = findItem(palette, QStringLiteral("conflictingRunningAgent"));
        button = item ? findItem(item, detach ? QStringLiteral("detachButton") : QStringLiteral("changeClassButton")) : nullptr;
        return button && button->isVisible() && button->width() > 0;
    }));
    QTest::qWait(50);
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_palette_conflicting_agent"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreInScene(button));

    if (detach) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !instance->isAgent(); }));
        EXPECT_FALSE(instance->isAgent());
        EXPECT_EQ(instance->classObject(), other);
        SystemViewClassInstance* agent = view->getClassInstanceFromAgentUuid(uuid);
        ASSERT_TRUE(agent && agent != instance);
        EXPECT_EQ(agent->name(), QStringLiteral("source"));
        EXPECT_TRUE(agent->isAgent());
        EXPECT_EQ(agent->classObject()->fullyQualifiedName(), QStringLiteral("plant::Source"));
        EXPECT_NEAR(agent->x(), instance->x() + 60, 1e-9);
        EXPECT_NEAR(agent->y(), instance->y() + 60, 1e-9);
        EXPECT_EQ(agent->numberOfRunningInstances(), 1);
        EXPECT_FALSE(manager->palettes().contains(instance));
        ASSERT_EQ(view->links().size(), 1);
        EXPECT_EQ(view->links().first()->source(), instance) << "the link stays on the instance";
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return instance->classObject()->fullyQualifiedName() == QStringLiteral("plant::Source"); }));
        EXPECT_EQ(handler->library()->getPackageWithPath(QStringLiteral("plant"))->getClassWithName(QStringLiteral("Source")),
                  instance->classObject()) << "the class is in the library";
        EXPECT_EQ(view->getClassInstanceFromAgentUuid(uuid), instance);
        ASSERT_TRUE(view->getExistingRunningAgentInfo(uuid));
        EXPECT_FALSE(view->getExistingRunningAgentInfo(uuid)->isConflictingAgentInfo());
        ASSERT_EQ(view->getLinksForInstance(instance).size(), 1) << "the link is made again";
        EXPECT_EQ(view->getLinksForInstance(instance).first()->destination(), sink);
    }
    EXPECT_TRUE(handler->hasNonUndoableChanges()) << "the document has a change to save";
    EXPECT_EQ(stack->count(), steps) << "no undo step";
    QTest::qWait(100);
    SystemViewTest::saveScreenshot(window->grabWindow(), detach ? QStringLiteral("systemview_detached_agent")
                                                                : QStringLiteral("systemview_changed_class"));
}

INSTANTIATE_TEST_SUITE_P(DetachOrChangeClass, ConflictingAgentOnTheNetwork, ::testing::Bool());

namespace {
// The shown items under root with that object name, from the top.
QList<QQuickItem*> shownNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (item->objectName() == name)
            found.append(item);
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(root);
    std::sort(found.begin(), found.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y(); });
    return found;
}

// Whether a shown, opaque item under root draws that text.
bool showsText(QQuickItem* root, const QString& text)
{
    if (!root->isVisible() || root->opacity() < 0.99)
        return false;
    if (root->property("text").toString() == text && root->width() > 0)
        return true;
    const QList<QQuickItem*> children = root->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem* child) { return showsText(child, text); });
}

// The pixels of an item's area in a grab that match a colour within a tolerance.
int pixelsLike(const QImage& image, QQuickItem* item, const QColor& colour, int tolerance)
{
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect().intersected(image.rect());
    int matching = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            matching += qAbs(pixel.red() - colour.red()) <= tolerance && qAbs(pixel.green() - colour.green()) <= tolerance
                        && qAbs(pixel.blue() - colour.blue()) <= tolerance;
        }
    return matching;
}

// Clicks the warning in the header of the instance's box once it shows, then the AGENTS tab of
// the palette that opens: the palette, or null when one of them did not show.
QQuickItem* openAgentsPageFromWarning(QQuickWindow* window, const QString& name)
{
    QQuickItem* warning = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        QQuickItem* box = findItem(window->contentItem(), QStringLiteral("instance_") + name);
        const QList<QQuickItem*> found = box ? shownNamed(box, QStringLiteral("conflictsWarning")) : QList<QQuickItem*>();
        warning = found.isEmpty() ? nullptr : found.first();
        return warning && warning->width() > 0;
    });
    if (!shown)
        return nullptr;
    XTestInput::moveTo(window, centreInScene(warning));
    QTest::qWait(100);
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    QQuickItem* palette = nullptr;
    QQuickItem* agentsTab = nullptr;
    if (!QTest::qWaitFor([&] {
            palette = findItem(window->contentItem(), QStringLiteral("palette_") + name);
            agentsTab = palette ? findItem(palette, QStringLiteral("tab_1")) : nullptr;
            return agentsTab && agentsTab->width() > 0;
        }))
        return nullptr;
    XTestInput::moveTo(window, centreInScene(agentsTab));
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    return palette;
}

// Clicks CONFLICTS in the agents page's row of an agent that differs from the class: the conflicts
// window that opens, shown and active, or null.
ArbeloModuleQuickWindow* openReportFrom(QQuickWindow* window, QQuickItem* conflicting, AbstractArbeloModulePlugin* reports)
{
    XTestInput::moveTo(window, centreInScene(findItem(conflicting, QStringLiteral("openConflictsButton"))));
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    if (!QTest::qWaitFor([&] { return reports->instances().size() == 1; }, 5000))
        return nullptr;
    auto* reportView = qobject_cast<ArbeloModuleQuickViewInstance*>(reports->instances().first());
    ArbeloModuleQuickWindow* report = reportView ? reportView->window() : nullptr;
    if (!report || !QTest::qWaitForWindowExposed(report))
        return nullptr;
    report->requestActivate();
    return QTest::qWaitForWindowActive(report) && report->rootObject() ? report : nullptr;
}
} // namespace

// A program built with the library, named as an instance of a class without IOs that the user made
// an agent, runs with an output of its own: the instance's warning says what it means on hover and
// opens the palette when clicked; the agents page tells that the agent differs from the class and
// offers CONFLICTS only (the agent names no class of its own); the report lists the output the
// class lacks. Return applies nothing, ticked or not; ticked, the apply button takes the output into
// the class (one undo step), and the warning and the difference are gone; Escape leaves the report
// to the editor's own rule for secondary windows.
TEST_F(SystemViewOnTheNetwork, AnAgentThatDiffersFromItsClassLeadsFromThePaletteToItsConflictsReport)
{
    ASSERT_TRUE(XTestInput::available()) << "the X server's test extension";
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    AbstractArbeloModulePlugin* reports = PluginManager::instance()->getExtensionPlugin(ReservedExtensions::CONFLICTS);
    ASSERT_TRUE(reports);
    Class* myAgent = handler->createClassWithRuvideviDefinition(DocumentEditsTest::object(R"({"class":"MyAgent"})"));
    ASSERT_TRUE(myAgent);
    auto* instance = view->getClassInstance(handler->createInstanceFromClass(
        view, nullptr, QPointF(120, 140), false, myAgent, SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS,
        QStringLiteral("MyAgent"), true));
    ASSERT_TRUE(instance && instance->isAgent());
    instance->setcanOpenPalette(true);
    stack->clear();

    agents.push_back(std::make_unique<NetworkTest::PeerProgram>(
        ARBELOFRAMEWORK_TEST_NETWORK_PEER_PATH, std::vector<std::string>{"program", std::to_string(s_port), "MyAgent", "speed"}));
    const QString uuid = agents.back()->waitReady();
    ASSERT_FALSE(uuid.isEmpty()) << agents.back()->dump();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return instance->agentIsRunning() && instance->hasConflicts(); }, 15000))
        << agents.back()->dump();
    ASSERT_EQ(view->getClassInstanceFromAgentUuid(uuid), instance);
    ASSERT_FALSE(view->getExistingRunningAgentInfo(uuid)->isConflictingAgentInfo()) << "the agent names the instance's class";
    const int steps = stack->count();

    // The warning in the box's header: painted, and on hover it says what it means.
    QQuickItem* box = findItem(window->contentItem(), QStringLiteral("instance_MyAgent"));
    ASSERT_TRUE(box);
    QQuickItem* warning = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QList<QQuickItem*> shown = shownNamed(box, QStringLiteral("conflictsWarning"));
        warning = shown.isEmpty() ? nullptr : shown.first();
        return warning && warning->width() > 0;
    }));
    QTest::qWait(100);
    EXPECT_GT(pixelsLike(window->grabWindow(), warning, QColor(0xF3, 0x92, 0x00), 40), 60) << "the orange triangle";
    const QString tip = QStringLiteral(
        "The definition of a running agent differs from the class of the instance: click for the palette, whose AGENTS tab "
        "shows how");
    XTestInput::moveTo(window.get(), centreInScene(box) + QPoint(0, 30));
    QTest::qWait(100);
    EXPECT_FALSE(showsText(window->contentItem(), tip));
    XTestInput::moveTo(window.get(), centreInScene(warning));
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsText(window->contentItem(), tip); }, 3000));
    QTest::qWait(150);
    const QImage hovered = window->grabWindow();
    SystemViewTest::saveScreenshot(hovered, QStringLiteral("systemview_conflicts_warning_tooltip"));

    // A click on it opens the palette; its agents page shows the agent and how it differs.
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    QQuickItem* palette = nullptr;
    QQuickItem* agentsTab = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        palette = findItem(window->contentItem(), QStringLiteral("palette_MyAgent"));
        agentsTab = palette ? findItem(palette, QStringLiteral("tab_1")) : nullptr;
        return agentsTab && agentsTab->width() > 0;
    }));
    EXPECT_EQ(agentsTab->property("text").toString(), QStringLiteral("AGENTS (1)"));
    XTestInput::moveTo(window.get(), centreInScene(agentsTab));
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    QQuickItem* conflicting = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QList<QQuickItem*> shown = shownNamed(palette, QStringLiteral("conflictingRunningAgent"));
        conflicting = shown.isEmpty() ? nullptr : shown.first();
        return conflicting && conflicting->width() > 0;
    }));
    QQuickItem* said = findItem(conflicting, QStringLiteral("conflictText"));
    ASSERT_TRUE(said && said->isVisible());
    EXPECT_EQ(said->property("text").toString(),
              QStringLiteral("The definition of this agent differs from the class of the instance"));
    struct Way {
        const char* name;
        bool offered;
    };
    for (const Way& way : {Way{"openConflictsButton", true}, Way{"changeClassButton", false}, Way{"detachButton", false}}) {
        QQuickItem* button = findItem(conflicting, QString::fromLatin1(way.name));
        ASSERT_TRUE(button) << way.name;
        EXPECT_EQ(button->isVisible(), way.offered) << way.name;
    }
    EXPECT_TRUE(shownNamed(palette, QStringLiteral("stopButton")).size() == 1) << "the agent's own row stays";
    // Made in code, the agent has a definition but no file of it; what its buttons do shows on hover.
    QQuickItem* definitionRow = findItem(conflicting, QStringLiteral("definitionPath"));
    ASSERT_TRUE(definitionRow);
    EXPECT_EQ(findItem(definitionRow, QStringLiteral("pathText"))->property("text").toString(), QStringLiteral("(no file)"));
    for (const char* button : {"downloadButton", "saveToHostButton"}) {
        QQuickItem* item = findItem(definitionRow, QString::fromLatin1(button));
        ASSERT_TRUE(item) << button;
        const QString told = item->property("toolTipText").toString();
        ASSERT_FALSE(told.isEmpty()) << button;
        XTestInput::moveTo(window.get(), centreInScene(item));
        EXPECT_TRUE(QTest::qWaitFor([&] { return showsText(window->contentItem(), told); }, 3000)) << button;
        QTest::qWait(100);
        SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_palette_") + QString::fromLatin1(button) + QStringLiteral("_tooltip"));
    }
    XTestInput::moveTo(window.get(), centreInScene(said));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !showsText(window->contentItem(), QStringLiteral("Download")); }, 3000));
    QTest::qWait(150);
    const QImage agentsPage = window->grabWindow();
    SystemViewTest::saveScreenshot(agentsPage, QStringLiteral("systemview_palette_agent_differs_from_class"));
    EXPECT_GT(pixelsLike(agentsPage, said, QColor(0xff, 0x6b, 0x5b), 40), 40) << "the red line";

    // CONFLICTS opens the report on this instance and agent.
    QPointer<ArbeloModuleQuickWindow> report = openReportFrom(window.get(), conflicting, reports);
    ASSERT_TRUE(report) << "the conflicts window";
    QQuickItem* reportRoot = report->rootObject();
    QList<QQuickItem*> toggles;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (toggles = shownNamed(reportRoot, QStringLiteral("conflictToggle"))).size() == 1; }, 5000));
    for (const QString& text : {QStringLiteral("CONFLICTS REPORT"), QStringLiteral("MyAgent"),
                                QStringLiteral("conflicts with MyAgent"), QStringLiteral("speed"), QStringLiteral("unexpected")})
        EXPECT_TRUE(showsText(reportRoot, text)) << text.toStdString();
    const QList<QQuickItem*> agentLine = shownNamed(reportRoot, QStringLiteral("agentLine"));
    ASSERT_EQ(agentLine.size(), 1);
    EXPECT_TRUE(agentLine.first()->property("text").toString().endsWith(uuid));
    QTest::qWait(150);
    const QImage opened = report->grabWindow();
    SystemViewTest::saveScreenshot(opened, QStringLiteral("systemview_conflicts_report_from_palette"));
    const QList<QQuickItem*> header = shownNamed(reportRoot, QStringLiteral("conflictsHeader"));
    ASSERT_EQ(header.size(), 1);
    {
        QQuickItem* band = header.first();
        const QColor background = opened.pixelColor(band->mapToScene(QPointF(band->width() - 3, band->height() - 3)).toPoint());
        const int area = int(band->width()) * int(band->height());
        EXPECT_GT(area - pixelsLike(opened, band, background, 24), 1500) << "the header draws its texts";
    }

    // The report has no keys of its own: Return applies nothing, ticked or not; its button applies
    // the ticked row.
    XTestInput::keyClick("Return");
    QTest::qWait(150);
    EXPECT_EQ(stack->count(), steps);
    EXPECT_FALSE(myAgent->getIO(IOType::OUTPUT, QStringLiteral("speed")));
    XTestInput::moveTo(report, centreInScene(toggles.first()));
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return report->arbeloModule()->property("canApplyToLibrary").toBool(); }, 3000));
    XTestInput::keyClick("Return");
    QTest::qWait(150);
    EXPECT_EQ(stack->count(), steps);
    const QList<QQuickItem*> apply = shownNamed(reportRoot, QStringLiteral("applyButton"));
    ASSERT_EQ(apply.size(), 1);
    XTestInput::moveTo(report, centreInScene(apply.first()));
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return myAgent->getIO(IOType::OUTPUT, QStringLiteral("speed")) != nullptr; }, 3000));
    EXPECT_EQ(myAgent->getIO(IOType::OUTPUT, QStringLiteral("speed"))->valueType(), IOValueType::INTEGER);
    ASSERT_EQ(stack->count(), steps + 1);
    EXPECT_EQ(stack->text(steps), QStringLiteral("Apply conflicts to Library"));
    // The agent no longer differs: the report has no row left, the palette and the box no warning.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !instance->hasConflicts(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsText(reportRoot, QStringLiteral("No conflict.")); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownNamed(palette, QStringLiteral("conflictingRunningAgent")).isEmpty(); }, 3000));
    EXPECT_EQ(shownNamed(palette, QStringLiteral("runningAgent")).size(), 1);
    EXPECT_TRUE(shownNamed(box, QStringLiteral("conflictsWarning")).isEmpty());
    QTest::qWait(150);
    SystemViewTest::saveScreenshot(report->grabWindow(), QStringLiteral("systemview_conflicts_report_applied"));
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_palette_agent_like_its_class"));

    // Escape is not the report's own (the editor closes a secondary window with it): here it
    // stays open, and closing it ends the report.
    report->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(report));
    XTestInput::keyClick("Escape");
    QTest::qWait(150);
    EXPECT_TRUE(report && report->isVisible());
    if (report)
        report->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports->instances().isEmpty(); }, 3000));
    EXPECT_EQ(stack->count(), steps + 1);
}

// An agent that takes the name of an instance of another class (a topic store named like a
// thermostat) is compared with the instance's class: the box's warning shows, the palette's
// CONFLICTS opens a report on that class that lists how the agent differs from it (not "No
// conflict."), and a ticked row applied with its button changes that class.
TEST_F(SystemViewOnTheNetwork, AnAgentOfAnotherClassIsReportedAgainstTheInstancesClass)
{
    ASSERT_TRUE(XTestInput::available()) << "the X server's test extension";
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    AbstractArbeloModulePlugin* reports = PluginManager::instance()->getExtensionPlugin(ReservedExtensions::CONFLICTS);
    ASSERT_TRUE(reports);
    Class* thermostat = handler->createClassWithRuvideviDefinition(DocumentEditsTest::object(R"({"class":"Thermostat",
        "inputs":[{"name":"setpoint","type":"DOUBLE"},{"name":"humidity","type":"DOUBLE"},
                  {"name":"level","type":"INTEGER"},{"name":"ratio","type":"DOUBLE"}],
        "services":[{"name":"reset"}]})"));
    ASSERT_TRUE(thermostat);
    auto* instance = view->getClassInstance(handler->createInstanceFromClass(
        view, nullptr, QPointF(120, 140), false, thermostat, SystemDocumentColor::GREY, SystemDocumentIcon::ICON_CLASS,
        QStringLiteral("Thermo1"), true));
    ASSERT_TRUE(instance && instance->isAgent());
    instance->setcanOpenPalette(true);

    // The store's own class, with the topics given on its command line.
    QString uuid;
    ASSERT_EQ(startAgent("Thermo1", R"({"definition": {"name": "Thermo1", "class": "Topic", "package": "ruvidevi::network",
        "inputs": [{"name": "setpoint", "type": "INTEGER"}, {"name": "extra", "type": "STRING"}],
        "outputs": [{"name": "setpoint", "type": "INTEGER"}, {"name": "extra", "type": "STRING"}],
        "services": [{"name": "topicCreate", "arguments": [{"name": "name", "type": "STRING"}]}]}})", uuid), instance);
    RunningAgentInfo* info = view->getExistingRunningAgentInfo(uuid);
    ASSERT_TRUE(info && info->isConflictingAgentInfo());
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return instance->hasConflictsForAgent(uuid, {}); }, 5000))
        << "the differences from the instance's class are kept";
    stack->clear();
    const int steps = stack->count();

    // The box's warning, and a click on it opens the palette.
    QQuickItem* palette = openAgentsPageFromWarning(window.get(), QStringLiteral("Thermo1"));
    ASSERT_TRUE(palette) << "the warning and the palette";
    QQuickItem* conflicting = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QList<QQuickItem*> shown = shownNamed(palette, QStringLiteral("conflictingRunningAgent"));
        conflicting = shown.isEmpty() ? nullptr : shown.first();
        return conflicting && conflicting->width() > 0;
    }));
    for (const char* name : {"openConflictsButton", "changeClassButton", "detachButton"}) {
        QQuickItem* button = findItem(conflicting, QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isVisible()) << name;
    }
    QTest::qWait(150);
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_palette_agent_of_another_class"));

    // CONFLICTS: the report on the instance's class lists the agent's differences from it.
    QPointer<ArbeloModuleQuickWindow> report = openReportFrom(window.get(), conflicting, reports);
    ASSERT_TRUE(report) << "the conflicts window";
    QQuickItem* reportRoot = report->rootObject();
    QList<QQuickItem*> toggles;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(toggles = shownNamed(reportRoot, QStringLiteral("conflictToggle"))).isEmpty(); }, 5000));
    EXPECT_FALSE(showsText(reportRoot, QStringLiteral("No conflict.")));
    // (Further down: the service the class has and the agent lacks, and the agent's own.)
    QStringList services;
    for (Conflict* conflict : instance->getConflictsForAgent(uuid))
        if (auto* service = qobject_cast<ServiceConflict*>(conflict))
            services << (service->originalService() ? service->originalService() : service->divergentService())->name();
    EXPECT_EQ(services, QStringList({QStringLiteral("topicCreate"), QStringLiteral("reset")}));
    for (const QString& text : {QStringLiteral("conflicts with Thermostat"), QStringLiteral("setpoint"),
                                QStringLiteral("extra"), QStringLiteral("humidity")})
        EXPECT_TRUE(showsText(reportRoot, text)) << text.toStdString();
    QTest::qWait(150);
    SystemViewTest::saveScreenshot(report->grabWindow(), QStringLiteral("systemview_conflicts_report_another_class"));

    // The first row (the setpoint's type) ticked and applied with the button: the class takes it.
    XTestInput::moveTo(report, centreInScene(toggles.first()));
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return report->arbeloModule()->property("canApplyToLibrary").toBool(); }, 3000));
    const QList<QQuickItem*> apply = shownNamed(reportRoot, QStringLiteral("applyButton"));
    ASSERT_EQ(apply.size(), 1);
    XTestInput::moveTo(report, centreInScene(apply.first()));
    XTestInput::button(1, true);
    XTestInput::button(1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->count() == steps + 1; }, 3000));
    EXPECT_EQ(thermostat->getIO(IOType::INPUT, QStringLiteral("setpoint"))->valueType(), IOValueType::INTEGER);
    report->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports->instances().isEmpty(); }, 3000));
}

#ifdef ARBELOFRAMEWORK_TEST_OMBTIME_PATH
// The clock started, killed, then started again without outputs: the instance remembers both
// command lines, and its one running agent shows the line it runs with (not the other); the box's
// warning and grey outputs are explained on the agents page, where the agent differs from its class.
TEST_F(SystemViewOnTheNetwork, ARunningAgentShowsTheCommandLineItRunsWith)
{
    ASSERT_TRUE(XTestInput::available()) << "the X server's test extension";
    const QString port = QString::number(s_port);
    auto startClock = [&](const QStringList& more) {
        auto clock = std::make_unique<QProcess>();
        clock->setProcessChannelMode(QProcess::ForwardedChannels);
        clock->start(QStringLiteral(ARBELOFRAMEWORK_TEST_OMBTIME_PATH),
                     QStringList{"--device", "lo", "--port", port, "--name", "Clock"} + more);
        EXPECT_TRUE(clock->waitForStarted());
        return clock;
    };
    std::unique_ptr<QProcess> clock = startClock({});
    SystemViewClassInstance* instance = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        instance = view->getAgentByName(QStringLiteral("Clock"));
        return instance && instance->agentIsRunning();
    }, 15000));
    ASSERT_FALSE(instance->hasConflicts());
    clock->kill();
    clock->waitForFinished();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !instance->agentIsRunning(); }, 15000));
    clock = startClock({QStringLiteral("--nooutputs")});
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return instance->agentIsRunning() && instance->hasConflicts(); }, 15000));
    const QList<RunningAgentInfo*> running = instance->getAllRunningAgentInfo();
    ASSERT_EQ(running.size(), 1);
    const QString runsWith = running.first()->commandLine();
    ASSERT_TRUE(runsWith.endsWith(QStringLiteral("--nooutputs"))) << runsWith.toStdString();
    instance->setposition(100, 120);
    instance->setcanOpenPalette(true);

    // The palette, opened from the box's warning.
    QQuickItem* palette = openAgentsPageFromWarning(window.get(), QStringLiteral("Clock"));
    ASSERT_TRUE(palette) << "the warning and the palette";
    EXPECT_EQ(findItem(palette, QStringLiteral("tab_1"))->property("text").toString(), QStringLiteral("AGENTS (1)"));
    QList<QQuickItem*> lines;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        lines = shownNamed(palette, QStringLiteral("runningCommandLine"));
        return lines.size() == 1 && lines.first()->width() > 0;
    }));
    EXPECT_EQ(lines.first()->property("text").toString(), runsWith);
    // The explanation of the mark: the agent differs from its class.
    const QList<QQuickItem*> conflicting = shownNamed(palette, QStringLiteral("conflictingRunningAgent"));
    ASSERT_EQ(conflicting.size(), 1);
    EXPECT_TRUE(findItem(conflicting.first(), QStringLiteral("runningCommandLine"))) << "under the running agent";
    EXPECT_TRUE(findItem(conflicting.first(), QStringLiteral("openConflictsButton"))->isVisible());
    // Both lines stay remembered below, to be run again.
    EXPECT_EQ(shownNamed(palette, QStringLiteral("agentLine")).size(), 2);
    QTest::qWait(150);
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_palette_running_command_line"));
    clock->kill();
    clock->waitForFinished();
}
#endif
#endif


// The palette window of a class instance, as a person uses it: its agent toggle makes the instance
// an agent (one undo step); inside an agent, the toggle asks first and, declined, shows the real
// state again; its tabs show the information and the agents pages; it is dragged by its header and
// resized by its corner within its limits.
TEST_F(SystemViewWindow, ThePaletteWindowTogglesTheAgentMovesAndResizes)
{
    ASSERT_TRUE(XTestInput::available());
    SystemViewClassInstance* inner = createInstance("Inner", QPointF(10, 10), a);
    ASSERT_TRUE(inner);
    UndoRedo::instance()->clear();
    a->setcanOpenPalette(true);
    inner->setcanOpenPalette(true);
    manager->openPalette(a);
    QQuickItem* paletteWindow = nullptr;
    QQuickItem* toggle = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        paletteWindow = findItem(window->contentItem(), QStringLiteral("palette_A"));
        toggle = findItem(paletteWindow, QStringLiteral("agentToggle"));
        return toggle && toggle->width() > 20 && paletteWindow->width() >= 310;
    }));

    // Agent on, as one undo step that restores the document exactly.
    const QJsonObject before = json();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreInScene(toggle));
    EXPECT_TRUE(a->isAgent());
    EXPECT_TRUE(toggle->property("shownState").toBool());
    ASSERT_EQ(stack->count(), 1);
    grab(QStringLiteral("systemview_palette_agent_on"));
    DocumentEditsTest::expectLastStepUndoesExactly(stack, before, [this] { return json(); });
    EXPECT_FALSE(toggle->property("shownState").toBool()) << "the toggle follows an undo";
    stack->redo();
    ASSERT_TRUE(a->isAgent());

    // Inside the agent A, Inner asks first; declined, nothing changes and the toggle is off again.
    manager->closePalette(a);
    manager->openPalette(inner);
    QQuickItem* innerToggle = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* palette = findItem(window->contentItem(), QStringLiteral("palette_Inner"));
        innerToggle = palette ? findItem(palette, QStringLiteral("agentToggle")) : nullptr;
        return innerToggle && innerToggle->width() > 20;
    }));
    auto* popup = window->findChild<QObject*>(QStringLiteral("conflictsUpdateInstanceIsAgent"));
    ASSERT_TRUE(popup);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreInScene(innerToggle));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
    EXPECT_TRUE(innerToggle->property("shownState").toBool()) << "shows what was asked while the user decides";
    grab(QStringLiteral("systemview_palette_agent_conflict"));
    QQuickItem* cancel = popup->findChild<QQuickItem*>(QStringLiteral("cancelButton"));
    ASSERT_TRUE(cancel);
    xClick(window.get(), cancel);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !innerToggle->property("shownState").toBool(); }));
    EXPECT_FALSE(inner->isAgent());
    EXPECT_TRUE(a->isAgent());
    EXPECT_EQ(stack->count(), 1);

    // The agents page says no agent has run yet.
    QQuickItem* innerPalette = findItem(window->contentItem(), QStringLiteral("palette_Inner"));
    QQuickItem* agentsTab = findItem(innerPalette, QStringLiteral("tab_1"));
    ASSERT_TRUE(agentsTab);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreInScene(agentsTab));
    QQuickItem* noAgents = findItem(innerPalette, QStringLiteral("noAgents"));
    ASSERT_TRUE(noAgents);
    EXPECT_TRUE(QTest::qWaitFor([&] { return noAgents->isVisible(); }));
    EXPECT_FALSE(findItem(innerPalette, QStringLiteral("infoPage"))->isVisible());

    // A command line remembered on a host: shown under the host, its close button forgets it as one
    // undo step.
    Host* host = document->createHost(QStringLiteral("10.0.0.7"), QStringLiteral("station"));
    ASSERT_TRUE(host);
    EncounteredAgentsOnHost* station = inner->getOrCreateEncounteredAgentsOnHost(host);
    ASSERT_TRUE(inner->getOrCreateEncounteredAgentInfo(station, QStringLiteral("agent --name inner")));
    stack->clear();
    QQuickItem* line = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        line = findItem(innerPalette, QStringLiteral("commandLineInput"));
        return line && line->isVisible() && line->height() > 0;
    }));
    // (editable in place while the agent does not run)
    EXPECT_EQ(line->property("text").toString(), QStringLiteral("agent --name inner"));
    EXPECT_FALSE(noAgents->isVisible());
    grab(QStringLiteral("systemview_palette_remembered_command_line"));
    const QJsonObject remembered = json();
    QQuickItem* forget = findItem(line->parentItem(), QStringLiteral("closeButton"));
    ASSERT_TRUE(forget && forget->isVisible());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreInScene(forget));
    EXPECT_TRUE(inner->getAllEncounteredAgentsOnHost().isEmpty());
    ASSERT_EQ(stack->count(), 1);
    DocumentEditsTest::expectLastStepUndoesExactly(stack, remembered, [this] { return json(); });
    stack->clear();

    // Dragged by its header, then resized by its corner: no smaller than its minimum.
    QQuickItem* header = findItem(innerPalette, QStringLiteral("popupDragArea"));
    QQuickItem* grip = findItem(innerPalette, QStringLiteral("popupResizeGrip"));
    ASSERT_TRUE(header && grip);
    const QPointF formerPosition = innerPalette->position();
    drag(window.get(), centreInScene(header), centreInScene(header) + QPoint(-200, 100));
    EXPECT_NEAR(innerPalette->x(), formerPosition.x() - 200, 2);
    EXPECT_NEAR(innerPalette->y(), formerPosition.y() + 100, 2);
    const double formerWidth = innerPalette->width();
    drag(window.get(), centreInScene(grip), centreInScene(grip) + QPoint(80, 40));
    EXPECT_NEAR(innerPalette->width(), formerWidth + 80, 2);
    drag(window.get(), centreInScene(grip), centreInScene(grip) + QPoint(-400, -400));
    EXPECT_EQ(innerPalette->width(), 310) << "the palette's minimum width";
    const QImage image = grab(QStringLiteral("systemview_palette_window_moved"));
    const QRect area = innerPalette->mapRectToScene(QRectF(0, 0, innerPalette->width(), innerPalette->height())).toRect();
    EXPECT_FALSE(isBackground(image.pixel(area.center()), palette.windowColor())) << "the palette is drawn where it went";
    manager->closePalette(inner);
}

// Inside a group, as at the view's root, the links between its children are drawn behind them: a
// child that lies over such a link hides it.
TEST_F(SystemViewWindow, LinksInsideAGroupAreDrawnBehindItsChildren)
{
    SystemViewClassInstance* first = createInstance("First", QPointF(0, 0), a);
    SystemViewClassInstance* second = createInstance("Second", QPointF(900, 0), a);
    SystemViewClassInstance* over = createInstance("Over", QPointF(400, 300), a);
    ASSERT_TRUE(first && second && over);
    over->setcolor(SystemDocumentColor::RED);
    over->setz(first->z() + second->z() + 10);
    ASSERT_TRUE(manager->canCreateLink(first, io(first, "out"), second, io(second, "in")));
    manager->createLink(first, io(first, "out"), second, io(second, "in"));
    ASSERT_EQ(a->heldBackLinks().size(), 1) << "a link between two children lies behind them";
    Q_EMIT manager->fitAllInView();
    SystemViewLinkGeometry* geometry = nullptr;
    const auto settled = [&] {
        const QList<SystemViewLinkGeometry*> drawn = drawnLinks();
        geometry = drawn.size() == 1 ? drawn.first() : nullptr;
        return geometry && instanceItem("Over")
               && !findItem(window->contentItem(), QStringLiteral("systemViewWorkspace"))->property("_animating").toBool();
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 3000));
    // Over is put with its centre on the middle of the curve.
    const auto middleOf = [](SystemViewLinkGeometry* g) {
        const SystemViewCubicCurve curve{g->sourcePoint(), g->sourceControlPoint(), g->destinationControlPoint(),
                                         g->destinationPoint()};
        return g->mapToScene(curve.pointAt(0.5));
    };
    QQuickItem* overItem = instanceItem("Over");
    const QPointF centre = overItem->parentItem()->mapFromScene(middleOf(geometry));
    over->setposition(centre.x() - over->width() / 2, centre.y() - over->height() / 2);
    QTest::qWait(100);
    ASSERT_TRUE(QTest::qWaitFor(settled, 3000));
    const QImage image = grab(QStringLiteral("systemview_group_link_behind_a_child"));
    overItem = instanceItem("Over");
    const QRectF overOnScreen = overItem->mapRectToScene(QRectF(0, 0, overItem->width(), overItem->height()));
    const QPoint middle = middleOf(geometry).toPoint();
    ASSERT_TRUE(overOnScreen.adjusted(4, 4, -4, -4).contains(middle)) << "the link passes under Over";
    // (the body of Over beside the curve, clear of its texts and ports)
    const QPoint beside(middle.x(), int(overOnScreen.bottom()) - 4);
    EXPECT_EQ(image.pixel(middle), image.pixel(beside)) << "Over's body hides the link";
    const SystemViewCubicCurve curve{geometry->sourcePoint(), geometry->sourceControlPoint(),
                                     geometry->destinationControlPoint(), geometry->destinationPoint()};
    const QPoint outside = geometry->mapToScene(curve.pointAt(0.1)).toPoint();
    EXPECT_FALSE(overOnScreen.contains(outside));
    EXPECT_NE(image.pixel(outside), image.pixel(outside + QPoint(0, 12))) << "the link is drawn beside Over";
}

// B and Inner (inside group A, whose content is scaled) selected by clicks, B dragged with the mouse:
// Inner moves the same distance on screen, and the drag is one undo step that restores the document
// exactly.
TEST_F(SystemViewWindow, AMultiDragAcrossAScaledGroupMovesBothAsOneUndoStep)
{
    SystemViewClassInstance* inner = createInstance("Inner", QPointF(10, 10), a);
    ASSERT_TRUE(inner);
    ASSERT_GT(std::abs(a->contentScale() - 1), 0.01);
    UndoRedo::instance()->clear();
    QQuickItem* innerItem = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (innerItem = instanceItem("Inner")) && innerItem->width() > 0; }));
    QQuickItem* itemB = instanceItem("B");
    const QPoint onB = itemB->mapToScene(QPointF(itemB->width() / 2, itemB->height() - 8)).toPoint();
    const QPoint onInner = innerItem->mapToScene(QPointF(innerItem->width() / 2, innerItem->height() - 4)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, onB);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::ControlModifier, onInner);
    ASSERT_EQ(manager->selectedInstances(), (QList<SystemViewBaseInstance*>{b, inner}));

    const QJsonObject before = json();
    const QPointF innerOnScreen = innerItem->mapToScene(QPointF(0, 0));
    drag(window.get(), onB, onB + QPoint(60, 40));
    EXPECT_NEAR(b->x(), 560, 1);
    EXPECT_NEAR(b->y(), 340, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QPointF moved = innerItem->mapToScene(QPointF(0, 0)) - innerOnScreen;
        return std::abs(moved.x() - 60) < 1.5 && std::abs(moved.y() - 40) < 1.5;
    })) << "Inner moved on screen by " << (innerItem->mapToScene(QPointF(0, 0)) - innerOnScreen).x();
    grab(QStringLiteral("systemview_multidrag_scaled_group"));
    // The buttons of the selected Inner are as large on screen as B's, whatever A's content scale.
    QQuickItem* innerButtons = findItem(innerItem, QStringLiteral("actionsOverlay"));
    QQuickItem* bButtons = findItem(itemB, QStringLiteral("actionsOverlay"));
    ASSERT_TRUE(innerButtons && bButtons && bButtons->width() > 0);
    EXPECT_NEAR(innerButtons->mapRectToScene(QRectF(0, 0, innerButtons->width(), innerButtons->height())).width(),
                bButtons->mapRectToScene(QRectF(0, 0, bButtons->width(), bButtons->height())).width(), 1);
    ASSERT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(json(), before);
    stack->redo();
    stack->undo();
    EXPECT_EQ(json(), before);
}

// A child dragged with the X mouse past its group's edge, and on out of the group over the empty
// view: it follows the pointer, stays in its group, and the group grows to hold it (the instance
// classes' rule), whatever lies beside it; each drag is one undo step, and undo puts all back.
TEST_F(SystemViewWindow, AChildDraggedPastItsGroupsEdgeStaysInItAndTheGroupGrows)
{
    ASSERT_TRUE(XTestInput::available());
    SystemViewClassInstance* inner = createInstance("Inner", QPointF(10, 10), a);
    ASSERT_TRUE(inner);
    UndoRedo::instance()->clear();
    QQuickItem* innerItem = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (innerItem = instanceItem("Inner")) && innerItem->width() > 0; }));
    QQuickItem* itemA = instanceItem("A");
    ASSERT_TRUE(itemA);
    const QJsonObject before = json();
    // (on its body, clear of the resize handles that show once it is selected)
    const auto onInner = [&] { return innerItem->mapToScene(QPointF(innerItem->width() * 0.3, innerItem->height() * 0.3)).toPoint(); };
    const QRectF areaOfA = itemA->mapRectToScene(QRectF(0, 0, itemA->width(), itemA->height()));

    // Down to A's bottom edge: the group grows to hold it.
    const QRectF first = a->geometry();
    XTestInput::drag(window.get(), onInner(), QPoint(onInner().x(), int(areaOfA.bottom()) - 4), 16);
    EXPECT_GT(a->geometry().bottom(), first.bottom() + 20) << "the group did not grow";
    EXPECT_EQ(inner->parentGroup(), a);
    grab(QStringLiteral("systemview_child_dragged_to_its_groups_edge"));

    // Right, out of A over the view (a moment later: no double click): still A's, which grows.
    QTest::qWait(600);
    const QRectF second = a->geometry();
    const QPoint out(int(areaOfA.right()) + 120, onInner().y());
    XTestInput::drag(window.get(), onInner(), out, 24);
    EXPECT_EQ(inner->parentGroup(), a) << "a drag does not take an instance out of its group";
    EXPECT_GT(a->geometry().right(), second.right() + 60) << "the group did not grow to hold it";
    EXPECT_EQ(SystemViewSceneState::instance()->dropTargetGroup(), nullptr) << "no group is offered to drop it into";
    grab(QStringLiteral("systemview_child_dragged_out_of_its_group"));
    EXPECT_EQ(stack->count(), 2);
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(json(), before);
}

// Two fingers spread on the workspace zoom in about their centre, by the ratio of their spread (no
// pan on the way); a trackpad's scrolling pans.
TEST_F(SystemViewWindow, APinchZoomsAboutItsCentreAndATrackpadPans)
{
    static QPointingDevice* touchScreen = QTest::createTouchDevice();
    const QPoint centre(300, 480);
    const QPointF contentBefore = plane->mapToPlane(centre.x(), centre.y());
    const double zoomBefore = plane->zoom();
    QTest::touchEvent(window.get(), touchScreen).press(0, centre - QPoint(40, 0)).press(1, centre + QPoint(40, 0));
    constexpr int STEPS = 10;
    for (int i = 1; i <= STEPS; ++i) {
        QTest::touchEvent(window.get(), touchScreen).move(0, centre - QPoint(40 + 4 * i, 0)).move(1, centre + QPoint(40 + 4 * i, 0));
        QTest::qWait(10);
    }
    QTest::touchEvent(window.get(), touchScreen).release(0, centre - QPoint(80, 0)).release(1, centre + QPoint(80, 0));
    // (the spread from 80 to 160 pixels, but for the first steps, before the pinch takes the fingers;
    // the steps reach the plane multiplied together, the last ones at most 20 ms later)
    EXPECT_TRUE(QTest::qWaitFor([&] { return plane->zoom() / zoomBefore > 1.3; }));
    EXPECT_LE(plane->zoom() / zoomBefore, 2.0 + 1e-9);
    const QPointF contentAfter = plane->mapToPlane(centre.x(), centre.y());
    EXPECT_NEAR(contentAfter.x(), contentBefore.x(), 3);
    EXPECT_NEAR(contentAfter.y(), contentBefore.y(), 3);
    grab(QStringLiteral("systemview_pinched"));

    const double x0 = plane->originX(), y0 = plane->originY();
    QWheelEvent scroll(QPointF(300, 300), window->mapToGlobal(QPointF(300, 300)), QPoint(30, -20), QPoint(0, -40),
                       Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(window.get(), &scroll);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::abs(plane->originX() - (x0 + 30)) < 1e-6 && std::abs(plane->originY() - (y0 - 20)) < 1e-6;
    }));
    EXPECT_EQ(stack->count(), 0);
}

// Navigation moves the content in animations of 250 ms: the targets are the final values at once,
// the content passes values between the start and the end, and ends where it headed. A move of
// the user's own during an animation ends the animation at its end first.
TEST_F(SystemViewWindow, NavigationIsAnimatedAndEndsWhereItHeads)
{
    QQuickItem* workspace = findItem(viewItem, QStringLiteral("systemViewWorkspace"));
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->property("panAndZoomAnimationDurationInMilliseconds").toInt(), 250);
    QList<double> zooms, xs;
    QObject::connect(plane, &WorkspacePlane::zoomChanged, plane, [&] { zooms << plane->zoom(); });
    QObject::connect(plane, &WorkspacePlane::originXChanged, plane, [&] { xs << plane->originX(); });
    auto wheelNotches = [&](int notches, QPoint at) {
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window.get(), &wheel);
        }
    };
    auto settled = [&] {
        return !workspace->property("_animating").toBool() && std::abs(plane->zoom() - plane->targetZoom()) < 1e-9
               && std::abs(plane->originX() - plane->targetOriginX()) < 1e-9
               && std::abs(plane->originY() - plane->targetOriginY()) < 1e-9;
    };
    auto passedBetween = [](const QList<double>& values, double from, double to) {
        return std::any_of(values.cbegin(), values.cend(), [&](double v) {
            return v > std::min(from, to) + 1e-6 && v < std::max(from, to) - 1e-6;
        });
    };
    auto bothOnScreen = [&] {
        const QPointF aTopLeft = plane->mapFromPlane(a->x(), a->y());
        const QPointF bBottomRight = plane->mapFromPlane(b->x() + b->width(), b->y() + b->height());
        return aTopLeft.x() >= 0 && aTopLeft.y() >= 0 && bBottomRight.x() <= viewItem->width()
               && bBottomRight.y() <= viewItem->height();
    };
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> act;
        bool zooms;
        std::function<bool()> arrived;
    } cases[] = {
        {"the manager's reset of the zoom after two notches of the wheel", [&] { wheelNotches(2, QPoint(300, 200)); },
         [&] { Q_EMIT manager->resetZoom(); }, true,
         [&] { return std::abs(plane->zoom() - 1) < 1e-9; }},
        {"the manager's fit zoomed in", [&] { wheelNotches(3, QPoint(200, 200)); },
         [&] { Q_EMIT manager->fitAllInView(); }, true, bothOnScreen},
        {"a double click on the background", [&] { wheelNotches(-4, QPoint(450, 300)); },
         [&] { QTest::mouseDClick(window.get(), Qt::LeftButton, {}, QPoint(450, 590)); }, true, bothOnScreen},
        {"the manager's pan to the left", [] {}, [&] { Q_EMIT manager->left(); }, false,
         [&] { return std::abs(plane->originX() - viewItem->width() / 8) < 1e-6; }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        plane->settargetZoom(1);
        plane->settargetOriginX(0);
        plane->settargetOriginY(0);
        row.prepare();
        ASSERT_TRUE(QTest::qWaitFor(settled));
        const double zoomBefore = plane->zoom(), xBefore = plane->originX();
        zooms.clear();
        xs.clear();
        row.act();
        ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->property("_animating").toBool(); }, 1000));
        // (the instance frames follow the workspace shown: its animation and its zoom)
        EXPECT_TRUE(SystemViewSceneState::instance()->animating());
        const double zoomAfter = plane->targetZoom(), xAfter = plane->targetOriginX();
        ASSERT_TRUE(QTest::qWaitFor(settled, 2000));
        EXPECT_TRUE(row.arrived());
        EXPECT_FALSE(SystemViewSceneState::instance()->animating());
        EXPECT_DOUBLE_EQ(SystemViewSceneState::instance()->zoom(), plane->zoom());
        if (row.zooms) {
            EXPECT_TRUE(passedBetween(zooms, zoomBefore, zoomAfter)) << zoomBefore << " to " << zoomAfter;
        }
        EXPECT_TRUE(passedBetween(xs, xBefore, xAfter)) << xBefore << " to " << xAfter;
    }
    grab(QStringLiteral("systemview_animated_pan"));

    // A notch of the wheel during a fit: the fit ends at once, and the notch zooms from there.
    plane->settargetZoom(2);
    Q_EMIT manager->fitAllInView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->property("_animating").toBool(); }, 1000));
    const double fitted = plane->targetZoom();
    wheelNotches(1, QPoint(300, 300));
    EXPECT_FALSE(workspace->property("_animating").toBool());
    EXPECT_FALSE(SystemViewSceneState::instance()->animating());
    EXPECT_NEAR(plane->zoom(), fitted * 1.2, 1e-9);
    QTest::qWait(300);
    EXPECT_TRUE(settled()) << "no animation came back";
    EXPECT_EQ(stack->count(), 0) << "viewing edits nothing";
}

// An area brought into view (a new nested instance, an instance looked for) is centred beside the
// margins the window keeps free (its toolbar), even when it is in view already; a negative margin
// counts as 0.
TEST_F(SystemViewWindow, AnAreaBroughtIntoViewIsCentredBesideTheMargins)
{
    QQuickItem* workspace = findItem(viewItem, QStringLiteral("systemViewWorkspace"));
    ASSERT_TRUE(workspace);
    viewItem->setProperty("fitAreaLeftMargin", -30);
    EXPECT_DOUBLE_EQ(plane->fitAreaLeftMargin(), 0);
    viewItem->setProperty("fitAreaLeftMargin", 200);
    viewItem->setProperty("fitAreaTopMargin", 40);
    const QRectF area = a->geometry();
    ASSERT_TRUE(QRectF(0, 0, viewItem->width(), viewItem->height()).contains(area)) << "A is in view already";
    Q_EMIT manager->ensureAreaIsVisible(1.0, area);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !workspace->property("_animating").toBool() && std::abs(plane->zoom() - plane->targetZoom()) < 1e-9
               && std::abs(plane->originX() - plane->targetOriginX()) < 1e-9;
    }));
    const QPointF centre = plane->mapFromPlane(area.center().x(), area.center().y());
    EXPECT_NEAR(centre.x(), viewItem->width() / 2 + 200, 1e-6);
    EXPECT_NEAR(centre.y(), viewItem->height() / 2 + 40, 1e-6);
    const QImage image = grab(QStringLiteral("systemview_area_beside_the_margins"));
    const QPointF insideA = plane->mapFromPlane(a->x() + a->width() / 2, a->y() + a->height() - 6);
    EXPECT_FALSE(isBackground(image.pixel(insideA.toPoint()), palette.windowColor())) << "A is drawn there";
    viewItem->setProperty("fitAreaLeftMargin", 0);
    viewItem->setProperty("fitAreaTopMargin", 0);
}

// The moves of a drag on the background reach the plane summed up, at most once per 20 ms: moves
// that come at once make one call at once and one when the 20 ms are over.
TEST_F(SystemViewWindow, BackgroundDragsReachThePlaneSummedUp)
{
    QSignalSpy planeMoves(plane, &WorkspacePlane::targetOriginXChanged);
    const double x0 = plane->targetOriginX();
    const QPoint from(40, 560);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
    for (int i = 1; i <= 20; ++i)
        QTest::mouseMove(window.get(), from + QPoint(5 * i, 0), 0);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, from + QPoint(100, 0), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(plane->targetOriginX() - (x0 + 100)) < 1e-6; }));
    EXPECT_LE(planeMoves.count(), 3) << "20 moves in one go";
    EXPECT_EQ(stack->count(), 0);
}

// With the space bar held, a left drag anywhere over the workspace pans it, over an instance too,
// which stays where it is; let go, a drag on the instance moves it again. The workspace shows only
// its own interface (no plane, no animation or space flags, no drag signals of the background).
TEST_F(SystemViewWindow, TheSpaceBarHeldMakesADragOverAnInstancePan)
{
    QQuickItem* workspace = findItem(window->contentItem(), QStringLiteral("systemViewWorkspace"));
    ASSERT_NE(workspace, nullptr);
    const QMetaObject* meta = workspace->metaObject();
    for (const char* name : {"plane", "animating", "spaceHeld"})
        EXPECT_LT(meta->indexOfProperty(name), 0) << name;
    for (const char* name : {"backgroundDragStarted(double,double,int)", "backgroundDragged(double,double)",
                             "backgroundDragEnded(double,double)", "animatedTranslate(QVariant,QVariant)"})
        EXPECT_LT(meta->indexOfMethod(name), 0) << name;

    a->setz(b->z() + 1);
    const QPointF startA = a->position();
    const double x0 = plane->targetOriginX(), y0 = plane->targetOriginY();
    const QPoint from = plane->mapFromPlane(a->x() + a->width() / 2, a->y() + a->height() - 8).toPoint();
    QTest::keyPress(window.get(), Qt::Key_Space);
    drag(window.get(), from, from + QPoint(80, 40));
    QTest::keyRelease(window.get(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(plane->targetOriginX() - (x0 + 80)) < 1e-6; }))
        << plane->targetOriginX() - x0;
    EXPECT_NEAR(plane->targetOriginY(), y0 + 40, 1e-6);
    EXPECT_EQ(a->position(), startA) << "the instance stays";
    EXPECT_EQ(stack->count(), 0);
    grab(QStringLiteral("systemview_space_drag_panned"));

    const QPoint onA = plane->mapFromPlane(a->x() + a->width() / 2, a->y() + a->height() - 8).toPoint();
    drag(window.get(), onA, onA + QPoint(30, 0));
    EXPECT_NEAR(a->x(), startA.x() + 30, 1) << "without the space bar the drag moves the instance";
}

// Instances stack: a press on an instance that another covers brings it to the front (one undo
// step), a press on one that nothing covers changes nothing, and instances pasted into a view
// that has instances get their place at the top as they appear.
TEST_F(SystemViewWindow, APressBringsACoveredInstanceToTheFront)
{
    a->setcolor(SystemDocumentColor::RED);
    b->setcolor(SystemDocumentColor::BLUE);
    b->setposition(a->x() + a->width() * 0.55, a->y() + 30);
    b->setz(a->z() + 1);
    QQuickItem* itemB = instanceItem("B");
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(itemB->x() - b->x()) < 1e-9 && itemB->z() > instanceItem("A")->z(); }));
    stack->clear();
    const QPoint overlap = plane->mapFromPlane(a->x() + a->width() * 0.8, a->y() + a->height() - 8).toPoint();
    const QPoint ownA = plane->mapFromPlane(a->x() + a->width() * 0.25, a->y() + a->height() - 8).toPoint();
    const QPoint ownB = plane->mapFromPlane(b->x() + b->width() * 0.6, b->y() + b->height() - 8).toPoint();
    const QImage before = grab(QStringLiteral("systemview_stacked_b_in_front"));
    EXPECT_EQ(before.pixel(overlap), before.pixel(ownB)) << "B covers A";
    EXPECT_NE(before.pixel(ownA), before.pixel(ownB)) << "A and B are told apart";

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, ownA);
    EXPECT_GT(a->z(), b->z());
    EXPECT_EQ(stack->count(), 1) << "the raise is one undo step";
    ASSERT_TRUE(QTest::qWaitFor([&] { return instanceItem("A")->z() > itemB->z(); }));
    const QImage after = grab(QStringLiteral("systemview_stacked_a_in_front"));
    EXPECT_EQ(after.pixel(overlap), after.pixel(ownA)) << "A is drawn over B";

    const double raised = a->z();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, ownA);
    EXPECT_DOUBLE_EQ(a->z(), raised) << "nothing covers A now";
    EXPECT_EQ(stack->count(), 1);

    // Pasted: no z of their own at first (a view that has instances), the next one up once shown.
    manager->unselectAll();
    manager->selectInstance(b);
    manager->copy();
    XTestInput::moveTo(window.get(), QPoint(150, 450));
    manager->paste(window.get());
    ASSERT_EQ(view->rootInstance()->instances().size(), 3);
    SystemViewBaseInstance* pasted = view->rootInstance()->instances().at(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !std::isnan(pasted->z()); }));
    EXPECT_GT(pasted->z(), a->z());
    EXPECT_GT(pasted->z(), b->z());
}

// Two selected instances (A, then B), B lying on A, moved by a drag on either: both move, the other
// one raised first and then the dragged one, which ends on top (drawn over the other); the move is
// one undo step, after the raise of the dragged one when it lay below (a step of its own), and
// their undo puts back where they lay and their order.
TEST_F(SystemViewWindow, MovingSelectedInstancesKeepsTheirStacking)
{
    for (const char* pressed : {"A", "B"}) {
        SCOPED_TRACE(pressed);
        a->setcolor(SystemDocumentColor::RED);
        b->setcolor(SystemDocumentColor::BLUE);
        b->setposition(a->x() + a->width() * 0.55, a->y() + 30);
        b->setz(a->z() + 1);
        QQuickItem* itemA = instanceItem("A");
        QQuickItem* itemB = instanceItem("B");
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(itemB->x() - b->x()) < 1e-9 && itemB->z() > itemA->z(); }));
        manager->unselectAll();
        manager->selectInstance(a);
        manager->selectInstance(b, true);
        ASSERT_EQ(manager->selectedInstancesCount(), 2);
        stack->clear();
        const QPointF startA = a->position(), startB = b->position();
        const double zA = a->z(), zB = b->z();
        SystemViewBaseInstance* grabbed = QByteArray(pressed) == "A" ? a : b;
        const QPoint from = plane->mapFromPlane(grabbed->x() + grabbed->width() * 0.25, grabbed->y() + grabbed->height() - 8).toPoint();
        drag(window.get(), from, from + QPoint(60, 90));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isMoving(); }));
        const QPointF moved = a->position() - startA;
        EXPECT_GT(moved.x(), 30);
        EXPECT_GT(moved.y(), 45);
        EXPECT_EQ(b->position() - startB, moved) << "both moved together";
        SystemViewBaseInstance* under = grabbed == a ? static_cast<SystemViewBaseInstance*>(b) : a;
        EXPECT_GT(grabbed->z(), under->z()) << "the dragged one ends on top";
        const int steps = grabbed == a ? 2 : 1;
        EXPECT_EQ(stack->count(), steps) << "the raise of the one below, then the move";
        QQuickItem* grabbedItem = grabbed == a ? itemA : itemB;
        QQuickItem* underItem = grabbed == a ? itemB : itemA;
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(itemA->x() - a->x()) < 1e-9 && grabbedItem->z() > underItem->z(); }));
        const QPoint overlap = plane->mapFromPlane(a->x() + a->width() * 0.8, a->y() + a->height() - 8).toPoint();
        const QPoint ownA = plane->mapFromPlane(a->x() + a->width() * 0.25, a->y() + a->height() - 8).toPoint();
        const QPoint ownB = plane->mapFromPlane(b->x() + b->width() * 0.6, b->y() + b->height() - 8).toPoint();
        const QImage image = grab(QStringLiteral("systemview_moved_selection_by_%1").arg(QLatin1String(pressed)));
        EXPECT_EQ(image.pixel(overlap), image.pixel(grabbed == a ? ownA : ownB)) << "the dragged one is drawn over the other";
        EXPECT_NE(image.pixel(ownA), image.pixel(ownB)) << "A and B are told apart";

        for (int i = 0; i < steps; ++i)
            stack->undo();
        EXPECT_EQ(a->position(), startA);
        EXPECT_EQ(b->position(), startB);
        EXPECT_DOUBLE_EQ(a->z(), zA);
        EXPECT_DOUBLE_EQ(b->z(), zB);
    }
    // A tap on the covered one of the two alone selects it and brings it to the front.
    const QPoint ownA = plane->mapFromPlane(a->x() + a->width() * 0.25, a->y() + a->height() - 8).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, ownA);
    EXPECT_EQ(manager->selectedInstances(), QList<SystemViewBaseInstance*>({a}));
    EXPECT_GT(a->z(), b->z());
}

// An instance dragged alone by the mouse onto another is drawn over it: the drag raises it above
// its siblings when it starts, unless it lies above them already (the raise an undo step of its
// own before the move's); so does a resize by a handle. A locked instance is not raised.
TEST_F(SystemViewWindow, AnInstanceDraggedOntoAnotherIsDrawnOverIt)
{
    const struct {
        const char* dragged;
        bool wasBelow;
    } cases[] = {{"A", true}, {"B", false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.dragged);
        manager->unselectAll();
        a->setcolor(SystemDocumentColor::RED);
        b->setcolor(SystemDocumentColor::BLUE);
        b->setposition(a->x() + a->width() + 80, a->y());
        b->setz(a->z() + 1);
        QQuickItem* itemA = instanceItem("A");
        QQuickItem* itemB = instanceItem("B");
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(itemB->x() - b->x()) < 1e-9 && itemB->z() > itemA->z(); }));
        stack->clear();
        const QJsonObject before = json();
        SystemViewBaseInstance* dragged = QByteArray(row.dragged) == "A" ? a : b;
        SystemViewBaseInstance* other = dragged == a ? b : a;
        const double draggedZ = dragged->z(), otherZ = other->z();
        EXPECT_EQ(draggedZ < otherZ, row.wasBelow);
        // Pressed where nothing covers it, dropped half over the other.
        const QPointF grip(dragged->width() * 0.25, dragged->height() - 8);
        const QPointF target = other->position() + QPointF(other->width() * 0.45, 0);
        const QPoint from = plane->mapFromPlane(dragged->x() + grip.x(), dragged->y() + grip.y()).toPoint();
        const QPoint to = plane->mapFromPlane(target.x() + grip.x(), target.y() + grip.y()).toPoint();
        drag(window.get(), from, to);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isMoving(); }));
        EXPECT_NEAR(dragged->x(), target.x(), 2);
        EXPECT_NEAR(dragged->y(), target.y(), 2);
        EXPECT_GT(dragged->z(), other->z()) << "the dragged one lies above";
        EXPECT_DOUBLE_EQ(other->z(), otherZ);
        if (!row.wasBelow)
            EXPECT_DOUBLE_EQ(dragged->z(), draggedZ) << "the topmost is not raised";
        EXPECT_EQ(stack->count(), row.wasBelow ? 2 : 1) << "the raise, then the move";
        QQuickItem* draggedItem = instanceItem(row.dragged);
        QQuickItem* otherItem = dragged == a ? itemB : itemA;
        ASSERT_TRUE(QTest::qWaitFor([&] { return draggedItem->z() > otherItem->z(); }));
        const auto at = [&](SystemViewBaseInstance* instance, double part) {
            return plane->mapFromPlane(instance->x() + instance->width() * part, instance->y() + instance->height() - 8).toPoint();
        };
        const QPoint overlap = at(dragged, 0.25), ownDragged = at(dragged, 0.8), ownOther = at(other, 0.25);
        const QImage image = grab(QStringLiteral("systemview_dragged_%1_onto_the_other").arg(QLatin1String(row.dragged)));
        EXPECT_EQ(image.pixel(overlap), image.pixel(ownDragged)) << "the dragged one is drawn over";
        EXPECT_NE(image.pixel(ownDragged), image.pixel(ownOther)) << "the two are told apart";

        while (stack->canUndo())
            stack->undo();
        EXPECT_EQ(json(), before) << "the undo puts back its place and its z";
    }

    // A resize by a handle of the one below raises it too.
    ASSERT_TRUE(XTestInput::available());
    manager->unselectAll();
    b->setposition(a->x(), a->y() + a->height() + 60);
    b->setz(a->z() + 1);
    manager->selectInstance(a);
    QQuickItem* itemA = instanceItem("A");
    const QString bottomRight = QStringLiteral("resizeHandle_%1").arg(int(QQuickItem::BottomRight));
    QQuickItem* handle = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (handle = findItem(itemA, bottomRight)) && handle->isVisible(); }));
    stack->clear();
    const double width = a->width();
    XTestInput::drag(window.get(), centreInScene(handle), centreInScene(handle) + QPoint(30, 10));
    EXPECT_NEAR(a->width(), width + 30, 2);
    EXPECT_GT(a->z(), b->z()) << "resized, it lies above";
    EXPECT_EQ(stack->count(), 2) << "the raise, then the resize";
}

// The grid's dots lie one spacing of 40 times the zoom apart and fade as the view zooms out: wholly
// drawn at a zoom of 1 and more, gone at 0.2 and less, in between as much as the zoom is above 0.2.
TEST_F(SystemViewWindow, TheGridFadesAsTheViewZoomsOut)
{
    const QColor background = palette.windowColor();
    const QColor dot(0x6d, 0x6f, 0x78);
    const double fullContrast = std::abs(dot.red() - background.red()) + std::abs(dot.green() - background.green())
                                + std::abs(dot.blue() - background.blue());
    const struct {
        double zoom;
        double contrast; // of the most visible dot pixel, as a share of the dot colour's
        int pitch;       // between dot columns, 0 for no dots
    } cases[] = {{1.0, 1.0, 40}, {0.6, 0.5, 24}, {0.3, 0.125, 12}, {0.2, 0.0, 0}, {0.1, 0.0, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.zoom);
        plane->settargetOriginX(0);
        plane->settargetOriginY(0);
        plane->settargetZoom(row.zoom);
        const QImage image = grab(QStringLiteral("systemview_grid_at_zoom_%1").arg(row.zoom));
        // An empty strip under A, left of B (at any of these zooms).
        const QRect strip(0, 470, 240, 120);
        double strongest = 0;
        QList<int> columns;
        for (int x = strip.left(); x <= strip.right(); ++x) {
            double strongestInColumn = 0;
            for (int y = strip.top(); y <= strip.bottom(); ++y) {
                const QColor c(image.pixel(x, y));
                const double contrast = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                                        + std::abs(c.blue() - background.blue());
                strongestInColumn = std::max(strongestInColumn, contrast);
            }
            strongest = std::max(strongest, strongestInColumn);
            if (strongestInColumn > 0.6 * row.contrast * fullContrast && strongestInColumn > 6
                && (columns.isEmpty() || x - columns.last() > 3))
                columns << x;
        }
        EXPECT_NEAR(strongest / fullContrast, row.contrast, 0.08);
        if (row.pitch == 0) {
            EXPECT_TRUE(columns.isEmpty());
            continue;
        }
        ASSERT_GE(columns.size(), 2);
        for (qsizetype i = 1; i < columns.size(); ++i)
            EXPECT_NEAR(columns[i] - columns[i - 1], row.pitch, 1) << "columns " << columns[i - 1] << " and " << columns[i];
    }
    plane->settargetZoom(1);
}

namespace {

// How sharp the edges of a part of an image are, whatever its scale: over the rows that cross an
// edge, the mean of the row's strongest step between horizontal neighbours, over the part's range
// of lightness (about 1 for edges one pixel wide, a third for edges spread over three pixels).
double edgeSharpness(const QImage& image, const QRect& part)
{
    const QRect r = part.intersected(image.rect());
    int lightest = 0, darkest = 255;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
    }
    const double range = lightest - darkest;
    double sum = 0;
    int rows = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int strongest = 0;
        for (int x = r.left(); x < r.right(); ++x)
            strongest = std::max(strongest, std::abs(qGray(image.pixel(x + 1, y)) - qGray(image.pixel(x, y))));
        if (strongest > 0.15 * range) {
            sum += strongest / range;
            ++rows;
        }
    }
    return rows > 0 ? sum / rows : 0;
}

} // namespace

// Zoomed in three times with the wheel, an instance's texts and edges are drawn for the screen, as
// sharp as at zoom 1, not as a picture of zoom 1 made bigger.
TEST_F(SystemViewWindow, TextsInsideInstancesStaySharpWhenZoomedIn)
{
    // A alone, in the middle of the window.
    b->setposition(3000, 3000);
    const QPoint middle(450, 300);
    a->setposition(middle.x() - a->width() / 2, middle.y() - a->height() / 2);
    QQuickItem* item = instanceItem(QStringLiteral("A"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(centreInScene(item).x() - middle.x()) <= 1; }));
    // Its header: the painted name, class and icon, above the IO names.
    const auto header = [&] {
        return item->mapRectToScene(QRectF(0, 0, item->width(), 0.45 * item->height())).toAlignedRect().intersected(QRect(0, 0, 900, 600));
    };
    const QImage atOne = grab(QStringLiteral("systemview_text_zoom_1"));
    const double sharpAtOne = edgeSharpness(atOne, header());

    for (int notch = 0; notch < 6; ++notch) {
        QWheelEvent wheel(middle, window->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &wheel);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(plane->zoom() - std::pow(1.2, 6)) < 1e-6; }));
    QTest::qWait(100);
    const QImage atThree = grab(QStringLiteral("systemview_text_zoom_3"));
    const QRect part = header();
    ASSERT_GT(part.width(), 2.5 * a->width()) << "A is drawn three times bigger";
    const double sharpAtThree = edgeSharpness(atThree, part);
    EXPECT_GT(sharpAtOne, 0.5) << "the texts at zoom 1 have crisp edges";
    EXPECT_GT(sharpAtThree, 0.7 * sharpAtOne) << "zoom 1: " << sharpAtOne << ", zoom 3: " << sharpAtThree;
}

// Far out a class instance is a plain block: its look (the painted body, its IO columns) is not
// made; zoomed in again, a look is made anew, painted at its size, and shows as the first one did.
TEST_F(SystemViewWindow, AnInstanceFarOutHasNoLookUntilZoomedIn)
{
    const auto lookOf = [this] {
        QQuickItem* item = instanceItem(QStringLiteral("A"));
        return item ? findItem<SystemViewInstancePainter>(item, QStringLiteral("instanceLook")) : nullptr;
    };
    QPointer<SystemViewInstancePainter> look = lookOf();
    ASSERT_TRUE(look);
    const QSize full(qRound(look->width()), qRound(look->height()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return look->textureSize() == full; }));
    const auto shown = [&](const QString& name, QQuickItem* item) {
        const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
        return grab(name).copy(area);
    };
    const QImage before = shown(QStringLiteral("systemview_look_before_far_out"), look);
    const auto zoomTo = [&](double zoom) {
        plane->settargetZoom(zoom);
        return QTest::qWaitFor([&] { return std::abs(plane->zoom() - zoom) < 1e-6; });
    };
    ASSERT_TRUE(zoomTo(0.3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return look.isNull(); })) << "far out, the look is gone";
    EXPECT_FALSE(lookOf());
    EXPECT_FALSE(ioItem(QStringLiteral("A"), QStringLiteral("io_in_in")));
    // What shows instead: the block, in the instance's place, over the view's background.
    QQuickItem* frame = instanceItem(QStringLiteral("A"));
    ASSERT_TRUE(frame);
    const QImage block = shown(QStringLiteral("systemview_look_far_out"), frame);
    EXPECT_FALSE(isBackground(block.pixel(block.width() / 2, block.height() / 2), palette.windowColor()))
        << "the block is drawn";
    ASSERT_TRUE(zoomTo(1));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        look = lookOf();
        return look && look->textureSize() == full;
    })) << "zoomed in, the look is made again at its size";
    EXPECT_TRUE(ioItem(QStringLiteral("A"), QStringLiteral("io_in_in")));
    QTest::qWait(100);
    const QImage after = shown(QStringLiteral("systemview_look_back_from_far_out"), look);
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x)
            differing += after.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    }
    EXPECT_LT(differing, after.width() * after.height() / 50) << "the look shows again as it did";
}

namespace {

// The distance between two colours (the sum of their channels' differences).
int colourDistance(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green())
           + std::abs(qBlue(pixel) - colour.blue());
}

// The distance to a colour of the pixel of a small area nearest to it.
int nearestIn(const QImage& image, const QRect& area, const QColor& colour)
{
    int nearest = 3 * 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            nearest = std::min(nearest, colourDistance(image.pixel(x, y), colour));
    }
    return nearest;
}

} // namespace

// What a view of many instances makes only for those that need it appears once it is wanted: a
// hovered tool lights its border; a selected instance gets its frame, its handles (which resize
// it) and its buttons, and loses them again once unselected.
TEST_F(SystemViewWindow, PartsMadeOnlyWhenWantedAppearAndWork)
{
    ASSERT_TRUE(XTestInput::available());
    BaseArbeloSystemViewToolPlugin* plugin = PluginManager::instance()->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::SPLITTER);
    ASSERT_TRUE(plugin);
    const QString uuid = handler->createInstanceFromPlugin(view, view->rootInstance(), QPointF(150, 420), false, plugin,
                                                           false, QJsonObject());
    auto* splitter = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(uuid));
    ASSERT_TRUE(splitter);
    QQuickItem* tool = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        tool = instanceItem(splitter->name());
        return tool && findItem(tool, QStringLiteral("splitterGlyph"));
    }));
    stack->clear();

    // (The themes draw a hovered tool's border in its plain colour: a colour of the test's shows
    // the hover.)
    QQmlComponent themeReader(&SystemViewTest::registeredEngine());
    themeReader.setData("import QtQuick\nimport Arbelo.SystemView\nQtObject { readonly property var palette: SystemViewTheme.palette }",
                        QUrl(QStringLiteral("qrc:/systemviewwindow_test_theme.qml")));
    const std::unique_ptr<QObject> reader(themeReader.create());
    QObject* theme = reader ? reader->property("palette").value<QObject*>() : nullptr;
    ASSERT_TRUE(theme) << themeReader.errorString().toStdString();
    const QColor lit(255, 0, 255);
    const std::shared_ptr<void> restoreTheme(nullptr, [theme, colour = theme->property("toolHoveredBorderColor")](void*) {
        theme->setProperty("toolHoveredBorderColor", colour);
    });
    theme->setProperty("toolHoveredBorderColor", lit);

    // The top of the splitter's ring.
    const QRect ring = tool->mapRectToScene(QRectF(0, 0, tool->width(), tool->height())).toAlignedRect();
    const QRect ringTop(ring.center().x(), ring.top() - 1, 1, 4);
    XTestInput::moveTo(window.get(), QPoint(860, 560));
    const QImage unhovered = grab(QStringLiteral("systemview_tool_unhovered"));
    EXPECT_GT(nearestIn(unhovered, ringTop, lit), 40);
    EXPECT_LT(nearestIn(unhovered, ringTop, palette.toolDefaultBorderColor()), 40);
    XTestInput::moveTo(window.get(), ring.center() + QPoint(0, -ring.height() / 4));
    QQuickItem* toolView = findItem(tool, QStringLiteral("instanceView"));
    ASSERT_TRUE(toolView);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toolView->property("hovered").toBool(); }));
    const QImage hovered = grab(QStringLiteral("systemview_tool_hovered"));
    EXPECT_LT(nearestIn(hovered, ringTop, lit), 40)
        << "the hovered tool lights its border";

    // Unselected, A has no frame, handles or buttons; selected, it has them, drawn.
    QQuickItem* itemA = instanceItem(QStringLiteral("A"));
    const QString bottomRight = QStringLiteral("resizeHandle_%1").arg(int(QQuickItem::BottomRight));
    for (const QString& part : {QStringLiteral("selectionFrame"), bottomRight, QStringLiteral("actionsOverlay")})
        EXPECT_FALSE(findItem(itemA, part)) << part.toStdString();
    const QImage plain = grab(QStringLiteral("systemview_instance_unselected"));
    xClick(window.get(), findItem(itemA, QStringLiteral("instanceView")));
    ASSERT_TRUE(a->selected());
    QQuickItem* handle = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        handle = findItem(itemA, bottomRight);
        return handle && handle->isVisible() && findItem(itemA, QStringLiteral("selectionFrame"))
               && findItem(itemA, QStringLiteral("paletteButton"));
    }));
    const QImage selected = grab(QStringLiteral("systemview_instance_selected"));
    const QPoint handleAt = centreInScene(handle);
    EXPECT_LT(colourDistance(selected.pixel(handleAt), palette.selectionColor()), 30) << "the handle is drawn";
    EXPECT_TRUE(isBackground(plain.pixel(handleAt), palette.windowColor())) << "where nothing was drawn before";
    const QRect frameA = itemA->mapRectToScene(QRectF(0, 0, itemA->width(), itemA->height())).toAlignedRect();
    EXPECT_LT(nearestIn(selected, QRect(frameA.left() - 4, frameA.center().y(), 4, 1), palette.selectionColor()), 30)
        << "the selection frame is drawn left of A";
    QQuickItem* buttons = findItem(itemA, QStringLiteral("actionsOverlay"));
    ASSERT_TRUE(buttons);
    EXPECT_LT(buttons->mapToScene(QPointF(0, buttons->height())).y(), frameA.top()) << "the buttons lie above A";

    const double width = a->width(), height = a->height();
    // (above its siblings, the splitter too: the resize raises nothing)
    a->setz(1000);
    XTestInput::drag(window.get(), handleAt, handleAt + QPoint(40, 30));
    EXPECT_NEAR(a->width(), width + 40, 2);
    EXPECT_NEAR(a->height(), height + 30, 2);
    EXPECT_EQ(stack->count(), 1) << "one undo step";

    manager->unselectAll();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !findItem(itemA, QStringLiteral("selectionFrame")) && !findItem(itemA, bottomRight)
               && !findItem(itemA, QStringLiteral("actionsOverlay"));
    })) << "unselected, they go";
    grab(QStringLiteral("systemview_instance_unselected_again"));
}

#include "systemviewwindow_test.moc"
