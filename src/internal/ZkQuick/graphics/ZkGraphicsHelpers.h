#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <cmath>
#include <utility>

#include "enums/ZkItemOrientation.h"

// Stateless geometry helpers on painter paths, number lists and colours: SVG path data, points
// lists and dash arrays, outline expansion, resizing, flattening, sub-paths, positions along a
// path, angle arithmetic and the bilinear colour blend of the smooth-shading shapes.
// Every function is static and reentrant.
// A path as Qt measures it in bounded time. QPainterPath measures curves to a hundredth of a unit,
// a precision doubles no longer hold far from the origin (on a curve through 1e30 it never ends):
// a path reaching beyond 2^20 units is measured scaled down by a power of two, its lengths and
// points given back in its own units.
struct ZkMeasurablePath
{
    explicit ZkMeasurablePath(const QPainterPath& path);
    double length() const { return _path.length() / _scale; }
    double percentAtLength(double length) const { return _path.percentAtLength(length * _scale); }
    QPointF pointAtPercent(double percent) const { return _path.pointAtPercent(percent) / _scale; }
    double angleAtPercent(double percent) const { return _path.angleAtPercent(percent); }

private:
    QPainterPath _path;
    double _scale = 1.0; // of _path to the path measured
};

class ZkGraphicsHelpers : public QObject
{
    Q_OBJECT

public:
    // SVG path data ("d" attribute) as a new path; empty for an empty string. A parse stopped
    // by an unknown command keeps what was built before it.
    static QPainterPath convertSVGPath(const QString& pathData);
    // Appends the path data to `path`; false when an unknown command stopped the parse.
    static bool parsePathDataFast(const QString& pathData, QPainterPath& path);
    // SVG endpoint arc from (curX, curY) to (x, y), appended as cubic segments.
    static void pathArc(QPainterPath& path, double rx, double ry, double xAxisRotation, int largeArcFlag,
                        int sweepFlag, double x, double y, double curX, double curY);
    // Numbers separated by whitespace and single commas; reading stops at the first character
    // that cannot start a number.
    static QList<double> parseNumbersList(const QString& text);
    // SVG points list as an open polyline; fewer than two numbers give an empty path.
    static QPainterPath convertSVGPoints(const QString& points);
    // Normalised stroke-dasharray: even count, all-zero pairs dropped, values joined by one blank.
    static QString cleanStrokeDasharray(const QString& dashArray);
    // A dash offset as Qt's stroker can take it: on one that is not finite it never ends, so the
    // dashes start at the start of the path instead.
    static double finiteDashOffset(double offset) { return std::isfinite(offset) ? offset : 0.0; }

    // The path united with its outline stroked 2 x margin wide, simplified.
    static QPainterPath expandPath(const QPainterPath& path, double margin, Qt::PenCapStyle cap,
                                   Qt::PenJoinStyle join);
    // The path scaled and moved into the rectangle (x, y, width, height).
    static QPainterPath resizeQPainterPath(const QPainterPath& path, double x, double y, double width,
                                           double height, bool keepAspectRatio);
    // The path with its curves flattened into polygons.
    static QPainterPath optimizePath(const QPainterPath& path);
    static QPainterPath subpathBasedOnLengths(const QPainterPath& path, double startLength, double endLength);
    static QPainterPath subpathBasedOnPercents(const QPainterPath& path, double startPercent, double endPercent);
    static std::pair<QPointF, double> positionAndAngleInDegreesAtLength(const QPainterPath& path, double length,
                                                                        ZkItemOrientation::Value orientation);
    static std::pair<QPointF, double> positionAndAngleInDegreesAtPercent(const QPainterPath& path, double percent,
                                                                         ZkItemOrientation::Value orientation);

    // The angle equivalent to `target` (modulo 360) reached from `current` by a turn in [-180, 180).
    static double shortestRotationInDegrees(double current, double target);
    // The angle folded into [0, 360).
    static double normalizeAngleInDegrees(double angle);

    // Bilinear blend of c1 at (0, 0), c2 at (1, 0), c3 at (1, 1) and c4 at (0, 1); invalid when a
    // channel leaves 0..255 (u or v outside [0, 1]).
    static QColor smoothQuadInterpolation(double u, double v, const QColor& c1, const QColor& c2, const QColor& c3,
                                          const QColor& c4);
};
