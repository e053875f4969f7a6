/*
 * Setters store a changed value, raise one of two dirty flags and ask for a repaint;
 * updatePaintNode then rebuilds only what its flag names and clears it. Geometry and colour are
 * tracked apart, so a colour change keeps the vertices. A hidden line just collects flags, and
 * itemChange requests the repaint once it is shown.
 */
#include "ZkLine.h"

#include "graphics/ZkTriangulationHelpers.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

ZkLine::ZkLine(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void ZkLine::updateMaterials()
{
    // The flag is raised even while hidden, since itemChange reads it later to decide whether
    // showing the line needs a repaint.
    _needToUpdateMaterials = true;
    if (isVisible())
        update();
}

void ZkLine::updateGeometryNodes()
{
    _needToUpdateGeometryNodes = true;
    if (isVisible())
        update();
}

void ZkLine::_updateBoundingBox()
{
    updateGeometryNodes();
}

void ZkLine::setstroke(const QColor& color)
{
    if (_stroke == color)
        return;
    _stroke = color;
    updateMaterials();
    Q_EMIT strokeChanged();
}

void ZkLine::setstrokeWidth(double width)
{
    if (qFuzzyCompare(_strokeWidth, width))
        return;
    _strokeWidth = width;
    updateGeometryNodes();
    Q_EMIT strokeWidthChanged();
}

void ZkLine::setstrokeLineCap(Qt::PenCapStyle cap)
{
    if (_strokeLineCap == cap)
        return;
    _strokeLineCap = cap;
    updateGeometryNodes();
    Q_EMIT strokeLineCapChanged();
}

bool ZkLine::_setCoordinate(double& stored, double value)
{
    // The comparison is relative, so against a stored 0 even a tiny non-zero value counts as a
    // change, while 100 and 100 + 1e-11 count as equal.
    if (qFuzzyCompare(stored, value))
        return false;
    stored = value;
    updateGeometryNodes();
    return true;
}

void ZkLine::setx1(double v)
{
    if (_setCoordinate(_x1, v))
        Q_EMIT x1Changed();
}

void ZkLine::sety1(double v)
{
    if (_setCoordinate(_y1, v))
        Q_EMIT y1Changed();
}

void ZkLine::setx2(double v)
{
    if (_setCoordinate(_x2, v))
        Q_EMIT x2Changed();
}

void ZkLine::sety2(double v)
{
    if (_setCoordinate(_y2, v))
        Q_EMIT y2Changed();
}

void ZkLine::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && (_needToUpdateGeometryNodes || _needToUpdateMaterials))
        update();
}

QSGNode* ZkLine::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    // The flags matter only with an existing node: without one, both parts must be built whatever
    // the flags say.
    if (node && !_needToUpdateGeometryNodes && !_needToUpdateMaterials)
        return node;
    if (!node) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0, 0, QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
        node->setGeometry(geometry);
        node->setMaterial(new QSGFlatColorMaterial);
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
        // A new node has neither vertices nor the stroke colour, so both flags are forced on, even
        // if an earlier node had already cleared them.
        _needToUpdateGeometryNodes = true;
        _needToUpdateMaterials = true;
    }
    if (_needToUpdateGeometryNodes) {
        // The mode requested here must match the drawing mode set on the geometry above, or the
        // vertices would be joined into the wrong triangles.
        const QList<QPointF> vertices = ZkTriangulationHelpers::computeVerticesForPolyline(
            {QPointF(_x1, _y1), QPointF(_x2, _y2)}, _strokeWidth, _strokeLineCap, QSGGeometry::DrawTriangleStrip);
        QSGGeometry* g = node->geometry();
        // Allocation replaces the vertex storage, so the data pointer is fetched only afterwards.
        g->allocate(int(vertices.size()), 0);
        QSGGeometry::Point2D* v = g->vertexDataAsPoint2D();
        for (qsizetype i = 0; i < vertices.size(); ++i)
            v[i].set(float(vertices[i].x()), float(vertices[i].y()));
        node->markDirty(QSGNode::DirtyGeometry);
        _needToUpdateGeometryNodes = false;
    }
    if (_needToUpdateMaterials) {
        static_cast<QSGFlatColorMaterial*>(node->material())->setColor(_stroke);
        node->markDirty(QSGNode::DirtyMaterial);
        _needToUpdateMaterials = false;
    }
    return node;
}
