/*
 * Turns durations, shares, command lines and file names into values that can be counted, shown or
 * written, and keeps two objects that are created at first use. RecorderModuleData holds one map
 * of filters and one of file paths; both are updated an entry at a time through updateMap, and go
 * to and from JSON as two sections. RecorderUtils formats times and holds the folder that
 * downloadFilePath builds on, which changes when updateDownloadDirectoryFromFilePath gets a file
 * of another folder. Neither object has a lock, so use from several threads needs one outside.
 */
#include "recordercore.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonValue>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTime>

#include <algorithm>
#include <cmath>

#include "global/arbeloutils.h"

// NaN is tested first because std::clamp would let it through, and converting it to an integer is
// undefined. Infinities end at the limit. At the limit, 9e12 seconds x 1,000,000 gives 9e18
// microseconds, still under the qint64 maximum of about 9.22e18.
double recorderBoundedSeconds(double seconds)
{
    constexpr double LIMIT = 9e12;
    return std::isnan(seconds) ? 0.0 : std::clamp(seconds, -LIMIT, LIMIT);
}

// Rounding down keeps 100 for a finished load: 0.999 gives 99, not 100. The clamp comes before the
// cast, since casting a double outside the int range is undefined; a share of 1.7 gives 100 and
// -0.2 gives 0.
int recorderLoadingPercent(double share)
{
    return std::isnan(share) ? 0 : int(std::clamp(std::floor(share * 100.0), 0.0, 100.0));
}

QString recorderMaskedCommandLine(const QString& commandLine)
{
    // The password's short option is a secret too.
    return ArbeloUtils::maskedCommandLine(commandLine, {QStringLiteral("-") + RecorderConstants::RECORDER_PASSWORD_SHORT_OPTION_NAME});
}

// --- Saved data -------------------------------------------------------------------------------

const QString RecorderModuleData::KEY_FILTERS = QStringLiteral("filters");
const QString RecorderModuleData::KEY_FILE_PATH = QStringLiteral("file_path");

RecorderModuleData::RecorderModuleData(QObject* parent)
    : QObject(parent)
{
}

RecorderModuleData* RecorderModuleData::instance()
{
    static RecorderModuleData data;
    return &data;
}

QJsonObject RecorderModuleData::exportToJson() const
{
    QJsonObject result;
    auto section = [&result](const QHash<QString, QString>& map, const QString& key) {
        QJsonObject object;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!it.key().isEmpty() && !it.value().isEmpty())
                object.insert(it.key(), it.value());
        }
        // A section without entries is left out altogether, so with both maps empty the result is
        // an empty object.
        if (!object.isEmpty())
            result.insert(key, object);
    };
    section(_filters, KEY_FILTERS);
    section(_filePaths, KEY_FILE_PATH);
    return result;
}

// Adds to the maps without clearing them: a key in the JSON replaces the kept value, other keys
// stay. Call clear() first when the maps must hold nothing but the loaded data. A wrong section or
// entry adds an error and the rest is still read.
void RecorderModuleData::loadFromJson(const QJsonObject& json, QList<JsonDocumentError>& errors)
{
    struct Section {
        const QString& key;
        QHash<QString, QString>& map;
        const char* notAnObject;
        const char* emptyKey;
        const char* notAString;
    };
    const Section sections[] = {
        {KEY_FILTERS, _filters, "Failed to load recorders filters. The value of field %1 must be an object",
         "Failed to load recorder filters. A key is empty",
         "Failed to load filters for recorder instance %1. The value is not a string"},
        {KEY_FILE_PATH, _filePaths, "Failed to load recorders file path. The value of field %1 must be an object",
         "Failed to load recorder file path. A key is empty",
         "Failed to load file path for recorder instance %1. The value is not a string"},
    };
    for (const Section& section : sections) {
        if (!json.contains(section.key))
            continue;
        const QJsonValue value = json.value(section.key);
        if (!value.isObject()) {
            errors.append(JsonDocumentError(QString::fromLatin1(section.notAnObject).arg(section.key)));
            continue;
        }
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it.key().isEmpty()) {
                errors.append(JsonDocumentError(QString::fromLatin1(section.emptyKey)));
            } else if (it.value().isString()) {
                // An empty string is skipped without an error, in keeping with exportToJson and
                // updateMap, which do not keep empty values either.
                if (!it.value().toString().isEmpty())
                    section.map.insert(it.key(), it.value().toString());
            } else {
                errors.append(JsonDocumentError(QString::fromLatin1(section.notAString).arg(it.key())));
            }
        }
    }
}

