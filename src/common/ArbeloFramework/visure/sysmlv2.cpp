/*
 * Turns a SysML v2 file into the bytes of a system document by running an external converter in a
 * blocking call. Construction settles the converter path, and _init() wires the signals of the one
 * QProcess member to slots. convertSysMLV2ToArbelo() clears the collected state, starts the
 * process and waits; the slots run inside those waits and fill the output, errors and warnings
 * that the message is built from afterwards. Since the process and the buffers are shared members,
 * one conversion runs at a time.
 */
#include "visure/sysmlv2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QTemporaryDir>

#include "document/format/systemdocumentfile.h"
#include "global/arbeloutils.h"

const QString SysMLV2::FILE_EXTENSION = QStringLiteral("sysml");
const QString SysMLV2::ENVIRONMENT_VARIABLE = QStringLiteral("ARBELO_OMBSYML");

namespace {
const QString ARBELO_OMBSYML_AGENT = QStringLiteral("ombSysML");
}

static_assert(SysMLV2::DEFAULT_MAX_DOCUMENT_BYTES == SystemDocumentFile::MAX_FILE_SIZE,
              "a converted document is taken as far as the document reader reads one");

SysMLV2::SysMLV2(QObject* parent)
    : QObject(parent)
{
    // canonicalFilePath() gives an empty string for a path that does not exist, which _init() then
    // takes as no converter.
    _converterPath = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../agents/ombSysML/ombSysML"))
                         .canonicalFilePath();
    const QString overridden = qEnvironmentVariable(ENVIRONMENT_VARIABLE.toLocal8Bit().constData());
    if (!overridden.isEmpty()) {
        if (QFileInfo::exists(overridden)) {
            qInfo() << "Environment variable" << ENVIRONMENT_VARIABLE
                    << "is set. Instead of using the embedded ombSysML app, we will use the one at" << overridden;
            _converterPath = overridden;
        } else {
            qWarning().noquote() << "Environment variable" << ENVIRONMENT_VARIABLE
                                 << "is set but '" + overridden + "' does not exist";
        }
    }
    _init();
}

SysMLV2::SysMLV2(const QString& converterPath, QObject* parent)
    : QObject(parent)
    , _converterPath(converterPath)
{
    _init();
}

void SysMLV2::_init()
{
    // instance() hands QML a function static; if the script engine owned it, garbage collection
    // could delete an object that does not live on the heap.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _hasExecutable = !_converterPath.isEmpty() && QFileInfo(_converterPath).isFile();
    // The waitFor calls of QProcess emit these signals themselves, so the slots run during a
    // conversion although the caller's event loop is blocked.
    connect(&_process, &QProcess::errorOccurred, this, &SysMLV2::_onOmbSysMLErrorOccured);
    connect(&_process, &QProcess::finished, this, &SysMLV2::_onOmbSysMLFinished);
    connect(&_process, &QProcess::readyReadStandardOutput, this, &SysMLV2::_onOmbSysMLReadyReadStandardOutput);
    connect(&_process, &QProcess::readyReadStandardError, this, &SysMLV2::_onOmbSysMLReadyReadStandardError);
}

SysMLV2* SysMLV2::instance()
{
    static SysMLV2 importer;
    return &importer;
}

SysMLV2* SysMLV2::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

bool SysMLV2::canOpenFileExension(const QString& extension) const
{
    return _hasExecutable && extension.compare(FILE_EXTENSION, Qt::CaseInsensitive) == 0;
}

