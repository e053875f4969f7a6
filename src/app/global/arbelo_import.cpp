// Content added to the open document: a system file into the current view, an agent's
// definition as a library class, a system JSON received through the "importSystem" service.
#include "global/arbelo.h"

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>
#include <QtDebug>

#include <cmath>

#include "document/format/systemdocumentfile.h"
#include "document/system/class.h"
#include "document/system/library.h"
#include "document/system/script.h"
#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbelosettings.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "global/ruvideviinterface.h"
#include "global/networkconfiguration.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"

namespace {
// Gives the event loop time to show the busy state before the operation occupies the GUI thread.
constexpr int DEFERRED_OPERATION_DELAY_MS = 50;
const QString SERVICE_TITLE = QStringLiteral("'importSystem' service call");
// Counted in QString characters, not in bytes of the received text. It limits what the popups
// show, not what is parsed.
constexpr qsizetype SHOWN_SERVICE_JSON_LIMIT = 2048;

} // namespace

// Also writes every message to the log, so calling it twice for one list logs it twice. An empty
// list gives an empty result and logs nothing.
QStringList Arbelo::_numberedErrors(const QList<JsonDocumentError>& errors)
{
    QStringList messages;
    if (!errors.isEmpty())
        qWarning() << "There are parsing errors and warnings:";
    for (qsizetype i = 0; i < errors.size(); ++i) {
        qWarning().noquote() << " -" << errors.at(i).message();
        // The number is filled in first and the message last, so a "%1" inside the message text is
        // not taken for a marker.
        messages << QStringLiteral("%1) %2").arg(i + 1).arg(errors.at(i).message());
    }
    return messages;
}

void Arbelo::_setupImports()
{
    // Queued, so the code that emits the signal gets control back before a file dialog opens and
    // blocks.
    connect(this, &Arbelo::importSystem, this, &Arbelo::_onImportSystem, Qt::QueuedConnection);
    connect(this, &Arbelo::importSysMLV2, this, &Arbelo::_onImportSysMLV2, Qt::QueuedConnection);
    connect(this, &Arbelo::importAgentDefinition, this, &Arbelo::_onImportAgentDefinition, Qt::QueuedConnection);
}

// The operation runs after the caller has returned, so whatever it needs must be captured by
// value. With this object as the timer's context, it does not run once Arbelo is destroyed.
void Arbelo::_deferDocumentOperation(std::function<void()> operation)
{
    _setisBusy(true);
    QTimer::singleShot(DEFERRED_OPERATION_DELAY_MS, this, [this, operation] {
        operation();
        // Cleared after the operation has returned, so the busy state covers the wait and the
        // work.
        _setisBusy(false);
    });
}

// Notifies on a real change alone; setting the same value again emits nothing.
void Arbelo::_setisBusy(bool value)
{
    if (_isBusy != value) {
        _isBusy = value;
        Q_EMIT isBusyChanged();
    }
}

void Arbelo::_onImportSystem()
{
    _resetLastSystemsDirPathUsedIfNotExist();
    ArbeloSettings* settings = ArbeloSettings::instance();
    const QString filePath = QFileDialog::getOpenFileName(nullptr, tr("Import a system"), settings->lastSystemsDirPathUsed(),
                                                          tr("System (*.%1)").arg(SYSTEM_FILE_EXTENSION));
    if (filePath.isEmpty())
        return;
    // Stored before the import starts, so the next dialog opens in this folder even if the file
    // turns out to be unusable.
    settings->setlastSystemsDirPathUsed(QFileInfo(filePath).absolutePath());
    importFile(filePath);
}

// The path checks run at once and report by popup; loading is deferred, so returning from here
// does not mean the file has been imported.
void Arbelo::importFile(const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists()) {
        Q_EMIT openFileErrorPopup(tr("Can not import '%1'").arg(filePath), tr("File does not exist"));
        return;
    }
    // suffix() is what follows the last dot: "plant.old.txt" is judged by "txt".
    if (info.suffix().toLower() != SYSTEM_FILE_EXTENSION) {
        Q_EMIT openFileErrorPopup(tr("Can not import '%1'").arg(filePath), tr("File type is not supported"));
        return;
    }
    // (A system import stops the editor's agent when it runs.)
    _deferDocumentOperation([this, filePath] {
        _loadSystemFromFile(SystemFileFormat::SYSTEM, filePath, false, false, true, QString(), NO_POSITION, NO_POSITION);
    });
}

