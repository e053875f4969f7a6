// Headless checks of the shapes' vertex computation and scene-graph nodes: the lists that
// _computeVertices builds and what updatePaintNode writes, called directly.
#include <functional>
#include <gtest/gtest.h>

#include <QSGFlatColorMaterial>
#include <QSignalSpy>
#include <QtMath>

#include "ZkBoundedChild.h"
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
    using ZkAbstractIsoscelesTriangle::_fuzzyVertices;
    using ZkAbstractIsoscelesTriangle::_vertices;
};
struct ProbedRight : ShapeProbe<ZkRightTriangle>
{
    using ZkAbstractRightTriangle::_fuzzyVertices;
    using ZkAbstractRightTriangle::_vertices;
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
    using ZkAbstractTwoStrokesCubicBezierCurve::_samples;
    using ZkAbstractShape::_needToUpdateGeometryNodes;
    using ZkAbstractShape::_needToUpdateMaterials;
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

    // the outer fuzzy band of a plain rectangle: a band along each side, then a fan at each
    // corner, the top-right one through Qt's fast sine table and the three others exact
    ProbedRect glow;
    glow.setfuzzyRadius(100);
    glow.sized(100, 50);
    const int m = 40; // max(2, qRound(100 * pi / 2 / 4) + 1)
    ASSERT_EQ(glow._fuzzyVertices.size(), 4 * 6 + 4 * 3 * m);
    struct Fan {
        QPointF centre;
        double start;
        bool fast;
    };
    const Fan fans[] = {{{100, 0}, 3 * M_PI / 2, true}, {{100, 50}, 0, false}, {{0, 50}, M_PI / 2, false}, {{0, 0}, M_PI, false}};
    for (int f = 0; f < 4; ++f) {
        const qsizetype first = 6 * (f + 1) + 3 * m * f;
        double theta = fans[f].start;
        for (int i = 0; i < m; ++i) {
            theta += M_PI / (2 * m);
            const QPointF direction = fans[f].fast ? QPointF(qFastCos(theta), qFastSin(theta))
                                                   : QPointF(std::cos(theta), std::sin(theta));
            const auto& [p, far] = glow._fuzzyVertices[first + 3 * i + 2];
            EXPECT_TRUE(far);
            EXPECT_TRUE(near(p, fans[f].centre + 100 * direction, 1e-9)) << "fan " << f << " step " << i;
        }
    }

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
    b->setwidth(1e-13); // any width but 0 makes a border
    EXPECT_TRUE(b->isValid());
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

// What QML sees of the two triangle bases: shapes of their own, the position property first.
TEST(Shapes, TriangleProperties)
{
    const std::pair<const QMetaObject*, QStringList> bases[] = {
        {&ZkAbstractIsoscelesTriangle::staticMetaObject, {"tipPosition", "fuzzyColor", "fuzzyRadius"}},
        {&ZkAbstractRightTriangle::staticMetaObject, {"rightAnglePosition", "fuzzyColor", "fuzzyRadius"}},
    };
    for (const auto& [meta, properties] : bases) {
        EXPECT_EQ(meta->superClass(), &ZkAbstractShape::staticMetaObject) << meta->className();
        QStringList own;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            own.append(QString::fromLatin1(meta->property(i).name()));
        EXPECT_EQ(own, properties) << meta->className();
    }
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
    // an offset that is not finite starts the dashes at the start (Qt's stroker never ends on it)
    for (const double offset : {qInf(), qQNaN()}) {
        const ZkBoundedChildResult dashed = zkRunBounded(
            [&] {
                stroke.setstrokeDashOffset(offset);
                stroke._computeVertices();
                const QList<QPointF> t = triangles(stroke._strokeTriangleSet, 2);
                return covers(t, QPointF(5, 0) - o) && !covers(t, QPointF(15, 0) - o) ? 0 : 2;
            },
            qint64(1) << 30, 20);
        EXPECT_TRUE(dashed.ok()) << offset << ": exit code " << dashed.code << ", signal " << dashed.signal;
    }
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
        qsizetype segments;
        // Pixels per unit on screen: the segments are counted there.
        double scale = 1;
    };
    // (A straight curve is one segment, whatever its length, its scale and its maximum.)
    const Case cases[] = {
        {100, 0, 2, 0, 1},
        {100, 10, 2, 0, 1},
        {10, 0, 2, 0, 1},
        {100, 1, 2, 0, 1},
        {100, 0, 0, 3, 1},
        {100, 0, 2, 3, 1},
        {1000, 0, 2, 0, 1, 0.25},
        {100, 0, 2, 0, 1, 2},
        {1000, 128, 2, 0, 1, 4},
        {100, 0, 2, 0, 1, -1},
        {100, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.maximum << " " << c.width << " " << c.outer << " "
                                        << c.scale);
        ProbedTwoStrokes t;
        t.setautomaticallyAdjustGeometry(false);
        t.settriangulationScale(c.scale);
        t.settriangulationMaximumNumberOfSegments(c.maximum);
        t.setstrokeWidth(c.width);
        t.setouterStrokeWidth(c.outer);
        t.setsecondPoint({c.length, 0});
        t.setfirstControlPoint({c.length / 3, 0});
        t.setsecondControlPoint({2 * c.length / 3, 0});
        t._computeVertices();
        // (a point and a normal per sample, one sample more than segments)
        EXPECT_EQ(t._samples.size(), c.segments > 0 ? 2 * (c.segments + 1) : 0);
        for (qsizetype i = 0; i + 1 < t._samples.size(); i += 2) {
            EXPECT_NEAR(t._samples[i].y(), 0, 1e-9);
            EXPECT_NEAR(t._samples[i + 1].x(), 0, 1e-9);
            EXPECT_NEAR(std::abs(t._samples[i + 1].y()), 1, 1e-6);
        }
        if (c.segments > 0) {
            EXPECT_NEAR(t._samples[t._samples.size() - 2].x(), c.length, 1e-6);
        }
    }
    ProbedTwoStrokes still;
    still.setstrokeWidth(5);
    still._computeVertices();
    EXPECT_TRUE(still._samples.isEmpty());
    EXPECT_TRUE(still._path.isEmpty());
    still.settriangulationMaximumNumberOfSegments(-4);
    EXPECT_EQ(still.triangulationMaximumNumberOfSegments(), 0);
}

