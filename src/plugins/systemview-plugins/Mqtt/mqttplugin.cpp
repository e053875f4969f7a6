#include "mqttplugin.h"

#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"

const QString MqttPlugin::MQTT_NAME = QStringLiteral("MQTT");

namespace {
struct Option
{
    QString longName;
    QString shortName;
};
// In the order of MqttConfig's values.
const Option OPTIONS[] = {
    {QStringLiteral("--broker"), QStringLiteral("-b")},      {QStringLiteral("--username"), QStringLiteral("-u")},
    {QStringLiteral("--password"), QStringLiteral("-s")},    {QStringLiteral("--key_store"), QStringLiteral("-1")},
    {QStringLiteral("--private_key"), QStringLiteral("-2")}, {QStringLiteral("--trust_store"), QStringLiteral("-3")},
};
enum { BROKER, USERNAME, PASSWORD, KEY_STORE, PRIVATE_KEY, TRUST_STORE };
} // namespace

const QStringList MqttConfig::SECRET_OPTIONS = {QStringLiteral("--password"), QStringLiteral("-s"),
                                                QStringLiteral("-1"), QStringLiteral("-2")};

MqttConfig::MqttConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host,
                       EncounteredAgentInfo* agentInfo, QObject* parent)
    : SystemViewInternalAgentConfig(instance, host, agentInfo, parent)
{
    AgentOptions::followCommandLine(this);
    connect(this, &MqttConfig::brokerEndpointChanged, this, &SystemViewInternalAgentConfig::canBeLaunchedChanged);
}

QString MqttConfig::displayedCommandLine() const
{
    return AgentOptions::masked(commandLine(), SECRET_OPTIONS);
}

bool MqttConfig::canBeLaunched() const
{
    return !brokerEndpoint().isEmpty() && SystemViewInternalAgentConfig::canBeLaunched();
}

void MqttConfig::_write(int option, const QString& value)
{
    if (value == _values.at(option))
        return;
    _updateConfigCommandLineNoUndoRedo(
        AgentOptions::write(commandLine(), OPTIONS[option].longName, OPTIONS[option].shortName, value));
}

QString MqttConfig::_removed(QString commandLine, std::initializer_list<int> options) const
{
    for (int option : options)
        commandLine = AgentOptions::write(commandLine, OPTIONS[option].longName, OPTIONS[option].shortName, QString());
    return commandLine;
}

void MqttConfig::updateUseLogin(bool useLogin)
{
    if (!useLogin) {
        const QString line = _removed(commandLine(), {USERNAME, PASSWORD});
        if (line != commandLine())
            _updateConfigCommandLineNoUndoRedo(line);
    }
    _setUseLogin(useLogin);
}

void MqttConfig::updateisBrokerSecurityActivated(bool isBrokerSecurityActivated)
{
    if (!isBrokerSecurityActivated) {
        const QString line = _removed(commandLine(), {KEY_STORE, PRIVATE_KEY, TRUST_STORE});
        if (line != commandLine())
            _updateConfigCommandLineNoUndoRedo(line);
    }
    _setIsBrokerSecurityActivated(isBrokerSecurityActivated);
}

void MqttConfig::_loadSpecificCommandLineParameters()
{
    using Signal = void (MqttConfig::*)();
    static const Signal changedSignals[] = {
        &MqttConfig::brokerEndpointChanged,     &MqttConfig::usernameChanged,
        &MqttConfig::passwordChanged,           &MqttConfig::keyStoreFilePathChanged,
        &MqttConfig::privateKeyFilePathChanged, &MqttConfig::trustStorePathChanged};
    for (int option = BROKER; option <= TRUST_STORE; ++option) {
        const QString value = AgentOptions::read(commandLine(), OPTIONS[option].longName, OPTIONS[option].shortName);
        if (value != _values.at(option)) {
            _values[option] = value;
            Q_EMIT(this->*changedSignals[option])();
        }
    }
}

void MqttConfig::_recomputeSpecificDependentParameters()
{
    // The sections open by themselves for what the command line holds; they close only when asked.
    if (!username().isEmpty() || !password().isEmpty())
        _setUseLogin(true);
    if (!keyStoreFilePath().isEmpty() || !privateKeyFilePath().isEmpty() || !trustStorePath().isEmpty())
        _setIsBrokerSecurityActivated(true);
}

void MqttConfig::_setUseLogin(bool value)
{
    if (value != _useLogin) {
        _useLogin = value;
        Q_EMIT useLoginChanged();
    }
}

void MqttConfig::_setIsBrokerSecurityActivated(bool value)
{
    if (value != _isBrokerSecurityActivated) {
        _isBrokerSecurityActivated = value;
        Q_EMIT isBrokerSecurityActivatedChanged();
    }
}

MqttInstanceController::MqttInstanceController(SystemDocument* document, SystemViewClassInstance* instance,
                                               QString executablePath)
    : ReportingAgentController(document, instance, std::move(executablePath))
{
}

SystemViewInternalAgentConfig* MqttInstanceController::_createConfig(EncounteredAgentsOnHost* host,
                                                                     EncounteredAgentInfo* agentInfo)
{
    Q_ASSERT(agentInfo && instance());
    return new MqttConfig(instance(), host, agentInfo);
}

MqttPlugin::MqttPlugin(QObject* parent)
    : ShippedAgentClassPlugin(parent)
{
    _setUp<MqttConfig, MqttInstanceController>(
        {tr("MQTT"), 2, QStringLiteral("iconMQTT"), QStringLiteral("Mqtt"), QStringLiteral("ombMQTT"), true,
         ReservedAgentAndToolFamilies::MQTT_CLASS_UUID, QStringLiteral(":/resources/mqtt_agent.json"),
         SystemDocumentIcon::ICON_OMB_MQTT, "MqttPlugin", QStringLiteral("Internal class")});
}

SystemViewClassInstanceController* MqttPlugin::_createController(SystemDocument* doc, SystemViewClassInstance* instance)
{
    Q_ASSERT(doc && instance);
    return new MqttInstanceController(doc, instance, agentExecutablePath());
}
