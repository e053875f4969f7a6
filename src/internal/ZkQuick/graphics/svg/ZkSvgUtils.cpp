/*
 * Converts between SVG text and Qt values: shapes to path data, transform lists to QTransform and
 * back, colours, and element ids to and from Adobe Illustrator's escaped form. Geometry queries
 * parse their text through ZkGraphicsHelpers and then work on the resulting QPainterPath, so text
 * overloads mostly forward to painter-path ones. Malformed input gives an empty or default value,
 * or the faulty part is skipped; some cases also log a warning. The conversions keep no state
 * between calls, and the single instance exists so that QML can reach them.
 */
#include "ZkSvgUtils.h"

#include <QFileInfo>
#include <QJSEngine>
#include <QtDebug>
#include <cmath>

#include "ZkQuickGeneral.h"
#include "graphics/ZkGraphicsHelpers.h"

const double ZkSvgUtils::DEFAULT_OPACITY = 1.0;
const QColor ZkSvgUtils::DEFAULT_FILL = QColor(Qt::black);
const double ZkSvgUtils::DEFAULT_FILL_OPACITY = 1.0;
const Qt::FillRule ZkSvgUtils::DEFAULT_FILL_RULE = Qt::WindingFill;
// SVG strokes nothing unless told to, which is expressed here as a transparent colour.
const QColor ZkSvgUtils::DEFAULT_STROKE = QColor(Qt::transparent);
const double ZkSvgUtils::DEFAULT_STROKE_OPACITY = 1.0;
const double ZkSvgUtils::DEFAULT_STROKE_WIDTH = 1.0;
const Qt::PenCapStyle ZkSvgUtils::DEFAULT_STROKE_LINECAP = Qt::FlatCap;
// SvgMiterJoin applies the miter limit as SVG defines it, which Qt's plain MiterJoin does not.
const Qt::PenJoinStyle ZkSvgUtils::DEFAULT_STROKE_LINEJOIN = Qt::SvgMiterJoin;
const double ZkSvgUtils::DEFAULT_STROKE_MITERLIMIT = 4.0;
const QString ZkSvgUtils::DEFAULT_STROKE_DASHARRAY = QString();
const double ZkSvgUtils::DEFAULT_STROKE_DASHOFFSET = 0.0;

// Each captured channel keeps its percent sign, which parseColor needs to choose the scale. Signs
// and decimals do not match, so such text goes on to QColor's own parser.
const QRegularExpression ZkSvgUtils::REGEXP_RGB_COLOR(QStringLiteral(
    "^rgb\\(\\s*([0-9]{1,3}\\s*%?)\\s*,\\s*([0-9]{1,3}\\s*%?)\\s*,\\s*([0-9]{1,3}\\s*%?)\\s*\\)$"));
const QRegularExpression ZkSvgUtils::REGEXP_ADOBE_ILLUSTRATOR_ID_STARTING_WITH_A_NUMBER(QStringLiteral("^_x3\\d_"));
// The underscore must stand directly before the digits, so "icon_2_" matches while the escape
// "_x31_" does not.
const QRegularExpression ZkSvgUtils::REGEXP_ADOBE_ILLUSTRATOR_DUPLICATE_ID_SUFFIX(QStringLiteral("_(\\d+)_$"));
const QRegularExpression ZkSvgUtils::REGEXP_ADOBE_ILLUSTRAOTR_SPECIAL_CHARACTERS_AS_HEXA(
    QStringLiteral("_x([a-fA-F0-9][a-fA-F0-9])_"));

