// Headless checks of the shapes' vertex computation and scene-graph nodes: the lists that
// _computeVertices builds and what updatePaintNode writes, called directly.
#include <gtest/gtest.h>

#include <QSGFlatColorMaterial>
#include <QSignalSpy>
#include <QtMath>

#include "ZkGeometryTestSupport.h"
#include "ZkQuickTestSupport.h"
#include "graphics/shapes/ZkCubicBezierCurves.h"
#include "graphics/shapes/ZkLine.h"
#include "graphics/shapes/ZkPieSlice.h"
#include "graphics/shapes/ZkQSGQPainterPathGeometryNode.h"
#include "graphics/shapes/ZkRectangle.h"
#include "graphics/shapes/ZkRectangularBubbleShape.h"
#include "graphics/shapes/ZkShapeNodes.h"
#include "graphics/shapes/ZkTriangles.h"

using namespace zkgeom;

namespace {

// Opens the protected state of a shape to the tests.
template <typename Shape>
struct ShapeProbe : Shape
{
    using Shape::_computeVertices;
    using Shape::_path;
    using Shape::updatePolish;
    QSGNode* paint(QSGNode* old = nullptr) { return this->updatePaintNode(old, nullptr); }
    void sized(double w, double h)
    {
        this->setSize(QSizeF(w, h));
        this->updatePolish();
    }
};

struct ProbedRect : ShapeProbe<ZkRectangle>
{
    using ZkAbstractRectangle::_borderVertices;
    using ZkAbstractRectangle::_borderAntialiasingVertices;
    using ZkAbstractRectangle::_center;
    using ZkAbstractRectangle::_contour;
    using ZkAbstractRectangle::_fillAntialiasingVertices;
    using ZkAbstractRectangle::_fuzzyVertices;
};
struct ProbedBubble : ShapeProbe<ZkRectangularBubbleShape>
{
    using ZkAbstractRectangle::_center;
    using ZkAbstractRectangle::_contour;
    using ZkAbstractRectangle::_fuzzyVertices;
};
struct ProbedIso : ShapeProbe<ZkIsoscelesTriangle>
{
    using ZkAbstractTriangleBase::_fuzzyVertices;
    using ZkAbstractTriangleBase::_vertices;
};
struct ProbedRight : ShapeProbe<ZkRightTriangle>
{
    using ZkAbstractTriangleBase::_fuzzyVertices;
    using ZkAbstractTriangleBase::_vertices;
};
struct ProbedPie : ShapeProbe<ZkPieSlice>
{
    using ZkAbstractPieSlice::_fillAntialiasingVertices;
    using ZkAbstractPieSlice::_fillVertices;
    using ZkAbstractPieSlice::_fuzzyVertices;
};
struct ProbedCurve : ShapeProbe<ZkCubicBezierCurve>
{
    using ZkAbstractSimpleCubicBezierCurve::_fuzzyVertices;
    using ZkAbstractSimpleCubicBezierCurve::_strokeAntialiasingVertices;
    using ZkAbstractSimpleCubicBezierCurve::_strokeTriangleSet;
    using ZkAbstractCubicBezierCurve::_computeRawBoundingBox;
};
struct ProbedTwoStrokes : ShapeProbe<ZkTwoStrokesCubicBezierCurve>
{
    using ZkAbstractTwoStrokesCubicBezierCurve::_outerStrokeInnerAntialiasingVertices;
    using ZkAbstractTwoStrokesCubicBezierCurve::_outerStrokeVertices;
    using ZkAbstractTwoStrokesCubicBezierCurve::_strokeAntialiasingVertices;
    using ZkAbstractTwoStrokesCubicBezierCurve::_strokeVertices;
};
struct ProbedLine : ZkLine
{
    QSGNode* paint(QSGNode* old = nullptr) { return updatePaintNode(old, nullptr); }
};

int nodeVertexCount(const QSGGeometryNode& node)
{
    return node.geometry()->vertexCount();
}

// The positions of a node's triangles, in order (through its indices when it has some).
QList<QPointF> nodePositions(const QSGGeometryNode& node)
{
    QList<QPointF> out;
    const QSGGeometry* g = node.geometry();
    const bool indexed = g->indexCount() > 0;
    for (int k = 0; k < (indexed ? g->indexCount() : g->vertexCount()); ++k) {
        const int i = !indexed ? k
                      : g->indexType() == QSGGeometry::UnsignedShortType ? int(g->indexDataAsUShort()[k])
                                                                          : int(g->indexDataAsUInt()[k]);
        if (g->sizeOfVertex() == int(sizeof(QSGGeometry::Point2D)))
            out.append(QPointF(g->vertexDataAsPoint2D()[i].x, g->vertexDataAsPoint2D()[i].y));
        else
            out.append(QPointF(g->vertexDataAsColoredPoint2D()[i].x, g->vertexDataAsColoredPoint2D()[i].y));
    }
    return out;
}

} // namespace

