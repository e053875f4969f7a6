#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

#include "base/ZkCustomItemListModel.h"
#include "document/system/class.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemsimulationcontext.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewbaseresizablegroupwithimplicitiosinstance.h"
#include "document/system/systemviewclassinstancecontroller.h"
#include "document/system/systemviewlazyitemlist.h"
#include "document/system/systemviewservice.h"
#include "global/arbeloenums.h"

class Conflict;
class SystemDocument;

// An instance of a library class in a system view: a box with the class's inputs on its left
// border and outputs on its right one (class IOs, bound to the class's IOs), the inputs and outputs
// that only its running agents have (agent IOs), its services, an optional pair of trigger ports
// driving a timed task during simulations, and, when it acts as an agent, the agents of the network
// that run under its name (running agent infos, owned) with the hosts they were seen on
// (encountered agents, owned) and the conflicts of their definitions with the class (owned).
// It is also a resizable group with implicit IOs on its borders, so it may contain other instances.
//
// GUI thread only. Two reactions are queued: the output trigger's written signal (_onTriggerOut)
// and conflict recomputations (_recomputeConflicts).
class SystemViewClassInstance : public SystemViewBaseResizableGroupWithImplicitIOsInstance
{
    Q_OBJECT
    Q_PROPERTY(Class* classObject READ classObject NOTIFY classObjectChanged)
    Q_PROPERTY(SystemDocumentColor::Value color READ color NOTIFY colorChanged)
    Q_PROPERTY(SystemDocumentIcon::Value icon READ icon NOTIFY iconChanged)
    Q_PROPERTY(QString comment READ comment NOTIFY commentChanged)
    Q_PROPERTY(SystemViewClassInstanceController* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(bool canHaveInstances READ canHaveInstances NOTIFY canHaveInstancesChanged)
    Q_PROPERTY(bool isAgent READ isAgent NOTIFY isAgentChanged)
    Q_PROPERTY(bool canChangeIsAgent READ canChangeIsAgent NOTIFY canChangeIsAgentChanged)
    Q_PROPERTY(bool agentIsRunning READ agentIsRunning NOTIFY agentIsRunningChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* allEncounteredAgentsOnHost READ allEncounteredAgentsOnHostModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* runningAgentsInfo READ runningAgentsInfoModel CONSTANT)
    Q_PROPERTY(bool hasConflictingAgents READ hasConflictingAgents NOTIFY hasConflictingAgentsChanged)
    Q_PROPERTY(qsizetype numberOfRunningInstances READ numberOfRunningInstances NOTIFY numberOfRunningInstancesChanged)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY isMutedChanged)
    Q_PROPERTY(SystemViewTriggerIO* triggerIn READ triggerIn NOTIFY triggerInChanged)
    Q_PROPERTY(SystemViewTriggerIO* triggerOut READ triggerOut NOTIFY triggerOutChanged)
    Q_PROPERTY(bool handleSimulationTimer READ handleSimulationTimer NOTIFY handleSimulationTimerChanged)
    Q_PROPERTY(QString simulationDurationStr READ simulationDurationStr NOTIFY simulationDurationStrChanged)
    Q_PROPERTY(QString simulationCountdownStr READ simulationCountdownStr NOTIFY simulationCountdownStrChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* inputs READ inputsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* outputs READ outputsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* services READ servicesModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* agentInputs READ agentInputsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* agentOutputs READ agentOutputsModel CONSTANT)
    Q_PROPERTY(bool hasConflicts READ hasConflicts NOTIFY hasConflictsChanged)
    Q_PROPERTY(qsizetype agentsCountWithConflicts READ agentsCountWithConflicts NOTIFY agentsCountWithConflictsChanged)
    Q_PROPERTY(bool canBeLaunched READ canBeLaunched NOTIFY canBeLaunchedChanged)

public:
    // The IO rows start below the content top margin and the IOs top margin.
    static constexpr double IOS_TOP_MARGIN = 8;
    static constexpr double CONTENT_TOP_MARGIN = 62;
    static constexpr int DEFAULT_SIMULATION_DURATION_MS = 5000;

