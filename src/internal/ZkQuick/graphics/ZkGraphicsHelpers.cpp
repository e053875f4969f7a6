#include "ZkGraphicsHelpers.h"
#include "ZkTriangulationHelpers.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>
#include <QVarLengthArray>
#include <QtDebug>
#include <QtQuick/private/qquicksvgparser_p.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// An arc flag read as a number, truncated toward zero; one beyond the range of an int is taken at
// the end of that range (its conversion would be undefined), a NaN as 0.
inline int arcFlag(double value)
{
    // NaN must be caught before the clamp: its comparisons are all false, so std::clamp would hand
    // it back unchanged and the conversion to int would be undefined.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Decides where a run of numbers ends: any other character, such as a letter or a second comma in
// a row, is left for the caller to deal with.
inline bool isNumberStart(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-')
           || c == QLatin1Char('.');
}

inline bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

inline void skipSpaces(const QChar*& p, const QChar* end)
{
    while (p < end && p->isSpace())
        ++p;
}

// Reads one number at p and advances p past it. At most 255 characters are taken; the rest start
// the next number. Short plain numbers are computed exactly without a conversion call.
double toDouble(const QChar*& p, const QChar* end)
{
    constexpr int maxLength = 255;
    char buffer[maxLength + 1];
    int length = 0;
    bool exponent = false;
    auto take = [&](char c) {
        buffer[length++] = c;
        ++p;
    };
    // Checked before each further character is looked at, so neither the end of the text nor the
    // last buffer slot, kept for the terminator, is overrun.
    auto room = [&] { return p < end && length < maxLength; };

    // A leading plus is skipped rather than stored, because the short-number loop below would take
    // it for a digit.
    if (p < end && *p == QLatin1Char('+'))
        ++p;
    else if (p < end && *p == QLatin1Char('-'))
        take('-');
    while (room() && isDigit(*p))
        take(char(p->unicode()));
    // Only one point is taken, so a second one starts a new number: "1.5.5" reads as 1.5 and then
    // 0.5. A sign splits in the same way, "10-5" giving 10 and -5.
    if (room() && *p == QLatin1Char('.')) {
        take('.');
        while (room() && isDigit(*p))
            take(char(p->unicode()));
    }
    if (room() && (*p == QLatin1Char('e') || *p == QLatin1Char('E'))) {
        exponent = true;
        take('e');
        if (room() && (*p == QLatin1Char('+') || *p == QLatin1Char('-')))
            take(char(p->unicode()));
        while (room() && isDigit(*p))
            take(char(p->unicode()));
    }
    buffer[length] = '\0';

    // Fewer than ten characters without an exponent are gathered as one integer and scaled once at
    // the end. "-12.75" gives digits 1275 with two fractional places, so 1275 / 100, then negated.
    // A lone sign or point gives zero.
    if (!exponent && length < 10) {
        bool negative = false;
        qint64 digits = 0;
        int fractional = 0;
        bool afterPoint = false;
        for (int i = 0; i < length; ++i) {
            const char c = buffer[i];
            if (c == '-') {
                negative = true;
            } else if (c == '.') {
                afterPoint = true;
            } else {
                digits = digits * 10 + (c - '0');
                if (afterPoint)
                    ++fractional;
            }
        }
        double value = double(digits);
        if (fractional > 0)
            value /= std::pow(10.0, fractional);
        return negative ? -value : value;
    }
    bool ok = false;
    // QByteArray converts independently of the locale, so the point stays the decimal separator.
    // Malformed text such as "1e", or a value too large for a double, counts as 0.
    const double value = QByteArray(buffer, length).toDouble(&ok);
    return ok ? value : 0.0;
}

// Numbers with the list separators (whitespace, one comma, whitespace) from p on.
template <typename Container>
void readNumbers(const QChar*& p, const QChar* end, Container& numbers)
{
    skipSpaces(p, end);
    while (p < end && isNumberStart(*p)) {
        numbers.append(toDouble(p, end));
        skipSpaces(p, end);
        if (p < end && *p == QLatin1Char(','))
            ++p;
        skipSpaces(p, end);
    }
}

// Size of one argument group of a path command; 0 marks a letter that is no command. Z takes no
// arguments in SVG but answers 1 here, to match the placeholder number the parser appends for it.
int numbersTakenBy(char command)
{
    switch (command) {
    case 'M': case 'm': case 'L': case 'l': case 'T': case 't':
        return 2;
    case 'H': case 'h': case 'V': case 'v': case 'Z': case 'z':
        return 1;
    case 'C': case 'c':
        return 6;
    case 'S': case 's': case 'Q': case 'q':
        return 4;
    case 'A': case 'a':
        return 7;
    default:
        return 0;
    }
}

} // namespace