TEST(Shapes, RectangleOutlinesAndBands)
{
    struct Case {
        const char* name;
        double w, h, radius, fuzzy;
        bool antialiasing;
        qsizetype contour, fillBand;
    };
    const Case cases[] = {
        {"worked count", 100, 50, 10, 0, true, 25, 144},
        {"minimum arc", 100, 50, 1, 0, true, 4 * 2 + 4 * 1 + 1, 4 * 6 + 4 * 2 * 6},
        {"plain, no fill band", 100, 50, 0, 0, true, 5, 0},
        {"antialiasing off", 100, 50, 10, 0, false, 25, 0},
        {"zero width, fuzzy", 0, 50, 0, 10, true, 0, 0},
        {"zero width, nothing", 0, 50, 0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbedRect r;
        r.setAntialiasing(c.antialiasing);
        r.setradius(c.radius);
        r.setfuzzyRadius(c.fuzzy);
        r.sized(c.w, c.h);
        EXPECT_EQ(r._contour.size(), c.contour);
        EXPECT_EQ(r._fillAntialiasingVertices.size(), c.fillBand);
        EXPECT_EQ(r._fuzzyVertices.isEmpty(), c.fuzzy == 0);
        if (!r._contour.isEmpty()) {
            EXPECT_EQ(r._contour.first(), r._contour.last());
        }
        EXPECT_EQ(r._center, QPointF(c.w / 2, c.h / 2));
    }

    // a stadium: radius 40 on 100 x 50 becomes 25 everywhere, the sides are single points
    ProbedRect stadium;
    stadium.setradius(40);
    stadium.sized(100, 50);
    EXPECT_TRUE(stadium._contour.contains(QPointF(100, 25)));
    EXPECT_TRUE(stadium._contour.contains(QPointF(0, 25)));
    EXPECT_FALSE(stadium._path.contains(QPointF(1, 1)));
    EXPECT_TRUE(stadium._path.contains(QPointF(50, 25)));

    // an inner fuzzy band is limited to half the smaller side
    ProbedRect deep;
    deep.setfuzzyRadius(-500);
    deep.sized(100, 50);
    bool sawLeft = false, sawRight = false;
    for (const auto& [p, far] : deep._fuzzyVertices) {
        if (far) {
            EXPECT_TRUE(near(p, {25, 25}) || near(p, {75, 25})) << p.x() << ", " << p.y();
            sawLeft = sawLeft || near(p, {25, 25});
            sawRight = sawRight || near(p, {75, 25});
        }
    }
    EXPECT_TRUE(sawLeft && sawRight);

    // the border lies inside the outline, its band whatever its colour
    ProbedRect framed;
    framed.border()->setwidth(4);
    framed.border()->setcolor(Qt::transparent);
    framed.sized(40, 20);
    const QList<QPointF> border = positions(framed._borderVertices);
    EXPECT_TRUE(covers(border, {20, 2}));
    EXPECT_FALSE(covers(border, {20, 6}));
    EXPECT_FALSE(covers(border, {20, -1}));
    EXPECT_FALSE(framed._borderAntialiasingVertices.isEmpty());
}

TEST(Shapes, RectangleRadiiBorderAndColourSignals)
{
    ProbedRect r;
    QSignalSpy radius(&r, &ZkAbstractRectangle::radiusChanged);
    QSignalSpy topLeft(&r, &ZkAbstractRectangle::topLeftRadiusChanged);
    r.setradius(10);
    r.settopLeftRadius(4);
    r.setradius(20);
    EXPECT_EQ(r.topRightRadius(), 20);
    EXPECT_EQ(r.topLeftRadius(), 4);
    r.resettopLeftRadius();
    EXPECT_EQ(r.topLeftRadius(), 20);
    EXPECT_EQ(topLeft.count(), 3); // 10, 4, then 20 on reset
    r.setradius(20);
    EXPECT_EQ(radius.count(), 2);
    r.setradius(-5);
    EXPECT_EQ(r.radius(), 0);
    r.settopRightRadius(r.topRightRadius()); // same value: no signal, but the corner is now set
    r.setradius(7);
    EXPECT_EQ(r.topRightRadius(), 0);

    ZkBorder* b = r.border();
    EXPECT_EQ(b, r.border());
    b->setwidth(-3);
    EXPECT_EQ(b->width(), 0);
    EXPECT_FALSE(b->isValid());
    b->setwidth(2);
    EXPECT_TRUE(b->isValid());
    QSignalSpy both(b, &ZkBorder::updateMaterialsAndGeometryNodes);
    QSignalSpy materials(b, &ZkBorder::updateMaterials);
    b->setcolor(Qt::transparent);
    EXPECT_FALSE(b->isValid());
    b->setcolor(Qt::red);
    b->setcolor(Qt::blue);
    EXPECT_EQ(both.count(), 2);
    EXPECT_EQ(materials.count(), 1);
}

TEST(Shapes, FlatPaintingWritesPremultipliedBandsInDrawingOrder)
{
    ProbedRect r;
    r.setcolor(QColor(255, 0, 0, 128));
    r.setfuzzyRadius(8);
    r.sized(40, 20);
    std::unique_ptr<QSGNode> node(r.paint());
    auto* fuzzyNode = static_cast<ZkQSGFuzzyNode*>(node.get());
    EXPECT_EQ(fuzzyNode->firstChild(), &fuzzyNode->_fuzzyNode);
    EXPECT_EQ(nodeVertexCount(fuzzyNode->_fillNode), 3 * 5);
    EXPECT_EQ(static_cast<QSGFlatColorMaterial*>(fuzzyNode->_fillNode.material())->color(), QColor(255, 0, 0, 128));
    EXPECT_EQ(nodeVertexCount(fuzzyNode->_borderNode), 0);
    const QSGGeometry::ColoredPoint2D* fuzzy = fuzzyNode->_fuzzyNode.geometry()->vertexDataAsColoredPoint2D();
    ASSERT_GT(nodeVertexCount(fuzzyNode->_fuzzyNode), 0);
    // fuzzy colour black at alpha 55: premultiplied (0, 0, 0, 55); far side transparent
    bool sawNear = false, sawFar = false;
    for (int i = 0; i < nodeVertexCount(fuzzyNode->_fuzzyNode); ++i) {
        sawNear = sawNear || (fuzzy[i].a == 55);
        sawFar = sawFar || (fuzzy[i].a == 0);
    }
    EXPECT_TRUE(sawNear && sawFar);

    // an inner fuzzy band goes above everything and repeats the fill band in its colour
    r.setfuzzyRadius(-8);
    r.updatePolish();
    r.paint(node.get());
    EXPECT_EQ(fuzzyNode->lastChild(), &fuzzyNode->_fuzzyNode);
    EXPECT_EQ(nodeVertexCount(fuzzyNode->_fuzzyNode), r._fuzzyVertices.size() + r._fillAntialiasingVertices.size());

    // a transparent fill sends no fill vertices; the fuzzy band stays
    r.setcolor(Qt::transparent);
    r.paint(node.get());
    EXPECT_EQ(nodeVertexCount(fuzzyNode->_fillNode), 0);
    EXPECT_EQ(nodeVertexCount(fuzzyNode->_fillAntialiasingNode), 0);
    EXPECT_GT(nodeVertexCount(fuzzyNode->_fuzzyNode), 0);

    // band colour of a half-transparent red: (128, 0, 0, 128)
    const auto c = ZkSGWriter::premultiplied(QColor(255, 0, 0, 128));
    EXPECT_EQ(c, (std::array<uchar, 4>{128, 0, 0, 128}));
    EXPECT_EQ(ZkSGWriter::premultiplied(QColor()), (std::array<uchar, 4>{0, 0, 0, 0}));

    ZkQSGFuzzyNode moved;
    moved.setFuzzyContourIsBelowFill(false);
    moved.setFuzzyContourIsBelowFill(false);
    EXPECT_EQ(moved.lastChild(), &moved._fuzzyNode);
    EXPECT_EQ(moved.childCount(), 5);
}

TEST(Shapes, SmoothShadingColoursFollowThePosition)
{
    ShapeProbe<ZkSmoothShadingRectangle> r;
    r.settopLeftColor(Qt::red);
    r.settopRightColor(Qt::green);
    r.setbottomRightColor(Qt::blue);
    r.setbottomLeftColor(Qt::black);
    r.sized(40, 20);
    EXPECT_EQ(r._computeColorAtUV(0.5, 0.5), QColor(64, 64, 64));
    EXPECT_EQ(r._computeColorAtXY({40, 0}), QColor(Qt::green));
    std::unique_ptr<QSGNode> node(r.paint());
    auto* g = static_cast<QSGGeometryNode*>(node.get());
    EXPECT_EQ(g->geometry()->vertexCount(), 3 * 5);

    ShapeProbe<ZkSmoothShadingRightTriangle> t;
    t.settopLeftColor(Qt::red);
    t.settopRightColor(QColor(0, 0, 255));
    t.setbottomLeftColor(QColor(0, 255, 0));
    t.setbottomRightColor(Qt::white); // diagonally opposite the right angle: unused
    t.sized(40, 20);
    EXPECT_EQ(t._computeColorAtXY({20, 10}), QColor(0, 128, 128));
    EXPECT_EQ(t._computeColorAtXY({0, 0}), QColor(Qt::red));
    EXPECT_FALSE(t._computeColorAtXY({40, 20}).isValid()); // outside the triangle
}

TEST(Shapes, BubbleOutlines)
{
    ProbedBubble b;
    b.sized(100, 50);
    const QList<QPointF> expected = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 20}, {-15, 10}, {0, 0}};
    EXPECT_EQ(b._contour, expected);
    EXPECT_EQ(b._center, QPointF(50, 10));

    // no tail: the rounded rectangle of the base, centre in the middle
    ProbedBubble plain;
    plain.settailLength(-4);
    EXPECT_EQ(plain.tailLength(), 0);
    plain.sized(100, 50);
    EXPECT_EQ(plain._contour.size(), 5);
    EXPECT_EQ(plain._center, QPointF(50, 25));

    // a base wider than the straight part ends where the corner arcs start, once
    ProbedBubble wide;
    wide.settailEdge(Qt::TopEdge);
    wide.setradius(10);
    wide.settailBase(500);
    wide.settailOffset(1000);
    wide.sized(100, 50);
    EXPECT_EQ(wide._contour.count(QPointF(10, 0)), 2); // start and closing point
    EXPECT_EQ(wide._contour.count(QPointF(90, 0)), 1);
    EXPECT_TRUE(wide._contour.contains(QPointF(50, -15)));

    // any other edge value puts the tail on the bottom edge
    ProbedBubble bottom;
    bottom.settailEdge(Qt::BottomEdge);
    bottom.sized(100, 50);
    ProbedBubble other;
    other.settailEdge(Qt::Edge(3));
    other.sized(100, 50);
    EXPECT_EQ(bottom._contour, other._contour);
    EXPECT_TRUE(bottom._contour.contains(QPointF(10, 65)));

    ProbedBubble deep;
    deep.setfuzzyRadius(-1000);
    deep.sized(40, 20);
    for (const auto& [p, far] : deep._fuzzyVertices)
        EXPECT_GE(p.y(), -15 - 1e-9);
}