    // Keys of the instance's JSON (systemviewclassinstance_json.cpp).
    static const QString JSON_KEY_CLASS;
    static const QString JSON_KEY_COLOR;
    static const QString JSON_KEY_ICON;
    static const QString JSON_KEY_SIMULATION_TIME;
    static const QString JSON_KEY_COMMENT;
    static const QString JSON_KEY_AGENT;
    static const QString JSON_KEY_AGENT_INSTANCES;
    static const QString JSON_KEY_DATA;
    static const QString JSON_KEY_AGENT_INSTANCE_UUID;
    static const QString JSON_KEY_AGENT_INSTANCE_IP;
    static const QString JSON_KEY_AGENT_INSTANCE_HOSTNAME;
    static const QString JSON_KEY_AGENT_INSTANCE_MAC;
    static const QString JSON_KEY_AGENT_INSTANCE_COMMAND_LINE;
    static const QString JSON_KEY_AGENT_INSTANCE_COMMAND_LINE_CUSTOM_ARGUMENTS;
    static const QString JSON_KEY_AGENT_INSTANCE_ATTACHED_TO_ARBELO;
    // An agent's definition is not saved with its copies (the network gives it).
    static const QString JSON_KEY_AGENT_INSTANCE_DEFINITION;

    SystemViewClassInstance(const QString& uuid, Class* classObject, QObject* parent = nullptr);
    ~SystemViewClassInstance() override;

    static QString cleanName(const QString& name);
    void setname(const QString& name) override;

    // Class binding.
    Class* classObject() const { return _classObject; }
    void setclassObject(Class* classObject);
    QString comment() const { return _comment; }
    void setcomment(const QString& comment);
    SystemViewClassInstanceController* controller() const { return _controller; }
    void setcontroller(SystemViewClassInstanceController* controller);

    // Kind.
    bool canHaveInstances() const override;
    bool canHaveAgentInstances() const override;
    bool isAgent() const override { return _isAgent; }
    bool isPureAgent() const override;
    bool _hasRunningAgentsInfo() const override { return !_runningAgentsInfo.isEmpty(); }
    double defaultGroupMinimumWidth() const override { return 110; }
    double defaultGroupMinimumHeight() const override { return 100; }

    // Lists.
    AbstractZkCustomItemListModel* inputsModel() { return _inputs.model(); }
    AbstractZkCustomItemListModel* outputsModel() { return _outputs.model(); }
    AbstractZkCustomItemListModel* servicesModel() { return _services.model(); }
    AbstractZkCustomItemListModel* agentInputsModel() { return _agentInputs.model(); }
    AbstractZkCustomItemListModel* agentOutputsModel() { return _agentOutputs.model(); }
    AbstractZkCustomItemListModel* runningAgentsInfoModel() { return _runningAgentsInfo.model(); }
    AbstractZkCustomItemListModel* allEncounteredAgentsOnHostModel() { return _allEncounteredAgentsOnHost.model(); }
    QList<SystemViewIO*> inputs() const { return _inputs.toList(); }
    QList<SystemViewIO*> outputs() const { return _outputs.toList(); }
    QList<SystemViewIO*> agentInputs() const { return _agentInputs.toList(); }
    QList<SystemViewIO*> agentOutputs() const { return _agentOutputs.toList(); }
    QList<SystemViewService*> services() const { return _services.toList(); }

    // Class IOs (type INPUT or OUTPUT).
    SystemViewIO* getClassIO(IO* io) const;
    SystemViewIO* getClassIO(IOType::Value type, const QString& name) const;
    void addClassIO(IOType::Value type, const QString& name, qint64 index);
    void removeClassIO(IOType::Value type, const QString& name);
    void moveClassIO(IOType::Value type, qint64 from, qint64 to);
    // The same IO object moves between the lists, so its links stay attached.
    void transformAgentIoIntoClassIo(SystemViewIO* agentIO, IO* referenceIO, qint64 index);
    void transformClassIoIntoAgentIO(SystemViewIO* classIO);

