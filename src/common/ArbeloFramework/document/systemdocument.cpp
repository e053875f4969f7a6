/*
 * Keeps the state of one open system document and the rules that hold it together. Construction
 * may add a first view, then locks the reserved packages and plug-in classes into the library
 * before the network host is set up. A view is first created with a free uuid and name, then
 * added, which is when it becomes findable and its requests start to be re-emitted as the
 * document's own signals. The view list, the uuid index and the current view pointer describe the
 * same views, so adding and deleting must keep all three in step. Hosts and peers are simpler
 * records, appended on creation and searched linearly.
 */
#include "document/systemdocument.h"

#include <QFileInfo>
#include <QJSEngine>
#include <QSet>
#include <QUuid>
#include <QtDebug>
#include <algorithm>

#include "document/system/class.h"
#include "document/system/encounteredagentsonhost.h"
#include "global/arbeloutils.h"
#include "global/networkconfiguration.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"

const QString SystemDocument::FIRSTVIEW_NAME = QStringLiteral("Main view");
const QString SystemDocument::OTHERVIEWS_DEFAULTNAME = QStringLiteral("System view");
const QString SystemDocument::JSON_KEY_EXTENSIONS = QStringLiteral("extensions");
const QString SystemDocument::JSON_KEY_LIBRARY = QStringLiteral("library");
const QString SystemDocument::JSON_KEY_SYSTEMVIEWS = QStringLiteral("systemViews");

SystemDocument::SystemDocument(bool createFirstView, QObject* parent)
    : QObject(parent)
    , _library(this)
{
    // A parentless QObject handed to QML from an invokable call can otherwise be claimed and
    // garbage collected by the JavaScript engine; this keeps its lifetime with the C++ side.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    if (createFirstView)
        createAndAddFirstSystemView();
    const std::pair<const QString*, SystemDocumentIcon::Value> reserved[] = {
        {&ReservedAgentAndToolFamilies::RUVIDEVI_PACKAGE, SystemDocumentIcon::ICON_OMB},
        {&ReservedAgentAndToolFamilies::RUVIDEVI_DATA_PACKAGE, SystemDocumentIcon::ICON_OMB_DATA},
        {&ReservedAgentAndToolFamilies::RUVIDEVI_NETWORK_PACKAGE, SystemDocumentIcon::ICON_OMB_NETWORK}};
    for (const auto& [path, icon] : reserved) {
        Package* package = _library._getOrCreatePackage(*path);
        Q_ASSERT(package);
        // Q_ASSERT vanishes in release builds, so the null test still has to stand on its own
        // there. The same pairing is used in the view methods below.
        if (!package)
            continue;
        package->setimmutable(true);
        package->seticon(icon);
    }
    _addClassesOfClassPlugins();
    connect(NetworkConfiguration::instance(), &NetworkConfiguration::arbeloNetworkInformationChanged, this,
            &SystemDocument::_updateArbeloHost);
    _updateArbeloHost();
}

SystemDocument::~SystemDocument()
{
    // Clearing the current view first cuts its destroyed connection, so deleting the views below
    // does not call back into this half-dismantled document. The uuid index goes next, before its
    // pointers dangle.
    setcurrentSystemView(nullptr);
    _systemViewByUuid.clear();
    _systemViews.deleteAllItems();
    _peers.deleteAllItems();
    _hosts.deleteAllItems();
    if (_arbeloHost) {
        // deleteLater destroys the host only later, from the event loop, so the slot is
        // disconnected now rather than left to the host's destroyed signal.
        disconnect(_arbeloHost, &QObject::destroyed, this, &SystemDocument::_onarbeloHostDestroyed);
        _arbeloHost->deleteLater();
        _arbeloHost = nullptr;
    }
    disconnect(NetworkConfiguration::instance(), &NetworkConfiguration::arbeloNetworkInformationChanged, this,
               &SystemDocument::_updateArbeloHost);
}

void SystemDocument::setname(const QString& name)
{
    if (name == _name)
        return;
    _name = name;
    Q_EMIT nameChanged();
}

