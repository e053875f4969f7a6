// The controller of a "Record & Replay" window: one recorder per recorder class instance of the
// current view, the progress inputs of their instances, and the answers routed to them.
#pragma once

#include <QHash>
#include <QPointer>

#include "base/ZkCustomItemListModel.h"
#include "plugins/systemviewarbelomodule.h"
#include "recorder.h"
#include "recorderreplies.h"

// Pointers are all this header needs of these two types, so a source that calls through them must
// include their own headers.
class RecorderInstance;
class SystemViewClassInstance;

// The window's state sits in one list, two lookup tables and the current selection, which have to
// stay in step: a recorder that is added or removed touches the list and the table by class
// instance, and its instances touch the table by id. Answers enter through route(), leave as
// signals, and the private slots named after those signals update the instances.
class RecorderModule : public SystemViewArbeloModule
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* recorders READ recorders CONSTANT)
    Q_PROPERTY(SortFilterRecorder* sortedRecorders READ sortedRecorders CONSTANT)
    Q_PROPERTY(RecorderInstance* currentRecorder READ currentRecorder WRITE setcurrentRecorder NOTIFY
                   currentRecorderChanged)

public:
    // The path may be empty: the plugin passes an empty string when it found no recorder program.
    explicit RecorderModule(const QString& recorderExecutablePath, QObject* parent = nullptr);
    ~RecorderModule() override;

    // The pointer is to a member, so it stays the same for the module's whole life and must not be
    // used after it. CONSTANT covers the pointer alone; changes to the content have to be
    // announced by the model itself.
    AbstractZkCustomItemListModel* recorders() { return &_recorders; }
    // The list is a separate container, so recorders added or removed later do not show in it. Its
    // elements are plain pointers and do not become null when a recorder is deleted.
    QList<Recorder*> recorderList() const { return _recorders.toList(); }
    SortFilterRecorder* sortedRecorders() { return &_sortedRecorders; }
    RecorderInstance* currentRecorder() const { return _currentRecorder; }
    // QML can reach this through the property and may assign null, which is also the value before
    // anything is selected.
    void setcurrentRecorder(RecorderInstance* recorder);

    Recorder* _getRecorderByName(const QString& name) const;
    RecorderInstance* _getRecorderInstanceById(const QString& id) const;

    // An answer of a recorder, on the GUI thread (from the relay).
    void route(const RecorderReply& reply);

public Q_SLOTS:
    void createRecorder();
    void deleteRecorder(RecorderInstance* recorderInstance);
    void onSystemDocumentChanged() override;
    void onSystemViewBaseInstanceRegistered(SystemViewBaseInstance* newInstance) override;
    void onSystemViewBaseInstanceUnregistered(SystemViewBaseInstance* newInstance) override;

Q_SIGNALS:
    // Bindings on currentRecorder are read again only when this is emitted, so each change of
    // _currentRecorder needs it, including a change to null.
    void currentRecorderChanged();
    void currentRecorderDestroyed();
    // Parameter names of signals count as interface, because QML handlers can use them; renaming
    // one can break a handler without a compile error. Strings go by value here and by const
    // reference in the slots, which Qt allows in a connection.
    void contextReceived(QString recorderId, QString replayId, QDateTime replayStartDateTime, double replayDuration,
                         double replayProgress, double replaySpeed, bool replayIsRunning, QString replayAllAgents,
                         QString replayAgentsFiler, QString recordId);
    void recordsReceived(QString recorderId, QString records);
    void recordingStoppedReceived(QString recorderId);
    void recordFiltersReceived(QString recorderId, bool fromFile, QString filters);
    void recordingIsStarted(QString recorderId, QString recordUuid);
    void recordingProgressReceived(QString recorderId, double elapsedTimeInSeconds);
    void loadingProgess(QString recorderId, double percent);
    void recordLoaded(QString recorderId, QString recordId, QDateTime startDateTime, double durationInSeconds,
                      QString agentsList);
    void recordLoadingFailed(QString recorderId, QString recordId, QString reason);
    void replayProgressReceived(QString recorderId, double elapsedTimeInSeconds);
    void recordPaused(QString recorderId);
    void recordMovedTo(QString recorderId, double duration);
    void recordFilterApplied(QString recorderId);
    void exportReceived(QString recorderId, QString recordUuid, int nextBucketId, QString nextUuid, QString content);
    void importReceived(QString recorderId, QString recordUuid);
    // Carries a name and a uuid where the other answers carry a recorderId, so don't assume that
    // the first argument is a key of _recorderInstancesById.
    void replayEnded(QString recorderName, QString recorderUuid);
    // An import that stopped on one of the instances, in words for the window (its progress closes
    // as a completed import's does).
    void failureReported(QString text);

