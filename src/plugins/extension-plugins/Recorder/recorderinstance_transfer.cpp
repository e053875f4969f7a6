// Recorder instance: records exported chunk by chunk into CSV files, CSV files imported block by
// block as new records.
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

#include "recordercore.h"
#include "recorderinstance.h"

using namespace RecorderConstants;

// --- Export ------------------------------------------------------------------------------------

void RecorderInstance::downloadRecord(RecorderRecord* record)
{
    if (!record) {
        qWarning() << "Recorder: no record to export";
        return;
    }
    if (!_checkOn("export"))
        return;
    const QString proposed = RecorderUtils::instance()->downloadFilePath(record->name());
    const QString path = QFileDialog::getSaveFileName(nullptr, tr("Save record"), proposed, tr("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    downloadRecordTo(record, path);
}

// Starts a chain: each chunk that arrives in receiveExport is written, then the next is requested
// through _callExport. True means the file is open and the first chunk was asked for, not that the
// export is finished.
bool RecorderInstance::downloadRecordTo(RecorderRecord* record, const QString& path)
{
    if (!record || path.isEmpty())
        return false;
    // Refused while off: nothing would ever answer, and the file would stay open.
    if (!_checkOn("export"))
        return false;
    if (!_openRecordFile(path)) {
        qWarning() << "void RecorderInstance::downloadRecord(RecorderRecord *)" << "failed to open file" << path;
        return false;
    }
    RecorderUtils::instance()->updateDownloadDirectoryFromFilePath(path);
    setexportingProgress(0);
    setisCancelingExport(false);
    setisDownloadingRecord(true);
    // Set before the first request, since receiveExport checks incoming chunks against this record
    // and the progress is computed from its duration.
    setexportRecord(record);
    // The first request starts at bucket 0 with no uuid and is the only one that asks for the
    // header line.
    _callExport(record->uuid(), 0, QString(), true);
    return true;
}

bool RecorderInstance::_openRecordFile(const QString& path)
{
    // An export still open is abandoned before the new one takes the single file slot.
    _closeRecordFile(false);
    // Written beside the target and renamed over it once complete: a cancelled or failed export
    // leaves the file that was there.
    auto* file = new QSaveFile(path);
    // Without this fallback, opening fails where no temporary file can be created, instead of
    // writing straight into the target, which a cancel could not undo.
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly)) {
        delete file;
        return false;
    }
    _exportFile = file;
    _exportTarget = path;
    return true;
}

bool RecorderInstance::_writeToRecordFile(const QString& content)
{
    if (!_exportFile)
        return false;
    QByteArray bytes = content.toUtf8();
    bytes.append('\n');
    // A negative result or a short count both count as failure, and the caller then abandons the
    // file.
    if (_exportFile->write(bytes) != bytes.size())
        return false;
    // Finds the start of the last line. With no line feed, lastIndexOf gives -1, so the start is 0
    // and the whole content is taken.
    const qsizetype lastLineStart = content.lastIndexOf(QLatin1Char('\n')) + 1;
    const QStringList fields = content.mid(lastLineStart).split(QLatin1Char(';'));
    if (_exportRecord && fields.size() >= 3 && _exportRecord->durationInSeconds() > 0) {
        bool ok = false;
        const qint64 time = fields.at(1).toLongLong(&ok);
        if (ok) {
            // The second field is a time in microseconds. For a last line "a;30000000;b" in a
            // record of 120 s this is 30000000 / 120000000, so 25 percent. A header fails the
            // number conversion and leaves the progress alone.
            const double percent =
                std::floor(double(time) / (_exportRecord->durationInSeconds() * 1000000.0) * 100.0);
            setexportingProgress(int(std::clamp(percent, 0.0, 100.0)));
        }
    }
    return true;
}

