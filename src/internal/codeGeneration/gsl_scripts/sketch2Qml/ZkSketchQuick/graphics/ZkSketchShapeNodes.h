// Scene-graph nodes of the shape primitives: a painter path filled in one flat colour under its
// own opacity, and a fill/stroke pair of them (fill always below the stroke). Built and updated
// in the primitives' updatePaintNode; the scene graph owns them afterwards.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGOpacityNode>

class ZkSketchQPainterPathGeometryNode : public QSGOpacityNode
{
public:
    explicit ZkSketchQPainterPathGeometryNode(bool useUnsignedIntIndices);
    ~ZkSketchQPainterPathGeometryNode() override;

    // Triangulates the path scaled by `scaleFactor` (0 or below counts as 1; larger factors give
    // finer curves) and stores the vertices in the path's own coordinates.
    void setGeometryFromPath(const QPainterPath& path, double scaleFactor);
    void setColor(const QColor& color);

    const QSGGeometryNode& geometryNode() const { return _geometryNode; }

private:
    void _setMainGeometry(const QPainterPath& path, double scaleFactor);

    QSGGeometryNode _geometryNode;
    QSGFlatColorMaterial _material;
    bool _useUnsignedIntIndices;
};

class ZkSketchShapeNode : public QSGNode
{
public:
    ZkSketchShapeNode();
    ~ZkSketchShapeNode() override;

    void setFillEnabled(bool enabled);
    void setFillOpacity(double opacity);
    void setFill(const QColor& color);
    void setFillPath(const QPainterPath& path, double scaleFactor);
    void setStrokeEnabled(bool enabled);
    void setStrokeOpacity(double opacity);
    void setStroke(const QColor& color);
    void setStrokePath(const QPainterPath& path, double scaleFactor);

    bool isFillShown() const { return _fillShown; }
    bool isStrokeShown() const { return _strokeShown; }
    ZkSketchQPainterPathGeometryNode& fillNode() { return _fillNode; }
    ZkSketchQPainterPathGeometryNode& strokeNode() { return _strokeNode; }

private:
    void _showFillNode();
    void _hideFillNode();
    void _showStrokeNode();
    void _hideStrokeNode();

    bool _fillShown = true;
    ZkSketchQPainterPathGeometryNode _fillNode;
    bool _strokeShown = true;
    ZkSketchQPainterPathGeometryNode _strokeNode;
};