TEST(Shapes, TriangleCorners)
{
    const std::pair<int, QList<QPointF>> tips[] = {
        {Qt::TopEdge, {{0, 20}, {40, 20}, {20, 0}}}, {Qt::LeftEdge, {{40, 0}, {40, 20}, {0, 10}}},
        {Qt::BottomEdge, {{0, 0}, {40, 0}, {20, 20}}}, {Qt::RightEdge, {{0, 0}, {0, 20}, {40, 10}}},
        {3, {{0, 0}, {0, 20}, {40, 10}}},
    };
    for (const auto& [tip, corners] : tips) {
        ProbedIso t;
        t.settipPosition(Qt::Edge(tip));
        t.sized(40, 20);
        EXPECT_EQ(t._vertices, corners) << tip;
    }
    const std::pair<int, QList<QPointF>> rights[] = {
        {0, {{0, 0}, {40, 0}, {0, 20}}}, {1, {{0, 0}, {40, 0}, {40, 20}}},
        {3, {{40, 0}, {40, 20}, {0, 20}}}, {2, {{0, 0}, {40, 20}, {0, 20}}}, {7, {{0, 0}, {40, 20}, {0, 20}}},
    };
    for (const auto& [position, corners] : rights) {
        ProbedRight t;
        t.setrightAnglePosition(ZkCornerPosition::Value(position));
        t.sized(40, 20);
        EXPECT_EQ(t._vertices, corners) << position;
    }
    ProbedRight flat;
    flat.setfuzzyRadius(5);
    flat.sized(0, 20);
    EXPECT_FALSE(flat._fuzzyVertices.isEmpty());
    flat.setfuzzyRadius(-5);
    flat._computeVertices();
    EXPECT_TRUE(flat._fuzzyVertices.isEmpty());
    EXPECT_TRUE(flat._vertices.isEmpty());
}

