// Recorder instance: loading records and files, play, pause, stop, moves, speed and agents filter.
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include "document/system/encounteredagentsonhost.h"
#include "global/arbeloutils.h"
#include "recordercore.h"
#include "recorderinstance.h"

namespace {
// Appends the values in the order given; the head starts null and is passed by address, so the
// first add can set it. An empty set of values yields null, which is what the calls without
// arguments pass.
omb_service_arg_t* doubleArgs(std::initializer_list<double> values)
{
    omb_service_arg_t* list = nullptr;
    for (double value : values)
        omb_service_args_add_double(&list, value);
    return list;
}
} // namespace

// Asks for a record the recorder knows by uuid. The method returns before the record is ready:
// recordLoaded or recordLoadingFailed ends the loading state later.
void RecorderInstance::loadRecord(RecorderRecord* record)
{
    if (!record) {
        qWarning() << "Recorder: no record to load";
        return;
    }
    if (!_checkOn("load"))
        return;
    setloadingFailReason(QString());
    if (_isRecording)
        stopRecording();
    // Reached only after the old failure reason is cleared and a running recording is stopped, so
    // both happen even when there is nothing left to load.
    if (record->isLoaded())
        return;
    if (_currentRecord)
        _currentRecord->unload();
    if (_recordFromFile) {
        _recordFromFile->unload();
        _dropRecordFromFile();
    }
    setloadingProgress(0);
    setcurrentRecord(record);
    // Set before the call because recordLoadingFailed clears it again when the request cannot be
    // sent; in the other order the flag would stay on.
    setisLoadingRecord(true);
    omb_service_arg_t* list = nullptr;
    omb_service_args_add_string(&list, record->uuid().toUtf8().constData());
    // The two numbers span the record from 0 to its full duration, in seconds.
    omb_service_args_add_double(&list, 0.0);
    omb_service_args_add_double(&list, record->durationInSeconds());
    if (!_call("load", list, _token()))
        recordLoadingFailed(record->uuid(), tr("the recorder cannot be reached"));
}

// Here the file path plays the part of the record's identifier: it goes out in place of a uuid,
// and recordLoaded builds a new record when what comes back is not a uuid.
void RecorderInstance::loadRecordFile(const QString& filePath)
{
    if (filePath.isEmpty())
        return;
    if (!_checkOn("load_file"))
        return;
    setloadingFailReason(QString());
    if (_isRecording)
        stopRecording();
    if (_currentRecord) {
        // The pointer is kept aside because _dropRecordFromFile may change _currentRecord. After
        // the drop it is only compared, not dereferenced.
        RecorderRecord* record = _currentRecord;
        _unloadRecord(record);
        if (record == _recordFromFile)
            _dropRecordFromFile();
        if (_currentRecord == record)
            setcurrentRecord(nullptr);
    }
    setloadingProgress(0);
    setisLoadingRecord(true);
    setcurrentFilePath(filePath);
    omb_service_arg_t* list = nullptr;
    omb_service_args_add_string(&list, filePath.toUtf8().constData());
    if (!_call("load_file", list, _token()))
        recordLoadingFailed(filePath, tr("the recorder cannot be reached"));
}

// A URL that is not a local file gives an empty path and is ignored without a message.
void RecorderInstance::loadRecordUrl(const QUrl& url)
{
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return;
    loadRecordFile(path);
    Q_EMIT filePathSelectedForLoad(path);
}

// Unlike loadRecordUrl, a drop only selects the path and announces it; no load is requested here.
void RecorderInstance::recordCsvFileDropped(const QUrl& url)
{
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return;
    setcurrentFilePath(path);
    Q_EMIT filePathSelectedForLoad(path);
}

void RecorderInstance::updateFilePath(const QString& filePath)
{
    if (!_encounteredAgentInfo) {
        qWarning() << "Recorder: no command line to keep a file path for";
        return;
    }
    setcurrentFilePath(filePath);
}

// The dialog opens in the folder of an existing hint, else in the remembered folder, else in the
// user's documents. The chosen file is announced, not loaded.
void RecorderInstance::browseFileToLoad(const QString& hintPath)
{
    QString directory = _filePathHint;
    if (!hintPath.isEmpty()) {
        const QFileInfo info(hintPath);
        if (info.exists()) {
            // With an existing file /data/run.csv the dialog opens in /data; with an existing
            // folder it opens in that folder. The result is remembered for the next call.
            directory = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
            setfilePathHint(directory);
        }
    }
    if (directory.isEmpty())
        directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path =
        QFileDialog::getOpenFileName(nullptr, tr("Load CSV record file"), directory, tr("CSV Record (*.csv)"));
    if (path.isEmpty())
        return;
    setcurrentFilePath(path);
    Q_EMIT filePathSelectedForLoad(path);
}

