#pragma once

#include <QColor>
#include <QSGGeometryNode>

#include "graphics/shapes/ZkCubicBezierCurves.h"

// The scene-graph node of a link: the outer band (when shown) below the stroke band, each a
// triangle strip in a flat colour.
class TwoStrokesCubicBezierCurveNode : public QSGNode
{
public:
    TwoStrokesCubicBezierCurveNode();
    ~TwoStrokesCubicBezierCurveNode() override;

    void setHasStroke(bool value);
    void setHasOuterStroke(bool value);
    bool hasStroke() const { return _hasStroke; }
    bool hasOuterStroke() const { return _hasOuterStroke; }

    QSGGeometryNode strokeNode;
    QSGGeometryNode outerStrokeNode;

private:
    bool _hasStroke = true;
    bool _hasOuterStroke = false;
};

// A link of a system view: a cubic Bezier curve drawn as a band of `strokeWidth` in `stroke` over
// an optional wider band showing `outerStrokeWidth` of `outerStroke` on each side. The curve is
// sampled with one segment per `triangulationNumberOfPixelsPerSegment` of its length (at least 5,
// at most `triangulationMaximumNumberOfSegments` when set, never more than the toolkit's segment
// limit), or along Qt's flattened polygon when that has fewer points.
class TwoStrokesCubicBezierCurve : public ZkAbstractCubicBezierCurve
{
    Q_OBJECT
    Q_PROPERTY(QColor stroke READ stroke WRITE setstroke NOTIFY strokeChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setstrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(QColor outerStroke READ outerStroke WRITE setouterStroke NOTIFY outerStrokeChanged)
    Q_PROPERTY(double outerStrokeWidth READ outerStrokeWidth WRITE setouterStrokeWidth NOTIFY outerStrokeWidthChanged)
    Q_PROPERTY(double triangulationNumberOfPixelsPerSegment READ triangulationNumberOfPixelsPerSegment WRITE
                   settriangulationNumberOfPixelsPerSegment NOTIFY triangulationNumberOfPixelsPerSegmentChanged)
    Q_PROPERTY(int triangulationMaximumNumberOfSegments READ triangulationMaximumNumberOfSegments WRITE
                   settriangulationMaximumNumberOfSegments NOTIFY triangulationMaximumNumberOfSegmentsChanged)

public:
    explicit TwoStrokesCubicBezierCurve(QQuickItem* parent = nullptr);

    QColor stroke() const { return _stroke; }
    void setstroke(const QColor& value);
    double strokeWidth() const { return _strokeWidth; }
    void setstrokeWidth(double value);
    QColor outerStroke() const { return _outerStroke; }
    void setouterStroke(const QColor& value);
    double outerStrokeWidth() const { return _outerStrokeWidth; }
    void setouterStrokeWidth(double value);
    double triangulationNumberOfPixelsPerSegment() const { return _pixelsPerSegment; }
    void settriangulationNumberOfPixelsPerSegment(double value);
    int triangulationMaximumNumberOfSegments() const { return _maximumSegments; }
    void settriangulationMaximumNumberOfSegments(int value);

    // Whether the hit-test path meets `rect` (item coordinates) within the item's bounds.
    Q_INVOKABLE bool intersects(const QRectF& rect) const;

    int segments() const { return _segments; }
    const QPainterPath& hitTestPath() const { return _path; }

Q_SIGNALS:
    void strokeChanged();
    void strokeWidthChanged();
    void outerStrokeChanged();
    void outerStrokeWidthChanged();
    void triangulationNumberOfPixelsPerSegmentChanged();
    void triangulationMaximumNumberOfSegmentsChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void _computeVertices() override;
    double _computeBoundingBoxMargin() const override;

private:
    QColor _stroke = QColor(Qt::white);
    double _strokeWidth = 2;
    QColor _outerStroke = QColor(Qt::black);
    double _outerStrokeWidth = 0;
    double _pixelsPerSegment = 6;
    int _maximumSegments = 0;
    int _segments = 0;
};
