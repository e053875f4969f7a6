#include "ZkCubicBezierCurves.h"

#include "ZkRectangle.h"
#include "graphics/ZkGraphicsHelpers.h"

#include <QPainterPathStroker>
#include <QVector2D>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

using TH = ZkTriangulationHelpers;

// A colour premultiplied, each channel from 0 to 1.
std::array<float, 4> premultipliedF(const QColor& color)
{
    if (!color.isValid())
        return {0, 0, 0, 0};
    const float alpha = color.alphaF();
    return {color.redF() * alpha, color.greenF() * alpha, color.blueF() * alpha, alpha};
}

inline QPointF mid(const QPointF& a, const QPointF& b)
{
    return (a + b) / 2.0;
}

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double squared = QPointF::dotProduct(ab, ab);
    const double w = squared > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / squared, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + w * ab);
    return std::hypot(d.x(), d.y());
}

// A cubic Bezier curve's points and directions of travel.
struct Cubic
{
    QPointF p0, c1, c2, p1;

    QPointF at(double t) const
    {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p1;
    }
    // The unit direction of travel at t. Where the curve stops (a control point on its end) it
    // moves along its second derivative, leaving forwards and arriving backwards, or along its
    // chord when that vanishes too; (0, 0) for a curve that does not move.
    QPointF direction(double t) const
    {
        const double u = 1 - t;
        QPointF d = 3 * u * u * (c1 - p0) + 6 * u * t * (c2 - c1) + 3 * t * t * (p1 - c2);
        if (std::abs(d.x()) + std::abs(d.y()) <= zkGeometryEpsilon) {
            d = (6 * u * (c2 - 2 * c1 + p0) + 6 * t * (p1 - 2 * c2 + c1)) * (t < 0.5 ? 1.0 : -1.0);
            if (std::abs(d.x()) + std::abs(d.y()) <= zkGeometryEpsilon)
                d = p1 - p0;
        }
        const double length = std::hypot(d.x(), d.y());
        return length > zkGeometryEpsilon ? d / length : QPointF(0, 0);
    }
    // The unit normal at t (the direction turned a quarter clockwise on screen).
    QPointF normal(double t) const
    {
        const QPointF d = direction(t);
        return QPointF(d.y(), -d.x());
    }
};

// The points drawn at the samples of the curve at `parameters`. With `across`, each is moved
// towards the curve by a quarter of the sagittas of the segments on either side of it (how far the
// curve's middle stands off their chords; the ends stay), so that the segments cross the curve
// instead of lying inside its turns: they stray about half as far as the chords, and a curve takes
// about 1.4 times fewer segments for the same tolerance.
std::vector<QPointF> drawnPoints(const Cubic& curve, const std::vector<double>& parameters, bool across)
{
    std::vector<QPointF> points;
    points.reserve(parameters.size());
    for (const double t : parameters)
        points.push_back(curve.at(t));
    if (!across || points.size() < 3)
        return points;
    std::vector<QPointF> sagittas(points.size() - 1);
    for (size_t k = 0; k + 1 < points.size(); ++k)
        sagittas[k] = curve.at((parameters[k] + parameters[k + 1]) / 2) - mid(points[k], points[k + 1]);
    for (size_t k = 1; k + 1 < points.size(); ++k)
        points[k] += (sagittas[k - 1] + sagittas[k]) / 4;
    return points;
}