// The parser's verdict is ignored, so data with an unknown command still yields what was drawn
// before it: "M 0 0 L 10 0 X" gives the single line.
QPainterPath ZkGraphicsHelpers::convertSVGPath(const QString& pathData)
{
    QPainterPath path;
    if (!pathData.isEmpty())
        parsePathDataFast(pathData, path);
    return path;
}

// Reads a command letter and its whole run of numbers, then carries out the command once per
// complete group. Answers false at the first character that is no known command, leaving the
// segments already added in path.
bool ZkGraphicsHelpers::parsePathDataFast(const QString& pathData, QPainterPath& path)
{
    const QChar* p = pathData.constData();
    const QChar* const end = p + pathData.size();
    QPointF current(0, 0);
    QPointF start(0, 0);
    // Meaningful only while previous names a curve command of the matching kind; S and T test that
    // before they reflect it.
    QPointF lastControl(0, 0);
    char previous = 0;
    QVarLengthArray<double, 8> numbers;

    while (p < end) {
        skipSpaces(p, end);
        if (p >= end)
            break;
        const QChar commandChar = *p++;
        // Characters outside ASCII become 0, which numbersTakenBy rejects, instead of being cut
        // down to a char that might look like a command.
        const char command = commandChar.unicode() < 128 ? char(commandChar.unicode()) : 0;
        const int taken = numbersTakenBy(command);
        if (taken == 0)
            return false;
        skipSpaces(p, end);
        numbers.clear();
        readNumbers(p, end, numbers);
        // The loop below runs only while numbers remain, so without this placeholder a closing
        // command would never be carried out.
        if (command == 'Z' || command == 'z')
            numbers.append(0.0);

        char cmd = command;
        qsizetype index = 0;
        while (index < numbers.size()) {
            const int need = numbersTakenBy(cmd);
            // An incomplete last group is dropped: "L 1 2 3" draws to (1, 2) and ignores the 3.
            if (numbers.size() - index < need)
                break;
            const double* n = numbers.constData() + index;
            index += need;
            const bool relative = cmd >= 'a' && cmd <= 'z';
            // Taken afresh for each group, so repeated relative groups add up: "l 10 0 10 0" from
            // the origin goes to (10, 0) and then (20, 0).
            const double ox = relative ? current.x() : 0.0;
            const double oy = relative ? current.y() : 0.0;
            switch (cmd) {
            case 'M': case 'm':
                current = QPointF(n[0] + ox, n[1] + oy);
                start = current;
                path.moveTo(current);
                previous = cmd;
                // Further pairs after a move are lines, so "M 0 0 10 0 10 10" is one move and two
                // lines. The continue skips the shared update of previous, which would otherwise
                // record the line command instead of the move.
                cmd = cmd == 'M' ? 'L' : 'l';
                continue;
            case 'L': case 'l':
                current = QPointF(n[0] + ox, n[1] + oy);
                path.lineTo(current);
                break;
            case 'H': case 'h':
                current = QPointF(n[0] + ox, current.y());
                path.lineTo(current);
                break;
            case 'V': case 'v':
                current = QPointF(current.x(), n[0] + oy);
                path.lineTo(current);
                break;
            case 'C': case 'c': {
                const QPointF c1(n[0] + ox, n[1] + oy);
                const QPointF c2(n[2] + ox, n[3] + oy);
                const QPointF to(n[4] + ox, n[5] + oy);
                path.cubicTo(c1, c2, to);
                lastControl = c2;
                current = to;
                break;
            }
            case 'S': case 's': {
                // The first control point mirrors the last one about the current point, but only
                // after another cubic. With current (10, 0) and last control (8, 4) it is (12,
                // -4); after any other command it is the current point itself.
                const bool reflect = previous == 'C' || previous == 'c' || previous == 'S' || previous == 's';
                const QPointF c1 = reflect ? 2.0 * current - lastControl : current;
                const QPointF c2(n[0] + ox, n[1] + oy);
                const QPointF to(n[2] + ox, n[3] + oy);
                path.cubicTo(c1, c2, to);
                lastControl = c2;
                current = to;
                break;
            }
            case 'Q': case 'q': {
                const QPointF c(n[0] + ox, n[1] + oy);
                const QPointF to(n[2] + ox, n[3] + oy);
                path.quadTo(c, to);
                lastControl = c;
                current = to;
                break;
            }
            case 'T': case 't': {
                // Only a preceding quadratic counts here. The reflected point is stored in turn,
                // so a chain of T commands keeps mirroring its own implied control points.
                const bool reflect = previous == 'Q' || previous == 'q' || previous == 'T' || previous == 't';
                const QPointF c = reflect ? 2.0 * current - lastControl : current;
                const QPointF to(n[0] + ox, n[1] + oy);
                path.quadTo(c, to);
                lastControl = c;
                current = to;
                break;
            }
            case 'A': case 'a': {
                const QPointF to(n[5] + ox, n[6] + oy);
                pathArc(path, n[0], n[1], n[2], arcFlag(n[3]), arcFlag(n[4]), to.x(), to.y(), current.x(), current.y());
                current = to;
                break;
            }
            case 'Z': case 'z':
                path.closeSubpath();
                // Closing moves the pen back to the start of the subpath, so a relative command
                // that follows is measured from there.
                current = start;
                break;
            default:
                break;
            }
            previous = cmd;
        }
    }
    return true;
}