namespace {

QPointF cubicAt(const QPointF (&p)[4], double t)
{
    const double u = 1 - t;
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
}

// The true curve's unit normal at t, from its derivative (a little inside where it stops).
QPointF cubicNormalAt(const QPointF (&p)[4], double t)
{
    for (const double e : {0.0, 1e-7, -1e-7}) {
        const double s = std::clamp(t + e, 0.0, 1.0), u = 1 - s;
        const QPointF d = 3 * u * u * (p[1] - p[0]) + 6 * u * s * (p[2] - p[1]) + 3 * s * s * (p[3] - p[2]);
        const double length = std::hypot(d.x(), d.y());
        if (length > 1e-9)
            return QPointF(d.y(), -d.x()) / length;
    }
    return {};
}

double segmentDistance(const QPointF& q, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double squared = QPointF::dotProduct(ab, ab);
    const double w = squared > 0 ? std::clamp(QPointF::dotProduct(q - a, ab) / squared, 0.0, 1.0) : 0.0;
    const QPointF d = q - (a + w * ab);
    return std::hypot(d.x(), d.y());
}

// How far the band drawn through a curve's samples strays from the true curve (densely sampled,
// `truePoints` and their `trueNormals`), on its centre line and at `edge` on either side: each
// point of the true curve against the segments near the last one nearest to it (the curve's
// points come along the samples).
double worstStray(const QList<QPointF>& samples, const std::vector<QPointF>& truePoints,
                  const std::vector<QPointF>& trueNormals, double edge)
{
    const qsizetype segments = samples.size() / 2 - 1;
    double worst = 0;
    for (const double o : {0.0, edge, -edge}) {
        qsizetype last = 0;
        for (size_t k = 0; k < truePoints.size(); ++k) {
            const QPointF q = truePoints[k] + o * trueNormals[k];
            double nearest = std::numeric_limits<double>::max();
            for (qsizetype i = last; i < std::min(segments, last + 3); ++i) {
                const double d = segmentDistance(q, samples[2 * i] + o * samples[2 * i + 1],
                                                 samples[2 * i + 2] + o * samples[2 * i + 3]);
                if (d < nearest) {
                    nearest = d;
                    last = i;
                }
            }
            worst = std::max(worst, nearest);
        }
    }
    return worst;
}

// The true curve through `points`, densely.
void sampleDensely(const QPointF (&points)[4], std::vector<QPointF>& truePoints, std::vector<QPointF>& trueNormals)
{
    for (int k = 0; k <= 3000; ++k) {
        truePoints.push_back(cubicAt(points, k / 3000.0));
        trueNormals.push_back(cubicNormalAt(points, k / 3000.0));
    }
}

} // namespace

