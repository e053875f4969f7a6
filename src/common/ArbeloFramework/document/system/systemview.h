#pragma once

#include <QFlags>
#include <QFuture>
#include <algorithm>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariant>

#include "base/ZkConcatenateListsProxyModel.h"
#include "base/ZkCustomItemListModel.h"
#include "document/jsondocumenterror.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewrootinstance.h"

class QPainter;
class SystemViewThemePalette;

class ArbeloSystemViewClassPlugin;
class BaseArbeloSystemViewPlugin;
class BaseArbeloSystemViewToolPlugin;
class EncounteredAgentInfo;
class EncounteredAgentsOnHost;
class Host;
class Peer;
class RunningAgentInfo;
class Snippet;
class SystemDocument;
class SystemViewBaseIO;
class SystemViewToolInstance;

// One diagram of a system document. It owns the root of the item tree, keeps a registry of every
// instance of the tree (by uuid, plus the lists of class instances and agents that QML shows),
// answers the lookups of the document handler, the undo commands and the loaders, decides which
// instances may be deleted or turned into containers, and generates free agent names and uuids.
// Everything runs on the GUI thread.
class SystemView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(SystemViewRootInstance* rootInstance READ rootInstance CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* classInstances READ classInstancesModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* agentInstances READ agentInstancesModel CONSTANT)
    Q_PROPERTY(ZkConcatenateListsProxyModel* allServices READ allServices CONSTANT)
    Q_PROPERTY(SortFilterService* sortedServices READ sortedServices CONSTANT)
    Q_PROPERTY(int runningAgentsCount READ runningAgentsCount NOTIFY runningAgentsCountChanged)

