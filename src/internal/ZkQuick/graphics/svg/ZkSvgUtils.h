#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QRegularExpression>
#include <QString>
#include <QTransform>

class QJSEngine;
class QQmlEngine;

// Stateless helpers for SVG text: path data of the basic shapes, questions about path data,
// the transform attribute, colours, and the conversion of element ids between their SVG form
// and the escaped form Adobe Illustrator writes. Also the defaults of the SVG presentation
// attributes. Every operation is a static slot (QML reaches them through the singleton).
class ZkSvgUtils : public QObject
{
    Q_OBJECT

public:
    static const double DEFAULT_OPACITY;
    static const QColor DEFAULT_FILL;
    static const double DEFAULT_FILL_OPACITY;
    static const Qt::FillRule DEFAULT_FILL_RULE;
    static const QColor DEFAULT_STROKE;
    static const double DEFAULT_STROKE_OPACITY;
    static const double DEFAULT_STROKE_WIDTH;
    static const Qt::PenCapStyle DEFAULT_STROKE_LINECAP;
    static const Qt::PenJoinStyle DEFAULT_STROKE_LINEJOIN;
    static const double DEFAULT_STROKE_MITERLIMIT;
    static const QString DEFAULT_STROKE_DASHARRAY;
    static const double DEFAULT_STROKE_DASHOFFSET;

    static const QRegularExpression REGEXP_RGB_COLOR;
    static const QRegularExpression REGEXP_ADOBE_ILLUSTRATOR_ID_STARTING_WITH_A_NUMBER;
    static const QRegularExpression REGEXP_ADOBE_ILLUSTRATOR_DUPLICATE_ID_SUFFIX;
    static const QRegularExpression REGEXP_ADOBE_ILLUSTRAOTR_SPECIAL_CHARACTERS_AS_HEXA;

    // Largest SVG file the toolkit reads (its own parser, the raster caches and the image
    // provider); a larger file is refused with a warning.
    static constexpr qint64 MAXIMUM_FILE_SIZE = 32 * 1024 * 1024;

    explicit ZkSvgUtils(QObject* parent = nullptr);

    static ZkSvgUtils* instance();
    static ZkSvgUtils* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Empty when the file at `path` (a local path or a ":/" resource) may be read, otherwise the
    // reason it is refused (larger than MAXIMUM_FILE_SIZE). A missing file is not refused here.
    static QString checkFileSize(const QString& path);

public Q_SLOTS:
    static QString pathForRectangle(double x, double y, double width, double height);
    static QString pathForRoundedRectangle(double x, double y, double width, double height, double radiusX,
                                           double radiusY);
    // `center` is the x of the centre.
    static QString pathForCircle(double center, double centerY, double radius);
    static QString pathForEllipse(double centerX, double centerY, double radiusX, double radiusY);
    static QString pathForLine(double x1, double y1, double x2, double y2);
    static QString pathForPolyline(const QString& points);
    static QString pathForPolyline(const QList<QPointF>& points);
    static QString pathForPolygon(const QString& points);
    static QPolygonF qpolygonForPolyline(const QString& points);
    static QList<QPointF> pointsListForPolyline(const QString& points);
    static QString pathForPolylinePointsList(const QList<QPointF>& pointsList);

    static QPainterPath qpainterPathForPath(const QString& path);
    static QPointF getFirstPointOfPath(const QString& path);
    static QPointF getLastPointOfPath(const QString& path);
    static QPair<QPointF, QPointF> getFirstAndLastPointsOfPath(const QString& path);
    static QPair<QPointF, QPointF> getFirstAndLastPointsOfPath(const QPainterPath& painterPath);
    static QList<QPair<QPointF, QPointF>> getSubPathsExtremitiesOfPath(const QString& path);
    static QList<QPair<QPointF, QPointF>> getSubPathsExtremitiesOfPath(const QPainterPath& painterPath);
    // The point at `value` (clamped to [0, 1]) of the path's arc length.
    static QPointF getPointAt(const QString& path, double value);
    static QPointF getPointAt(const QPainterPath& painterPath, double value);

    static QString convertSvgIdToAdobeIllustratorId(const QString& svgId);
    static QString convertAdobeIllustratorIdToSvgId(const QString& adobeIllustratorId,
                                                     bool removeDuplicationSuffix = true);

    static QTransform parseSvgTransform(const QString& svgTransform);
    static QString convertQTransformToSvgTransform(const QTransform& transform);

    static QColor parseColor(const QString& svgColor);
};