void SystemDocument::setsystemFilePath(const QString& value)
{
    if (value == _systemFilePath)
        return;
    _systemFilePath = value;
    // completeBaseName drops only the last suffix: "/tmp/line.v2.ombsystem" names the document
    // "line.v2". The path is already stored, so listeners of nameChanged, which fires first, read
    // the new path.
    setname(value.isEmpty() ? QString() : QFileInfo(value).completeBaseName());
    Q_EMIT systemFilePathChanged();
}

// --- Views --------------------------------------------------------------------------------------

SystemView* SystemDocument::createSystemView(const QString& name)
{
    return createSystemView(QString(), name);
}

SystemView* SystemDocument::createSystemView(const QString& uuid, const QString& name)
{
    return createSystemView(uuid, name, generateValidSystemViewName(name));
}

// The new view is not registered here, so its name and uuid stay available to others until
// addSystemView. Two views created with the same wanted name before either is added can therefore
// receive the same name.
SystemView* SystemDocument::createSystemView(const QString& uuid, const QString& name, const QString& freeName)
{
    const QString freeUuid = generateSystemViewUUID(uuid);
    // Compared with the trimmed uuid, so surrounding spaces alone cause no warning.
    if (!uuid.isEmpty() && freeUuid != uuid.trimmed())
        qWarning() << "SystemView with UUID" << uuid << "already exist in document. New UUID is" << freeUuid;
    // An empty name means the caller had no preference, so the default it receives is not
    // reported.
    if (!name.isEmpty() && freeName != name)
        qWarning() << "SystemView with named" << name << "already exist in document. New name is" << freeName;
    return new SystemView(freeUuid, freeName);
}

SystemView* SystemDocument::createAndAddSystemView(const QString& name, bool makeCurrent)
{
    return createAndAddSystemView(QString(), name, makeCurrent);
}

SystemView* SystemDocument::createAndAddSystemView(const QString& uuid, const QString& name, bool makeCurrent)
{
    SystemView* view = createSystemView(uuid, name);
    addSystemView(view, -1);
    if (makeCurrent)
        setcurrentSystemView(view);
    return view;
}

SystemView* SystemDocument::createAndAddFirstSystemView()
{
    Q_ASSERT(_systemViews.isEmpty());
    return createAndAddSystemView(FIRSTVIEW_NAME, true);
}

void SystemDocument::addSystemView(SystemView* view, qint64 index)
{
    Q_ASSERT(view);
    if (!view)
        return;
    // Compares pointers only. Uniqueness of uuid and name is not tested here; it rests on the
    // values chosen when the view was created.
    if (_systemViews.toList().contains(view)) {
        qWarning() << "System view already exists";
        return;
    }
    // Registered before entering the list, so whoever reacts to the new row can already find the
    // view by uuid.
    _registerSystemView(view);
    // With three views, index 1 inserts before the second one, while -1, 3 or more append.
    if (index < 0 || index >= _systemViews.count())
        _systemViews.appendRow(view);
    else
        _systemViews.insertRow(int(index), view);
}

void SystemDocument::addSystemViews(const QList<SystemView*>& views)
{
    for (SystemView* view : views)
        addSystemView(view, -1);
}

void SystemDocument::deleteSystemView(SystemView* view)
{
    Q_ASSERT(view);
    if (!view)
        return;
    // Has to come before the delete, since it reads the view's uuid and disconnects its signals.
    _unregisterSystemView(view);
    _systemViews.remove(view);
    // Done while the view is still alive, because the setter disconnects from it. No other view
    // becomes current in its place; selectFirstSystemView does that when wanted.
    if (view == _currentSystemView)
        setcurrentSystemView(nullptr);
    delete view;
}

void SystemDocument::setcurrentSystemView(SystemView* view)
{
    if (view == _currentSystemView)
        return;
    // Without these disconnects, the later destruction of a view that is no longer current would
    // reset the pointer to the new one, and its renames would be announced as the current view's.
    if (_currentSystemView) {
        disconnect(_currentSystemView, &QObject::destroyed, this, &SystemDocument::_oncurrentSystemViewDestroyed);
        disconnect(_currentSystemView, &SystemView::nameChanged, this, &SystemDocument::currentSystemViewNameChanged);
    }
    _currentSystemView = view;
    if (_currentSystemView) {
        connect(_currentSystemView, &QObject::destroyed, this, &SystemDocument::_oncurrentSystemViewDestroyed);
        connect(_currentSystemView, &SystemView::nameChanged, this, &SystemDocument::currentSystemViewNameChanged);
    }
    Q_EMIT currentSystemViewChanged();
    Q_EMIT currentSystemViewNameChanged();
}

