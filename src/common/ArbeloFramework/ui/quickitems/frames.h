#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>

#include <cmath>

#include "graphics/shapes/ZkRectangle.h"

// A filled rectangle whose border is two square brackets facing each other: the left and right
// sides with their corners, and a segment of `horizontalSegmentsLength` at each end of the top
// and bottom edges. Fill, corner radii, antialiasing fringe and fuzzy shadow are the toolkit
// rectangle's. The inner radius of a border arc is limited to 0 (a border wider than a corner
// radius fills the corner instead of folding over the arc's centre).
class BracketFrame : public ZkRectangle
{
    Q_OBJECT
    Q_PROPERTY(double horizontalSegmentsLength READ horizontalSegmentsLength WRITE sethorizontalSegmentsLength NOTIFY
                   horizontalSegmentsLengthChanged)

public:
    explicit BracketFrame(QQuickItem* parent = nullptr);

    double horizontalSegmentsLength() const { return _horizontalSegmentsLength; }
    void sethorizontalSegmentsLength(double value);

    // The lists of the last computation (item coordinates).
    const QList<QPointF>& fillContour() const { return _contour; }
    const ZkBandVertices& borderVertices() const { return _borderVertices; }
    const ZkBandVertices& fillAntialiasingVertices() const { return _fillAntialiasingVertices; }
    const ZkBandVertices& fuzzyVertices() const { return _fuzzyVertices; }
    const QPainterPath& path() const { return _path; }

Q_SIGNALS:
    void horizontalSegmentsLengthChanged();

protected:
    void _computeVertices() override;

private:
    double _horizontalSegmentsLength = 0;
};

// A filled rectangle whose left and right sides bulge out to the middle cusp of a curly brace
// (`tipLength` beyond the item at most, at `tipOffset` from the top, kept between the corners).
// The border is two open strokes, the opening and the closing brace, ending in end segments of
// `horizontalSegmentsLength` along the top and bottom edges. Fill, radii, fringe and fuzzy
// shadow are the toolkit rectangle's; the cusps' arcs respect the toolkit's segment limit.
class CurlyBracketFrame : public ZkRectangle
{
    Q_OBJECT
    Q_PROPERTY(double tipLength READ tipLength WRITE settipLength NOTIFY tipLengthChanged)
    Q_PROPERTY(double tipOffset READ tipOffset WRITE settipOffset NOTIFY tipOffsetChanged)
    Q_PROPERTY(double horizontalSegmentsLength READ horizontalSegmentsLength WRITE sethorizontalSegmentsLength NOTIFY
                   horizontalSegmentsLengthChanged)

public:
    explicit CurlyBracketFrame(QQuickItem* parent = nullptr);

    double tipLength() const { return _tipLength; }
    void settipLength(double value);
    double tipOffset() const { return _tipOffset; }
    void settipOffset(double value);
    double horizontalSegmentsLength() const { return _horizontalSegmentsLength; }
    void sethorizontalSegmentsLength(double value);

    bool contains(const QPointF& point) const override;

    // The lists of the last computation (item coordinates).
    const QList<QPointF>& fillContour() const { return _contour; }
    QPointF fillCenter() const { return _center; }
    const QList<QPointF>& leftStroke() const { return _leftStroke; }
    const QList<QPointF>& rightStroke() const { return _rightStroke; }
    const ZkBandVertices& borderVertices() const { return _borderVertices; }
    const ZkBandVertices& fillAntialiasingVertices() const { return _fillAntialiasingVertices; }
    const ZkBandVertices& fuzzyVertices() const { return _fuzzyVertices; }
    const QPainterPath& path() const { return _path; }

Q_SIGNALS:
    void tipLengthChanged();
    void tipOffsetChanged();
    void horizontalSegmentsLengthChanged();

protected:
    void _computeVertices() override;

private:
    double _tipLength = 5;
    double _tipOffset = 0;
    double _horizontalSegmentsLength = 0;
    QList<QPointF> _leftStroke;
    QList<QPointF> _rightStroke;
};