TEST(Shapes, PieSlicesAndRings)
{
    ProbedPie full;
    full.sized(100, 100);
    EXPECT_EQ(full._fillVertices.size(), 243);
    EXPECT_EQ(QPointF(full.middlePointX(), full.middlePointY()), QPointF(50, 50));
    EXPECT_EQ(QRectF(full.boundingBoxX(), full.boundingBoxY(), full.boundingBoxWidth(), full.boundingBoxHeight()),
              QRectF(0, 0, 100, 100));

    ProbedPie quarter;
    quarter.setsweepAngle(90);
    quarter.sized(100, 100);
    EXPECT_NEAR(quarter.middlePointX(), 50 + 25 * std::cos(M_PI / 4), 1e-9);
    EXPECT_NEAR(quarter.middlePointY(), 50 + 25 * std::sin(M_PI / 4), 1e-9);
    EXPECT_TRUE(covers(quarter._fillVertices, {70, 70}));
    EXPECT_FALSE(covers(quarter._fillVertices, {30, 70}));

    const std::pair<double, QPointF> sweeps[] = {{450, {70, 70}}, {-90, {70, 30}}, {720, {30, 30}}};
    for (const auto& [sweep, inside] : sweeps) {
        ProbedPie p;
        p.setsweepAngle(sweep);
        p.sized(100, 100);
        EXPECT_TRUE(covers(p._fillVertices, inside)) << sweep;
    }

    // zero sweep: only a fuzzy capsule, no outline
    ProbedPie zero;
    zero.setsweepAngle(0);
    zero.setfuzzyRadius(5);
    zero.sized(100, 100);
    EXPECT_TRUE(zero._fillVertices.isEmpty());
    EXPECT_FALSE(zero._fuzzyVertices.isEmpty());
    EXPECT_EQ(zero.boundingBoxWidth(), 0);
    EXPECT_TRUE(covers(positions(zero._fuzzyVertices), {75, 53}));
    EXPECT_FALSE(covers(positions(zero._fuzzyVertices), {75, 57}));

    // a full ring: thick fill between both ellipses, the hole stays empty
    ProbedPie ring;
    ring.setinnerRadiusX(40);
    ring.setinnerRadiusY(40);
    ring.setfuzzyRadius(-8);
    ring.sized(100, 100);
    EXPECT_TRUE(covers(ring._fillVertices, {95, 50}));
    EXPECT_FALSE(covers(ring._fillVertices, {50, 50}));
    EXPECT_EQ(ring.middlePointY(), 50 - 45);
    for (const auto& [p, far] : ring._fuzzyVertices) {
        const double d = std::hypot(p.x() - 50, p.y() - 50);
        EXPECT_TRUE(d >= 39.9 && d <= 50.01) << d; // polygon chords and table-based cosines
    }

    // start angle changes: endAngle first, nothing for the same value
    ProbedPie angles;
    QSignalSpy end(&angles, &ZkAbstractPieSlice::endAngleChanged);
    QSignalSpy start(&angles, &ZkAbstractPieSlice::startAngleChanged);
    angles.setstartAngle(0);
    EXPECT_EQ(start.count(), 0);
    QList<int> order;
    QObject::connect(&angles, &ZkAbstractPieSlice::endAngleChanged, [&] { order.append(1); });
    QObject::connect(&angles, &ZkAbstractPieSlice::startAngleChanged, [&] { order.append(2); });
    angles.setstartAngle(30);
    EXPECT_EQ(order, QList<int>({1, 2}));
    EXPECT_EQ(angles.endAngle(), 390);
}

