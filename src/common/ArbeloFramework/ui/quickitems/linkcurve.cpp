/*
 * Draws a cubic Bezier link as one or two triangle strips sharing a centre line, and keeps a
 * widened outline of the same curve for hit tests. Setters clean their input and request the
 * smallest update that covers the change. _computeVertices() derives the segment count and the
 * hit-test path, and updatePaintNode() later reads that count to fill the strips, so a count of 0
 * means nothing is drawn. The node holds both bands as members and attaches or detaches them as
 * widths and alphas change.
 */
#include "ui/quickitems/linkcurve.h"

#include <QPainterPathStroker>
#include <QSGFlatColorMaterial>
#include <QVector2D>
#include <QtGui/private/qbezier_p.h>
#include <cmath>

#include "graphics/ZkTriangulationHelpers.h"

namespace {

// An absolute tolerance is needed beside qFuzzyCompare, whose relative test does not match 0 with
// a tiny non-zero value.
bool isZeroWidth(double value)
{
    return std::abs(value) <= 1e-12;
}

QSGGeometry* newStripGeometry()
{
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
    geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    return geometry;
}

// The node owns its geometry and material, so both are freed with it; the strip starts with no
// vertices and is sized in updatePaintNode().
void setUpCurveBand(QSGGeometryNode& node)
{
    node.setGeometry(newStripGeometry());
    node.setFlag(QSGNode::OwnsGeometry);
    node.setMaterial(new QSGFlatColorMaterial);
    node.setFlag(QSGNode::OwnsMaterial);
}

// Turns the tangent by a quarter and scales it to length 1: (2, 0) gives (0, -1). A null tangent
// gives a null normal, which collapses that vertex pair onto the sample instead of dividing by
// zero.
QPointF curveNormalOf(const QPointF& tangent)
{
    if (std::abs(tangent.x()) + std::abs(tangent.y()) <= 1e-12)
        return {};
    const QVector2D normal = QVector2D(float(tangent.y()), float(-tangent.x())).normalized();
    return normal.toPointF();
}

} // namespace

TwoStrokesCubicBezierCurveNode::TwoStrokesCubicBezierCurveNode()
{
    setUpCurveBand(strokeNode);
    setUpCurveBand(outerStrokeNode);
    // Matches the initial flags: the stroke band starts attached and the outer one detached. The
    // setters compare against these flags, so flags and child list must stay in step.
    appendChildNode(&strokeNode);
}

TwoStrokesCubicBezierCurveNode::~TwoStrokesCubicBezierCurveNode()
{
    // The band nodes are members: detach them before the base deletes owned children.
    if (_hasStroke)
        removeChildNode(&strokeNode);
    if (_hasOuterStroke)
        removeChildNode(&outerStrokeNode);
}

void TwoStrokesCubicBezierCurveNode::setHasStroke(bool value)
{
    if (value == _hasStroke)
        return;
    _hasStroke = value;
    if (value)
        appendChildNode(&strokeNode);
    else
        removeChildNode(&strokeNode);
}

void TwoStrokesCubicBezierCurveNode::setHasOuterStroke(bool value)
{
    if (value == _hasOuterStroke)
        return;
    _hasOuterStroke = value;
    // Children are drawn in order, so the outer band goes first and the stroke band covers its
    // middle.
    if (value)
        prependChildNode(&outerStrokeNode);
    else
        removeChildNode(&outerStrokeNode);
}

TwoStrokesCubicBezierCurve::TwoStrokesCubicBezierCurve(QQuickItem* parent)
    : ZkAbstractCubicBezierCurve(parent)
{
    setAntialiasing(false);
}

void TwoStrokesCubicBezierCurve::setstroke(const QColor& value)
{
    if (value == _stroke)
        return;
    // Crossing alpha 0 adds or removes a band, which needs the geometry pass; going from 255 to
    // 128 changes just the colour. The test needs the old colour, so it precedes the assignment.
    if ((_stroke.alpha() == 0) != (value.alpha() == 0))
        updateMaterialsAndGeometryNodes();
    else
        updateMaterials();
    _stroke = value;
    Q_EMIT strokeChanged();
}

void TwoStrokesCubicBezierCurve::setouterStroke(const QColor& value)
{
    if (value == _outerStroke)
        return;
    if ((_outerStroke.alpha() == 0) != (value.alpha() == 0))
        updateMaterialsAndGeometryNodes();
    else
        updateMaterials();
    _outerStroke = value;
    Q_EMIT outerStrokeChanged();
}