public:
    static const QString FIRSTVIEW_NAME;
    static const QString OTHERVIEWS_DEFAULTNAME;

    // Why instances cannot be deleted.
    enum CanDeleteSystemViewInstanceFlag {
        CannotDeleteUnsupportedKind = 0x1,
        CannotDeleteRoot = 0x2,
        CannotDeleteRunningAgent = 0x4,
        CannotDeleteContainsRunningAgents = 0x8,
    };
    Q_DECLARE_FLAGS(CanDeleteSystemViewInstanceFlags, CanDeleteSystemViewInstanceFlag)
    Q_FLAG(CanDeleteSystemViewInstanceFlags)

    // Why an instance cannot become a container.
    enum CanConvertSystemViewInstanceIntoContainerFlag {
        CannotConvertRoot = 0x2,
        CannotConvertNotAClassInstance = 0x4,
        CannotConvertAgent = 0x8,
        CannotConvertContainsRunningAgents = 0x10,
    };
    Q_DECLARE_FLAGS(CanConvertSystemViewInstanceIntoContainerFlags, CanConvertSystemViewInstanceIntoContainerFlag)
    Q_FLAG(CanConvertSystemViewInstanceIntoContainerFlags)

    SystemView(const QString& uuid, const QString& name, QObject* parent = nullptr);
    SystemView(const QString& uuid, QObject* parent = nullptr);
    ~SystemView() override;

    // Identity.
    QString uuid() const { return _uuid; }
    QString name() const { return _name; }
    void setname(const QString& name);
    static QString cleanName(const QString& name);

    SystemViewRootInstance* rootInstance() { return &_rootInstance; }
    const SystemViewRootInstance* rootInstance() const { return &_rootInstance; }
    AbstractZkCustomItemListModel* classInstancesModel() { return &_classInstances; }
    AbstractZkCustomItemListModel* agentInstancesModel() { return &_agentInstances; }
    // The services of every agent instance, one list after the other in the order the instances
    // became agents. Filled at the first request: opening a view of many agents does not pay for a
    // concatenation nobody looks at (each source added costs a pass over all the others).
    ZkConcatenateListsProxyModel* allServices()
    {
        _fillAllServices();
        return &_allServices;
    }
    SortFilterService* sortedServices()
    {
        _fillAllServices();
        return &_sortedServices;
    }
    int runningAgentsCount() const { return _runningAgentsCount; }

    // Registry. The instance (with its descendants) is registered, then handed to the parent
    // group (the root when none is given); registration stays when the group refuses it.
    bool addInstance(SystemViewBaseInstance* instance, SystemViewBaseGroupInstance* parent = nullptr);
    void addInstanceAt(SystemViewBaseInstance* instance, const QPointF& position,
                       SystemViewBaseGroupInstance* parent = nullptr);
    void addInstances(const QList<SystemViewBaseInstance*>& instances, SystemViewBaseGroupInstance* parent = nullptr);
    void addInstancesAt(const QList<SystemViewBaseInstance*>& instances, const QPointF& position,
                        SystemViewBaseGroupInstance* parent = nullptr);
    void _registerInstance(SystemViewBaseInstance* instance);
    void _registerInstances(const QList<SystemViewBaseInstance*>& instances);
    void _unregisterInstance(SystemViewBaseInstance* instance);

    // Lookups.
    SystemViewBaseInstance* getInstanceByUuid(const QString& uuid) const;
    SystemViewClassInstance* getClassInstance(const QString& uuid) const;
    SystemViewClassInstance* getClassInstanceFromAgentUuid(const QString& agentUuid) const;
    SystemViewClassInstance* getAgentByName(const QString& name) const;
    bool isAgentNameAlreadyUsed(const QString& name) const { return getAgentByName(name) != nullptr; }
    QList<SystemViewClassInstance*> getAllClassInstances() const { return _classInstances.toList(); }
    QList<SystemViewClassInstance*> getAllAgentInstances() const { return _agentInstances.toList(); }
    QList<SystemViewClassInstance*> getAllAgentInstancesWithName(const QString& name) const;
    QSet<QString> getAllAgentInstanceNames() const;
    QList<SystemViewClassInstance*> getAllInstancesOfClass(Class* classObject) const;
    // Tool instances (group tools excluded), in no particular order.
    QList<SystemViewToolInstance*> getAllInstancesOfTool(const QString& toolUuid) const;
    QList<SystemViewToolInstance*> getAllInstancesOfSnippet(Snippet* snippet) const;
    bool isSnippetUsed(Snippet* snippet) const;

    // Names and uuids not used in this view.
    QString generateValidAgentName(const QString& name) const;
    QString generateValidAgentNameFromPreviousName(const QString& previousName, const QString& name) const;
    QString generateInstanceUUID(const QString& wishedUuid) const;

    // Deletion and conversion.
    bool canDeleteInstance(SystemViewBaseInstance* instance, CanDeleteSystemViewInstanceFlags* reasons = nullptr) const;
    bool canDeleteInstances(const QList<SystemViewBaseInstance*>& instances,
                            CanDeleteSystemViewInstanceFlags* reasons = nullptr) const;
    bool canDeleteClassInstances(const QList<SystemViewClassInstance*>& instances,
                                 CanDeleteSystemViewInstanceFlags* reasons = nullptr) const;
    bool canConvertInstanceIntoContainer(SystemViewBaseInstance* instance,
                                         CanConvertSystemViewInstanceIntoContainerFlags* reasons = nullptr) const;
    bool deleteInstance(SystemViewBaseInstance* instance);
    // The same for an instance of the view alone: the running agents are not asked to drop the
    // mappings and splits its links stand for (they do not hold them).
    bool deleteInstanceOfViewOnly(SystemViewBaseInstance* instance);
    // Agent-only IOs of a class instance removed with their links (which go first), and deleted.
    void removeAgentIO(SystemViewClassInstance* instance, SystemViewIO* io);
    void removeAllAgentIOs(SystemViewClassInstance* instance);

    // The topmost instances of a list (entries inside another entry are dropped).
    template <typename T>
    static QList<T*> _removeChildrenInstances(const QList<T*>& instances);
    static QList<SystemViewBaseInstance*> removeChildrenInstances(const QList<SystemViewBaseInstance*>& instances)
    {
        return _removeChildrenInstances(instances);
    }
    static QList<SystemViewClassInstance*> removeChildrenInstances(const QList<SystemViewClassInstance*>& instances)
    {
        return _removeChildrenInstances(instances);
    }

    // The instances whose geometry may change when the given ones move or resize: each with its
    // children, then its ancestors up to the first level, each with its other children.
    static void computeCandidateInstancesToUpdateGeometry(QList<SystemViewBaseInstance*>& candidates,
                                                          const QList<SystemViewBaseInstance*>& instances);
    static void computeCandidateInstancesToUpdateGeometry(QList<SystemViewBaseInstance*>& candidates,
                                                          SystemViewBaseInstance* instance,
                                                          SystemViewBaseInstance* comingFrom);
    static void computeCandidateInstancesToUpdateGeometry(QList<SystemViewBaseInstance*>& candidates, bool skipKnown,
                                                          SystemViewBaseInstance* instance,
                                                          SystemViewBaseInstance* comingFrom);

    // The drawing as a whole (see the root instance).
    Q_INVOKABLE QRectF boundingBox() const { return _rootInstance.instancesBoundingBox(); }
    Q_INVOKABLE QRectF instancesAndLinksBoundingBox() const { return _rootInstance.instancesAndLinksBoundingBox(10); }
    qsizetype maximumDepth() const { return _rootInstance.maximumDepth(); }
    double maximumZoomLevel() const { return _rootInstance.maximumZoomLevel(); }
    // Painting and export (systemview_export.cpp). Drawing reads the items: GUI thread only. The
    // background variants draw at once and save on Qt's global thread pool.
    void renderToPainter(QPainter& painter, const SystemViewThemePalette& palette) const;
    bool exportAsPDF(const QString& filePath, const SystemViewThemePalette& palette) const;
    bool exportAsSVG(const QString& filePath, const SystemViewThemePalette& palette) const;
    QFuture<bool> exportAsPDFInBackground(const QString& filePath, const SystemViewThemePalette& palette) const;
    QFuture<bool> exportAsSVGInBackground(const QString& filePath, const SystemViewThemePalette& palette) const;

    // Instance creation: new instances without parent and without registration (the caller adds
    // them), with the controller their plug-in supplies (systemview_plugins.cpp).
    SystemViewClassInstance* createInstanceFromClass(SystemDocument* document, Class* classObject, bool attach,
                                                     const QString& wishedUuid, bool useName, const QString& name);
    SystemViewBaseInstance* createInstanceForTool(const QString& toolUuid, const QString& wishedUuid,
                                                  bool useDefaultData, const QJsonObject& data);
    SystemViewBaseInstance* createInstanceFromToolPlugin(BaseArbeloSystemViewToolPlugin* plugin,
                                                         const QString& wishedUuid, bool useDefaultData,
                                                         const QJsonObject& data);
    SystemViewBaseInstance* createInstanceFromPlugin(SystemDocument* document, BaseArbeloSystemViewPlugin* plugin,
                                                     const QString& wishedUuid, bool useDefaultData,
                                                     const QJsonObject& data);
    SystemViewClassInstance* createInstanceFromClassPlugin(SystemDocument* document,
                                                           ArbeloSystemViewClassPlugin* plugin,
                                                           const QString& wishedUuid);
    SystemViewBaseInstance* createInstanceFromJson(SystemDocument* document, const QJsonObject& json,
                                                   QList<JsonDocumentError>* errors, const QString& path);

    // Running agents of the view's class instances, by agent uuid.
    void _registerRunningAgentInfo(SystemViewClassInstance* instance, RunningAgentInfo* info);
    void _unregisterRunningAgentInfo(RunningAgentInfo* info);
    RunningAgentInfo* getRunningAgentInfo(const QString& agentUuid) const { return _runningAgentInfosByUuid.value(agentUuid); }
    // The running agent of that uuid when the view knows it (whatever its instance), else a new
    // one in `instance`; a conflicting one also opens the instance's palette.
    RunningAgentInfo* getOrCreateRunningAgentInfo(SystemViewClassInstance* instance, Peer* peer, Host* host,
                                                  const QString& agentUuid, const QString& agentName,
                                                  const QJsonObject& definition, bool isAttachedToArbelo);
    RunningAgentInfo* getOrCreateConflictingRunningAgentInfo(SystemViewClassInstance* instance, Peer* peer, Host* host,
                                                             const QString& agentUuid, const QString& agentName,
                                                             const QJsonObject& definition, bool isAttachedToArbelo,
                                                             Class* agentClass, bool ownsAgentClass);
    // Moves an existing record into an instance; refused (with a warning) when its uuid is known.
    void addRunningAgentInfo(SystemViewClassInstance* instance, RunningAgentInfo* info);
    // Forgets and deletes the record; false when the view does not hold it.
    bool deleteRunningAgentInfo(const QString& agentUuid);
    // Forgets every running agent (no stop request is sent).
    void stopAllRunningAgentInfo();
    RunningAgentInfo* getExistingRunningAgentInfo(const QString& agentUuid) const;
    QList<RunningAgentInfo*> getAllRunningAgentInfo() const;
    QList<EncounteredAgentsOnHost*> getAllEncounteredAgentsOnHost() const;

    // --- Links: creation, routing, deletion and lookups ---
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_CHILDREN;
    static const QString JSON_KEY_LINKS;
    static const QString JSON_KEY_LINKS_MAPPINGS;
    static const QString JSON_KEY_LINKS_SPLITS;
    static const QString JSON_KEY_LINKS_OTHERS;
    // How deep a value may travel along tool links inside the editor before forwarding stops (a
    // cycle of links, or a chain this long, is cut there and reported once).
    static constexpr int MAXIMUM_FORWARDING_DEPTH = 64;

    QList<SystemViewLink*> links() const { return _links; }
    // Puts a link at that place in the view's list (the order links are saved in); the last place
    // for a negative or too large index.
    void moveLinkToIndex(SystemViewLink* link, qsizetype index);
    bool canCreateLink(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                       SystemViewBaseIO* ioB) const;
    SystemViewLink* createLink(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                               SystemViewBaseIO* ioB);
    SystemViewLink* createLinkWithoutConnect(SystemViewBaseInstance* a, SystemViewBaseIO* ioA,
                                             SystemViewBaseInstance* b, SystemViewBaseIO* ioB);
    SystemViewLink* _createLinkWithConditionalConnect(SystemViewBaseInstance* a, SystemViewBaseIO* ioA,
                                                      SystemViewBaseInstance* b, SystemViewBaseIO* ioB, bool connect);
    bool addLink(SystemViewLink* link);
    void _addLink(SystemViewLink* link);
    bool deleteLink(SystemViewLink* link);
    bool _deleteLink(SystemViewLink* link);
    void _deleteLinks(const QList<SystemViewLink*>& links);
    // _deleteLink for a link of the view alone: no request to drop its mapping or split leaves.
    bool _deleteLinkOfViewOnly(SystemViewLink* link);

    SystemViewLink* getLink(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                            SystemViewBaseIO* ioB) const;
    bool linkExists(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                    SystemViewBaseIO* ioB) const
    {
        return getLink(a, ioA, b, ioB) != nullptr;
    }
    SystemViewLink* getLink(const QString& key) const;
    SystemViewLink* getLink(const QString& sourceUuid, SystemViewIOSubType::Value sourceSubType,
                            const QString& sourceIOName, const QString& destinationUuid,
                            SystemViewIOSubType::Value destinationSubType, const QString& destinationIOName) const;
    QList<SystemViewLink*> getLinksForInstanceIO(SystemViewBaseIO* io) const;
    QList<SystemViewLink*> getLinksForInstanceIOAsSource(SystemViewBaseIO* io) const;
    QList<SystemViewLink*> getLinksForInstanceIOAsDestination(SystemViewBaseIO* io) const;
    QList<SystemViewLink*> getLinksForInstance(SystemViewBaseInstance* instance) const;
    QList<SystemViewLink*> getLinksForInstanceAsSource(SystemViewBaseInstance* instance) const;
    QList<SystemViewLink*> getLinksForInstanceAsDestination(SystemViewBaseInstance* instance) const;
    QList<SystemViewLink*> getLinksForInstanceAndDescendants(SystemViewBaseInstance* instance) const;
    QList<SystemViewLink*> getInnerLinksForInstance(SystemViewBaseInstance* instance) const;
    // Sorts the links by their position in the view's list (-1 for a link not in it).
    void sortLinks(QList<SystemViewLink*>& links, bool descending) const;

    // --- Links in JSON ---
    static QJsonObject exportLinksToJson(const QList<SystemViewLink*>& links);
    SystemViewLink* createLinkFromJson(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path);
    QJsonObject exportToJsonObject() const;

    // --- Mappings and splits against running agents ---
    void _connectLink(SystemViewLink* link);
    QList<SystemViewLink*> mappings() const;
    QList<SystemViewLink*> splits() const;
    QList<SystemViewLink*> otherLinks() const;
    bool canCreateMapping(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                          SystemViewBaseIO* ioB) const;
    SystemViewLink* createMapping(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                                  SystemViewBaseIO* ioB);
    bool addMapping(SystemViewLink* link);
    // Room for `count` more links in the view's own tables (a document read knows how many come).
    void reserveLinks(qsizetype count);
    bool addSplit(SystemViewLink* link);
    bool canCreateSplit(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                        SystemViewBaseIO* ioB) const;
    bool canCreateOmbSplit(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b,
                           SystemViewBaseIO* ioB) const;
    bool createSplit(SystemViewBaseInstance* a, SystemViewBaseIO* ioA, SystemViewBaseInstance* b, SystemViewBaseIO* ioB);
    SystemViewToolInstance* getSplitterFromSourceIO(SystemViewBaseIO* io) const;
    SystemViewLink* getSourceLinkOfSplitter(SystemViewToolInstance* splitter) const;
    QList<SystemViewLink*> getDestinationLinksOfSplitter(SystemViewToolInstance* splitter) const;
    SystemViewLink* getDestinationLinkOfSplitter(SystemViewToolInstance* splitter, SystemViewBaseIO* io) const;
    bool isSplitterLinkedToInstance(SystemViewToolInstance* splitter, SystemViewBaseInstance* instance) const;
    bool needToPropagateValueToIO(SystemViewBaseIO* io) const;
    void addMissingMappingsOrSplits(SystemViewLinkType::Value type, RunningAgentInfo* info);
    QList<SystemViewLink*> getExtraMappings(SystemViewClassInstance* instance, RunningAgentInfo* info) const;
    QList<QPair<SystemViewLink*, SystemViewLink*>> getExtraSplits(SystemViewClassInstance* instance,
                                                                  RunningAgentInfo* info) const;

