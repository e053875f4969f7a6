// Shape nodes: path triangulation (empty paths, scale factors), colours, opacities and the
// fill-below-stroke order while children are hidden and shown.
#include "graphics/ZkSketchShapeNodes.h"

#include "ZkBoundedChild.h"

#include <QPainterPathStroker>
#include <gtest/gtest.h>

namespace {

// The centre is placed at (r, r), so the circle's bounds start at the origin: a radius of 50
// covers 0 to 100 on both axes.
QPainterPath sketchCircle(double r)
{
    QPainterPath p;
    p.addEllipse(QPointF(r, r), r, r);
    return p;
}

// Each vertex is given a tiny size because QRectF leaves null rectangles out of a union, and a
// point without size would be lost. The box is therefore 0.0001 too large on the right and bottom,
// far below the tolerances used here. Without vertices it stays null. The geometry must hold
// Point2D vertices.
QRectF vertexBounds(const QSGGeometry* g)
{
    QRectF box;
    const QSGGeometry::Point2D* v = g->vertexDataAsPoint2D();
    for (int i = 0; i < g->vertexCount(); ++i)
        box |= QRectF(v[i].x, v[i].y, 0.0001, 0.0001);
    return box;
}

} // namespace

TEST(ZkSketchQPainterPathGeometryNode, PathsAndScaleFactors)
{
    ZkSketchQPainterPathGeometryNode node(false);
    // An empty path has to leave empty geometry behind, with neither vertices nor indices.
    node.setGeometryFromPath(QPainterPath(), 1.0);
    EXPECT_EQ(node.geometryNode().geometry()->vertexCount(), 0);
    EXPECT_EQ(node.geometryNode().geometry()->indexCount(), 0);

    const QPainterPath circle = sketchCircle(50);
    node.setGeometryFromPath(circle, 1.0);
    const int atOne = node.geometryNode().geometry()->vertexCount();
    EXPECT_GT(atOne, 3);
    // The indices describe separate triangles, so their number must divide by three.
    EXPECT_EQ(node.geometryNode().geometry()->indexCount() % 3, 0);

    // A zero or negative scale has to produce the same mesh as scale 1, neither an empty one nor a
    // failure.
    for (double degenerate : {0.0, -3.0}) {
        node.setGeometryFromPath(circle, degenerate);
        EXPECT_EQ(node.geometryNode().geometry()->vertexCount(), atOne) << degenerate;
    }

    node.setGeometryFromPath(circle, 4.0);
    // Scale 4 makes the curve finer but must not enlarge it. A circle of radius 50 still spans 0
    // to 100, not 0 to 400.
    const QSGGeometry* g = node.geometryNode().geometry();
    EXPECT_GT(g->vertexCount(), atOne); // finer curves
    const QRectF box = vertexBounds(g);
    EXPECT_NEAR(box.left(), 0, 0.5);
    EXPECT_NEAR(box.right(), 100, 0.5); // still in the path's coordinates
    EXPECT_NEAR(box.bottom(), 100, 0.5);

    node.setColor(Qt::red);
    EXPECT_EQ(static_cast<const QSGFlatColorMaterial*>(node.geometryNode().material())->color(), QColor(Qt::red));
}

TEST(ZkSketchQPainterPathGeometryNode, LargePathsDoNotWrapIndices)
{
    // More vertices than 16-bit indices address: the node must still index every vertex.
    QPainterPath many;
    // The squares are 2 wide and placed 3 apart, 300 to a row, so they never touch: number 301
    // lands at (3, 3). Their 30000 * 4 = 120000 corners are well past the 16-bit limit.
    for (int i = 0; i < 30000; ++i)
        many.addRect(QRectF(i % 300 * 3, i / 300 * 3, 2, 2));
    ZkSketchQPainterPathGeometryNode node(false);
    node.setGeometryFromPath(many, 1.0);
    const QSGGeometry* g = node.geometryNode().geometry();
    // The index type below proves something only if the mesh really is this large, so the test
    // stops here when it is not.
    ASSERT_GT(g->vertexCount(), 65536);
    EXPECT_EQ(g->indexType(), QSGGeometry::UnsignedIntType);
}

