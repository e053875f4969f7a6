/*
 * Turns the size, radii, fuzzy radius and border width of a rectangle into a painter path and
 * triangle lists, then hands these to the shared node painters. Setters store a value and mark
 * either the vertices or just the nodes and materials as stale; _computeVertices later empties the
 * lists and refills them, walking the outline clockwise from the top-left. The paint methods pass
 * pointers to those lists, so they show what the last computation left. Corner radii keep the
 * requested values, and shrinking them to fit the size happens during the computation.
 */
#include "ZkAbstractRectangle.h"

#include "ZkShapeNodes.h"

#include <QVector2D>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {


// Unit vector at `theta` radians. Item y grows downwards, so 0 points right, pi/2 points down and
// a growing angle turns clockwise. The Qt functions read a table, so the result is approximate.
inline QPointF direction(double theta)
{
    return QPointF(qFastCos(theta), qFastSin(theta));
}

// Two triangles, (a, b, farB) and (farB, a, farA), fill the strip between an edge and its shifted
// copy. The flag is false on the near edge and true on the far one.
inline void appendQuad(ZkBandVertices& out, const QPointF& a, const QPointF& b, const QPointF& farB,
                       const QPointF& farA)
{
    out << ZkBandVertex{a, false} << ZkBandVertex{b, false} << ZkBandVertex{farB, true} << ZkBandVertex{farB, true}
        << ZkBandVertex{a, false} << ZkBandVertex{farA, true};
}

// A quad between an inner edge (a, b) and its far side: (a, b, farA), (farA, b, farB).
inline void appendInnerQuad(ZkBandVertices& out, const QPointF& a, const QPointF& b, const QPointF& farA,
                            const QPointF& farB)
{
    out << ZkBandVertex{a, false} << ZkBandVertex{b, false} << ZkBandVertex{farA, true} << ZkBandVertex{farA, true}
        << ZkBandVertex{b, false} << ZkBandVertex{farB, true};
}

// Radius of a corner that shares a side of length `side` with a neighbour of radius `other`.
inline double sideLimit(double r, double other, double side)
{
    // Radii that fit the side together stay as they are; otherwise both shrink in proportion until
    // they fill it exactly. With r = 30, other = 10 and side = 20, this corner gets 20 * 30 / 40 =
    // 15 and its neighbour 5.
    if (side >= r + other)
        return r;
    // A negative side gets here even when both radii are 0, and the division below would then be 0
    // / 0.
    if (std::abs(r + other) <= zkGeometryEpsilon)
        return 0;
    return side * r / (r + other);
}

} // namespace

ZkAbstractRectangle::ZkAbstractRectangle(QQuickItem* parent)
    : ZkAbstractShape(parent)
{
}

ZkAbstractRectangle::~ZkAbstractRectangle()
{
    // The border is a child object, deleted by the QObject destructor after this body. Cutting the
    // connections first keeps its signals from reaching a partly destroyed shape.
    for (const QMetaObject::Connection& c : std::as_const(_borderConnections))
        disconnect(c);
    _border = nullptr;
}

ZkBorder* ZkAbstractRectangle::border()
{
    if (!_border) {
        _border = new ZkBorder(this);
        // The width shapes the border triangles, so it needs a full recomputation; a colour change
        // leaves the vertex lists alone and marks materials, or materials and nodes. The handles
        // are kept for the destructor.
        _borderConnections << connect(_border, &ZkBorder::widthChanged, this, &ZkAbstractShape::needToComputeVertices)
                           << connect(_border, &ZkBorder::updateMaterials, this, [this] { updateMaterials(); })
                           << connect(_border, &ZkBorder::updateMaterialsAndGeometryNodes, this,
                                      [this] { updateMaterialsAndGeometryNodes(); });
    }
    return _border;
}

void ZkAbstractRectangle::_emitCornerChanged(Corner corner)
{
    switch (corner) {
    case TopLeft: Q_EMIT topLeftRadiusChanged(); break;
    case TopRight: Q_EMIT topRightRadiusChanged(); break;
    case BottomLeft: Q_EMIT bottomLeftRadiusChanged(); break;
    case BottomRight: Q_EMIT bottomRightRadiusChanged(); break;
    }
}

void ZkAbstractRectangle::_setCorner(Corner corner, double r)
{
    CornerRadius& c = _corners[corner];
    // Set before the comparison, so assigning the value a corner already has still pins it against
    // later changes of the common radius.
    c.isSet = true;
    r = std::max(r, 0.0);
    if (qFuzzyCompare(c.value, r))
        return;
    c.value = r;
    needToComputeVertices();
    _emitCornerChanged(corner);
}