// With complete set, the temporary file replaces the target; otherwise it is thrown away and the
// target is untouched.
void RecorderInstance::_closeRecordFile(bool complete)
{
    if (_exportFile) {
        if (complete) {
            if (!_exportFile->commit())
                qWarning() << "Recorder: the export could not be saved as" << _exportTarget << ":"
                           << _exportFile->errorString();
        } else {
            _exportFile->cancelWriting();
        }
        delete _exportFile;
        _exportFile = nullptr;
        _exportTarget.clear();
    }
    // Done even when no file was open, so a caller starting an export must raise the flag after
    // opening, as downloadRecordTo does.
    setisDownloadingRecord(false);
}

// Requests one chunk, starting at the bucket and uuid that the previous chunk named as next. An
// empty record uuid sends nothing.
void RecorderInstance::_callExport(const QString& recordUuid, int fromBucketId, const QString& fromUuid,
                                   bool withHeaders)
{
    if (recordUuid.isEmpty())
        return;
    omb_service_arg_t* list = nullptr;
    omb_service_args_add_string(&list, recordUuid.toUtf8().constData());
    omb_service_args_add_int(&list, fromBucketId);
    omb_service_args_add_string(&list, fromUuid.toUtf8().constData());
    omb_service_args_add_int(&list, -1);
    omb_service_args_add_bool(&list, withHeaders);
    omb_service_args_add_bool(&list, false);
    if (!_call("export", list, _token())) {
        // Nothing will answer: the export ends here, keeping the former file.
        _closeRecordFile(false);
        setisCancelingExport(false);
    }
}

void RecorderInstance::receiveExport(const QString& recordUuid, int nextBucketId, const QString& nextUuid,
                                     const QString& content)
{
    static const char* signature =
        "void RecorderInstance::receiveExport(const QString &, int, const QString &, const QString &)";
    // A chunk for another record must not be mixed into the open file, so it ends the export. When
    // no export record is set, only an empty uuid is refused here.
    if (recordUuid.isEmpty() || (_exportRecord && recordUuid != _exportRecord->uuid())) {
        qWarning() << signature
                   << (recordUuid.isEmpty() ? "recordUuid is empty, closing file"
                                            : "recordUuid is not the one exported, closing file");
        _closeRecordFile(false);
        setisCancelingExport(false);
        return;
    }
    if (!_writeToRecordFile(content)) {
        qWarning() << signature << "failed to write content to record file, closing file";
        _closeRecordFile(false);
        setisCancelingExport(false);
        return;
    }
    // A next uuid means more chunks follow. This is the point where a cancel takes effect, so a
    // cancelled export still waits for the chunk under way.
    if (!nextUuid.isEmpty()) {
        if (!_isCancelingExport) {
            _callExport(recordUuid, nextBucketId, nextUuid, false);
            return;
        }
        setexportingProgress(0);
        setexportRecord(nullptr);
        _closeRecordFile(false);
        setisCancelingExport(false);
        return;
    }
    // No next uuid marks the last chunk: the file is complete and replaces the target, even if a
    // cancel was asked while this chunk was on its way.
    _closeRecordFile(true);
    setisCancelingExport(false);
}

// Only raises a flag; receiveExport acts on it when the next chunk comes.
void RecorderInstance::stopExport()
{
    setisCancelingExport(true);
}

// --- Import ------------------------------------------------------------------------------------

