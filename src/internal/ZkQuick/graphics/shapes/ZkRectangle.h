#pragma once

#include "ZkAbstractRectangle.h"

// A rounded rectangle filled with one colour, with its border and fuzzy edge.
class ZkRectangle : public ZkAbstractRectangle
{
    Q_OBJECT
    ZK_SHAPE_FILL_COLOR

public:
    explicit ZkRectangle(QQuickItem* parent = nullptr);

    void updateMaterials() override;
    void updateMaterialsAndGeometryNodes() override;

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};

// A rounded rectangle whose four corner colours are blended bilinearly across the item, with
// its fuzzy edge; it draws no border.
class ZkSmoothShadingRectangle : public ZkAbstractRectangle
{
    Q_OBJECT
    ZK_SHAPE_CORNER_COLORS

public:
    explicit ZkSmoothShadingRectangle(QQuickItem* parent = nullptr);

    QColor _computeColorAtUV(double u, double v) const;
    QColor _computeColorAtXY(const QPointF& p) const;

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};

