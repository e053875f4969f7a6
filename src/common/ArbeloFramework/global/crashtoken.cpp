#include "global/crashtoken.h"
#include "global/signalsafe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QUuid>
#include <QStandardPaths>
#include <QtDebug>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "utils/ZkUtils.h"

namespace {
const QString CRASHTOKEN_DIRECTORY = QStringLiteral("crash");
const QString CRASHTOKEN_FILENAME = QStringLiteral("crash.json");
const QString CRASHTOKEN_JSON_KEY_DATETIME = QStringLiteral("datetime");
const QString CRASHTOKEN_JSON_KEY_SYSTEM = QStringLiteral("system");
const QString CRASHTOKEN_JSON_KEY_SYSTEM_HAD_UNSAVED_CHANGES = QStringLiteral("had_unsaved_changes");
const QString CRASHTOKEN_JSON_KEY_SYSTEM_FILEPATH = QStringLiteral("file");
const QString CRASHTOKEN_JSON_KEY_SYSTEM_SYSTEMVIEW_NAME = QStringLiteral("systemview_name");
const QString SYSTEM_FILE_EXTENSION = QStringLiteral(".ombsystem");

// Same length as the date and time that replaces it ("yyyy-MM-ddTHH:mm:ss").
const QString DATETIME_PLACEHOLDER = QStringLiteral("@@@@-@@-@@T@@:@@:@@");

CrashToken::DocumentStateProvider& documentStateProvider()
{
    static CrashToken::DocumentStateProvider s_provider;
    return s_provider;
}

// What the marker holds besides its date, and where it goes.
struct MarkerContent
{
    QString markerPath;
    QString copyPath; // empty when no copy was written
    QJsonObject system;
};

// The copy last written, so that an unchanged document is not written again.
struct LastCopy
{
    QString path;
    QByteArray bytes;
} g_lastCopy;

QString fileNamedBy(const QByteArray& markerText)
{
    return QJsonDocument::fromJson(markerText).object().value(CRASHTOKEN_JSON_KEY_SYSTEM).toObject()
        .value(CRASHTOKEN_JSON_KEY_SYSTEM_FILEPATH).toString();
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file the marker on disk in `folderPath` names, or an empty text.
QString markerFileOnDisk(const QString& folderPath)
{
    return fileNamedBy(fileContent(QDir(folderPath).filePath(CRASHTOKEN_FILENAME)));
}

// This run's marker on disk. While the document has unsaved changes, the marker that a crash
// handler would write is also kept in "<data>/crash-runs/<run>.json", beside a lock held while
// the run lives: a run that ends without a word (SIGKILL, a power cut) leaves it, and the next
// start offers its copy (adoptMarkersOfEndedRuns).
struct RunMarker
{
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<QLockFile> lock;
    QJsonObject written;
} g_run;

QString runsDirectoryPath()
{
    return QStringLiteral("%1/crash-runs").arg(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString ownRunMarkerPath()
{
    return QDir(runsDirectoryPath()).filePath(g_run.id + QStringLiteral(".json"));
}

// The markers of the other runs, live or ended: path and the file each offers.
QList<QPair<QString, QString>> otherRunMarkers()
{
    QList<QPair<QString, QString>> markers;
    const QDir folder(runsDirectoryPath());
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QString path = folder.absoluteFilePath(name);
        if (path != ownRunMarkerPath())
            markers.append({path, fileNamedBy(fileContent(path))});
    }
    return markers;
}

// Every file a marker on disk offers (the crash marker's, and the other runs' copies): none is
// written over or removed by this run.
QSet<QString> filesOfferedOnDisk(const QString& folderPath)
{
    QSet<QString> offered;
    const QString marker = markerFileOnDisk(folderPath);
    if (!marker.isEmpty())
        offered.insert(marker);
    for (const auto& [path, file] : otherRunMarkers()) {
        if (!file.isEmpty())
            offered.insert(file);
    }
    return offered;
}

void writeRunMarker(const QJsonObject& system)
{
    if (system == g_run.written && QFileInfo::exists(ownRunMarkerPath()))
        return;
    if (!QDir().mkpath(runsDirectoryPath()))
        return;
    if (!g_run.lock) {
        // Taken before the marker is there: a marker without its lock is a run's that ended.
        g_run.lock = std::make_unique<QLockFile>(QDir(runsDirectoryPath()).filePath(g_run.id + QStringLiteral(".lock")));
        g_run.lock->setStaleLockTime(0);
        g_run.lock->tryLock(0);
    }
    QJsonObject root;
    root.insert(CRASHTOKEN_JSON_KEY_DATETIME, QDateTime::currentDateTime().toString(Qt::ISODate));
    root.insert(CRASHTOKEN_JSON_KEY_SYSTEM, system);
    QSaveFile file(ownRunMarkerPath());
    if (file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) > 0 && file.commit())
        g_run.written = system;
}

void removeRunMarker()
{
    QFile::remove(ownRunMarkerPath());
    g_run.written = QJsonObject();
}

// Removes a copy this run wrote, unless a marker on disk offers it.
void removeCopy(const QString& copyPath)
{
    if (copyPath.isEmpty() || filesOfferedOnDisk(QFileInfo(copyPath).absolutePath()).contains(copyPath))
        return;
    QFile::remove(copyPath);
    if (g_lastCopy.path == copyPath)
        g_lastCopy = LastCopy();
}

QString lookUpCrashDirectory()
{
    return QStandardPaths::locate(QStandardPaths::AppDataLocation, CRASHTOKEN_DIRECTORY, QStandardPaths::LocateDirectory);
}

// Steps shared by save() and prepare(): checks the document, writes the copy when it has unsaved
// changes, and builds the "system" object. False (with a warning where there is something to
// say) when no marker is to be written.
bool buildMarkerContent(const QString& currentFilePath, MarkerContent* content)
{
    const CrashToken::DocumentStateProvider& provider = documentStateProvider();
    const CrashToken::DocumentState state = provider ? provider() : CrashToken::DocumentState();
    if (!state.hasDocument) {
        qWarning() << "No current system document";
        return false;
    }
    if (!state.hasChanges && currentFilePath.isEmpty())
        return false;

    if (QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).isEmpty()) {
        qWarning() << "Failed to find a writable AppDataLocation";
        return false;
    }
    const QString folderPath = CrashToken::writableCrashDirectoryPath();
    QDir folder(folderPath);
    if (!folder.mkpath(QStringLiteral("."))) {
        qWarning() << "Failed to create directory" << folder.absolutePath();
        return false;
    }

    QString fileToReopen = currentFilePath;
    content->copyPath.clear();
    if (state.hasChanges) {
        // The copy of a crashed run, or of another editor's run, that a marker on disk offers
        // stays as it is.
        QString copyPath = folder.absoluteFilePath(CrashToken::copyFileName(state.name));
        const QSet<QString> offered = filesOfferedOnDisk(folder.absolutePath());
        for (int n = 2; offered.contains(copyPath); ++n)
            copyPath = folder.absoluteFilePath(CrashToken::copyFileName(QStringLiteral("%1 %2").arg(state.name).arg(n)));
        const QByteArray json = state.compactJson ? state.compactJson() : QByteArray();
        // Unchanged since it was last written: left as it is.
        if (json.isEmpty() || copyPath != g_lastCopy.path || json != g_lastCopy.bytes || !QFileInfo::exists(copyPath)) {
            // Written whole beside it, then renamed over it: a crash meanwhile finds the previous copy.
            QSaveFile copy(copyPath);
            if (!copy.open(QIODevice::WriteOnly)) {
                qWarning().nospace() << "Failed to open file " << copyPath << " to save the current system";
                return false;
            }
            // (Nothing to write is a failure too; the earlier copy then stays whole.)
            if (json.isEmpty() || copy.write(json) != json.size() || !copy.commit()) {
                qWarning() << "Failed to save current system in file" << copyPath << "-" << copy.errorString();
                return false;
            }
            g_lastCopy.path = copyPath;
            g_lastCopy.bytes = json;
        }
        fileToReopen = copyPath;
        content->copyPath = copyPath;
    }

    content->markerPath = folder.absoluteFilePath(CRASHTOKEN_FILENAME);
    content->system = QJsonObject();
    content->system.insert(CRASHTOKEN_JSON_KEY_SYSTEM_HAD_UNSAVED_CHANGES, state.hasChanges);
    content->system.insert(CRASHTOKEN_JSON_KEY_SYSTEM_FILEPATH, fileToReopen);
    if (state.hasCurrentSystemView)
        content->system.insert(CRASHTOKEN_JSON_KEY_SYSTEM_SYSTEMVIEW_NAME, state.currentSystemViewName);
    return true;
}

QByteArray markerJson(const QJsonObject& system, const QString& datetime)
{
    QJsonObject root;
    root.insert(CRASHTOKEN_JSON_KEY_DATETIME, datetime);
    root.insert(CRASHTOKEN_JSON_KEY_SYSTEM, system);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// A marker ready to be written from a signal handler. Two slots: prepare() fills the one that is
// not published, then publishes it; a handler reads only the published one.
struct PreparedMarker
{
    bool armed = false;
    QByteArray markerPath; // zero-terminated
    QByteArray before;     // marker text up to the date
    QByteArray after;      // marker text after the date
    long utcOffsetSeconds = 0;
    QString copyPath;
};

PreparedMarker g_slots[2];
std::atomic<int> g_publishedSlot{0};
std::atomic<bool> g_writing{false};

void twoDigits(char* out, int value) noexcept
{
    out[0] = char('0' + (value / 10) % 10);
    out[1] = char('0' + value % 10);
}

// "yyyy-MM-ddTHH:mm:ss" of a count of seconds since 1970 (civil calendar, no library call).
void formatDateTime(long long seconds, char out[19]) noexcept
{
    const SignalSafe::CivilTime time = SignalSafe::civilTime(seconds);
    const int y = int(time.year);
    out[0] = char('0' + (y / 1000) % 10);
    out[1] = char('0' + (y / 100) % 10);
    out[2] = char('0' + (y / 10) % 10);
    out[3] = char('0' + y % 10);
    out[4] = '-';
    twoDigits(out + 5, time.month);
    out[7] = '-';
    twoDigits(out + 8, time.day);
    out[10] = 'T';
    twoDigits(out + 11, time.hour);
    out[13] = ':';
    twoDigits(out + 14, time.minute);
    out[16] = ':';
    twoDigits(out + 17, time.second);
}
} // namespace

void CrashToken::setDocumentStateProvider(DocumentStateProvider provider)
{
    documentStateProvider() = std::move(provider);
}

QString CrashToken::copyFileName(const QString& documentName)
{
    return ZkUtils::sanitizeFilenameForCrossPlatform(documentName + SYSTEM_FILE_EXTENSION);
}

QString CrashToken::writableCrashDirectoryPath()
{
    return QStringLiteral("%1%2%3").arg(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                         QStringLiteral("/"), CRASHTOKEN_DIRECTORY);
}

void CrashToken::save(const QString& currentFilePath)
{
    MarkerContent content;
    if (!buildMarkerContent(currentFilePath, &content))
        return;
    QFile marker(content.markerPath);
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().nospace() << "Failed to open file " << content.markerPath << " to save crash data";
        return;
    }
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    if (marker.write(markerJson(content.system, now)) < 1)
        qWarning() << "Failed to save crash data" << marker.errorString();
    marker.close();
}

