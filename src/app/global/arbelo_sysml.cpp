// SysML v2 models: converted by the SysML converter (a child process with a time limit, writing
// into a private temporary folder), then imported into the open document or opened in its place.
#include "global/arbelo.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtDebug>


#include "document/format/systemdocumentfile.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/analytics.h"
#include "global/arbelosettings.h"
#include "visure/sysmlv2.h"

namespace {
const QString IMPORT_EVENT = QStringLiteral("Import SysML v2");

QString sysmlFilter()
{
    return Arbelo::tr("SysML V2 (*.%1)").arg(SysMLV2::FILE_EXTENSION);
}

} // namespace

void Arbelo::_onImportSysMLV2()
{
    _resetLastSystemsDirPathUsedIfNotExist();
    const QString filePath = QFileDialog::getOpenFileName(nullptr, tr("Import SysML v2 model"),
                                                          ArbeloSettings::instance()->lastSystemsDirPathUsed(),
                                                          sysmlFilter());
    if (filePath.isEmpty())
        return;
    ArbeloSettings::instance()->setlastSystemsDirPathUsed(QFileInfo(filePath).absolutePath());
    importSysMLV2File(filePath, NO_POSITION, NO_POSITION);
}

void Arbelo::importSysMLV2File(const QString& filePath, double x, double y)
{
    const QFileInfo info(filePath);
    if (!info.exists()) {
        Q_EMIT openFileErrorPopup(tr("Can not import '%1'").arg(filePath), tr("File does not exist"));
        return;
    }
    if (!info.isFile() || !SysMLV2::instance()->canOpenFileExension(info.suffix().toLower())) {
        Q_EMIT openFileErrorPopup(tr("Can not import '%1'").arg(filePath), tr("File type is not supported"));
        return;
    }
    // A SysML import leaves the editor's agent connected.
    _deferDocumentOperation([this, filePath, x, y] {
        _loadSystemFromFile(SystemFileFormat::SYSML_V2, filePath, false, false, false, QString(), x, y);
        Analytics::instance()->trackEvent(Analytics::GENERAL_CATEGORY, IMPORT_EVENT, QString(), 0);
    });
}

void Arbelo::_importSysMLV2Urls(const QList<QUrl>& urls, double x, double y)
{
    // One busy period and one analytics event for the whole drop; each model is its own undo step,
    // all at the drop's position.
    _deferDocumentOperation([this, urls, x, y] {
        for (const QUrl& url : urls) {
            if (SysMLV2::instance()->canOpenUrl(url))
                _loadSystemFromFile(SystemFileFormat::SYSML_V2, url.toLocalFile(), false, false, false, QString(), x, y);
        }
        Analytics::instance()->trackEvent(Analytics::GENERAL_CATEGORY, IMPORT_EVENT, QString(), 0);
    });
}

void Arbelo::_onOpenSysMLV2()
{
    _openWithDialog(tr("Open a SysML v2 model"), sysmlFilter());
}
