#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "base/ZkCustomItemListModel.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "global/host.h"

// The open system document: its library (a member), its system views in display order (owned)
// with the current one, and the hosts and peers met on the network (owned). View names and uuids
// are unique within the document. The document does not edit itself: edits go through the
// document handler. Loading, saving and the network side join it with their own modules.
class SystemDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString systemFilePath READ systemFilePath WRITE setsystemFilePath NOTIFY systemFilePathChanged)
    Q_PROPERTY(Library* library READ library CONSTANT)
    Q_PROPERTY(SystemView* currentSystemView READ currentSystemView NOTIFY currentSystemViewChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* systemViews READ systemViewsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* peers READ peersModel CONSTANT)

public:
    // Names of the first view of a new document and of the views created without a name.
    static const QString FIRSTVIEW_NAME;
    static const QString OTHERVIEWS_DEFAULTNAME;
    // The keys of the ".ombsystem" file's root object.
    static const QString JSON_KEY_EXTENSIONS;
    static const QString JSON_KEY_LIBRARY;
    static const QString JSON_KEY_SYSTEMVIEWS;

    // With createFirstView, the document starts with the view "Main view", current.
    explicit SystemDocument(bool createFirstView = false, QObject* parent = nullptr);
    ~SystemDocument() override;

    QString name() const { return _name; }
    void setname(const QString& name);
    // The file's path; setting it names the document after the file (empty: no name).
    QString systemFilePath() const { return _systemFilePath; }
    void setsystemFilePath(const QString& value);

    Library* library() { return &_library; }

    // --- Views ---
    AbstractZkCustomItemListModel* systemViewsModel() { return &_systemViews; }
    QList<SystemView*> systemViews() const { return _systemViews.toList(); }
    bool hasSystemViews() const { return !_systemViews.isEmpty(); }
    // A new view that is not yet added: its uuid and name are made free in the document.
    SystemView* createSystemView(const QString& name);
    SystemView* createSystemView(const QString& uuid, const QString& name);
    // The same with a name that the caller has already made free (a reader keeping its own table
    // of the names taken): warned about as createSystemView warns when it differs from the name
    // asked for.
    SystemView* createSystemView(const QString& uuid, const QString& name, const QString& freeName);
    SystemView* createAndAddSystemView(const QString& name, bool makeCurrent);
    SystemView* createAndAddSystemView(const QString& uuid, const QString& name, bool makeCurrent);
    SystemView* createAndAddFirstSystemView();
    // Appends the view (index negative or past the end) or inserts it at index; a view already in
    // the document is refused.
    void addSystemView(SystemView* view, qint64 index);
    void addSystemViews(const QList<SystemView*>& views);
    // Removes the view and deletes it.
    void deleteSystemView(SystemView* view);
    SystemView* currentSystemView() const { return _currentSystemView; }
    void setcurrentSystemView(SystemView* view);
    void selectFirstSystemView();
    SystemView* getFirstSystemView(SystemView* excluded = nullptr) const;
    SystemView* getSystemViewWithName(const QString& name) const;
    SystemView* getSystemViewForUUID(const QString& uuid) const;
    bool isSystemViewNameAlreadyUsed(const QString& name) const;
    QString generateSystemViewUUID(const QString& wanted) const;
    QString generateValidSystemViewName(const QString& name) const;
    // For a renamed view, previousName is its current name: a view keeps its own name.
    QString generateValidSystemViewNameFromPreviousName(const QString& previousName, const QString& name) const;
    // Whether a tool instance of any view runs the snippet.
    bool isSnippetUsed(Snippet* snippet) const;

    // --- Hosts and peers ---
    Host* getHost(const QString& ipAddress) const;
    Host* createHost(const QString& ipAddress, const QString& hostName);
    void addHost(Host* host);
    QList<Host*> hosts() const { return _hosts.toList(); }
    AbstractZkCustomItemListModel* peersModel() { return &_peers; }
    QList<Peer*> peers() const { return _peers.toList(); }
    Peer* createPeer(Host* host, const QString& uuid, const QString& tcpEndpoint, const QString& commandLine,
                     const QString& protocol, const QString& libraryVersion);
    Peer* createPeer(Host* host, const QString& commandLine);
    Peer* getPeer(const QString& uuid) const;
    // A peer left the network: its running agents leave the current view, and hosts (the editor's
    // own included) no longer have it as launcher. The peer record stays.
    void disconnectPeer(Peer* peer);
    // The host that stands for the editor's own machine (not in hosts()), made on first use from
    // the network configuration and kept in step with it.
    Host* arbeloHost() const { return _arbeloHost; }
    Host* getOrCreateArbeloHost();

Q_SIGNALS:
    void nameChanged();
    void systemFilePathChanged();
    void currentSystemViewChanged();
    void arbeloHostChanged();
    void currentSystemViewNameChanged();
    // The requests of the document's views to the running agents, carried unchanged.
    void mappingRequest(RunningAgentInfo* fromAgent, QString fromInput, QString toAgentName, QString toOutput, bool map);
    void splitRequest(RunningAgentInfo* fromAgent, QString fromIput, QString toAgentName, QString toOutput, bool map);
    void sendIoValueToSystemAgentRequest(RunningAgentInfo* agentFrom, SystemViewIO* io,
                                         IOValueType::Value sourceValueType, QVariant value);
    void stopAgentRequested(RunningAgentInfo* agentInfo);
    void startAgentRequested(EncounteredAgentInfo* agentInfo);

private Q_SLOTS:
    // The property pattern's hook of the name, a value: nothing to forget.
    void _onnameDestroyed(QObject*) {}
    void _oncurrentSystemViewDestroyed(QObject*);
    void _onarbeloHostDestroyed(QObject*);
    void _updateArbeloHost();

private:
    void _addClassesOfClassPlugins();
    void _registerSystemView(SystemView* view);
    void _unregisterSystemView(SystemView* view);

    QString _name;
    QString _systemFilePath;
    Library _library;
    SystemView* _currentSystemView = nullptr;
    ZkCustomItemListModel<SystemView> _systemViews;
    ZkCustomItemListModel<Host> _hosts;
    ZkCustomItemListModel<Peer> _peers;
    QHash<QString, SystemView*> _systemViewByUuid;
    Host* _arbeloHost = nullptr;
};
