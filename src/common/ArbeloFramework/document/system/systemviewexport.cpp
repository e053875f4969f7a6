/*
 * Renders a system view to PDF or SVG bytes in memory, then writes those bytes to disk as a
 * separate step that needs neither the view nor its palette. For PDF, the drawing is fitted to one
 * page and painted straight on Qt's PDF writer. For SVG, it passes through a device whose engine
 * applies the clip itself before handing each drawing to Qt's generator, and the fonts are added
 * to the finished XML just before saving. An empty byte array is how rendering reports failure to
 * the save step, which then returns false. The background variants render before they return and
 * queue the saving alone on the thread pool.
 */
#include "document/system/systemviewexport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTextStream>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QXmlStreamReader>
#include <QtDebug>
#include <cmath>

#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "global/arbeloutils.h"
#include "ui/misc/applicationfonts.h"

namespace {
// One font file and the CSS descriptors it is published under. The family must equal the name the
// font database reports, because registerFonts() compares the two, and it is also the name written
// in the @font-face rule.
struct EmbeddedFont
{
    const char* family;
    const char* file;
    // Weight and style are CSS values copied as they stand into the rule, so both keywords
    // ("bold") and numbers ("600") work.
    const char* weight;
    const char* style;
};

// The fonts of the drawing, in the order of their rules.
const EmbeddedFont EMBEDDED_FONTS[] = {
    {"Asap Condensed", ":/resources/fonts/asapcondensed/AsapCondensed-SemiBold.ttf", "600", "normal"},
    {"Asap Condensed", ":/resources/fonts/asapcondensed/AsapCondensed-Bold.ttf", "bold", "normal"},
    {"Asap", ":/resources/fonts/asap/Asap-MediumItalic.ttf", "500", "italic"},
    {"Asap", ":/resources/fonts/asap/Asap-Bold.ttf", "bold", "normal"},
    {"JetBrains Mono", ":/resources/fonts/jetbrainsmono/JetBrainsMono-Regular.ttf", "normal", "normal"},
    {"JetBrains Mono", ":/resources/fonts/jetbrainsmono/JetBrainsMono-Bold.ttf", "bold", "normal"},
    {"ombsystem-icons", ":/resources/fonts/ombsystem-icons/font/ombsystem-icons.ttf", "normal", "normal"},
};

// The text and CDATA directly inside the first "style" child of the first "defs" element. Read with
// a stream reader: Qt 6.4's DOM reads CDATA sections without their data.
QString existingStyleText(const QByteArray& svg)
{
    // The depth counts open elements, the root being 1. For svg > defs > style, defs is found at
    // depth 2 and style at depth 3, and the text is collected while the depth is 3.
    QXmlStreamReader reader(svg);
    int depth = 0;
    int defsDepth = -1;
    int styleDepth = -1;
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // A root element named "defs" is not taken, which agrees with embedFonts(), where the
            // search covers the root's descendants only. Both must settle on the same element,
            // since the text read here replaces the content of the one found there.
            if (defsDepth < 0 && depth > 1 && reader.qualifiedName() == QLatin1String("defs"))
                defsDepth = depth;
            else if (defsDepth > 0 && styleDepth < 0 && depth == defsDepth + 1 && reader.qualifiedName() == QLatin1String("style"))
                styleDepth = depth;
            break;
        case QXmlStreamReader::EndElement:
            // The depth is lowered only after these tests, so at an end tag it is still the depth
            // of the element being closed.
            if (depth == styleDepth)
                return text;
            // The first defs closed without a style child: the text is empty, and later defs
            // elements are not looked at.
            if (depth == defsDepth && styleDepth < 0)
                return text;
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // The reader reports CDATA as characters too, so both kinds are gathered. Text of an
            // element nested in the style has a greater depth and is skipped.
            if (styleDepth > 0 && depth == styleDepth)
                text += reader.text();
            break;
        default:
            break;
        }
    }
    // Reached at the end of the input, or at a parse error, which also makes atEnd() true; what
    // was collected so far is returned.
    return text;
}