void TwoStrokesCubicBezierCurve::setstrokeWidth(double value)
{
    // NaN and negative widths become 0, which hides the band.
    value = std::isnan(value) || value < 0 ? 0 : value;
    if (qFuzzyCompare(value, _strokeWidth) || (isZeroWidth(value) && isZeroWidth(_strokeWidth)))
        return;
    _strokeWidth = value;
    needToUpdateBoundingBox();
    Q_EMIT strokeWidthChanged();
}

void TwoStrokesCubicBezierCurve::setouterStrokeWidth(double value)
{
    value = std::isnan(value) || value < 0 ? 0 : value;
    if (qFuzzyCompare(value, _outerStrokeWidth) || (isZeroWidth(value) && isZeroWidth(_outerStrokeWidth)))
        return;
    _outerStrokeWidth = value;
    needToUpdateBoundingBox();
    Q_EMIT outerStrokeWidthChanged();
}

void TwoStrokesCubicBezierCurve::settriangulationNumberOfPixelsPerSegment(double value)
{
    // The floor of 0.1 keeps the division in _computeVertices() away from zero.
    value = std::isnan(value) || value < 0.1 ? 0.1 : value;
    if (qFuzzyCompare(value, _pixelsPerSegment))
        return;
    _pixelsPerSegment = value;
    needToComputeVertices();
    Q_EMIT triangulationNumberOfPixelsPerSegmentChanged();
}

void TwoStrokesCubicBezierCurve::settriangulationMaximumNumberOfSegments(int value)
{
    // 0 stands for no limit from this property; negative values are stored as 0.
    value = std::max(0, value);
    if (value == _maximumSegments)
        return;
    _maximumSegments = value;
    needToComputeVertices();
    Q_EMIT triangulationMaximumNumberOfSegmentsChanged();
}

// Distance from the centre line to the outer edge: stroke width 2, outer width 3 and no hit-test
// margin give 1 + 3 = 4.
double TwoStrokesCubicBezierCurve::_computeBoundingBoxMargin() const
{
    return _strokeWidth / 2 + _outerStrokeWidth + hitTestAreaMargin();
}

bool TwoStrokesCubicBezierCurve::intersects(const QRectF& rect) const
{
    return boundingRect().intersects(rect) && _path.intersects(rect);
}