void RecorderModuleData::clear()
{
    _filters.clear();
    _filePaths.clear();
}

QString RecorderModuleData::getFilters(const QString& key) const
{
    return key.isEmpty() ? QString() : _filters.value(key);
}

QString RecorderModuleData::getFilePath(const QString& key) const
{
    return key.isEmpty() ? QString() : _filePaths.value(key);
}

namespace {
void updateMap(QHash<QString, QString>& map, const QString& key, const QString& value, const char* what)
{
    if (key.isEmpty()) {
        qWarning() << "Recorder: cannot keep" << what << "without a recorder command line";
        return;
    }
    // An empty value removes the entry, which is how callers reset the filters or the path of a
    // key.
    if (value.isEmpty())
        map.remove(key);
    else
        map.insert(key, value);
}
} // namespace

void RecorderModuleData::updateFilters(const QString& key, const QString& filters)
{
    updateMap(_filters, key, filters, "filters");
}

void RecorderModuleData::updateFilePath(const QString& key, const QString& filePath)
{
    updateMap(_filePaths, key, filePath, "a file path");
}

// --- Utilities ---------------------------------------------------------------------------------

RecorderUtils::RecorderUtils(QObject* parent)
    : QObject(parent)
    , _downloadDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
}

RecorderUtils* RecorderUtils::instance()
{
    static RecorderUtils utils;
    return &utils;
}

QString RecorderUtils::prettyPrintTime(double duration, RecorderTimeFormat::Value format) const
{
    qint64 ms = std::llround(duration * 1000.0);
    // The result of llround is unspecified for NaN and infinity, so it is thrown away here;
    // negative durations show as zero too.
    if (!std::isfinite(duration) || ms < 0)
        ms = 0;
    // QTime wraps at midnight, so it serves only up to 23:59:59.999, which is 86399999 ms. Longer
    // durations are split by hand and the hours go on counting: 90061001 ms gives 25:01:01.001.
    if (ms <= 86399999) {
        const QTime time = QTime(0, 0).addMSecs(int(ms));
        if (format == RecorderTimeFormat::HH_MM_SS_WITH_SPACES)
            return time.toString(QStringLiteral("hh : mm : ss"));
        if (format == RecorderTimeFormat::HH_MM_SS_ZZZ)
            return time.toString(QStringLiteral("hh:mm:ss.zzz"));
        return QString();
    }
    const qint64 hours = ms / 3600000, minutes = (ms / 60000) % 60, seconds = (ms / 1000) % 60;
    if (format == RecorderTimeFormat::HH_MM_SS_WITH_SPACES)
        return QString::asprintf("%02lld : %02lld : %02lld", hours, minutes, seconds);
    if (format == RecorderTimeFormat::HH_MM_SS_ZZZ)
        return QString::asprintf("%02lld:%02lld:%02lld.%03lld", hours, minutes, seconds, ms % 1000);
    return QString();
}

QString RecorderUtils::validFileName(const QString& name) const
{
    // Backslash, slash, colon, asterisk, question mark, double quote, less-than, greater-than, bar.
    static const QRegularExpression RECORDERUTILS_REGEX_FILENAME_INVALID_CHARS(QStringLiteral("[\\\\/:*?\"<>|]"));
    // Each invalid character becomes one underscore, so "a/b: c" gives "a_b_ c". Different names
    // can therefore end up the same, and an empty name stays empty.
    QString result = name.trimmed();
    result.replace(RECORDERUTILS_REGEX_FILENAME_INVALID_CHARS, QStringLiteral("_"));
    return result;
}

QString RecorderUtils::downloadFilePath(const QString& name) const
{
    return _downloadDirectory.filePath(validFileName(name));
}

void RecorderUtils::updateDownloadDirectoryFromFilePath(const QString& filePath)
{
    if (filePath.isEmpty()) {
        qWarning() << "Recorder: no file path to take the download folder from";
        return;
    }
    const QDir directory(QFileInfo(filePath).absolutePath());
    // Compared as absolute paths, so that saving again in the same folder emits no signal.
    if (directory.absolutePath() == _downloadDirectory.absolutePath())
        return;
    _downloadDirectory = directory;
    Q_EMIT downloadDirectoryChanged();
}