namespace {

// Splitting a transform list at ")" leaves the separator in front of the next name, as in ",
// rotate(30"; this expression removes it.
const QRegularExpression ZkSvgUtils_REGEXP_TRANSFORM_SEPARATORS(QStringLiteral("[;|,]+"));
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_DIGIT(QStringLiteral("^\\d"));
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_0(QStringLiteral("^0"));
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_1(QStringLiteral("^1"));
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_2(QStringLiteral("^2"));
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_3(QStringLiteral("^3"));
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_4(QStringLiteral("^4"));
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_5(QStringLiteral("^5"));
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_6(QStringLiteral("^6"));
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_7(QStringLiteral("^7"));
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_8(QStringLiteral("^8"));
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_9(QStringLiteral("^9"));
// The ten expressions above, in digit order.
const QRegularExpression* const ZkSvgUtils_REGEXP_ID_STARTS_WITH_DIGITS[10] = {
    &ZkSvgUtils_REGEXP_ID_STARTS_WITH_0, &ZkSvgUtils_REGEXP_ID_STARTS_WITH_1, &ZkSvgUtils_REGEXP_ID_STARTS_WITH_2,
    &ZkSvgUtils_REGEXP_ID_STARTS_WITH_3, &ZkSvgUtils_REGEXP_ID_STARTS_WITH_4, &ZkSvgUtils_REGEXP_ID_STARTS_WITH_5,
    &ZkSvgUtils_REGEXP_ID_STARTS_WITH_6, &ZkSvgUtils_REGEXP_ID_STARTS_WITH_7, &ZkSvgUtils_REGEXP_ID_STARTS_WITH_8,
    &ZkSvgUtils_REGEXP_ID_STARTS_WITH_9};
const QRegularExpression ZkSvgUtils_REGEXP_ID_STARTS_WITH_MINUS_SIGN(QStringLiteral("^-"));

constexpr double kDegreesToRadians = 0.017453292519943295;
// 1 - kappa, kappa = 4 (sqrt(2) - 1) / 3: the control-point distance of a quarter circle.
constexpr double kOneMinusKappa = 0.44771525016920644;

// Six significant digits at most: 95.5228475 becomes "95.5228", and 1234567 becomes "1.23457e+06",
// which path data allows.
inline QString svgNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// Points (1, 2) and (3, 4) give "M1, 2L3, 4"; an empty list gives an empty text.
QString pointsPath(const QList<QPointF>& points)
{
    QString result;
    for (qsizetype i = 0; i < points.size(); ++i) {
        result += QStringLiteral("%1%2, %3")
                      .arg(i == 0 ? QStringLiteral("M") : QStringLiteral("L"), svgNumber(points.at(i).x()),
                           svgNumber(points.at(i).y()));
    }
    return result;
}

// The numbers of a points text as points; empty for an empty text or an odd count.
QList<QPointF> readPoints(const QString& points, bool* oddCount)
{
    if (oddCount)
        *oddCount = false;
    QList<QPointF> result;
    if (points.isEmpty())
        return result;
    const QList<double> numbers = ZkGraphicsHelpers::parseNumbersList(points);
    // An odd count means some x has no y, and the whole list is refused rather than cut short. The
    // flag lets a caller tell this from an empty text.
    if (numbers.size() % 2 != 0) {
        if (oddCount)
            *oddCount = true;
        return result;
    }
    result.reserve(numbers.size() / 2);
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
        result.append(QPointF(numbers.at(i), numbers.at(i + 1)));
    return result;
}

} // namespace

ZkSvgUtils::ZkSvgUtils(QObject* parent)
    : QObject(parent)
{
    // The object is static, so a QML engine must not take ownership and delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ZkSvgUtils* ZkSvgUtils::instance()
{
    // Built on first use; C++ makes this initialisation thread-safe.
    static ZkSvgUtils _instance;
    return &_instance;
}

ZkSvgUtils* ZkSvgUtils::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    // Every engine receives the same object, so anything connected to it is shared between
    // engines.
    return instance();
}

// An empty result means no objection. A missing file also gives one, leaving the failure to
// whoever opens it; a file of exactly the limit is accepted.
QString ZkSvgUtils::checkFileSize(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && info.size() > MAXIMUM_FILE_SIZE) {
        return QStringLiteral("file of %1 bytes is larger than the limit of %2 bytes").arg(info.size()).arg(MAXIMUM_FILE_SIZE);
    }
    return QString();
}

QString ZkSvgUtils::pathForRectangle(double x, double y, double width, double height)
{
    // Corners are computed by addition, so a negative width or height is kept and the outline
    // simply runs the other way.
    return QStringLiteral("M%1 %2 L%3 %2 L%3 %4 L%1 %4 Z")
        .arg(svgNumber(x), svgNumber(y), svgNumber(x + width), svgNumber(y + height));
}