    // Agent IOs.
    SystemViewIO* getAgentIO(IOType::Value type, const QString& name) const;
    qint64 getAgentIOIndex(SystemViewBaseIO* io) const;
    qint64 getAgentInputsLastIndex() const { return _agentInputs.count() - 1; }
    SystemViewIO* createAgentIO(IOType::Value type, const QString& name, IOValueType::Value valueType);
    void addAgentIO(SystemViewIO* io, qint64 index);
    void removeAgentIO(SystemViewIO* io);
    void removeAgentIO(IOType::Value type, const QString& name);
    void removeAllAgentIOs();

    // Ports by kind and name: class IOs win over agent IOs; the controller may supply a missing
    // input or output when fallback is true.
    SystemViewBaseIO* getIO(SystemViewIOSubType::Value subType, const QString& name, bool fallback) const override;
    // Links may be attached to any IO unless the controller says otherwise.
    bool acceptsLinksOn(SystemViewBaseIO* io) const override { return !_controller || _controller->acceptsLinksOn(io); }

    // Services.
    Service* getService(const QString& name) const;
    Service* getClassService(const QString& name) const;
    SystemViewService* getSystemViewService(const QString& name) const;
    SystemViewService* getSystemViewClassService(const QString& name) const;
    SystemViewService* getSystemViewClassService(Service* service) const;
    SystemViewService* getSystemViewAgentService(const QString& name) const;
    void addClassService(const QString& name);
    void removeClassService(const QString& name);
    bool addAgentService(Service* service);
    void _addAgentService(Service* service);
    void removeSystemViewService(SystemViewService* service);

    void onAllLinksReady() override;

