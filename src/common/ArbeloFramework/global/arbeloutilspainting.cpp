// Painting helpers of the PDF and SVG exports of system views.
#include "global/arbeloutils.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

// Whether gradients may be painted, kept per thread: false from start-up, true on the thread of
// an SVG export while it renders.
thread_local bool s_canPaintGradients = false;

const QColor CONTROL_BACKGROUND(46, 48, 55);
const QColor PLACEHOLDER_COLOR(159, 159, 159);
// The glyphs drawn with this family have code points in Unicode's private use area (0xE800 and
// up), which other fonts do not define in the same way. The family must be available to the
// application for the icons to appear.
const QString ICON_FONT_FAMILY = QStringLiteral("vorezidur-ariza");
const QChar COMBOBOX_ARROW_GLYPH(0xE800);

QFont iconFont()
{
    QFont font(ICON_FONT_FAMILY);
    font.setPointSize(16);
    return font;
}

// The weight is cast to QFont::Weight without a check; the callers here pass 500 and 700.
QFont textFont(const QString& family, int pointSize, int weight, bool italic)
{
    QFont font(family);
    font.setPointSize(pointSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    return font;
}

// The glyph of the icon font as a path whose bounding box is centred on the point.
QPainterPath glyphPath(const QString& glyph, const QPointF& centre)
{
    QPainterPath path;
    path.addText(QPointF(0, 0), iconFont(), glyph);
    // The text is laid out at the origin first because its bounds are known only then. A box from
    // (2, -14) to (14, -2) has its centre at (8, -8), so for the point (20, 20) the path moves by
    // (12, 28). Centring the outline itself, not the baseline, keeps icons of different shapes in
    // the middle.
    return path.translated(centre - path.boundingRect().center());
}

// Leaves its pen and brush set on the painter, so callers put it between save() and restore(). The
// corner radius of 3 is in painter units, not a percentage of the size.
void paintControlBackground(QPainter& painter, const QRectF& rect, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, 3, 3, Qt::AbsoluteSize);
}

void paintDarkCombobox(QPainter& painter, const QPointF& topLeft, double width, double height, const QString& value,
                       const QString& placeholder, const QRectF& textRect, const QFont& valueFont, const QFont& placeholderFont)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    paintControlBackground(painter, QRectF(topLeft, QSizeF(width, height)), CONTROL_BACKGROUND);

    // The arrow's centre is 12 from the right edge and 12 below the top whatever the height, so it
    // is vertically centred only in a box 24 high. Callers choose a textRect that ends before it.
    painter.fillPath(glyphPath(QString(COMBOBOX_ARROW_GLYPH), QPointF(topLeft.x() + width - 12, topLeft.y() + 12)), Qt::white);

    // A value hides the placeholder and is shown with a capital first letter; the placeholder is
    // shown as written. With both empty, only the background and the arrow are painted.
    if (!value.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(valueFont);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, ArbeloUtils::capitalizeFirstLetter(value));
    } else if (!placeholder.isEmpty()) {
        painter.setPen(PLACEHOLDER_COLOR);
        painter.setFont(placeholderFont);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, placeholder);
    }
    painter.restore();
}

// One rounded corner of the halo: the disc of radius outer around the centre, with a radial
// gradient, clipped to the corner's square minus the disc of radius r.
void paintFuzzyCorner(QPainter& painter, const QPointF& centre, const QRectF& square, double r, double outer, double stop,
                      const QColor& color, const QColor& transparent)
{
    QPainterPath clip;
    clip.addRect(square);
    QPainterPath inner;
    inner.addEllipse(centre, r, r);
    painter.save();
    // The square keeps one quarter of the disc, and taking out the inner disc leaves the inside of
    // the rounded rectangle unpainted. The restore() below drops this clip before the next corner
    // is drawn. No pen is set here: the caller has already turned it off.
    painter.setClipPath(clip.subtracted(inner));
    QRadialGradient gradient(centre, outer);
    // The colour is still full at the distance r, the edge of the rectangle, and fades out at
    // outer. With r = 4 and outer = 10 the fade starts at 0.4.
    gradient.setColorAt(stop, color);
    gradient.setColorAt(1, transparent);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outer, outer);
    painter.restore();
}