// The angle between two unit directions (a half turn when one is missing).
double turnBetween(const QPointF& a, const QPointF& b)
{
    if (a.isNull() || b.isNull())
        return M_PI;
    return std::abs(std::atan2(a.x() * b.y() - a.y() * b.x(), QPointF::dotProduct(a, b)));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZkAbstractCubicBezierCurve

ZkAbstractCubicBezierCurve::ZkAbstractCubicBezierCurve(QQuickItem* parent)
    : ZkAbstractShape(parent)
{
}

void ZkAbstractCubicBezierCurve::setautomaticallyAdjustGeometry(bool value)
{
    if (_automaticallyAdjustGeometry == value)
        return;
    _automaticallyAdjustGeometry = value;
    needToUpdateBoundingBox();
    Q_EMIT automaticallyAdjustGeometryChanged();
}

void ZkAbstractCubicBezierCurve::_emitPointSignals(int index, int first)
{
    using Signal = void (ZkAbstractCubicBezierCurve::*)();
    static const Signal point[4] = {&ZkAbstractCubicBezierCurve::firstPointChanged,
                                    &ZkAbstractCubicBezierCurve::firstControlPointChanged,
                                    &ZkAbstractCubicBezierCurve::secondControlPointChanged,
                                    &ZkAbstractCubicBezierCurve::secondPointChanged};
    static const Signal xs[4] = {&ZkAbstractCubicBezierCurve::firstPointXChanged,
                                 &ZkAbstractCubicBezierCurve::firstControlPointXChanged,
                                 &ZkAbstractCubicBezierCurve::secondControlPointXChanged,
                                 &ZkAbstractCubicBezierCurve::secondPointXChanged};
    static const Signal ys[4] = {&ZkAbstractCubicBezierCurve::firstPointYChanged,
                                 &ZkAbstractCubicBezierCurve::firstControlPointYChanged,
                                 &ZkAbstractCubicBezierCurve::secondControlPointYChanged,
                                 &ZkAbstractCubicBezierCurve::secondPointYChanged};
    static const Signal adjusted[4] = {&ZkAbstractCubicBezierCurve::adjustedFirstPointChanged,
                                       &ZkAbstractCubicBezierCurve::adjustedFirstControlPointChanged,
                                       &ZkAbstractCubicBezierCurve::adjustedSecondControlPointChanged,
                                       &ZkAbstractCubicBezierCurve::adjustedSecondPointChanged};
    // first: 0 the whole point changed, 1 its x, 2 its y
    if (first == 0) {
        Q_EMIT(this->*point[index])();
        Q_EMIT(this->*xs[index])();
        Q_EMIT(this->*ys[index])();
    } else {
        Q_EMIT(this->*(first == 1 ? xs : ys)[index])();
        Q_EMIT(this->*point[index])();
    }
    Q_EMIT(this->*adjusted[index])();
}

void ZkAbstractCubicBezierCurve::_setPoint(int index, const QPointF& p)
{
    if (_points[index] == p)
        return;
    _points[index] = p;
    needToUpdateBoundingBox();
    _emitPointSignals(index, 0);
}

void ZkAbstractCubicBezierCurve::_setCoordinate(int index, bool x, double value)
{
    double& stored = x ? _points[index].rx() : _points[index].ry();
    if (qFuzzyCompare(stored, value))
        return;
    stored = value;
    needToUpdateBoundingBox();
    _emitPointSignals(index, x ? 1 : 2);
}

void ZkAbstractCubicBezierCurve::sethitTestAreaMargin(double margin)
{
    if (zkStore(_hitTestAreaMargin, margin, 0.0)) {
        needToUpdateBoundingBox();
        Q_EMIT hitTestAreaMarginChanged();
    }
}

void ZkAbstractCubicBezierCurve::setoriginOffset(const QPointF& offset)
{
    if (_originOffset == offset)
        return;
    _originOffset = offset;
    Q_EMIT originOffsetChanged();
    Q_EMIT adjustedFirstPointChanged();
    Q_EMIT adjustedFirstControlPointChanged();
    Q_EMIT adjustedSecondControlPointChanged();
    Q_EMIT adjustedSecondPointChanged();
}

void ZkAbstractCubicBezierCurve::needToUpdateBoundingBox()
{
    if (_automaticallyAdjustGeometry) {
        const QRectF raw = _computeRawBoundingBox();
        const double m = _computeBoundingBoxMargin();
        setoriginOffset(QPointF(raw.x() - m, raw.y() - m));
        setX(raw.x() - m);
        setY(raw.y() - m);
        setWidth(raw.width() + 2 * m);
        setHeight(raw.height() + 2 * m);
    } else {
        setoriginOffset(QPointF(0, 0));
    }
    needToComputeVertices();
}

QRectF ZkAbstractCubicBezierCurve::_computeBoundingBox() const
{
    const QRectF raw = _computeRawBoundingBox();
    const double m = _computeBoundingBoxMargin();
    return QRectF(raw.x() - m, raw.y() - m, raw.width() + 2 * m, raw.height() + 2 * m);
}

QRectF ZkAbstractCubicBezierCurve::_computeRawBoundingBox() const
{
    const QPointF& p0 = _points[0];
    const QPointF& c1 = _points[1];
    const QPointF& c2 = _points[2];
    const QPointF& p1 = _points[3];
    if (p0 == c1 && c1 == c2 && c2 == p1)
        return QRectF(p0, QSizeF(0, 0));
    const QPointF m01 = mid(p0, c1), m12 = mid(c1, c2), m23 = mid(c2, p1);
    const QPointF n0 = mid(m01, m12), n1 = mid(m12, m23), o = mid(n0, n1);
    const QPointF a1 = mid(p0, m01), a2 = mid(m01, n0), a3 = mid(n0, o);
    const QPointF b1 = mid(a1, a2), b2 = mid(a2, a3);
    const QPointF cc1 = mid(o, n1), cc2 = mid(n1, m23), cc3 = mid(m23, p1);
    const QPointF d1 = mid(cc1, cc2), d2 = mid(cc2, cc3);
    const QPointF all[] = {p0, a1, b1, b2, a3, cc1, d1, d2, cc3, p1};
    double left = p0.x(), right = p0.x(), top = p0.y(), bottom = p0.y();
    for (const QPointF& p : all) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

std::pair<QPointF, QPointF> ZkAbstractCubicBezierCurve::_computePointAndNormalAt(double t, const QPointF& p0,
                                                                                 const QPointF& c1,
                                                                                 const QPointF& c2,
                                                                                 const QPointF& p1) const
{
    t = std::clamp(t, 0.0, 1.0);
    const double u = 1 - t;
    const QPointF point = u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p1;
    const QPointF tangent =
        -3 * u * u * p0 + 3 * (u * u - 2 * t * u) * c1 + 3 * (2 * t * u - t * t) * c2 + 3 * t * t * p1;
    if (std::abs(tangent.x()) + std::abs(tangent.y()) <= zkGeometryEpsilon)
        return {point, QPointF(0, 0)};
    const QVector2D n = QVector2D(float(tangent.y()), float(-tangent.x())).normalized();
    return {point, QPointF(double(n.x()), double(n.y()))};
}

void ZkAbstractCubicBezierCurve::_curvePoints(QPointF& p0, QPointF& c1, QPointF& c2, QPointF& p1) const
{
    const QPointF offset = _automaticallyAdjustGeometry ? _originOffset : QPointF(0, 0);
    p0 = _points[0] - offset;
    c1 = _points[1] - offset;
    c2 = _points[2] - offset;
    p1 = _points[3] - offset;
}

// ---------------------------------------------------------------------------------------------
// ZkAbstractSimpleCubicBezierCurve

ZkAbstractSimpleCubicBezierCurve::ZkAbstractSimpleCubicBezierCurve(QQuickItem* parent)
    : ZkAbstractCubicBezierCurve(parent)
{
}

void ZkAbstractSimpleCubicBezierCurve::setvalue(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (qFuzzyCompare(_value, value))
        return;
    _value = value;
    needToComputeVertices();
    Q_EMIT valueChanged();
}

void ZkAbstractSimpleCubicBezierCurve::setstrokeWidth(double width)
{
    if (zkStore(_strokeWidth, width, 0.0)) {
        needToUpdateBoundingBox();
        Q_EMIT strokeWidthChanged();
    }
}

void ZkAbstractSimpleCubicBezierCurve::setstrokeLineCap(Qt::PenCapStyle cap)
{
    if (_strokeLineCap == cap)
        return;
    _strokeLineCap = cap;
    needToComputeVertices();
    Q_EMIT strokeLineCapChanged();
}

void ZkAbstractSimpleCubicBezierCurve::setstrokeDashArray(const QString& dashArray)
{
    const QString trimmed = dashArray.trimmed();
    if (_strokeDashArray == trimmed)
        return;
    _strokeDashArray = trimmed;
    if (std::abs(_strokeWidth) > zkGeometryEpsilon)
        needToComputeVertices();
    Q_EMIT strokeDashArrayChanged();
}

void ZkAbstractSimpleCubicBezierCurve::setstrokeDashOffset(double offset)
{
    if (qFuzzyCompare(_strokeDashOffset, offset))
        return;
    _strokeDashOffset = offset;
    if (!_strokeDashArray.isEmpty() && std::abs(_strokeWidth) > zkGeometryEpsilon)
        needToComputeVertices();
    Q_EMIT strokeDashOffsetChanged();
}

void ZkAbstractSimpleCubicBezierCurve::setfuzzyColor(const QColor& color)
{
    if (_fuzzyColor == color)
        return;
    _fuzzyColor = color;
    updateGeometryNodes();
    update();
    Q_EMIT fuzzyColorChanged();
}

void ZkAbstractSimpleCubicBezierCurve::setfuzzyRadius(double radius)
{
    if (qFuzzyCompare(_fuzzyRadius, radius))
        return;
    _fuzzyRadius = radius;
    needToUpdateBoundingBox();
    Q_EMIT fuzzyRadiusChanged();
}

void ZkAbstractSimpleCubicBezierCurve::settriangulationScaleFactor(double factor)
{
    if (zkStore(_triangulationScaleFactor, factor, 0.1)) {
        needToComputeVertices();
        Q_EMIT triangulationScaleFactorChanged();
    }
}

double ZkAbstractSimpleCubicBezierCurve::_computeBoundingBoxMargin() const
{
    return std::max(hitTestAreaMargin(), _fuzzyRadius) + _strokeWidth / 2 + 1;
}

void ZkAbstractSimpleCubicBezierCurve::_computeVertices()
{
    _strokeTriangleSet = QTriangleSet();
    _lastTriangulationScaleFactor = _triangulationScaleFactor;
    _strokeAntialiasingVertices.clear();
    _fuzzyVertices.clear();
    _path = QPainterPath();
    if (!(_fuzzyRadius > 0) && std::abs(_strokeWidth) <= zkGeometryEpsilon)
        return;

    QPointF p0, c1, c2, p1;
    _curvePoints(p0, c1, c2, p1);
    QPainterPath centre;
    centre.moveTo(p0);
    if (qFuzzyCompare(_value, 1.0)) {
        centre.cubicTo(c1, c2, p1);
    } else if (std::abs(_value) > zkGeometryEpsilon) {
        QPainterPath full;
        full.moveTo(p0);
        full.cubicTo(c1, c2, p1);
        const double length = full.length();
        const qint64 k = TH::boundedCount(std::ceil(length * _value * 0.25));
        const int n = TH::capSegmentCount(k >= 5 ? k : 4, "Bezier curve");
        for (int i = 1; i <= n; ++i)
            centre.lineTo(full.pointAtPercent(std::min(1.0, i * _value / n)));
    }

    QPainterPathStroker hitStroker;
    hitStroker.setWidth(_strokeWidth + 2 * hitTestAreaMargin());
    hitStroker.setCapStyle(_strokeLineCap);
    hitStroker.setJoinStyle(Qt::RoundJoin);
    _path = hitStroker.createStroke(centre);

    const double r = _fuzzyRadius >= 0 ? _fuzzyRadius : std::max(_fuzzyRadius, -_strokeWidth / 2);

    // Dash lengths are measured in stroke widths: without a width there is no pattern to scale,
    // and dashes without a positive length draw nothing, so both fall back to a solid stroke.
    QList<double> dashes;
    if (!_strokeDashArray.isEmpty() && std::abs(_strokeWidth) > zkGeometryEpsilon) {
        dashes = ZkGraphicsHelpers::parseNumbersList(_strokeDashArray);
        double total = 0;
        for (double& d : dashes) {
            total += std::max(d, 0.0);
            d /= _strokeWidth;
        }
        if (!(total > zkGeometryEpsilon))
            dashes.clear();
        if (dashes.size() % 2 == 1)
            dashes.append(QList<double>(dashes));
    }
    QPainterPathStroker stroker;
    stroker.setWidth(_strokeWidth);
    stroker.setCapStyle(_strokeLineCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    if (!dashes.isEmpty()) {
        stroker.setDashPattern(dashes);
        stroker.setDashOffset(ZkGraphicsHelpers::finiteDashOffset(_strokeDashOffset));
    }
    const QPainterPath outline = stroker.createStroke(centre);
    const double s = _triangulationScaleFactor;
    // Triangulated with 32-bit indices allowed: the painting narrows them to 16-bit when the
    // vertices fit, and switches its geometry to 32-bit indices otherwise.
    QList<QPolygonF> contours;
    if (!dashes.isEmpty()) {
        _strokeTriangleSet = TH::triangulatePath(outline, s, _triangulationLevelOfDetail, true);
        contours = outline.toSubpathPolygons(QTransform());
    } else {
        const QPolygonF polygon = outline.toFillPolygon(QTransform());
        QPainterPath fill;
        fill.addPolygon(polygon);
        fill.setFillRule(Qt::WindingFill);
        _strokeTriangleSet = TH::triangulatePath(fill, s, _triangulationLevelOfDetail, true);
        contours.append(polygon);
    }
    for (const QPolygonF& polygon : std::as_const(contours)) {
        const QList<QPointF> contour(polygon.begin(), polygon.end());
        if (std::abs(r) > zkGeometryEpsilon) {
            if (_fuzzyRadius >= 0)
                _fuzzyVertices.append(TH::computeVerticesForExteriorOffsetContour(contour, _fuzzyRadius, true));
            else
                _fuzzyVertices.append(TH::computeVerticesForInteriorOffsetContour(contour, -r, true));
        }
        if (antialiasing()) {
            _strokeAntialiasingVertices.append(
                TH::computeVerticesForExteriorOffsetContour(contour, ANTIALIASING_RADIUS, true));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// ZkCubicBezierCurve

ZkCubicBezierCurve::ZkCubicBezierCurve(QQuickItem* parent)
    : ZkAbstractSimpleCubicBezierCurve(parent)
{
    _useUnsignedIntIndices = false;
}

void ZkCubicBezierCurve::setstroke(const QColor& color)
{
    if (zkSetFlatColour(this, _stroke, color))
        Q_EMIT strokeChanged();
}

QSGNode* ZkCubicBezierCurve::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<ZkQSGFuzzyNode*>(oldNode);
    if (!node) {
        node = new ZkQSGFuzzyNode;
        _needToUpdateMaterials = true;
        _needToUpdateGeometryNodes = true;
    } else if (!_needToUpdateMaterials && !_needToUpdateGeometryNodes) {
        return node;
    }
    if (_needToUpdateMaterials) {
        static_cast<QSGFlatColorMaterial*>(node->_fillNode.material())->setColor(_stroke);
        node->_fillNode.markDirty(QSGNode::DirtyMaterial);
        _needToUpdateMaterials = false;
        _needToUpdateGeometryNodes = true;
    }

    const bool shown = _stroke.alpha() != 0;
    ZkSGWriter::writeTriangleSet(node->_fillNode, _strokeTriangleSet, _lastTriangulationScaleFactor,
                                 _useUnsignedIntIndices, shown);

    ZkSGWriter::writeBands(node->_fillAntialiasingNode, {&_strokeAntialiasingVertices}, _stroke,
                           shown && antialiasing());
    node->setFuzzyContourIsBelowFill(_fuzzyRadius >= 0);
    const bool repeat = antialiasing() && _fuzzyRadius < 0 && !_fuzzyVertices.isEmpty();
    ZkSGWriter::writeBands(node->_fuzzyNode, {&_fuzzyVertices, repeat ? &_strokeAntialiasingVertices : nullptr},
                           _fuzzyColor, _fuzzyColor.alpha() != 0);
    _needToUpdateGeometryNodes = false;
    return node;
}

// ---------------------------------------------------------------------------------------------
// ZkAbstractTwoStrokesCubicBezierCurve

ZkAbstractTwoStrokesCubicBezierCurve::ZkAbstractTwoStrokesCubicBezierCurve(QQuickItem* parent)
    : ZkAbstractCubicBezierCurve(parent)
{
}

void ZkAbstractTwoStrokesCubicBezierCurve::setstrokeLineCap(Qt::PenCapStyle cap)
{
    if (_strokeLineCap == cap)
        return;
    _strokeLineCap = cap;
    needToComputeVertices();
    Q_EMIT strokeLineCapChanged();
}

void ZkAbstractTwoStrokesCubicBezierCurve::setstrokeWidth(double width)
{
    if (zkStore(_strokeWidth, width, 0.0)) {
        needToUpdateBoundingBox();
        Q_EMIT strokeWidthChanged();
    }
}

void ZkAbstractTwoStrokesCubicBezierCurve::setouterStrokeWidth(double width)
{
    if (zkStore(_outerStrokeWidth, width, 0.0)) {
        needToUpdateBoundingBox();
        Q_EMIT outerStrokeWidthChanged();
    }
}

void ZkAbstractTwoStrokesCubicBezierCurve::settriangulationNumberOfPixelsPerSegment(double pixels)
{
    if (zkStore(_pixelsPerSegment, pixels, 0.1)) {
        needToComputeVertices();
        Q_EMIT triangulationNumberOfPixelsPerSegmentChanged();
    }
}

void ZkAbstractTwoStrokesCubicBezierCurve::settriangulationMaximumNumberOfSegments(int maximum)
{
    if (zkStore(_maximumSegments, std::max(maximum, 0))) {
        needToComputeVertices();
        Q_EMIT triangulationMaximumNumberOfSegmentsChanged();
    }
}

double ZkAbstractTwoStrokesCubicBezierCurve::_computeBoundingBoxMargin() const
{
    return _strokeWidth / 2 + _outerStrokeWidth + hitTestAreaMargin() + 1;
}

void ZkAbstractTwoStrokesCubicBezierCurve::settriangulationScale(double scale)
{
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1;
    if (zkStore(_triangulationScale, scale))
        needToComputeVertices();
}

int ZkAbstractTwoStrokesCubicBezierCurve::_segmentCount(const QPointF& p0, const QPointF& c1, const QPointF& c2,
                                                        const QPointF& p1) const
{
    const double w = _strokeWidth, W = _outerStrokeWidth;
    if ((p0 == c1 && c1 == c2 && c2 == p1) || (std::abs(w) <= zkGeometryEpsilon && std::abs(W) <= zkGeometryEpsilon))
        return 0;
    QPainterPath curve;
    curve.moveTo(p0);
    curve.cubicTo(c1, c2, p1);
    const qint64 d = TH::boundedCount(std::ceil(curve.length() * _triangulationScale / _pixelsPerSegment));
    qint64 n = d >= 4 ? d : 3;
    if (_maximumSegments > 0)
        n = std::min<qint64>(n, _maximumSegments);
    return TH::capSegmentCount(n, "two-strokes Bezier curve");
}

ZkAbstractTwoStrokesCubicBezierCurve::Samples ZkAbstractTwoStrokesCubicBezierCurve::_sampleCurve(
    const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p1) const
{
    const int most = _segmentCount(p0, c1, c2, p1);
    if (most == 0)
        return {};
    const Cubic curve{p0, c1, c2, p1};
    // (In the item's units.) The band's farthest edge from its centre line: a thin curve's band is
    // at least MINIMUM_BAND_PIXELS wide.
    const double edge = std::max(std::abs(_strokeWidth) / 2 + std::abs(_outerStrokeWidth) + ANTIALIASING_RADIUS,
                                 MINIMUM_BAND_PIXELS / 2 / _triangulationScale);
    const double tolerance = FLATNESS_TOLERANCE_PIXELS / _triangulationScale;
    // A curve drawn as one band has its segments cross it (see drawnPoints): its chords may stray
    // about twice as far.
    const bool across = _drawnAsOneBand();
    const double chordTolerance = across ? 2 * tolerance : tolerance;
    // The segments each stretch of the curve needs: a stretch of length L turning by an angle A,
    // cut in k even steps, strays by about (L A + e A^2) / (8 k^2) at the edge e from its centre
    // line (a circular arc's sagitta). The stretches are 16 even steps of the parameter, halved
    // while the curve turns by more than a quarter radian over them.
    struct Stretch
    {
        double t0, t1, segments;
    };
    std::vector<Stretch> stretches;
    struct Pending
    {
        double t0, t1;
        QPointF d0, d1;
        int depth;
    };
    constexpr int evenStretches = 16;
    std::vector<Pending> pending;
    for (int i = evenStretches - 1; i >= 0; --i) {
        const double t0 = double(i) / evenStretches, t1 = double(i + 1) / evenStretches;
        pending.push_back({t0, t1, curve.direction(t0), curve.direction(t1), 0});
    }
    while (!pending.empty()) {
        const Pending p = pending.back();
        pending.pop_back();
        const double turn = turnBetween(p.d0, p.d1);
        if (turn > 0.25 && p.depth < 12) {
            const double t = (p.t0 + p.t1) / 2;
            const QPointF d = curve.direction(t);
            pending.push_back({t, p.t1, d, p.d1, p.depth + 1});
            pending.push_back({p.t0, t, p.d0, d, p.depth + 1});
            continue;
        }
        const QPointF chord = curve.at(p.t1) - curve.at(p.t0);
        const double length = std::hypot(chord.x(), chord.y());
        stretches.push_back({p.t0, p.t1, std::sqrt(turn * (length + edge * turn) / (8 * chordTolerance))});
    }
    // The samples spread over the stretches as they need them, the segments drawn between them
    // checked (at a quarter, half and three quarters of the step, on the centre line and both
    // edges, against nine tenths of the tolerance); the stretches under a segment that strays need
    // more.
    const double limit = 0.9 * tolerance;
    std::vector<double> parameters;
    std::vector<double> raise(stretches.size());
    for (int round = 0; round < 6; ++round) {
        double total = 0;
        for (const Stretch& stretch : stretches)
            total += stretch.segments;
        if (!(total <= most))
            break;
        const int count = std::max(1, int(std::ceil(total)));
        parameters.assign(size_t(count) + 1, 1.0);
        parameters[0] = 0;
        size_t i = 0;
        double before = 0;
        for (int k = 1; k < count; ++k) {
            const double target = total * k / count;
            while (i + 1 < stretches.size() && before + stretches[i].segments < target)
                before += stretches[i++].segments;
            const Stretch& stretch = stretches[i];
            const double f = stretch.segments > 0 ? std::clamp((target - before) / stretch.segments, 0.0, 1.0) : 0.0;
            parameters[size_t(k)] = stretch.t0 + f * (stretch.t1 - stretch.t0);
        }
        std::fill(raise.begin(), raise.end(), 1.0);
        bool within = true;
        std::vector<QPointF> points = drawnPoints(curve, parameters, across);
        QPointF na = curve.normal(0);
        for (size_t k = 0; k + 1 < parameters.size(); ++k) {
            const double t0 = parameters[k], t1 = parameters[k + 1];
            const QPointF &a = points[k], &b = points[k + 1], nb = curve.normal(t1);
            double worst = 0;
            for (const double f : {0.25, 0.5, 0.75}) {
                const double t = t0 + f * (t1 - t0);
                const QPointF q = curve.at(t), nq = curve.normal(t);
                for (const double o : {0.0, edge, -edge})
                    worst = std::max(worst, distanceToSegment(q + o * nq, a + o * na, b + o * nb));
            }
            if (worst > limit) {
                within = false;
                const double factor = std::max(1.15, std::sqrt(worst / limit));
                auto s = std::upper_bound(stretches.begin(), stretches.end(), t0,
                                          [](double t, const Stretch& x) { return t < x.t1; });
                for (; s != stretches.end() && s->t0 < t1; ++s)
                    raise[size_t(s - stretches.begin())] = std::max(raise[size_t(s - stretches.begin())], factor);
            }
            na = nb;
        }
        if (within)
            return {std::move(parameters), std::move(points)};
        for (size_t k = 0; k < stretches.size(); ++k)
            stretches[k].segments *= raise[k];
    }
    // (Too many, or not within the tolerance after a few rounds: even steps on the curve.)
    parameters.resize(size_t(most) + 1);
    for (int k = 0; k <= most; ++k)
        parameters[size_t(k)] = double(k) / most;
    std::vector<QPointF> points = drawnPoints(curve, parameters, false);
    return {std::move(parameters), std::move(points)};
}

bool ZkAbstractTwoStrokesCubicBezierCurve::contains(const QPointF& point) const
{
    if (_pathStale && (clip() || _useAdvancedContains)) {
        _pathStale = false;
        _path = QPainterPath();
        QPointF p0, c1, c2, p1;
        _curvePoints(p0, c1, c2, p1);
        if (const std::vector<QPointF> points = _sampleCurve(p0, c1, c2, p1).points; !points.empty()) {
            // The centre line through the sampled points, stroked as wide as the curve and the
            // hit margin.
            QPainterPath centre;
            centre.moveTo(p0);
            for (size_t k = 1; k < points.size(); ++k)
                centre.lineTo(points[k]);
            QPainterPathStroker stroker;
            stroker.setWidth(_strokeWidth + 2 * (_outerStrokeWidth + hitTestAreaMargin()));
            stroker.setCapStyle(_strokeLineCap);
            stroker.setJoinStyle(Qt::RoundJoin);
            _path = stroker.createStroke(centre);
        }
    }
    return ZkAbstractCubicBezierCurve::contains(point);
}

void ZkAbstractTwoStrokesCubicBezierCurve::_releaseVertices()
{
    _samples = {};
    _verticesReleased = true;
}

void ZkAbstractTwoStrokesCubicBezierCurve::_computeVertices()
{
    _samples.clear();
    _verticesReleased = false;
    _path = QPainterPath();
    _pathStale = true;
    QPointF p0, c1, c2, p1;
    _curvePoints(p0, c1, c2, p1);
    const Samples samples = _sampleCurve(p0, c1, c2, p1);
    // (Made at its size: a view holds many curves.)
    _samples.reserve(qsizetype(2 * samples.points.size()));
    const Cubic curve{p0, c1, c2, p1};
    for (size_t k = 0; k < samples.points.size(); ++k)
        _samples << samples.points[k] << curve.normal(samples.parameters[k]);
}

bool ZkAbstractTwoStrokesCubicBezierCurve::_drawnAsOneBand() const
{
    return antialiasing()
           && (std::abs(_strokeWidth) + 2 * std::abs(_outerStrokeWidth)) * _triangulationScale < MINIMUM_DETAILED_PIXELS;
}

ZkSweptSection ZkAbstractTwoStrokesCubicBezierCurve::_crossSection(const QColor& stroke,
                                                                   const QColor& outerStroke) const
{
    const double h = _strokeWidth / 2, W = _outerStrokeWidth, e = ANTIALIASING_RADIUS;
    const bool inner = std::abs(_strokeWidth) > zkGeometryEpsilon;
    const bool outer = std::abs(W) > zkGeometryEpsilon;
    ZkSweptSection section;
    // A curve thinner on screen than MINIMUM_DETAILED_PIXELS is one band of its colours' mean,
    // at least MINIMUM_BAND_PIXELS wide, with as much of each colour across it as the strokes and
    // their antialiasing bands hold (the stroke's bands add half their width of its colour on
    // either side, over the outer stroke's colour they take as much as the stroke's alpha; the
    // outer stroke's outer bands add half theirs, and the bands that fade it in under a stroke
    // that is not opaque half theirs as much as the stroke lets through): a band under a pixel
    // on screen misses the samples of many pixels, a broken, dimmer line.
    if (_drawnAsOneBand()) {
        const double strokeInk = inner ? std::abs(_strokeWidth) + e : 0;
        const double outerInk = outer ? 2 * std::abs(W) + (inner ? 2 * e * (1 - stroke.alphaF()) : e) : 0;
        const double drawn = std::max(strokeInk + outerInk, MINIMUM_BAND_PIXELS / _triangulationScale);
        const std::array<float, 4> sf = premultipliedF(stroke), of = premultipliedF(outerStroke);
        std::array<uchar, 4> mean;
        for (size_t i = 0; i < 4; ++i)
            mean[i] = uchar(qRound(std::clamp((strokeInk * sf[i] + outerInk * of[i]) / drawn, 0.0, 1.0) * 255));
        if (mean[3] != 0)
            section.addLayer({{{-drawn / 2, mean}, {drawn / 2, mean}}});
        return section;
    }
    // Bands narrower on screen than a quarter of a pixel are left out: far out they add nothing
    // but specks (the colours of such thin triangles are extrapolated at pixel centres outside
    // them, where multisampling draws them).
    const bool aa = antialiasing() && e * _triangulationScale >= MINIMUM_ANTIALIASING_PIXELS;
    const std::array<uchar, 4> s = ZkSGWriter::premultiplied(stroke), o = ZkSGWriter::premultiplied(outerStroke);
    const std::array<uchar, 4> clear = {0, 0, 0, 0};
    // (Bands from their far, transparent edge to their near one.)
    if (outer && outerStroke.alpha() != 0) {
        section.addLayer({{{-h, o}, {-h - W, o}}, {{h, o}, {h + W, o}}});
        if (aa) {
            section.addLayer({{{-h - W - e, clear}, {-h - W, o}}, {{h + W + e, clear}, {h + W, o}}});
            if (inner && stroke.alpha() != 255)
                section.addLayer({{{-h + e, clear}, {-h, o}}, {{h - e, clear}, {h, o}}});
        }
    }
    if (inner && stroke.alpha() != 0) {
        section.addLayer({{{-h, s}, {h, s}}});
        if (aa)
            section.addLayer({{{-h - e, clear}, {-h, s}}, {{h + e, clear}, {h, s}}});
    }
    return section;
}

// ---------------------------------------------------------------------------------------------
// ZkTwoStrokesCubicBezierCurve

ZkTwoStrokesCubicBezierCurveNode::ZkTwoStrokesCubicBezierCurveNode()
{
    ZkSGWriter::initGeometryNode(*this, true);
}

ZkTwoStrokesCubicBezierCurve::ZkTwoStrokesCubicBezierCurve(QQuickItem* parent)
    : ZkAbstractTwoStrokesCubicBezierCurve(parent)
{
}

void ZkTwoStrokesCubicBezierCurve::setstroke(const QColor& color)
{
    if (zkSetFlatColour(this, _stroke, color))
        Q_EMIT strokeChanged();
}

void ZkTwoStrokesCubicBezierCurve::setouterStroke(const QColor& color)
{
    if (zkSetFlatColour(this, _outerStroke, color))
        Q_EMIT outerStrokeChanged();
}

QSGNode* ZkTwoStrokesCubicBezierCurve::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<ZkTwoStrokesCubicBezierCurveNode*>(oldNode);
    if (!node) {
        node = new ZkTwoStrokesCubicBezierCurveNode;
        _needToUpdateGeometryNodes = true;
    } else if (!_needToUpdateGeometryNodes && !_needToUpdateMaterials) {
        return node;
    }
    // (New materials are new vertex colours: the geometry is written again. The samples were given
    // up after the last write: made again from the properties, which the GUI thread does not
    // change while the scene graph synchronises.)
    if (_verticesReleased)
        _computeVertices();
    // (Both strokes in one geometry: the colours live in the vertices.)
    ZkSGWriter::writeSweptSection(*node, _samples, _crossSection(_stroke, _outerStroke), true);
    _needToUpdateMaterials = false;
    _needToUpdateGeometryNodes = false;
    _releaseVertices();
    return node;
}