Q_SIGNALS:
    void uuidChanged();
    void nameChanged();
    void runningAgentsCountChanged();
    void mappingRequest(RunningAgentInfo* fromAgent, QString fromInput, QString toAgentName, QString toOuput, bool map);
    void splitRequest(RunningAgentInfo* fromAgent, QString fromInput, QString toAgentName, QString toOuput, bool map);
    void sendIoValueToSystemAgentRequest(RunningAgentInfo* agentFrom, SystemViewIO* io,
                                         IOValueType::Value sourceValueType, QVariant value);
    void stopAgentRequested(RunningAgentInfo* agentInfo);
    void startAgentRequested(EncounteredAgentInfo* agentInfo);
    void systemViewBaseInstanceRegistered(SystemViewBaseInstance* instance);
    void systemViewBaseInstanceUnregistered(SystemViewBaseInstance* instance);

private Q_SLOTS:
    // The destruction slots of the properties' family: plain values, nothing to follow.
    void _onuuidDestroyed(QObject*) {}
    void _onnameDestroyed(QObject*) {}
    void _onrunningAgentsCountDestroyed(QObject*) {}

private:
    void _onClassInstanceIsAgentToggled(SystemViewClassInstance* instance, bool oldValue, bool newValue);
    // Cuts the connections that registration made from a class instance to the view.
    void _disconnectClassInstance(SystemViewClassInstance* classInstance);
    void _setRunningAgentsCount();
    QString _chooseInstanceUUID(const QString& wishedUuid) const;
    bool _canDelete(SystemViewBaseInstance* instance, CanDeleteSystemViewInstanceFlags& reasons) const;
    // How a connected link passes the values written on its source IO (the link calls it, and
    // tells the view as it goes).
    friend class SystemViewLink;
    using Forwarding = SystemViewLink::Forwarding;
    void _forwardValue(SystemViewLink* link, Forwarding kind);
    // Takes a link out of the view's lists (links, reported cycles); it forwards no more values.
    void _forgetLink(SystemViewLink* link);
    // Takes a link out of the view's lists, its group and its segments, and deletes it.
    void _takeOutLink(SystemViewLink* link);
    void _fillAllServices();
    template <typename Test>
    QList<SystemViewLink*> _filterLinks(Test test) const;

    QString _uuid;
    QString _name;
    SystemViewRootInstance _rootInstance;
    ZkCustomItemListModel<SystemViewClassInstance> _classInstances;
    ZkCustomItemListModel<SystemViewClassInstance> _agentInstances;
    ZkConcatenateListsProxyModel _allServices;
    bool _allServicesFilled = false;
    SortFilterService _sortedServices;
    ZkCustomItemListModel<SystemViewService> _emptyServices;
    int _runningAgentsCount = 0;
    QHash<QString, SystemViewBaseInstance*> _instancesByUuid;
    QHash<QString, RunningAgentInfo*> _runningAgentInfosByUuid;
    QHash<QString, SystemViewClassInstance*> _classInstancesByAgentUuid;
    QList<SystemViewLink*> _links;
    // The same links by their ends.
    SystemViewLinkIndex _linkIndex;
    QHash<SystemViewBaseIO*, int> _propagatingLinksByIO;
    int _forwardingDepth = 0;
    // Set while links that the running agents do not hold are deleted.
    bool _linkRequestsHeld = false;
    QSet<SystemViewLink*> _reportedForwardingLoops;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SystemView::CanDeleteSystemViewInstanceFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(SystemView::CanConvertSystemViewInstanceIntoContainerFlags)

template <typename T>
QList<T*> SystemView::_removeChildrenInstances(const QList<T*>& instances)
{
    if (instances.size() <= 1)
        return instances;
    QList<T*> kept;
    for (T* instance : instances) {
        if (!instance)
            continue;
        const bool insideKept = std::any_of(kept.cbegin(), kept.cend(), [instance](T* other) {
            return other->isGroup() && instance->isDescendantOf(other);
        });
        if (insideKept)
            continue;
        kept.removeIf([instance](T* other) { return other->isDescendantOf(instance); });
        kept.append(instance);
    }
    return kept;
}
