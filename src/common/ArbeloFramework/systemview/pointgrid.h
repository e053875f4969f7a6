#pragma once

#include <QColor>

#include "graphics/shapes/ZkAbstractShape.h"

// The dotted background of a workspace, a shape of the toolkit: one scene-graph node whose dots,
// (columns + 1) x (rows + 1) of them over the item's own size, are rebuilt only when the item's
// size or the pattern changes; the offsets (panning) only move the node's transform, by less than
// one spacing.
class PointGrid : public ZkAbstractShape
{
    Q_OBJECT
    Q_PROPERTY(double offsetX READ offsetX WRITE setoffsetX NOTIFY offsetXChanged)
    Q_PROPERTY(double offsetY READ offsetY WRITE setoffsetY NOTIFY offsetYChanged)
    Q_PROPERTY(int pointSize READ pointSize WRITE setpointSize NOTIFY pointSizeChanged)
    Q_PROPERTY(QColor pointColor READ pointColor WRITE setpointColor NOTIFY pointColorChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setspacing NOTIFY spacingChanged)
    Q_PROPERTY(bool snapToPixels READ snapToPixels WRITE setsnapToPixels NOTIFY snapToPixelsChanged)

public:
    explicit PointGrid(QQuickItem* parent = nullptr);

    double offsetX() const { return _offsetX; }
    void setoffsetX(double value);
    double offsetY() const { return _offsetY; }
    void setoffsetY(double value);
    int pointSize() const { return _pointSize; }
    void setpointSize(int value);
    QColor pointColor() const { return _pointColor; }
    void setpointColor(const QColor& value);
    double spacing() const { return _spacing; }
    void setspacing(double value);
    bool snapToPixels() const { return _snapToPixels; }
    void setsnapToPixels(bool value);

    // The translation of the pattern for an offset: in [-spacing, 0), rounded when snapping.
    static double patternTranslation(double offset, double spacing, bool snap);
    // The vertices of the dots of a width x height area: six per dot (two triangles), column by
    // column.
    static QList<QPointF> dotVertices(double width, double height, double spacing, int pointSize, bool snap);

Q_SIGNALS:
    void offsetXChanged();
    void offsetYChanged();
    void pointSizeChanged();
    void pointColorChanged();
    void spacingChanged();
    void snapToPixelsChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    // (the dots are made on the render thread from the properties: this only marks them)
    void _computeVertices() override { _markDirty(false, true, false); }

private Q_SLOTS:
    // One per property, as the property convention has it; its properties hold values, so they do
    // nothing.
    void _onoffsetXDestroyed(QObject*) {}
    void _onoffsetYDestroyed(QObject*) {}
    void _onpointSizeDestroyed(QObject*) {}
    void _onpointColorDestroyed(QObject*) {}
    void _onspacingDestroyed(QObject*) {}
    void _onsnapToPixelsDestroyed(QObject*) {}

private:
    void _markDirty(bool transform, bool geometry, bool material);

    double _offsetX = 0;
    double _offsetY = 0;
    int _pointSize = 2;
    QColor _pointColor = QColor(0x6d, 0x6f, 0x78);
    double _spacing = 40.0;
    bool _snapToPixels = true;
    bool _transformDirty = true;
    bool _geometryDirty = true;
    bool _materialDirty = true;
};
