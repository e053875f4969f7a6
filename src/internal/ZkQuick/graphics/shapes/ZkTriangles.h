/*
 * Declares the triangle items in two layers. The abstract classes hold the position that decides
 * where the corners lie and override _computeVertices. A shared macro gives both of them the fuzzy
 * band and _computeTriangle, which turns three corners into the vertex lists and the outline
 * _path. The concrete classes add colours and override updatePaintNode to turn this state into
 * scene graph nodes. A new fuzzy radius changes geometry and so asks for the vertices again, while
 * a new fuzzy colour leaves the corners as they are.
 */
#pragma once

#include "ZkAbstractShape.h"
#include "enums/ZkCornerPosition.h"

#include <QList>

// What both triangle shapes declare after their own position property: a fuzzy band outside
// (positive radius) or inside (negative), and the lists of their three corners, of the fill's
// antialiasing band and of the fuzzy band.
#define ZK_TRIANGLE_FUZZY_BAND_AND_LISTS                                                            \
    Q_PROPERTY(QColor fuzzyColor READ fuzzyColor WRITE setfuzzyColor NOTIFY fuzzyColorChanged)     \
    Q_PROPERTY(double fuzzyRadius READ fuzzyRadius WRITE setfuzzyRadius NOTIFY fuzzyRadiusChanged) \
public:                                                                                            \
    QColor fuzzyColor() const { return _fuzzyColor; }                                              \
    void setfuzzyColor(const QColor& color)                                                        \
    {                                                                                              \
        if (zkSetVertexColour(this, _fuzzyColor, color))                                           \
            Q_EMIT fuzzyColorChanged();                                                            \
    }                                                                                              \
    double fuzzyRadius() const { return _fuzzyRadiusValue; }                                       \
    void setfuzzyRadius(double radius)                                                             \
    {                                                                                              \
        if (zkStore(_fuzzyRadiusValue, radius)) {                                                  \
            needToComputeVertices();                                                               \
            Q_EMIT fuzzyRadiusChanged();                                                           \
        }                                                                                          \
    }                                                                                              \
Q_SIGNALS:                                                                                         \
    void fuzzyColorChanged();                                                                      \
    void fuzzyRadiusChanged();                                                                     \
                                                                                                   \
protected:                                                                                         \
    QColor _fuzzyColor = QColor(0, 0, 0, 55);                                                      \
    double _fuzzyRadiusValue = 0;                                                                  \
    QList<QPointF> _vertices;                                                                      \
    ZkBandVertices _fillAntialiasingVertices;                                                      \
    ZkBandVertices _fuzzyVertices;                                                                 \
    /* The lists and _path from the three corners (none without area and outer fuzzy band). */    \
    void _computeTriangle(const QList<QPointF>& corners)                                           \
    {                                                                                              \
        zkComputeTriangle(this, corners, _fuzzyRadiusValue, _vertices, _fillAntialiasingVertices,  \
                          _fuzzyVertices, _path);                                                  \
    }                                                                                              \
                                                                                                   \
private:

// The lists and the outline of a triangle shape with the three corners given, in their order.
void zkComputeTriangle(const ZkAbstractShape* shape, const QList<QPointF>& corners, double fuzzyRadius,
                       QList<QPointF>& vertices, ZkBandVertices& fillAntialiasingVertices,
                       ZkBandVertices& fuzzyVertices, QPainterPath& path);
// The flat-colour painting of a triangle shape.
QSGNode* zkPaintFlatTriangle(QSGNode* oldNode, bool& needToUpdateMaterials, bool& needToUpdateGeometryNodes,
                             bool antialiasing, const QColor& color, const QColor& fuzzyColor, double fuzzyRadius,
                             const QList<QPointF>& vertices, const ZkBandVertices& fillAntialiasingVertices,
                             const ZkBandVertices& fuzzyVertices);

// An isosceles triangle with its tip in the middle of one edge and its base on the opposite one.
class ZkAbstractIsoscelesTriangle : public ZkAbstractShape
{
    Q_OBJECT
    Q_PROPERTY(Qt::Edge tipPosition READ tipPosition WRITE settipPosition NOTIFY tipPositionChanged)

public:
    explicit ZkAbstractIsoscelesTriangle(QQuickItem* parent = nullptr);