void ZkGraphicsHelpers::pathArc(QPainterPath& path, double rx, double ry, double xAxisRotation, int largeArcFlag,
                                int sweepFlag, double x, double y, double curX, double curY)
{
    QQuickSvgParser::pathArc(path, rx, ry, xAxisRotation, largeArcFlag, sweepFlag, x, y, curX, curY);
}

// Reading stops at the first character that cannot start a number and keeps what came before:
// "5,10 abc" gives 5 and 10.
QList<double> ZkGraphicsHelpers::parseNumbersList(const QString& text)
{
    QList<double> numbers;
    if (text.isEmpty())
        return numbers;
    numbers.reserve(32);
    const QChar* p = text.constData();
    readNumbers(p, p + text.size(), numbers);
    return numbers;
}

QPainterPath ZkGraphicsHelpers::convertSVGPoints(const QString& points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    const QList<double> numbers = parseNumbersList(points);
    if (numbers.size() < 2)
        return path;
    path.moveTo(numbers[0], numbers[1]);
    // A trailing coordinate without a partner is ignored. The outline is left open, since no
    // closing segment is added.
    for (qsizetype i = 2; i + 1 < numbers.size(); i += 2)
        path.lineTo(numbers[i], numbers[i + 1]);
    return path;
}

QString ZkGraphicsHelpers::cleanStrokeDasharray(const QString& dashArray)
{
    const QString trimmed = dashArray.trimmed();
    if (trimmed.isEmpty())
        return QString();
    QList<double> values = parseNumbersList(trimmed);
    if (values.isEmpty())
        return QString();
    // Dashes and gaps alternate, so an odd list is repeated to pair them up: "5 3 2" becomes "5 3
    // 2 5 3 2". The explicit copy keeps the source apart from the list that grows.
    if (values.size() % 2 == 1)
        values.append(QList<double>(values));
    qsizetype i = 0;
    // Whole dash and gap pairs are removed, never a single value, which would swap dashes with
    // gaps. After a removal i stays put because the next pair has moved into its place: "0 0 4 2"
    // becomes "4 2", and "0 4" is kept.
    while (i + 1 < values.size()) {
        if (std::abs(values[i]) <= zkGeometryEpsilon && std::abs(values[i + 1]) <= zkGeometryEpsilon)
            values.remove(i, 2);
        else
            i += 2;
    }
    QStringList parts;
    parts.reserve(values.size());
    for (double v : values)
        parts.append(QString::number(v, 'g', 6));
    return parts.join(QLatin1Char(' '));
}

QPainterPath ZkGraphicsHelpers::expandPath(const QPainterPath& path, double margin, Qt::PenCapStyle cap,
                                           Qt::PenJoinStyle join)
{
    margin = std::max(margin, 0.0);
    if (margin <= zkGeometryEpsilon || path.isEmpty())
        return path;
    QPainterPathStroker stroker;
    // The pen is centred on the outline, so reaching margin outwards takes twice that width: a
    // margin of 3 needs a pen of 6. The stroke is only a band, hence the union with the path to
    // restore the interior.
    stroker.setWidth(2.0 * margin);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    return stroker.createStroke(path).united(path).simplified();
}

