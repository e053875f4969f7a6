#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickItem>

#include "graphics/shapes/ZkAbstractShape.h"

class QSGGeometryNode;

// Any subset of the four sides of the item as flat bands of one colour (no fill).
class Border : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool leftEdge READ leftEdge WRITE setleftEdge NOTIFY leftEdgeChanged)
    Q_PROPERTY(bool rightEdge READ rightEdge WRITE setrightEdge NOTIFY rightEdgeChanged)
    Q_PROPERTY(bool topEdge READ topEdge WRITE settopEdge NOTIFY topEdgeChanged)
    Q_PROPERTY(bool bottomEdge READ bottomEdge WRITE setbottomEdge NOTIFY bottomEdgeChanged)
    Q_PROPERTY(QColor color READ color WRITE setcolor NOTIFY colorChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setborderWidth NOTIFY borderWidthChanged)

public:
    explicit Border(QQuickItem* parent = nullptr);

    bool leftEdge() const { return _leftEdge; }
    void setleftEdge(bool value);
    bool rightEdge() const { return _rightEdge; }
    void setrightEdge(bool value);
    bool topEdge() const { return _topEdge; }
    void settopEdge(bool value);
    bool bottomEdge() const { return _bottomEdge; }
    void setbottomEdge(bool value);
    QColor color() const { return _color; }
    void setcolor(const QColor& value);
    double borderWidth() const { return _borderWidth; }
    void setborderWidth(double value);

    // The bands' triangles (three points each) for a size, in the order top, right, bottom, left.
    static QList<QPointF> bandTriangles(double width, double height, double borderWidth, bool left, bool right, bool top,
                                        bool bottom);

Q_SIGNALS:
    void leftEdgeChanged();
    void rightEdgeChanged();
    void topEdgeChanged();
    void bottomEdgeChanged();
    void colorChanged();
    void borderWidthChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    bool _leftEdge = true;
    bool _rightEdge = true;
    bool _topEdge = true;
    bool _bottomEdge = true;
    QColor _color = Qt::black;
    double _borderWidth = 1;
    bool _colorChanged = true;
};

// Base of Corner and Bracket: a flat-coloured outline of some thickness, square or rounded. The
// radius is limited to the item's width and height; the arcs' inner radius is the radius less the
// thickness, so that a thickness beyond the radius mirrors the inner arc through its centre.
class BorderOutlineShape : public ZkAbstractShape
{
    Q_OBJECT
    Q_PROPERTY(double radius READ radius WRITE setradius NOTIFY radiusChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setborderColor NOTIFY borderColorChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setborderWidth NOTIFY borderWidthChanged)

public:
    explicit BorderOutlineShape(QQuickItem* parent = nullptr);

    double radius() const { return _radius; }
    void setradius(double value);
    QColor borderColor() const { return _borderColor; }
    void setborderColor(const QColor& value);
    double borderWidth() const { return _borderWidth; }
    void setborderWidth(double value);

    // Warns at each call when useAdvancedContains is set; answers the rectangle test.
    bool contains(const QPointF& point) const override;

    const QList<QPointF>& vertices() const { return _vertices; }

Q_SIGNALS:
    void radiusChanged();
    void borderColorChanged();
    void borderWidthChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

    // Thickness t (at most half the size) and radius r (at most the size) of an outline of the
    // size W x H; when nothing is drawn (no size, no thickness) it is not called.
    void _computeVertices() override;
    virtual void _appendOutline(double t, double r, double W, double H) = 0;
    // n segments from a0 around centre, outer radius r, inner radius ri.
    void _appendArc(QPointF centre, double a0, QPointF outer0, QPointF inner0, double r, double ri);
    // The quad as triangles (a, b, c) and (a, c, d), or (a, b, c) and (c, d, a).
    void _appendQuad(QPointF a, QPointF b, QPointF c, QPointF d, bool fanFromA);

    QList<QPointF> _vertices;

private:
    double _radius = 0;
    QColor _borderColor;
    double _borderWidth = 0;
};

// An L: two arms meeting at the chosen corner.
class Corner : public BorderOutlineShape
{
    Q_OBJECT
    Q_PROPERTY(Qt::Corner corner READ corner WRITE setcorner NOTIFY cornerChanged)

public:
    explicit Corner(QQuickItem* parent = nullptr);

    Qt::Corner corner() const { return _corner; }
    void setcorner(Qt::Corner value);

Q_SIGNALS:
    void cornerChanged();

protected:
    void _appendOutline(double t, double r, double W, double H) override;

private:
    Qt::Corner _corner = Qt::TopLeftCorner;
};

// A square bracket: three sides, open on the side opposite the chosen edge. Its radius is limited
// to half the item's width and height, so that the middle side never gets a negative length.
class Bracket : public BorderOutlineShape
{
    Q_OBJECT
    Q_PROPERTY(Qt::Edge edge READ edge WRITE setedge NOTIFY edgeChanged)

public:
    explicit Bracket(QQuickItem* parent = nullptr);

    Qt::Edge edge() const { return _edge; }
    void setedge(Qt::Edge value);

Q_SIGNALS:
    void edgeChanged();

protected:
    void _appendOutline(double t, double r, double W, double H) override;

private:
    Qt::Edge _edge = Qt::LeftEdge;
};
