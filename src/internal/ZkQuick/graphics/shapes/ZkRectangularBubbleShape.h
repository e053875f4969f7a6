/*
 * Splits a bubble into shared geometry and two ways of painting it. The abstract class holds the
 * tail's edge, base, length and offset and overrides _computeVertices; the two concrete classes
 * override updatePaintNode alone, so both take their outline from the same base code. A change to
 * the tail's form therefore belongs in the abstract class, a change to its colours in a subclass.
 */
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
    // Takes the field to change by reference, so one body can serve several of the double
    // properties.
    bool _setLength(double& stored, double value);

    // Until a setter changes them, the tail is on the left edge with base 20, length 15 and offset
    // 0.
    Qt::Edge _tailEdge = Qt::LeftEdge;
    double _tailBase = 20;
    double _tailLength = 15;
    double _tailOffset = 0;
};

class ZkRectangularBubbleShape : public ZkAbstractRectangularBubbleShape
{
    Q_OBJECT
    ZK_SHAPE_FILL_COLOR

public:
    explicit ZkRectangularBubbleShape(QQuickItem* parent = nullptr);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};

// The bubble with four corner colours blended over its box extended toward the tail.
class ZkSmoothShadingRectangularBubbleShape : public ZkAbstractRectangularBubbleShape
{
    Q_OBJECT
    ZK_SHAPE_CORNER_COLORS

public:
    explicit ZkSmoothShadingRectangularBubbleShape(QQuickItem* parent = nullptr);

    QColor _computeColorAtXY(const QPointF& p) const;
    QColor _computeColorAtUV(double u, double v) const;

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};