void ZkAbstractRectangle::_resetCorner(Corner corner)
{
    CornerRadius& c = _corners[corner];
    // From here on the corner follows setradius again, even when its value already equals _radius
    // and no signal is sent.
    c.isSet = false;
    if (qFuzzyCompare(c.value, _radius))
        return;
    c.value = _radius;
    needToComputeVertices();
    _emitCornerChanged(corner);
}

void ZkAbstractRectangle::setradius(double r)
{
    r = std::max(r, 0.0);
    if (qFuzzyCompare(_radius, r))
        return;
    _radius = r;
    bool changed = false;
    // Just the corners that were not set by themselves follow. _radius is already stored, so a
    // handler of a corner signal reads the new common radius.
    for (Corner corner : {TopLeft, TopRight, BottomLeft, BottomRight}) {
        CornerRadius& c = _corners[corner];
        if (!c.isSet && !qFuzzyCompare(c.value, r)) {
            c.value = r;
            changed = true;
            _emitCornerChanged(corner);
        }
    }
    // With all four corners set individually the outline does not depend on _radius, and no new
    // vertices are asked for.
    if (changed)
        needToComputeVertices();
    Q_EMIT radiusChanged();
}

void ZkAbstractRectangle::setfuzzyColor(const QColor& color)
{
    if (_fuzzyColor == color)
        return;
    _fuzzyColor = color;
    updateGeometryNodes();
    Q_EMIT fuzzyColorChanged();
}

void ZkAbstractRectangle::setfuzzyRadius(double r)
{
    if (qFuzzyCompare(_fuzzyRadius, r))
        return;
    // Stored without a limit because the sign picks the side of the outline. The inward limit
    // depends on the size, so _computeVertices applies it.
    _fuzzyRadius = r;
    needToComputeVertices();
    Q_EMIT fuzzyRadiusChanged();
}

double ZkAbstractRectangle::_effectiveBorderWidth(double w, double h) const
{
    if (!_border)
        return 0;
    // The outer max turns a negative size into 0, so the result is never below 0. A width of 12 on
    // a 20 x 100 item gives 10.
    return std::max(std::min({_border->width(), w / 2, h / 2}), 0.0);
}

void ZkAbstractRectangle::_computeBorderBands(double b)
{
    // The result also carries the inner edge of the border, reused below: one antialiasing band
    // grows outwards from _contour, the other inwards from that inner edge.
    const ZkOffsetContourResult border =
        ZkTriangulationHelpers::computeContourAndVerticesForInteriorOffsetContour(_contour, b, false);
    _borderVertices.append(border.vertices);
    if (antialiasing()) {
        _borderAntialiasingVertices.append(
            ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(_contour, ANTIALIASING_RADIUS, true));
        _borderAntialiasingVertices.append(ZkTriangulationHelpers::computeVerticesForInteriorOffsetContour(
            border.interiorContour, ANTIALIASING_RADIUS, true));
    }
}

void ZkAbstractRectangle::_clearLists()
{
    _contour.clear();
    _fillAntialiasingVertices.clear();
    _borderVertices.clear();
    _borderAntialiasingVertices.clear();
    _fuzzyVertices.clear();
    _path = QPainterPath();
    _center = QPointF(width() / 2, height() / 2);
}

