// Speed of the toolkit's geometry: triangulating a 100,000-point polyline, and building 1,000
// shapes (vertex computation at polish, then scene-graph nodes). With an X server (DISPLAY set,
// e.g. through tests/render/run_with_xvfb.sh) it also times frames of a window holding 1,000
// static shapes. Prints one line per measurement: the median of several runs after a warm-up.
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGNode>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "ZkBenchTiming.h"
#include "graphics/ZkTriangulationHelpers.h"
#include "graphics/shapes/ZkCubicBezierCurves.h"
#include "graphics/shapes/ZkPieSlice.h"
#include "graphics/shapes/ZkRectangle.h"
#include "graphics/shapes/ZkRectangularBubbleShape.h"
#include "graphics/shapes/ZkTriangles.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polish and paint of a shape, as the scene graph runs them, reachable from here.
template <typename Shape>
struct Driven : Shape
{
    void polishNow() { this->updatePolish(); }
    // Passes no node data, so Shape must not read the second argument.
    QSGNode* paint(QSGNode* old) { return this->updatePaintNode(old, nullptr); }
};

// The closures hold plain pointers, so they may run only while the shapes live. Shapes built
// without a parent are owned by items, which stays empty otherwise.
struct Built
{
    std::vector<std::unique_ptr<QQuickItem>> items;
    std::vector<std::function<void()>> polish;
    std::vector<std::function<QSGNode*()>> paint;
};

// Places shape i in a grid of 40 columns, 25 apart: i = 83 goes to column 3, row 2, at (75, 50).
// The last, 999, sits at (975, 600) and ends at 618, inside the 640-high window used further down.
template <typename Shape>
Shape* add(Built& built, QQuickItem* parent, int i)
{
    auto* shape = new Driven<Shape>();
    shape->setParentItem(parent);
    shape->setPosition(QPointF((i % 40) * 25, (i / 40) * 25));
    shape->setSize(QSizeF(22, 18));
    if (!parent)
        built.items.emplace_back(shape);
    built.polish.push_back([shape] { shape->polishNow(); });
    // A null old node makes each call build a new node, which the caller must delete.
    built.paint.push_back([shape] { return shape->paint(nullptr); });
    return shape;
}