bool SysMLV2::canOpenUrl(const QUrl& url) const
{
    if (!_hasExecutable || !url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    if (!info.exists() || !info.isFile())
        return false;
    const QString fileName = info.fileName();
    // The text after the last dot counts: "a.b.sysml" gives "sysml", while a name without a dot
    // gives -1 and is refused.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && fileName.mid(dot + 1).compare(FILE_EXTENSION, Qt::CaseInsensitive) == 0;
}

QString SysMLV2::collectedText(const QString& chunk)
{
    // A log line reads agent;level;function;text, and the text may hold semicolons itself, so the
    // fields from the fourth on are joined again: "ombSysML;INFO;f;a; b" splits into five and
    // gives "a; b". The chunk is not split into lines, so a second header within it stays.
    const QStringList fields = chunk.split(QLatin1Char(';'));
    if (fields.size() >= 4 && fields.first() == ARBELO_OMBSYML_AGENT)
        return fields.mid(3).join(QLatin1Char(';'));
    return chunk;
}

void SysMLV2::_collect(const QByteArray& bytes)
{
    if (_outputCut)
        return;
    const QString text = collectedText(QString::fromLocal8Bit(bytes));
    // With 262000 characters held and 1000 arriving, 144 still fit the limit of 262144; then the
    // note is added and _outputCut drops what follows. The note itself comes on top of the limit.
    if (_collectedOutput.size() + text.size() > OUTPUT_LIMIT) {
        _collectedOutput += text.left(OUTPUT_LIMIT - _collectedOutput.size());
        _collectedOutput += QStringLiteral("\n") + tr("(further output of ombSysML left out)");
        _outputCut = true;
        return;
    }
    _collectedOutput += text;
}

void SysMLV2::_collectWarnings(QString* pending, const QByteArray& bytes, bool ended)
{
    *pending += QString::fromLocal8Bit(bytes);
    // A chunk can end in the middle of a line. The piece after the last line feed waits in pending
    // for the next chunk; once the stream has ended nothing more will come, so that piece is
    // handled as a line too.
    QStringList lines = pending->split(QLatin1Char('\n'));
    *pending = ended ? QString() : lines.takeLast();
    for (const QString& line : std::as_const(lines)) {
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() < 4 || fields.first() != ARBELO_OMBSYML_AGENT
            || (fields.at(1) != QLatin1String("WARNING") && fields.at(1) != QLatin1String("ERROR")))
            continue;
        if (_warnings.size() >= MAX_WARNINGS) {
            // The note becomes entry 201, after which the size no longer equals MAX_WARNINGS, so
            // it is added once.
            if (_warnings.size() == MAX_WARNINGS)
                _warnings.append(tr("(further warnings of ombSysML left out)"));
            break;
        }
        _warnings.append(fields.mid(3).join(QLatin1Char(';')).trimmed());
    }
    // A line that never ends is no warning to keep whole.
    if (pending->size() > OUTPUT_LIMIT)
        pending->clear();
}

void SysMLV2::_onOmbSysMLErrorOccured(QProcess::ProcessError)
{
    _collectedErrors.append(_process.errorString());
}

void SysMLV2::_onOmbSysMLFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    qDebug() << "ombSysML ended with code" << exitCode;
    // A non-zero exit code still counts as a normal end; a crash or a kill does not.
    _finishedNormally = exitStatus == QProcess::NormalExit;
}

void SysMLV2::_onOmbSysMLReadyReadStandardOutput()
{
    const QByteArray bytes = _process.readAllStandardOutput();
    _collect(bytes);
    _collectWarnings(&_pendingOutputLine, bytes, false);
}

void SysMLV2::_onOmbSysMLReadyReadStandardError()
{
    // Standard error has its own pending line, so halves of lines from the two streams are not
    // glued together.
    const QByteArray bytes = _process.readAllStandardError();
    _collect(bytes);
    _collectWarnings(&_pendingErrorLine, bytes, false);
}

// Leaves _warnings alone, so that warnings() still answers after the conversion has returned.
void SysMLV2::_clearProcessData()
{
    _finishedNormally = false;
    _collectedOutput.clear();
    _outputCut = false;
    _collectedErrors.clear();
    _pendingOutputLine.clear();
    _pendingErrorLine.clear();
}