QString ZkSvgUtils::pathForRoundedRectangle(double x, double y, double width, double height, double radiusX,
                                            double radiusY)
{
    // Limited to half the side so that opposite corners cannot overlap: a radius of 80 on a width
    // of 100 becomes 50. Negative radii count as 0.
    double rx = std::min(radiusX, std::abs(width) / 2.0);
    if (rx < 0)
        rx = 0;
    // With a negative width the outline runs leftwards, so the radius takes the same sign for x +
    // rx to stay inside the rectangle.
    if (width < 0)
        rx = -rx;
    double ry = std::min(radiusY, std::abs(height) / 2.0);
    if (ry < 0)
        ry = 0;
    if (height < 0)
        ry = -ry;
    // If either radius is zero the corners are square, and the curves would be degenerate.
    if (qFuzzyCompare(rx, 0.0) || qFuzzyCompare(ry, 0.0))
        return pathForRectangle(x, y, width, height);

    const double r = x + width;
    const double b = y + height;
    const double k = kOneMinusKappa;
    const auto n = svgNumber;
    QString path = QStringLiteral("M%1 %2").arg(n(x + rx), n(y));
    path += QStringLiteral(" L%1 %2").arg(n(r - rx), n(y));
    // First corner, with x = y = 0, width 100 and both radii 10: the curve starts at (90, 0), its
    // control points are (95.5228, 0) and (100, 4.47715), and it ends at (100, 10). The other
    // corners repeat this clockwise.
    path += QStringLiteral(" C%1 %2 %3 %4 %5 %6").arg(n(r - k * rx), n(y), n(r), n(y + k * ry), n(r), n(y + ry));
    path += QStringLiteral(" L%1 %2").arg(n(r), n(b - ry));
    path += QStringLiteral(" C%1 %2 %3 %4 %5 %6").arg(n(r), n(b - k * ry), n(r - k * rx), n(b), n(r - rx), n(b));
    path += QStringLiteral(" L%1 %2").arg(n(x + rx), n(b));
    path += QStringLiteral(" C%1 %2 %3 %4 %5 %6").arg(n(x + k * rx), n(b), n(x), n(b - k * ry), n(x), n(b - ry));
    path += QStringLiteral(" L%1 %2").arg(n(x), n(y + ry));
    path += QStringLiteral(" C%1 %2 %3 %4 %5 %6 Z").arg(n(x), n(y + k * ry), n(x + k * rx), n(y), n(x + rx), n(y));
    return path;
}

QString ZkSvgUtils::pathForCircle(double center, double centerY, double radius)
{
    // Two half circles, because an arc that ends where it starts draws nothing. Centre (10, 10)
    // and radius 5 give "M5, 10 a 5, 5 0 1,1 10, 0 a 5, 5 0 1,1 -10, 0".
    return QStringLiteral("M%1, %2 a %3, %3 0 1,1 %4, 0 a %3, %3 0 1,1 -%4, 0")
        .arg(svgNumber(center - radius), svgNumber(centerY), svgNumber(radius), svgNumber(2.0 * radius));
}

QString ZkSvgUtils::pathForEllipse(double centerX, double centerY, double radiusX, double radiusY)
{
    // Same two-arc construction as the circle, starting at the leftmost point; only the horizontal
    // radius sets the distance between arc ends.
    return QStringLiteral("M%1, %2 a %3, %4 0 1,1 %5, 0 a %3, %4 0 1,1 -%5, 0")
        .arg(svgNumber(centerX - radiusX), svgNumber(centerY), svgNumber(radiusX), svgNumber(radiusY),
             svgNumber(2.0 * radiusX));
}

QString ZkSvgUtils::pathForLine(double x1, double y1, double x2, double y2)
{
    return QStringLiteral("M%1, %2 L%3, %4").arg(svgNumber(x1), svgNumber(y1), svgNumber(x2), svgNumber(y2));
}

QString ZkSvgUtils::pathForPolyline(const QString& points)
{
    bool odd = false;
    const QList<QPointF> list = readPoints(points, &odd);
    // Only an odd count is reported; an empty text quietly gives an empty path.
    if (odd) {
        qCWarning(ZkQuickGeneral) << "QString ZkSvgUtils::pathForPolyline(const QString &)"
                                  << "warning: invalid value for point'" << points << "'";
        return QString();
    }
    return pointsPath(list);
}

QString ZkSvgUtils::pathForPolyline(const QList<QPointF>& points)
{
    return pointsPath(points);
}

QString ZkSvgUtils::pathForPolygon(const QString& points)
{
    QString path = pathForPolyline(points);
    // A lone "Z" would not be a valid path, so an empty outline stays empty.
    if (!path.isEmpty())
        path += QLatin1Char('Z');
    return path;
}

QPolygonF ZkSvgUtils::qpolygonForPolyline(const QString& points)
{
    // Unlike pathForPolyline, an odd count gives an empty polygon without a warning.
    return QPolygonF(readPoints(points, nullptr));
}

