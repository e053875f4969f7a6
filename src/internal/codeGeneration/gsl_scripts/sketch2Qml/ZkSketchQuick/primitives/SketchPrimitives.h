// The concrete vector primitives: a straight line, an ellipse filling its item, and a rectangle
// with independently rounded corners. Each builds only its outline; stroking, filling, hit tests
// and drawing are those of SketchShapePrimitive.
#pragma once

#include "SketchShapePrimitive.h"

// Derives from the base without a fill, so only its border is drawn. The ends are stored as
// fractions and turned into item units when the path is built, which lets the line follow the
// item's size without the properties changing.
class SketchLinePrimitive : public SketchShapePrimitive
{
    Q_OBJECT
    Q_PROPERTY(double startX READ startX WRITE setstartX NOTIFY startXChanged)
    Q_PROPERTY(double startY READ startY WRITE setstartY NOTIFY startYChanged)
    Q_PROPERTY(double endX READ endX WRITE setendX NOTIFY endXChanged)
    Q_PROPERTY(double endY READ endY WRITE setendY NOTIFY endYChanged)

public:
    explicit SketchLinePrimitive(QQuickItem* parent = nullptr);

    // Fractions of the item's width (x) and height (y); not clamped.
    double startX() const { return _startX; }
    double startY() const { return _startY; }
    double endX() const { return _endX; }
    double endY() const { return _endY; }
    void setstartX(double value);
    void setstartY(double value);
    void setendX(double value);
    void setendY(double value);

signals:
    void startXChanged();
    void startYChanged();
    void endXChanged();
    void endYChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void _updateFillPath() override;

private:
    // Common body of the four setters: `stored` is the field to change and `changed` the signal to
    // emit if the value really differs.
    void _setCoordinate(double& stored, double value, void (SketchLinePrimitive::*changed)());

    // The defaults run from the top left corner to the bottom right one.
    double _startX = 0.0;
    double _startY = 0.0;
    double _endX = 1.0;
    double _endY = 1.0;
};

// Has no properties of its own: the outline depends on the item's size alone.
class SketchOvalPrimitive : public SketchFillableShapePrimitive
{
    Q_OBJECT

public:
    explicit SketchOvalPrimitive(QQuickItem* parent = nullptr);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void _updateFillPath() override;
};

// Keeps a common radius and one state per corner. Negative radii are raised to zero when set,
// while the upper limit is applied only when the path is built, so a radius too large for the
// present size takes full effect once the item grows.
class SketchRectanglePrimitive : public SketchFillableShapePrimitive
{
    Q_OBJECT
    Q_PROPERTY(double topLeftRadius READ topLeftRadius WRITE settopLeftRadius RESET resettopLeftRadius NOTIFY topLeftRadiusChanged)
    Q_PROPERTY(double topRightRadius READ topRightRadius WRITE settopRightRadius RESET resettopRightRadius NOTIFY topRightRadiusChanged)
    Q_PROPERTY(double bottomLeftRadius READ bottomLeftRadius WRITE setbottomLeftRadius RESET resetbottomLeftRadius NOTIFY bottomLeftRadiusChanged)
    Q_PROPERTY(double bottomRightRadius READ bottomRightRadius WRITE setbottomRightRadius RESET resetbottomRightRadius NOTIFY bottomRightRadiusChanged)
    Q_PROPERTY(double radius READ radius WRITE setradius NOTIFY radiusChanged)

public:
    // The values index `_corners`. CornerCount gives the array size and the end of the loop in
    // setradius(), so it must stay last and a new corner goes before it.
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight, CornerCount };

    explicit SketchRectanglePrimitive(QQuickItem* parent = nullptr);

    double radius() const { return _radius; }
    // Returns the stored radius, not the one drawn: on a 100 x 40 item a value of 30 reads back as
    // 30 though the arc uses 20.
    double topLeftRadius() const { return _corners[TopLeft].radius; }
    double topRightRadius() const { return _corners[TopRight].radius; }
    double bottomLeftRadius() const { return _corners[BottomLeft].radius; }
    double bottomRightRadius() const { return _corners[BottomRight].radius; }

    // A corner set explicitly keeps its own value; the others follow `radius`.
    void setradius(double value);
    void settopLeftRadius(double value) { _setCorner(TopLeft, value); }
    void settopRightRadius(double value) { _setCorner(TopRight, value); }
    void setbottomLeftRadius(double value) { _setCorner(BottomLeft, value); }
    void setbottomRightRadius(double value) { _setCorner(BottomRight, value); }
    // QML calls the RESET functions when `undefined` is assigned to the property.
    void resettopLeftRadius() { _resetCorner(TopLeft); }
    void resettopRightRadius() { _resetCorner(TopRight); }
    void resetbottomLeftRadius() { _resetCorner(BottomLeft); }
    void resetbottomRightRadius() { _resetCorner(BottomRight); }

signals:
    void radiusChanged();
    void topLeftRadiusChanged();
    void topRightRadiusChanged();
    void bottomLeftRadiusChanged();
    void bottomRightRadiusChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void _updateFillPath() override;

private:
    // State of one corner. While `setExplicitly` is false, `radius` mirrors the common radius, so
    // _updateFillPath() can read the corners without looking at `_radius`.
    struct CornerState
    {
        double radius = 0.0;
        // Set by _setCorner() and cleared by _resetCorner(); setradius() skips the corner while it
        // is true.
        bool setExplicitly = false;
    };
    void _setCorner(Corner corner, double value);
    void _resetCorner(Corner corner);
    // Maps a corner to its own signal, so that code working with an index can still notify the
    // right property.
    void _emitCornerChanged(Corner corner);

    double _radius = 0.0;
    CornerState _corners[CornerCount];
};