// The SVG generator of Qt 6.4 writes what a painter clips as if nothing were clipped (a note's
// lines ran out of its box). The export paints on this device instead: its engine hands every
// drawing to a painter on the generator, cut beforehand to the clip when one is set. What lies
// wholly inside the clip goes as it is (a text stays a text); what lies partly inside is cut as an
// outline (a line of text on the clip's edge too); an image keeps the part inside the clip's
// bounds; what lies outside is left out.
class ClippingSvgEngine : public QPaintEngine
{
public:
    // QPainter emulates features an engine does not claim. Claiming all of them makes it pass
    // paths, gradients and transforms on unchanged, for the inner painter to deal with.
    explicit ClippingSvgEngine(QSvgGenerator& target)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , _target(target)
    {
    }

    // The inner painter lives exactly as long as the outer painting: it opens the generator here,
    // and closing it in end() completes the SVG.
    bool begin(QPaintDevice*) override { return _painter.begin(&_target); }
    bool end() override { return _painter.end(); }
    Type type() const override { return QPaintEngine::SVG; }

    // Copies just the parts of the outer painter's state that changed, so the inner painter
    // mirrors it before the next drawing. The clip is the exception: it is kept in this engine and
    // not set on the inner painter.
    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            _painter.setPen(state.pen());
        if (flags & DirtyBrush)
            _painter.setBrush(state.brush());
        if (flags & DirtyBrushOrigin)
            _painter.setBrushOrigin(state.brushOrigin());
        if (flags & DirtyFont)
            _painter.setFont(state.font());
        if (flags & DirtyBackground)
            _painter.setBackground(state.backgroundBrush());
        if (flags & DirtyBackgroundMode)
            _painter.setBackgroundMode(state.backgroundMode());
        if (flags & DirtyTransform)
            _painter.setTransform(state.transform());
        if (flags & DirtyHints)
            _painter.setRenderHints(state.renderHints());
        if (flags & DirtyCompositionMode)
            _painter.setCompositionMode(state.compositionMode());
        if (flags & DirtyOpacity)
            _painter.setOpacity(state.opacity());
        if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
            // (kept in the device's coordinates, where later transforms leave it)
            _clipping = painter()->hasClipping();
            // For example, a clip of (10, 10, 20 x 20) set under a scale of 2 is stored as (20,
            // 20, 40 x 40). If the scale later becomes 3, the stored clip still covers the same
            // part of the page.
            _deviceClip = _clipping ? painter()->combinedTransform().map(painter()->clipPath()) : QPainterPath();
        }
    }

    void drawPath(const QPainterPath& path) override
    {
        if (!_clipping) {
            _painter.drawPath(path);
            return;
        }
        // The decision rests on the bounding box in device coordinates. A shape whose box crosses
        // the clip while its outline misses it counts as Across, and the intersection in
        // _drawCut() then leaves nothing to fill.
        const Place place = _placeOf(_painter.transform().map(path).boundingRect());
        if (place == Place::Inside)
            _painter.drawPath(path);
        else if (place == Place::Across)
            _drawCut(path, true);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (!_clipping) {
            if (mode == PolylineMode)
                _painter.drawPolyline(points, count);
            else
                _painter.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
            return;
        }
        // With a clip, the points become a path so that polygons share the cutting code of
        // drawPath().
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        // Closing gives a polygon its last edge for stroking. A polyline must stay open, or its
        // stroke would gain a line from the last point back to the first.
        if (mode != PolylineMode)
            path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        const Place place = _placeOf(_painter.transform().map(path).boundingRect());
        if (place == Place::Inside)
            _painter.drawPath(path);
        else if (place == Place::Across)
            _drawCut(path, mode != PolylineMode);
    }
    void drawRects(const QRectF* rects, int count) override
    {
        if (!_clipping) {
            _painter.drawRects(rects, count);
            return;
        }
        // The base class breaks the rectangles down into path or polygon drawings, which come back
        // to this engine's own overrides and are clipped there. The direct call above keeps them
        // as rectangles when no clip is set.
        QPaintEngine::drawRects(rects, count);
    }
    void drawLines(const QLineF* lines, int count) override
    {
        if (!_clipping) {
            _painter.drawLines(lines, count);
            return;
        }
        // The base class sends each line on as a two-point polyline, so the clip is applied in
        // drawPolygon().
        QPaintEngine::drawLines(lines, count);
    }
    void drawEllipse(const QRectF& rect) override
    {
        if (!_clipping) {
            _painter.drawEllipse(rect);
            return;
        }
        // The base class turns the ellipse into a path and calls drawPath(), where the clip is
        // applied.
        QPaintEngine::drawEllipse(rect);
    }
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override
    {
        // Copies, because _keepInside() narrows both rectangles together: the target in the
        // painter's coordinates and the source in the pixmap's own.
        QRectF shown = rect;
        QRectF from = source;
        if (_clipping && !_keepInside(shown, from))
            return;
        _painter.drawPixmap(shown, pixmap, from);
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override
    {
        QRectF shown = rect;
        QRectF from = source;
        if (_clipping && !_keepInside(shown, from))
            return;
        _painter.drawImage(shown, image, from, flags);
    }
    void drawTextItem(const QPointF& point, const QTextItem& text) override
    {
        if (_clipping) {
            // The point is the left end of the baseline, so the box starts one ascent above it.
            // With a baseline at y = 100, an ascent of 12 and a descent of 3, the box runs from 88
            // to 103, and a clip ending at 100 makes the text Across.
            const QRectF box(point.x(), point.y() - text.ascent(), text.width(), text.ascent() + text.descent());
            const Place place = _placeOf(_painter.transform().mapRect(box));
            if (place == Place::Outside)
                return;
            if (place == Place::Across) {
                QPainterPath outline;
                // (the font at the device's resolution, as the text is drawn)
                outline.addText(point, QFont(text.font(), _painter.device()), text.text());
                _painter.save();
                // Text takes its colour from the pen, while an outline is filled with the brush.
                // The pen's brush has to be taken before the pen is cleared on the next line, and
                // the cleared pen keeps _drawCut() from stroking the glyphs as well.
                _painter.setBrush(_painter.pen().brush());
                _painter.setPen(Qt::NoPen);
                _drawCut(outline, true);
                _painter.restore();
                return;
            }
        }
        _painter.drawTextItem(point, text);
    }

private:
    // Inside is drawn unchanged, Across is cut, Outside is dropped.
    enum class Place { Inside, Across, Outside };

    // Where a rectangle of the device lies from the clip (within a hundredth of a unit of its
    // edges counting as inside: a path does not contain what touches its edges).
    Place _placeOf(const QRectF& deviceRect) const
    {
        // For a clip from 20 to 60, a rectangle from 20 to 60 is tested as 20.01 to 59.99 and so
        // counts as inside, which spares it from being cut into an outline for nothing.
        if (_deviceClip.contains(deviceRect.adjusted(0.01, 0.01, -0.01, -0.01)))
            return Place::Inside;
        return _deviceClip.intersects(deviceRect) ? Place::Across : Place::Outside;
    }
    // The clip in the painter's coordinates.
    QPainterPath _clipHere() const
    {
        // A transform that cannot be inverted (a scale of 0, say) flattens whatever is drawn. The
        // empty path returned then makes every intersection with it empty.
        bool invertible = false;
        const QTransform back = _painter.transform().inverted(&invertible);
        return invertible ? back.map(_deviceClip) : QPainterPath();
    }
    // The path's fill (when `fill`) and its stroke, each cut to the clip.
    void _drawCut(const QPainterPath& path, bool fill)
    {
        // Clip and pen are read first, because the pen is cleared below. The clip is brought into
        // the painter's coordinates since the cut path goes through the painter's transform again
        // when drawn.
        const QPainterPath clip = _clipHere();
        const QPen pen = _painter.pen();
        _painter.save();
        _painter.setPen(Qt::NoPen);
        // The fill goes first so that the stroke lies on top of it, the order in which QPainter
        // itself paints a path.
        if (fill && _painter.brush().style() != Qt::NoBrush)
            _painter.drawPath(path.intersected(clip));
        if (pen.style() != Qt::NoPen) {
            // A stroke cannot be cut as a line, so it is turned into the area it covers and that
            // area is filled with the pen's brush. The stroker takes width, caps, joins and dashes
            // from the pen.
            QPainterPathStroker stroker(pen);
            QPainterPath stroke;
            if (pen.isCosmetic()) {
                // (a cosmetic pen's width is the device's)
                stroker.setWidth(std::max(pen.widthF(), 1.0));
                // The path is stroked in device coordinates and the result mapped back. Under a
                // scale of 2, a cosmetic pen of width 1 gives an area 0.5 wide here, which the
                // painter's transform brings back to 1. A width of 0 counts as 1.
                bool invertible = false;
                const QTransform back = _painter.transform().inverted(&invertible);
                stroke = invertible ? back.map(stroker.createStroke(_painter.transform().map(path))) : QPainterPath();
            } else {
                stroke = stroker.createStroke(path);
            }
            _painter.setBrush(pen.brush());
            _painter.drawPath(stroke.intersected(clip));
        }
        _painter.restore();
    }
    // An image's target and source rectangles narrowed to the clip's bounds; false when nothing
    // of it shows.
    bool _keepInside(QRectF& rect, QRectF& source) const
    {
        const QRectF device = _painter.transform().mapRect(rect);
        const Place place = _placeOf(device);
        // Inside leaves both rectangles as they are and returns true; Outside returns false. Only
        // an image across the edge is narrowed.
        if (place != Place::Across)
            return place == Place::Inside;
        bool invertible = false;
        const QTransform back = _painter.transform().inverted(&invertible);
        const QRectF kept = invertible ? back.mapRect(device.intersected(_deviceClip.boundingRect())) : rect;
        // Besides an empty remainder, this rules out a target without width or height, by which
        // the scale factors below divide.
        if (kept.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
            return false;
        // Source pixels per target unit. For a target of 100 x 50 showing a source of 200 x 100,
        // both factors are 2; if the clip leaves the left 60 units, the target becomes 60 x 50 and
        // the source 120 x 100, so the image keeps its size and position.
        const double sx = source.width() / rect.width();
        const double sy = source.height() / rect.height();
        source = QRectF(source.x() + (kept.x() - rect.x()) * sx, source.y() + (kept.y() - rect.y()) * sy,
                        kept.width() * sx, kept.height() * sy);
        rect = kept;
        return true;
    }

    // Held by reference: the generator has to outlive this engine.
    QSvgGenerator& _target;
    QPainter _painter;
    bool _clipping = false;
    // In device coordinates, and meaningful only while _clipping is true; otherwise it is empty.
    QPainterPath _deviceClip;
};

// The SVG generator, as the export paints on it (see ClippingSvgEngine).
class ClippingSvgDevice : public QPaintDevice
{
public:
    explicit ClippingSvgDevice(QSvgGenerator& target)
        : _target(target)
        , _engine(target)
    {
    }
    // The same engine each time. It is mutable because this const function has to hand out a
    // pointer through which QPainter changes it.
    QPaintEngine* paintEngine() const override { return &_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // QPainter asks the device it paints on for size and resolution, so the generator's own
        // answers are passed on. Text and page sizes then come out as if the generator were
        // painted on directly, which requires its size and resolution to be set beforehand.
        switch (metric) {
        case PdmWidth:
            return _target.width();
        case PdmHeight:
            return _target.height();
        case PdmWidthMM:
            return _target.widthMM();
        case PdmHeightMM:
            return _target.heightMM();
        case PdmNumColors:
            return _target.colorCount();
        case PdmDepth:
            return _target.depth();
        case PdmDpiX:
            return _target.logicalDpiX();
        case PdmDpiY:
            return _target.logicalDpiY();
        case PdmPhysicalDpiX:
            return _target.physicalDpiX();
        case PdmPhysicalDpiY:
            return _target.physicalDpiY();
        case PdmDevicePixelRatio:
            return int(_target.devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            // Qt reads this metric as a fixed-point number, the ratio times
            // devicePixelRatioFScale(), so fractions survive here that the plain metric above cuts
            // off.
            return int(_target.devicePixelRatio() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSvgGenerator& _target;
    mutable ClippingSvgEngine _engine;
};

// QSaveFile writes to a temporary file, and only commit() puts it in the target's place. A short
// write is cancelled, so a full disk does not leave a truncated file where a good one was.
bool writeAtomically(const QByteArray& bytes, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
} // namespace

QStringList SystemViewExport::registerFonts()
{
    // (With the UI kit's other fonts: the resources' font files are added together, once.)
    static const QStringList families = [] {
        // The initialiser of a function-local static runs once, and other threads arriving
        // meanwhile wait for it, so concurrent callers all get the finished list.
        const QStringList added = ApplicationFonts::registerAll();
        QStringList loaded;
        for (const EmbeddedFont& font : EMBEDDED_FONTS) {
            const QString family = QString::fromLatin1(font.family);
            // A family has several rows in the table, one per weight or style, but is listed once,
            // at its first row's place.
            if (added.contains(family) && !loaded.contains(family))
                loaded.append(family);
        }
        return loaded;
    }();
    return families;
}

QString SystemViewExport::pdfTargetPath(const QString& filePath)
{
    // "plan" becomes "plan.pdf" and "plan.svg" becomes "plan.svg.pdf", while "plan.PDF" is kept as
    // it is.
    if (filePath.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return filePath;
    return filePath + QStringLiteral(".pdf");
}

// --- PDF ----------------------------------------------------------------------------------------

QByteArray SystemViewExport::renderPDF(const SystemViewRootInstance& root, const QString& viewName,
                                       const SystemViewThemePalette& palette, const QString& targetForMessages)
{
    // The fonts have to be known before anything is painted, or Qt would substitute others for
    // them.
    registerFonts();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    writer.setTitle(viewName);
    writer.setCreator(QCoreApplication::translate("SystemView", "%1 version %2")
                          .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
    // At 72 dots per inch one painter unit is one point, so the point sizes taken from the page
    // layout below can be used directly as painter coordinates.
    writer.setResolution(72);

    const double zoom = root.maximumZoomLevel();
    const QRectF box = root.instancesAndLinksBoundingBox(MARGIN);
    // A box of negative extent counts as empty; the ratios further down handle a zero side.
    const double width = std::max(0.0, box.width());
    const double height = std::max(0.0, box.height());

    // The page: the paper that holds the drawing at the view's maximum zoom level (where the most
    // scaled-down nested content is at its own size), turned to its shape.
    const double widthMm = width * zoom * POINTS_TO_MILLIMETERS;
    const double heightMm = height * zoom * POINTS_TO_MILLIMETERS;
    const QPageSize pageSize =
        ArbeloUtils::findBestPaperSizeInPortraitMode(std::min(widthMm, heightMm), std::max(widthMm, heightMm),
                                                     PDF_PAGE_MARGIN)
            .first;
    const QPageLayout layout(pageSize, width >= height ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(PDF_PAGE_MARGIN, PDF_PAGE_MARGIN, PDF_PAGE_MARGIN, PDF_PAGE_MARGIN),
                             QPageLayout::Point, QMarginsF(0, 0, 0, 0));
    writer.setPageLayout(layout);

    const QRectF printableMm = writer.pageLayout().paintRect(QPageLayout::Millimeter);
    const QRect printablePoints = writer.pageLayout().paintRectPoints();
    // How far the drawing can grow or must shrink on each axis. A side of zero length sets no
    // limit and would divide by zero, so its ratio is 1.
    const double widthRatio = widthMm <= 1e-12 ? 1.0 : printableMm.width() / widthMm;
    const double heightRatio = heightMm <= 1e-12 ? 1.0 : printableMm.height() / heightMm;
    // The drawing at that zoom, fitted to the printable area.
    const double scale = zoom * std::min(widthRatio, heightRatio);
    // Centres the drawing. With a printable area of 1000 x 600 points, a box of 400 x 200 and a
    // zoom of 2, the ratios are 1.25 and 1.5, the scale is 2.5, the drawing measures 1000 x 500,
    // and the offset is (0, 50).
    const QPointF offset(std::ceil((printablePoints.width() - width * scale) / 2),
                         std::ceil((printablePoints.height() - height * scale) / 2));

    QPainter painter;
    if (!painter.begin(&writer)) {
        qWarning() << "Can not write PDF to" << targetForMessages;
        return {};
    }
    // A white window needs no fill, as the paper is taken to be white, and a fully transparent one
    // has nothing to show.
    const QColor window = palette.windowColor();
    if (window != QColor(Qt::white) && window.alpha() > 0)
        painter.setBrush(window);
    else
        painter.setBrush(Qt::NoBrush);
    // Still drawn with the painter's default pen, so the printable area gets a thin frame whatever
    // the brush; the pen is cleared right after.
    painter.drawRect(QRectF(0, 0, printablePoints.width(), printablePoints.height()));
    painter.setPen(Qt::NoPen);

    painter.save();
    // Translating before scaling keeps the offset in points; the other way round it would be
    // multiplied by the scale.
    painter.translate(offset);
    painter.scale(scale, scale);
    {
        const ArbeloUtils::GradientPermission gradients(false);
        root.renderToPainter(painter, palette);
    }
    painter.restore();
    // Ending the painter is what completes the PDF in the buffer, so the bytes may be returned
    // only after it.
    if (!painter.end()) {
        qWarning() << "Can not write PDF to" << targetForMessages;
        return {};
    }
    return bytes;
}

bool SystemViewExport::savePDF(const QByteArray& pdf, const QString& targetPath)
{
    // Empty bytes mean that rendering failed and has already logged why, so no second warning is
    // given.
    if (pdf.isEmpty())
        return false;
    if (!writeAtomically(pdf, targetPath)) {
        qWarning() << "PDF generated but could not be saved to" << targetPath;
        return false;
    }
    return true;
}

bool SystemViewExport::exportAsPDF(const SystemViewRootInstance& root, const QString& viewName,
                                   const QString& filePath, const SystemViewThemePalette& palette)
{
    if (filePath.isEmpty())
        return false;
    const QString target = pdfTargetPath(filePath);
    return savePDF(renderPDF(root, viewName, palette, target), target);
}

QFuture<bool> SystemViewExport::exportAsPDFInBackground(const SystemViewRootInstance& root, const QString& viewName,
                                                        const QString& filePath,
                                                        const SystemViewThemePalette& palette)
{
    if (filePath.isEmpty())
        return QtFuture::makeReadyFuture(false);
    const QString target = pdfTargetPath(filePath);
    const QByteArray pdf = renderPDF(root, viewName, palette, target);
    // The task captures the bytes and the path by value and nothing of the view or palette, so
    // both may change or be destroyed while the file is being written.
    return QtConcurrent::run(QThreadPool::globalInstance(), [pdf, target] { return savePDF(pdf, target); });
}

// --- SVG ----------------------------------------------------------------------------------------

QByteArray SystemViewExport::renderSVG(const SystemViewRootInstance& root, const QString& viewName,
                                       const SystemViewThemePalette& palette, const QString& targetForMessages)
{
    registerFonts();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt 6.4's generator writes SVG Tiny 1.2 (choosing the version needs Qt 6.5).
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setTitle(viewName);
    generator.setDescription(QCoreApplication::translate("SystemView", "Generated by Ruvidevi Arbelo"));
    // At 72 dots per inch a point equals a unit of the drawing, so the 12-point font set below is
    // 12 units in size.
    generator.setResolution(72);

    double zoom = root.maximumZoomLevel();
    const QRectF box = root.instancesAndLinksBoundingBox(MARGIN);
    QSizeF size(std::ceil(box.width() * zoom), std::ceil(box.height() * zoom));
    if (size.width() > SVG_MAXIMUM_SIDE || size.height() > SVG_MAXIMUM_SIDE) {
        qWarning() << "System view" << viewName << "is too large to be exported as SVG. It will be scaled down to fit within"
                   << SVG_MAXIMUM_SIDE << "pixels.";
        // A box of 10000 x 4000 at zoom 4 would need 40000 x 16000. The ratios are 0.4096 and
        // 1.024, the smaller one brings the zoom to 1.6384, and the size becomes 16384 x 6554. The
        // cap when recomputing is there because rounding up after a floating-point product could
        // exceed the limit by one.
        const double widthRatio = size.width() <= 1e-12 ? 1.0 : SVG_MAXIMUM_SIDE / size.width();
        const double heightRatio = size.height() <= 1e-12 ? 1.0 : SVG_MAXIMUM_SIDE / size.height();
        zoom *= std::min(widthRatio, heightRatio);
        size = QSizeF(std::min<double>(SVG_MAXIMUM_SIDE, std::ceil(box.width() * zoom)),
                      std::min<double>(SVG_MAXIMUM_SIDE, std::ceil(box.height() * zoom)));
    }
    const QSize pixels = size.toSize();
    // The size has to be set before painting begins, since the generator writes it in the SVG's
    // header. A view box of the same size makes one user unit one pixel.
    generator.setSize(pixels);
    generator.setViewBox(QRect(QPoint(0, 0), pixels));

    ClippingSvgDevice device(generator);
    QPainter painter;
    if (!painter.begin(&device)) {
        qWarning() << "Can not write SVG to" << targetForMessages;
        return {};
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    painter.setFont(font);
    // Unlike in the PDF, white is painted too: an SVG has no paper of its own, and what lies
    // behind it would show through.
    const QColor window = palette.windowColor();
    if (window.alpha() > 0)
        painter.setBrush(window);
    else
        painter.setBrush(Qt::NoBrush);
    painter.drawRect(generator.viewBox());

    painter.save();
    painter.scale(zoom, zoom);
    {
        const ArbeloUtils::GradientPermission gradients(true);
        root.renderToPainter(painter, palette);
    }
    painter.restore();
    // Closes the inner painter as well, through the engine's end(), and with it the SVG text in
    // the buffer.
    painter.end();
    return bytes;
}

bool SystemViewExport::saveSVG(const QByteArray& svg, const QString& filePath)
{
    if (svg.isEmpty())
        return false;
    // Works on a copy, which embedFonts() leaves unchanged when it fails; the same write below
    // then stores the plain SVG.
    QByteArray document = svg;
    const bool embedded = embedFonts(document, filePath);
    if (!writeAtomically(document, filePath)) {
        qWarning() << "Could not open SVG file" << filePath << "to save modified SVG with @font-face";
        return false;
    }
    // False therefore does not prove that no file was written: it also stands for an SVG saved
    // without its fonts.
    return embedded;
}

bool SystemViewExport::exportAsSVG(const SystemViewRootInstance& root, const QString& viewName,
                                   const QString& filePath, const SystemViewThemePalette& palette)
{
    if (filePath.isEmpty())
        return false;
    return saveSVG(renderSVG(root, viewName, palette, filePath), filePath);
}

QFuture<bool> SystemViewExport::exportAsSVGInBackground(const SystemViewRootInstance& root, const QString& viewName,
                                                        const QString& filePath,
                                                        const SystemViewThemePalette& palette)
{
    if (filePath.isEmpty())
        return QtFuture::makeReadyFuture(false);
    // Rendered before the task is queued, because drawing reads the view; the task gets only the
    // bytes and the path.
    const QByteArray svg = renderSVG(root, viewName, palette, filePath);
    return QtConcurrent::run(QThreadPool::globalInstance(), [svg, filePath] { return saveSVG(svg, filePath); });
}

// One @font-face rule with the font file's bytes in Base64; empty when the file cannot be read.
// (Not in a header: this source's own; its test declares it.)
QString s_systemview_createFontFace(const QString& family, const QString& fontFile, const QString& weight,
                                    const QString& style)
{
    QFile file(fontFile);
    // An empty result adds nothing to the style, so one unreadable font does not keep embedFonts()
    // from adding the others.
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Could not open font file:" << fontFile;
        return {};
    }
    // Base64 takes four characters for every three bytes: a font of 90000 bytes adds 120000
    // characters to each exported SVG.
    const QByteArray base64 = file.readAll().toBase64();
    const QString suffix = QFileInfo(fontFile).suffix().toLower();
    // TrueType is the default for ".ttf" and for every suffix not handled below.
    QString mime = QStringLiteral("application/font-ttf");
    QString format = QStringLiteral("truetype");
    if (suffix == QLatin1String("otf")) {
        mime = QStringLiteral("font/otf");
        format = QStringLiteral("opentype");
    } else if (suffix == QLatin1String("woff")) {
        mime = QStringLiteral("font/woff");
        format = QStringLiteral("woff");
    } else if (suffix == QLatin1String("woff2")) {
        mime = QStringLiteral("font/woff2");
        format = QStringLiteral("woff2");
    }
    // The values are passed in a single arg() call, which replaces all the markers in one pass, so
    // a "%1" inside a value would not be taken for a marker.
    return QStringLiteral("@font-face { font-family: '%1'; src: url(data:%2;base64,%3) format('%4'); font-weight: %5; "
                          "font-style: %6; }")
        .arg(family, mime, QString::fromLatin1(base64), format, weight, style);
}

bool SystemViewExport::embedFonts(QByteArray& svg, const QString& filePathForMessages)
{
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    // Parsing comes before any change, so a failure here returns with the caller's bytes intact.
    if (!document.setContent(svg, &error, &line, &column)) {
        qWarning() << "Failed to parse SVG file" << filePathForMessages << "to add @font-face:" << error << "at line"
                   << line << "column" << column;
        return false;
    }
    QString style;
    for (const EmbeddedFont& font : EMBEDDED_FONTS) {
        style += s_systemview_createFontFace(QString::fromLatin1(font.family), QString::fromLatin1(font.file),
                                             QString::fromLatin1(font.weight), QString::fromLatin1(font.style));
    }

    QDomElement root = document.documentElement();
    QDomElement defs = root.elementsByTagName(QStringLiteral("defs")).item(0).toElement();
    // A missing defs element gives a null one. The new element goes in front of the root's other
    // children, ahead of the content that uses the fonts.
    if (defs.isNull()) {
        defs = document.createElement(QStringLiteral("defs"));
        root.insertBefore(defs, root.firstChild());
    }
    QDomElement styleElement;
    // Only direct children of defs are searched, the same rule that existingStyleText() follows.
    for (QDomNode node = defs.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.toElement().tagName() == QLatin1String("style")) {
            styleElement = node.toElement();
            break;
        }
    }
    if (styleElement.isNull()) {
        styleElement = document.createElement(QStringLiteral("style"));
        styleElement.setAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
        // In a CDATA section the CSS is written as it stands, without XML escaping.
        styleElement.appendChild(document.createCDATASection(style));
        defs.appendChild(styleElement);
    } else {
        // The rules already there stay, in one section with the fonts after them.
        const QString existing = existingStyleText(svg);
        // Text nodes and CDATA sections alike are removed; their content is already held in
        // `existing`, which was read from the unchanged bytes rather than from this tree.
        while (styleElement.hasChildNodes())
            styleElement.removeChild(styleElement.firstChild());
        styleElement.appendChild(document.createCDATASection(existing + QLatin1Char('\n') + style));
    }

    QByteArray output;
    QTextStream stream(&output);
    document.save(stream, 2);
    // The text stream buffers what it writes, so without the flush the copy below could miss the
    // end of the document.
    stream.flush();
    svg = output;
    return true;
}