QList<QPointF> ZkSvgUtils::pointsListForPolyline(const QString& points)
{
    return readPoints(points, nullptr);
}

QString ZkSvgUtils::pathForPolylinePointsList(const QList<QPointF>& pointsList)
{
    return pointsPath(pointsList);
}

QPainterPath ZkSvgUtils::qpainterPathForPath(const QString& path)
{
    return ZkGraphicsHelpers::convertSVGPath(path);
}

QPointF ZkSvgUtils::getFirstPointOfPath(const QString& path)
{
    if (path.isEmpty())
        return QPointF();
    const QPainterPath p = ZkGraphicsHelpers::convertSVGPath(path);
    // A path with no elements yields (0, 0), which cannot be told from a path that really begins
    // there.
    return p.elementCount() > 0 ? QPointF(p.elementAt(0)) : QPointF();
}

QPointF ZkSvgUtils::getLastPointOfPath(const QString& path)
{
    if (path.isEmpty())
        return QPointF();
    const QPainterPath p = ZkGraphicsHelpers::convertSVGPath(path);
    return p.elementCount() > 0 ? p.currentPosition() : QPointF();
}

QPair<QPointF, QPointF> ZkSvgUtils::getFirstAndLastPointsOfPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    return getFirstAndLastPointsOfPath(ZkGraphicsHelpers::convertSVGPath(path));
}

QPair<QPointF, QPointF> ZkSvgUtils::getFirstAndLastPointsOfPath(const QPainterPath& painterPath)
{
    const int count = painterPath.elementCount();
    if (count == 0)
        return {};
    // QPainterPath stores a curve's end point as its last data element, so the final element is
    // the end point for lines and curves alike.
    return {QPointF(painterPath.elementAt(0)), QPointF(painterPath.elementAt(count - 1))};
}

QList<QPair<QPointF, QPointF>> ZkSvgUtils::getSubPathsExtremitiesOfPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    return getSubPathsExtremitiesOfPath(ZkGraphicsHelpers::convertSVGPath(path));
}