// A curve's samples on screen: its band's centre line and outer edges (at the stroke's half width,
// the outer stroke and the antialiasing radius from it, or half the thin band's least width) keep
// within the tolerance of the true curve, densely sampled; never more segments than one per 6
// pixels of its length (3 at least, 128 at most, as a link asks), and fewer where the curve is
// gentle; a curve that this count cannot keep within it (a turn too tight for the band seen close)
// is cut into that count of even steps.
TEST(Shapes, TwoStrokesCurveKeepsWithinTheToleranceOnScreen)
{
    struct Curve
    {
        const char* name;
        QPointF points[4];
        // Fewer segments than one per 6 pixels at the scales between these.
        double fewerFrom, fewerUpTo;
    };
    const Curve curves[] = {
        {"straight", {{0, 0}, {30, 0}, {60, 0}, {90, 0}}, 0, 8},
        {"gentle S", {{0, 0}, {150, 0}, {150, 60}, {300, 60}}, 0, 8},
        {"tight S", {{0, 0}, {25, 0}, {15, 200}, {40, 200}}, 1, 8},
        {"backward link", {{460, 50}, {690, -137.5}, {-230, -137.5}, {0, 50}}, 0, 2},
        {"loop", {{0, 0}, {200, 100}, {-100, 100}, {100, 0}}, 1, 8},
        {"nearly a cusp", {{0, 0}, {100, 100}, {30, 100}, {100, 0}}, 1, 0},
        {"control points on the ends", {{0, 0}, {0, 0}, {200, 80}, {200, 80}}, 0, 8},
        {"very long", {{0, 0}, {10000, 0}, {10000, 3000}, {20000, 3000}}, 0, 1},
    };
    struct Band
    {
        double width, outer;
    };
    const Band bands[] = {{3, 1}, {12, 4}};
    const double tolerance = ZkTwoStrokesCubicBezierCurve::FLATNESS_TOLERANCE_PIXELS;
    for (const Curve& curve : curves) {
        QPainterPath path(curve.points[0]);
        path.cubicTo(curve.points[1], curve.points[2], curve.points[3]);
        std::vector<QPointF> truePoints, trueNormals;
        sampleDensely(curve.points, truePoints, trueNormals);
        for (const Band& band : bands) {
            for (const double scale : {0.177, 1.0, 2.0, 8.0}) {
                SCOPED_TRACE(testing::Message() << curve.name << " " << band.width << "+" << band.outer << " at "
                                                << scale);
                ProbedTwoStrokes t;
                t.setautomaticallyAdjustGeometry(false);
                t.settriangulationScale(scale);
                t.settriangulationMaximumNumberOfSegments(128);
                t.setstrokeWidth(band.width);
                t.setouterStrokeWidth(band.outer);
                t.setfirstPoint(curve.points[0]);
                t.setfirstControlPoint(curve.points[1]);
                t.setsecondControlPoint(curve.points[2]);
                t.setsecondPoint(curve.points[3]);
                t._computeVertices();
                const qsizetype segments = t._samples.size() / 2 - 1;
                const qsizetype even = std::ceil(path.length() * scale / 6);
                const qsizetype most = std::min<qsizetype>(even >= 4 ? even : 3, 128);
                ASSERT_GE(segments, 1);
                EXPECT_LE(segments, most);
                if (scale >= curve.fewerFrom && scale <= curve.fewerUpTo) {
                    EXPECT_LT(segments, most);
                }
                EXPECT_EQ(t._samples.first(), curve.points[0]);
                EXPECT_NEAR(t._samples[t._samples.size() - 2].x(), curve.points[3].x(), 1e-6);
                EXPECT_NEAR(t._samples[t._samples.size() - 2].y(), curve.points[3].y(), 1e-6);
                const double edge = std::max(band.width / 2 + band.outer + ZkAbstractShape::ANTIALIASING_RADIUS,
                                             ZkTwoStrokesCubicBezierCurve::MINIMUM_BAND_PIXELS / 2 / scale);
                const double worst = worstStray(t._samples, truePoints, trueNormals, edge);
                if (worst * scale <= tolerance)
                    continue;
                // Not within the tolerance: as many even steps as one per 6 pixels.
                EXPECT_EQ(segments, most) << worst * scale << " pixels off";
                for (qsizetype k = 0; k <= segments; ++k) {
                    const QPointF d = t._samples[2 * k] - cubicAt(curve.points, double(k) / segments);
                    EXPECT_LT(std::hypot(d.x(), d.y()), 1e-6) << k;
                }
            }
        }
    }
}

