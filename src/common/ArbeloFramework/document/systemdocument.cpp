#include "document/systemdocument.h"

#include <QFileInfo>
#include <QJSEngine>
#include <QtDebug>

#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"

SystemDocument::SystemDocument(QObject* parent)
    : QObject(parent)
    , _library(this)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    const std::pair<const QString*, SystemDocumentIcon::Value> reserved[] = {
        {&ReservedAgentAndToolFamilies::RUVIDEVI_PACKAGE, SystemDocumentIcon::ICON_OMB},
        {&ReservedAgentAndToolFamilies::RUVIDEVI_DATA_PACKAGE, SystemDocumentIcon::ICON_OMB_DATA},
        {&ReservedAgentAndToolFamilies::RUVIDEVI_NETWORK_PACKAGE, SystemDocumentIcon::ICON_OMB_NETWORK}};
    for (const auto& [path, icon] : reserved) {
        Package* package = _library._getOrCreatePackage(*path);
        Q_ASSERT(package);
        if (!package)
            continue;
        package->setimmutable(true);
        package->seticon(icon);
    }
}

SystemDocument::~SystemDocument()
{
    setcurrentSystemView(nullptr);
    qDeleteAll(_systemViews);
    _systemViews.clear();
    _hosts.deleteAllItems();
}

void SystemDocument::setsystemFilePath(const QString& value)
{
    if (value == _systemFilePath)
        return;
    _systemFilePath = value;
    setname(value.isEmpty() ? QString() : QFileInfo(value).completeBaseName());
    Q_EMIT systemFilePathChanged();
}

SystemView* SystemDocument::getSystemView(const QString& uuid) const
{
    for (SystemView* view : _systemViews) {
        if (view->uuid() == uuid)
            return view;
    }
    return nullptr;
}

SystemView* SystemDocument::createAndAddSystemView(const QString& name, bool makeCurrent)
{
    auto* view = new SystemView(ArbeloUtils::generateUUID(), name);
    _systemViews.append(view);
    if (makeCurrent)
        setcurrentSystemView(view);
    return view;
}

void SystemDocument::setcurrentSystemView(SystemView* view)
{
    if (view == _currentSystemView)
        return;
    if (_currentSystemView)
        disconnect(_currentSystemView, &QObject::destroyed, this, &SystemDocument::_oncurrentSystemViewDestroyed);
    _currentSystemView = view;
    if (_currentSystemView)
        connect(_currentSystemView, &QObject::destroyed, this, &SystemDocument::_oncurrentSystemViewDestroyed);
    Q_EMIT currentSystemViewChanged();
}

void SystemDocument::_oncurrentSystemViewDestroyed(QObject*)
{
    _currentSystemView = nullptr;
    Q_EMIT currentSystemViewChanged();
}

Host* SystemDocument::getHost(const QString& ipAddress) const
{
    for (Host* host : _hosts.toList()) {
        if (host && host->ipAddress() == ipAddress)
            return host;
    }
    return nullptr;
}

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
    _hosts.appendRow(host);
}
