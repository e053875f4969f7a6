/*
 * Binds one class instance to one service and keeps their joint display name current, then filters
 * and sorts such items by that name. Changes of either end, renames and destructions all pass
 * through _updateInstanceServiceName(). The ownership flag decides whether the bound service is
 * deleted when it is replaced or when this object goes.
 */
#include "document/system/systemviewservice.h"

#include <QJSEngine>

#include "document/system/service.h"
#include "document/system/systemview.h"

const QString SystemViewService::SEPARATOR = QStringLiteral(".");

SystemViewService::SystemViewService(SystemViewClassInstance* classInstance, Service* service, bool ownsService,
                                     QObject* parent)
    : QObject(parent)
    , _ownsService(ownsService)
{
    // Both ends must be given here, though either may become null later. The parent is already set
    // at this point, which _setclassInstance() needs for its comparison.
    Q_ASSERT_X(classInstance, "SystemViewService", "classInstance");
    Q_ASSERT_X(service, "SystemViewService", "service");
    // The QML engine never destroys an object that has a parent (its instance, usually).
    if (!parent)
        QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _setclassInstance(classInstance);
    _setservice(service);
}

SystemViewService::~SystemViewService()
{
    // An item also goes while its instance lives (a service removed, the class changed): what
    // shows it hears that it is bound to nothing any more. Both pointers are cleared first.
    if (_classInstance) {
        _disconnectClassInstance();
        _classInstance = nullptr;
        Q_EMIT classInstanceChanged();
        _updateInstanceServiceName();
    }
    // Unbinds the service, and deletes it when it is owned.
    _setservice(nullptr);
}

// Changes only the flag: the service bound now is kept, and the new value decides its fate at the
// next _setservice().
void SystemViewService::setownsService(bool ownsService)
{
    if (ownsService == _ownsService)
        return;
    _ownsService = ownsService;
    Q_EMIT isAgentServiceChanged();
}

void SystemViewService::changeService(Service* service, bool ownsService)
{
    // The order matters: _setservice() reads the flag that belongs to the previous service. With
    // the flag set first, going from a shared service to an owned one would delete the shared one,
    // and the reverse would leak the owned one. Listeners to serviceChanged() therefore still see
    // the old ownership.
    _setservice(service);
    setownsService(ownsService);
}

QString SystemViewService::name() const
{
    return _service ? _service->name() : QString();
}

qsizetype SystemViewService::argumentsCount() const
{
    return _service ? _service->argumentsCount() : 0;
}

QJsonObject SystemViewService::toJson() const
{
    return _service ? _service->exportToJsonObject() : QJsonObject();
}

void SystemViewService::_setclassInstance(SystemViewClassInstance* classInstance)
{
    if (classInstance == _classInstance)
        return;
    if (_classInstance)
        _disconnectClassInstance();
    _classInstance = classInstance;
    // An instance that holds the service (its parent) tells it of its renames and destroys it
    // before it goes; another one is followed.
    if (_classInstance && _classInstance != parent()) {
        _classInstanceConnections[0] =
            connect(_classInstance, &QObject::destroyed, this, &SystemViewService::_onClassInstanceDestroyed);
        _classInstanceConnections[1] = connect(_classInstance, &SystemViewClassInstance::nameChanged, this,
                                               &SystemViewService::_updateInstanceServiceName);
    }
    _updateInstanceServiceName();
    Q_EMIT classInstanceChanged();
}

void SystemViewService::_onClassInstanceRenamed()
{
    _updateInstanceServiceName();
}

void SystemViewService::_disconnectClassInstance()
{
    // When the instance is the parent no connection was made; disconnecting an empty handle does
    // nothing.
    for (QMetaObject::Connection& connection : _classInstanceConnections)
        disconnect(connection);
}

void SystemViewService::_setservice(Service* service)
{
    if (service == _service)
        return;
    if (_service) {
        // Unbinding comes before the delete, while the old service still exists to be called.
        _service->_unbindView(this);
        if (_ownsService)
            delete _service;
    }
    _service = service;
    if (_service)
        _service->_bindView(this);
    _updateInstanceServiceName();
    Q_EMIT serviceChanged();
    Q_EMIT nameChanged();
    Q_EMIT argumentsCountChanged();
}

void SystemViewService::_setinstanceServiceName(const QString& name)
{
    if (name == _instanceServiceName)
        return;
    _instanceServiceName = name;
    Q_EMIT instanceServiceNameChanged();
}

void SystemViewService::_onClassInstanceDestroyed()
{
    // QObject emits destroyed() from its own destructor, when the derived part of the instance is
    // already gone. The pointer must be null before the update below, which would otherwise call
    // name() on it.
    _classInstance = nullptr;
    _updateInstanceServiceName();
    Q_EMIT classInstanceChanged();
}

void SystemViewService::_onServiceDestroyed()
{
    // Cleared without a delete, since the service is already being destroyed; a later
    // _setservice() then finds nothing to unbind or delete.
    _service = nullptr;
    _updateInstanceServiceName();
    Q_EMIT serviceChanged();
    Q_EMIT nameChanged();
    Q_EMIT argumentsCountChanged();
}

// An instance "motor" with a service "start" gives "motor.start". With either end missing, the
// last full name stays. nameChanged() is emitted in every case, because a rename of the service
// also arrives here.
void SystemViewService::_updateInstanceServiceName()
{
    // The three texts go into a single arg() call, so a "%2" inside an instance name is not taken
    // for a placeholder.
    if (_classInstance && _service)
        _setinstanceServiceName(QStringLiteral("%1%2%3").arg(_classInstance->name(), SEPARATOR, _service->name()));
    Q_EMIT nameChanged();
}

// --- Sorted, searchable list --------------------------------------------------------------------

SortFilterService::SortFilterService(QObject* parent)
    : BaseSearchSortFilterProxyModel(parent)
{
}

bool SortFilterService::filterAccepts(QObject* item, int sourceRow) const
{
    Q_UNUSED(sourceRow);
    // Without a pattern every row passes, whatever its type; with one, an item that is not a
    // SystemViewService is dropped.
    if (!hasSearchPattern())
        return true;
    auto* service = qobject_cast<SystemViewService*>(item);
    return service && _matchSearchPattern(service->instanceServiceName(), true);
}

bool SortFilterService::isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const
{
    auto* leftService = qobject_cast<SystemViewService*>(left);
    auto* rightService = qobject_cast<SystemViewService*>(right);
    // Rows that cannot be compared by name keep their source order.
    if (!leftService || !rightService)
        return leftRow < rightRow;
    return QString::compare(leftService->instanceServiceName(), rightService->instanceServiceName(),
                            Qt::CaseInsensitive) < 0;
}