void paintFuzzyStrip(QPainter& painter, const QRectF& strip, const QPointF& from, const QPointF& to, const QColor& color,
                     const QColor& transparent)
{
    // A linear gradient is constant across its direction, so the callers may give any equal value,
    // here 0, for the coordinate that does not vary.
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, transparent);
    painter.fillRect(strip, gradient);
}

} // namespace

bool ArbeloUtils::canPaintGradients()
{
    return s_canPaintGradients;
}

void ArbeloUtils::setCanPaintGradients(bool value)
{
    // Acts on the calling thread alone and lasts until the next change there; GradientPermission
    // is the form that undoes itself.
    s_canPaintGradients = value;
}

// The previous value is read in the initializer, before the body overwrites it. Nested permissions
// thus unwind correctly when destroyed in reverse order, and each must end on the thread that
// created it, as the flag belongs to that thread.
ArbeloUtils::GradientPermission::GradientPermission(bool allowed)
    : _previous(s_canPaintGradients)
{
    s_canPaintGradients = allowed;
}

ArbeloUtils::GradientPermission::~GradientPermission()
{
    s_canPaintGradients = _previous;
}

// Each corner is cut at a distance r from its vertex along both sides and bridged by a quadratic
// curve with the vertex as control point. The radius is therefore the length cut from the sides;
// the curve is not an exact circular arc.
QPainterPath ArbeloUtils::roundedPolygon(const QPolygonF& polygon, double radius)
{
    QPainterPath path;
    const qsizetype count = polygon.size();
    if (count < 3) {
        qWarning() << "roundedPolygon: polygon must have at least 3 points";
        return path;
    }
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF vertex = polygon.at(i);
        // Adding count before the modulo keeps the index from going negative at the first vertex.
        const QPointF previous = polygon.at((i + count - 1) % count);
        const QPointF next = polygon.at((i + 1) % count);
        const QPointF toPrevious = previous - vertex;
        const QPointF toNext = next - vertex;
        const double lengthPrevious = std::hypot(toPrevious.x(), toPrevious.y());
        const double lengthNext = std::hypot(toNext.x(), toNext.y());
        // At most half of the shorter side is cut, so that the curves at both ends of a side
        // cannot overlap. With sides of 10 and 6 and a radius of 5, r is 3.
        const double r = std::min(radius, std::min(lengthPrevious, lengthNext) / 2);
        // Two neighbouring points at the same place give a length of 0, which must not be divided
        // by. r is 0 as well then, and the corner stays sharp; this is also the case where a
        // polygon repeats its first point at its end.
        const QPointF start = lengthPrevious > 0 ? vertex + toPrevious * (r / lengthPrevious) : vertex;
        const QPointF end = lengthNext > 0 ? vertex + toNext * (r / lengthNext) : vertex;
        if (i == 0)
            path.moveTo(start);
        else
            path.lineTo(start);
        path.quadTo(vertex, end);
    }
    path.closeSubpath();
    return path;
}

// In these four functions arcTo takes the box of the full circle, 2r wide, and angles counted
// counter-clockwise from the right; a sweep of -90 follows the outline clockwise. The radius is
// used as given: here it should not exceed half the width or the full height.
QPainterPath ArbeloUtils::roundedRectangleTopSideOnly(const QRectF& rect, double radius)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height(), r = radius;
    QPainterPath path;
    path.moveTo(x, y + r);
    // For a rectangle at (0, 0) of 100 by 40 and a radius of 5, this arc goes from (0, 5) to (5,
    // 0). The path must already be at the start of the arc, or arcTo would add a line to it.
    path.arcTo(QRectF(x, y, 2 * r, 2 * r), 180, -90);
    path.lineTo(x + w - r, y);
    path.arcTo(QRectF(x + w - 2 * r, y, 2 * r, 2 * r), 90, -90);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    return path;
}