    // JSON: the resizable group's keys, the class, explicit colour and icon, simulation time,
    // comment, the agent with the copies placed on hosts, and the controller's data.
    QJsonObject exportToJsonObject(bool withChildren) const override;
    void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path) override;

    // Agent mode.
    void setisAgent(bool value);
    void _setIsAgent(bool value);
    bool canChangeIsAgent() const;

    // Triggers and simulation.
    SystemViewTriggerIO* triggerIn() const { return _triggerIn; }
    SystemViewTriggerIO* triggerOut() const { return _triggerOut; }
    bool simulationActive() const override { return _simulationActive; }
    bool handleSimulationTimer() const;
    int simulationDuration() const { return _simulationDuration; }
    void setsimulationDuration(int milliseconds);
    QString simulationDurationStr() const { return _simulationDurationStr; }

    // Painting (systemviewclassinstance_painting.cpp).
    void _paintSelfBackground(QPainter& painter, const SystemViewThemePalette& palette) const override;
    void _paintSelfForeground(QPainter& painter, const SystemViewThemePalette& palette) const override;
    QPointF getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const override;
    // The body, header, icon, badges, titles and (with the flag) the IO labels.
    void defaultPaintSelfBackground(QPainter& painter, const SystemViewThemePalette& palette, bool paintLabels) const;
    // The linked triggers, the ports and the simulation time.
    void defaultPaintSelfForeground(QPainter& painter, const SystemViewThemePalette& palette, bool paintTriggers,
                                    bool paintPorts) const;
    QPointF defaultGetPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const;
    // The icon font's glyph name of an icon ("iconClass" for the class icon and unknown values).
    static QString iconGlyphName(SystemDocumentIcon::Value icon);
    QString simulationCountdownStr() const { return _simulationCountdownStr; }
    SystemSimulationContext currentSimulationContext() const { return _currentSimulationContext; }
    void setcurrentSimulationContext(const SystemSimulationContext& context) { _currentSimulationContext = context; }
    // The "HH:mm:ss.zzz" text of a number of milliseconds; empty when negative or a day or more.
    static QString timeText(qint64 milliseconds);

    // Mute.
    bool isMuted() const { return _isMuted; }

    // Conflicts.
    void registerConflicts(const QString& agentUuid, const QList<Conflict*>& conflicts);
    void clearConflictsForAgent(const QString& agentUuid);
    QList<Conflict*> getConflictsForAgent(const QString& agentUuid) const;
    Q_INVOKABLE QList<RunningAgentInfo*> getAgentsWithConficts() const;
    Q_INVOKABLE bool hasConflictsForAgent(const QString& agentUuid, const QVariant& extraQmlFlag = QVariant()) const;
    bool hasConflicts() const { return !_conflictsByAgent.isEmpty(); }
    qsizetype agentsCountWithConflicts() const { return _conflictsByAgent.size(); }
    bool hasConflictingAgents() const;

    // Colour and icon: the class's unless set explicitly.
    SystemDocumentColor::Value color() const;
    void setcolor(SystemDocumentColor::Value color);
    void resetcolor();
    bool colorIsExplicit() const { return _colorIsExplicit; }
    SystemDocumentIcon::Value icon() const;
    void seticon(SystemDocumentIcon::Value icon);
    void reseticon();
    bool iconIsExplicit() const { return _iconIsExplicit; }

    // Running agents.
    qsizetype numberOfRunningInstances() const { return _runningAgentsInfo.count(); }
    bool agentIsRunning() const { return !_runningAgentsInfo.isEmpty(); }
    RunningAgentInfo* createRunningAgentInfo(Peer* peer, Host* host, const QString& agentUuid,
                                             const QString& agentName, const QJsonObject& definition,
                                             bool isAttachedToArbelo);
    ConflictingRunningAgentInfo* createConflictingRunningAgentInfo(Peer* peer, Host* host, const QString& agentUuid,
                                                                   const QString& agentName,
                                                                   const QJsonObject& definition,
                                                                   bool isAttachedToArbelo, Class* agentClass,
                                                                   bool ownsAgentClass);
    void addRunningAgentInfo(RunningAgentInfo* info);
    RunningAgentInfo* getRunningAgentInfo(const QString& agentUuid) const;
    void deleteRunningAgentInfo(RunningAgentInfo* info);
    QList<RunningAgentInfo*> getAllRunningAgentInfo() const { return _runningAgentsInfo.toList(); }
    void updateIOsAreInRunningInstance() { _updateIOsAreInRunningInstance(); }
    std::optional<IOValueType::Value> getRunningAgentIOValueType(IOType::Value type, const QString& name) const;

    // Hosts the agent was seen on.
    EncounteredAgentsOnHost* getOrCreateEncounteredAgentsOnHost(Host* host);
    EncounteredAgentsOnHost* getOrCreateEncounteredAgentsOnHost(const QString& ipAddress, const QString& hostname);
    EncounteredAgentsOnHost* getExistingEncounteredAgentsOnHost(Host* host) const;
    EncounteredAgentsOnHost* getOrCreateEncounteredAgentsOnHostAttachedToArbelo();
    EncounteredAgentsOnHost* getExistingEncounteredAgentsOnHostAttachedToArbelo() const
    {
        return _encounteredAgentsOnHostAttachedToArbelo;
    }
    void deleteEncounteredAgentsOnHost(EncounteredAgentsOnHost* record);
    void deleteEncounteredAgentsOnHost(Host* host);
    void deleteEncounteredAgentsOnHostAttachedToArbelo();
    // Binds the records read from a document to the document's hosts, and the record of the
    // editor's own machine to the document's host of that machine (getOrCreateArbeloHost).
    void updateEncounteredAgentsOnHostBackrefs(SystemDocument* document);
    void updateEncounteredAgentsOnHostAttachedToArbeloBackrefs(SystemDocument* document);
    void updateHostOfEncounteredAgentsOnHost(EncounteredAgentsOnHost* record, Host* host);
    void keepOnlyThisEncounteredInfo(Host* host, const QString& commandLine);
    EncounteredAgentInfo* createEncounteredAgentInfo(EncounteredAgentsOnHost* record, const QString& commandLine);
    EncounteredAgentInfo* getOrCreateEncounteredAgentInfo(EncounteredAgentsOnHost* record, const QString& commandLine);
    // Whether a running agent of the instance runs from that command line: an agent with the line on
    // the line's machine (for a line attached to the editor, the editor's). QML passes what the
    // answer depends on (the running agents' count, the line) as extraQmlFlag.
    Q_INVOKABLE bool isRunningFrom(EncounteredAgentInfo* info, const QVariant& extraQmlFlag = QVariant()) const;
    // The running agent of that line on its machine (the first one, as for isRunningFrom), or null.
    RunningAgentInfo* runningAgentFrom(EncounteredAgentInfo* info) const;
    EncounteredAgentInfo* _getOrCreateEncounteredAgentInfo(EncounteredAgentsOnHost* record, const QString& uuid,
                                                          const QString& commandLine);
    QList<EncounteredAgentsOnHost*> getAllEncounteredAgentsOnHost() const
    {
        return _allEncounteredAgentsOnHost.toList();
    }
    bool canBeLaunched() const;
    void startAllEncounteredAgentInfos();
    void turnOn();
    void turnOff();

