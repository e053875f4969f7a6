/*
 * Implements value limits, copying of presentation values, path text and bounding boxes for the
 * SVG element models. Path and polyline models work lazily: their setters store the text and clear
 * a flag, and the first getter that needs a derived value parses the text and keeps the result.
 * Stroke width and the closed flag are applied after the cache has been read, so changing them
 * needs no invalidation.
 */
#include "ZkSimpleSvgModels.h"

#include <cmath>

#include "graphics/ZkGraphicsHelpers.h"
#include "graphics/svg/ZkSimpleSvgParser.h"
#include "graphics/svg/ZkSvgUtils.h"

namespace {

double clampUnit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// The rectangle grown by half the stroke width on every side.
QRectF withStroke(const QRectF& r, double strokeWidth)
{
    // Half of the stroke lies outside the outline: a 10 by 10 box at the origin with stroke width
    // 2 becomes 12 by 12 at (-1, -1).
    const double h = strokeWidth / 2.0;
    return r.adjusted(-h, -h, h, h);
}

} // namespace

ZkSimpleSvgItemModel::ZkSimpleSvgItemModel(const QString& id, ZkSimpleSvgItemType::Value itemType, QObject* parent)
    : QObject(parent)
    , _id(id)
    , _itemType(itemType)
{
    // Without an id there is nothing to convert, and _svgId stays empty.
    if (!id.isEmpty())
        _svgId = ZkSvgUtils::convertAdobeIllustratorIdToSvgId(id, true);
    // The fields are assigned directly, past the setters, so these defaults are stored exactly as
    // ZkSvgUtils defines them and replace the initialisers in the class.
    _opacity = ZkSvgUtils::DEFAULT_OPACITY;
    _fill = ZkSvgUtils::DEFAULT_FILL;
    _fillOpacity = ZkSvgUtils::DEFAULT_FILL_OPACITY;
    _fillRule = ZkSvgUtils::DEFAULT_FILL_RULE;
    _stroke = ZkSvgUtils::DEFAULT_STROKE;
    _strokeOpacity = ZkSvgUtils::DEFAULT_STROKE_OPACITY;
    _strokeWidth = ZkSvgUtils::DEFAULT_STROKE_WIDTH;
    _strokeLineCap = ZkSvgUtils::DEFAULT_STROKE_LINECAP;
    _strokeLineJoin = ZkSvgUtils::DEFAULT_STROKE_LINEJOIN;
    _strokeMiterLimit = ZkSvgUtils::DEFAULT_STROKE_MITERLIMIT;
    _strokeDashArray = ZkSvgUtils::DEFAULT_STROKE_DASHARRAY;
    _strokeDashOffset = ZkSvgUtils::DEFAULT_STROKE_DASHOFFSET;
}

ZkSimpleSvgItemModel* ZkSimpleSvgItemModel::parentItemModel() const
{
    // Gives null both for a missing parent and for a parent that is not an item model.
    return qobject_cast<ZkSimpleSvgItemModel*>(parent());
}

void ZkSimpleSvgItemModel::setopacity(double value)
{
    _opacity = clampUnit(value);
}

void ZkSimpleSvgItemModel::setfillOpacity(double value)
{
    _fillOpacity = clampUnit(value);
}

void ZkSimpleSvgItemModel::setstrokeOpacity(double value)
{
    _strokeOpacity = clampUnit(value);
}

void ZkSimpleSvgItemModel::setstrokeWidth(double value)
{
    // A negative width becomes 0, so that bounds never shrink below the bare geometry.
    _strokeWidth = value < 0 ? 0.0 : value;
}

void ZkSimpleSvgItemModel::configureWith(ZkSimpleSvgItemModel* other)
{
    if (!other)
        return;
    // Goes through the setters, so limits apply again. Geometry is left alone, and a null other
    // changes nothing.
    setopacity(other->opacity());
    settransform(other->transform());
    setvisible(other->visible());
    setfill(other->fill());
    setfillOpacity(other->fillOpacity());
    setfillRule(other->fillRule());
    setstroke(other->stroke());
    setstrokeOpacity(other->strokeOpacity());
    setstrokeWidth(other->strokeWidth());
    setstrokeLineCap(other->strokeLineCap());
    setstrokeLineJoin(other->strokeLineJoin());
    setstrokeMiterLimit(other->strokeMiterLimit());
    setstrokeDashOffset(other->strokeDashOffset());
}