QByteArray SysMLV2::convertSysMLV2ToArbelo(const QString& inputPath, bool* ok, QString* message)
{
    _warnings.clear();
    auto fail = [&](const QStringList& texts) {
        if (ok)
            *ok = false;
        if (message)
            *message = texts.isEmpty() ? tr("Failed to interpret SysML v2 file '%1").arg(inputPath)
                                       : texts.join(QLatin1Char('\n'));
        _clearProcessData();
        return QByteArray();
    };
    if (!QFileInfo::exists(inputPath)) {
        if (ok)
            *ok = false;
        if (message)
            *message = tr("File '%1' does not exist").arg(inputPath);
        return {};
    }
    QStringList texts;
    if (!_hasExecutable) {
        texts.append(tr("OmbSysML is missing"));
        return fail(texts);
    }
    if (_process.state() != QProcess::NotRunning) {
        texts.append(tr("ombSysML is already converting a file"));
        return fail(texts);
    }
    // The converter writes into a folder that only this user can enter, removed with it.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/arbelo-sysml-XXXXXX"));
    if (!folder.isValid())
        return fail(texts);
    const QString outputPath = folder.filePath(QStringLiteral("converted.ombsystem"));
    {
        // Creates the file empty and closes it before the converter starts. It exists from here
        // on, so the existence check after the run fails when the converter has removed it.
        QFile output(outputPath);
        if (!output.open(QIODevice::ReadWrite))
            return fail(texts);
    }
    _clearProcessData();
    _process.start(_converterPath,
                   {QStringLiteral("--in"), inputPath, QStringLiteral("--out"), outputPath}, QIODevice::ReadWrite);
    if (!_process.waitForStarted(30000)) {
        texts.append(tr("Failed to launch ombSysML"));
        return fail(texts);
    }
    // A converter that reads its standard input then sees the end of it instead of waiting until
    // the time limit.
    _process.closeWriteChannel();
    bool timedOut = false;
    // waitForFinished() also returns false when the process had already ended before the call, so
    // the state decides whether time really ran out.
    if (!_process.waitForFinished(_timeLimitMs) && _process.state() != QProcess::NotRunning) {
        timedOut = true;
        // The kill's own "crashed" report is not the converter's fault: left out of the message.
        const qsizetype errorsBeforeKill = _collectedErrors.size();
        _process.kill();
        _process.waitForFinished(5000);
        _collectedErrors.resize(errorsBeforeKill);
    }
    // The last lines, when they end without a line feed.
    _collectWarnings(&_pendingOutputLine, QByteArray(), true);
    _collectWarnings(&_pendingErrorLine, QByteArray(), true);
    texts.append(_collectedErrors);
    if (!_collectedOutput.isEmpty()) {
        if (!texts.isEmpty())
            texts.append(QStringLiteral("\n\n------------------------------"));
        texts.append(_collectedOutput);
    }
    // Tested before _finishedNormally: the kill leaves that false as well, and the message would
    // then speak of an abnormal end.
    if (timedOut) {
        texts.append(tr("ombSysML did not end within %1 s and was stopped.").arg(_timeLimitMs / 1000.0));
        return fail(texts);
    }
    if (!_finishedNormally) {
        texts.append(tr("ombSysML terminated abnormally."));
        return fail(texts);
    }
    if (!QFileInfo::exists(outputPath)) {
        texts.append(tr("File %1 does not exist").arg(outputPath));
        return fail(texts);
    }
    if (const qint64 size = QFileInfo(outputPath).size(); size > _maxDocumentBytes) {
        texts.append(tr("The converted document is larger than %1 MiB, more than a system document may hold")
                         .arg(double(_maxDocumentBytes) / (1024 * 1024), 0, 'g', 4));
        return fail(texts);
    }
    bool read = false;
    QString readError;
    const QByteArray content = ArbeloUtils::getContentOfUnsafeFile(outputPath, &read, &readError);
    if (!read) {
        texts.append(readError);
        return fail(texts);
    }
    if (ok)
        *ok = true;
    if (message && !texts.isEmpty())
        *message = texts.join(QLatin1Char('\n'));
    _clearProcessData();
    return content;
}