// Covers a current view destroyed by something other than deleteSystemView, which clears the
// pointer beforehand.
void SystemDocument::_oncurrentSystemViewDestroyed(QObject*)
{
    _currentSystemView = nullptr;
    Q_EMIT currentSystemViewChanged();
}

void SystemDocument::selectFirstSystemView()
{
    // With no views this clears the current view, as the lookup returns null.
    setcurrentSystemView(getFirstSystemView());
}

// Passing a view as excluded finds a successor for it while it is still in the list.
SystemView* SystemDocument::getFirstSystemView(SystemView* excluded) const
{
    for (SystemView* view : _systemViews.toList()) {
        if (view && view != excluded)
            return view;
    }
    return nullptr;
}

SystemView* SystemDocument::getSystemViewWithName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (SystemView* view : _systemViews.toList()) {
        if (view && view->name() == name)
            return view;
    }
    return nullptr;
}

SystemView* SystemDocument::getSystemViewForUUID(const QString& uuid) const
{
    // The index holds the uuid a view had when it was registered, and a missing key yields a null
    // pointer.
    return uuid.isEmpty() ? nullptr : _systemViewByUuid.value(uuid);
}

bool SystemDocument::isSystemViewNameAlreadyUsed(const QString& name) const
{
    return getSystemViewWithName(name) != nullptr;
}

QString SystemDocument::generateSystemViewUUID(const QString& wanted) const
{
    QString candidate = wanted.trimmed();
    if (candidate.isEmpty())
        candidate = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A wanted uuid that is already taken is replaced by a random one, not altered. The loop
    // repeats until the value is absent from the index.
    while (_systemViewByUuid.contains(candidate))
        candidate = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return candidate;
}

QString SystemDocument::generateValidSystemViewName(const QString& name) const
{
    return generateValidSystemViewNameFromPreviousName(QString(), name);
}

QString SystemDocument::generateValidSystemViewNameFromPreviousName(const QString& previousName,
                                                                    const QString& name) const
{
    QString candidate = ArbeloUtils::cleanSystemViewName(name.isEmpty() ? OTHERVIEWS_DEFAULTNAME : name);
    // A name made only of the characters that cleaning removes falls back to the default name.
    if (candidate.isEmpty())
        candidate = OTHERVIEWS_DEFAULTNAME;
    if (_systemViews.isEmpty())
        return candidate;
    const auto [base, start] = ArbeloUtils::splitNameAndNumberSuffix(candidate);
    qint64 number = start;
    // Stops at a free name or at the view's own current name. Suppose "A_1" and "A_2" exist, "A_2"
    // is to be renamed "A_1", and the split gives "A" and 1: "A_1" is taken, the next candidate
    // "A_2" is its own name, so the view keeps it.
    while (!(!previousName.isEmpty() && candidate == previousName) && isSystemViewNameAlreadyUsed(candidate)) {
        ++number;
        candidate = QStringLiteral("%1_%2").arg(base).arg(number);
    }
    return candidate;
}

bool SystemDocument::isSnippetUsed(Snippet* snippet) const
{
    Q_ASSERT(snippet);
    const QList<SystemView*> views = _systemViews.toList();
    // Stops at the first view that uses the snippet; a document without views gives false.
    return std::any_of(views.begin(), views.end(), [snippet](SystemView* view) { return view->isSnippetUsed(snippet); });
}

// Signals are connected to signals, so requests pass through with no slot between. Each connection
// made here needs its matching disconnect in _unregisterSystemView.
void SystemDocument::_registerSystemView(SystemView* view)
{
    _systemViewByUuid.insert(view->uuid(), view);
    connect(view, &SystemView::mappingRequest, this, &SystemDocument::mappingRequest);
    connect(view, &SystemView::splitRequest, this, &SystemDocument::splitRequest);
    connect(view, &SystemView::sendIoValueToSystemAgentRequest, this, &SystemDocument::sendIoValueToSystemAgentRequest);
    connect(view, &SystemView::stopAgentRequested, this, &SystemDocument::stopAgentRequested);
    connect(view, &SystemView::startAgentRequested, this, &SystemDocument::startAgentRequested);
}