// A hexagon pointed at the left and right with flat top and bottom edges and slanted edges at 45
// degrees, or a lozenge when the item is not wider than tall; its corners are cut by quadratic
// curves of `radius` (default 5, at most half an edge), with a fill, an inner border,
// antialiasing fringes and a fuzzy shadow (an inner shadow carries the fill's fringe in its own
// colour).
class HexagonalFrame : public ZkAbstractShape
{
    Q_OBJECT
    Q_PROPERTY(double radius READ radius WRITE setradius NOTIFY radiusChanged)
    ZK_SHAPE_FILL_COLOR
    Q_PROPERTY(QColor fuzzyColor READ fuzzyColor WRITE setfuzzyColor NOTIFY fuzzyColorChanged)
    Q_PROPERTY(double fuzzyRadius READ fuzzyRadius WRITE setfuzzyRadius NOTIFY fuzzyRadiusChanged)
    Q_PROPERTY(ZkBorder* border READ border CONSTANT)

public:
    explicit HexagonalFrame(QQuickItem* parent = nullptr);
    ~HexagonalFrame() override;

    double radius() const { return _radius; }
    void setradius(double value);
    QColor fuzzyColor() const { return _fuzzyColor; }
    void setfuzzyColor(const QColor& value);
    double fuzzyRadius() const { return _fuzzyRadius; }
    void setfuzzyRadius(double value);
    // Created on first use, with this frame as its parent.
    ZkBorder* border();

    void updateMaterials() override;
    void updateMaterialsAndGeometryNodes() override;

    // The lists of the last computation (item coordinates).
    const QList<QPointF>& contour() const { return _contour; }
    const ZkBandVertices& borderVertices() const { return _borderVertices; }
    const ZkBandVertices& fuzzyVertices() const { return _fuzzyVertices; }
    const ZkBandVertices& fillAntialiasingVertices() const { return _fillAntialiasingVertices; }
    const QPainterPath& path() const { return _path; }

Q_SIGNALS:
    void radiusChanged();
    void fuzzyColorChanged();
    void fuzzyRadiusChanged();

protected:
    void _computeVertices() override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    double _radius = 5;
    QColor _fuzzyColor = QColor(0, 0, 0, 55);
    double _fuzzyRadius = 0;
    ZkBorder* _border = nullptr;
    QList<QMetaObject::Connection> _borderConnections;
    QList<QPointF> _contour;
    ZkBandVertices _fillAntialiasingVertices;
    ZkBandVertices _borderVertices;
    ZkBandVertices _borderAntialiasingVertices;
    ZkBandVertices _fuzzyVertices;
};

// A rhombus touching the middle of each side of the item, in one colour, with an optional soft
// shadow band of `fuzzyRadius` around it (bevelled corners, or the exact offset outline with
// `fuzzyHighRenderingQuality`).
class Lozenge : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setcolor NOTIFY colorChanged)
    Q_PROPERTY(QColor fuzzyColor READ fuzzyColor WRITE setfuzzyColor NOTIFY fuzzyColorChanged)
    Q_PROPERTY(double fuzzyRadius READ fuzzyRadius WRITE setfuzzyRadius NOTIFY fuzzyRadiusChanged)
    Q_PROPERTY(bool fuzzyHighRenderingQuality READ fuzzyHighRenderingQuality WRITE setfuzzyHighRenderingQuality NOTIFY
                   fuzzyHighRenderingQualityChanged)

public:
    explicit Lozenge(QQuickItem* parent = nullptr);

    QColor color() const { return _color; }
    void setcolor(const QColor& value);
    QColor fuzzyColor() const { return _fuzzyColor; }
    void setfuzzyColor(const QColor& value);
    double fuzzyRadius() const { return _fuzzyRadius; }
    void setfuzzyRadius(double value);
    bool fuzzyHighRenderingQuality() const { return _fuzzyHighRenderingQuality; }
    void setfuzzyHighRenderingQuality(bool value);

    // The shadow's vertices (point, transparent) for a size, as the strip or triangle list drawn.
    static QList<QPair<QPointF, bool>> shadowVertices(float w, float h, float f, bool highQuality);

Q_SIGNALS:
    void colorChanged();
    void fuzzyColorChanged();
    void fuzzyRadiusChanged();
    void fuzzyHighRenderingQualityChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    // Each sets one mark and asks for an update.
    void _updateMaterials();
    void _updateShadow();
    void _updateGeometryNodes();
    void _requestUpdate();
    bool _hasFuzzy() const { return std::abs(_fuzzyRadius) > 1e-12; }

    QColor _color = Qt::black;
    QColor _fuzzyColor = QColor(0, 0, 0, 55);
    double _fuzzyRadius = 0;
    bool _fuzzyHighRenderingQuality = false;
    bool _geometryDirty = true;
    bool _shadowDirty = false;
    bool _materialsDirty = true;
};
