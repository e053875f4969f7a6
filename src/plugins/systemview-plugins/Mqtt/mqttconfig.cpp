/*
 * Keeps the bridge's broker, login and TLS settings in the agent's command line and mirrors them
 * in a list of six values. An edit just rewrites the line; the values and their change signals
 * follow when _loadSpecificCommandLineParameters reads the line again. The option table, the enum,
 * the signal table and the value list share one order, so an index means the same option in each.
 * Topic names on the line are turned into the IOs the instance lacks.
 */
#include "mqttconfig.h"

#include <QJsonArray>
#include <QSet>

#include "document/system/agentdefinition.h"
#include "document/system/io.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/ioenums.h"
#include "global/reservedagentandtoolfamilies.h"
#include "ruvidevi.h"
#include "undoredo/undoredo.h"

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
// Indices into OPTIONS, _values and changedSignals, so a new option needs the same place in each.
// The header's accessors use the numbers themselves, e.g. 3 for KEY_STORE.
enum { BROKER, USERNAME, PASSWORD, KEY_STORE, PRIVATE_KEY, TRUST_STORE };
} // namespace

// Holds the short name of each secret, which is what the check for masked values looks up. The
// trust store is not among them.
const QStringList MqttConfig::SECRET_OPTIONS = {QStringLiteral("--password"), QStringLiteral("-s"),
                                                QStringLiteral("-1"), QStringLiteral("-2")};

MqttConfig::MqttConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host,
                       EncounteredAgentInfo* agentInfo, QObject* parent)
    : TopicsConfig(instance, host, agentInfo, SECRET_OPTIONS, parent)
{
    // A launch needs a broker, so a change of the broker can change the answer of canBeLaunched.
    connect(this, &MqttConfig::brokerEndpointChanged, this, &SystemViewInternalAgentConfig::canBeLaunchedChanged);
}

bool MqttConfig::canBeLaunched() const
{
    return !brokerEndpoint().isEmpty() && SystemViewInternalAgentConfig::canBeLaunched();
}

void MqttConfig::_write(int option, const QString& value)
{
    if (value == _values.at(option))
        return;
    // The new value is not stored here: _values changes when the line is read back, which also
    // emits the signal.
    _updateConfigCommandLineNoUndoRedo(
        AgentOptions::write(commandLine(), OPTIONS[option].longName, OPTIONS[option].shortName, value));
}

// Works on its own copy of the line and writes an empty value for each option, so that several
// options go in a single update of the real line.
QString MqttConfig::_removed(QString commandLine, std::initializer_list<int> options) const
{
    for (int option : options)
        commandLine = AgentOptions::write(commandLine, OPTIONS[option].longName, OPTIONS[option].shortName, QString());
    return commandLine;
}

void MqttConfig::updateUseLogin(bool useLogin)
{
    // Both options have to leave the line, because a remaining username or password would open the
    // section again at the next recompute. Switching the login on leaves the line as it is.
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
        QString value = AgentOptions::read(commandLine(), OPTIONS[option].longName, OPTIONS[option].shortName);
        // A secret the document keeps masked that neither this session nor the credential store
        // gave back is no value: its field shows none, to be typed again (the masked line does
        // not start).
        if (value == QLatin1String("****") && SECRET_OPTIONS.contains(OPTIONS[option].shortName))
            value.clear();
        // The value is stored before its signal goes out, so a slot that calls the getter sees the
        // new one.
        if (value != _values.at(option)) {
            _values[option] = value;
            Q_EMIT(this->*changedSignals[option])();
        }
    }
    // Topics are not read back while they are being written to the line.
    if (!isWritingTopics())
        _readTopics();
}

void MqttConfig::_readTopics()
{
    if (!instance())
        return;
    const QStringList names = AgentOptions::read(commandLine(), OPTION_TOPICS, OPTION_TOPICS_SHORT).split(' ');
    for (const QString& part : names) {
        const QString name = ArbeloUtils::cleanIOName(part);
        // Splitting an empty option, or one with doubled blanks, yields empty parts, which end
        // here.
        if (name.isEmpty())
            continue;
        // Each direction is checked by itself. With "a b" on the line and just an input "a"
        // present, this adds the output "a" and then both IOs of "b".
        for (const auto& [kind, subType] : {std::pair {IOType::INPUT, SystemViewIOSubType::INPUT},
                                            std::pair {IOType::OUTPUT, SystemViewIOSubType::OUTPUT}}) {
            if (instance()->getIO(subType, name, false))
                continue;
            if (SystemViewIO* io = instance()->createAgentIO(kind, name, IOValueType::STRING))
                instance()->addAgentIO(io, -1);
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
