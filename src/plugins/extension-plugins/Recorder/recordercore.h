// What the record-and-replay plug-in shares: its constants, the data it keeps in the document
// (filters and record file per recorder command line), the file-name and download-folder helpers
// and the two duration formats.
#pragma once

#include <QDir>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include "document/jsondocumenterror.h"
#include "enums/ZkAbstractQmlEnumClass.h"

namespace RecorderConstants {
inline const QString INPUT_SEPARATOR = QStringLiteral("#");
inline const QString RECORD_PROGRESS_OUTPUT = QStringLiteral("record_progress");
inline const QString REPLAY_PROGRESS_OUTPUT = QStringLiteral("replay_progress");
inline const QString DEFAULT_CASSANDRA_PORT_STRING = QStringLiteral("9042");

// The recorder agent's own option names (long, short).
inline const QString RECORDER_NAME_LONG_OPTION_NAME = QStringLiteral("name");
inline const QString RECORDER_NAME_SHORT_OPTION_NAME = QStringLiteral("n");
inline const QString RECORDER_CASSANDRA_LONG_OPTION_NAME = QStringLiteral("cassandra");
inline const QString RECORDER_CASSANDRA_SHORT_OPTION_NAME = QStringLiteral("c");
inline const QString RECORDER_KEYSPACE_LONG_OPTION_NAME = QStringLiteral("keyspace");
inline const QString RECORDER_KEYSPACE_SHORT_OPTION_NAME = QStringLiteral("k");
inline const QString RECORDER_USERNAME_LONG_OPTION_NAME = QStringLiteral("cassandra_username");
inline const QString RECORDER_USERNAME_SHORT_OPTION_NAME = QStringLiteral("u");
inline const QString RECORDER_PASSWORD_LONG_OPTION_NAME = QStringLiteral("cassandra_password");
inline const QString RECORDER_PASSWORD_SHORT_OPTION_NAME = QStringLiteral("a");
inline const QString RECORDER_VERBOSE_LONG_OPTION_NAME = QStringLiteral("verbose");
inline const QString RECORDER_VERBOSE_SHORT_OPTION_NAME = QStringLiteral("v");
inline const QString RECORDER_PRIVATECERT_LONG_OPTION_NAME = QStringLiteral("ombCert");
inline const QString RECORDER_PRIVATECERT_SHORT_OPTION_NAME = QStringLiteral("1");
inline const QString RECORDER_PUBLICCERTS_LONG_OPTION_NAME = QStringLiteral("publicCerts");
inline const QString RECORDER_PUBLICCERTS_SHORT_OPTION_NAME = QStringLiteral("2");
inline const QString RECORDER_TIMESTAMPED_REPLAY_LONG_OPTION_NAME = QStringLiteral("timestamped_replay");
inline const QString RECORDER_TIMESTAMPED_REPLAY_SHORT_OPTION_NAME = QStringLiteral("5");
// The embedded store of the project's recorder counts as a store, like a database endpoint (no
// short name).
inline const QString RECORDER_DATABASE_LONG_OPTION_NAME = QStringLiteral("database");
// The environment variable in which a recorder started here gets its database password: the
// command line of a process can be read by every user of the machine, its environment cannot.
inline const QString RECORDER_PASSWORD_VARIABLE = QStringLiteral("RUVIDEVI_RECORDER_CASSANDRA_PASSWORD");

// Lines of a CSV file sent to the recorder in one import call.
constexpr int IMPORT_BLOCK_LINES = 10000;
// The longest CSV line an import takes (a quote never closed would make the rest of the file one
// line): a longer one makes the file malformed.
constexpr qsizetype IMPORT_MAX_LINE_BYTES = qsizetype(16) * 1024 * 1024;
} // namespace RecorderConstants

// A command line with its secrets masked, the password's short option too (for logs and display).
QString recorderMaskedCommandLine(const QString& commandLine);

// A duration or share a recorder sent, made safe to count in whole units: no number (NaN) is 0,
// and a duration stays within 9e12 seconds either way (about 285,000 years), so that it fits in
// microseconds and, in milliseconds, added to a date.
double recorderBoundedSeconds(double seconds);
// A loading share (0 to 1) as a percent: the integer part of floor(share x 100), within 0-100.
int recorderLoadingPercent(double share);

// The filters and record file kept per recorder command line (keyed by the uuid of the command
// line's record), saved under the document's "recordAndReplay" section. Cleared with the document.
class RecorderModuleData : public QObject
{
    Q_OBJECT

public:
    static const QString KEY_FILTERS;
    static const QString KEY_FILE_PATH;

    static RecorderModuleData* instance();

    QJsonObject exportToJson() const;
    void loadFromJson(const QJsonObject& json, QList<JsonDocumentError>& errors);
    void clear();

    QString getFilters(const QString& key) const;
    QString getFilePath(const QString& key) const;
    // An empty key is refused with a warning.
    void updateFilters(const QString& key, const QString& filters);
    void updateFilePath(const QString& key, const QString& filePath);

private:
    explicit RecorderModuleData(QObject* parent = nullptr);

    QHash<QString, QString> _filters;
    QHash<QString, QString> _filePaths;
};

// The two formats of durations shown by the window.
class RecorderTimeFormat : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value { HH_MM_SS_WITH_SPACES = 0, HH_MM_SS_ZZZ = 1 };
    Q_ENUM(Value)
    ZK_QML_ENUM_CLASS_BODY(RecorderTimeFormat)

public Q_SLOTS:
    static QList<RecorderTimeFormat::Value> allValues() { return zkQmlEnumAllValues<RecorderTimeFormat>(); }
};

// Durations as text, file names made safe, and the folder where exports go (the user's documents
// folder until an export is saved elsewhere).
class RecorderUtils : public QObject
{
    Q_OBJECT

public:
    static RecorderUtils* instance();

    Q_INVOKABLE QString prettyPrintTime(double duration, RecorderTimeFormat::Value format) const;
    QString downloadFilePath(const QString& name) const;
    void updateDownloadDirectoryFromFilePath(const QString& filePath);
    QString validFileName(const QString& name) const;
    QString downloadDirectory() const { return _downloadDirectory.absolutePath(); }

Q_SIGNALS:
    void downloadDirectoryChanged();

private:
    explicit RecorderUtils(QObject* parent = nullptr);
    QDir _downloadDirectory;
};