// 1,000 shapes of the kinds an editor view shows most: rounded rectangles with a border and a
// glow, bubbles, triangles, pie slices and curves.
Built buildShapes(QQuickItem* parent)
{
    Built built;
    for (int i = 0; i < 1000; ++i) {
        switch (i % 5) {
        case 0: {
            auto* r = add<ZkRectangle>(built, parent, i);
            r->setradius(5);
            r->border()->setwidth(1);
            r->setfuzzyRadius(4);
            break;
        }
        case 1:
            add<ZkRectangularBubbleShape>(built, parent, i)->setradius(4);
            break;
        case 2:
            add<ZkIsoscelesTriangle>(built, parent, i)->setfuzzyRadius(2);
            break;
        case 3:
            add<ZkPieSlice>(built, parent, i)->setsweepAngle(250);
            break;
        default: {
            auto* c = add<ZkTwoStrokesCubicBezierCurve>(built, parent, i);
            // The points include the grid offset: i = 4 gives o = (100, 0), so the curve runs from
            // (100, 0) to (122, 0), as wide as the shape.
            const QPointF o((i % 40) * 25, (i / 40) * 25);
            c->setfirstPoint(o);
            c->setfirstControlPoint(o + QPointF(8, 20));
            c->setsecondControlPoint(o + QPointF(14, -20));
            c->setsecondPoint(o + QPointF(22, 0));
            c->setstrokeWidth(2);
            c->setouterStrokeWidth(1);
            break;
        }
        }
    }
    return built;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to precede QGuiApplication, which picks its platform plugin on construction. A
    // QT_QPA_PLATFORM set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QList<QPointF> polyline;
    polyline.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        polyline.append(QPointF(i * 2.0, 40 * std::sin(i * 0.05)));
    zkReport("thick polyline, 100,000 points, triangles (width 4, round caps)", zkMedianMs(5, [&] {
               ZkTriangulationHelpers::computeVerticesForPolyline(polyline, 4, Qt::RoundCap, 4);
           }));
    zkReport("thick polyline, 100,000 points, triangle strip", zkMedianMs(5, [&] {
               ZkTriangulationHelpers::computeVerticesForPolyline(polyline, 4, Qt::FlatCap, 5);
           }));
    // 100,000 points are more than the 65,536 vertices that 16-bit indices can address.
    zkReport("indexed polyline, 100,000 points (32-bit indices)", zkMedianMs(5, [&] {
               ZkTriangulationHelpers::computeGeometryForDashedPolyline(polyline, 4, QString(), 0, Qt::FlatCap, 1, 1,
                                                                        false);
           }));
    QList<QPointF> contour;
    for (int i = 0; i < 100000; ++i) {
        const double a = 2 * M_PI * i / 100000;
        contour.append(QPointF(5000 * std::cos(a), 3000 * std::sin(a)));
    }
    // The loop stops one step short of the full turn. Repeating the first point closes the contour
    // exactly, where computing the point at 2 pi would leave a rounding error; the list then has
    // 100,001 points.
    contour.append(contour.first());
    zkReport("offset band of a closed 100,000-point contour (exterior, 2 px)", zkMedianMs(5, [&] {
               ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(contour, 2, true);
           }));
    QList<QPointF> dashedLine = polyline.mid(0, 10000);
    zkReport("dashed polyline, 10,000 points, stroked and triangulated", zkMedianMs(3, [&] {
               ZkTriangulationHelpers::computeGeometryForDashedPolyline(dashedLine, 2, QStringLiteral("6 3"), 0,
                                                                        Qt::FlatCap, 1, 1, false);
           }));

    // The returned Built is destroyed inside the timed call, so the figure includes deleting the
    // shapes.
    zkReport("1,000 shapes: create and set properties", zkMedianMs(5, [] { buildShapes(nullptr); }));
    // Polish alone, by subtraction: the median of build, polish and delete minus the median of
    // build and delete, for instance 30 - 22 = 8 ms. Each run builds new shapes, so each shape is
    // polished once.
    zkReport("1,000 shapes: compute vertices (polish)", zkMedianMs(5, [] {
               Built built = buildShapes(nullptr);
               const auto start = Clock::now();
               for (auto& polish : built.polish)
                   polish();
               (void)start;
           }) - zkMedianMs(5, [] { buildShapes(nullptr); }));
    {
        Built built = buildShapes(nullptr);
        // Painting uses the vertices computed at polish, so this has to come first; it stays
        // outside the timing.
        for (auto& polish : built.polish)
            polish();
        zkReport("1,000 shapes: build scene-graph nodes (first paint)", zkMedianMs(5, [&] {
                   // Frees the nodes at the end of each run, within the measured time.
                   std::vector<std::unique_ptr<QSGNode>> nodes;
                   for (auto& paint : built.paint)
                       nodes.emplace_back(paint());
               }));
    }

    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QQuickWindow window;
        window.resize(1000, 640);
        window.show();
        Built built = buildShapes(window.contentItem());
        // With a single run zkMedianMs() skips its warm-up call, so this times the very first
        // grab.
        const double first = zkMedianMs(1, [&] { window.grabWindow(); });
        zkReport("window with 1,000 shapes: first frame (polish, nodes, render)", first);
        double gui = 0;
        int frames = 0;
        Clock::time_point syncStart;
        // Direct, because with a threaded render loop these signals come from the render thread,
        // and a queued slot would read the clock too late. The GUI thread is blocked meanwhile, so
        // gui and frames need no lock. Connecting after the first grab keeps that frame out of the
        // sum.
        QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window,
                         [&] { syncStart = Clock::now(); }, Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window, [&] {
            gui += std::chrono::duration<double, std::milli>(Clock::now() - syncStart).count();
            ++frames;
        }, Qt::DirectConnection);
        const double frame = zkMedianMs(20, [&] { window.grabWindow(); });
        zkReport("window with 1,000 static shapes: whole frame (Mesa llvmpipe)", frame);
        // A mean, unlike the medians above, which also takes in the untimed warm-up grab. The test
        // avoids a division by zero when no frame was synchronised.
        zkReport("window with 1,000 static shapes: synchronisation per frame", frames ? gui / frames : 0);
    }
    return 0;
}