void ZkAbstractRectangle::_computeVertices()
{
    _clearLists();
    const double w = width();
    const double h = height();
    const bool sized = std::abs(w) > zkGeometryEpsilon && std::abs(h) > zkGeometryEpsilon;
    const double b = _effectiveBorderWidth(w, h);
    const double F = _fuzzyRadius;
    // An inward band may reach the middle of the item but not cross it: F = -30 on a 40 x 100 item
    // gives max(-30, -20, -50) = -20. Outward bands have no limit.
    const double Fc = F < 0 ? std::max({F, -w / 2, -h / 2}) : F;
    const bool outerFuzzy = F > zkGeometryEpsilon;
    const bool innerFuzzy = F < -zkGeometryEpsilon;
    const bool aa = antialiasing();
    const double a = ANTIALIASING_RADIUS;
    // A positive fuzzy radius continues even without a usable size, as the outer band can surround
    // a line or a point. Otherwise the lists stay empty.
    if (!sized && F <= 0)
        return;

    const double TL = _corners[TopLeft].value, TR = _corners[TopRight].value;
    const double BL = _corners[BottomLeft].value, BR = _corners[BottomRight].value;
    // Each corner must fit both sides it touches, so the smaller limit wins. With all radii 30 on
    // a 100 x 40 item the width allows 30, the height 40 * 30 / 60 = 20, and every corner becomes
    // 20.
    const double tl = std::min(sideLimit(TL, TR, w), sideLimit(TL, BL, h));
    const double tr = std::min(sideLimit(TR, TL, w), sideLimit(TR, BR, h));
    const double br = std::min(sideLimit(BR, BL, w), sideLimit(BR, TR, h));
    const double bl = std::min(sideLimit(BL, BR, w), sideLimit(BL, TL, h));

    if (tl > zkGeometryEpsilon || tr > zkGeometryEpsilon || br > zkGeometryEpsilon || bl > zkGeometryEpsilon) {
        // Segment counts for the quarter circles around square corners; rounded corners compute
        // their own count from their radius.
        const int na = arcSegments(a * M_PI / 2);
        const int nf = arcSegments(std::abs(Fc) * M_PI / 2);

        // The path runs clockwise, and QPainterPath counts arc angles counter-clockwise in
        // degrees, hence the negative sweeps. At a square corner the two lines simply meet.
        _path.moveTo(tl, 0);
        _path.lineTo(w - tr, 0);
        if (tr > zkGeometryEpsilon)
            _path.arcTo(QRectF(w - 2 * tr, 0, 2 * tr, 2 * tr), 90, -90);
        _path.lineTo(w, h - br);
        if (br > zkGeometryEpsilon)
            _path.arcTo(QRectF(w - 2 * br, h - 2 * br, 2 * br, 2 * br), 0, -90);
        _path.lineTo(bl, h);
        if (bl > zkGeometryEpsilon)
            _path.arcTo(QRectF(0, h - 2 * bl, 2 * bl, 2 * bl), -90, -90);
        _path.lineTo(0, tl);
        if (tl > zkGeometryEpsilon)
            _path.arcTo(QRectF(0, 0, 2 * tl, 2 * tl), 180, -90);
        _path.closeSubpath();

        // Squared limit for the inward shift. Arc points nearer to the centre than the fuzzy
        // radius lower it, so that the band does not run past the centre.
        double minimum = Fc * Fc;
        // Adds one side with its outward bands along the normal N. When the two radii use up the
        // side, A and B coincide: a single point goes to the contour and no quads are made. At w =
        // 100 with tl = tr = 50 that point is (50, 0).
        auto side = [&](const QPointF& A, const QPointF& B, const QPointF& N, bool straight, const QPointF& point) {
            if (!straight) {
                _contour.append(point);
                return;
            }
            _contour << A << B;
            if (aa)
                appendQuad(_fillAntialiasingVertices, A, B, B + a * N, A + a * N);
            if (outerFuzzy)
                appendQuad(_fuzzyVertices, A, B, B + Fc * N, A + Fc * N);
        };
        // Quarter circle of n triangles around C. It starts from nPrev instead of the table value,
        // so its first vertex meets the end of the preceding side's quad.
        auto fan = [](ZkBandVertices& out, const QPointF& C, double theta0, double d, int n, const QPointF& nPrev) {
            const double step = M_PI / (2 * n);
            QPointF previous = C + d * nPrev;
            double theta = theta0;
            for (int i = 1; i <= n; ++i) {
                theta += step;
                const QPointF next = C + d * direction(theta);
                out << ZkBandVertex{previous, true} << ZkBandVertex{C, false} << ZkBandVertex{next, true};
                previous = next;
            }
        };
        // Turns a quarter circle clockwise from P0, where the preceding side ended; theta0 is the
        // direction of that side's normal nPrev. A rounded corner adds contour points and bands
        // around the centre O, a square one just fans around C.
        auto corner = [&](double r, const QPointF& O, double theta0, const QPointF& P0, const QPointF& C,
                          const QPointF& nPrev, bool topLeft) {
            if (r > zkGeometryEpsilon) {
                const int n = arcSegments(r * M_PI / 2);
                const double step = M_PI / (2 * n);
                double theta = theta0;
                QPointF previous = P0;
                QPointF previousAa = P0 + a * nPrev;
                QPointF previousFuzzy = P0 + Fc * nPrev;
                for (int k = 1; k <= n; ++k) {
                    theta += step;
                    const QPointF p = O + r * direction(theta);
                    // The last arc point is where the next side begins, and that side appends it.
                    if (k < n)
                        _contour.append(p);
                    if (aa) {
                        const QPointF q = O + (r + a) * direction(theta);
                        _fillAntialiasingVertices << ZkBandVertex{previous, false} << ZkBandVertex{previousAa, true}
                                                  << ZkBandVertex{p, false} << ZkBandVertex{p, false}
                                                  << ZkBandVertex{previousAa, true} << ZkBandVertex{q, true};
                        previousAa = q;
                    }
                    if (outerFuzzy) {
                        const QPointF q = O + (r + Fc) * direction(theta);
                        _fuzzyVertices << ZkBandVertex{previous, false} << ZkBandVertex{previousFuzzy, true}
                                       << ZkBandVertex{p, false} << ZkBandVertex{p, false}
                                       << ZkBandVertex{previousFuzzy, true} << ZkBandVertex{q, true};
                        previousFuzzy = q;
                    }
                    // The inner band needs the complete contour, so the arc is just measured here
                    // and the band is built after the walk.
                    if (innerFuzzy) {
                        const QPointF d = p - _center;
                        minimum = std::min(minimum, d.x() * d.x() + d.y() * d.y());
                    }
                    previous = p;
                }
                return;
            }
            if (aa) {
                // Both branches cover the same quarter circle with na triangles; they differ in
                // vertex order and in how the first outer point is found.
                if (topLeft) {
                    fan(_fillAntialiasingVertices, C, theta0, a, na, nPrev);
                } else {
                    const double step = M_PI / (2 * na);
                    double theta = theta0;
                    for (int i = 0; i < na; ++i) {
                        const QPointF e0 = C + a * direction(theta);
                        theta += step;
                        _fillAntialiasingVertices << ZkBandVertex{C, false} << ZkBandVertex{e0, true}
                                                  << ZkBandVertex{C + a * direction(theta), true};
                    }
                }
            }
            if (outerFuzzy)
                fan(_fuzzyVertices, C, theta0, Fc, nf, nPrev);
        };

        // The order matters: each corner relies on the side before it having appended its start
        // point, and the contour has to come out as one clockwise loop.
        side({tl, 0}, {w - tr, 0}, {0, -1}, std::abs(w - (tl + tr)) > zkGeometryEpsilon, {tl, 0});
        corner(tr, {w - tr, tr}, 3 * M_PI / 2, {w - tr, 0}, {w, 0}, {0, -1}, false);
        side({w, tr}, {w, h - br}, {1, 0}, std::abs(h - (tr + br)) > zkGeometryEpsilon, {w, tr});
        corner(br, {w - br, h - br}, 0, {w, h - br}, {w, h}, {1, 0}, false);
        side({w - br, h}, {bl, h}, {0, 1}, std::abs(w - (br + bl)) > zkGeometryEpsilon, {bl, h});
        corner(bl, {bl, h - bl}, M_PI / 2, {bl, h}, {0, h}, {0, 1}, false);
        side({0, h - bl}, {0, tl}, {-1, 0}, std::abs(h - (bl + tl)) > zkGeometryEpsilon, {0, tl});
        corner(tl, {tl, tl}, M_PI, {0, tl}, {0, 0}, {-1, 0}, true);

        // The border computation needs a closed contour. A rounded top-left corner leaves out its
        // last point, so the loop is closed here; with a square one the left side already ends at
        // the start.
        if (!_contour.isEmpty() && !(_contour.last() == _contour.first()))
            _contour.append(_contour.first());

        if (innerFuzzy && !_contour.isEmpty()) {
            // On a 100 x 100 item with a top-left radius of 100, other corners 0 and F = -50, the
            // arc passes about 29.3 from the centre, so g becomes 29.3 instead of 50.
            const double g = std::sqrt(minimum);
            if (g > zkGeometryEpsilon) {
                const qsizetype n = _contour.size();
                QList<QPointF> inner;
                inner.reserve(n);
                for (const QPointF& p : std::as_const(_contour)) {
                    // Every point moves the same distance g towards the centre, not at right
                    // angles to its side. A point on the centre has a zero vector, which
                    // normalized() leaves at zero, so it stays put.
                    const QVector2D d = QVector2D(_center - p).normalized();
                    inner.append(p + g * QPointF(double(d.x()), double(d.y())));
                }
                for (qsizetype i = 1; i < n; ++i)
                    appendInnerQuad(_fuzzyVertices, _contour[i - 1], _contour[i], inner[i - 1], inner[i]);
                appendInnerQuad(_fuzzyVertices, _contour[n - 1], _contour[0], inner[n - 1], inner[0]);
            }
        }
    } else {
        if (sized) {
            _contour = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
            _path.moveTo(0, 0);
            _path.lineTo(w, 0);
            _path.lineTo(w, h);
            _path.lineTo(0, h);
            _path.lineTo(0, 0);
            _path.closeSubpath();
        }
        // Four strips along the sides and four quarter fans at the corners form the outer band.
        // This also works without a usable size, when _contour stays empty.
        if (outerFuzzy) {
            const int m = arcSegments(Fc * M_PI / 2);
            const double step = M_PI / (2 * m);
            // The top-right fan takes Qt's fast sine table, the three others the exact functions.
            auto cornerFan = [&](const QPointF& centre, double theta, bool fast) {
                auto at = [&](double angle) {
                    return centre + Fc * (fast ? direction(angle) : QPointF(std::cos(angle), std::sin(angle)));
                };
                for (int i = 0; i < m; ++i) {
                    const QPointF from = at(theta);
                    theta += step;
                    _fuzzyVertices << ZkBandVertex{centre, false} << ZkBandVertex{from, true}
                                   << ZkBandVertex{at(theta), true};
                }
            };
            auto pairs = [this](std::initializer_list<ZkBandVertex> list) { _fuzzyVertices.append(list); };
            // Six vertices make the two triangles of one strip, here the one above the top edge;
            // the false vertices lie on the outline.
            pairs({{{0, -Fc}, true}, {{w, -Fc}, true}, {{0, 0}, false}, {{0, 0}, false}, {{w, -Fc}, true},
                   {{w, 0}, false}});
            cornerFan({w, 0}, 3 * M_PI / 2, true);
            pairs({{{w, 0}, false}, {{w + Fc, 0}, true}, {{w, h}, false}, {{w, h}, false}, {{w + Fc, 0}, true},
                   {{w + Fc, h}, true}});
            cornerFan({w, h}, 0, false);
            pairs({{{0, h + Fc}, true}, {{w, h + Fc}, true}, {{0, h}, false}, {{0, h}, false}, {{w, h + Fc}, true},
                   {{w, h}, false}});
            cornerFan({0, h}, M_PI / 2, false);
            pairs({{{-Fc, 0}, true}, {{0, 0}, false}, {{-Fc, h}, true}, {{-Fc, h}, true}, {{0, 0}, false},
                   {{0, h}, false}});
            cornerFan({0, 0}, M_PI, false);
        } else if (innerFuzzy && sized) {
            // Four trapezoids meet at the corners of the inner rectangle. The limit on Fc lets it
            // shrink to a line but not turn inside out: g = 20 on a 40 x 100 item leaves the line
            // from (20, 20) to (20, 80).
            const double g = -Fc;
            appendInnerQuad(_fuzzyVertices, {0, 0}, {w, 0}, {g, g}, {w - g, g});
            appendInnerQuad(_fuzzyVertices, {w, 0}, {w, h}, {w - g, g}, {w - g, h - g});
            appendInnerQuad(_fuzzyVertices, {w, h}, {0, h}, {w - g, h - g}, {g, h - g});
            appendInnerQuad(_fuzzyVertices, {0, h}, {0, 0}, {g, h - g}, {g, g});
        }
    }

    // Has to come last, since both branches above must first have left a closed _contour.
    if (sized && b > 0)
        _computeBorderBands(b);
}

