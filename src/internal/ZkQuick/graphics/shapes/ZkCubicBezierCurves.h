#pragma once

#include "ZkAbstractShape.h"
#include "ZkShapeNodes.h"

#include <QList>
#include <QtGui/private/qtriangulator_p.h>
#include <utility>
#include <vector>

#define ZK_CURVE_POINT_PROPERTIES(name)                                                                            \
    Q_PROPERTY(QPointF name READ name WRITE set##name NOTIFY name##Changed)                                       \
    Q_PROPERTY(double name##X READ name##X WRITE set##name##X NOTIFY name##XChanged)                              \
    Q_PROPERTY(double name##Y READ name##Y WRITE set##name##Y NOTIFY name##YChanged)

// Base of the shapes that draw one cubic Bezier curve given in the parent's coordinates. With
// automatic geometry the item moves and resizes itself over the curve's box plus a margin, and
// subclasses triangulate the adjusted points (item coordinates).
class ZkAbstractCubicBezierCurve : public ZkAbstractShape
{
    Q_OBJECT
    Q_PROPERTY(bool automaticallyAdjustGeometry READ automaticallyAdjustGeometry WRITE setautomaticallyAdjustGeometry
                   NOTIFY automaticallyAdjustGeometryChanged)
    ZK_CURVE_POINT_PROPERTIES(firstPoint)
    ZK_CURVE_POINT_PROPERTIES(firstControlPoint)
    ZK_CURVE_POINT_PROPERTIES(secondControlPoint)
    ZK_CURVE_POINT_PROPERTIES(secondPoint)
    Q_PROPERTY(double hitTestAreaMargin READ hitTestAreaMargin WRITE sethitTestAreaMargin NOTIFY
                   hitTestAreaMarginChanged)
    Q_PROPERTY(QPointF originOffset READ originOffset NOTIFY originOffsetChanged)
    Q_PROPERTY(QPointF adjustedFirstPoint READ adjustedFirstPoint NOTIFY adjustedFirstPointChanged)
    Q_PROPERTY(QPointF adjustedFirstControlPoint READ adjustedFirstControlPoint NOTIFY
                   adjustedFirstControlPointChanged)
    Q_PROPERTY(QPointF adjustedSecondControlPoint READ adjustedSecondControlPoint NOTIFY
                   adjustedSecondControlPointChanged)
    Q_PROPERTY(QPointF adjustedSecondPoint READ adjustedSecondPoint NOTIFY adjustedSecondPointChanged)

public:
    explicit ZkAbstractCubicBezierCurve(QQuickItem* parent = nullptr);

    bool automaticallyAdjustGeometry() const { return _automaticallyAdjustGeometry; }
    void setautomaticallyAdjustGeometry(bool value);

    QPointF firstPoint() const { return _points[0]; }
    void setfirstPoint(const QPointF& p) { _setPoint(0, p); }
    double firstPointX() const { return _points[0].x(); }
    void setfirstPointX(double v) { _setCoordinate(0, true, v); }
    double firstPointY() const { return _points[0].y(); }
    void setfirstPointY(double v) { _setCoordinate(0, false, v); }
    QPointF firstControlPoint() const { return _points[1]; }
    void setfirstControlPoint(const QPointF& p) { _setPoint(1, p); }
    double firstControlPointX() const { return _points[1].x(); }
    void setfirstControlPointX(double v) { _setCoordinate(1, true, v); }
    double firstControlPointY() const { return _points[1].y(); }
    void setfirstControlPointY(double v) { _setCoordinate(1, false, v); }
    QPointF secondControlPoint() const { return _points[2]; }
    void setsecondControlPoint(const QPointF& p) { _setPoint(2, p); }
    double secondControlPointX() const { return _points[2].x(); }
    void setsecondControlPointX(double v) { _setCoordinate(2, true, v); }
    double secondControlPointY() const { return _points[2].y(); }
    void setsecondControlPointY(double v) { _setCoordinate(2, false, v); }
    QPointF secondPoint() const { return _points[3]; }
    void setsecondPoint(const QPointF& p) { _setPoint(3, p); }
    double secondPointX() const { return _points[3].x(); }
    void setsecondPointX(double v) { _setCoordinate(3, true, v); }
    double secondPointY() const { return _points[3].y(); }
    void setsecondPointY(double v) { _setCoordinate(3, false, v); }

    double hitTestAreaMargin() const { return _hitTestAreaMargin; }
    void sethitTestAreaMargin(double margin);
    QPointF originOffset() const { return _originOffset; }
    void setoriginOffset(const QPointF& offset);
    QPointF adjustedFirstPoint() const { return _points[0] - _originOffset; }
    QPointF adjustedFirstControlPoint() const { return _points[1] - _originOffset; }
    QPointF adjustedSecondControlPoint() const { return _points[2] - _originOffset; }
    QPointF adjustedSecondPoint() const { return _points[3] - _originOffset; }

    // Recomputes the automatic geometry, then asks for new vertices.
    void needToUpdateBoundingBox();
    QRectF _computeBoundingBox() const;
    // Point of the cubic at t (clamped to [0, 1]) and its unit normal ((0, 0) when undefined).
    std::pair<QPointF, QPointF> _computePointAndNormalAt(double t, const QPointF& p0, const QPointF& c1,
                                                         const QPointF& c2, const QPointF& p1) const;

Q_SIGNALS:
    void automaticallyAdjustGeometryChanged();
    void firstPointChanged();
    void firstControlPointChanged();
    void secondControlPointChanged();
    void secondPointChanged();
    void hitTestAreaMarginChanged();
    void originOffsetChanged();
    void firstPointXChanged();
    void firstPointYChanged();
    void firstControlPointXChanged();
    void firstControlPointYChanged();
    void secondControlPointXChanged();
    void secondControlPointYChanged();
    void secondPointXChanged();
    void secondPointYChanged();
    void adjustedFirstPointChanged();
    void adjustedFirstControlPointChanged();
    void adjustedSecondControlPointChanged();
    void adjustedSecondPointChanged();

protected:
    virtual QRectF _computeRawBoundingBox() const;
    virtual double _computeBoundingBoxMargin() const { return 0; }
    // The four points the vertices are computed from (item coordinates).
    void _curvePoints(QPointF& p0, QPointF& c1, QPointF& c2, QPointF& p1) const;

private:
    void _setPoint(int index, const QPointF& p);
    void _setCoordinate(int index, bool x, double value);
    void _emitPointSignals(int index, int first);

    bool _automaticallyAdjustGeometry = true;
    QPointF _points[4];
    double _hitTestAreaMargin = ANTIALIASING_RADIUS;
    QPointF _originOffset;
};

// A curve stroked with a uniform width, an optional dash pattern, a fuzzy edge and a `value`
// that draws only the first part of the curve.
class ZkAbstractSimpleCubicBezierCurve : public ZkAbstractCubicBezierCurve
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setvalue NOTIFY valueChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setstrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(Qt::PenCapStyle strokeLineCap READ strokeLineCap WRITE setstrokeLineCap NOTIFY strokeLineCapChanged)
    Q_PROPERTY(QString strokeDashArray READ strokeDashArray WRITE setstrokeDashArray NOTIFY strokeDashArrayChanged)
    Q_PROPERTY(double strokeDashOffset READ strokeDashOffset WRITE setstrokeDashOffset NOTIFY strokeDashOffsetChanged)
    Q_PROPERTY(QColor fuzzyColor READ fuzzyColor WRITE setfuzzyColor NOTIFY fuzzyColorChanged)
    Q_PROPERTY(double fuzzyRadius READ fuzzyRadius WRITE setfuzzyRadius NOTIFY fuzzyRadiusChanged)
    Q_PROPERTY(double triangulationScaleFactor READ triangulationScaleFactor WRITE settriangulationScaleFactor NOTIFY
                   triangulationScaleFactorChanged)

public:
    static constexpr double DEFAULT_TRIANGULATION_SCALE_FACTOR = 2.0;

    explicit ZkAbstractSimpleCubicBezierCurve(QQuickItem* parent = nullptr);

    double value() const { return _value; }
    void setvalue(double value);
    double strokeWidth() const { return _strokeWidth; }
    void setstrokeWidth(double width);
    Qt::PenCapStyle strokeLineCap() const { return _strokeLineCap; }
    void setstrokeLineCap(Qt::PenCapStyle cap);
    QString strokeDashArray() const { return _strokeDashArray; }
    void setstrokeDashArray(const QString& dashArray);
    double strokeDashOffset() const { return _strokeDashOffset; }
    void setstrokeDashOffset(double offset);
    QColor fuzzyColor() const { return _fuzzyColor; }
    void setfuzzyColor(const QColor& color);
    double fuzzyRadius() const { return _fuzzyRadius; }
    void setfuzzyRadius(double radius);
    double triangulationScaleFactor() const { return _triangulationScaleFactor; }
    void settriangulationScaleFactor(double factor);

Q_SIGNALS:
    void valueChanged();
    void strokeWidthChanged();
    void strokeLineCapChanged();
    void strokeDashArrayChanged();
    void strokeDashOffsetChanged();
    void fuzzyColorChanged();
    void fuzzyRadiusChanged();
    void triangulationScaleFactorChanged();

protected:
    void _computeVertices() override;
    double _computeBoundingBoxMargin() const override;

    double _value = 1.0;
    double _strokeWidth = 1.0;
    Qt::PenCapStyle _strokeLineCap = Qt::RoundCap;
    QString _strokeDashArray;
    double _strokeDashOffset = 0;
    QColor _fuzzyColor = QColor(0, 0, 0, 55);
    double _fuzzyRadius = 0;
    double _triangulationScaleFactor = DEFAULT_TRIANGULATION_SCALE_FACTOR;
    QTriangleSet _strokeTriangleSet;
    double _triangulationLevelOfDetail = 1.0;
    bool _useUnsignedIntIndices = false;
    double _lastTriangulationScaleFactor = DEFAULT_TRIANGULATION_SCALE_FACTOR;
    ZkBandVertices _strokeAntialiasingVertices;
    ZkBandVertices _fuzzyVertices;
};

class ZkCubicBezierCurve : public ZkAbstractSimpleCubicBezierCurve
{
    Q_OBJECT
    Q_PROPERTY(QColor stroke READ stroke WRITE setstroke NOTIFY strokeChanged)

public:
    explicit ZkCubicBezierCurve(QQuickItem* parent = nullptr);
    QColor stroke() const { return _stroke; }
    void setstroke(const QColor& color);

Q_SIGNALS:
    void strokeChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QColor _stroke = QColor::fromString("white");
};

// A curve drawn as an inner stroke with an outer stroke of another colour on both sides,
// sampled along its length without a stroker or triangulator. The samples are placed on screen:
// triangulationScale tells how many pixels a unit of the item measures there (a view that zooms it
// sets it, in steps, so that a zoom samples the curve again only at a step). They are the fewest,
// placed where the curve turns, for which the band's centre line and both its outer edges keep
// within FLATNESS_TOLERANCE_PIXELS of the true curve there (the outer edge of a wide curve turns
// faster than its centre line), and never more than one segment per
// triangulationNumberOfPixelsPerSegment of its length (at least 3, at most
// triangulationMaximumNumberOfSegments when set): a curve that this count cannot keep within the
// tolerance (a tight turn seen very close) is cut into that count of even steps on it. The
// antialiasing bands are left out where they measure under MINIMUM_ANTIALIASING_PIXELS there, and
// a curve under MINIMUM_DETAILED_PIXELS across is drawn as one band at least MINIMUM_BAND_PIXELS wide, its
// inner samples moved towards the curve so that its segments cross it: within the same tolerance
// with about 1.4 times fewer segments (its ends stay on the curve's).
// The samples (a point and its normal each) live until the scene graph has taken them; the
// outline that the advanced containment test reads is made when that test first needs it.
class ZkAbstractTwoStrokesCubicBezierCurve : public ZkAbstractCubicBezierCurve
{
    Q_OBJECT
    Q_PROPERTY(Qt::PenCapStyle strokeLineCap READ strokeLineCap WRITE setstrokeLineCap NOTIFY strokeLineCapChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setstrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(double outerStrokeWidth READ outerStrokeWidth WRITE setouterStrokeWidth NOTIFY outerStrokeWidthChanged)
    Q_PROPERTY(double triangulationNumberOfPixelsPerSegment READ triangulationNumberOfPixelsPerSegment WRITE
                   settriangulationNumberOfPixelsPerSegment NOTIFY triangulationNumberOfPixelsPerSegmentChanged)
    Q_PROPERTY(int triangulationMaximumNumberOfSegments READ triangulationMaximumNumberOfSegments WRITE
                   settriangulationMaximumNumberOfSegments NOTIFY triangulationMaximumNumberOfSegmentsChanged)

public:
    static constexpr double DEFAULT_TRIANGULATION_NUMBER_OF_PIXELS_PER_SEGMENT = 6.0;
    // The antialiasing bands are drawn while they measure at least this on screen.
    static constexpr double MINIMUM_ANTIALIASING_PIXELS = 0.25;
    // Both strokes are drawn apart while they measure at least this across on screen.
    static constexpr double MINIMUM_DETAILED_PIXELS = 1.5;
    // How far on screen the sampled band may stray from the true curve.
    static constexpr double FLATNESS_TOLERANCE_PIXELS = 0.2;
    // A curve drawn as one band is at least this wide at its triangulationScale: a pixel at any
    // scale down to the step below (a view sets that scale to its own rounded up to a power of the
    // square root of 2).
    static constexpr double MINIMUM_BAND_PIXELS = 1.4142135623730951;

    explicit ZkAbstractTwoStrokesCubicBezierCurve(QQuickItem* parent = nullptr);

    Qt::PenCapStyle strokeLineCap() const { return _strokeLineCap; }
    void setstrokeLineCap(Qt::PenCapStyle cap);
    double strokeWidth() const { return _strokeWidth; }
    void setstrokeWidth(double width);
    double outerStrokeWidth() const { return _outerStrokeWidth; }
    void setouterStrokeWidth(double width);
    double triangulationNumberOfPixelsPerSegment() const { return _pixelsPerSegment; }
    void settriangulationNumberOfPixelsPerSegment(double pixels);
    int triangulationMaximumNumberOfSegments() const { return _maximumSegments; }
    void settriangulationMaximumNumberOfSegments(int maximum);
    // The scale on screen that the curve is sampled at (a C++ setting of the items that draw
    // curves at a zoom of their own; not finite or not above 0: 1).
    double triangulationScale() const { return _triangulationScale; }
    void settriangulationScale(double scale);

    bool contains(const QPointF& point) const override;

Q_SIGNALS:
    void strokeLineCapChanged();
    void strokeWidthChanged();
    void outerStrokeWidthChanged();
    void triangulationNumberOfPixelsPerSegmentChanged();
    void triangulationMaximumNumberOfSegmentsChanged();

protected:
    void _computeVertices() override;
    double _computeBoundingBoxMargin() const override;
    // The most segments the curve is sampled in (0: nothing to draw).
    int _segmentCount(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p1) const;
    // The curve's samples: their parameters, from 0 to 1, and the points drawn there (empty:
    // nothing to draw).
    struct Samples
    {
        std::vector<double> parameters;
        std::vector<QPointF> points;
    };
    Samples _sampleCurve(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p1) const;
    // Whether the curve is drawn as one band (thin on screen, antialiased: see _crossSection).
    bool _drawnAsOneBand() const;
    // The samples given up once written into the scene graph (made again when needed).
    void _releaseVertices();
    // Both strokes and their antialiasing as one cross-section, drawn as the separate strokes
    // would be: the outer stroke, its outer antialiasing bands, for a stroke that is not opaque its
    // inner ones, then the stroke and its antialiasing bands over the outer stroke; a fully
    // transparent stroke has no parts. (Thin on screen: one band, see above.)
    ZkSweptSection _crossSection(const QColor& stroke, const QColor& outerStroke) const;

    Qt::PenCapStyle _strokeLineCap = Qt::RoundCap;
    double _strokeWidth = 1.0;
    double _outerStrokeWidth = 0;
    double _pixelsPerSegment = DEFAULT_TRIANGULATION_NUMBER_OF_PIXELS_PER_SEGMENT;
    int _maximumSegments = 0;
    double _triangulationScale = 1;
    bool _verticesReleased = false;
    // _path is made again before the next containment test that reads it.
    mutable bool _pathStale = false;
    // Each sample's point (on the curve, or beside it for one band), then the curve's unit normal.
    QList<QPointF> _samples;
};

// One vertex-coloured geometry: the curve's cross-section swept along its samples.
class ZkTwoStrokesCubicBezierCurveNode : public QSGGeometryNode
{
public:
    ZkTwoStrokesCubicBezierCurveNode();
};

class ZkTwoStrokesCubicBezierCurve : public ZkAbstractTwoStrokesCubicBezierCurve
{
    Q_OBJECT
    Q_PROPERTY(QColor stroke READ stroke WRITE setstroke NOTIFY strokeChanged)
    Q_PROPERTY(QColor outerStroke READ outerStroke WRITE setouterStroke NOTIFY outerStrokeChanged)

public:
    explicit ZkTwoStrokesCubicBezierCurve(QQuickItem* parent = nullptr);
    QColor stroke() const { return _stroke; }
    void setstroke(const QColor& color);
    QColor outerStroke() const { return _outerStroke; }
    void setouterStroke(const QColor& color);

Q_SIGNALS:
    void strokeChanged();
    void outerStrokeChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QColor _stroke = QColor::fromString("white");
    QColor _outerStroke = QColor::fromString("black");
};
