#pragma once

#include "ZkAbstractRectangle.h"

// A rounded rectangle filled with one colour, with its border and fuzzy edge.
class ZkRectangle : public ZkAbstractRectangle
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setcolor NOTIFY colorChanged)

public:
    explicit ZkRectangle(QQuickItem* parent = nullptr);

    QColor color() const { return _color; }
    void setcolor(const QColor& color);

    void updateMaterials() override;
    void updateMaterialsAndGeometryNodes() override;

Q_SIGNALS:
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QColor _color = QColor::fromString("white");
};

// A rounded rectangle whose four corner colours are blended bilinearly across the item, with
// its fuzzy edge; it draws no border.
class ZkSmoothShadingRectangle : public ZkAbstractRectangle
{
    Q_OBJECT
    Q_PROPERTY(QColor topLeftColor READ topLeftColor WRITE settopLeftColor NOTIFY topLeftColorChanged)
    Q_PROPERTY(QColor topRightColor READ topRightColor WRITE settopRightColor NOTIFY topRightColorChanged)
    Q_PROPERTY(QColor bottomRightColor READ bottomRightColor WRITE setbottomRightColor NOTIFY bottomRightColorChanged)
    Q_PROPERTY(QColor bottomLeftColor READ bottomLeftColor WRITE setbottomLeftColor NOTIFY bottomLeftColorChanged)

public:
    explicit ZkSmoothShadingRectangle(QQuickItem* parent = nullptr);

    QColor topLeftColor() const { return _topLeftColor; }
    void settopLeftColor(const QColor& c);
    QColor topRightColor() const { return _topRightColor; }
    void settopRightColor(const QColor& c);
    QColor bottomRightColor() const { return _bottomRightColor; }
    void setbottomRightColor(const QColor& c);
    QColor bottomLeftColor() const { return _bottomLeftColor; }
    void setbottomLeftColor(const QColor& c);

    QColor _computeColorAtUV(double u, double v) const;
    QColor _computeColorAtXY(const QPointF& p) const;

Q_SIGNALS:
    void topLeftColorChanged();
    void topRightColorChanged();
    void bottomRightColorChanged();
    void bottomLeftColorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QColor _topLeftColor = QColor::fromString("white");
    QColor _topRightColor = QColor::fromString("white");
    QColor _bottomRightColor = QColor::fromString("white");
    QColor _bottomLeftColor = QColor::fromString("white");
};

// Stores a colour that is baked into vertices and asks for new geometry; true when it changed.
bool zkSetVertexColour(ZkAbstractShape* shape, QColor& stored, const QColor& value);
// Stores a flat colour: new materials, and new geometry too when the colour becomes or stops
// being fully transparent; true when it changed.
bool zkSetFlatColour(ZkAbstractShape* shape, QColor& stored, const QColor& value);