// A link seen from far out (3 over 1 at most 1.25 pixels across on screen), drawn as one band, has
// its segments cross the curve: fewer of them keep it within the tolerance than chords would (a
// backward link of a view of many instances fitted in a window took 20, one per 6 pixels); its ends
// stay on the curve's.
TEST(Shapes, OneBandCurveTakesFewerSegmentsWithinTheTolerance)
{
    struct Case
    {
        const char* name;
        QPointF points[4];
        double scale;
        qsizetype most;
    };
    const Case cases[] = {
        {"backward link", {{0, 0}, {187.5, -187.5}, {-647.5, -187.5}, {-460, 0}}, 0.177, 15},
        {"forward link", {{0, 0}, {200, 0}, {200, 150}, {400, 150}}, 0.177, 7},
        {"gentle S", {{0, 0}, {150, 0}, {150, 60}, {300, 60}}, 0.25, 6},
        // (chords as many as one per 6 pixels strayed by about 0.37 pixels)
        {"loop", {{0, 0}, {200, 100}, {-100, 100}, {100, 0}}, 0.25, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbedTwoStrokes t;
        t.setautomaticallyAdjustGeometry(false);
        t.settriangulationScale(c.scale);
        t.settriangulationMaximumNumberOfSegments(128);
        t.setstrokeWidth(3);
        t.setouterStrokeWidth(1);
        t.setfirstPoint(c.points[0]);
        t.setfirstControlPoint(c.points[1]);
        t.setsecondControlPoint(c.points[2]);
        t.setsecondPoint(c.points[3]);
        t._computeVertices();
        std::vector<QPointF> truePoints, trueNormals;
        sampleDensely(c.points, truePoints, trueNormals);
        const qsizetype segments = t._samples.size() / 2 - 1;
        EXPECT_LE(segments, c.most);
        EXPECT_EQ(t._samples.first(), c.points[0]);
        EXPECT_NEAR(t._samples[t._samples.size() - 2].x(), c.points[3].x(), 1e-6);
        EXPECT_NEAR(t._samples[t._samples.size() - 2].y(), c.points[3].y(), 1e-6);
        const double edge = std::max(3 / 2.0 + 1 + ZkAbstractShape::ANTIALIASING_RADIUS, ZkTwoStrokesCubicBezierCurve::MINIMUM_BAND_PIXELS / 2 / c.scale);
        EXPECT_LE(worstStray(t._samples, truePoints, trueNormals, edge) * c.scale,
                  ZkTwoStrokesCubicBezierCurve::FLATNESS_TOLERANCE_PIXELS);
    }
}

namespace {

using Premultiplied = std::array<float, 4>;

// What a vertex-coloured triangle list composes to at a point: each triangle that holds it blends
// its interpolated colour over the ones before (premultiplied, 0 to 1), as the scene graph draws it.
Premultiplied composedAt(const QSGGeometry* g, const QPointF& p)
{
    Premultiplied out = {0, 0, 0, 0};
    const auto* v = g->vertexDataAsColoredPoint2D();
    const auto index = [g](int k) {
        return g->indexType() == QSGGeometry::UnsignedShortType ? int(g->indexDataAsUShort()[k])
                                                                : int(g->indexDataAsUInt()[k]);
    };
    for (int k = 0; k + 2 < g->indexCount(); k += 3) {
        const QSGGeometry::ColoredPoint2D &a = v[index(k)], &b = v[index(k + 1)], &c = v[index(k + 2)];
        const double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::abs(d) < 1e-12)
            continue;
        const double l1 = ((b.y - c.y) * (p.x() - c.x) + (c.x - b.x) * (p.y() - c.y)) / d;
        const double l2 = ((c.y - a.y) * (p.x() - c.x) + (a.x - c.x) * (p.y() - c.y)) / d;
        const double l3 = 1 - l1 - l2;
        if (l1 < 1e-7 || l2 < 1e-7 || l3 < 1e-7)
            continue;
        const uchar ca[] = {a.r, a.g, a.b, a.a}, cb[] = {b.r, b.g, b.b, b.a}, cc[] = {c.r, c.g, c.b, c.a};
        Premultiplied colour;
        for (int i = 0; i < 4; ++i)
            colour[size_t(i)] = float((l1 * ca[i] + l2 * cb[i] + l3 * cc[i]) / 255.0);
        const float keep = 1 - colour[3];
        for (size_t i = 0; i < 4; ++i)
            out[i] = colour[i] + out[i] * keep;
    }
    return out;
}

Premultiplied premultipliedOf(const QColor& c, double coverage = 1)
{
    const double a = c.alphaF() * coverage;
    return {float(c.redF() * a), float(c.greenF() * a), float(c.blueF() * a), float(a)};
}

// `top` over `below`.
Premultiplied over(const Premultiplied& top, const Premultiplied& below)
{
    Premultiplied out;
    for (size_t i = 0; i < 4; ++i)
        out[i] = top[i] + below[i] * (1 - top[3]);
    return out;
}

std::string describe(const Premultiplied& c)
{
    return testing::PrintToString(std::vector<float>(c.begin(), c.end()));
}

} // namespace

