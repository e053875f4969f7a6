#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <utility>

class QPainterPath;
struct QTriangleSet;

// Geometric tolerance of the toolkit's shapes and helpers (lengths, determinants, cross products).
inline constexpr double zkGeometryEpsilon = 1e-12;

// One vertex of a band: its position and whether it lies on the band's far (offset) side.
using ZkBandVertex = std::pair<QPointF, bool>;
using ZkBandVertices = QList<ZkBandVertex>;

// Indexed triangles of a dashed polyline. `indexType` is the index width actually used:
// UnsignedIntType (0x1405) when 32-bit indices were allowed or when the vertices do not fit
// 16-bit indices, else UnsignedShortType (0x1403); only the matching index list is filled.
struct ZkTriangulationResult
{
    int indexType = 0;
    int drawingMode = 0;
    QList<QPointF> vertices;
    QList<quint32> uintIndices;
    QList<quint16> ushortIndices;
};

// A band along a contour with, when asked for, the points of both of its sides.
struct ZkOffsetContourResult
{
    QList<QPointF> exteriorContour;
    QList<QPointF> interiorContour;
    ZkBandVertices vertices;
};

// Vertex lists for scene-graph geometry: thick polylines with joins and caps, dashed polylines
// and bands of constant width inside or outside a contour. Every function is static and
// reentrant. Coordinates are Qt Quick's (y downwards).
class ZkTriangulationHelpers
{
public:
    // ---- Polylines ----
    // Vertices of a thick open polyline; `drawingMode` is QSGGeometry::DrawTriangles (4) or
    // DrawTriangleStrip (5), any other value is replaced by 5.
    static QList<QPointF> computeVerticesForPolyline(const QList<QPointF>& points, qreal width,
                                                     Qt::PenCapStyle cap, unsigned int drawingMode);
    // Half disc around `centre` on the side away from `neighbour`.
    static QList<QPointF> computeRoundLinecap(const QPointF& centre, const QPointF& neighbour, qreal radius,
                                              const QPointF& startVertex, const QPointF& endVertex,
                                              unsigned int drawingMode);
    static ZkTriangulationResult computeGeometryForDashedPolyline(const QList<QPointF>& points, qreal width,
                                                                  const QString& dashArray, qreal dashOffset,
                                                                  Qt::PenCapStyle cap, qreal triangulationScale,
                                                                  qreal levelOfDetail, bool useUnsignedIntIndices);
    static ZkBandVertices convertVerticesListToVerticesPairList(const QList<QPointF>& vertices);
    // Intersection of the line through p1, p2 with the line through p3, p4; false when parallel.
    static bool _computeIntersection(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4,
                                     QPointF& result);

    // ---- Offset contours ----
    static ZkBandVertices computeVerticesForExteriorOffsetContour(const QList<QPointF>& contour, qreal offset,
                                                                  bool flagOffsetVertices);
    static ZkBandVertices computeVerticesForInteriorOffsetContour(const QList<QPointF>& contour, qreal offset,
                                                                  bool flagOffsetVertices);
    static ZkOffsetContourResult computeContourAndVerticesForInteriorOffsetContour(const QList<QPointF>& contour,
                                                                                   qreal offset,
                                                                                   bool flagOffsetVertices);
    static ZkOffsetContourResult _computeContourAndVerticesForOffsetContour(const QList<QPointF>& contour,
                                                                            qreal offset, bool withContours,
                                                                            bool exterior, bool interior,
                                                                            bool flagOffsetVertices);
    static QList<QPointF> _cleanPolyline(const QList<QPointF>& points);
    static bool _checkPolylineIsClockwise(const QList<QPointF>& points);
    static ZkBandVertices _computeSmoothRoundLineJoin(const QPointF& centre, const QPointF& first,
                                                      const QPointF& second, const QPointF& reference, bool flag);
    static bool _pointIsInSegment(const QPointF& point, const QPointF& segmentStart, const QPointF& segmentEnd);
    static std::pair<double, double> _vertexAngleAndAngleBisector(const QPointF& firstNeighbour, const QPointF& vertex,
                                                                  const QPointF& secondNeighbour);
    static QList<QPointF> _shiftPolylineCoordinates(const QList<QPointF>& points, qreal offset);

    // ---- Segment limit ----
    // Every arc, fan, join, cap and curve sampling of the toolkit's shapes has at most this many
    // segments (default 1024), so that a runaway radius or length cannot allocate millions of
    // vertices. The first time a count is capped under a limit, a warning says so; setting the
    // limit (at least 4) re-arms that warning.
    static int maximumSegmentsPerArc();
    static void setMaximumSegmentsPerArc(int maximum);
    // `count` limited to maximumSegmentsPerArc(); `what` names the caller in the warning.
    static int capSegmentCount(qint64 count, const char* what);
    // Rounds a non-negative double count to a segment count that cannot overflow an int.
    static qint64 boundedCount(double count);

    // ---- Painter paths ----
    // Qt's triangulation of `path` drawn at `scale` (coordinates of the result in scaled units,
    // as qTriangulate with QTransform::fromScale(scale, scale) gives them). Qt 6.4's triangulator
    // works on a fixed-point grid whose intermediate products overflow once a path spans about
    // 65,536 units: it then runs away and allocates without end. A path whose scaled extent passes
    // maximumTriangulatedExtent(), or which lies far from the origin, is triangulated nearer the
    // origin and at the scale that brings its extent down to that bound, its vertices mapped back.
    static QTriangleSet triangulatePath(const QPainterPath& path, qreal scale, qreal levelOfDetail,
                                        bool allowUintIndices);
    static constexpr double maximumTriangulatedExtent() { return 32768.0; }
};
