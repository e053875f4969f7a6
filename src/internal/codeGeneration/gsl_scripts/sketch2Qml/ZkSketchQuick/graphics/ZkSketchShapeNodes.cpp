/*
 * Keeps the triangles, colours and opacities of a shape in nodes that are plain members of their
 * parents, so they are switched on and off by linking and unlinking instead of being created anew.
 * A path is triangulated into one geometry node, and a colour change touches only the material.
 * Each fill or stroke setter links its node first, so disabling a part has to come after its other
 * setters.
 */
#include "ZkSketchShapeNodes.h"

#include "graphics/ZkTriangulationHelpers.h"
#include "graphics/shapes/ZkShapeNodes.h"
#include "styles/SketchStyleChain.h"

#include <QtGui/private/qtriangulator_p.h>
#include <algorithm>

ZkSketchQPainterPathGeometryNode::ZkSketchQPainterPathGeometryNode(bool useUnsignedIntIndices)
    : _useUnsignedIntIndices(useUnsignedIntIndices)
{
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0, 0,
                                     useUnsignedIntIndices ? QSGGeometry::UnsignedIntType
                                                           : QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    _geometryNode.setGeometry(geometry);
    // The geometry is on the heap and is deleted by its node, whereas the material is a member and
    // must not get an ownership flag.
    _geometryNode.setFlag(QSGNode::OwnsGeometry, true);
    _geometryNode.setMaterial(&_material);
    // The child is a member of this object; were it owned by its parent, the scene graph would
    // call delete on it.
    _geometryNode.setFlag(QSGNode::OwnedByParent, false);
    appendChildNode(&_geometryNode);
}

ZkSketchQPainterPathGeometryNode::~ZkSketchQPainterPathGeometryNode()
{
    // Unlinks the member node before the members and the base class are destroyed.
    removeAllChildNodes();
}

void ZkSketchQPainterPathGeometryNode::setGeometryFromPath(const QPainterPath& path, double scaleFactor)
{
    // Negative factors become 0, and anything up to 1e-12 becomes 1, so the path is never scaled
    // by zero: -2 gives 1, while 0.5 stays 0.5.
    double s = std::max(scaleFactor, 0.0);
    if (s <= 1e-12)
        s = 1.0;
    _setMainGeometry(path, s);
}

void ZkSketchQPainterPathGeometryNode::_setMainGeometry(const QPainterPath& path, double scaleFactor)
{
    if (path.isEmpty()) {
        // An empty path drops the old triangles but leaves the node linked with its colour. The
        // dirty mark is needed because the renderer does not notice changes inside a geometry by
        // itself.
        _geometryNode.geometry()->allocate(0, 0);
        _geometryNode.markDirty(QSGNode::DirtyGeometry);
        return;
    }
    // The triangulation may use 32-bit indices: the writer moves a geometry to 32-bit indices
    // when its vertices do not fit 16-bit ones, instead of letting indices wrap around.
    const QTriangleSet set = ZkTriangulationHelpers::triangulatePath(path, scaleFactor, 1.0, true);
    ZkSGWriter::writeTriangleSet(_geometryNode, set, scaleFactor, _useUnsignedIntIndices, true);
}

void ZkSketchQPainterPathGeometryNode::setColor(const QColor& color)
{
    _material.setColor(color);
    _geometryNode.markDirty(QSGNode::DirtyMaterial);
}

ZkSketchShapeNode::ZkSketchShapeNode() : _fillNode(false), _strokeNode(false)
{
    _fillNode.setFlag(QSGNode::OwnedByParent, false);
    _strokeNode.setFlag(QSGNode::OwnedByParent, false);
    // Both nodes start linked, matching the initial true of _fillShown and _strokeShown. These
    // flags must follow the links, since the show and hide methods trust them.
    appendChildNode(&_fillNode);
    appendChildNode(&_strokeNode);
}

ZkSketchShapeNode::~ZkSketchShapeNode()
{
    removeAllChildNodes();
}

void ZkSketchShapeNode::_showFillNode()
{
    if (!_fillShown) {
        // Prepending puts the fill before a stroke that is already linked, so it is drawn
        // underneath whatever the order of the calls.
        prependChildNode(&_fillNode);
        _fillShown = true;
    }
}

void ZkSketchShapeNode::_hideFillNode()
{
    if (_fillShown) {
        removeChildNode(&_fillNode);
        _fillShown = false;
    }
}

void ZkSketchShapeNode::_showStrokeNode()
{
    if (!_strokeShown) {
        // Appending keeps the stroke last and therefore on top of the fill.
        appendChildNode(&_strokeNode);
        _strokeShown = true;
    }
}

void ZkSketchShapeNode::_hideStrokeNode()
{
    if (_strokeShown) {
        removeChildNode(&_strokeNode);
        _strokeShown = false;
    }
}

namespace {

// Skips values that are nearly equal, so an unchanged opacity does not make the renderer update
// the node.
void setNodeOpacity(QSGOpacityNode& node, double opacity)
{
    if (SketchStyleChain::fuzzyEqual(node.opacity(), opacity))
        return;
    node.setOpacity(opacity);
    node.markDirty(QSGNode::DirtyOpacity);
}

} // namespace

// Hiding only unlinks the node; its path, colour and opacity survive and reappear when it is shown
// again.
void ZkSketchShapeNode::setFillEnabled(bool enabled) { enabled ? _showFillNode() : _hideFillNode(); }
void ZkSketchShapeNode::setStrokeEnabled(bool enabled) { enabled ? _showStrokeNode() : _hideStrokeNode(); }

void ZkSketchShapeNode::setFillOpacity(double opacity)
{
    _showFillNode();
    setNodeOpacity(_fillNode, opacity);
}

void ZkSketchShapeNode::setFill(const QColor& color)
{
    _showFillNode();
    _fillNode.setColor(color);
}

void ZkSketchShapeNode::setFillPath(const QPainterPath& path, double scaleFactor)
{
    _showFillNode();
    _fillNode.setGeometryFromPath(path, scaleFactor);
}

void ZkSketchShapeNode::setStrokeOpacity(double opacity)
{
    _showStrokeNode();
    setNodeOpacity(_strokeNode, opacity);
}

void ZkSketchShapeNode::setStroke(const QColor& color)
{
    _showStrokeNode();
    _strokeNode.setColor(color);
}

void ZkSketchShapeNode::setStrokePath(const QPainterPath& path, double scaleFactor)
{
    _showStrokeNode();
    _strokeNode.setGeometryFromPath(path, scaleFactor);
}