// Walks the elements with the current sub-path's start and latest end. "M0 0 L10 0 M5 5 L5 9"
// gives (0, 0) to (10, 0) and (5, 5) to (5, 9).
QList<QPair<QPointF, QPointF>> ZkSvgUtils::getSubPathsExtremitiesOfPath(const QPainterPath& painterPath)
{
    QList<QPair<QPointF, QPointF>> result;
    const int count = painterPath.elementCount();
    if (count == 0)
        return result;
    QPointF start = painterPath.elementAt(0);
    QPointF end = start;
    for (int i = 1; i < count; ++i) {
        const QPainterPath::Element e = painterPath.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A move ends the sub-path before it; the last one has no move after it and is
            // appended after the loop.
            result.append({start, end});
            start = end = QPointF(e);
            break;
        case QPainterPath::LineToElement:
            end = QPointF(e);
            break;
        case QPainterPath::CurveToElement:
            // A cubic curve takes three elements, two control points and then the end point, so
            // the end lies two places further on.
            if (i + 2 < count)
                end = QPointF(painterPath.elementAt(i + 2));
            else
                qWarning() << "QList<QPair<QPointF, QPointF>> ZkSvgUtils::getSubPathsExtremitiesOfPath(const QPainterPath &)"
                           << ": invalid QPainterPath";
            break;
        // Already covered by the look-ahead of the curve element.
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    result.append({start, end});
    return result;
}

QPointF ZkSvgUtils::getPointAt(const QString& path, double value)
{
    if (path.isEmpty())
        return QPointF();
    return getPointAt(ZkGraphicsHelpers::convertSVGPath(path), value);
}

QPointF ZkSvgUtils::getPointAt(const QPainterPath& painterPath, double value)
{
    // QPainterPath also calls a path empty when it holds a single move; pointAtPercent(0) then
    // returns that point.
    if (painterPath.isEmpty())
        return painterPath.pointAtPercent(0);
    const double t = std::clamp(value, 0.0, 1.0);
    const ZkMeasurablePath measured(painterPath);
    // `value` is a fraction of the path's length, limited to 0 to 1. It goes through a length
    // first because a QPainterPath percentage does not advance evenly along curves.
    return measured.pointAtPercent(measured.percentAtLength(t * measured.length()));
}

// Escapes special characters as "_xHH_" with their hexadecimal code. The order of the steps
// matters: "1 a_b" becomes "1 a_x5F_b", then "_x31_ a_x5F_b", and finally "_x31__a_x5F_b".
QString ZkSvgUtils::convertSvgIdToAdobeIllustratorId(const QString& svgId)
{
    if (svgId.isEmpty())
        return svgId;
    QString id = svgId;
    // Must come first, since later steps add underscores of their own that must not be escaped
    // again.
    id.replace(QLatin1Char('_'), QStringLiteral("_x5F_"));
    if (ZkSvgUtils_REGEXP_ID_STARTS_WITH_DIGIT.match(id).hasMatch()) {
        for (int digit = 0; digit < 10; ++digit) {
            if (ZkSvgUtils_REGEXP_ID_STARTS_WITH_DIGITS[digit]->match(id).hasMatch()) {
                // Digits have codes 0x30 to 0x39, so the digit itself completes the escape: 7
                // gives "_x37_". Only a leading digit is escaped.
                id.replace(*ZkSvgUtils_REGEXP_ID_STARTS_WITH_DIGITS[digit], QStringLiteral("_x3%1_").arg(digit));
                break;
            }
        }
    } else if (ZkSvgUtils_REGEXP_ID_STARTS_WITH_MINUS_SIGN.match(id).hasMatch()) {
        id.replace(ZkSvgUtils_REGEXP_ID_STARTS_WITH_MINUS_SIGN, QStringLiteral("_x2D_"));
    }
    id.replace(QLatin1Char('$'), QStringLiteral("_x24_"));
    id.replace(QLatin1Char('('), QStringLiteral("_x28_"));
    id.replace(QLatin1Char(')'), QStringLiteral("_x29_"));
    id.replace(QLatin1Char('/'), QStringLiteral("_x2F_"));
    id.replace(QLatin1Char('<'), QStringLiteral("_x3C_"));
    id.replace(QLatin1Char('>'), QStringLiteral("_x3E_"));
    // Code 0x7F, not the tilde's own 0x7E (lookups of the raster classes try both).
    id.replace(QLatin1Char('~'), QStringLiteral("_x7F_"));
    // Must follow the escapes: a space becomes a bare underscore, distinct from the "_x5F_" of a
    // real one.
    id.replace(QLatin1Char(' '), QLatin1Char('_'));
    return id;
}

QString ZkSvgUtils::convertAdobeIllustratorIdToSvgId(const QString& adobeIllustratorId, bool removeDuplicationSuffix)
{
    if (adobeIllustratorId.isEmpty())
        return adobeIllustratorId;
    QString id = adobeIllustratorId;
    if (removeDuplicationSuffix) {
        // Removed before decoding, while an escaped underscore cannot yet be mistaken for part of
        // the suffix.
        const QRegularExpressionMatch suffix = REGEXP_ADOBE_ILLUSTRATOR_DUPLICATE_ID_SUFFIX.match(id);
        if (suffix.hasMatch())
            id = id.left(suffix.capturedStart());
    }
    if (REGEXP_ADOBE_ILLUSTRATOR_ID_STARTING_WITH_A_NUMBER.match(id).hasMatch()) {
        for (int digit = 0; digit < 10; ++digit)
            id.replace(QStringLiteral("_x3%1_").arg(digit), QString::number(digit));
    } else if (id.startsWith(QLatin1String("_x2D_"))) {
        id.replace(QStringLiteral("_x2D_"), QStringLiteral("-"));
    }
    // Escapes are collected before the replacing starts, because each replacement shifts the text.
    // One that occurs twice is listed twice, but the first pass replaces both and the second finds
    // nothing.
    QStringList matched;
    QRegularExpressionMatchIterator it = REGEXP_ADOBE_ILLUSTRAOTR_SPECIAL_CHARACTERS_AS_HEXA.globalMatch(id);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        matched.append(m.captured(0));
    }
    for (const QString& text : std::as_const(matched)) {
        // Characters 2 and 3 are the hexadecimal digits: "_x5F_" gives "5F", which is the
        // underscore.
        const ushort code = ushort(text.mid(2, 2).toUShort(nullptr, 16));
        id.replace(text, QString(QChar(code)));
    }
    return id;
}

