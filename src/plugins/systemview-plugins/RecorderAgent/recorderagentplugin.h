// The recorder as an agent class of the editor: its full definition, links on its outputs only.
#pragma once

#include "document/system/systemviewinternalagentcontroller.h"
#include "shippedagentplugin.h"

class RecorderAgentConfig : public SystemViewInternalAgentConfig
{
    Q_OBJECT

public:
    using SystemViewInternalAgentConfig::SystemViewInternalAgentConfig;
};

class RecorderInstanceController
    : public ReportingAgentController<SystemViewInternalAgentController, RecorderInstanceController>
{
    Q_OBJECT

public:
    // Reserves the height of the class's two output rows; every command line it creates on the
    // editor's machine is announced again by the instance.
    RecorderInstanceController(SystemDocument* document, SystemViewClassInstance* instance, QString executablePath);
    bool definesMinimumHeight() const override { return true; }
    // The recorder takes no links on its inputs: it listens to the whole network by itself.
    bool acceptsLinksOn(SystemViewBaseIO* io) const override;
    void attachToArbelo() override { _initFromArbelo<RecorderAgentConfig>(); }
    // The database password reaches a recorder started here in its environment, not its arguments.
    QHash<QString, QString> secretOptionVariables() const override
    {
        return {{QStringLiteral("--cassandra_password"), QStringLiteral("RUVIDEVI_RECORDER_CASSANDRA_PASSWORD")}};
    }

Q_SIGNALS:
    void agentStartFailed(const QString& program, const QString& reason);

protected:
    SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* host,
                                                 EncounteredAgentInfo* agentInfo) override;
};

class RecorderAgentPlugin : public ShippedAgentClassPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewClassPlugin/1.0" FILE "recorderagentplug.json")

public:
    explicit RecorderAgentPlugin(QObject* parent = nullptr);

protected:
    SystemViewClassInstanceController* _createController(SystemDocument* doc,
                                                         SystemViewClassInstance* instance) override;
};
