// The Zenoh gateway's instances: one configuration per agent started, with the catch-all flag in
// its command line.
#pragma once

#include "document/system/systemviewinternalagentcontroller.h"
#include "shippedagentplugin.h"

class ZenohConfig : public SystemViewInternalAgentConfig
{
    Q_OBJECT
    Q_PROPERTY(bool catchall READ catchall NOTIFY catchallChanged)

public:
    ZenohConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host, EncounteredAgentInfo* agentInfo,
                QObject* parent = nullptr);
    bool catchall() const { return _catchall; }
    void setcatchall(bool catchall);
    Q_INVOKABLE void markCatchall(bool catchall) { setcatchall(catchall); }

Q_SIGNALS:
    void catchallChanged();

protected:
    void _loadSpecificCommandLineParameters() override;

private:
    bool _catchall = false;
};

class ZenohInstanceController
    : public ReportingAgentController<SystemViewInternalAgentController, ZenohInstanceController>
{
    Q_OBJECT

public:
    using ReportingAgentController::ReportingAgentController;
    bool definesMinimumHeight() const override { return false; }
    void attachToArbelo() override { _initFromArbelo<ZenohConfig>(); }

Q_SIGNALS:
    void agentStartFailed(const QString& program, const QString& reason);

protected:
    SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* host,
                                                 EncounteredAgentInfo* agentInfo) override;
};