// Imports JSON that has already been parsed, at a window position, and reports to the user itself.
// The returned value tells the caller whether content was added.
bool Arbelo::_importJsonOfFile(const QJsonDocument& json, const QString& filePath, double x, double y)
{
    // The open document's own file brings no library a second time.
    const bool importLibrary = QFileInfo(filePath).absoluteFilePath() != _currentSystemFilePath;
    // Filled by the import even when it succeeds, since warnings arrive in the same list as
    // errors.
    QList<JsonDocumentError> errors;
    // (A converted SysML model is a system JSON.)
    const bool ok = _importSystemFromJson(SystemFileFormat::SYSTEM, json, QFileInfo(filePath).completeBaseName(),
                                          importLibrary, true, true, &errors, x, y);
    const QStringList messages = _numberedErrors(errors);
    if (ok) {
        // Called on success alone. The popup's last argument depends on the import's own messages,
        // so it is false when there is nothing but conversion warnings to tell.
        if (const QStringList told = _withConversionWarnings(messages); !told.isEmpty())
            Q_EMIT openDetailedFileErrorPopup(filePath, tr("File imported with errors and/or warnings"),
                                              told.join(QStringLiteral("\n\n")), !messages.isEmpty());
        Q_EMIT systemDocumentOpened();
    } else {
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("Failed to parse file"), messages.join(QStringLiteral("\n\n")), true);
    }
    return ok;
}

// Common path of the file and service imports. It shows no popup: failures go into the caller's
// list, which may be null, and the caller decides how to tell them.
bool Arbelo::_importSystemFromJson(SystemFileFormat format, const QJsonDocument& json, const QString& name,
                                   bool importLibrary, bool undoable, bool ensureVisible,
                                   QList<JsonDocumentError>* errors, double x, double y)
{
    if (format != SystemFileFormat::SYSTEM) {
        if (errors)
            errors->append(JsonDocumentError(QStringLiteral("Unsupported JSON format")));
        return false;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemDocument* document = handler->document();
    SystemView* view = document ? document->currentSystemView() : nullptr;
    if (view == nullptr) {
        if (errors)
            errors->append(JsonDocumentError(QStringLiteral("There is no system view to import into")));
        return false;
    }
    // A null group stands for the view's root; it stays null unless a drop position is given.
    SystemViewBaseGroupInstance* group = nullptr;
    QPointF position;
    // One missing coordinate is enough to drop the position and use the default place.
    if (std::isnan(x) || std::isnan(y)) {
        // Right of the view's content, top-aligned, at its root.
        const QRectF box = view->boundingBox();
        // For content at left 100, top 20 and 400 wide, the import lands at (550, 20), which
        // leaves a gap of 50. A view without content gives a null box, and the import starts at
        // the origin.
        position = box.isNull() ? QPointF(0, 0) : QPointF(box.left() + box.width() + 50, box.top());
    } else {
        // Group and position have to come from the same call, as the position is relative to that
        // group. The filter is chosen from the JSON, since its content decides which groups can
        // take it.
        std::tie(group, position) = SystemViewManager::instance()->getParentGroupAndRelativePositionAtWindowPosition(
            QPointF(x, y), handler->parentGroupFilterForSystemJson(json));
    }
    return handler->createInstanceWithContentOfSystemJson(json, false, name, group, position, importLibrary, undoable,
                                                          ensureVisible, errors);
}

void Arbelo::_onImportAgentDefinition()
{
    QString folder = _lastDefinitionsDirPathUsed;
    // Without a remembered folder the dialog starts in the systems folder, or in the user's
    // documents when that does not exist.
    if (folder.isEmpty())
        folder = QFileInfo(systemsDirectoryPath()).isDir() ? systemsDirectoryPath()
                                                           : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString filePath =
        QFileDialog::getOpenFileName(nullptr, tr("Import an agent definition"), folder, tr("Definition (*.ombdefinition *.json)"));
    if (!filePath.isEmpty())
        importAgentDefinitionFile(filePath);
}

// Checks run from the outside in: readable file, valid JSON, object at the root, class name, free
// place in the library. The library is touched after the last of them, so a refused file leaves it
// unchanged.
void Arbelo::importAgentDefinitionFile(const QString& filePath)
{
    bool ok = false;
    QString error;
    const QByteArray content = ArbeloUtils::getContentOfUnsafeFile(filePath, &ok, &error);
    if (!ok) {
        Q_EMIT openFileErrorPopup(tr("Failed to open file '%1'").arg(filePath), error);
        return;
    }
    QList<JsonDocumentError> parseErrors;
    // A null document is the sign of failure. The error list may still be empty then, which is why
    // it is tested before its first entry is read.
    const QJsonDocument json = SystemDocumentFile::parseBounded(content, filePath, parseErrors);
    if (json.isNull()) {
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("Failed to parse JSON"),
                                          parseErrors.isEmpty() ? QString() : parseErrors.constFirst().message(), true);
        return;
    }
    if (!json.isObject()) {
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("JSON is invalid"), tr("Root must be an object"), true);
        return;
    }
    QJsonObject definition = json.object();
    // Two layouts are accepted: the definition itself at the root, or a root object that holds it
    // under "definition". From here on both are handled alike.
    if (definition.contains(QStringLiteral("definition"))) {
        if (!definition.value(QStringLiteral("definition")).isObject()) {
            Q_EMIT openDetailedFileErrorPopup(filePath, tr("JSON is invalid"),
                                              QStringLiteral("'definition' value must be a JSON object"), true);
            return;
        }
        definition = definition.value(QStringLiteral("definition")).toObject();
    }
    const auto [package, className] = Class::getPackageAndClassFromRuvideviDefinition(definition);
    if (className.isEmpty()) {
        // A missing package is allowed and means the root package; a missing class name is not,
        // because the class could not be found or created by it.
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("JSON is invalid"), tr("Class does not have a name"), true);
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    Library* library = handler->document() ? handler->document()->library() : nullptr;
    if (library == nullptr) {
        qWarning() << "No library to import the agent definition into";
        return;
    }
    // Package and name together identify a class, so the same name in another package does not
    // count as a duplicate.
    if (library->getClassWithPackageAndName(package, className) != nullptr) {
        Q_EMIT openFileErrorPopup(tr("Failed to import agent definition from '%1'").arg(filePath),
                                  package.isEmpty() ? tr("A class named %1 already exists in the root package").arg(className)
                                                    : tr("A class named %1 already exists in package %2").arg(className, package));
        return;
    }
    QStringList messages;
    // The new class is shown in the library extension; when none was created there is nothing to
    // open, and the messages tell why.
    if (Class* created = handler->createClassWithRuvideviDefinition(definition, &messages))
        PluginManager::instance()->openExtensionWith(ReservedExtensions::LIBRARY, created, {}, false);
    if (!messages.isEmpty())
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("Failed to load agent definition"), messages.join(QLatin1Char('\n')), true);
}

