#pragma once

#include "ZkAbstractShape.h"
#include "enums/ZkCornerPosition.h"

#include <QList>

// What both triangle shapes share: three corners, a fuzzy band outside (positive radius) or
// inside (negative) and the antialiasing band of the fill.
class ZkAbstractTriangleBase : public ZkAbstractShape
{
    Q_OBJECT

public:
    explicit ZkAbstractTriangleBase(QQuickItem* parent = nullptr);

protected:
    // Fills the lists from the three corners (in the order of the subclass's tables).
    void _computeTriangle(const QList<QPointF>& corners);
    QSGNode* _paintFlat(QSGNode* oldNode, const QColor& color, const QColor& fuzzyColor, double fuzzyRadius);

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
    Q_PROPERTY(QColor fuzzyColor READ fuzzyColor WRITE setfuzzyColor NOTIFY fuzzyColorChanged)
    Q_PROPERTY(double fuzzyRadius READ fuzzyRadius WRITE setfuzzyRadius NOTIFY fuzzyRadiusChanged)

public:
    explicit ZkAbstractIsoscelesTriangle(QQuickItem* parent = nullptr);

    Qt::Edge tipPosition() const { return _tipPosition; }
    void settipPosition(Qt::Edge edge);
    QColor fuzzyColor() const { return _fuzzyColor; }
    void setfuzzyColor(const QColor& color);
    double fuzzyRadius() const { return _fuzzyRadiusValue; }
    void setfuzzyRadius(double radius);

Q_SIGNALS:
    void tipPositionChanged();
    void fuzzyColorChanged();
    void fuzzyRadiusChanged();

protected:
    void _computeVertices() override;

    Qt::Edge _tipPosition = Qt::BottomEdge;
    QColor _fuzzyColor = QColor(0, 0, 0, 55);
};

// A right triangle whose right angle sits in one corner of the item.
class ZkAbstractRightTriangle : public ZkAbstractTriangleBase
{
    Q_OBJECT
    Q_PROPERTY(ZkCornerPosition::Value rightAnglePosition READ rightAnglePosition WRITE setrightAnglePosition NOTIFY
                   rightAnglePositionChanged)
    Q_PROPERTY(QColor fuzzyColor READ fuzzyColor WRITE setfuzzyColor NOTIFY fuzzyColorChanged)
    Q_PROPERTY(double fuzzyRadius READ fuzzyRadius WRITE setfuzzyRadius NOTIFY fuzzyRadiusChanged)

public:
    explicit ZkAbstractRightTriangle(QQuickItem* parent = nullptr);

    ZkCornerPosition::Value rightAnglePosition() const { return _rightAnglePosition; }
    void setrightAnglePosition(ZkCornerPosition::Value position);
    QColor fuzzyColor() const { return _fuzzyColor; }
    void setfuzzyColor(const QColor& color);
    double fuzzyRadius() const { return _fuzzyRadiusValue; }
    void setfuzzyRadius(double radius);

Q_SIGNALS:
    void rightAnglePositionChanged();
    void fuzzyColorChanged();
    void fuzzyRadiusChanged();

protected:
    void _computeVertices() override;

    ZkCornerPosition::Value _rightAnglePosition = ZkCornerPosition::TopLeftCorner;
    QColor _fuzzyColor = QColor(0, 0, 0, 55);
};

class ZkIsoscelesTriangle : public ZkAbstractIsoscelesTriangle
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setcolor NOTIFY colorChanged)

public:
    explicit ZkIsoscelesTriangle(QQuickItem* parent = nullptr);
    QColor color() const { return _color; }
    void setcolor(const QColor& color);

Q_SIGNALS:
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QColor _color = QColor::fromString("white");
};

class ZkRightTriangle : public ZkAbstractRightTriangle
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setcolor NOTIFY colorChanged)

public:
    explicit ZkRightTriangle(QQuickItem* parent = nullptr);
    QColor color() const { return _color; }
    void setcolor(const QColor& color);

Q_SIGNALS:
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QColor _color = QColor::fromString("white");
};

// A right triangle whose corners take the colours of the item corners they lie on, blended
// barycentrically.
class ZkSmoothShadingRightTriangle : public ZkAbstractRightTriangle
{
    Q_OBJECT
    Q_PROPERTY(QColor topLeftColor READ topLeftColor WRITE settopLeftColor NOTIFY topLeftColorChanged)
    Q_PROPERTY(QColor topRightColor READ topRightColor WRITE settopRightColor NOTIFY topRightColorChanged)
    Q_PROPERTY(QColor bottomRightColor READ bottomRightColor WRITE setbottomRightColor NOTIFY bottomRightColorChanged)
    Q_PROPERTY(QColor bottomLeftColor READ bottomLeftColor WRITE setbottomLeftColor NOTIFY bottomLeftColorChanged)

public:
    explicit ZkSmoothShadingRightTriangle(QQuickItem* parent = nullptr);

    QColor topLeftColor() const { return _topLeftColor; }
    void settopLeftColor(const QColor& c);
    QColor topRightColor() const { return _topRightColor; }
    void settopRightColor(const QColor& c);
    QColor bottomRightColor() const { return _bottomRightColor; }
    void setbottomRightColor(const QColor& c);
    QColor bottomLeftColor() const { return _bottomLeftColor; }
    void setbottomLeftColor(const QColor& c);

    QColor _computeColorAtXY(const QPointF& p) const;

Q_SIGNALS:
    void topLeftColorChanged();
    void topRightColorChanged();
    void bottomRightColorChanged();
    void bottomLeftColorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    bool _setColour(QColor& stored, const QColor& value);

    QColor _topLeftColor = QColor::fromString("white");
    QColor _topRightColor = QColor::fromString("white");
    QColor _bottomRightColor = QColor::fromString("white");
    QColor _bottomLeftColor = QColor::fromString("white");
};