TEST(Shapes, CurveBoxesNormalsAndStrokes)
{
    ProbedCurve c;
    c.setfirstPoint({0, 0});
    c.setfirstControlPoint({0, 100});
    c.setsecondControlPoint({100, 100});
    c.setsecondPoint({100, 0});
    EXPECT_EQ(c._computeRawBoundingBox(), QRectF(0, 0, 100, 75));
    const double m = c.hitTestAreaMargin() + 0.5 + 1; // max(margin, fuzzy) + width / 2 + 1
    EXPECT_NEAR(c.x(), -m, 1e-9);
    EXPECT_NEAR(c.width(), 100 + 2 * m, 1e-9);
    EXPECT_EQ(c.originOffset(), QPointF(-m, -m));

    ProbedCurve cone;
    cone.setfirstControlPoint({0, 100});
    EXPECT_EQ(cone._computeRawBoundingBox(), QRectF(0, 0, 0, 46.875));

    const auto [p, n] = c._computePointAndNormalAt(2, {0, 0}, {1, 0}, {2, 0}, {3, 0});
    EXPECT_EQ(p, QPointF(3, 0));
    EXPECT_EQ(n, QPointF(0, -1));
    EXPECT_EQ(c._computePointAndNormalAt(0.5, {1, 1}, {1, 1}, {1, 1}, {1, 1}).second, QPointF(0, 0));

    QSignalSpy y(&c, &ZkAbstractCubicBezierCurve::firstPointYChanged);
    c.setfirstPoint({0, 1e-13});
    EXPECT_EQ(y.count(), 0);
    c.setfirstPointY(1e-13);
    EXPECT_EQ(y.count(), 1);
    c.sethitTestAreaMargin(-3);
    EXPECT_EQ(c.hitTestAreaMargin(), 0);
    c.setvalue(1.7);
    EXPECT_EQ(c.value(), 1);
    c.settriangulationScaleFactor(0.05);
    EXPECT_EQ(c.triangulationScaleFactor(), 0.1);
    c.setstrokeDashArray(QStringLiteral("  "));
    EXPECT_TRUE(c.strokeDashArray().isEmpty());

    // a stroke of width 4 along the curve covers its middle; a dashed one has gaps
    ProbedCurve stroke;
    stroke.setstrokeWidth(4);
    stroke.setfirstPoint({0, 0});
    stroke.setfirstControlPoint({100 / 3.0, 0});
    stroke.setsecondControlPoint({200 / 3.0, 0});
    stroke.setsecondPoint({100, 0});
    stroke._computeVertices();
    const QPointF o = stroke.originOffset();
    auto triangles = [](const QTriangleSet& set, double scale) {
        QList<QPointF> out;
        for (int i = 0; i < set.indices.size(); ++i) {
            const quint32 k = set.indices.type() == QVertexIndexVector::UnsignedInt
                                  ? static_cast<const quint32*>(set.indices.data())[i]
                                  : static_cast<const quint16*>(set.indices.data())[i];
            out.append(QPointF(set.vertices[2 * k], set.vertices[2 * k + 1]) / scale);
        }
        return out;
    };
    EXPECT_TRUE(covers(triangles(stroke._strokeTriangleSet, 2), QPointF(50, 1) - o));
    EXPECT_FALSE(covers(triangles(stroke._strokeTriangleSet, 2), QPointF(50, 5) - o));
    stroke.setstrokeDashArray(QStringLiteral("10 10"));
    stroke._computeVertices();
    EXPECT_TRUE(covers(triangles(stroke._strokeTriangleSet, 2), QPointF(5, 0) - o));
    EXPECT_FALSE(covers(triangles(stroke._strokeTriangleSet, 2), QPointF(15, 0) - o));
    // dashes of no length are no pattern: a solid stroke
    stroke.setstrokeDashArray(QStringLiteral("0 0"));
    stroke._computeVertices();
    EXPECT_TRUE(covers(triangles(stroke._strokeTriangleSet, 2), QPointF(15, 0) - o));
    // a dash array with a zero stroke width and a soft edge: defined, no division by zero
    stroke.setstrokeDashArray(QStringLiteral("4 2"));
    stroke.setstrokeWidth(0);
    stroke.setfuzzyRadius(3);
    stroke._computeVertices();
    EXPECT_FALSE(stroke._fuzzyVertices.isEmpty());
    for (const auto& [p, far] : stroke._fuzzyVertices)
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    stroke.setfuzzyRadius(0);
    stroke._computeVertices();
    EXPECT_TRUE(stroke._path.isEmpty());
    EXPECT_TRUE(stroke._strokeTriangleSet.vertices.isEmpty());
}

