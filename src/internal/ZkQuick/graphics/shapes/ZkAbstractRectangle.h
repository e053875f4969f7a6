#pragma once

#include "ZkAbstractShape.h"

#include <QList>
#include <QPointF>

// Base of the rectangle-like shapes: a common radius with four corner radii that follow it
// until set, a fuzzy band outside (positive radius) or inside (negative) the outline, and an
// inner border. _computeVertices fills the outline and band lists that the painting classes
// copy into scene-graph geometry.
class ZkAbstractRectangle : public ZkAbstractShape
{
    Q_OBJECT
    Q_PROPERTY(double topLeftRadius READ topLeftRadius WRITE settopLeftRadius RESET resettopLeftRadius NOTIFY
                   topLeftRadiusChanged)
    Q_PROPERTY(double topRightRadius READ topRightRadius WRITE settopRightRadius RESET resettopRightRadius NOTIFY
                   topRightRadiusChanged)
    Q_PROPERTY(double bottomLeftRadius READ bottomLeftRadius WRITE setbottomLeftRadius RESET resetbottomLeftRadius
                   NOTIFY bottomLeftRadiusChanged)
    Q_PROPERTY(double bottomRightRadius READ bottomRightRadius WRITE setbottomRightRadius RESET
                   resetbottomRightRadius NOTIFY bottomRightRadiusChanged)
    Q_PROPERTY(double radius READ radius WRITE setradius NOTIFY radiusChanged)
    Q_PROPERTY(QColor fuzzyColor READ fuzzyColor WRITE setfuzzyColor NOTIFY fuzzyColorChanged)
    Q_PROPERTY(double fuzzyRadius READ fuzzyRadius WRITE setfuzzyRadius NOTIFY fuzzyRadiusChanged)
    Q_PROPERTY(ZkBorder* border READ border CONSTANT)

public:
    explicit ZkAbstractRectangle(QQuickItem* parent = nullptr);
    ~ZkAbstractRectangle() override;

    double radius() const { return _radius; }
    void setradius(double radius);
    QColor fuzzyColor() const { return _fuzzyColor; }
    void setfuzzyColor(const QColor& color);
    double fuzzyRadius() const { return _fuzzyRadius; }
    void setfuzzyRadius(double radius);

    double topLeftRadius() const { return _corners[TopLeft].value; }
    void settopLeftRadius(double r) { _setCorner(TopLeft, r); }
    void resettopLeftRadius() { _resetCorner(TopLeft); }
    double topRightRadius() const { return _corners[TopRight].value; }
    void settopRightRadius(double r) { _setCorner(TopRight, r); }
    void resettopRightRadius() { _resetCorner(TopRight); }
    double bottomLeftRadius() const { return _corners[BottomLeft].value; }
    void setbottomLeftRadius(double r) { _setCorner(BottomLeft, r); }
    void resetbottomLeftRadius() { _resetCorner(BottomLeft); }
    double bottomRightRadius() const { return _corners[BottomRight].value; }
    void setbottomRightRadius(double r) { _setCorner(BottomRight, r); }
    void resetbottomRightRadius() { _resetCorner(BottomRight); }

    // Created on first use, with this shape as its parent.
    ZkBorder* border();

Q_SIGNALS:
    void radiusChanged();
    void fuzzyColorChanged();
    void fuzzyRadiusChanged();
    void topLeftRadiusChanged();
    void topRightRadiusChanged();
    void bottomLeftRadiusChanged();
    void bottomRightRadiusChanged();

protected:
    void _computeVertices() override;

    // The painting of the plain (one colour) and smooth-shading (four blended colours) shapes
    // over the lists below.
    QSGNode* _paintFlat(QSGNode* oldNode, const QColor& color);
    QSGNode* _paintSmooth(QSGNode* oldNode, const QColor& centreColor,
                          const std::function<QColor(const QPointF&)>& colorAt);

    ZkBorder* _border = nullptr;
    QList<QPointF> _contour;
    ZkBandVertices _fillAntialiasingVertices;
    ZkBandVertices _borderVertices;
    ZkBandVertices _borderAntialiasingVertices;
    ZkBandVertices _fuzzyVertices;
    QPointF _center;

    // Empties every list and _path; _center becomes the middle of the item.
    void _clearLists();
    // Border width used by the computation: the border's width limited to half the smaller side.
    double _effectiveBorderWidth(double w, double h) const;
    // The border band inside the closed _contour and its antialiasing bands.
    void _computeBorderBands(double borderWidth);

private:
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    struct CornerRadius
    {
        double value = 0;
        bool isSet = false;
    };
    void _setCorner(Corner corner, double r);
    void _resetCorner(Corner corner);
    void _emitCornerChanged(Corner corner);

    double _radius = 0;
    QColor _fuzzyColor = QColor(0, 0, 0, 55);
    double _fuzzyRadius = 0;
    CornerRadius _corners[4];
    QList<QMetaObject::Connection> _borderConnections;
};