// Each step is multiplied in front of the result so far, so the last entry of the list acts on a
// point first, as SVG requires. With "translate(10) scale(2)" the point (1, 0) becomes (2, 0) and
// then (12, 0).
QTransform ZkSvgUtils::parseSvgTransform(const QString& svgTransform)
{
    QTransform t;
    if (svgTransform.isEmpty())
        return t;
    static const char* const kWhere = "QTransform ZkSvgUtils::parseSvgTransform(const QString &)";
    const QStringList parts = svgTransform.trimmed().split(QLatin1Char(')'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QStringList pieces = part.split(QLatin1Char('('), Qt::SkipEmptyParts);
        // Also catches an entry with empty parentheses, since empty pieces are dropped. A bad
        // entry is skipped and the rest of the list still applies.
        if (pieces.size() != 2) {
            qCWarning(ZkQuickGeneral) << kWhere << "warning: illformed transformation" << part << ")";
            continue;
        }
        QString name = pieces.at(0);
        name.remove(ZkSvgUtils_REGEXP_TRANSFORM_SEPARATORS);
        name = name.trimmed().toLower();
        const QList<double> a = ZkGraphicsHelpers::parseNumbersList(pieces.at(1));
        const qsizetype n = a.size();
        bool known = true;
        bool applied = true;
        if (name == QLatin1String("matrix")) {
            // The explicit product puts the matrix on the same side as translate(), rotate() and
            // the other QTransform calls do.
            if (n == 6)
                t = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]) * t;
            else
                applied = false;
        } else if (name == QLatin1String("translate")) {
            if (n == 1)
                t.translate(a[0], 0);
            else if (n == 2)
                t.translate(a[0], a[1]);
            else
                applied = false;
        } else if (name == QLatin1String("rotate")) {
            if (n == 1) {
                t.rotate(a[0]);
            } else if (n == 3) {
                // Rotation about a point: the origin is moved there, turned and moved back, so the
                // point itself stays fixed.
                t.translate(a[1], a[2]);
                t.rotate(a[0]);
                t.translate(-a[1], -a[2]);
            } else {
                applied = false;
            }
        } else if (name == QLatin1String("scale")) {
            if (n == 1)
                t.scale(a[0], a[0]);
            else if (n == 2)
                t.scale(a[0], a[1]);
            else
                applied = false;
        } else if (name == QLatin1String("skewx")) {
            if (n == 1)
                t.shear(std::tan(a[0] * kDegreesToRadians), 0);
            else
                applied = false;
        } else if (name == QLatin1String("skewy")) {
            if (n == 1)
                t.shear(0, std::tan(a[0] * kDegreesToRadians));
            else
                applied = false;
        } else {
            known = false;
        }
        if (!known) {
            qCWarning(ZkQuickGeneral) << kWhere << "warning: unkown transformation" << name << " - (" << part << ")";
        } else if (!applied) {
            qCWarning(ZkQuickGeneral) << kWhere << "warning: transformation" << name
                                      << " has an invalid number of arguments - (" << part << ")";
        }
    }
    return t;
}

QString ZkSvgUtils::convertQTransformToSvgTransform(const QTransform& transform)
{
    // Written in SVG's a to f order, which parseSvgTransform reads back. The projective column has
    // no place in this form and is left out.
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(svgNumber(transform.m11()), svgNumber(transform.m12()), svgNumber(transform.m21()),
             svgNumber(transform.m22()), svgNumber(transform.dx()), svgNumber(transform.dy()));
}

// An invalid QColor stands for "none", for an empty text and for text that QColor cannot read;
// callers can test it with isValid().
QColor ZkSvgUtils::parseColor(const QString& svgColor)
{
    if (svgColor.isEmpty() || svgColor == QLatin1String("none"))
        return QColor();
    const QString text = svgColor.trimmed();
    const QRegularExpressionMatch m = REGEXP_RGB_COLOR.match(text);
    if (m.hasMatch()) {
        int channels[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            QString component = m.captured(i + 1);
            if (component.contains(QLatin1Char('%'))) {
                component.remove(QLatin1Char('%'));
                const double p = component.trimmed().toInt();
                // Percentages scale to 255: 50% gives 127.5, rounded to 128. The clamp below
                // brings 300 or 120% down to 255.
                channels[i] = qRound(p / 100.0 * 255.0);
            } else {
                channels[i] = component.trimmed().toInt();
            }
            channels[i] = std::clamp(channels[i], 0, 255);
        }
        QColor c;
        c.setRgb(channels[0], channels[1], channels[2], 255);
        return c;
    }
    // Names and hexadecimal forms are left to Qt's parser.
    return QColor::fromString(text);
}