void TwoStrokesCubicBezierCurve::_computeVertices()
{
    // Cleared first so that the early returns below leave an empty path and no segments: a curve
    // without extent or width is neither drawn nor hit, whatever the hit-test margin.
    _path = QPainterPath();
    _segments = 0;
    if (firstPoint() == firstControlPoint() && firstControlPoint() == secondControlPoint()
        && secondControlPoint() == secondPoint())
        return;
    if (isZeroWidth(_strokeWidth) && isZeroWidth(_outerStrokeWidth))
        return;
    QPointF p0, p1, p2, p3;
    _curvePoints(p0, p1, p2, p3);
    QPainterPath curve(p0);
    curve.cubicTo(p1, p2, p3);
    // With 6 pixels per segment, a length of 100 gives 17 segments, and a length of 12 gives 2,
    // raised to 5. The maximum is applied afterwards, so a maximum of 3 wins over the 5.
    qint64 segments = std::max<qint64>(5, ZkTriangulationHelpers::boundedCount(std::ceil(curve.length() / _pixelsPerSegment)));
    if (_maximumSegments >= 1)
        segments = std::min<qint64>(segments, _maximumSegments);
    // A huge curve (or a tiny step) is never sampled beyond the toolkit's segment limit.
    _segments = ZkTriangulationHelpers::capSegmentCount(segments, "TwoStrokesCubicBezierCurve");
    QPainterPathStroker stroker;
    // Twice the bounding-box margin, since the stroker takes a full width: widths 2 and 3 give 3 *
    // 2 + 2 = 8.
    stroker.setWidth((_outerStrokeWidth + hitTestAreaMargin()) * 2 + _strokeWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    _path = stroker.createStroke(curve);
}

QSGNode* TwoStrokesCubicBezierCurve::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<TwoStrokesCubicBezierCurveNode*>(oldNode);
    if (node == nullptr) {
        node = new TwoStrokesCubicBezierCurveNode;
        // A new node has neither colours nor vertices, so both passes must run whatever was
        // requested.
        _needToUpdateMaterials = true;
        _needToUpdateGeometryNodes = true;
    } else if (!_needToUpdateMaterials && !_needToUpdateGeometryNodes) {
        return node;
    }
    if (_needToUpdateMaterials) {
        static_cast<QSGFlatColorMaterial*>(node->strokeNode.material())->setColor(_stroke);
        // Set even while the band is detached, so its colour is current when it is attached again.
        static_cast<QSGFlatColorMaterial*>(node->outerStrokeNode.material())->setColor(_outerStroke);
        node->strokeNode.markDirty(QSGNode::DirtyMaterial);
        node->outerStrokeNode.markDirty(QSGNode::DirtyMaterial);
        _needToUpdateMaterials = false;
    }
    if (!_needToUpdateGeometryNodes)
        return node;
    _needToUpdateGeometryNodes = false;

    QPointF p0, p1, p2, p3;
    _curvePoints(p0, p1, p2, p3);
    const QPolygonF poly = QBezier::fromPoints(p0, p1, p2, p3).toPolygon(1.0);
    const int m = int(poly.size()) - 1;
    // The flattened polygon is used when it needs no more segments than the computed count: 9
    // points make 8 segments, which beats 17. With _segments at 0 this is false and count becomes
    // 0.
    const bool polygonMode = poly.size() >= 2 && m <= _segments;
    const int count = polygonMode ? m : _segments;
    const bool hasStroke = count > 0 && !isZeroWidth(_strokeWidth) && _stroke.alpha() != 0;
    const bool hasOuter = count > 0 && !isZeroWidth(_outerStrokeWidth) && _outerStroke.alpha() != 0;
    node->setHasStroke(hasStroke);
    node->setHasOuterStroke(hasOuter);
    // Two vertices per sample, and one sample more than segments: 8 segments take 18 vertices.
    const int vertices = count > 0 ? 2 * (count + 1) : 0;
    QSGGeometry* stroke = node->strokeNode.geometry();
    QSGGeometry* outer = node->outerStrokeNode.geometry();
    if (stroke->vertexCount() != (hasStroke ? vertices : 0))
        stroke->allocate(hasStroke ? vertices : 0);
    if (outer->vertexCount() != (hasOuter ? vertices : 0))
        outer->allocate(hasOuter ? vertices : 0);
    if (count > 0) {
        auto bezier = [&](double t) {
            const double u = 1 - t;
            return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        };
        auto derivative = [&](double t) {
            const double u = 1 - t;
            return -3 * u * u * p0 + 3 * (u * u - 2 * t * u) * p1 + 3 * (2 * t * u - t * t) * p2 + 3 * t * t * p3;
        };
        const double step = count >= 2 ? 1.0 / count : 1.0;
        // Fetched after the allocations above, which replace the vertex buffers.
        QSGGeometry::Point2D* strokePoints = hasStroke ? stroke->vertexDataAsPoint2D() : nullptr;
        QSGGeometry::Point2D* outerPoints = hasOuter ? outer->vertexDataAsPoint2D() : nullptr;
        double t = 0;
        for (int index = 0; index <= count; ++index) {
            QPointF sample;
            QPointF tangent;
            if (polygonMode) {
                sample = index == 0 ? p0 : poly.at(index);
                // Direction of the segment ending at this point; the first point has none and
                // borrows the segment that follows it.
                tangent = poly.at(std::max(1, index)) - poly.at(std::max(1, index) - 1);
            } else {
                if (index > 0)
                    t = std::min(t + step, 1.0);
                sample = index == 0 ? p0 : bezier(t);
                // The first sample takes its direction one step along, because the derivative at 0
                // is null when the first control point lies on the start point.
                tangent = derivative(index == 0 ? std::min(step, 1.0) : t);
            }
            const QPointF normal = curveNormalOf(tangent);
            const QPointF l = normal * (_strokeWidth / 2);
            // The outer strip spans the full width rather than two side bands: widths 2 and 3 put
            // the stroke's edges at 1 and the outer edges at 4 from the centre line, so a
            // translucent stroke shows the outer colour through it.
            const QPointF k = normal * _outerStrokeWidth;
            if (strokePoints) {
                strokePoints[2 * index].set(float((sample - l).x()), float((sample - l).y()));
                strokePoints[2 * index + 1].set(float((sample + l).x()), float((sample + l).y()));
            }
            if (outerPoints) {
                outerPoints[2 * index].set(float((sample - l - k).x()), float((sample - l - k).y()));
                outerPoints[2 * index + 1].set(float((sample + l + k).x()), float((sample + l + k).y()));
            }
        }
    }
    // Vertices are written straight into the buffers, so the scene graph has to be told that they
    // changed.
    node->strokeNode.markDirty(QSGNode::DirtyGeometry);
    node->outerStrokeNode.markDirty(QSGNode::DirtyGeometry);
    return node;
}
