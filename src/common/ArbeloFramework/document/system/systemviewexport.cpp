#include "document/system/systemviewexport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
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
struct EmbeddedFont
{
    const char* family;
    const char* file;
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
    QXmlStreamReader reader(svg);
    int depth = 0;
    int defsDepth = -1;
    int styleDepth = -1;
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (defsDepth < 0 && depth > 1 && reader.qualifiedName() == QLatin1String("defs"))
                defsDepth = depth;
            else if (defsDepth > 0 && styleDepth < 0 && depth == defsDepth + 1 && reader.qualifiedName() == QLatin1String("style"))
                styleDepth = depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth == styleDepth)
                return text;
            if (depth == defsDepth && styleDepth < 0)
                return text;
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (styleDepth > 0 && depth == styleDepth)
                text += reader.text();
            break;
        default:
            break;
        }
    }
    return text;
}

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
        const QStringList added = ApplicationFonts::registerAll();
        QStringList loaded;
        for (const EmbeddedFont& font : EMBEDDED_FONTS) {
            const QString family = QString::fromLatin1(font.family);
            if (added.contains(family) && !loaded.contains(family))
                loaded.append(family);
        }
        return loaded;
    }();
    return families;
}

QString SystemViewExport::pdfTargetPath(const QString& filePath)
{
    if (filePath.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return filePath;
    return filePath + QStringLiteral(".pdf");
}

// --- PDF ----------------------------------------------------------------------------------------

QByteArray SystemViewExport::renderPDF(const SystemViewRootInstance& root, const QString& viewName,
                                       const SystemViewThemePalette& palette, const QString& targetForMessages)
{
    registerFonts();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    writer.setTitle(viewName);
    writer.setCreator(QCoreApplication::translate("SystemView", "%1 version %2")
                          .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
    writer.setResolution(72);

    const QRectF box = root.instancesAndLinksBoundingBox(MARGIN);
    const double width = std::max(0.0, box.width());
    const double height = std::max(0.0, box.height());

    // The page: the smallest paper of A4 to A0 that holds the drawing at its own size (a point per
    // unit, as the view shows it at 100 %), turned to its shape; a larger drawing is drawn smaller
    // on A0. (Content that groups show scaled down keeps its detail: the page is vector.)
    const double widthMm = width * POINTS_TO_MILLIMETERS;
    const double heightMm = height * POINTS_TO_MILLIMETERS;
    QPageSize pageSize =
        ArbeloUtils::findBestPaperSizeInPortraitMode(std::min(widthMm, heightMm), std::max(widthMm, heightMm),
                                                     PDF_PAGE_MARGIN)
            .first;
    const QSizeF largest = QPageSize::size(QPageSize::A0, QPageSize::Millimeter);
    if (pageSize.size(QPageSize::Millimeter).width() > largest.width() + 1e-6)
        pageSize = QPageSize(QPageSize::A0);
    const QPageLayout layout(pageSize, width >= height ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(PDF_PAGE_MARGIN, PDF_PAGE_MARGIN, PDF_PAGE_MARGIN, PDF_PAGE_MARGIN),
                             QPageLayout::Point, QMarginsF(0, 0, 0, 0));
    writer.setPageLayout(layout);

    const QRectF printableMm = writer.pageLayout().paintRect(QPageLayout::Millimeter);
    const QRect printablePoints = writer.pageLayout().paintRectPoints();
    const double widthRatio = widthMm <= 1e-12 ? 1.0 : printableMm.width() / widthMm;
    const double heightRatio = heightMm <= 1e-12 ? 1.0 : printableMm.height() / heightMm;
    // The drawing fills the printable area.
    const double scale = std::min(widthRatio, heightRatio);
    const QPointF offset(std::ceil((printablePoints.width() - width * scale) / 2),
                         std::ceil((printablePoints.height() - height * scale) / 2));

    QPainter painter;
    if (!painter.begin(&writer)) {
        qWarning() << "Can not write PDF to" << targetForMessages;
        return {};
    }
    const QColor window = palette.windowColor();
    if (window != QColor(Qt::white) && window.alpha() > 0)
        painter.setBrush(window);
    else
        painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0, 0, printablePoints.width(), printablePoints.height()));
    painter.setPen(Qt::NoPen);

    painter.save();
    painter.translate(offset);
    painter.scale(scale, scale);
    {
        const ArbeloUtils::GradientPermission gradients(false);
        root.renderToPainter(painter, palette);
    }
    painter.restore();
    if (!painter.end()) {
        qWarning() << "Can not write PDF to" << targetForMessages;
        return {};
    }
    return bytes;
}

