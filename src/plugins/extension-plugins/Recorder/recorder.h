// The recorder instances of one recorder class instance: one per recorder command line, bound to
// the running recorders of the same command line; and the sorted lists the window shows.
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

#include "base/ZkCustomItemListModel.h"
#include "base/ZkSortFilterProxyModel.h"
#include "properties/ZkPropertyHelpers.h"

#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemviewclassinstance.h"

class RecorderInstance;

class SortFilterRecorderInstance : public ZkSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SortFilterRecorderInstance(QObject* parent = nullptr);
    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const override;
};

class Recorder : public QObject
{
    Q_OBJECT
    ZK_QML_READONLY_PROPERTY(SystemViewClassInstance*, classInstance)
    Q_PROPERTY(AbstractZkCustomItemListModel* instances READ instances CONSTANT)
    Q_PROPERTY(SortFilterRecorderInstance* sortedInstances READ sortedInstances CONSTANT)

public:
    Recorder(SystemViewClassInstance* classInstance, const QString& executablePath, QObject* parent = nullptr);
    ~Recorder() override;

    AbstractZkCustomItemListModel* instances() { return &_instances; }
    QList<RecorderInstance*> instanceList() const { return _instances.toList(); }
    SortFilterRecorderInstance* sortedInstances() { return &_sortedInstances; }
    RecorderInstance* getRecorderInstanceWithUuid(const QString& uuid) const;
    RecorderInstance* getRecorderInstanceWithAgentUuid(const QString& agentUuid) const;
    void deleteRecorderInstance(RecorderInstance* recorderInstance);
    bool isMapped(RecorderInstance* recorderInstance) const { return _mapped.contains(recorderInstance); }

Q_SIGNALS:
    void recorderInstanceCreated(RecorderInstance* recorderInstance);
    void recorderInstanceRemoved(RecorderInstance* recorderInstance);

public Q_SLOTS:
    void _onRunningAgentInfoCreated(RunningAgentInfo* runningAgentInfo);
    void _onRunningAgentInfoRemoved(RunningAgentInfo* runningAgentInfo);
    void _onEncounteredAgentInfoCreated(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                        EncounteredAgentInfo* encounteredAgentInfo);

private:
    void _loadClassInstance();
    bool _commandLineExists(const QString& commandLine) const;
    QList<RecorderInstance*> _getOfflineRecorderInstancesWithCommandLine(const QString& commandLine) const;
    RecorderInstance* _createRecorderInstance(EncounteredAgentsOnHost* record, EncounteredAgentInfo* agent);
    void _registerRecorderInstance(RecorderInstance* recorderInstance);
    bool _unregisterRecorderInstance(RecorderInstance* recorderInstance);
    void _linkRunningAgentInfoWithRecorderInstance(RunningAgentInfo* info, RecorderInstance* recorderInstance);
    void _unlinkRunningAgentInfo(const QString& agentUuid);
    void _addMappingRecorderInputs(RecorderInstance* recorderInstance);
    void _removeMappingRecorderInputs(RecorderInstance* recorderInstance);
    // The class instance renamed: the progress mappings name the agent by its new name (the
    // recorder starts under it), the former ones go.
    void _onClassInstanceRenamed();

    ZkCustomItemListModel<RecorderInstance> _instances;
    SortFilterRecorderInstance _sortedInstances;
    const QString _executablePath;
    QHash<QString, RecorderInstance*> _instancesByUuid;
    QHash<QString, RecorderInstance*> _instancesByAgentUuid;
    // The mapped instances, each with the agent name its two mappings were made with.
    QHash<RecorderInstance*, QByteArray> _mapped;
};

class SortFilterRecorder : public ZkSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SortFilterRecorder(QObject* parent = nullptr);
    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const override;
};

// The records of an instance, latest first (created by the window).
class QmlSortFilterRecords : public ZkSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit QmlSortFilterRecords(QObject* parent = nullptr);
    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const override;
};