bool CrashToken::exists()
{
    const QString folder = lookUpCrashDirectory();
    if (folder.isEmpty())
        return false;
    qInfo() << "Crash data directory" << QDir(folder).absolutePath();
    return QFileInfo::exists(QDir(folder).filePath(CRASHTOKEN_FILENAME));
}

CrashToken::CrashReport* CrashToken::read()
{
    const QString folder = lookUpCrashDirectory();
    if (folder.isEmpty())
        return nullptr;
    QFile marker(QDir(folder).filePath(CRASHTOKEN_FILENAME));
    if (!marker.open(QIODevice::ReadOnly))
        return nullptr;
    const QJsonDocument document = QJsonDocument::fromJson(marker.readAll());
    marker.close();
    if (!document.isObject()) {
        qWarning() << "Root value of JSON structure must be an object";
        return nullptr;
    }
    const QJsonObject root = document.object();

    QDateTime date;
    if (root.contains(CRASHTOKEN_JSON_KEY_DATETIME))
        date = QDateTime::fromString(root.value(CRASHTOKEN_JSON_KEY_DATETIME).toString(), Qt::ISODate);
    if (!root.contains(CRASHTOKEN_JSON_KEY_SYSTEM))
        return nullptr;
    const QJsonValue systemValue = root.value(CRASHTOKEN_JSON_KEY_SYSTEM);
    if (!systemValue.isObject()) {
        qWarning() << CRASHTOKEN_JSON_KEY_SYSTEM << "must be an object";
        return nullptr;
    }
    const QJsonObject system = systemValue.toObject();
    const QJsonValue changes = system.value(CRASHTOKEN_JSON_KEY_SYSTEM_HAD_UNSAVED_CHANGES);
    const bool hadUnsavedChanges = changes.isBool() ? changes.toBool() : true;
    const QString filePath = system.value(CRASHTOKEN_JSON_KEY_SYSTEM_FILEPATH).toString();
    const QString systemViewName = system.value(CRASHTOKEN_JSON_KEY_SYSTEM_SYSTEMVIEW_NAME).toString();
    if (filePath.isEmpty()) {
        qWarning() << QStringLiteral("%1.%2").arg(CRASHTOKEN_JSON_KEY_SYSTEM, CRASHTOKEN_JSON_KEY_SYSTEM_FILEPATH)
                   << "must not be empty";
        return nullptr;
    }
    if (!QFileInfo::exists(filePath)) {
        qWarning() << "File" << filePath << "does not exist";
        return nullptr;
    }

    auto* report = new CrashReport(nullptr);
    report->setdate(date);
    report->sethadUnsavedChanges(hadUnsavedChanges);
    report->setfilePath(filePath);
    report->setsystemViewName(systemViewName);
    return report;
}

