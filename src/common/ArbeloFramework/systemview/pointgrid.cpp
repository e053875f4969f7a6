/*
 * Draws a grid of square dots through the Qt Quick scene graph. The setters and size changes store
 * the new value and mark which of three parts is stale: transform, geometry or material.
 * updatePaintNode later rebuilds just the marked parts from the current properties and clears the
 * marks. Two static functions do the arithmetic: one wraps an offset into a shift, the other lists
 * triangle corners.
 */
#include "systemview/pointgrid.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGTransformNode>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace {

// Adding 1 gives qFuzzyCompare a usable scale near zero, where its relative tolerance would shrink
// to nothing: 0 and 1e-13 count as equal here.
bool gridFuzzyEqual(double a, double b)
{
    return qFuzzyCompare(1.0 + a, 1.0 + b);
}

// More points than a large screen shows at the smallest spacing.
constexpr double MAXIMUM_POINTS = 4.0 * 1024 * 1024;

double snapped(double value, bool snap)
{
    return snap ? std::round(value) : value;
}

} // namespace

PointGrid::PointGrid(QQuickItem* parent)
    : ZkAbstractShape(parent)
{
}

void PointGrid::_markDirty(bool transform, bool geometry, bool material)
{
    // Marks accumulate until updatePaintNode clears them, so several changes before a frame are
    // all applied, and those made while hidden are kept.
    _transformDirty |= transform;
    _geometryDirty |= geometry;
    _materialDirty |= material;
    if (isVisible())
        update();
}

void PointGrid::setoffsetX(double value)
{
    if (gridFuzzyEqual(value, _offsetX))
        return;
    _offsetX = value;
    _markDirty(true, false, false);
    Q_EMIT offsetXChanged();
}

void PointGrid::setoffsetY(double value)
{
    if (gridFuzzyEqual(value, _offsetY))
        return;
    _offsetY = value;
    _markDirty(true, false, false);
    Q_EMIT offsetYChanged();
}

void PointGrid::setpointSize(int value)
{
    // Sizes below 1 are stored as 0, whose dots have coinciding corners and cover no area.
    value = value < 1 ? 0 : value;
    if (value == _pointSize)
        return;
    _pointSize = value;
    _markDirty(false, true, false);
    Q_EMIT pointSizeChanged();
}

void PointGrid::setpointColor(const QColor& value)
{
    if (value == _pointColor)
        return;
    _pointColor = value;
    _markDirty(false, false, true);
    Q_EMIT pointColorChanged();
}

void PointGrid::setspacing(double value)
{
    // (A spacing that is no number leaves the grid as it is.)
    if (std::isnan(value))
        return;
    // std::max would hand back a NaN first argument unchanged, so the test above has to come
    // first.
    value = std::max(value, 1.0);
    if (gridFuzzyEqual(value, _spacing))
        return;
    _spacing = value;
    // The transform is stale too, because the offsets are wrapped by the spacing.
    _markDirty(true, true, false);
    Q_EMIT spacingChanged();
}

void PointGrid::setsnapToPixels(bool value)
{
    if (value == _snapToPixels)
        return;
    _snapToPixels = value;
    _markDirty(true, true, false);
    Q_EMIT snapToPixelsChanged();
}

void PointGrid::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    ZkAbstractShape::geometryChange(newGeometry, oldGeometry);
    if (!gridFuzzyEqual(newGeometry.width(), oldGeometry.width()) || !gridFuzzyEqual(newGeometry.height(), oldGeometry.height()))
        _markDirty(false, true, false);
}

double PointGrid::patternTranslation(double offset, double spacing, bool snap)
{
    if (std::abs(spacing) < 1e-12 || !std::isfinite(spacing) || !std::isfinite(offset))
        return 0;
    // The inner fmod keeps the sign of the offset; adding the spacing and wrapping again makes it
    // non-negative. With spacing 40, offset 50 gives 10 and then -30, while offset -10 gives 30
    // and then -10.
    return snapped(std::fmod(std::fmod(offset, spacing) + spacing, spacing) - spacing, snap);
}