TEST(Shapes, TwoStrokesCurveSampling)
{
    struct Case {
        double length;
        int maximum;
        double width, outer;
        qsizetype stroke, strokeBand, outerStroke, inward;
        // Pixels per unit on screen: the segments are counted there.
        double scale = 1;
    };
    const Case cases[] = {
        {100, 0, 2, 0, 6 * 17, 12 * 17, 0, 0},
        {100, 10, 2, 0, 6 * 10, 12 * 10, 0, 0},
        {10, 0, 2, 0, 6 * 3, 12 * 3, 0, 0},
        {100, 1, 2, 0, 6, 12, 0, 0},
        {100, 0, 0, 3, 0, 0, 12 * 17, 0},
        {100, 0, 2, 3, 6 * 17, 12 * 17, 12 * 17, 12 * 17},
        {1000, 0, 2, 0, 6 * 42, 12 * 42, 0, 0, 0.25},
        {100, 0, 2, 0, 6 * 34, 12 * 34, 0, 0, 2},
        {1000, 128, 2, 0, 6 * 128, 12 * 128, 0, 0, 4},
        {100, 0, 2, 0, 6 * 17, 12 * 17, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.maximum << " " << c.width << " " << c.outer << " "
                                        << c.scale);
        ProbedTwoStrokes t;
        t.settriangulationScale(c.scale);
        t.settriangulationMaximumNumberOfSegments(c.maximum);
        t.setstrokeWidth(c.width);
        t.setouterStrokeWidth(c.outer);
        t.setsecondPoint({c.length, 0});
        t.setfirstControlPoint({c.length / 3, 0});
        t.setsecondControlPoint({2 * c.length / 3, 0});
        t._computeVertices();
        EXPECT_EQ(t._strokeVertices.size(), c.stroke);
        EXPECT_EQ(t._strokeAntialiasingVertices.size(), c.strokeBand);
        EXPECT_EQ(t._outerStrokeVertices.size(), c.outerStroke);
        EXPECT_EQ(t._outerStrokeInnerAntialiasingVertices.size(), c.inward);
    }
    ProbedTwoStrokes still;
    still.setstrokeWidth(5);
    still._computeVertices();
    EXPECT_TRUE(still._strokeVertices.isEmpty());
    EXPECT_TRUE(still._path.isEmpty());
    still.settriangulationMaximumNumberOfSegments(-4);
    EXPECT_EQ(still.triangulationMaximumNumberOfSegments(), 0);
}