public Q_SLOTS:
    void turnOn(EncounteredAgentInfo* info);
    void turnOff(RunningAgentInfo* info);
    void _updateIOIsInRunningInstance(SystemViewIO* viewIO);

public:
    // Called by the bound class (Class::_bindInstance).
    void _onClassColorChanged();
    void _onClassIconChanged();
    void _onClassRecomputeConflicts() { Q_EMIT recomputeConflictsRequest(); }
    void _onClassObjectDestroyed();

Q_SIGNALS:
    void classObjectChanged();
    void commentChanged();
    void controllerChanged();
    void isMutedChanged();
    void triggerInChanged();
    void triggerOutChanged();
    void simulationDurationStrChanged();
    void simulationCountdownStrChanged();
    void isAgentToggled(bool oldValue, bool newValue);
    void canHaveInstancesChanged();
    void canChangeIsAgentChanged();
    void hasConflictingAgentsChanged();
    void colorChanged();
    void iconChanged();
    void handleSimulationTimerChanged();
    void numberOfRunningInstancesChanged();
    void agentIsRunningChanged();
    void canBeLaunchedChanged();
    void hasConflictsChanged();
    void agentsCountWithConflictsChanged();
    void stopAgentRequested(RunningAgentInfo* agentInfo);
    void startAgentRequested(EncounteredAgentInfo* agentInfo);
    void encounteredAgentInfoCreated(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                     EncounteredAgentInfo* encounteredAgentInfo);
    void encounteredAgentsOnHostAttachedToArbeloDeleted();
    void encounteredAgentsOnHostAttachedToArbeloCreated(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                        EncounteredAgentInfo* encounteredAgentInfo);
    void runningAgentInfoCreated(RunningAgentInfo* runningAgentInfo);
    void runningAgentInfoRemoved(RunningAgentInfo* runningAgentInfo);
    void outputValueTypeChanged(SystemViewIO* io, IOValueType::Value valueType);
    void recomputeConflictsRequest();

protected:
    void connectNotify(const QMetaMethod& signal) override;
    // The services' instance-qualified names follow the name.
    void _beforeNameChanged() override;
    // The smallest height: the controller's when it defines one, else enough for the IO rows.
    double _computeMinimumHeight() const override;

protected Q_SLOTS:
    void _updateContainsActiveSimulation() override;

