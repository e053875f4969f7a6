#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "document/system/systemviewbaseinstancecontroller.h"

class EncounteredAgentInfo;
class SystemViewClassInstance;

// What a class plug-in attaches to its instances: a controller owned by its class instance (which
// deletes it). This base answers like an instance without special needs; plug-ins override what
// they handle (minimum height, launching, start requests, fallback IOs for saved links, data).
class SystemViewClassInstanceController : public SystemViewBaseInstanceController
{
    Q_OBJECT
    Q_PROPERTY(bool canBeLaunched READ canBeLaunched NOTIFY canBeLaunchedChanged)

public:
    explicit SystemViewClassInstanceController(SystemViewClassInstance* instance, QObject* parent = nullptr);
    ~SystemViewClassInstanceController() override;

    SystemViewClassInstance* instance() const { return _instance; }

    // Whether the controller supplies the instance's minimum height, and that height.
    virtual bool definesMinimumHeight() const = 0;
    virtual double minimumHeight() const { return 0; }
    virtual bool canBeLaunched() const { return false; }

    virtual QJsonObject exportData() const { return {}; }
    virtual void updateFromData(const QJsonObject& data, bool isSettingUp);
    // Starts every encountered agent of the instance (the base asks the instance).
    virtual void turnOn();
    // Starts one encountered agent (the base makes the instance request it).
    virtual void turnOn(EncounteredAgentInfo* info);
    virtual bool acceptsLinksOn(SystemViewBaseIO* io) const;
    virtual SystemViewBaseIO* fallbackMissingInput(const QString& name) const;
    virtual SystemViewBaseIO* fallbackMissingOutput(const QString& name) const;
    virtual void onAllLinksReady() {}

Q_SIGNALS:
    void minimumHeightChanged();
    void canBeLaunchedChanged();
    void instanceChanged();
    void documentChanged();

private Q_SLOTS:
    void _onInstanceDestroyed();

private:
    SystemViewClassInstance* _instance;
};