void SystemDocument::_unregisterSystemView(SystemView* view)
{
    // Inserting into the index replaces an earlier entry with the same uuid, so the entry is
    // removed only if it still points to this view.
    if (_systemViewByUuid.value(view->uuid()) == view)
        _systemViewByUuid.remove(view->uuid());
    disconnect(view, &SystemView::mappingRequest, this, &SystemDocument::mappingRequest);
    disconnect(view, &SystemView::splitRequest, this, &SystemDocument::splitRequest);
    disconnect(view, &SystemView::sendIoValueToSystemAgentRequest, this,
               &SystemDocument::sendIoValueToSystemAgentRequest);
    disconnect(view, &SystemView::stopAgentRequested, this, &SystemDocument::stopAgentRequested);
    disconnect(view, &SystemView::startAgentRequested, this, &SystemDocument::startAgentRequested);
}

// --- Hosts and peers ----------------------------------------------------------------------------

Host* SystemDocument::getHost(const QString& ipAddress) const
{
    for (Host* host : _hosts.toList()) {
        if (host && host->ipAddress() == ipAddress)
            return host;
    }
    return nullptr;
}

// Does not look for an existing host with this address. Call getHost first to avoid a second
// entry, which getHost would never return because it stops at the first match.
Host* SystemDocument::createHost(const QString& ipAddress, const QString& hostName)
{
    qDebug() << "Creating host" << hostName << "with ip" << ipAddress;
    auto* host = new Host(ipAddress, hostName);
    _hosts.appendRow(host);
    return host;
}

void SystemDocument::addHost(Host* host)
{
    Q_ASSERT(host);
    if (host)
        _hosts.appendRow(host);
}

// Like createHost, this appends without checking for a known uuid; getPeer is the lookup to do
// beforehand.
Peer* SystemDocument::createPeer(Host* host, const QString& uuid, const QString& tcpEndpoint,
                                 const QString& commandLine, const QString& protocol, const QString& libraryVersion)
{
    Q_ASSERT(host);
    auto* peer = new Peer(host, uuid, tcpEndpoint, commandLine, protocol, libraryVersion, nullptr);
    _peers.appendRow(peer);
    return peer;
}

Peer* SystemDocument::createPeer(Host* host, const QString& commandLine)
{
    Q_ASSERT(host);
    auto* peer = new Peer(host, commandLine);
    _peers.appendRow(peer);
    return peer;
}

Peer* SystemDocument::getPeer(const QString& uuid) const
{
    for (Peer* peer : _peers.toList()) {
        if (peer && peer->uuid() == uuid)
            return peer;
    }
    return nullptr;
}

void SystemDocument::_addClassesOfClassPlugins()
{
    // The classes of the system-view class plug-ins are immutable parts of every library, in the
    // plug-in manager's order, with their packages immutable too.
    QList<Class*> classes;
    // Several plug-in classes can share a package; the set makes each path be handled once.
    QSet<QString> packagePaths;
    for (BaseArbeloSystemViewPlugin* plugin : PluginManager::instance()->systemViewPluginList()) {
        // The cast gives null for plug-ins of other kinds, which are then skipped along with class
        // plug-ins that supply no class.
        auto* classPlugin = qobject_cast<ArbeloSystemViewClassPlugin*>(plugin);
        Class* pluginClass = classPlugin ? classPlugin->classObject() : nullptr;
        if (!pluginClass)
            continue;
        pluginClass->setimmutable(true);
        classes.append(pluginClass);
        if (!pluginClass->package().isEmpty())
            packagePaths.insert(pluginClass->package());
    }
    for (const QString& path : std::as_const(packagePaths)) {
        if (Package* package = _library._getOrCreatePackage(path))
            package->setimmutable(true);
    }
    for (Class* pluginClass : std::as_const(classes)) {
        // When two plug-ins supply classes with the same uuid, the first in the list is kept and
        // the later one is not added.
        if (!_library.getClassWithUUID(pluginClass->uuid()))
            _library.addClass(pluginClass);
    }
}
