/*
 * Decides when a shape's vertices, nodes and materials are redone. Changes raise a flag and, once
 * the item is complete and visible, schedule a repaint; stale vertices also schedule a polish.
 * updatePolish then runs the derived _computeVertices and marks the nodes, so the following paint
 * picks up the new lists. ZkBorder reports its changes by signals and leaves it to the owner to
 * raise the flags.
 */
#include "ZkAbstractShape.h"

#include <QtMath>
#include <algorithm>

bool zkSetVertexColour(ZkAbstractShape* shape, QColor& stored, const QColor& value)
{
    if (stored == value)
        return false;
    stored = value;
    shape->updateGeometryNodes();
    return true;
}

bool zkSetFlatColour(ZkAbstractShape* shape, QColor& stored, const QColor& value)
{
    if (stored == value)
        return false;
    // Crossing between transparent and visible in either direction needs new nodes; going from
    // alpha 255 to 100 needs new materials alone.
    const bool visibilityChanges = (stored.alpha() == 0) != (value.alpha() == 0);
    stored = value;
    if (visibilityChanges)
        shape->updateMaterialsAndGeometryNodes();
    else
        shape->updateMaterials();
    return true;
}

ZkBorder::ZkBorder(QObject* parent)
    : QObject(parent)
{
}

void ZkBorder::setwidth(double width)
{
    width = std::max(width, 0.0);
    if (qFuzzyCompare(_width, width))
        return;
    _width = width;
    Q_EMIT widthChanged();
}

void ZkBorder::setcolor(const QColor& color)
{
    if (_color == color)
        return;
    const bool wasTransparent = _color.alpha() == 0;
    const bool isTransparent = color.alpha() == 0;
    _color = color;
    if (wasTransparent != isTransparent)
        Q_EMIT updateMaterialsAndGeometryNodes();
    else
        Q_EMIT updateMaterials();
    Q_EMIT colorChanged();
}

bool ZkBorder::isValid() const
{
    return _color.alpha() != 0 && _width != 0.0;
}

ZkAbstractShape::ZkAbstractShape(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Qt Quick calls updatePaintNode just for items with this flag.
    setFlag(ItemHasContents, true);
    setAntialiasing(true);
}

int ZkAbstractShape::arcSegments(double arcLength)
{
    // Rounds to the nearest multiple of 4 pixels and adds one: a length of 31.4 gives floor(7.85 +
    // 0.5) + 1 = 9.
    const qint64 n = ZkTriangulationHelpers::boundedCount(
                         std::floor(std::abs(arcLength) / NUMBER_OF_PIXELS_PER_SEGMENT_FOR_ARC + 0.5))
                     + 1;
    return ZkTriangulationHelpers::capSegmentCount(std::max<qint64>(MINIMUM_NUMBER_OF_SEGMENTS_FOR_ARC, n),
                                                   "shape arc");
}

bool ZkAbstractShape::contains(const QPointF& point) const
{
    // The cheap bounds test runs first, and an empty path contains nothing.
    if (clip() || _useAdvancedContains)
        return QQuickItem::contains(point) && !_path.isEmpty() && _path.contains(point);
    return QQuickItem::contains(point);
}

void ZkAbstractShape::setuseAdvancedContains(bool value)
{
    if (_useAdvancedContains == value)
        return;
    _useAdvancedContains = value;
    Q_EMIT useAdvancedContainsChanged();
}

void ZkAbstractShape::_requestUpdate()
{
    if (isComponentComplete() && isVisible())
        update();
}

void ZkAbstractShape::needToComputeVertices()
{
    // Raised even while hidden or incomplete, so the request is not lost; componentComplete or
    // becoming visible polishes later.
    _needToComputeVertices = true;
    if (isComponentComplete() && isVisible()) {
        polish();
        update();
    }
}

void ZkAbstractShape::updateGeometryNodes()
{
    _needToUpdateGeometryNodes = true;
    _requestUpdate();
}

void ZkAbstractShape::updateMaterials()
{
    _needToUpdateMaterials = true;
    _requestUpdate();
}

void ZkAbstractShape::updateMaterialsAndGeometryNodes()
{
    _needToUpdateMaterials = true;
    _needToUpdateGeometryNodes = true;
    _requestUpdate();
}

void ZkAbstractShape::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // Changes made while hidden scheduled nothing, so showing the item starts a full
    // recomputation.
    if (change == ItemAntialiasingHasChanged || (change == ItemVisibleHasChanged && value.boolValue))
        needToComputeVertices();
}

void ZkAbstractShape::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    // Moving without resizing keeps the vertices, which are in item coordinates.
    if (newGeometry.size() != oldGeometry.size())
        needToComputeVertices();
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

void ZkAbstractShape::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
    Q_EMIT isCompletedChanged();
}

void ZkAbstractShape::updatePolish()
{
    QQuickItem::updatePolish();
    if (_needToComputeVertices) {
        // Cleared before the call, so a request made during the computation survives.
        _needToComputeVertices = false;
        _computeVertices();
        _needToUpdateGeometryNodes = true;
    }
}