QSGNode* ZkAbstractRectangle::_paintFlat(QSGNode* oldNode, const QColor& color)
{
    ZkFlatShapePaint paint;
    paint.color = color;
    paint.antialiasing = antialiasing();
    paint.fuzzyRadius = _fuzzyRadius;
    paint.fuzzyColor = _fuzzyColor;
    // The lists are passed by address, so they must stay unchanged until the painter returns.
    paint.fanContour = &_contour;
    paint.fanCentre = _center;
    paint.fillBand = &_fillAntialiasingVertices;
    paint.fuzzy = &_fuzzyVertices;
    paint.hasBorder = _border != nullptr;
    paint.borderColor = _border ? _border->color() : QColor();
    paint.border = &_borderVertices;
    paint.borderBand = &_borderAntialiasingVertices;
    return zkPaintFlatShape(oldNode, _needToUpdateMaterials, _needToUpdateGeometryNodes, paint);
}

QSGNode* ZkAbstractRectangle::_paintSmooth(QSGNode* oldNode, const QColor& centreColor,
                                           const std::function<QColor(const QPointF&)>& colorAt)
{
    ZkSmoothShapePaint paint;
    paint.antialiasing = antialiasing();
    paint.fuzzyRadius = _fuzzyRadius;
    paint.fuzzyColor = _fuzzyColor;
    paint.fanContour = &_contour;
    paint.fanCentre = _center;
    paint.centreColor = centreColor;
    paint.fillBand = &_fillAntialiasingVertices;
    paint.fuzzy = &_fuzzyVertices;
    paint.colorAt = colorAt;
    // No materials flag is passed here: the colours come through centreColor and colorAt, and a
    // change of a corner colour marks the geometry nodes.
    return zkPaintSmoothShape(oldNode, _needToUpdateGeometryNodes, paint);
}
