/*
 * Turns a painter path into one or two triangle meshes: a flat-coloured fill and, with
 * antialiasing, a separate band along the outline whose vertices carry their own colours.
 * setGeometryFromPath cuts the band out of the path, triangulates both parts and attaches or
 * detaches the band node. The band's colour is copied from the main material at that moment, so a
 * later setColor has to rewrite those vertices as well. _antialiasingNodeIsAttached records
 * whether the band node is in the tree, and both methods depend on it.
 */
#include "ZkQSGQPainterPathGeometryNode.h"

#include "ZkShapeNodes.h"
#include "graphics/ZkTriangulationHelpers.h"

#include <QPainterPathStroker>
#include <QtGui/private/qtriangulator_p.h>
#include <algorithm>
#include <cstring>

namespace {

void initNode(QSGGeometryNode& node, QSGMaterial* material, bool coloured, bool wide)
{
    auto* g = new QSGGeometry(coloured ? QSGGeometry::defaultAttributes_ColoredPoint2D()
                                       : QSGGeometry::defaultAttributes_Point2D(),
                              0, 0, wide ? QSGGeometry::UnsignedIntType : QSGGeometry::UnsignedShortType);
    g->setDrawingMode(QSGGeometry::DrawTriangles);
    node.setGeometry(g);
    node.setMaterial(material);
    // The node deletes its geometry, but must not itself be deleted by its parent: it is a member
    // of the parent object, not a heap allocation.
    node.setFlag(QSGNode::OwnsGeometry, true);
    node.setFlag(QSGNode::OwnedByParent, false);
}

QTriangleSet triangulate(const QPainterPath& path, double s)
{
    // Fill and band both come through here, so they are flattened with the same settings for a
    // given scale.
    return ZkTriangulationHelpers::triangulatePath(path, s, 1.0, true);
}

} // namespace

ZkQSGQPainterPathGeometryNode::ZkQSGQPainterPathGeometryNode(bool useUnsignedIntIndices)
    : _useUnsignedIntIndices(useUnsignedIntIndices)
{
    initNode(_mainGeometryNode, &_mainMaterial, false, useUnsignedIntIndices);
    initNode(_antialiasingGeometryNode, &_antialiasingMaterial, true, useUnsignedIntIndices);
    // The band node stays out of the tree until a path needs it.
    appendChildNode(&_mainGeometryNode);
}

ZkQSGQPainterPathGeometryNode::~ZkQSGQPainterPathGeometryNode()
{
    // The child nodes are members and are destroyed right after this body, so they are unlinked
    // from the parent first.
    removeAllChildNodes();
}

void ZkQSGQPainterPathGeometryNode::_setMainGeometry(const QPainterPath& path, double scaleFactor)
{
    if (path.isEmpty()) {
        _mainGeometryNode.geometry()->allocate(0, 0);
        _mainGeometryNode.markDirty(QSGNode::DirtyGeometry);
        return;
    }
    ZkSGWriter::writeTriangleSet(_mainGeometryNode, triangulate(path, scaleFactor), scaleFactor,
                                 _useUnsignedIntIndices, true);
}

void ZkQSGQPainterPathGeometryNode::setGeometryFromPath(const QPainterPath& path, double scaleFactor,
                                                        bool antialiasing, double antialiasingRadius)
{
    double s = std::max(scaleFactor, 0.0);
    // A zero, negative or tiny scale falls back to 1.
    if (s <= 1e-12)
        s = 1.0;
    // Both meshes are emptied and the band node keeps its place in the tree, so the attached flag
    // remains correct.
    if (path.isEmpty()) {
        _mainGeometryNode.geometry()->allocate(0, 0);
        _antialiasingGeometryNode.geometry()->allocate(0, 0);
        _mainGeometryNode.markDirty(QSGNode::DirtyGeometry);
        _antialiasingGeometryNode.markDirty(QSGNode::DirtyGeometry);
        return;
    }
    const double r = std::max(antialiasingRadius, 0.0);
    if (antialiasing && r > 1e-12) {
        QPainterPathStroker stroker;
        // The stroke is centred on the outline, so the band reaches r / 2 to either side. For a
        // 100 x 100 square and r = 2 it runs from 1 outside to 1 inside, leaving a 98 x 98 inner
        // fill.
        stroker.setWidth(r);
        const QPainterPath band = stroker.createStroke(path);
        const QPainterPath inner = path.subtracted(band);
        const QRectF box = inner.boundingRect();
        // A shape thinner than the band has no inside left, such as a strip 1 wide with r = 2; it
        // then gets the plain fill below.
        if (!inner.isEmpty() && box.width() > 0 && box.height() > 0) {
            if (!_antialiasingNodeIsAttached) {
                appendChildNode(&_antialiasingGeometryNode);
                _antialiasingNodeIsAttached = true;
            }
            _setMainGeometry(inner, s);
            const std::array<uchar, 4> colour = ZkSGWriter::premultiplied(_mainMaterial.color());
            const std::array<uchar, 4> clear = {0, 0, 0, 0};
            // Vertices inside the path get the fill colour and those outside get transparent
            // black; interpolation between them makes the fade.
            ZkSGWriter::writeTriangleSet(_antialiasingGeometryNode, triangulate(band, s), s, _useUnsignedIntIndices,
                                         true, [&](const QPointF& p) { return path.contains(p) ? colour : clear; });
            return;
        }
    }
    if (_antialiasingNodeIsAttached) {
        _antialiasingGeometryNode.geometry()->allocate(0, 0);
        _antialiasingGeometryNode.markDirty(QSGNode::DirtyGeometry);
        removeChildNode(&_antialiasingGeometryNode);
        _antialiasingNodeIsAttached = false;
    }
    _setMainGeometry(path, s);
}

void ZkQSGQPainterPathGeometryNode::setColor(const QColor& color, bool updateAntialiasingColors)
{
    // The material is updated even when the band is skipped, since the next setGeometryFromPath
    // reads the band colour from it. A caller that rebuilds the geometry afterwards can therefore
    // pass false.
    _mainMaterial.setColor(color);
    _mainGeometryNode.markDirty(QSGNode::DirtyMaterial);
    if (!updateAntialiasingColors || !_antialiasingNodeIsAttached)
        return;
    // Vertex colours are blended as premultiplied values, unlike the plain QColor given to the
    // flat material.
    const std::array<uchar, 4> c = ZkSGWriter::premultiplied(color);
    QSGGeometry* g = _antialiasingGeometryNode.geometry();
    QSGGeometry::ColoredPoint2D* v = g->vertexDataAsColoredPoint2D();
    for (int i = 0; i < g->vertexCount(); ++i) {
        if (v[i].a != 0) {
            v[i].r = c[0];
            v[i].g = c[1];
            v[i].b = c[2];
            v[i].a = c[3];
        }
    }
    _antialiasingGeometryNode.markDirty(QSGNode::DirtyGeometry);
}
