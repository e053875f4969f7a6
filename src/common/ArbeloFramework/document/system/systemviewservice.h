#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "global/basesearchsortfilterproxymodel.h"

#include "document/system/boundviews.h"

class Service;
class SystemViewClassInstance;

// One service offered by a class instance: the instance and a library service, with the
// instance-qualified name ("instance.service") that the editor's service lists show and search.
// Services of the class are shared with the library; a service that only the instance's running
// agents declare belongs to this object (isAgentService) and dies with it. GUI thread only.
class SystemViewService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Service* service READ service NOTIFY serviceChanged)
    Q_PROPERTY(bool isAgentService READ isAgentService NOTIFY isAgentServiceChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(qsizetype argumentsCount READ argumentsCount NOTIFY argumentsCountChanged)
    Q_PROPERTY(QString instanceServiceName READ instanceServiceName NOTIFY instanceServiceNameChanged)

public:
    static const QString SEPARATOR;

    SystemViewService(SystemViewClassInstance* classInstance, Service* service, bool ownsService,
                      QObject* parent = nullptr);
    ~SystemViewService() override;

    SystemViewClassInstance* classInstance() const { return _classInstance; }
    Service* service() const { return _service; }
    bool isAgentService() const { return _ownsService; }
    void setownsService(bool ownsService);
    // Binds another service (deleting the previous one when it was owned), then sets the ownership.
    void changeService(Service* service, bool ownsService);
    QString name() const;
    qsizetype argumentsCount() const;
    QString instanceServiceName() const { return _instanceServiceName; }
    QJsonObject toJson() const;

    void _setclassInstance(SystemViewClassInstance* classInstance);
    void _setservice(Service* service);
    void _setinstanceServiceName(const QString& name);
    // Called by the instance that holds the service when it is renamed.
    void _onClassInstanceRenamed();
    // Called by the bound service (Service::_bindView).
    void _onServiceRenamed() { _updateInstanceServiceName(); }
    void _onServiceDestroyed();

Q_SIGNALS:
    void serviceChanged();
    void isAgentServiceChanged();
    void nameChanged();
    void argumentsCountChanged();
    void instanceServiceNameChanged();
    void classInstanceChanged();

private Q_SLOTS:
    void _onClassInstanceDestroyed();
    void _updateInstanceServiceName();

private:
    void _disconnectClassInstance();

    bool _ownsService = false;
    SystemViewClassInstance* _classInstance = nullptr;
    Service* _service = nullptr;
    QString _instanceServiceName;
    // The connections to the instance and to the service, cut by their handles: a class's service
    // is shared by every instance of the class, and cutting a connection by its signal would scan
    // the connections of all of them.
    QMetaObject::Connection _classInstanceConnections[2];
    // This service's neighbours among the views bound to _service (Service::_bindView).
    friend class BoundViews<SystemViewService>;
    SystemViewService* _previousBound = nullptr;
    SystemViewService* _nextBound = nullptr;
};

// The sorted, searchable list of the services of a view's instances: rows are sorted by instance
// service name without regard to case, and a search keeps the services whose instance service name
// (accents removed) matches every token of the pattern.
class SortFilterService : public BaseSearchSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit SortFilterService(QObject* parent = nullptr);

    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const override;
};
