// Pictures of the current system view: PDF or SVG, in the dark or the light colours. The drawing
// is made on the GUI thread (it reads the live view), the file is written on Qt's thread pool.
// Also the folder and the usage events of the window's snapshots.
#include "global/arbelo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtDebug>

#include "document/system/systemview.h"
#include "document/system/systemviewexport.h"
#include "document/system/systemviewthemepalette.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/analytics.h"
#include "global/arbelosettings.h"
#include "utils/ZkUtils.h"

// What one picture format needs.
struct ExportFormat
{
    const char* name;      // "PDF", "SVG"
    const char* extension; // ".pdf", ".svg"
    // Caption and filter hold the untranslated text. It is marked under the "Arbelo" context and
    // goes through tr() when the dialog opens, so the context has to stay that of the class.
    const char* caption;
    const char* filter;
    // Takes the root instance, the view's name, the chosen path and the palette, and returns a
    // future that tells whether the export succeeded.
    QFuture<bool> (*run)(const SystemViewRootInstance&, const QString&, const QString&, const SystemViewThemePalette&);
};

namespace {

// _exportCurrentSystemView() recognises PDF by the address of this object, so it has to be passed
// on by reference; a copy would be handled as another format.
const ExportFormat PDF_FORMAT = {"PDF", ".pdf", QT_TRANSLATE_NOOP("Arbelo", "Export PDF"),
                                 QT_TRANSLATE_NOOP("Arbelo", "PDF (*.pdf)"), &SystemViewExport::exportAsPDFInBackground};
const ExportFormat SVG_FORMAT = {"SVG", ".svg", QT_TRANSLATE_NOOP("Arbelo", "Export SVG"),
                                 QT_TRANSLATE_NOOP("Arbelo", "svg (*.svg)"), &SystemViewExport::exportAsSVGInBackground};

} // namespace

void Arbelo::_onExportCurrentSystemViewAsPDF(SystemViewThemePalette* palette)
{
    _exportCurrentSystemView(PDF_FORMAT, palette);
}

void Arbelo::_onExportCurrentSystemViewAsSVG(SystemViewThemePalette* palette)
{
    _exportCurrentSystemView(SVG_FORMAT, palette);
}

QString Arbelo::snapshotsDirectory() const
{
    return ArbeloSettings::instance()->ruvideviSubdirectoryPath(QStringLiteral("snapshots"), false);
}

QString Arbelo::defaultExportDirPath() const
{
    return ArbeloSettings::instance()->ruvideviDirectoryPath();
}

// Keeps the export dialog from starting in a folder that has been deleted or unmounted since. When
// the stored folder already is the default one, its existence is not tested, as the reset would
// change nothing.
void Arbelo::_resetLastExportDirPathUsedIfNotExist()
{
    ArbeloSettings* settings = ArbeloSettings::instance();
    const QString folder = settings->lastExportDirPathUsed();
    const QString fallback = defaultExportDirPath();
    if (folder.isEmpty() || (folder != fallback && !QFileInfo(folder).isDir()))
        settings->setlastExportDirPathUsed(fallback);
}

// Runs on the GUI thread up to the start of the export, and the save dialog blocks in between. The
// outcome arrives later, in the watcher's handler.
void Arbelo::_exportCurrentSystemView(const ExportFormat& format, SystemViewThemePalette* palette)
{
    if (!palette) {
        qWarning() << "Can not export" << format.name << "without a palette";
        return;
    }
    _resetLastExportDirPathUsedIfNotExist();
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    SystemView* view = document ? document->currentSystemView() : nullptr;
    if (!view) {
        qWarning() << "Can not export" << format.name << "without a system view";
        return;
    }
    // An unnamed view takes the document's name for the proposed file.
    QString name = view->name();
    if (name.isEmpty())
        name = document->name();
    // The extension is added first, so the name is cleaned as a whole: a view "Pump" is proposed
    // as "Pump.pdf" or "Pump.svg".
    name = ZkUtils::sanitizeFilenameForCrossPlatform(name + QLatin1String(format.extension), QStringLiteral("_"), true);
    const QString proposed = QDir(ArbeloSettings::instance()->lastExportDirPathUsed()).filePath(name);
    const QString filePath = QFileDialog::getSaveFileName(nullptr, tr(format.caption), proposed, tr(format.filter));
    // An empty path means the dialog was cancelled; the stored folder then stays as it was.
    if (filePath.isEmpty())
        return;
    ArbeloSettings::instance()->setlastExportDirPathUsed(QFileInfo(filePath).absolutePath());

    // Drawn now, from the view as it stands; written on the pool (a PDF's name ends with ".pdf").
    const QString formatName = QString::fromLatin1(format.name);
    // Used for the log message alone; the export itself gets the path as chosen.
    const QString written = &format == &PDF_FORMAT ? SystemViewExport::pdfTargetPath(filePath) : filePath;
    auto* watcher = new QFutureWatcher<bool>(this);
    // Connected before setFuture(), so an export that ends at once is not missed. The captures are
    // copies because this method has returned by the time the handler runs.
    connect(watcher, &QFutureWatcher<bool>::finished, this, [watcher, written, formatName] {
        const bool ok = watcher->result();
        if (ok)
            qInfo() << qPrintable(QStringLiteral("Export as %1 completed successfully - file path:").arg(formatName))
                    << written;
        else
            qWarning() << qPrintable(QStringLiteral("Export as %1 failed").arg(formatName));
        // The watcher is still emitting its signal here, so it is deleted later, from the event
        // loop.
        watcher->deleteLater();
        // Failed exports are counted as well as successful ones.
        Analytics::instance()->trackEvent(Analytics::GENERAL_CATEGORY,
                                          QStringLiteral("Export current system view as %1").arg(formatName), QString(), 0);
    });
    watcher->setFuture(format.run(*view->rootInstance(), view->name(), filePath, *palette));
}