QByteArray RecorderInstance::readCsvLines(QIODevice& file, int maxLines, qsizetype maxLineBytes, bool* lineTooLong)
{
    // Reads up to maxLines CSV lines from the current position and leaves the file just after the
    // last one taken. A line end inside quotes belongs to the line, so one counted line may cover
    // several lines of text.
    if (lineTooLong)
        *lineTooLong = false;
    const qint64 start = file.pos();
    QByteArray buffer;
    bool exhausted = false;
    // Loads the file in pieces of 64 KiB only as far as needed, and gives -1 past the end. The
    // cast to unsigned char keeps bytes from 128 up from turning negative and passing for the end.
    auto byteAt = [&](qsizetype i) -> int {
        while (i >= buffer.size() && !exhausted) {
            const QByteArray chunk = file.read(64 * 1024);
            if (chunk.isEmpty())
                exhausted = true;
            buffer.append(chunk);
        }
        return i < buffer.size() ? static_cast<unsigned char>(buffer.at(i)) : -1;
    };
    QByteArray out;
    int lines = 0;
    bool inQuotes = false;
    qsizetype lineStart = 0;
    qsizetype i = 0;
    for (; lines < maxLines; ++i) {
        // Keeps an unclosed quote from pulling in the whole file. With a limit of 4, three bytes
        // and a line end pass, but a fourth byte without an end stops the read. Going back to
        // lineStart leaves the long line out of both the output and the position.
        if (i - lineStart >= maxLineBytes) {
            if (lineTooLong)
                *lineTooLong = true;
            i = lineStart;
            break;
        }
        const int c = byteAt(i);
        if (c < 0) {
            // A last line without a line end is still taken and counted, with a line feed added.
            if (i > lineStart) {
                out.append(buffer.constData() + lineStart, i - lineStart);
                out.append('\n');
                ++lines;
            }
            break;
        }
        if (c == '"') {
            // Two quotes in a row are skipped as a pair, leaving the quote state as it was: this
            // covers both an escaped quote inside a field and an empty quoted field.
            if (byteAt(i + 1) == '"')
                ++i;
            else
                inQuotes = !inQuotes;
        } else if (!inQuotes && (c == '\n' || c == '\r')) {
            // The line with the end that ended it, then one line feed; the line feed of a carriage
            // return and line feed pair is dropped (the pair reaches the recorder as it was).
            out.append(buffer.constData() + lineStart, i + 1 - lineStart);
            // So "a\r\n" comes out unchanged, while "a\n" comes out as "a\n\n".
            out.append('\n');
            if (c == '\r' && byteAt(i + 1) == '\n')
                ++i;
            lineStart = i + 1;
            ++lines;
        }
    }
    // The buffer usually holds more than was used, so the file is moved back to the first unused
    // byte, where the next block has to begin.
    file.seek(start + std::min<qint64>(i, buffer.size()));
    return out;
}

namespace {
// Runs on a worker thread, so it works on its own QFile and returns everything in the block,
// touching no member of the instance. ok is set only once all steps have worked.
RecorderImportBlock readImportBlock(const QString& path, qint64 position)
{
    RecorderImportBlock block;
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return block;
    if (!file.seek(position))
        return block;
    block.lines = RecorderInstance::readCsvLines(file, RecorderConstants::IMPORT_BLOCK_LINES,
                                                 RecorderConstants::IMPORT_MAX_LINE_BYTES, &block.lineTooLong);
    block.position = file.pos();
    block.size = file.size();
    block.atEnd = file.atEnd();
    block.ok = true;
    return block;
}
} // namespace

void RecorderInstance::importRecord(const QUrl& filePath)
{
    if (!_checkOn("import"))
        return;
    // Path, position and watcher exist once per instance, so a second import would overwrite the
    // state of the first.
    if (_isImportingRecord) {
        qWarning() << "Recorder: an import is already under way on" << name();
        return;
    }
    QString path = filePath.isLocalFile() ? filePath.toLocalFile() : QString();
    // An empty or non-local URL is not an error: the user is asked for a file instead.
    if (path.isEmpty())
        path = QFileDialog::getOpenFileName(nullptr, tr("Import record"),
                                            RecorderUtils::instance()->downloadFilePath(QString()), tr("CSV (*.csv)"));
    if (path.isEmpty()) {
        qWarning() << "Path is empty";
        return;
    }
    setisCancelingImport(false);
    setimportingProgress(0);
    setisImportingRecord(true);
    _importFilePath = path;
    _importFilePosition = 0;
    _importIsFirstBlock = true;
    // These four fields describe where the import stands and must be set before _startImportTask,
    // which hands path and position to the reading task.
    _importHasMoreLines = true;
    _startImportTask(QString());
}