// The lists go once the nodes hold them; a later write (a colour shown again) makes them again
// and writes the same geometry. The outline of the advanced containment test follows the curve.
TEST(Shapes, TwoStrokesCurveReleasesItsListsAndOutline)
{
    ProbedTwoStrokes t;
    t.setautomaticallyAdjustGeometry(false);
    t.setSize(QSizeF(200, 100));
    t.setstrokeWidth(4);
    t.setouterStrokeWidth(1);
    t.setfirstPoint({0, 50});
    t.setfirstControlPoint({60, 50});
    t.setsecondControlPoint({140, 50});
    t.setsecondPoint({200, 50});
    t.updatePolish();
    const qsizetype stroke = t._strokeVertices.size();
    ASSERT_GT(stroke, 0);
    std::unique_ptr<QSGNode> node(t.paint());
    auto* curve = static_cast<ZkTwoStrokesCubicBezierCurveNode*>(node.get());
    const QList<QPointF> written = nodePositions(curve->_strokeNode._fillNode);
    EXPECT_EQ(written.size(), stroke);
    EXPECT_LT(nodeVertexCount(curve->_strokeNode._fillNode), stroke / 2) << "the sections' vertices kept once";
    EXPECT_TRUE(t._strokeVertices.isEmpty());
    EXPECT_TRUE(t._outerStrokeVertices.isEmpty());
    t.setstroke(Qt::transparent);
    t.paint(node.get());
    EXPECT_EQ(nodeVertexCount(curve->_strokeNode._fillNode), 0);
    t.setstroke(Qt::red);
    t.paint(node.get());
    EXPECT_EQ(nodePositions(curve->_strokeNode._fillNode), written);
    EXPECT_GT(nodeVertexCount(curve->_outerStrokeNode._fillNode), 0);

    EXPECT_TRUE(t._path.isEmpty());
    t.setuseAdvancedContains(true);
    EXPECT_TRUE(t.contains({100, 51}));
    EXPECT_FALSE(t.contains({100, 80}));
    t.setfirstPoint({0, 80});
    t.setfirstControlPoint({60, 80});
    t.setsecondControlPoint({140, 80});
    t.setsecondPoint({200, 80});
    t.updatePolish();
    EXPECT_TRUE(t.contains({100, 80}));
    EXPECT_FALSE(t.contains({100, 51}));
}

TEST(Shapes, LineStripAndCaps)
{
    ProbedLine line;
    line.setx2(100);
    line.setstrokeWidth(4);
    std::unique_ptr<QSGNode> node(line.paint());
    auto* g = static_cast<QSGGeometryNode*>(node.get());
    EXPECT_EQ(nodePositions(*g), QList<QPointF>({{0, 2}, {0, -2}, {100, 2}, {100, -2}}));
    EXPECT_EQ(g->geometry()->drawingMode(), QSGGeometry::DrawTriangleStrip);
    line.setstrokeLineCap(Qt::SquareCap);
    line.paint(node.get());
    EXPECT_EQ(nodePositions(*g).first(), QPointF(-2, 2));
    line.setstrokeLineCap(Qt::RoundCap);
    line.paint(node.get());
    EXPECT_GT(g->geometry()->vertexCount(), 4);
    line.setstrokeWidth(-3);
    EXPECT_EQ(line.strokeWidth(), -3);
    line.setstroke(Qt::red);
    line.paint(node.get());
    EXPECT_EQ(static_cast<QSGFlatColorMaterial*>(g->material())->color(), QColor(Qt::red));
}

TEST(Shapes, PainterPathNodeBandsAndIndexWidth)
{
    ZkQSGQPainterPathGeometryNode node(false);
    node.setColor(QColor(255, 0, 0, 128), false);
    QPainterPath square;
    square.addRect(0, 0, 10, 10);
    node.setGeometryFromPath(square, 4, true, 0.77);
    EXPECT_TRUE(node._antialiasingNodeIsAttached);
    EXPECT_EQ(node.childCount(), 2);
    double left = 1e9, right = -1e9;
    for (const QPointF& p : nodePositions(node._mainGeometryNode)) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
    }
    // the triangulator works on a fixed-point grid
    EXPECT_NEAR(left, 0.385, 0.01);
    EXPECT_NEAR(right, 10 - 0.385, 0.01);
    const QSGGeometry* band = node._antialiasingGeometryNode.geometry();
    for (int i = 0; i < band->vertexCount(); ++i) {
        const auto& v = band->vertexDataAsColoredPoint2D()[i];
        const bool inside = v.x > 0 && v.x < 10 && v.y > 0 && v.y < 10;
        EXPECT_EQ(v.a, inside ? 128 : 0) << v.x << ", " << v.y;
        if (inside) {
            EXPECT_EQ(v.r, 128);
        }
    }

    // a path thinner than the band: plain fill, band detached
    QPainterPath thin;
    thin.addRect(0, 0, 0.5, 10);
    node.setGeometryFromPath(thin, 0, true, 0.77);
    EXPECT_FALSE(node._antialiasingNodeIsAttached);
    EXPECT_EQ(node.childCount(), 1);
    EXPECT_GT(node._mainGeometryNode.geometry()->vertexCount(), 0);
    node.setGeometryFromPath(QPainterPath(), 1, true, 0.77);
    EXPECT_EQ(node._mainGeometryNode.geometry()->vertexCount(), 0);

    // more vertices than 16-bit indices address: the geometry moves to 32-bit indices
    QPainterPath many;
    for (int i = 0; i < 17000; ++i)
        many.addRect(QRectF((i % 200) * 3, (i / 200) * 3, 2, 2));
    ZkQSGQPainterPathGeometryNode big(false);
    big.setGeometryFromPath(many, 1, false, 0);
    const QSGGeometry* g = big._mainGeometryNode.geometry();
    ASSERT_GT(g->vertexCount(), 65536);
    EXPECT_EQ(g->indexType(), int(QSGGeometry::UnsignedIntType));
    quint32 highest = 0;
    for (int i = 0; i < g->indexCount(); ++i)
        highest = std::max(highest, g->indexDataAsUInt()[i]);
    EXPECT_EQ(highest, quint32(g->vertexCount() - 1));
}

