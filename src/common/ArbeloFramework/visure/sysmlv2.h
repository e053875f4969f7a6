#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

class QQmlEngine;
class QJSEngine;

// Imports SysML v2 text files by running the SysML converter (ombSysML) as a child process and
// handing back the system document it wrote. The converter is the one beside the application
// ("../agents/ombSysML/ombSysML"), or the program named by ARBELO_OMBSYML, chosen once at
// construction: `hasExecutable` never changes afterwards.
//
// A conversion blocks its caller, at most `timeLimitMs`: a converter that runs longer is killed
// and the failure reported. The converter writes into a private temporary folder (only the user
// can enter it), removed after every conversion. Its console output is kept up to a bound.
class SysMLV2 : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasExecutable READ hasExecutable CONSTANT)

public:
    static const QString FILE_EXTENSION;
    static const QString ENVIRONMENT_VARIABLE;
    static constexpr int DEFAULT_TIME_LIMIT_MS = 120000;
    // Console output of one conversion kept for its message.
    static constexpr qsizetype OUTPUT_LIMIT = 256 * 1024;

    // The converter beside the application, or the one the environment names.
    explicit SysMLV2(QObject* parent = nullptr);
    // A given converter program (tests).
    SysMLV2(const QString& converterPath, QObject* parent);

    static SysMLV2* instance();
    static SysMLV2* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool hasExecutable() const { return _hasExecutable; }
    QString converterPath() const { return _converterPath; }
    int timeLimitMs() const { return _timeLimitMs; }
    void setTimeLimitMs(int ms) { _timeLimitMs = ms; }
    // The largest converted document handed back: that of the document reader, which refuses
    // larger files (some 32 MB of document per MB of model); a larger one is not read at all.
    static constexpr qint64 DEFAULT_MAX_DOCUMENT_BYTES = qint64(256) * 1024 * 1024;
    qint64 maxDocumentBytes() const { return _maxDocumentBytes; }
    void setMaxDocumentBytes(qint64 bytes) { _maxDocumentBytes = bytes; }

    bool canOpenFileExension(const QString& extension) const;
    bool canOpenUrl(const QUrl& url) const;
    // The converted system document (UTF-8 JSON); empty with *ok false and a message on failure.
    // On success *message is written only when the converter said something.
    QByteArray convertSysMLV2ToArbelo(const QString& inputPath, bool* ok = nullptr, QString* message = nullptr);

    // The text of one chunk of console output as collected: the agent name, level and function
    // that open a converter's log line are dropped.
    static QString collectedText(const QString& chunk);
    // The WARNING and ERROR lines of the last conversion (what the converter left out of the
    // model, on its standard error), their messages in order; at most MAX_WARNINGS of them.
    QStringList warnings() const { return _warnings; }
    static constexpr int MAX_WARNINGS = 200;

private Q_SLOTS:
    void _onOmbSysMLErrorOccured(QProcess::ProcessError error);
    void _onOmbSysMLFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void _onOmbSysMLReadyReadStandardOutput();
    void _onOmbSysMLReadyReadStandardError();

private:
    void _init();
    void _clearProcessData();
    void _collect(const QByteArray& bytes);
    void _collectWarnings(QString* pending, const QByteArray& bytes, bool ended);

    QString _converterPath;
    bool _hasExecutable = false;
    QProcess _process;
    bool _finishedNormally = false;
    QString _collectedOutput;
    bool _outputCut = false;
    QStringList _collectedErrors;
    QStringList _warnings;
    QString _pendingOutputLine;
    QString _pendingErrorLine;
    int _timeLimitMs = DEFAULT_TIME_LIMIT_MS;
    qint64 _maxDocumentBytes = DEFAULT_MAX_DOCUMENT_BYTES;
};