void RecorderInstance::recordLoaded(const QString& recordUuid, const QDateTime& startDateTime,
                                    double durationInSeconds, const QString& agentsList)
{
    setisLoadingRecord(false);
    const QStringList agents = _parseAgentsList(agentsList);
    // A uuid names a record already in _recordsByUuid. Anything else is taken as the path of a
    // loaded file, for which a record is created below.
    if (ArbeloUtils::isAUuid(recordUuid)) {
        if (RecorderRecord* record = _recordsByUuid.value(recordUuid))
            record->_load(agents, true);
        else
            qWarning() << Q_FUNC_INFO << "unknown record id" << recordUuid;
        return;
    }
    _dropRecordFromFile();
    // The end date is counted in milliseconds and the last argument in microseconds: 2.5 s, if the
    // bound leaves it unchanged, gives 2500 and 2500000. Bounding comes before the conversion to
    // qint64.
    auto* record = new RecorderRecord(recordUuid, recordUuid, startDateTime,
                                      startDateTime.addMSecs(qint64(recorderBoundedSeconds(durationInSeconds) * 1000.0)),
                                      qint64(recorderBoundedSeconds(durationInSeconds) * 1000000.0));
    // Progress 0, speed 1, not running; the same list serves as known agents and as filter, so no
    // agent starts filtered out.
    record->updateReplayContext(0.0, 1.0, false, agents, agents);
    _setRecordFromFile(record);
    setcurrentRecord(record);
    setcurrentFilePath(recordUuid);
    record->_load(agents, true);
}

void RecorderInstance::recordLoadingFailed(const QString& recordUuid, const QString& reason)
{
    Q_UNUSED(recordUuid)
    setloadingFailReason(reason);
    // Cleared after the reason is stored, so code reacting to the end of loading can already read
    // why it failed.
    setisLoadingRecord(false);
}

// Does nothing for a null or unloaded record, or when the recorder is off; callers get no result
// and carry on with their own cleanup.
void RecorderInstance::_unloadRecord(RecorderRecord* record)
{
    if (!record || !record->isLoaded())
        return;
    if (!_checkOn("unload"))
        return;
    record->unload();
    _call("unload", nullptr, _token());
}

void RecorderInstance::unloadRecord(RecorderRecord* record)
{
    if (!record)
        return;
    _unloadRecord(record);
    if (record == _recordFromFile)
        _dropRecordFromFile();
    if (record == _currentRecord)
        setcurrentRecord(nullptr);
}

void RecorderInstance::playRecord(RecorderRecord* record)
{
    if (!record)
        return;
    if (!_checkOn("play"))
        return;
    if (record->isReplaying()) {
        qWarning() << "Can not play record" << record->name() << "because it is already playing";
        return;
    }
    // Set at once, without waiting for an answer; recordPaused is what turns it off again.
    record->setisReplaying(true);
    _call("play", nullptr, _token());
}

void RecorderInstance::pauseRecord(RecorderRecord* record)
{
    if (!record)
        return;
    if (!_checkOn("pause"))
        return;
    if (!record->isReplaying()) {
        qWarning() << "Can not pause record" << record->name() << "because it is not playing";
        return;
    }
    // isReplaying stays true here until the recorder confirms through recordPaused.
    _call("pause", nullptr, _token());
}

void RecorderInstance::recordPaused()
{
    if (_currentRecord)
        _currentRecord->setisReplaying(false);
}

// Stopping is a pause followed by a move to 0. Both flags last until recordMovedTo reports the
// arrival.
void RecorderInstance::stopRecord(RecorderRecord* record)
{
    if (!record)
        return;
    if (!_checkOn("move_to"))
        return;
    setisStoppingRecord(true);
    // Raised before the pause so that updateReplayProgress ignores positions still coming in
    // during the move.
    setisMovingRecord(true);
    pauseRecord(record);
    _call("move_to", doubleArgs({0.0}), _token());
}

void RecorderInstance::replayEnded()
{
    if (!_currentRecord) {
        qWarning() << "void RecorderInstance::replayEnded()" << "no current record";
        return;
    }
    stopRecord(_currentRecord);
}

