#pragma once

#include "ZkAbstractShape.h"
#include "enums/ZkCornerPosition.h"

#include <QList>

// What both triangle shapes share: three corners, a fuzzy band outside (positive radius) or
// inside (negative) and the antialiasing band of the fill.
class ZkAbstractTriangleBase : public ZkAbstractShape
{
    Q_OBJECT
    Q_PROPERTY(QColor fuzzyColor READ fuzzyColor WRITE setfuzzyColor NOTIFY fuzzyColorChanged)
    Q_PROPERTY(double fuzzyRadius READ fuzzyRadius WRITE setfuzzyRadius NOTIFY fuzzyRadiusChanged)

public:
    explicit ZkAbstractTriangleBase(QQuickItem* parent = nullptr);

    QColor fuzzyColor() const { return _fuzzyColor; }
    void setfuzzyColor(const QColor& color);
    double fuzzyRadius() const { return _fuzzyRadiusValue; }
    void setfuzzyRadius(double radius);

Q_SIGNALS:
    void fuzzyColorChanged();
    void fuzzyRadiusChanged();

protected:
    // Fills the lists from the three corners (in the order of the subclass's tables).
    void _computeTriangle(const QList<QPointF>& corners);
    QSGNode* _paintFlat(QSGNode* oldNode, const QColor& color, const QColor& fuzzyColor, double fuzzyRadius);

    QColor _fuzzyColor = QColor(0, 0, 0, 55);
    double _fuzzyRadiusValue = 0;
    QList<QPointF> _vertices;
    ZkBandVertices _fillAntialiasingVertices;
    ZkBandVertices _fuzzyVertices;
};

// An isosceles triangle with its tip in the middle of one edge and its base on the opposite one.
class ZkAbstractIsoscelesTriangle : public ZkAbstractTriangleBase
{
    Q_OBJECT
    Q_PROPERTY(Qt::Edge tipPosition READ tipPosition WRITE settipPosition NOTIFY tipPositionChanged)

public:
    explicit ZkAbstractIsoscelesTriangle(QQuickItem* parent = nullptr);

    Qt::Edge tipPosition() const { return _tipPosition; }
    void settipPosition(Qt::Edge edge);

Q_SIGNALS:
    void tipPositionChanged();

protected:
    void _computeVertices() override;

    Qt::Edge _tipPosition = Qt::BottomEdge;
};

// A right triangle whose right angle sits in one corner of the item.
class ZkAbstractRightTriangle : public ZkAbstractTriangleBase
{
    Q_OBJECT
    Q_PROPERTY(ZkCornerPosition::Value rightAnglePosition READ rightAnglePosition WRITE setrightAnglePosition NOTIFY
                   rightAnglePositionChanged)

public:
    explicit ZkAbstractRightTriangle(QQuickItem* parent = nullptr);

    ZkCornerPosition::Value rightAnglePosition() const { return _rightAnglePosition; }
    void setrightAnglePosition(ZkCornerPosition::Value position);

Q_SIGNALS:
    void rightAnglePositionChanged();

protected:
    void _computeVertices() override;

    ZkCornerPosition::Value _rightAnglePosition = ZkCornerPosition::TopLeftCorner;
};

class ZkIsoscelesTriangle : public ZkAbstractIsoscelesTriangle
{
    Q_OBJECT
    ZK_SHAPE_FILL_COLOR

public:
    explicit ZkIsoscelesTriangle(QQuickItem* parent = nullptr);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};

class ZkRightTriangle : public ZkAbstractRightTriangle
{
    Q_OBJECT
    ZK_SHAPE_FILL_COLOR

public:
    explicit ZkRightTriangle(QQuickItem* parent = nullptr);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};

// A right triangle whose corners take the colours of the item corners they lie on, blended
// barycentrically.
class ZkSmoothShadingRightTriangle : public ZkAbstractRightTriangle
{
    Q_OBJECT
    ZK_SHAPE_CORNER_COLORS

public:
    explicit ZkSmoothShadingRightTriangle(QQuickItem* parent = nullptr);

    QColor _computeColorAtXY(const QPointF& p) const;

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};