void RecorderInstance::_startImportTask(const QString& recordUuid)
{
    _importRecordUuid = recordUuid;
    _importWatcher = new QFutureWatcher<RecorderImportBlock>(this);
    // Connected before setFuture, so that a very quick read cannot finish unnoticed.
    connect(_importWatcher, &QFutureWatcher<RecorderImportBlock>::finished, this,
            &RecorderInstance::_onImportTaskFinished);
    _importWatcher->setFuture(QtConcurrent::run(readImportBlock, _importFilePath, _importFilePosition));
}

void RecorderInstance::_onImportTaskFinished()
{
    QFutureWatcher<RecorderImportBlock>* watcher = _importWatcher;
    // Released at once so the slot is free for the next block; the watcher itself is deleted later
    // because its own signal is being handled.
    _importWatcher = nullptr;
    if (!watcher)
        return;
    const RecorderImportBlock block = watcher->result();
    watcher->deleteLater();
    // The import ended while the block was being read, so the block is dropped.
    if (!_isImportingRecord)
        return;
    if (!block.ok) {
        qWarning() << "File" << _importFilePath << "doesn't exists or cannot be opened";
        setisImportingRecord(false);
        Q_EMIT importFailed(_importFilePath, tr("the file does not exist or cannot be read"));
        return;
    }
    if (block.lineTooLong) {
        const QString reason = tr("a line is longer than %1 bytes (a quote that is never closed?)")
                                   .arg(RecorderConstants::IMPORT_MAX_LINE_BYTES);
        qWarning().noquote() << "The CSV file" << _importFilePath << "is malformed:" << reason;
        setisImportingRecord(false);
        Q_EMIT importFailed(_importFilePath, reason);
        return;
    }
    _importFilePosition = block.position;
    // Progress follows the bytes read: position 1000 in a file of 4000 gives 25. The last block
    // only notes that nothing more follows.
    if (block.atEnd)
        _importHasMoreLines = false;
    else if (block.size > 0)
        setimportingProgress(int(std::floor(double(block.position) / double(block.size) * 100.0)));
    const QString token = _uuid + TOKEN_SEPARATOR + QStringLiteral("import");
    omb_service_arg_t* list = nullptr;
    bool sent = false;
    // The first block creates a record named after the file, with "run.v2.csv" giving "run.v2".
    // Later blocks are appended to the uuid the recorder answered with.
    if (_importIsFirstBlock) {
        _importIsFirstBlock = false;
        omb_service_args_add_string(&list, QFileInfo(_importFilePath).completeBaseName().toUtf8().constData());
        omb_service_args_add_bool(&list, true);
        omb_service_args_add_string(&list, "");
        omb_service_args_add_string(&list, block.lines.constData());
        sent = _call("import", list, token);
    } else {
        omb_service_args_add_string(&list, _importRecordUuid.toUtf8().constData());
        omb_service_args_add_string(&list, block.lines.constData());
        sent = _call("append", list, token);
    }
    if (!sent) {
        setisImportingRecord(false);
        Q_EMIT importFailed(_importFilePath, tr("the recorder cannot be reached"));
    }
}

// Handles the answer to both "import" and "append". An empty uuid is a refusal; otherwise the
// import either ends with a refresh of the record list or goes on with the next block, so only one
// block is under way at a time.
void RecorderInstance::continueImport(const QString& record_uuid)
{
    if (record_uuid.isEmpty()) {
        qWarning() << "Something went wrong in the recorder when importing, check his logs";
        setisImportingRecord(false);
        Q_EMIT importFailed(_importFilePath, tr("the recorder refused it (its log tells why)"));
        return;
    }
    if (!_importHasMoreLines) {
        getRecords(QString());
        setisImportingRecord(false);
        return;
    }
    _startImportTask(record_uuid);
}

void RecorderInstance::stopImport()
{
    // Makes continueImport end the import at the next answer. A block already being read is still
    // sent, and what was appended before stays.
    _importHasMoreLines = false;
    setisCancelingImport(true);
}