QPainterPath ZkGraphicsHelpers::resizeQPainterPath(const QPainterPath& path, double x, double y, double width,
                                                   double height, bool keepAspectRatio)
{
    if (path.isEmpty())
        return QPainterPath();
    const QRectF b = path.boundingRect();
    // A side with no extent, as in a horizontal or vertical line, gets factor 1 instead of a
    // division by zero.
    const double sx = std::abs(b.width()) <= zkGeometryEpsilon ? 1.0 : width / b.width();
    const double sy = std::abs(b.height()) <= zkGeometryEpsilon ? 1.0 : height / b.height();
    QTransform t;
    // QTransform applies the last added step first: points move to the origin, are scaled, then
    // centred, then shifted to (x, y). Bounds of 20 by 10 fitted into 100 by 100 with the ratio
    // kept use factor 5 and are pushed down by (100 - 50) / 2 = 25.
    t.translate(x, y);
    if (keepAspectRatio) {
        const double s = std::min(sx, sy);
        t.translate((width - b.width() * s) * 0.5, (height - b.height() * s) * 0.5);
        t.scale(s, s);
    } else {
        t.scale(sx, sy);
    }
    t.translate(-b.x(), -b.y());

    QPainterPath result;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            result.moveTo(t.map(QPointF(e)));
            break;
        case QPainterPath::LineToElement:
            result.lineTo(t.map(QPointF(e)));
            break;
        case QPainterPath::CurveToElement:
            // A cubic is stored as three consecutive elements, its two control points and its end
            // point, so the two after this one are consumed here and skipped.
            if (i + 2 < count) {
                result.cubicTo(t.map(QPointF(e)), t.map(QPointF(path.elementAt(i + 1))),
                               t.map(QPointF(path.elementAt(i + 2))));
            }
            i += 2;
            break;
        default:
            break;
        }
    }
    return result;
}

QPainterPath ZkGraphicsHelpers::optimizePath(const QPainterPath& path)
{
    if (path.isEmpty())
        return path;
    QPainterPath result;
    // Curves come back as runs of straight segments, and each subpath stays a polygon of its own.
    for (const QPolygonF& polygon : path.toSubpathPolygons(QTransform()))
        result.addPolygon(polygon);
    return result;
}

// Paths reaching beyond 2^20 are scaled down by a power of two, which leaves the mantissas intact,
// to a reach from 2^19 up to 2^20. A reach of 3000000 has binary exponent 21, so the scale is 2^-2
// and the scaled reach 750000.
ZkMeasurablePath::ZkMeasurablePath(const QPainterPath& path)
    : _path(path)
{
    const QRectF box = path.controlPointRect();
    const double reach = std::max({std::abs(box.left()), std::abs(box.right()), std::abs(box.top()),
                                   std::abs(box.bottom())});
    constexpr int maximumExponent = 20;
    if (reach > std::ldexp(1.0, maximumExponent)) {
        _scale = std::ldexp(1.0, maximumExponent - 1 - std::ilogb(reach));
        _path = QTransform::fromScale(_scale, _scale).map(path);
    }
}

QPainterPath ZkGraphicsHelpers::subpathBasedOnLengths(const QPainterPath& path, double startLength, double endLength)
{
    const double length = path.isEmpty() ? 0.0 : ZkMeasurablePath(path).length();
    if (length <= 0.0)
        return path;
    // Both ends are clamped before their order is checked, so a range wholly past the end shrinks
    // to the end point without a warning. On a length of 200, 50 to 150 becomes the fractions 0.25
    // to 0.75.
    startLength = std::clamp(startLength, 0.0, length);
    endLength = std::clamp(endLength, 0.0, length);
    if (startLength > endLength) {
        qWarning() << "startLength should be less than or equal to endLength";
        return QPainterPath();
    }
    return subpathBasedOnPercents(path, startLength / length, endLength / length);
}