QPainterPath ArbeloUtils::roundedRectangleBottomSideOnly(const QRectF& rect, double radius)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height(), r = radius;
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w, y);
    path.lineTo(x + w, y + h - r);
    path.arcTo(QRectF(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(x + r, y + h);
    path.arcTo(QRectF(x, y + h - 2 * r, 2 * r, 2 * r), 270, -90);
    // Closing draws the left side, from the end of the last arc back up to the top left corner.
    path.closeSubpath();
    return path;
}

// Both rounded corners are on the left side here, so the radius should not exceed half the height
// or the full width; the same holds for the right side version.
QPainterPath ArbeloUtils::roundedRectangleLeftSideOnly(const QRectF& rect, double radius)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height(), r = radius;
    QPainterPath path;
    path.moveTo(x + r, y);
    path.lineTo(x + w, y);
    path.lineTo(x + w, y + h);
    path.lineTo(x + r, y + h);
    path.arcTo(QRectF(x, y + h - 2 * r, 2 * r, 2 * r), 270, -90);
    path.lineTo(x, y + r);
    path.arcTo(QRectF(x, y, 2 * r, 2 * r), 180, -90);
    path.closeSubpath();
    return path;
}

QPainterPath ArbeloUtils::roundedRectangleRightSideOnly(const QRectF& rect, double radius)
{
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height(), r = radius;
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - r, y);
    path.arcTo(QRectF(x + w - 2 * r, y, 2 * r, 2 * r), 90, -90);
    path.lineTo(x + w, y + h - r);
    path.arcTo(QRectF(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(x, y + h);
    path.lineTo(x, y);
    path.closeSubpath();
    return path;
}

// Paints a halo outside the rounded rectangle from eight pieces that meet without overlapping:
// four corners and four strips. Overlaps would show as darker patches with a translucent colour.
// The rectangle itself is not filled.
void ArbeloUtils::paintRoundedRectangleFuzzyContour(QPainter& painter, const QRectF& rect, double radius,
                                                    const QColor& color, double fuzzyRadius)
{
    const double f = std::max(fuzzyRadius, 0.0);
    // Leaving here when there is no halo width also guarantees that outer is above 0 for the
    // division below.
    if (f <= 1e-12 || color.alpha() == 0)
        return;
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // The width and height must not be negative, since std::clamp needs its upper bound to be at
    // least the lower one. A 100 by 40 rectangle with a radius of 30 is treated as having a radius
    // of 20.
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    const double outer = f + r;
    const double stop = r / outer;
    // The fade ends in the same red, green and blue with an alpha of 0, so that only the opacity
    // changes along it.
    QColor transparent = color;
    transparent.setAlpha(0);

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Without the permission no halo is painted at all; there is no plain-colour substitute.
    if (canPaintGradients()) {
        // With x = 10, w = 100, r = 4 and f = 6, this corner spans 4 to 14 horizontally, the top
        // strip 14 to 106 and the next corner 106 to 116. Changing the bounds of one piece opens a
        // gap or an overlap with its neighbours.
        paintFuzzyCorner(painter, QPointF(x + r, y + r), QRectF(x - f, y - f, outer, outer), r, outer, stop, color, transparent);
        paintFuzzyStrip(painter, QRectF(x + r, y - f, w - 2 * r, f), QPointF(0, y), QPointF(0, y - f), color, transparent);
        paintFuzzyCorner(painter, QPointF(x + w - r, y + r), QRectF(x + w - r, y - f, outer, outer), r, outer, stop, color,
                         transparent);
        paintFuzzyStrip(painter, QRectF(x + w, y + r, f, h - 2 * r), QPointF(x + w, 0), QPointF(x + w + f, 0), color,
                        transparent);
        paintFuzzyCorner(painter, QPointF(x + w - r, y + h - r), QRectF(x + w - r, y + h - r, outer, outer), r, outer, stop,
                         color, transparent);
        paintFuzzyStrip(painter, QRectF(x + r, y + h, w - 2 * r, f), QPointF(0, y + h), QPointF(0, y + h + f), color,
                        transparent);
        paintFuzzyCorner(painter, QPointF(x + r, y + h - r), QRectF(x - f, y + h - r, outer, outer), r, outer, stop, color,
                         transparent);
        paintFuzzyStrip(painter, QRectF(x - f, y + r, f, h - 2 * r), QPointF(x, 0), QPointF(x - f, 0), color, transparent);
    }
    painter.restore();
}

void ArbeloUtils::paintComboboxSmallDark(QPainter& painter, const QPointF& topLeft, double width, double height,
                                         const QString& value, const QString& placeholder)
{
    // The text area starts 4 from the left and ends 24 before the right edge, which leaves room
    // for the arrow.
    paintDarkCombobox(painter, topLeft, width, height, value, placeholder,
                      QRectF(topLeft.x() + 4, topLeft.y(), width - 28, height), textFont(QStringLiteral("Asap"), 14, 700, false),
                      textFont(QStringLiteral("Asap"), 14, 500, true));
}

void ArbeloUtils::paintComboboxJetSmallDark(QPainter& painter, const QPointF& topLeft, double width, double height,
                                            const QString& value, const QString& placeholder)
{
    // The value is set in a fixed-width font while the placeholder keeps the italic text font; the
    // text area ends 25 before the right edge.
    paintDarkCombobox(painter, topLeft, width, height, value, placeholder,
                      QRectF(topLeft.x() + 5, topLeft.y(), width - 30, height),
                      textFont(QStringLiteral("JetBrains Mono"), 14, 700, false), textFont(QStringLiteral("Asap"), 14, 500, true));
}

void ArbeloUtils::paintComboboxJetMiniDark(QPainter& painter, const QPointF& topLeft, double width, double height,
                                           const QString& value, const QString& placeholder)
{
    paintDarkCombobox(painter, topLeft, width, height, value, placeholder,
                      QRectF(topLeft.x() + 4, topLeft.y(), width - 28, height),
                      textFont(QStringLiteral("JetBrains Mono"), 12, 700, false), textFont(QStringLiteral("Asap"), 12, 500, true));
}

void ArbeloUtils::paintButtonTool(QPainter& painter, const QPointF& topLeft, double width, double height, bool enabled,
                                  const QString& glyph)
{
    const QRectF rect(topLeft, QSizeF(width, height));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A disabled button is painted with an alpha of 102, 40 % of 255, for both background and
    // glyph, so what lies under it shows through.
    paintControlBackground(painter, rect, QColor(255, 255, 255, enabled ? 255 : 102));
    // The glyph keeps the fixed size of the icon font; only its position follows the size of the
    // button.
    painter.fillPath(glyphPath(glyph, rect.center()), QColor(28, 29, 38, enabled ? 255 : 102));
    painter.restore();
}

void ArbeloUtils::paintSendButton(QPainter& painter, const QPointF& topLeft, double width, double height, bool enabled)
{
    // The send, play, pause and stop buttons differ only in the code point of their glyph, which
    // must exist in the icon font.
    paintButtonTool(painter, topLeft, width, height, enabled, QString(QChar(0xE81B)));
}

void ArbeloUtils::paintPlayButton(QPainter& painter, const QPointF& topLeft, double width, double height, bool enabled)
{
    paintButtonTool(painter, topLeft, width, height, enabled, QString(QChar(0xE816)));
}

void ArbeloUtils::paintPauseButton(QPainter& painter, const QPointF& topLeft, double width, double height, bool enabled)
{
    paintButtonTool(painter, topLeft, width, height, enabled, QString(QChar(0xE822)));
}

void ArbeloUtils::paintStopButton(QPainter& painter, const QPointF& topLeft, double width, double height, bool enabled)
{
    paintButtonTool(painter, topLeft, width, height, enabled, QString(QChar(0xE823)));
}

// Here y is the middle line of the slider, not its top. The track is inset by 5 on each side so
// that the handle, of radius 4, stays within the width at both ends; the width should therefore
// exceed 10. With a width of 110 and a value of 0.25, the handle's centre is at x + 30.
void ArbeloUtils::paintSliderDark(QPainter& painter, double x, double y, double width, double value, bool enabled)
{
    const double v = std::clamp(value, 0.0, 1.0);
    const double track = width - 10;
    const QColor handleColor = enabled ? QColor(159, 159, 159) : QColor(78, 81, 86);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(78, 81, 86, enabled ? 255 : 102));
    painter.drawRect(QRectF(x + 5, y - 1, track, 2));
    painter.setBrush(handleColor);
    // Painted over the track up to the handle. When disabled, both have the same red, green and
    // blue, but this part is opaque and the track is not, so the value can still be read.
    painter.drawRect(QRectF(x + 5, y - 1, track * v, 2));
    painter.drawEllipse(QPointF(x + 5 + track * v, y), 4, 4);
    painter.restore();
}

