/*
 * Splits a pie slice item into geometry and paint: the abstract type holds the angles, radii and
 * fuzzy settings and overrides the vertex computation, while the concrete type adds a fill colour
 * and builds the scene graph node. Inputs arrive through setters; the end angle, bounding box and
 * middle point are stored results that QML can read and watch but not assign. The vertex lists are
 * the hand-over between the two halves, protected so that a subclass can paint from them.
 */
#pragma once

#include "ZkAbstractShape.h"

#include <QList>

// A sector of the ellipse inscribed in the item, or of a ring when both inner radii are set,
// with a fuzzy band and antialiasing. Publishes the bounding box of its outline and a middle
// point halfway across the slice on its bisector.
class ZkAbstractPieSlice : public ZkAbstractShape
{
    Q_OBJECT
    Q_PROPERTY(double startAngle READ startAngle WRITE setstartAngle NOTIFY startAngleChanged)
    Q_PROPERTY(double sweepAngle READ sweepAngle WRITE setsweepAngle NOTIFY sweepAngleChanged)
    Q_PROPERTY(double endAngle READ endAngle NOTIFY endAngleChanged)
    Q_PROPERTY(double innerRadiusX READ innerRadiusX WRITE setinnerRadiusX NOTIFY innerRadiusXChanged)
    Q_PROPERTY(double innerRadiusY READ innerRadiusY WRITE setinnerRadiusY NOTIFY innerRadiusYChanged)
    Q_PROPERTY(QColor fuzzyColor READ fuzzyColor WRITE setfuzzyColor NOTIFY fuzzyColorChanged)
    Q_PROPERTY(double fuzzyRadius READ fuzzyRadius WRITE setfuzzyRadius NOTIFY fuzzyRadiusChanged)
    Q_PROPERTY(double boundingBoxX READ boundingBoxX NOTIFY boundingBoxXChanged)
    Q_PROPERTY(double boundingBoxY READ boundingBoxY NOTIFY boundingBoxYChanged)
    Q_PROPERTY(double boundingBoxWidth READ boundingBoxWidth NOTIFY boundingBoxWidthChanged)
    Q_PROPERTY(double boundingBoxHeight READ boundingBoxHeight NOTIFY boundingBoxHeightChanged)
    Q_PROPERTY(double middlePointX READ middlePointX NOTIFY middlePointXChanged)
    Q_PROPERTY(double middlePointY READ middlePointY NOTIFY middlePointYChanged)

public:
    explicit ZkAbstractPieSlice(QQuickItem* parent = nullptr);

    double startAngle() const { return _startAngle; }
    void setstartAngle(double angle);
    double sweepAngle() const { return _sweepAngle; }
    void setsweepAngle(double angle);
    // Returns a stored value and derives nothing on read, so a change of start or sweep has to
    // refresh _endAngle too.
    double endAngle() const { return _endAngle; }
    double innerRadiusX() const { return _innerRadiusX; }
    void setinnerRadiusX(double r);
    double innerRadiusY() const { return _innerRadiusY; }
    void setinnerRadiusY(double r);
    QColor fuzzyColor() const { return _fuzzyColor; }
    void setfuzzyColor(const QColor& color);
    double fuzzyRadius() const { return _fuzzyRadius; }
    void setfuzzyRadius(double r);
    // This getter and the three below index one array laid out as x, y, width, height; code that
    // fills it has to keep that order.
    double boundingBoxX() const { return _boundingBox[0]; }
    double boundingBoxY() const { return _boundingBox[1]; }
    double boundingBoxWidth() const { return _boundingBox[2]; }
    double boundingBoxHeight() const { return _boundingBox[3]; }
    double middlePointX() const { return _middlePointX; }
    double middlePointY() const { return _middlePointY; }

Q_SIGNALS:
    void startAngleChanged();
    void sweepAngleChanged();
    void endAngleChanged();
    void innerRadiusXChanged();
    void innerRadiusYChanged();
    void fuzzyColorChanged();
    void fuzzyRadiusChanged();
    void boundingBoxXChanged();
    void boundingBoxYChanged();
    void boundingBoxWidthChanged();
    void boundingBoxHeightChanged();
    void middlePointXChanged();
    void middlePointYChanged();

protected:
    void _computeVertices() override;

    QList<QPointF> _fillVertices;
    ZkBandVertices _fillAntialiasingVertices;
    ZkBandVertices _fuzzyVertices;

private:
    void _setAngles(double start, double sweep);
    void _computeZeroSweep(const QPointF& a, const QPointF& b, double rc);
    void _setMiddlePoint(double x, double y, bool exact);
    void _setBoundingBox(const QRectF& box, bool exact);

    double _startAngle = 0;
    double _sweepAngle = 360;
    // Agrees with the two defaults above, 0 + 360 = 360, so the end angle is already consistent
    // before a setter has run.
    double _endAngle = 360;
    double _innerRadiusX = 0;
    double _innerRadiusY = 0;
    // Black with alpha 55 out of 255, so about 22% opaque.
    QColor _fuzzyColor = QColor(0, 0, 0, 55);
    double _fuzzyRadius = 0;
    // All zero until a box is stored, so an early reader gets an empty box at the origin.
    double _boundingBox[4] = {0, 0, 0, 0};
    double _middlePointX = 0;
    double _middlePointY = 0;
};

// Inherits the geometry and contributes the colour; the base keeps its angles and radii private,
// so painting code here has to read them through the public getters.
class ZkPieSlice : public ZkAbstractPieSlice
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setcolor NOTIFY colorChanged)

public:
    explicit ZkPieSlice(QQuickItem* parent = nullptr);
    QColor color() const { return _color; }
    void setcolor(const QColor& color);

Q_SIGNALS:
    void colorChanged();

protected:
    // Qt Quick calls this on the render thread while the GUI thread is blocked, which is why item
    // members can be read here without a lock. oldNode is what the previous call returned, or null
    // when there is none.
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QColor _color = QColor::fromString("white");
};
