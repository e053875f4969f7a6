#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

class SystemViewRootInstance;
class SystemViewThemePalette;

// PDF and SVG export of a system view. Drawing reads the view's items, so it runs on the GUI
// thread and produces the document in memory; saving it (font embedding for SVG, writing a
// temporary file next to the target and renaming it over the target) reads nothing of the view
// and may run on any thread.
class SystemViewExport
{
public:
    static constexpr double MARGIN = 10;
    static constexpr double POINTS_TO_MILLIMETERS = 0.35277777777777775;
    static constexpr double PDF_PAGE_MARGIN = 25.4;
    static constexpr int SVG_MAXIMUM_SIDE = 16384;

    // The file a PDF export writes: the path, with ".pdf" appended unless it ends with it.
    static QString pdfTargetPath(const QString& filePath);

    // GUI thread: one page, the smallest paper (A4 to A0, then two and four times A0's sides) that
    // holds the drawing at the view's maximum zoom level within the page margins, turned to the
    // drawing's shape, the drawing scaled to fill its printable area. Empty on failure.
    static QByteArray renderPDF(const SystemViewRootInstance& root, const QString& viewName,
                                const SystemViewThemePalette& palette, const QString& targetForMessages);
    // GUI thread: the drawing at its maximum zoom level, at most 16384 pixels a side. Empty on
    // failure.
    static QByteArray renderSVG(const SystemViewRootInstance& root, const QString& viewName,
                                const SystemViewThemePalette& palette, const QString& targetForMessages);

    // Any thread: replaces the target by the bytes, or leaves it as it was.
    static bool savePDF(const QByteArray& pdf, const QString& targetPath);
    // Any thread: embeds the fonts and saves; when the SVG cannot be post-processed, the plain
    // SVG is saved and the result is false.
    static bool saveSVG(const QByteArray& svg, const QString& filePath);

    // Both steps on the calling thread (the GUI thread).
    static bool exportAsPDF(const SystemViewRootInstance& root, const QString& viewName, const QString& filePath,
                            const SystemViewThemePalette& palette);
    static bool exportAsSVG(const SystemViewRootInstance& root, const QString& viewName, const QString& filePath,
                            const SystemViewThemePalette& palette);
    // Drawing now on the calling (GUI) thread, saving on Qt's global thread pool.
    static QFuture<bool> exportAsPDFInBackground(const SystemViewRootInstance& root, const QString& viewName,
                                                 const QString& filePath, const SystemViewThemePalette& palette);
    static QFuture<bool> exportAsSVGInBackground(const SystemViewRootInstance& root, const QString& viewName,
                                                 const QString& filePath, const SystemViewThemePalette& palette);

    // The fonts of the drawing as @font-face rules added to the SVG's style; false when the SVG
    // cannot be parsed (the bytes are then unchanged).
    static bool embedFonts(QByteArray& svg, const QString& filePathForMessages);
    // The fonts of the drawing (the same files as the @font-face rules), made known to the font
    // database once per process with the resources' other fonts (ApplicationFonts); any thread.
    // The drawing's families that could be loaded.
    static QStringList registerFonts();
};