// One geometry for both strokes and their edges: across a straight curve, the picture at each
// distance from its middle is the stroke over the outer stroke, each edge fading out over the
// antialiasing radius beyond it (the stroke's over the outer stroke), an outer stroke seen through
// a stroke that is not opaque fading inwards too; a transparent stroke leaves its parts out, and
// bands under a quarter of a pixel on screen are left out; a curve thinner than a pixel and a half
// on screen is one band of the colours it holds, at least a pixel wide at the step below its
// scale. The link's look (3 over 1,
// both opaque) takes ten vertices a sample.
TEST(Shapes, TwoStrokesCurveCrossSection)
{
    const double e = ZkAbstractShape::ANTIALIASING_RADIUS;
    const QColor white(Qt::white), red(Qt::red), glass(0, 0, 255, 128);
    struct Probe {
        double distance;
        Premultiplied colour;
    };
    struct Case {
        const char* what;
        double width, outer;
        QColor stroke, outerStroke;
        bool antialiasing;
        std::vector<Probe> probes;
        int verticesPerSample;
        // Pixels per unit on screen.
        double scale = 1;
    };
    // (the fraction of an antialiasing band left at a distance into it)
    const auto left = [e](double into) { return 1 - into / e; };
    // (so much of a stroke colour and of red spread over a band so wide)
    const auto mean = [&](const QColor& stroke, double strokeInk, double redInk, double wide) {
        Premultiplied out;
        for (size_t i = 0; i < 4; ++i)
            out[i] = float((strokeInk * premultipliedOf(stroke)[i] + redInk * premultipliedOf(red)[i]) / wide);
        return out;
    };
    const Case cases[] = {
        {"the link's look", 3, 1, white, red, true,
         {{0, premultipliedOf(white)},
          {1.4, premultipliedOf(white)},
          {1.5 + 0.3, over(premultipliedOf(white, left(0.3)), premultipliedOf(red))},
          {2.4, premultipliedOf(red)},
          {2.5 + 0.4, premultipliedOf(red, left(0.4))},
          {2.5 + e + 0.1, {0, 0, 0, 0}}},
         10},
        {"a stroke that lets the outer stroke show through", 4, 2, glass, red, true,
         {{0, premultipliedOf(glass)},
          {2 - 0.3, over(premultipliedOf(glass), premultipliedOf(red, left(0.3)))},
          {2 + 0.5, over(premultipliedOf(glass, left(0.5)), premultipliedOf(red))},
          {3.5, premultipliedOf(red)},
          {4 + 0.2, premultipliedOf(red, left(0.2))}},
         12},
        {"a transparent stroke", 4, 2, Qt::transparent, red, true,
         {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0}}, {2 - 0.3, premultipliedOf(red, left(0.3))}, {3, premultipliedOf(red)}},
         0},
        {"a transparent outer stroke", 4, 2, white, Qt::transparent, true,
         {{1, premultipliedOf(white)}, {2 + 0.3, premultipliedOf(white, left(0.3))}, {3, {0, 0, 0, 0}}},
         4},
        {"no outer stroke", 4, 0, white, red, true,
         {{1, premultipliedOf(white)}, {2 + 0.3, premultipliedOf(white, left(0.3))}, {2.5 + e, {0, 0, 0, 0}}},
         4},
        {"no stroke", 0, 2, white, red, true,
         {{0.1, premultipliedOf(red)}, {1.9, premultipliedOf(red)}, {2 + 0.5, premultipliedOf(red, left(0.5))}},
         5},
        {"no antialiasing", 3, 1, white, red, false,
         {{1.4, premultipliedOf(white)}, {1.6, premultipliedOf(red)}, {2.4, premultipliedOf(red)}, {2.6, {0, 0, 0, 0}}},
         6},
        {"far out, bands under a quarter of a pixel on screen", 3, 1, white, red, true,
         {{1.4, premultipliedOf(white)}, {1.6, premultipliedOf(red)}, {2.4, premultipliedOf(red)}, {2.6, {0, 0, 0, 0}}},
         6, 0.3},
        {"thinner than a pixel and a half on screen: one band of the colours' mean", 3, 1, white, red, true,
         {{0, mean(white, 3 + e, 2, 5 + e)}, {2.8, mean(white, 3 + e, 2, 5 + e)}, {(5 + e) / 2 + 0.1, {0, 0, 0, 0}}},
         2, 0.27},
        {"one band of a transparent stroke: the outer stroke's ink with its inner bands", 4, 2, Qt::transparent, red,
         true, {{0, mean(white, 0, 4 + 2 * e, 8 + 3 * e)}, {5, mean(white, 0, 4 + 2 * e, 8 + 3 * e)}}, 2, 0.15},
        {"one band of a stroke the outer stroke shows through", 4, 2, glass, red, true,
         {{0, mean(glass, 4 + e, 4 + 2 * e * (1 - glass.alphaF()), 8 + e + 2 * e * (1 - glass.alphaF()))}}, 2, 0.15},
        {"thinner than a pixel: the band a pixel wide at the step below its scale", 3, 1, white, red, true,
         {{0, mean(white, 3 + e, 2, 10 * std::sqrt(2.0))}, {6.9, mean(white, 3 + e, 2, 10 * std::sqrt(2.0))},
          {7.2, {0, 0, 0, 0}}},
         2, 0.1},
        {"a little nearer, bands of a quarter of a pixel", 3, 1, white, red, true,
         {{1.5 + 0.3, over(premultipliedOf(white, left(0.3)), premultipliedOf(red))},
          {2.5 + 0.4, premultipliedOf(red, left(0.4))}},
         10, 0.25 / e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbedTwoStrokes t;
        t.setautomaticallyAdjustGeometry(false);
        t.setAntialiasing(c.antialiasing);
        t.settriangulationScale(c.scale);
        t.setstrokeWidth(c.width);
        t.setouterStrokeWidth(c.outer);
        t.setstroke(c.stroke);
        t.setouterStroke(c.outerStroke);
        t.setfirstPoint({0, 50});
        t.setfirstControlPoint({60, 50});
        t.setsecondControlPoint({140, 50});
        t.setsecondPoint({200, 50});
        t._computeVertices();
        const qsizetype samples = t._samples.size() / 2;
        std::unique_ptr<QSGNode> node(t.paint());
        auto* curve = dynamic_cast<QSGGeometryNode*>(node.get());
        ASSERT_NE(curve, nullptr) << "one geometry node";
        EXPECT_EQ(curve->childCount(), 0);
        const QSGGeometry* g = curve->geometry();
        if (c.verticesPerSample > 0) {
            EXPECT_EQ(g->vertexCount(), c.verticesPerSample * samples);
        }
        // (between two samples, clear of their sections and of the triangles' diagonals)
        for (const double x : {43.37, 121.9}) {
            for (const Probe& probe : c.probes) {
                for (const double side : {-1.0, 1.0}) {
                    const Premultiplied seen = composedAt(g, QPointF(x, 50 + side * probe.distance));
                    for (size_t i = 0; i < 4; ++i) {
                        EXPECT_NEAR(seen[i], probe.colour[i], 1.6 / 255)
                            << "at " << side * probe.distance << ": saw " << describe(seen) << " wanted "
                            << describe(probe.colour);
                    }
                }
            }
        }
    }
}

