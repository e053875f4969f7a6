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

// The start folder of the system dialogs, repaired when it is gone.
QString systemsDialogFolder(const QString& fallback)
{
    ArbeloSettings* settings = ArbeloSettings::instance();
    settings->setlastSystemsDirPathUsed(Arbelo::repairedFolder(settings->lastSystemsDirPathUsed(), fallback));
    return settings->lastSystemsDirPathUsed();
}
} // namespace

QJsonDocument Arbelo::_convertSysMLV2(const QString& filePath)
{
    qInfo().noquote() << "Opening file" << filePath;
    bool converted = false;
    QString message;
    // Blocks until the converter ends or is stopped at its time limit.
    const QByteArray content = SysMLV2::instance()->convertSysMLV2ToArbelo(filePath, &converted, &message);
    if (!converted) {
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("Failed to read file content"), message, false);
        return {};
    }
    // What the converter wrote is read within the bounds of any system file.
    QList<JsonDocumentError> errors;
    const QJsonDocument json = SystemDocumentFile::parseBounded(content, filePath, errors);
    if (json.isNull())
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("Invalid JSON"), errors.isEmpty() ? QString() : errors.constFirst().message(),
                                          true);
    return json;
}

void Arbelo::_onImportSysMLV2()
{
    const QString filePath = QFileDialog::getOpenFileName(nullptr, tr("Import SysML v2 model"),
                                                          systemsDialogFolder(systemsDirectoryPath()), sysmlFilter(),
                                                          nullptr, QFileDialog::DontUseNativeDialog);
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
        _importConvertedSysMLV2(filePath, x, y);
        Analytics::instance()->trackEvent(Analytics::GENERAL_CATEGORY, IMPORT_EVENT, QString(), 0);
    });
}

void Arbelo::_importConvertedSysMLV2(const QString& filePath, double x, double y)
{
    const QJsonDocument json = _convertSysMLV2(filePath);
    if (!json.isNull())
        _importJsonOfFile(json, filePath, x, y);
}

void Arbelo::_importSysMLV2Urls(const QList<QUrl>& urls, double x, double y)
{
    // One busy period and one analytics event for the whole drop; each model is its own undo step,
    // all at the drop's position.
    _deferDocumentOperation([this, urls, x, y] {
        for (const QUrl& url : urls) {
            if (SysMLV2::instance()->canOpenUrl(url))
                _importConvertedSysMLV2(url.toLocalFile(), x, y);
        }
        Analytics::instance()->trackEvent(Analytics::GENERAL_CATEGORY, IMPORT_EVENT, QString(), 0);
    });
}

bool Arbelo::openSysMLV2WithDialog()
{
    const QString filePath = QFileDialog::getOpenFileName(nullptr, tr("Open a SysML v2 model"),
                                                          systemsDialogFolder(systemsDirectoryPath()), sysmlFilter(),
                                                          nullptr, QFileDialog::DontUseNativeDialog);
    if (filePath.isEmpty())
        return false;
    ArbeloSettings::instance()->setlastSystemsDirPathUsed(QFileInfo(filePath).absolutePath());
    return openSysMLV2File(filePath);
}

bool Arbelo::openSysMLV2File(const QString& filePath)
{
    if (!QFileInfo(filePath).isFile()) {
        ArbeloSettings::instance()->removeInvalidRecentFiles();
        Q_EMIT openFileErrorPopup(tr("Can not open '%1'").arg(filePath), tr("File does not exist"));
        return false;
    }
    // A failed conversion leaves the open document as it was.
    const QJsonDocument json = _convertSysMLV2(filePath);
    if (json.isNull())
        return false;
    QList<JsonDocumentError> errors;
    SystemDocument* document = SystemDocumentFile::fromJson(json, errors, QString());
    const QStringList messages = _numberedErrors(errors);
    if (document == nullptr) {
        newSystem();
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("Failed to parse file"), messages.join(QStringLiteral("\n\n")), true);
        return false;
    }
    // No file: a save asks for one instead of writing over the model.
    _setDocument(document, QString());
    SystemDocumentHandler::instance()->setDocumentName(QFileInfo(filePath).completeBaseName());
    SystemDocumentHandler::instance()->resetChangesCount();
    ArbeloSettings::instance()->addRecentFile(QFileInfo(filePath).absoluteFilePath());
    if (!messages.isEmpty()) {
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("File opened with errors and/or warnings"),
                                          messages.join(QStringLiteral("\n\n")), true);
    }
    Q_EMIT systemDocumentOpened();
    return true;
}