QPainterPath ZkGraphicsHelpers::subpathBasedOnPercents(const QPainterPath& path, double startPercent,
                                                       double endPercent)
{
    startPercent = std::clamp(startPercent, 0.0, 1.0);
    endPercent = std::clamp(endPercent, 0.0, 1.0);
    if (startPercent > endPercent) {
        qWarning() << "startPercent should be less than or equal to endPercent";
        return QPainterPath();
    }
    // The full range hands back the original path with its curves; a partial range is returned as
    // a polyline.
    if (startPercent <= zkGeometryEpsilon && qFuzzyCompare(endPercent, 1.0))
        return path;
    const double d = endPercent - startPercent;
    const ZkMeasurablePath measured(path);
    // About one segment per 10 units, from 2 to 150: half of a path 400 long gets 20. Clamping
    // happens before the conversion, so a huge length cannot overflow the int.
    const int steps = int(std::clamp(std::ceil(measured.length() * d / 10.0), 2.0, 150.0));
    QPainterPath result;
    result.moveTo(measured.pointAtPercent(startPercent));
    double t = startPercent;
    for (int i = 0; i < steps; ++i) {
        t += d / steps;
        // Repeated addition can carry t slightly past 1, hence the clamp.
        result.lineTo(measured.pointAtPercent(std::clamp(t, 0.0, 1.0)));
    }
    return result;
}

std::pair<QPointF, double> ZkGraphicsHelpers::positionAndAngleInDegreesAtLength(const QPainterPath& path,
                                                                                double length,
                                                                                ZkItemOrientation::Value orientation)
{
    return positionAndAngleInDegreesAtPercent(path, ZkMeasurablePath(path).percentAtLength(length), orientation);
}

std::pair<QPointF, double> ZkGraphicsHelpers::positionAndAngleInDegreesAtPercent(const QPainterPath& path,
                                                                                 double percent,
                                                                                 ZkItemOrientation::Value orientation)
{
    const double p = std::clamp(percent, 0.0, 1.0);
    const ZkMeasurablePath measured(path);
    const QPointF position = measured.pointAtPercent(p);
    const double a = measured.angleAtPercent(p);
    double angle = 0.0;
    // With a path angle of 30 degrees, top first gives 60, right first -30 and left first 150.
    // Results are not brought into 0 to 360.
    switch (orientation) {
    case ZkItemOrientation::TOP_FIRST:
        angle = 90.0 - a;
        break;
    case ZkItemOrientation::RIGHT_FIRST:
        angle = -a;
        break;
    case ZkItemOrientation::BOTTOM_FIRST:
        // A fixed angle: items placed bottom first are not turned along the path.
        angle = 270.0;
        break;
    case ZkItemOrientation::LEFT_FIRST:
        angle = 180.0 - a;
        break;
    default:
        angle = 0.0;
        break;
    }
    return {position, angle};
}

// The result may lie outside 0 to 360, so that an animation from current turns the short way: 350
// to 10 gives 370, a turn of +20. Exactly opposite angles turn by -180. A target whole turns away
// leaves current unchanged.
double ZkGraphicsHelpers::shortestRotationInDegrees(double current, double target)
{
    if (qFuzzyCompare(current, target))
        return current;
    const double a = normalizeAngleInDegrees(current);
    const double b = normalizeAngleInDegrees(target);
    if (qFuzzyCompare(a, b))
        return current;
    return current + (std::fmod(b - a + 540.0, 360.0) - 180.0);
}

double ZkGraphicsHelpers::normalizeAngleInDegrees(double angle)
{
    // The inner remainder keeps the sign of angle, so a turn is added and reduced again: -90
    // becomes 270, and 360 becomes 0.
    return std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0);
}

QColor ZkGraphicsHelpers::smoothQuadInterpolation(double u, double v, const QColor& c1, const QColor& c2,
                                                  const QColor& c3, const QColor& c4)
{
    // The weights sum to 1 and each colour owns a corner: c1 at (0, 0), c2 at (1, 0), c3 at (1,
    // 1), c4 at (0, 1). At u = 0.25, v = 0.5 they are 0.375, 0.125, 0.125 and 0.375.
    const double w1 = (1 - u) * (1 - v);
    const double w2 = u * (1 - v);
    const double w3 = u * v;
    const double w4 = (1 - u) * v;
    auto channel = [&](auto component) {
        return qRound((w1 * (c1.*component)() + w2 * (c2.*component)() + w3 * (c3.*component)()
                       + w4 * (c4.*component)())
                      * 255.0);
    };
    const int r = channel(&QColor::redF);
    const int g = channel(&QColor::greenF);
    const int b = channel(&QColor::blueF);
    const int a = channel(&QColor::alphaF);
    auto inRange = [](int c) { return c >= 0 && c <= 255; };
    // With u or v outside 0 to 1 some weights turn negative and a channel can leave its range; the
    // caller then gets an invalid colour, not a clamped one.
    if (!inRange(r) || !inRange(g) || !inRange(b) || !inRange(a))
        return QColor();
    return QColor(r, g, b, a);
}
