/*
 * Keeps two editable outlines, one driven by SVG path commands and one by a list of points, each
 * held both as text and as a QPainterPath. An edit changes the source path first, then hands the
 * new text to _innerSetPath or _innerSetPoints, which refresh the outline and emit the change
 * signal unless the item is frozen. The _updateFillPath overrides derive _fillPath from the source
 * path through placeSourcePath, either at the path's own SVG coordinates or resized to the item.
 * Text and source path have to advance together, since some edits rebuild one from the other.
 */
#include "ZkSvgVectorPathItems.h"

#include <QtDebug>

#include "ZkQuickGeneral.h"
#include "graphics/ZkGraphicsHelpers.h"
#include "graphics/svg/ZkSvgVectorPrimitiveItems.h"

namespace {

// The outline of a source path for either mode; shared by the path and polyline items.
void placeSourcePath(ZkSvgVectorShapeItem* item, const QPainterPath& source, bool svgGeometry, bool keepAspectRatio,
                     QPainterPath& fillPath)
{
    // QPainterPath also counts a lone moveTo as empty, so a path that has just been started clears
    // the outline here. Position and implicit size keep their earlier values.
    if (source.isEmpty()) {
        fillPath = QPainterPath();
        return;
    }
    // In SVG mode the path dictates the geometry: the outline is shifted to start at 0,0 and the
    // item moves to where the path was. Bounds of x 10, y 20, 30 wide and 40 high give a shift by
    // -10,-20, an item at 10,20 and implicit sides computed from 30 and 40. keepAspectRatio has no
    // effect in this mode.
    if (svgGeometry) {
        const QRectF r = source.boundingRect();
        fillPath = source.translated(-r.x(), -r.y());
        item->setPosition(r.topLeft());
        item->setImplicitWidth(zkSvgImplicitSide(r.width(), ZkSvgVectorShapeItem::VECTOR_SHAPE_MINIMUM_IMPLICIT_WIDTH));
        item->setImplicitHeight(
            zkSvgImplicitSide(r.height(), ZkSvgVectorShapeItem::VECTOR_SHAPE_MINIMUM_IMPLICIT_HEIGHT));
        return;
    }
    // Here the item's size drives the outline, so position and implicit size are left alone and a
    // resize requires a rebuild.
    fillPath = ZkGraphicsHelpers::resizeQPainterPath(source, 0, 0, item->width(), item->height(), keepAspectRatio);
}

// Shorter text form for some command arguments: 1234.5678 becomes 1234.57. It affects the text,
// while the geometry calls receive the unrounded value.
QString sixDigits(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// Path --------------------------------------------------------------------------------------------

ZkSvgVectorPathItem::ZkSvgVectorPathItem(QQuickItem* parent)
    : ZkSvgVectorFillableShapeItem(parent)
{
}

// Ten significant digits, so 1234.5678 survives unchanged where QString's default of six would
// shorten it.
QString ZkSvgVectorPathItem::_realToString(double value)
{
    return QString::number(value, 'g', 10);
}

// Replaces whatever the drawing commands built up. The comparison is on text, not shape:
// moveTo(10, 20) on an empty path leaves " M10,20" with a leading blank, so setting "M10,20"
// afterwards still reparses. Freezing does not hold this setter back.
void ZkSvgVectorPathItem::setpath(const QString& path)
{
    if (path == _path)
        return;
    _path = path;
    _sourcePath = ZkGraphicsHelpers::convertSVGPath(path);
    updateFillPath();
    Q_EMIT pathChanged();
}

void ZkSvgVectorPathItem::setuseSvgGeometry(bool value)
{
    if (value == _useSvgGeometry)
        return;
    _useSvgGeometry = value;
    updateFillPath();
    Q_EMIT useSvgGeometryChanged();
}

void ZkSvgVectorPathItem::setkeepAspectRatio(bool value)
{
    if (value == _keepAspectRatio)
        return;
    _keepAspectRatio = value;
    updateFillPath();
    Q_EMIT keepAspectRatioChanged();
}

// Common end of the drawing commands. Callers update _sourcePath beforehand, because the outline
// is rebuilt from it and not from the text. While frozen, text and source path still advance; the
// rebuild and the signal wait for unfreezePath.
void ZkSvgVectorPathItem::_innerSetPath(const QString& path)
{
    _path = path;
    if (_isFrozen)
        return;
    updateFillPath();
    Q_EMIT pathChanged();
}

// The last element is the end point after lines and curves alike, since QPainterPath stores a
// curve's end last. After closeSubpath it is the start of the closed subpath, which is where SVG
// continues from. An empty path yields 0,0.
QPointF ZkSvgVectorPathItem::_currentPoint() const
{
    const int count = _sourcePath.elementCount();
    return count > 0 ? QPointF(_sourcePath.elementAt(count - 1)) : QPointF();
}

// Guards commands that need a current point. It counts elements instead of asking isEmpty(),
// because a path holding one moveTo is empty to Qt yet is a valid start. On false the callers
// return before touching text or geometry, and no signal is emitted.
bool ZkSvgVectorPathItem::_requireStart(const char* where, const char* message)
{
    if (_sourcePath.elementCount() > 0)
        return true;
    qCWarning(ZkQuickGeneral) << where << message;
    return false;
}

void ZkSvgVectorPathItem::moveTo(qreal x, qreal y, bool isAbsolute)
{
    // A relative move on an empty path is taken from 0,0, so it acts as an absolute one.
    QPointF p(x, y);
    if (!isAbsolute && _sourcePath.elementCount() > 0)
        p += _currentPoint();
    // The text records the arguments as given, with the lower-case letter for relative commands;
    // the resolved point p goes to the geometry alone.
    const QString text = _path + (isAbsolute ? QStringLiteral(" M") : QStringLiteral(" m")) + _realToString(x)
                         + QLatin1Char(',') + _realToString(y);
    _sourcePath.moveTo(p);
    _innerSetPath(text);
}

void ZkSvgVectorPathItem::lineTo(qreal x, qreal y, bool isAbsolute)
{
    if (!_requireStart("void ZkSvgVectorPathItem::lineTo(qreal, qreal, bool)",
                       "warning: Path can not can not start with a lineTo command"))
        return;
    const QPointF p = isAbsolute ? QPointF(x, y) : QPointF(x, y) + _currentPoint();
    const QString text = _path + (isAbsolute ? QStringLiteral(" L") : QStringLiteral(" l")) + _realToString(x)
                         + QLatin1Char(',') + _realToString(y);
    _sourcePath.lineTo(p);
    _innerSetPath(text);
}

void ZkSvgVectorPathItem::horizontalLineTo(qreal x, bool isAbsolute)
{
    if (!_requireStart("void ZkSvgVectorPathItem::horizontalLineTo(qreal, bool)",
                       "warning: Path can not start with an horizontalLineTo command"))
        return;
    // The current y is kept. From 10,20 a relative 5 draws to 15,20 and is written as " h5", while
    // an absolute 5 draws to 5,20.
    const QPointF c = _currentPoint();
    const QString text = _path + (isAbsolute ? QStringLiteral(" H") : QStringLiteral(" h")) + _realToString(x);
    _sourcePath.lineTo(isAbsolute ? x : x + c.x(), c.y());
    _innerSetPath(text);
}

void ZkSvgVectorPathItem::verticalLineTo(qreal y, bool isAbsolute)
{
    if (!_requireStart("void ZkSvgVectorPathItem::verticalLineTo(qreal, bool)",
                       "warning: Path can not start with a verticalLineTo command"))
        return;
    const QPointF c = _currentPoint();
    const QString text = _path + (isAbsolute ? QStringLiteral(" V") : QStringLiteral(" v")) + _realToString(y);
    _sourcePath.lineTo(c.x(), isAbsolute ? y : y + c.y());
    _innerSetPath(text);
}

void ZkSvgVectorPathItem::bezierCurveTo(qreal x1, qreal y1, qreal x2, qreal y2, qreal x, qreal y, bool isAbsolute)
{
    if (!_requireStart("void ZkSvgVectorPathItem::bezierCurveTo(qreal, qreal, qreal, qreal, qreal, qreal, bool)",
                       "warning: Path can not start with a bezierCurveTo command"))
        return;
    // A zero offset lets absolute and relative input share one call. Relative control points and
    // the end point all count from the curve's start, not from one another: from 10,10 the
    // arguments 0,5 5,10 10,10 give controls 10,15 and 15,20 and the end 20,20.
    const QPointF c = isAbsolute ? QPointF() : _currentPoint();
    const QString text = _path + (isAbsolute ? QStringLiteral(" C") : QStringLiteral(" c")) + _realToString(x1)
                         + QLatin1Char(',') + _realToString(y1) + QLatin1Char(' ') + _realToString(x2)
                         + QLatin1Char(',') + sixDigits(y2) + QLatin1Char(' ') + _realToString(x) + QLatin1Char(',')
                         + _realToString(y);
    _sourcePath.cubicTo(QPointF(x1, y1) + c, QPointF(x2, y2) + c, QPointF(x, y) + c);
    _innerSetPath(text);
}

void ZkSvgVectorPathItem::smoothBezierCurveTo(qreal x2, qreal y2, qreal x, qreal y, bool isAbsolute)
{
    if (!_requireStart("void ZkSvgVectorPathItem::smoothBezierCurveTo(qreal, qreal, qreal, qreal, bool)",
                       "warning: Path can not start with a smoothBezierCurveTo command"))
        return;
    // The first control point mirrors one from the preceding command, so the whole text is parsed
    // again instead of appending to the source path. The cost grows with the path's length, and
    // the geometry now comes from the rounded numbers in the text.
    const QString text = _path + (isAbsolute ? QStringLiteral(" S") : QStringLiteral(" s")) + _realToString(x2)
                         + QLatin1Char(',') + _realToString(y2) + QLatin1Char(' ') + _realToString(x)
                         + QLatin1Char(',') + _realToString(y);
    _sourcePath = ZkGraphicsHelpers::convertSVGPath(text);
    _innerSetPath(text);
}

void ZkSvgVectorPathItem::quadraticCurveTo(qreal x1, qreal y1, qreal x, qreal y, bool isAbsolute)
{
    if (!_requireStart("void ZkSvgVectorPathItem::quadraticCurveTo(qreal, qreal, qreal, qreal, bool)",
                       "warning: Path can not start with a quadraticCurveTo command"))
        return;
    // Qt stores the quadratic curve as a cubic one, adding three elements; the last is still the
    // end point that _currentPoint reads.
    const QPointF c = isAbsolute ? QPointF() : _currentPoint();
    const QString text = _path + (isAbsolute ? QStringLiteral(" Q") : QStringLiteral(" q")) + _realToString(x1)
                         + QLatin1Char(',') + _realToString(y1) + QLatin1Char(' ') + _realToString(x)
                         + QLatin1Char(',') + _realToString(y);
    _sourcePath.quadTo(QPointF(x1, y1) + c, QPointF(x, y) + c);
    _innerSetPath(text);
}

void ZkSvgVectorPathItem::smoothQuadraticCurveTo(qreal x, qreal y, bool isAbsolute)
{
    if (!_requireStart("void ZkSvgVectorPathItem::smoothQuadraticCurveTo(qreal, qreal, bool)",
                       "warning: Path can not start with a smoothQuadraticCurveTo command"))
        return;
    // Reparses the full text as smoothBezierCurveTo does, because the control point depends on the
    // command before it and QPainterPath no longer tells quadratic curves from cubic ones.
    const QString text = _path + (isAbsolute ? QStringLiteral(" T") : QStringLiteral(" t")) + _realToString(x)
                         + QLatin1Char(',') + _realToString(y);
    _sourcePath = ZkGraphicsHelpers::convertSVGPath(text);
    _innerSetPath(text);
}

void ZkSvgVectorPathItem::arcTo(qreal rx, qreal ry, qreal xAxisRotation, bool largeArcFlag, bool sweepFlag, qreal x,
                                qreal y, bool isAbsolute)
{
    if (!_requireStart("void ZkSvgVectorPathItem::arcTo(qreal, qreal, qreal, bool, bool, qreal, qreal, bool)",
                       "warning: Path can not start with an arcTo command"))
        return;
    // The start must be read before the arc is appended, as it serves both to resolve a relative
    // end point and as the arc's explicit starting point.
    const QPointF c = _currentPoint();
    const QString text = _path + (isAbsolute ? QStringLiteral(" A") : QStringLiteral(" a")) + sixDigits(rx)
                         + QLatin1Char(',') + sixDigits(ry) + QLatin1Char(' ') + sixDigits(xAxisRotation)
                         + QLatin1Char(' ') + (largeArcFlag ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(',')
                         + (sweepFlag ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(' ') + sixDigits(x)
                         + QLatin1Char(',') + sixDigits(y);
    const QPointF end = isAbsolute ? QPointF(x, y) : QPointF(x, y) + c;
    ZkGraphicsHelpers::pathArc(_sourcePath, rx, ry, xAxisRotation, largeArcFlag ? 1 : 0, sweepFlag ? 1 : 0, end.x(),
                               end.y(), c.x(), c.y());
    _innerSetPath(text);
}

void ZkSvgVectorPathItem::closePath()
{
    if (!_requireStart("void ZkSvgVectorPathItem::closePath()", "warning: can not close an empty path"))
        return;
    _sourcePath.closeSubpath();
    _innerSetPath(_path + QLatin1Char('Z'));
}

// Honours freezing, so freezePath, clearPath, a redraw and unfreezePath cause one rebuild and one
// signal. Afterwards a moveTo, addPath or new path text has to come before other commands.
void ZkSvgVectorPathItem::clearPath()
{
    _sourcePath = QPainterPath();
    _innerSetPath(QString());
}

void ZkSvgVectorPathItem::addPath(const QString& svgPath)
{
    if (svgPath.isEmpty())
        return;
    const QPainterPath p = ZkGraphicsHelpers::convertSVGPath(svgPath);
    // No elements means nothing could be parsed; text and geometry then both stay as they were.
    if (p.elementCount() == 0) {
        qCWarning(ZkQuickGeneral) << "void ZkSvgVectorPathItem::addPath(const QString &)" << "warning: invalid SVG path '"
                                  << svgPath << "'";
        return;
    }
    _sourcePath.addPath(p);
    _innerSetPath(_path + QLatin1Char(' ') + svgPath);
}

// A flag, not a counter: one unfreezePath ends any number of freezePath calls.
void ZkSvgVectorPathItem::freezePath()
{
    _isFrozen = true;
}

// Emits pathChanged even if nothing was edited while frozen, but does nothing on an item that was
// not frozen.
void ZkSvgVectorPathItem::unfreezePath()
{
    if (!_isFrozen)
        return;
    _isFrozen = false;
    updateFillPath();
    Q_EMIT pathChanged();
}

// In SVG mode the outline does not depend on the item's size. Skipping it there also keeps the
// implicit size set by placeSourcePath from triggering another rebuild through the resize it may
// cause.
void ZkSvgVectorPathItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    if (!_useSvgGeometry && zkSvgSizeChanged(newGeometry.size(), oldGeometry.size()))
        updateFillPath();
    ZkSvgVectorFillableShapeItem::geometryChange(newGeometry, oldGeometry);
}

void ZkSvgVectorPathItem::_updateFillPath()
{
    placeSourcePath(this, _sourcePath, _useSvgGeometry, _keepAspectRatio, _fillPath);
}

// Polyline ----------------------------------------------------------------------------------------

ZkSvgVectorPolylineItem::ZkSvgVectorPolylineItem(QQuickItem* parent)
    : ZkSvgVectorFillableShapeItem(parent)
{
}

QString ZkSvgVectorPolylineItem::_realToString(double value)
{
    return QString::number(value, 'g', 10);
}

// Writes the coordinates of the elements without their kind, which suits paths made of moves and
// lines.
QString ZkSvgVectorPolylineItem::_pathToString(const QPainterPath& path)
{
    QString text;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (i > 0)
            text += QLatin1Char(' ');
        text += _realToString(e.x) + QLatin1Char(',') + _realToString(e.y);
    }
    return text;
}

void ZkSvgVectorPolylineItem::setpoints(const QString& points)
{
    if (points == _points)
        return;
    _points = points;
    _sourcePath = ZkGraphicsHelpers::convertSVGPoints(points);
    updateFillPath();
    Q_EMIT pointsChanged();
}

void ZkSvgVectorPolylineItem::setisClosed(bool value)
{
    if (value == _isClosed)
        return;
    _isClosed = value;
    updateFillPath();
    Q_EMIT isClosedChanged();
}

void ZkSvgVectorPolylineItem::setuseSvgGeometry(bool value)
{
    if (value == _useSvgGeometry)
        return;
    _useSvgGeometry = value;
    updateFillPath();
    Q_EMIT useSvgGeometryChanged();
}

void ZkSvgVectorPolylineItem::setkeepAspectRatio(bool value)
{
    if (value == _keepAspectRatio)
        return;
    _keepAspectRatio = value;
    updateFillPath();
    Q_EMIT keepAspectRatioChanged();
}

// Counterpart of _innerSetPath: _sourcePath must already match the new text, and freezing delays
// the rebuild and the signal but not the stored points.
void ZkSvgVectorPolylineItem::_innerSetPoints(const QString& points)
{
    _points = points;
    if (_isFrozen)
        return;
    updateFillPath();
    Q_EMIT pointsChanged();
}

void ZkSvgVectorPolylineItem::addPoints(const QString& points)
{
    if (points.isEmpty())
        return;
    const QPainterPath p = ZkGraphicsHelpers::convertSVGPoints(points);
    if (p.elementCount() == 0) {
        qCWarning(ZkQuickGeneral) << "void ZkSvgVectorPolylineItem::addPoints(const QString &)"
                                  << "warning: invalid SVG points value '" << points << "'";
        return;
    }
    _sourcePath.addPath(p);
    _innerSetPoints(_points + QLatin1Char(' ') + points);
}

// The first point has to be a moveTo, since a lineTo on an empty QPainterPath would add a line
// from 0,0.
void ZkSvgVectorPolylineItem::addPoint(qreal x, qreal y)
{
    if (_sourcePath.elementCount() == 0)
        _sourcePath.moveTo(x, y);
    else
        _sourcePath.lineTo(x, y);
    _innerSetPoints(_points + QLatin1Char(' ') + _realToString(x) + QLatin1Char(',') + _realToString(y));
}

// The index counts elements of the source path from 0. The text is rewritten in full: after
// addPoint with 0,0 then 10,0 then 10,10, moving index 1 to 20,0 gives "0,0 20,0 10,10".
void ZkSvgVectorPolylineItem::setPointAt(int index, qreal x, qreal y)
{
    if (index < 0 || index >= _sourcePath.elementCount()) {
        qCWarning(ZkQuickGeneral) << "void ZkSvgVectorPolylineItem::setPointAt(int, qreal, qreal)" << "warning: index ("
                                  << index << ") is out of bounds";
        return;
    }
    _sourcePath.setElementPositionAt(index, x, y);
    _innerSetPoints(_pathToString(_sourcePath));
}

void ZkSvgVectorPolylineItem::clearPoints()
{
    _sourcePath = QPainterPath();
    _innerSetPoints(QString());
}

void ZkSvgVectorPolylineItem::freezePoints()
{
    _isFrozen = true;
}

void ZkSvgVectorPolylineItem::unfreezePoints()
{
    if (!_isFrozen)
        return;
    _isFrozen = false;
    updateFillPath();
    Q_EMIT pointsChanged();
}

void ZkSvgVectorPolylineItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    if (!_useSvgGeometry && zkSvgSizeChanged(newGeometry.size(), oldGeometry.size()))
        updateFillPath();
    ZkSvgVectorFillableShapeItem::geometryChange(newGeometry, oldGeometry);
}

// Closing is applied to the derived outline and never to _sourcePath. That way setisClosed(false)
// can open the shape again, and the closing line adds no element that setPointAt or _pathToString
// would see.
void ZkSvgVectorPolylineItem::_updateFillPath()
{
    placeSourcePath(this, _sourcePath, _useSvgGeometry, _keepAspectRatio, _fillPath);
    if (_isClosed && !_fillPath.isEmpty())
        _fillPath.closeSubpath();
}