// The samples go once the node holds them; a later write (a colour changed) makes them again and
// writes the same positions. The outline of the advanced containment test follows the curve.
TEST(Shapes, TwoStrokesCurveReleasesItsSamplesAndOutline)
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
    ASSERT_GT(t._samples.size(), 0);
    std::unique_ptr<QSGNode> node(t.paint());
    auto* curve = static_cast<QSGGeometryNode*>(node.get());
    const QList<QPointF> written = nodePositions(*curve);
    EXPECT_FALSE(written.isEmpty());
    EXPECT_TRUE(t._samples.isEmpty());
    t.setstroke(Qt::transparent);
    t.paint(node.get());
    EXPECT_LT(nodePositions(*curve).size(), written.size()) << "the stroke's parts left out";
    EXPECT_EQ(composedAt(curve->geometry(), {100.3, 50.1})[3], 0);
    t.setouterStroke(Qt::transparent);
    t.paint(node.get());
    EXPECT_EQ(nodeVertexCount(*curve), 0);
    t.setstroke(Qt::red);
    t.setouterStroke(Qt::black);
    t.paint(node.get());
    EXPECT_EQ(nodePositions(*curve), written);
    EXPECT_TRUE(curve->geometry()->indexType() == QSGGeometry::UnsignedShortType);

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