private Q_SLOTS:
    void _onCurrentSystemViewChanged();
    void _onRecorderInstanceCreated(RecorderInstance* instance);
    void _onRecorderInstanceRemoved(RecorderInstance* instance);
    // Has the signature of QObject::destroyed, which is emitted from the QObject destructor. The
    // RecorderInstance part is already gone by then, so the argument may be compared as an address
    // but not cast and used.
    void _oncurrentRecorderDestroyed(QObject*);
    // The reactions to the answers, one per signal above (GUI thread).
    void _onContextReceived(const QString& recorderId, const QString& replayId, const QDateTime& replayStartDateTime,
                            double replayDuration, double replayProgress, double replaySpeed, bool replayIsRunning,
                            const QString& replayAllAgents, const QString& replayAgentsFilter,
                            const QString& recordId);
    void _onRecordsReceived(const QString& recorderId, const QString& records);
    void _onRecordingStoppedReceived(const QString& recorderId);
    void _onRecordFiltersReceived(const QString& recorderId, bool fromFile, const QString& filters);
    void _onRecordingIsStarted(const QString& recorderId, const QString& recordUuid);
    void _onRecordingProgressReceived(const QString& recorderId, double elapsedTimeInSeconds);
    void _onLoadingProgess(const QString& recorderId, double percent);
    void _onRecordLoaded(const QString& recorderId, const QString& recordId, const QDateTime& startDateTime,
                         double durationInSeconds, const QString& agentsList);
    void _onRecordLoadingFailed(const QString& recorderId, const QString& recordId, const QString& reason);
    void _onReplayProgressReceived(const QString& recorderId, double elapsedTimeInSeconds);
    void _onRecordPaused(const QString& recorderId);
    void _onRecordMovedTo(const QString& recorderId, double duration);
    void _onRecordFilterApplied(const QString& recorderId);
    void _onExportReceived(const QString& recorderId, const QString& recordUuid, int nextBucketId,
                           const QString& nextUuid, const QString& content);
    void _onImportReceived(const QString& recorderId, const QString& recordUuid);
    void _onReplayEnded(const QString& recorderName, const QString& recorderUuid);
    // Gets a path instead of a recorder id, so the arguments alone do not lead to an instance.
    void _onImportFailed(const QString& path, const QString& reason);

private:
    void _resetModule();
    void _clearRecorders();
    void _clearRecorder(Recorder* recorder);
    void _createAndRegisterRecorder(SystemViewClassInstance* classInstance);
    void _removeRecorder(SystemViewClassInstance* classInstance);
    void _createRecorderInputs(RecorderInstance* instance);
    void _removeRecorderInputsAndMappings(RecorderInstance* instance);
    // Takes the base type because the register and unregister hooks receive any instance; the test
    // has to come before treating one as a SystemViewClassInstance. It is static and so depends on
    // no module state.
    static bool _isRecorderClassInstance(SystemViewBaseInstance* instance);
    void _connectReplySignals();
    // Emits the signal of a checked answer.
    void _dispatch(const RecorderReply& reply);
    // The instance a reaction is for; null with the warning (slot, text, id) when it is unknown.
    RecorderInstance* _replyInstance(const QString& recorderId, const char* slot, const char* unknown) const;
    void _stopTellingFailures(RecorderInstance* instance);

    ZkCustomItemListModel<Recorder> _recorders;
    // Declared after _recorders and therefore destroyed before it, so the sorted view cannot
    // outlive the list. Keep this order.
    SortFilterRecorder _sortedRecorders;
    // A plain pointer, not a QPointer: nothing sets it to null by itself when the instance is
    // deleted.
    RecorderInstance* _currentRecorder = nullptr;
    const QString _recorderExecutablePath;
    // Keyed by address, without ownership. An entry left behind after its class instance is
    // deleted could match a new instance created at the same address.
    QHash<SystemViewClassInstance*, Recorder*> _recordersByClassInstance;
    // One instance per id: inserting an id a second time replaces the first entry. An instance
    // whose id changes has to be entered again under the new one.
    QHash<QString, RecorderInstance*> _recorderInstancesById;
};