ZkSimpleSvgTextModel::ZkSimpleSvgTextModel(const QString& id, QObject* parent)
    : ZkSimpleSvgItemModel(id, ZkSimpleSvgItemType::SvgText, parent)
{
    _font = ZkSimpleSvgParser::DEFAULT_FONT;
}

void ZkSimpleSvgTextModel::configureWith(ZkSimpleSvgItemModel* other)
{
    ZkSimpleSvgItemModel::configureWith(other);
    // The cast gives null for a null other and for other element kinds, in which case only the
    // presentation values handled by the base are taken over.
    if (auto* text = qobject_cast<ZkSimpleSvgTextModel*>(other)) {
        setx(text->x());
        sety(text->y());
        settext(text->text());
        setfont(text->font());
    }
}

QString ZkSimpleSvgRectangleModel::toSVGPath() const
{
    // Both radii must differ from zero for rounded corners; radii of 5 and 0 give a plain
    // rectangle.
    if (std::abs(_radiusX) > 1e-12 && std::abs(_radiusY) > 1e-12)
        return ZkSvgUtils::pathForRoundedRectangle(_x, _y, _width, _height, _radiusX, _radiusY);
    return ZkSvgUtils::pathForRectangle(_x, _y, _width, _height);
}

QPointF ZkSimpleSvgRectangleModel::center() const
{
    return QPointF(_x + _width / 2.0, _y + _height / 2.0);
}

QRectF ZkSimpleSvgRectangleModel::bounds() const
{
    return withStroke(QRectF(_x, _y, _width, _height), strokeWidth());
}

QString ZkSimpleSvgCircleModel::toSVGPath() const
{
    return ZkSvgUtils::pathForCircle(_centerX, _centerY, _radius);
}

QRectF ZkSimpleSvgCircleModel::bounds() const
{
    // A negative radius would produce a rectangle with negative size, hence the absolute value.
    const double r = std::abs(_radius);
    return withStroke(QRectF(_centerX - r, _centerY - r, 2 * r, 2 * r), strokeWidth());
}

QString ZkSimpleSvgEllipseModel::toSVGPath() const
{
    return ZkSvgUtils::pathForEllipse(_centerX, _centerY, _radiusX, _radiusY);
}

QRectF ZkSimpleSvgEllipseModel::bounds() const
{
    const double a = std::abs(_radiusX);
    const double b = std::abs(_radiusY);
    return withStroke(QRectF(_centerX - a, _centerY - b, 2 * a, 2 * b), strokeWidth());
}

QString ZkSimpleSvgLineModel::toSVGPath() const
{
    // Six significant digits are kept, so 1234.5678 is written as 1234.57.
    return QStringLiteral("M%1, %2 L%3, %4")
        .arg(QString::number(_x1, 'g', 6), QString::number(_y1, 'g', 6), QString::number(_x2, 'g', 6),
             QString::number(_y2, 'g', 6));
}

QRectF ZkSimpleSvgLineModel::bounds() const
{
    const double dx = _x2 - _x1;
    const double dy = _y2 - _y1;
    const double halfStroke = strokeWidth() / 2.0;
    // Round and square caps reach past the ends, so half the stroke width is added on both axes.
    QPointF margin(halfStroke, halfStroke);
    if (strokeLineCap() == Qt::FlatCap) {
        // A flat cap widens the line only across its direction. With dx and dy swapped in atan2,
        // the cosine is dy / length and the sine dx / length. From (0, 0) to (30, 40) with stroke
        // width 10 the margin is (4, 3), and the box starts at (-4, -3) and measures 38 by 46.
        const double a = std::atan2(dx, dy);
        margin = QPointF(std::abs(std::cos(a)) * halfStroke, std::abs(std::sin(a)) * halfStroke);
    }
    const QSizeF size(std::abs(dx) + 2 * margin.x(), std::abs(dy) + 2 * margin.y());
    return QRectF(QPointF(std::min(_x1, _x2), std::min(_y1, _y2)) - margin, size);
}

void ZkSimpleSvgPathModel::setpath(const QString& path)
{
    _path = path;
    // Both flags must fall with the text, or getters would go on returning geometry of the
    // previous path.
    _cacheComputed = false;
    _subPathsExtremitiesComputed = false;
    _subPathsExtremities.clear();
}

void ZkSimpleSvgPathModel::_computeCache() const
{
    if (_cacheComputed)
        return;
    const QPainterPath p = ZkGraphicsHelpers::convertSVGPath(_path);
    _boundingRect = p.boundingRect();
    _center = _boundingRect.center();
    const auto ends = ZkSvgUtils::getFirstAndLastPointsOfPath(p);
    _firstPoint = ends.first;
    _lastPoint = ends.second;
    // Set last, once every cached member has been filled.
    _cacheComputed = true;
}

