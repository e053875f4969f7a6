/*
 * Declares four shapes for QML that supply only an outline and leave stroking, filling, hit
 * testing and painting to their base classes. Setting a geometry property does not redraw at once:
 * the number is stored, the outline is marked stale where it depends on that number, and
 * _updateFillPath rebuilds it later, normally during polish. In fitted mode data runs the other
 * way, from the item's size through geometryChange and _updateFillPath back into the properties
 * and their signals. The free functions at the end compare and bound sizes.
 */
#pragma once

#include "graphics/svg/ZkSvgVectorShapeItem.h"

// Circle, ellipse and line draw either their SVG geometry (useSvgGeometry: the values are the
// input, in the parent's coordinates; the item places and sizes itself on the shape's bounding
// rectangle) or fit the shape into their own rectangle (the values are written back as what is
// drawn). The rectangle always fills its own rectangle, with elliptic corners.

class ZkSvgVectorCircleItem : public ZkSvgVectorFillableShapeItem
{
    Q_OBJECT
    Q_PROPERTY(double centerX READ centerX WRITE setcenterX NOTIFY centerXChanged)
    Q_PROPERTY(double centerY READ centerY WRITE setcenterY NOTIFY centerYChanged)
    Q_PROPERTY(double radius READ radius WRITE setradius NOTIFY radiusChanged)
    Q_PROPERTY(bool useSvgGeometry READ useSvgGeometry WRITE setuseSvgGeometry NOTIFY useSvgGeometryChanged)

public:
    explicit ZkSvgVectorCircleItem(QQuickItem* parent = nullptr);

    double centerX() const { return _centerX; }
    void setcenterX(double value);
    double centerY() const { return _centerY; }
    void setcenterY(double value);
    double radius() const { return _radius; }
    void setradius(double value);
    bool useSvgGeometry() const { return _useSvgGeometry; }
    void setuseSvgGeometry(bool value);

Q_SIGNALS:
    void centerXChanged();
    void centerYChanged();
    void radiusChanged();
    void useSvgGeometryChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    // Position and implicit size change here and not in the setters, so after setcenterX the item
    // stays where it is until the rebuild.
    void _updateFillPath() override;

private:
    // The meaning of the centre depends on the mode: parent coordinates with useSvgGeometry on,
    // item coordinates with it off. A circle fitted into a 100 by 60 item placed at x = 500
    // reports centerX 50, not 550.
    double _centerX = 0;
    double _centerY = 0;
    // Stays at 0 or above, since both the setter and the write-back raise negative numbers to 0.
    double _radius = 0;
    // Off by default, so a new circle fits its rectangle, and a centre or radius assigned to it
    // lasts only until the next rebuild.
    bool _useSvgGeometry = false;
};

class ZkSvgVectorEllipseItem : public ZkSvgVectorFillableShapeItem
{
    Q_OBJECT
    Q_PROPERTY(double centerX READ centerX WRITE setcenterX NOTIFY centerXChanged)
    Q_PROPERTY(double centerY READ centerY WRITE setcenterY NOTIFY centerYChanged)
    Q_PROPERTY(double radiusX READ radiusX WRITE setradiusX NOTIFY radiusXChanged)
    Q_PROPERTY(double radiusY READ radiusY WRITE setradiusY NOTIFY radiusYChanged)
    Q_PROPERTY(bool useSvgGeometry READ useSvgGeometry WRITE setuseSvgGeometry NOTIFY useSvgGeometryChanged)

public:
    explicit ZkSvgVectorEllipseItem(QQuickItem* parent = nullptr);

    double centerX() const { return _centerX; }
    void setcenterX(double value);
    double centerY() const { return _centerY; }
    void setcenterY(double value);
    double radiusX() const { return _radiusX; }
    void setradiusX(double value);
    double radiusY() const { return _radiusY; }
    void setradiusY(double value);
    bool useSvgGeometry() const { return _useSvgGeometry; }
    void setuseSvgGeometry(bool value);

Q_SIGNALS:
    void centerXChanged();
    void centerYChanged();
    void radiusXChanged();
    void radiusYChanged();
    void useSvgGeometryChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void _updateFillPath() override;

private:
    double _centerX = 0;
    double _centerY = 0;
    // Independent of _radiusY, which lets a fitted ellipse touch all four edges where the circle
    // is held to the smaller side.
    double _radiusX = 0;
    double _radiusY = 0;
    bool _useSvgGeometry = false;
};

// Derives from the shape without a fill, as a straight segment encloses no area; only its stroke
// is painted.
class ZkSvgVectorLineItem : public ZkSvgVectorShapeItem
{
    Q_OBJECT
    Q_PROPERTY(double x1 READ x1 WRITE setx1 NOTIFY x1Changed)
    Q_PROPERTY(double y1 READ y1 WRITE sety1 NOTIFY y1Changed)
    Q_PROPERTY(double x2 READ x2 WRITE setx2 NOTIFY x2Changed)
    Q_PROPERTY(double y2 READ y2 WRITE sety2 NOTIFY y2Changed)
    Q_PROPERTY(bool useSvgGeometry READ useSvgGeometry WRITE setuseSvgGeometry NOTIFY useSvgGeometryChanged)

public:
    explicit ZkSvgVectorLineItem(QQuickItem* parent = nullptr);

    double x1() const { return _x1; }
    void setx1(double value);
    double y1() const { return _y1; }
    void sety1(double value);
    double x2() const { return _x2; }
    void setx2(double value);
    double y2() const { return _y2; }
    void sety2(double value);
    bool useSvgGeometry() const { return _useSvgGeometry; }
    void setuseSvgGeometry(bool value);

Q_SIGNALS:
    void x1Changed();
    void y1Changed();
    void x2Changed();
    void y2Changed();
    void useSvgGeometryChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void _updateFillPath() override;

private:
    // The ends keep their order, and x1 may be greater than x2. The path starts at the first end,
    // so a dash pattern and pointAt(0) start there too.
    double _x1 = 0;
    double _y1 = 0;
    double _x2 = 0;
    double _y2 = 0;
    bool _useSvgGeometry = false;
};

// Has no position properties and no SVG mode; it is placed and sized through the ordinary x, y,
// width and height.
class ZkSvgVectorRectangleItem : public ZkSvgVectorFillableShapeItem
{
    Q_OBJECT
    Q_PROPERTY(double radiusX READ radiusX WRITE setradiusX NOTIFY radiusXChanged)
    Q_PROPERTY(double radiusY READ radiusY WRITE setradiusY NOTIFY radiusYChanged)

public:
    explicit ZkSvgVectorRectangleItem(QQuickItem* parent = nullptr);

    double radiusX() const { return _radiusX; }
    void setradiusX(double value);
    double radiusY() const { return _radiusY; }
    void setradiusY(double value);

Q_SIGNALS:
    void radiusXChanged();
    void radiusYChanged();

protected:
    // A size change rebuilds the outline in all cases here, since the size is the rectangle's main
    // input.
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void _updateFillPath() override;

private:
    // Holds the requested radius, which can be more than fits. In an item 40 wide, 30 is still
    // reported as 30 while the drawn corner is 20 wide.
    double _radiusX = 0;
    double _radiusY = 0;
};

// Size comparison of the primitives: per dimension qFuzzyCompare, or a difference of at most
// 1e-12 when either value is 0.
bool zkSvgSizeChanged(const QSizeF& a, const QSizeF& b);
// A size that is not a number, or below the minimum, becomes the minimum.
double zkSvgImplicitSide(double value, double minimum);