// The shared writers give the triangles of the plain ones (same positions, same colours, same
// order) from fewer vertices; a list of more different vertices than 16-bit indices address is
// written whole; a hidden list leaves the node empty.
TEST(Shapes, SharedWritersKeepTheTrianglesFromFewerVertices)
{
    const auto strip = [](int segments) {
        QList<QPointF> out;
        for (int k = 0; k < segments; ++k)
            out << QPointF(k, 0) << QPointF(k, 1) << QPointF(k + 1, 0) << QPointF(k + 1, 0) << QPointF(k + 1, 1)
                << QPointF(k, 1);
        return out;
    };
    QList<QPointF> scattered;
    for (int i = 0; i < 3 * 22000; ++i)
        scattered << QPointF(i, i % 7);
    struct Case {
        const char* what;
        QList<QPointF> list;
        bool shown;
        int vertices;
    };
    const Case cases[] = {
        {"a strip of 10 segments", strip(10), true, 22},
        {"one triangle", {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1)}, true, 3},
        {"hidden", strip(3), false, 0},
        {"more than 16-bit indices", scattered, true, int(scattered.size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSGGeometryNode plain, shared;
        ZkSGWriter::initGeometryNode(plain, false);
        ZkSGWriter::initGeometryNode(shared, false);
        ZkSGWriter::writePositions(plain, c.list, c.shown);
        ZkSGWriter::writeSharedPositions(shared, c.list, c.shown);
        EXPECT_EQ(nodePositions(shared), nodePositions(plain));
        EXPECT_EQ(nodeVertexCount(shared), c.vertices);

        ZkBandVertices band;
        for (qsizetype i = 0; i < c.list.size(); ++i)
            band << ZkBandVertex{c.list[i], i % 3 == 0};
        QSGGeometryNode plainBand, sharedBand;
        ZkSGWriter::initGeometryNode(plainBand, true);
        ZkSGWriter::initGeometryNode(sharedBand, true);
        ZkSGWriter::writeBands(plainBand, {&band}, Qt::red, c.shown);
        ZkSGWriter::writeSharedBands(sharedBand, {&band}, Qt::red, c.shown);
        const QSGGeometry* p = plainBand.geometry();
        const QSGGeometry* q = sharedBand.geometry();
        ASSERT_EQ(q->indexCount() > 0 ? q->indexCount() : q->vertexCount(), p->vertexCount());
        for (int k = 0; k < p->vertexCount(); ++k) {
            const int i = q->indexCount() > 0 ? int(q->indexDataAsUShort()[k]) : k;
            const QSGGeometry::ColoredPoint2D& a = p->vertexDataAsColoredPoint2D()[k];
            const QSGGeometry::ColoredPoint2D& b = q->vertexDataAsColoredPoint2D()[i];
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.r == b.r && a.a == b.a) << k;
        }
    }
}

TEST(Shapes, RunawaySegmentCountsAreCapped)
{
    ZkLogCapture log;
    ZkTriangulationHelpers::setMaximumSegmentsPerArc(256);
    ProbedPie pie;
    pie.setsweepAngle(0);
    pie.setfuzzyRadius(1e12);
    pie.sized(100, 100);
    EXPECT_LE(pie._fuzzyVertices.size(), 3 * 2 * 256 + 12);
    ProbedRect rect;
    rect.setradius(1e9);
    rect.sized(1e9, 1e9);
    EXPECT_LE(rect._contour.size(), 4 * 256 + 1);
    ZkTriangulationHelpers::setMaximumSegmentsPerArc(1024);
    EXPECT_EQ(log.count("limited to 256", "zkquick.general"), 1);
}