void CrashToken::clean()
{
    const QString folder = lookUpCrashDirectory();
    if (folder.isEmpty())
        return;
    // The other runs' markers that offer the copy just answered go with it (a crashed run's own,
    // which its crash handler made the crash marker); the copies the others offer stay.
    const QString answered = markerFileOnDisk(folder);
    QSet<QString> kept;
    for (const auto& [path, file] : otherRunMarkers()) {
        if (!answered.isEmpty() && file == answered)
            QFile::remove(path);
        else if (!file.isEmpty())
            kept.insert(QFileInfo(file).absoluteFilePath());
    }
    QDir dir(folder);
    if (kept.isEmpty()) {
        dir.removeRecursively();
        return;
    }
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (kept.contains(entry.absoluteFilePath()))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

void CrashToken::adoptMarkersOfEndedRuns()
{
    const QDir runs(runsDirectoryPath());
    if (!runs.exists())
        return;
    for (const auto& [path, file] : otherRunMarkers()) {
        // A run that still lives holds its lock (one that ended without a word left it stale).
        QLockFile lock(runs.absoluteFilePath(QFileInfo(path).completeBaseName() + QStringLiteral(".lock")));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        const QByteArray text = fileContent(path);
        if (file.isEmpty() || !QFileInfo::exists(file)) {
            QFile::remove(path);
            continue;
        }
        const QString folderPath = writableCrashDirectoryPath();
        const QString offered = markerFileOnDisk(folderPath);
        if (offered == file) {
            QFile::remove(path);
        } else if (offered.isEmpty() && QFileInfo(file).absolutePath() == QDir(folderPath).absolutePath()) {
            // Offered now as a crash's marker; while another marker waits for its answer, this
            // one waits for a later start (and its copy stays).
            QSaveFile marker(QDir(folderPath).filePath(CRASHTOKEN_FILENAME));
            if (marker.open(QIODevice::WriteOnly) && marker.write(text) == text.size() && marker.commit()) {
                qInfo().noquote() << "A run that ended without a word left unsaved changes in" << file;
                QFile::remove(path);
            }
        }
    }
    // The locks that ended runs left without a marker.
    for (const QString& name : runs.entryList({QStringLiteral("*.lock")}, QDir::Files)) {
        const QString base = QFileInfo(name).completeBaseName();
        if (base == g_run.id || runs.exists(base + QStringLiteral(".json")))
            continue;
        QLockFile lock(runs.absoluteFilePath(name));
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            lock.unlock();
    }
}

bool CrashToken::prepare(const QString& currentFilePath)
{
    const int next = 1 - g_publishedSlot.load();
    // A crash being handled reads the published slot; never touch a slot while one writes.
    if (g_writing.load())
        return false;

    MarkerContent content;
    const QString previousCopy = g_slots[1 - next].copyPath;
    PreparedMarker& slot = g_slots[next];
    slot = PreparedMarker();
    if (buildMarkerContent(currentFilePath, &content)) {
        const QByteArray json = markerJson(content.system, DATETIME_PLACEHOLDER);
        const qsizetype at = json.indexOf(DATETIME_PLACEHOLDER.toUtf8());
        slot.markerPath = QFile::encodeName(content.markerPath);
        slot.before = json.left(at);
        slot.after = json.mid(at + DATETIME_PLACEHOLDER.size());
        slot.utcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
        slot.copyPath = content.copyPath;
        slot.armed = true;
    }
    g_publishedSlot.store(next);
    // A copy of unsaved changes is offered at the next start also when this run ends without a
    // word; a marker of a saved document would only reopen the last session's file.
    if (slot.armed && !slot.copyPath.isEmpty())
        writeRunMarker(content.system);
    else
        removeRunMarker();
    // The copy of an earlier state under another name (a renamed document), or of changes since
    // saved, goes once the new marker is published.
    if (previousCopy != slot.copyPath)
        removeCopy(previousCopy);
    return slot.armed;
}

void CrashToken::disarm()
{
    if (g_writing.load())
        return;
    const int published = g_publishedSlot.load();
    const QString copyPath = g_slots[published].copyPath;
    const int next = 1 - published;
    g_slots[next] = PreparedMarker();
    g_publishedSlot.store(next);
    removeRunMarker();
    if (g_run.lock)
        g_run.lock->unlock();
    g_run.lock.reset();
    // (A marker written by an earlier crash may point to the same copy: it stays for recovery.)
    removeCopy(copyPath);
}

bool CrashToken::writePreparedMarker() noexcept
{
    // While this runs, prepare() leaves both slots alone.
    g_writing.store(true);
    const PreparedMarker& slot = g_slots[g_publishedSlot.load()];
    bool written = false;
    if (slot.armed) {
        const int savedErrno = errno;
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        char datetime[19];
        formatDateTime(static_cast<long long>(now.tv_sec) + slot.utcOffsetSeconds, datetime);
        const int fd = ::open(slot.markerPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            written = SignalSafe::writeAll(fd, slot.before.constData(), size_t(slot.before.size()))
                      && SignalSafe::writeAll(fd, datetime, sizeof(datetime))
                      && SignalSafe::writeAll(fd, slot.after.constData(), size_t(slot.after.size()));
            ::close(fd);
        }
        errno = savedErrno;
    }
    g_writing.store(false);
    return written;
}

CrashReport::CrashReport(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void CrashReport::setdate(const QDateTime& value)
{
    if (value == _date && value.isValid() == _date.isValid())
        return;
    _date = value;
    Q_EMIT dateChanged();
}

void CrashReport::sethadUnsavedChanges(bool value)
{
    if (value == _hadUnsavedChanges)
        return;
    _hadUnsavedChanges = value;
    Q_EMIT hadUnsavedChangesChanged();
}

void CrashReport::setfilePath(const QString& value)
{
    if (value == _filePath)
        return;
    _filePath = value;
    Q_EMIT filePathChanged();
}

void CrashReport::setsystemViewName(const QString& value)
{
    if (value == _systemViewName)
        return;
    _systemViewName = value;
    Q_EMIT systemViewNameChanged();
}