    Qt::Edge tipPosition() const { return _tipPosition; }
    // Another edge moves the corners, so the lists and _path built from the old ones no longer
    // hold; a repaint alone would not be enough, unlike for a colour.
    void settipPosition(Qt::Edge edge);

Q_SIGNALS:
    void tipPositionChanged();

protected:
    // The corners depend on the item's size and on _tipPosition. _computeTriangle, which the macro
    // below declares, takes them as one list and fills _vertices, both band lists and _path
    // together, so these stay in step with each other.
    void _computeVertices() override;

    // By default the triangle points down: in an item of 100 by 50 the tip is at (50, 50) and the
    // base lies on y = 0.
    Qt::Edge _tipPosition = Qt::BottomEdge;

    // The macro switches to public, signals and protected in turn and ends in a private section,
    // so a member added after it is private unless it gets its own access label.
    ZK_TRIANGLE_FUZZY_BAND_AND_LISTS
};

// A right triangle whose right angle sits in one corner of the item.
class ZkAbstractRightTriangle : public ZkAbstractShape
{
    Q_OBJECT
    Q_PROPERTY(ZkCornerPosition::Value rightAnglePosition READ rightAnglePosition WRITE setrightAnglePosition NOTIFY
                   rightAnglePositionChanged)

public:
    explicit ZkAbstractRightTriangle(QQuickItem* parent = nullptr);

    ZkCornerPosition::Value rightAnglePosition() const { return _rightAnglePosition; }
    void setrightAnglePosition(ZkCornerPosition::Value position);

Q_SIGNALS:
    void rightAnglePositionChanged();

protected:
    // Same contract as in the isosceles class: the three corners go through _computeTriangle, in
    // an order that the vertex list keeps.
    void _computeVertices() override;

    // With the right angle at the top left, the two legs run along the top and left edges of the
    // item and the hypotenuse faces the bottom right.
    ZkCornerPosition::Value _rightAnglePosition = ZkCornerPosition::TopLeftCorner;

    ZK_TRIANGLE_FUZZY_BAND_AND_LISTS
};

// Isosceles triangle filled with a single colour. Geometry and fuzzy band are inherited; only the
// fill and the painting are added here.
class ZkIsoscelesTriangle : public ZkAbstractIsoscelesTriangle
{
    Q_OBJECT
    ZK_SHAPE_FILL_COLOR

public:
    explicit ZkIsoscelesTriangle(QQuickItem* parent = nullptr);

protected:
    // Qt Quick calls this while it synchronises the scene graph, with the GUI thread blocked if
    // rendering has its own thread. Item members may be read here, but nodes must not be touched
    // from setters. oldNode is null on the first call and otherwise the node returned last time.
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};

// Right triangle filled with a single colour, the counterpart of ZkIsoscelesTriangle.
class ZkRightTriangle : public ZkAbstractRightTriangle
{
    Q_OBJECT
    ZK_SHAPE_FILL_COLOR

public:
    explicit ZkRightTriangle(QQuickItem* parent = nullptr);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};

// A right triangle whose corners take the colours of the item corners they lie on, blended
// barycentrically.
class ZkSmoothShadingRightTriangle : public ZkAbstractRightTriangle
{
    Q_OBJECT
    ZK_SHAPE_CORNER_COLORS

public:
    explicit ZkSmoothShadingRightTriangle(QQuickItem* parent = nullptr);

    // Barycentric weights add up to 1: at a corner the result is that corner's colour, and halfway
    // along the hypotenuse it is an even mix of the two end colours, with nothing from the right
    // angle. The item corner opposite the right angle carries no triangle corner, so its colour
    // plays no part.
    QColor _computeColorAtXY(const QPointF& p) const;

protected:
    // The colour varies from vertex to vertex, so zkPaintFlatTriangle, which takes one fill colour
    // for the whole shape, does not fit here.
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};