void ArbeloUtils::paintScrollbar(QPainter& painter, const QPointF& topLeft, double trackLength, double position,
                                 double visibleRatio)
{
    // Clamped first because it also bounds the position: the handle's start can go no further than
    // 1 - ratio.
    const double ratio = std::clamp(visibleRatio, 0.0, 1.0);
    const double length = trackLength - 2;
    // The handle is at least 32 long so that it stays visible for long contents, but never longer
    // than the space it moves in.
    const double handle = std::min(std::max(ratio * length, 32.0), length);
    double offset = std::clamp(position, 0.0, 1.0 - ratio) * length;
    // The minimum length can push the handle past the end. With a track of 202, a ratio of 0.1 and
    // a position of 0.9, length is 200, handle 32 and offset 180; 212 exceeds 200, so the offset
    // becomes 168.
    if (offset + handle > length)
        offset = std::max(length - handle, 0.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 125, 134, 153));
    painter.drawRoundedRect(QRectF(topLeft.x() + 1, topLeft.y() + 1 + offset, 8, handle), 4, 4);
    painter.restore();
}

void ArbeloUtils::paintSVG(QPainter& painter, const QString& filePath, const QRectF& rect)
{
    // The file is loaded and parsed at each call. An invalid one is reported and leaves the
    // painter untouched.
    QSvgRenderer renderer(filePath);
    if (!renderer.isValid()) {
        qWarning() << "SVG file is not valid:" << filePath;
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The drawing is scaled to fill the rectangle, so a caller that wants its proportions kept
    // must give a rectangle with the same ones.
    renderer.render(&painter, rect);
    painter.restore();
}

// All lengths are in millimetres and the margin counts on both sides. The flag of the result tells
// whether the drawing with its margins fits the page.
QPair<QPageSize, bool> ArbeloUtils::findBestPaperSizeInPortraitMode(double width, double height, double margin)
{
    const double neededWidth = width + 2 * margin;
    const double neededHeight = height + 2 * margin;
    // Tried from the smallest up, so the first that fits is the smallest. 200 by 280 with a margin
    // of 10 needs 220 by 300: A4 (210 by 297) is too small and A3 is chosen. Nothing is turned:
    // 400 by 200 without margin takes A2, although it would fit on A3 sideways.
    for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A1, QPageSize::A0}) {
        const QSizeF size = QPageSize::size(id, QPageSize::Millimeter);
        if (size.width() >= neededWidth && size.height() >= neededHeight)
            return {QPageSize(id), true};
    }
    const QSizeF a0 = QPageSize::size(QPageSize::A0, QPageSize::Millimeter);
    if (neededWidth <= 2 * a0.width() && neededHeight <= 2 * a0.height())
        return {QPageSize(2 * a0, QPageSize::Millimeter, QStringLiteral("2A0"), QPageSize::FuzzyMatch), true};
    // The largest page is returned even when the drawing does not fit on it, so callers must look
    // at the flag.
    const bool fits = neededWidth <= 4 * a0.width() && neededHeight <= 4 * a0.height();
    return {QPageSize(4 * a0, QPageSize::Millimeter, QStringLiteral("4A0"), QPageSize::FuzzyMatch), fits};
}