// Returns to the service before anything is parsed. Both strings are copied into the deferred
// operation, as the references may no longer be valid when it runs.
void Arbelo::_onImportSystemServiceCalled(const QString& name, const QString& json)
{
    _deferDocumentOperation([this, name, json] { _importSystemFromServiceCall(name, json); });
}

void Arbelo::_importSystemFromServiceCall(const QString& name, const QString& json)
{
    // Any peer may call the service: the same bounds as for files. The popups show the start of
    // what was received (a popup laying out megabytes of text would stall the window).
    const QString shown = json.size() <= SHOWN_SERVICE_JSON_LIMIT
                              ? json
                              : json.left(SHOWN_SERVICE_JSON_LIMIT)
                                    + tr("\n... (%1 more characters)").arg(json.size() - SHOWN_SERVICE_JSON_LIMIT);
    // The list serves both stages: parsing fills it first, and the import appends to it
    // afterwards.
    QList<JsonDocumentError> errors;
    const QJsonDocument parsed = SystemDocumentFile::parseBounded(json.toUtf8(), SERVICE_TITLE, errors);
    if (parsed.isNull()) {
        // Both texts go into one arg() call, which replaces the markers in a single pass. With
        // chained calls, a "%2" inside an error message would be replaced by the received JSON.
        Q_EMIT openDetailedFileErrorPopup(SERVICE_TITLE, tr("Invalid JSON"),
                                          tr("%1\n\nReceived JSON:\n%2").arg(_numberedErrors(errors).join(QStringLiteral("\n\n")), shown),
                                          false);
        return;
    }
    // The scripts the library held before: a peer's scripts must not run on their own.
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    Library* library = document ? document->library() : nullptr;
    // Kept as a separate list, so that scripts added by the import do not show up in it and the
    // comparison below can find them.
    const QList<Script*> scriptsBefore = library ? library->scriptsList() : QList<Script*>();
    // Switched back on right after the import, whether it succeeded or not; an early return
    // between the two calls would leave the animation off.
    _setAppearAnimation(false);
    const bool ok = _importSystemFromJson(SystemFileFormat::SYSTEM, parsed, name, true, false, false, &errors,
                                          NO_POSITION, NO_POSITION);
    _setAppearAnimation(true);
    const QString messages = _numberedErrors(errors).join(QStringLiteral("\n\n"));
    // The library pointer was read before the import. It is used again only if the same document
    // is still open, since otherwise it could belong to a document that is gone.
    if (ok && library != nullptr && SystemDocumentHandler::instance()->document() == document) {
        const QList<Script*>& scriptsAfter = library->scriptsList();
        const bool peerScripts = std::any_of(scriptsAfter.cbegin(), scriptsAfter.cend(),
                                             [&](Script* script) { return !scriptsBefore.contains(script); });
        // A script is new when its pointer was not in the earlier list. An import without scripts
        // leaves the permission as it was.
        if (peerScripts && document->property(SCRIPT_TOOLS_ALLOWED_PROPERTY).toBool()) {
            // The property belongs to the whole document, so the script tools that were there
            // before the import stop starting scripts too.
            document->setProperty(SCRIPT_TOOLS_ALLOWED_PROPERTY, false);
            qWarning().noquote() << QStringLiteral("A peer imported scripts into the document ('importSystem', %1): its "
                                                   "script tools start no script until the document is opened again")
                                        .arg(name);
        }
    }
    if (ok) {
        if (!messages.isEmpty()) {
            SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
            Q_EMIT openDetailedFileErrorPopup(SERVICE_TITLE, tr("There are parsing errors and warnings"),
                                              tr("%1\n\nReceived JSON:\n%2").arg(messages, shown), false);
        }
        Q_EMIT systemDocumentOpened();
    } else {
        Q_EMIT openDetailedFileErrorPopup(SERVICE_TITLE, tr("Failed to parse JSON"),
                                          tr("%1\n\nReceived JSON:\n%2").arg(messages, shown), false);
    }
}