QList<QPointF> PointGrid::dotVertices(double width, double height, double spacing, int pointSize, bool snap)
{
    QList<QPointF> vertices;
    if (std::abs(width) < 1e-12 || std::abs(height) < 1e-12 || std::abs(spacing) < 1e-12)
        return vertices;
    // Counted in doubles first: a size or a spacing that is no number, or a grid of more points
    // than a screen shows, draws nothing.
    const double columnCount = std::ceil(width / spacing);
    const double rowCount = std::ceil(height / spacing);
    // The negated tests also catch NaN, and an infinite count exceeds the limit. This must precede
    // the casts to int, and it keeps the reserved size below within int range.
    if (!(columnCount >= 0) || !(rowCount >= 0) || (columnCount + 1) * (rowCount + 1) > MAXIMUM_POINTS)
        return vertices;
    const int columns = int(columnCount);
    const int rows = int(rowCount);
    vertices.reserve(6 * (columns + 1) * (rows + 1));
    const double half = pointSize / 2.0;
    // The extra column and row fill the edge that the negative shift uncovers. Width 100 with
    // spacing 40 gives columns at 0, 40, 80 and 120; shifted by -30, the last one lands at 90.
    for (int i = 0; i <= columns; ++i) {
        for (int j = 0; j <= rows; ++j) {
            const double x0 = snapped(i * spacing - half, snap), x1 = snapped(i * spacing + half, snap);
            const double y0 = snapped(j * spacing - half, snap), y1 = snapped(j * spacing + half, snap);
            vertices << QPointF(x0, y0) << QPointF(x1, y0) << QPointF(x0, y1) << QPointF(x1, y0) << QPointF(x1, y1)
                     << QPointF(x0, y1);
        }
    }
    return vertices;
}

// The grid's scene-graph node: a transform (the pattern's shift) over one geometry node of flat
// coloured triangles (the dots), which owns its geometry and material.
class PointGridNode : public QSGTransformNode
{
public:
    // The geometry starts without vertices; updatePaintNode allocates them on its first pass.
    PointGridNode()
    {
        auto* geometryNode = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        geometryNode->setGeometry(geometry);
        geometryNode->setFlag(QSGNode::OwnsGeometry);
        geometryNode->setMaterial(new QSGFlatColorMaterial);
        geometryNode->setFlag(QSGNode::OwnsMaterial);
        appendChildNode(geometryNode);
    }
    // The cast relies on the constructor's child being the first one.
    QSGGeometryNode* geometryNode() const { return static_cast<QSGGeometryNode*>(firstChild()); }
};

QSGNode* PointGrid::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* transformNode = static_cast<PointGridNode*>(oldNode);
    if (!transformNode) {
        transformNode = new PointGridNode;
        // A new node holds no dots, colour or shift yet, whatever an earlier node had already
        // consumed.
        _transformDirty = _geometryDirty = _materialDirty = true;
    }
    QSGGeometryNode* geometryNode = transformNode->geometryNode();
    if (_transformDirty) {
        QMatrix4x4 matrix;
        matrix.translate(float(patternTranslation(_offsetX, _spacing, _snapToPixels)),
                         float(patternTranslation(_offsetY, _spacing, _snapToPixels)));
        transformNode->setMatrix(matrix);
        transformNode->markDirty(QSGNode::DirtyMatrix);
    }
    if (_materialDirty) {
        static_cast<QSGFlatColorMaterial*>(geometryNode->material())->setColor(_pointColor);
        geometryNode->markDirty(QSGNode::DirtyMaterial);
    }
    if (_geometryDirty) {
        const QList<QPointF> vertices = dotVertices(width(), height(), _spacing, _pointSize, _snapToPixels);
        QSGGeometry* geometry = geometryNode->geometry();
        if (geometry->vertexCount() != vertices.size())
            geometry->allocate(int(vertices.size()));
        // Fetched after allocate, which can replace the vertex buffer.
        QSGGeometry::Point2D* points = geometry->vertexDataAsPoint2D();
        for (qsizetype i = 0; i < vertices.size(); ++i)
            points[i].set(float(vertices[i].x()), float(vertices[i].y()));
        geometryNode->markDirty(QSGNode::DirtyGeometry);
    }
    _transformDirty = _geometryDirty = _materialDirty = false;
    return transformNode;
}