// A border around 40,000 pixels, on which Qt's triangulator runs away at the default scale 2:
// drawn whole, in a child bounded to 1 GiB more and 60 s.
TEST(ZkSketchQPainterPathGeometryNode, HugeBordersAreDrawn)
{
    QPainterPath square;
    square.addRect(0, 0, 40000, 40000);
    QPainterPathStroker stroker;
    stroker.setWidth(1);
    // The stroke is 1 wide and centred on the square's outline, so it reaches half a pixel
    // outside: from -0.5 to 40000.5.
    const QPainterPath border = stroker.createStroke(square);
    const ZkBoundedChildResult drawn = zkRunBounded(
        [&border] {
            ZkSketchQPainterPathGeometryNode node(false);
            node.setGeometryFromPath(border, 2.0);
            // The bounds are checked inside the child, where the mesh exists, and the outcome goes
            // back as a number: 0 for a match and 2 for a border that is incomplete or misplaced.
            const QRectF box = vertexBounds(node.geometryNode().geometry());
            return std::abs(box.left() + 0.5) < 0.1 && std::abs(box.right() - 40000.5) < 0.1
                           && std::abs(box.bottom() - 40000.5) < 0.1
                       ? 0
                       : 2;
        },
        qint64(1) << 30, 60);
    EXPECT_TRUE(drawn.ok()) << "exit code " << drawn.code << ", signal " << drawn.signal;
}

// The scene graph paints children in order, so the first child lies underneath. The fill must come
// back in front of the stroke in the list after being hidden, not at its end.
TEST(ZkSketchShapeNode, FillStaysBelowStroke)
{
    ZkSketchShapeNode node;
    EXPECT_EQ(node.firstChild(), &node.fillNode());
    EXPECT_EQ(node.lastChild(), &node.strokeNode());

    struct Step { void (*act)(ZkSketchShapeNode&); int children; bool fill, stroke; };
    // The steps build on one another with the same node. Setting an opacity, a stroke colour or a
    // path shows a hidden child again. After the fourth step both are gone; the stroke returns
    // first and the fill second, which is the case where simply appending the fill would put it on
    // top.
    const Step steps[] = {
        {[](ZkSketchShapeNode& n) { n.setFillEnabled(false); }, 1, false, true},
        {[](ZkSketchShapeNode& n) { n.setFillOpacity(0.5); }, 2, true, true},
        {[](ZkSketchShapeNode& n) { n.setStrokeEnabled(false); }, 1, true, false},
        {[](ZkSketchShapeNode& n) { n.setFillEnabled(false); }, 0, false, false},
        {[](ZkSketchShapeNode& n) { n.setStroke(Qt::blue); }, 1, false, true},
        {[](ZkSketchShapeNode& n) { n.setFillPath(sketchCircle(5), 1.0); }, 2, true, true},
    };
    for (const Step& s : steps) {
        s.act(node);
        EXPECT_EQ(node.childCount(), s.children);
        EXPECT_EQ(node.isFillShown(), s.fill);
        EXPECT_EQ(node.isStrokeShown(), s.stroke);
        // The order can be checked only while both children are present; with one child, first and
        // last are the same node.
        if (s.children == 2) {
            EXPECT_EQ(node.firstChild(), &node.fillNode());
            EXPECT_EQ(node.lastChild(), &node.strokeNode());
        }
    }
    // A hidden child keeps its state.
    EXPECT_DOUBLE_EQ(node.fillNode().opacity(), 0.5);
    node.setStrokeOpacity(0.25);
    // Near 0.25 the difference of 1e-15 is about 18 representable steps, while EXPECT_DOUBLE_EQ
    // accepts four. The check below therefore fails if this nearly equal value replaces the stored
    // one.
    node.setStrokeOpacity(0.25 + 1e-15);
    EXPECT_DOUBLE_EQ(node.strokeNode().opacity(), 0.25);
}