bool SystemViewExport::savePDF(const QByteArray& pdf, const QString& targetPath)
{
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
    generator.setResolution(72);

    double zoom = root.maximumZoomLevel();
    const QRectF box = root.instancesAndLinksBoundingBox(MARGIN);
    QSizeF size(std::ceil(box.width() * zoom), std::ceil(box.height() * zoom));
    if (size.width() > SVG_MAXIMUM_SIDE || size.height() > SVG_MAXIMUM_SIDE) {
        qWarning() << "System view" << viewName << "is too large to be exported as SVG. It will be scaled down to fit within"
                   << SVG_MAXIMUM_SIDE << "pixels.";
        const double widthRatio = size.width() <= 1e-12 ? 1.0 : SVG_MAXIMUM_SIDE / size.width();
        const double heightRatio = size.height() <= 1e-12 ? 1.0 : SVG_MAXIMUM_SIDE / size.height();
        zoom *= std::min(widthRatio, heightRatio);
        size = QSizeF(std::min<double>(SVG_MAXIMUM_SIDE, std::ceil(box.width() * zoom)),
                      std::min<double>(SVG_MAXIMUM_SIDE, std::ceil(box.height() * zoom)));
    }
    const QSize pixels = size.toSize();
    generator.setSize(pixels);
    generator.setViewBox(QRect(QPoint(0, 0), pixels));

    QPainter painter;
    if (!painter.begin(&generator)) {
        qWarning() << "Can not write SVG to" << targetForMessages;
        return {};
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    painter.setFont(font);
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
    painter.end();
    return bytes;
}

bool SystemViewExport::saveSVG(const QByteArray& svg, const QString& filePath)
{
    if (svg.isEmpty())
        return false;
    QByteArray document = svg;
    const bool embedded = embedFonts(document, filePath);
    if (!writeAtomically(document, filePath)) {
        qWarning() << "Could not open SVG file" << filePath << "to save modified SVG with @font-face";
        return false;
    }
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
    const QByteArray svg = renderSVG(root, viewName, palette, filePath);
    return QtConcurrent::run(QThreadPool::globalInstance(), [svg, filePath] { return saveSVG(svg, filePath); });
}

bool SystemViewExport::embedFonts(QByteArray& svg, const QString& filePathForMessages)
{
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(svg, &error, &line, &column)) {
        qWarning() << "Failed to parse SVG file" << filePathForMessages << "to add @font-face:" << error << "at line"
                   << line << "column" << column;
        return false;
    }
    QString style;
    for (const EmbeddedFont& font : EMBEDDED_FONTS) {
        style += createFontFace(QString::fromLatin1(font.family), QString::fromLatin1(font.file),
                                QString::fromLatin1(font.weight), QString::fromLatin1(font.style));
    }

    QDomElement root = document.documentElement();
    QDomElement defs = root.elementsByTagName(QStringLiteral("defs")).item(0).toElement();
    if (defs.isNull()) {
        defs = document.createElement(QStringLiteral("defs"));
        root.insertBefore(defs, root.firstChild());
    }
    QDomElement styleElement;
    for (QDomNode node = defs.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.toElement().tagName() == QLatin1String("style")) {
            styleElement = node.toElement();
            break;
        }
    }
    if (styleElement.isNull()) {
        styleElement = document.createElement(QStringLiteral("style"));
        styleElement.setAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
        styleElement.appendChild(document.createCDATASection(style));
        defs.appendChild(styleElement);
    } else {
        // The rules already there stay, in one section with the fonts after them.
        const QString existing = existingStyleText(svg);
        while (styleElement.hasChildNodes())
            styleElement.removeChild(styleElement.firstChild());
        styleElement.appendChild(document.createCDATASection(existing + QLatin1Char('\n') + style));
    }

    QByteArray output;
    QTextStream stream(&output);
    document.save(stream, 2);
    stream.flush();
    svg = output;
    return true;
}

QString SystemViewExport::createFontFace(const QString& family, const QString& fontFile, const QString& weight,
                                         const QString& style)
{
    QFile file(fontFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Could not open font file:" << fontFile;
        return {};
    }
    const QByteArray base64 = file.readAll().toBase64();
    const QString suffix = QFileInfo(fontFile).suffix().toLower();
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
    return QStringLiteral("@font-face { font-family: '%1'; src: url(data:%2;base64,%3) format('%4'); font-weight: %5; "
                          "font-style: %6; }")
        .arg(family, mime, QString::fromLatin1(base64), format, weight, style);
}