QPointF ZkSimpleSvgPathModel::center() const
{
    _computeCache();
    return _center;
}

QRectF ZkSimpleSvgPathModel::bounds() const
{
    _computeCache();
    // The cached box is without stroke; the current stroke width is added on each call.
    return withStroke(_boundingRect, strokeWidth());
}

QPointF ZkSimpleSvgPathModel::firstPoint() const
{
    _computeCache();
    return _firstPoint;
}

QPointF ZkSimpleSvgPathModel::lastPoint() const
{
    _computeCache();
    return _lastPoint;
}

QList<QPair<QPointF, QPointF>> ZkSimpleSvgPathModel::subPathsExtremities() const
{
    if (!_subPathsExtremitiesComputed) {
        // Parses the path again on its own, since _computeCache does not keep the QPainterPath.
        _subPathsExtremities = ZkSvgUtils::getSubPathsExtremitiesOfPath(ZkGraphicsHelpers::convertSVGPath(_path));
        _subPathsExtremitiesComputed = true;
    }
    return _subPathsExtremities;
}

QPainterPath ZkSimpleSvgPathModel::toQPainterPath() const
{
    return ZkGraphicsHelpers::convertSVGPath(_path);
}

void ZkSimpleSvgPolylineModel::setpoints(const QString& points)
{
    _points = points;
    _cacheComputed = false;
}

void ZkSimpleSvgPolylineModel::_computeCache() const
{
    if (_cacheComputed)
        return;
    const QList<QPointF> list = ZkSvgUtils::pointsListForPolyline(_points);
    _pathText = ZkSvgUtils::pathForPolyline(list);
    // first() and last() require a non-empty list.
    if (!list.isEmpty()) {
        _firstPoint = list.first();
        _lastPoint = list.last();
        _boundingRect = QPolygonF(list).boundingRect();
        _center = _boundingRect.center();
    }
    _cacheComputed = true;
}

QString ZkSimpleSvgPolylineModel::toSVGPath() const
{
    _computeCache();
    // The Z is added here and not in the cache, because the setter of closed does not clear
    // _cacheComputed. An empty path gets no Z, which would be invalid without a preceding move.
    if (closed() && !_pathText.isEmpty())
        return _pathText + QLatin1Char('Z');
    return _pathText;
}

QPointF ZkSimpleSvgPolylineModel::center() const
{
    _computeCache();
    return _center;
}

QRectF ZkSimpleSvgPolylineModel::bounds() const
{
    _computeCache();
    return withStroke(_boundingRect, strokeWidth());
}

QPointF ZkSimpleSvgPolylineModel::firstPoint() const
{
    _computeCache();
    return _firstPoint;
}

QPointF ZkSimpleSvgPolylineModel::lastPoint() const
{
    _computeCache();
    return _lastPoint;
}

QPolygonF ZkSimpleSvgPolylineModel::toQPolygonF() const
{
    return ZkSvgUtils::qpolygonForPolyline(_points);
}

QColor ZkSimpleSvgGradientStopModel::colorWithOpacity() const
{
    // Full opacity returns the colour untouched and skips the conversion to RGB.
    if (qFuzzyCompare(_opacity, 1.0))
        return _color;
    float r, g, b, a;
    _color.getRgbF(&r, &g, &b, &a);
    // The two alphas multiply: a colour with alpha 0.5 in a stop with opacity 0.5 ends up at 0.25.
    return QColor::fromRgbF(r, g, b, a * float(_opacity));
}

ZkSimpleSvgGradientModel::~ZkSimpleSvgGradientModel()
{
    // Stops are created without a QObject parent, so nothing else would delete them.
    qDeleteAll(_stops);
}

void ZkSimpleSvgGradientModel::addStop(double offset, const QColor& color, double opacity)
{
    // Offset and opacity are limited to 0..1 here, as the stop stores what it is given; an offset
    // of 1.2 becomes 1.
    _stops.append(new ZkSimpleSvgGradientStopModel(clampUnit(offset), color, clampUnit(opacity)));
}

ZkSimpleSvgGradientStopModel* ZkSimpleSvgGradientModel::stopAt(qint64 index) const
{
    if (index < 0 || index >= _stops.size())
        return nullptr;
    return _stops.at(index);
}
