#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGOpacityNode>
#include <QSGVertexColorMaterial>

// Fills a painter path with one colour: the path is triangulated, and an optional band along
// the outline fades the colour out (vertex antialiasing). The node is an opacity node, so its
// owner can fade the whole fill. Every call runs on the render thread.
//
// Index width: geometries start with the width chosen at construction; a path whose
// triangulation needs more vertices than 16-bit indices address moves that geometry to 32-bit
// indices instead of letting indices wrap around.
class ZkQSGQPainterPathGeometryNode : public QSGOpacityNode
{
public:
    explicit ZkQSGQPainterPathGeometryNode(bool useUnsignedIntIndices);
    ~ZkQSGQPainterPathGeometryNode() override;

    void setGeometryFromPath(const QPainterPath& path, double scaleFactor, bool antialiasing,
                             double antialiasingRadius);
    void setColor(const QColor& color, bool updateAntialiasingColors);

    void _setMainGeometry(const QPainterPath& path, double scaleFactor);

    // Children (members, not owned by the parent); each owns its geometry.
    QSGGeometryNode _mainGeometryNode;
    QSGFlatColorMaterial _mainMaterial;
    bool _antialiasingNodeIsAttached = false;
    QSGGeometryNode _antialiasingGeometryNode;
    QSGVertexColorMaterial _antialiasingMaterial;

private:
    bool _useUnsignedIntIndices;
};