private Q_SLOTS:
    void _onTriggerIn();
    void _onTriggerOut();
    void _onSimulationTimerTimeout();
    void _onTriggerLinkedToDescendantsChanged();
    void _updateSimulationActive();
    void _updateAgentOutputIsMutedFromInstances(const QString& outputName);
    void _updateIOsAreInRunningInstance();
    void _updateIsMuted();
    void _recomputeConflicts();
    // The class's own end comes through _onClassObjectDestroyed; this one lets the class go.
    void _onclassObjectDestroyed();
    void _oncontrollerDestroyed();
    void _ontriggerInDestroyed();
    void _ontriggerOutDestroyed();
    // The same family for the properties that are plain values: nothing to follow.
    void _oncommentDestroyed(QObject*) {}
    void _onisMutedDestroyed(QObject*) {}
    void _onsimulationActiveDestroyed(QObject*) {}
    void _onsimulationDurationStrDestroyed(QObject*) {}
    void _onsimulationCountdownStrDestroyed(QObject*) {}

private:
    SystemViewOnDemandItemList<SystemViewIO>& _classList(IOType::Value type);
    ZkCustomItemListModel<SystemViewIO>& _agentList(IOType::Value type);
    const SystemViewOnDemandItemList<SystemViewIO>& _classList(IOType::Value type) const;
    const SystemViewLazyItemList<SystemViewIO>& _agentList(IOType::Value type) const;
    static void _insertAt(ZkCustomItemListModel<SystemViewIO>& list, SystemViewIO* io, qint64 index);
    static void _insertAt(SystemViewOnDemandItemList<SystemViewIO>& list, SystemViewIO* io, qint64 index);
    // Agent IOs by name, one index per list, kept in step with the list's rows (inserted, removed,
    // moved, reset) and with the IOs' renames. A name held by several rows is resolved by a scan
    // (and remembered until that name changes again), so the first row keeps winning.
    struct AgentIONameIndex
    {
        struct Name
        {
            int rows = 0;
            SystemViewIO* first = nullptr; // unknown (null) while not looked up since a change
        };
        struct Indexed
        {
            QString name;
            int rows = 0;
            QMetaObject::Connection renamed;
        };
        QHash<QString, Name> byName;
        QHash<SystemViewIO*, Indexed> byIO;
        // Whether the list's row signals are connected: only once it first holds a row (most
        // instances never have agent IOs of their own), the index of an empty list being empty.
        bool followed = false;
    };
    AgentIONameIndex& _agentNames(IOType::Value type) const;
    void _onAgentListCountChanged(IOType::Value type);
    static void _onIOListCountChanged(QObject* owner, AbstractZkCustomItemListModel* list);
    static void _onClassIOListCountChanged(QObject* owner, AbstractZkCustomItemListModel* list);
    void _followAgentRows(IOType::Value type);
    void _indexAgentRows(IOType::Value type, int first, int last);
    void _unindexAgentRows(IOType::Value type, int first, int last);
    void _reindexAgentIOs(IOType::Value type);
    void _onAgentIORenamed(IOType::Value type, SystemViewIO* io);
    static void _addAgentIOName(AgentIONameIndex& index, const QString& name, SystemViewIO* io, int rows);
    static void _dropAgentIOName(AgentIONameIndex& index, const QString& name, int rows);
    SystemViewIO* _createIO(IO* io);
    void _connectOutputValueType(SystemViewIO* io);
    void _connectClassOutput(SystemViewIO* io);
    void _followOutputs();
    void _deleteClassItems();
    static void _onTriggerEvent(QObject* owner, SystemViewTriggerIO* trigger, SystemViewTriggerIO::Event event);
    bool _simulationTimerActive() const { return _simulationTimer && _simulationTimer->isActive(); }
    void _setSimulationActive(bool value);
    // simulationActive from the timer and the active simulations inside the group.
    void _recomputeSimulationActive();
    void _setIsMutedFlag(bool value);
    bool _allAgentsMuted() const;
    void _registerRunningAgentInfo(RunningAgentInfo* info);
    void _fillRunningAgentInfo(RunningAgentInfo* info, const QJsonObject& definition, bool isAttachedToArbelo);
    void _registerEncounteredAgentsOnHost(EncounteredAgentsOnHost* record);
    static QString _keyByIpAndHost(const QString& ipAddress, const QString& hostname);
    SystemDocumentColor::Value _inheritedColor() const;
    SystemDocumentIcon::Value _inheritedIcon() const;

    Class* _classObject = nullptr;
    QString _comment;
    SystemViewClassInstanceController* _controller = nullptr;
    SystemViewLazyItemList<EncounteredAgentsOnHost> _allEncounteredAgentsOnHost{nullptr};
    SystemViewLazyItemList<RunningAgentInfo> _runningAgentsInfo{[this](ZkCustomItemListModel<RunningAgentInfo>* model) {
        connect(model, &AbstractZkCustomItemListModel::countChanged, this,
                &SystemViewClassInstance::numberOfRunningInstancesChanged);
        connect(model, &AbstractZkCustomItemListModel::countChanged, this,
                &SystemViewClassInstance::agentIsRunningChanged);
        _followOutputs();
    }};
    // Whether the outputs' value types and the class outputs' names are followed: only once an
    // agent runs (whether an IO is in a running agent depends on its name) or a receiver of
    // outputValueTypeChanged appears; until then nothing depends on them.
    bool _outputsFollowed = false;
    bool _isMuted = false;
    SystemViewTriggerIO* _triggerIn = nullptr;
    SystemViewTriggerIO* _triggerOut = nullptr;
    bool _simulationActive = false;
    QString _simulationDurationStr;
    QString _simulationCountdownStr;
    SystemViewOnDemandItemList<SystemViewIO> _inputs;
    SystemViewOnDemandItemList<SystemViewIO> _outputs;
    SystemViewOnDemandItemList<SystemViewService> _services;
    // Most instances never get agent IOs: their lists are made with their first row (or view).
    SystemViewLazyItemList<SystemViewIO> _agentInputs{[this](ZkCustomItemListModel<SystemViewIO>* model) {
        model->setCountWatcher(this, &SystemViewClassInstance::_onIOListCountChanged);
    }};
    SystemViewLazyItemList<SystemViewIO> _agentOutputs{[this](ZkCustomItemListModel<SystemViewIO>* model) {
        model->setCountWatcher(this, &SystemViewClassInstance::_onIOListCountChanged);
    }};
    // Whether the IO counts set the minimum height (not while the controller defines it).
    bool _followsIOCounts = true;
    bool _isAgent = false;
    SystemDocumentColor::Value _explicitColor = SystemDocumentColor::GREY;
    bool _colorIsExplicit = false;
    SystemDocumentIcon::Value _explicitIcon = SystemDocumentIcon::Value(0);
    bool _iconIsExplicit = false;
    // Made for the first timed task (most instances never run one).
    std::unique_ptr<QTimer> _simulationTimer;
    QElapsedTimer _elapsedTimer;
    int _simulationDuration = 0;
    SystemSimulationContext _currentSimulationContext;
    QHash<Host*, EncounteredAgentsOnHost*> _encounteredAgentsOnHostByHost;
    QHash<QString, EncounteredAgentsOnHost*> _encounteredAgentsOnHostByIpAndHost;
    EncounteredAgentsOnHost* _encounteredAgentsOnHostAttachedToArbelo = nullptr;
    QHash<QString, QList<Conflict*>> _conflictsByAgent;
    // Connections made for each running agent info (mute follow-ups).
    QHash<RunningAgentInfo*, QList<QMetaObject::Connection>> _runningAgentConnections;
    // This instance's neighbours among the instances bound to _classObject (Class::_bindInstance).
    friend class BoundViews<SystemViewClassInstance>;
    SystemViewClassInstance* _previousBound = nullptr;
    SystemViewClassInstance* _nextBound = nullptr;
    mutable AgentIONameIndex _agentInputNames;
    mutable AgentIONameIndex _agentOutputNames;
};