// A colour asks for new materials, and for new geometry too when it becomes or stops being fully
// transparent; the sampling scale is no QML property of the curve.
TEST(Shapes, TwoStrokesCurveColoursAndQmlFace)
{
    ProbedTwoStrokes t;
    t.setsecondPoint({100, 0});
    t.updatePolish();
    std::unique_ptr<QSGNode> node(t.paint());
    const struct {
        const char* what;
        std::function<void()> change;
        bool geometry;
    } cases[] = {
        {"stroke", [&] { t.setstroke(Qt::red); }, false},
        {"outer stroke", [&] { t.setouterStroke(QColor(0, 0, 255, 128)); }, false},
        {"stroke transparent", [&] { t.setstroke(Qt::transparent); }, true},
        {"stroke seen again", [&] { t.setstroke(Qt::green); }, true},
        {"outer stroke transparent", [&] { t.setouterStroke(QColor(0, 0, 0, 0)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(t._needToUpdateMaterials || t._needToUpdateGeometryNodes);
        c.change();
        EXPECT_TRUE(t._needToUpdateMaterials);
        EXPECT_EQ(t._needToUpdateGeometryNodes, c.geometry);
        t.paint(node.get());
    }
    EXPECT_EQ(ZkTwoStrokesCubicBezierCurve::staticMetaObject.indexOfProperty("triangulationScale"), -1);
    EXPECT_GE(ZkTwoStrokesCubicBezierCurve::staticMetaObject.indexOfProperty("triangulationNumberOfPixelsPerSegment"), 0);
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

// A cross-section swept along samples: each sample holds the section's vertices at its point plus
// each offset along its normal; each part is two triangles between two samples, the layers one
// after the other; 32-bit indices once the vertices pass 16-bit ones, 16-bit again below; nothing
// drawn when hidden, with one sample or without parts.
TEST(Shapes, SweptSectionDrawsItsLayersInOrder)
{
    const std::array<uchar, 4> clear = {0, 0, 0, 0}, ink = {10, 20, 30, 255};
    ZkSweptSection section;
    section.addLayer({{{-1, ink}, {1, ink}}});
    section.addLayer({{{-2, clear}, {-1, ink}}, {{2, clear}, {1, ink}}});
    ASSERT_EQ(section.vertices.size(), 4u) << "each vertex once";
    const auto line = [](int samples) {
        QList<QPointF> out;
        for (int k = 0; k < samples; ++k)
            out << QPointF(k, 10) << QPointF(0, 1);
        return out;
    };
    struct Case {
        const char* what;
        int samples;
        bool shown;
        int vertices, indices;
        QSGGeometry::Type indexType;
    };
    const Case cases[] = {
        {"a few samples", 10, true, 40, 9 * 3 * 6, QSGGeometry::UnsignedShortType},
        {"hidden", 10, false, 0, 0, QSGGeometry::UnsignedShortType},
        {"one sample", 1, true, 0, 0, QSGGeometry::UnsignedShortType},
        {"past 16-bit indices", 20000, true, 80000, 19999 * 3 * 6, QSGGeometry::UnsignedIntType},
        {"below them again", 3, true, 12, 2 * 3 * 6, QSGGeometry::UnsignedShortType},
    };
    ZkTwoStrokesCubicBezierCurveNode node;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QPointF> samples = line(c.samples);
        ZkSGWriter::writeSweptSection(node, samples, section, c.shown);
        const QSGGeometry* g = node.geometry();
        EXPECT_EQ(g->vertexCount(), c.vertices);
        EXPECT_EQ(g->indexCount(), c.indices);
        EXPECT_EQ(g->indexType(), c.indexType);
        EXPECT_EQ(g->sizeOfVertex(), int(sizeof(QSGGeometry::ColoredPoint2D)));
        if (c.vertices == 0)
            continue;
        const auto* v = g->vertexDataAsColoredPoint2D();
        for (int k : {0, c.samples - 1}) {
            for (size_t j = 0; j < section.vertices.size(); ++j) {
                const QSGGeometry::ColoredPoint2D& p = v[size_t(k) * section.vertices.size() + j];
                EXPECT_EQ(p.x, float(k));
                EXPECT_EQ(p.y, float(10 + section.vertices[j].offset));
                EXPECT_EQ(p.a, section.vertices[j].colour[3]);
            }
        }
        // The first layer's triangles come first: they hold only its own vertices.
        for (int k = 0; k < (c.samples - 1) * 6; ++k) {
            const int i = c.indexType == QSGGeometry::UnsignedIntType ? int(g->indexDataAsUInt()[k])
                                                                     : int(g->indexDataAsUShort()[k]);
            ASSERT_LT(i % 4, 2) << k;
        }
        // Inside the ink, between the samples, the colour is the ink's; beyond it nothing.
        const Premultiplied seen = composedAt(g, {0.37, 10.21});
        EXPECT_NEAR(seen[0], 10 / 255.0, 1e-4);
        EXPECT_NEAR(seen[3], 1, 1e-4);
        EXPECT_EQ(composedAt(g, {0.37, 12.5})[3], 0);
        EXPECT_NEAR(composedAt(g, {0.37, 11.5})[3], 0.5, 1e-3);
    }
    ZkSGWriter::writeSweptSection(node, line(10), ZkSweptSection(), true);
    EXPECT_EQ(node.geometry()->vertexCount(), 0) << "no parts";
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
