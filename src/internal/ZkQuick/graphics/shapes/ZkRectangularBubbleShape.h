#pragma once

#include "ZkAbstractRectangle.h"

// A speech bubble: the rounded rectangle with an isosceles tail sticking out of one edge.
class ZkAbstractRectangularBubbleShape : public ZkAbstractRectangle
{
    Q_OBJECT
    Q_PROPERTY(Qt::Edge tailEdge READ tailEdge WRITE settailEdge NOTIFY tailEdgeChanged)
    Q_PROPERTY(double tailBase READ tailBase WRITE settailBase NOTIFY tailBaseChanged)
    Q_PROPERTY(double tailLength READ tailLength WRITE settailLength NOTIFY tailLengthChanged)
    Q_PROPERTY(double tailOffset READ tailOffset WRITE settailOffset NOTIFY tailOffsetChanged)

public:
    explicit ZkAbstractRectangularBubbleShape(QQuickItem* parent = nullptr);

    Qt::Edge tailEdge() const { return _tailEdge; }
    void settailEdge(Qt::Edge edge);
    double tailBase() const { return _tailBase; }
    void settailBase(double value);
    double tailLength() const { return _tailLength; }
    void settailLength(double value);
    double tailOffset() const { return _tailOffset; }
    void settailOffset(double value);

Q_SIGNALS:
    void tailEdgeChanged();
    void tailBaseChanged();
    void tailLengthChanged();
    void tailOffsetChanged();

protected:
    void _computeVertices() override;

private:
    bool _setLength(double& stored, double value);

    Qt::Edge _tailEdge = Qt::LeftEdge;
    double _tailBase = 20;
    double _tailLength = 15;
    double _tailOffset = 0;
};

class ZkRectangularBubbleShape : public ZkAbstractRectangularBubbleShape
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setcolor NOTIFY colorChanged)

public:
    explicit ZkRectangularBubbleShape(QQuickItem* parent = nullptr);
    QColor color() const { return _color; }
    void setcolor(const QColor& color);

Q_SIGNALS:
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QColor _color = QColor::fromString("white");
};

// The bubble with four corner colours blended over its box extended toward the tail.
class ZkSmoothShadingRectangularBubbleShape : public ZkAbstractRectangularBubbleShape
{
    Q_OBJECT
    Q_PROPERTY(QColor topLeftColor READ topLeftColor WRITE settopLeftColor NOTIFY topLeftColorChanged)
    Q_PROPERTY(QColor topRightColor READ topRightColor WRITE settopRightColor NOTIFY topRightColorChanged)
    Q_PROPERTY(QColor bottomRightColor READ bottomRightColor WRITE setbottomRightColor NOTIFY bottomRightColorChanged)
    Q_PROPERTY(QColor bottomLeftColor READ bottomLeftColor WRITE setbottomLeftColor NOTIFY bottomLeftColorChanged)

public:
    explicit ZkSmoothShadingRectangularBubbleShape(QQuickItem* parent = nullptr);

    QColor topLeftColor() const { return _topLeftColor; }
    void settopLeftColor(const QColor& c);
    QColor topRightColor() const { return _topRightColor; }
    void settopRightColor(const QColor& c);
    QColor bottomRightColor() const { return _bottomRightColor; }
    void setbottomRightColor(const QColor& c);
    QColor bottomLeftColor() const { return _bottomLeftColor; }
    void setbottomLeftColor(const QColor& c);

    QColor _computeColorAtXY(const QPointF& p) const;
    QColor _computeColorAtUV(double u, double v) const;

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
