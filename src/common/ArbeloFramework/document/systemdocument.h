#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "base/ZkCustomItemListModel.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "global/host.h"
#include "properties/ZkPropertyHelpers.h"

// The open system document: its library, its system views (owned) with the current one, and the
// hosts met on the network (owned). This holds what the library model and its edits use; loading,
// saving and the network side join it with the document format and the network bridge.
class SystemDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Library* library READ library CONSTANT)
    ZK_QML_READONLY_PROPERTY(QString, name)
    ZK_QML_CUSTOM_PROPERTY(QString, systemFilePath)
    Q_PROPERTY(SystemView* currentSystemView READ currentSystemView NOTIFY currentSystemViewChanged)

public:
    explicit SystemDocument(QObject* parent = nullptr);
    ~SystemDocument() override;

    Library* library() { return &_library; }

    QList<SystemView*> systemViews() const { return _systemViews; }
    SystemView* getSystemView(const QString& uuid) const;
    SystemView* createAndAddSystemView(const QString& name, bool makeCurrent);
    SystemView* currentSystemView() const { return _currentSystemView; }
    void setcurrentSystemView(SystemView* view);

    Host* getHost(const QString& ipAddress) const;
    Host* createHost(const QString& ipAddress, const QString& hostName);
    void addHost(Host* host);
    QList<Host*> hosts() const { return _hosts.toList(); }

Q_SIGNALS:
    void currentSystemViewChanged();

private Q_SLOTS:
    void _oncurrentSystemViewDestroyed(QObject*);

private:
    Library _library;
    QList<SystemView*> _systemViews;
    SystemView* _currentSystemView = nullptr;
    ZkCustomItemListModel<Host> _hosts;
};