// Negative positions become 0: -0.2 shows as 0. There is no upper limit here.
void RecorderInstance::_moveLocally(RecorderRecord* record, double seconds)
{
    if (record)
        record->setreplayProgressInSecond(std::max(seconds, 0.0));
}

void RecorderInstance::moveCurrentRecordTime(double time)
{
    if (!_checkOn("move_to"))
        return;
    if (!_currentRecord) {
        qWarning() << "Recorder: no record to move in";
        return;
    }
    setisMovingRecord(true);
    if (_currentRecord->isReplaying())
        pauseRecord(_currentRecord);
    // Shows the target position at once; recordMovedTo later replaces it with the position the
    // recorder reports.
    _moveLocally(_currentRecord, time);
    _call("move_to", doubleArgs({time}), _token());
}

void RecorderInstance::updateCurrentRecordTime(const QString& time)
{
    if (!_currentRecord || time.isEmpty())
        return;
    const int ms = ArbeloUtils::durationStringToMs(time);
    // A negative value is refused and the very end is allowed: in a record of 90.5 s, 90500 ms
    // passes and 90501 ms does not.
    if (ms >= 0 && _currentRecord->durationInSeconds() >= ms / 1000.0)
        moveCurrentRecordTime(ms / 1000.0);
    else
        qWarning().noquote() << "Recorder: Requested time (" << time << ") isn't part of the timeline";
}

void RecorderInstance::recordMovedTo(double seconds)
{
    _moveLocally(_currentRecord, seconds);
    setisStoppingRecord(false);
    setisMovingRecord(false);
    // Completes a filter change that beforeUpdateRecordAgentsFilter put off until the replay was
    // back at its start.
    if (_isWaitingToFilterAgents && std::abs(seconds) <= 1e-12 && _currentRecord)
        updateRecordAgentsFilter(_currentRecord);
}

void RecorderInstance::updateReplayProgress(double seconds)
{
    if (!_currentRecord || _isMovingRecord)
        return;
    _moveLocally(_currentRecord, seconds);
}

// An empty list and a full list both mean every agent. With three filters, going from none to all
// three is no change, while going from one name to two is.
bool RecorderInstance::_isRecordAgentsFilterChanged(RecorderRecord* record) const
{
    const qsizetype count = record->filterList().size();
    const QStringList last = record->lastActiveAgentsFilter();
    const QStringList checked = record->getActiveAgentsFiltersAsStringList();
    auto all = [count](const QStringList& list) { return list.isEmpty() || list.size() == count; };
    return last != checked && !(all(last) && all(checked));
}

void RecorderInstance::beforeUpdateRecordAgentsFilter(RecorderRecord* record)
{
    if (!record)
        return;
    if (record->replayIsAtStart()) {
        updateRecordAgentsFilter(record);
    } else if (_isRecordAgentsFilterChanged(record)) {
        // The filter is applied only from the start of the record, so the wish is noted first,
        // then the replay is stopped; recordMovedTo picks it up at 0.
        setisWaitingToFilterAgents(true);
        stopRecord(record);
    }
}

// Two names give ["a","b"], and an empty list gives [].
QString RecorderInstance::agentsFilterArgument(const QStringList& names)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
}

void RecorderInstance::updateRecordAgentsFilter(RecorderRecord* record)
{
    if (!record)
        return;
    if (!_checkOn("filter_replaying_agents"))
        return;
    if (!_isRecordAgentsFilterChanged(record))
        return;
    // Only a partial selection sends names; everything checked and nothing checked both send [].
    const QStringList names = record->saveActiveAgentsFilters();
    const QString argument =
        record->agentsFilterState() == Qt::PartiallyChecked ? agentsFilterArgument(names) : QStringLiteral("[]");
    setisWaitingToFilterAgents(false);
    setisFilteringRecord(true);
    omb_service_arg_t* list = nullptr;
    omb_service_args_add_string(&list, argument.toUtf8().constData());
    _call("filter_replaying_agents", list, _token());
}

void RecorderInstance::recordFilterApplied()
{
    setisFilteringRecord(false);
}

void RecorderInstance::updateRecordSpeed(RecorderRecord* record, Speed* speed)
{
    if (!record || !speed)
        return;
    if (!_checkOn("speed"))
        return;
    // When the record does not take the new speed, no request goes out.
    if (!record->updateSpeed(speed))
        return;
    _call("speed", doubleArgs({speed->value()}), _token());
}
