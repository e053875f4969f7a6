/*
 * Keeps three things in step: the bridge's command line, the option values shown from it, and the
 * topics held as pairs of agent IOs. MqttConfig sends an edit to the command line and takes its
 * values back only when the line is loaded again, so the line is the one source for them. The
 * controller works the other way round for topics: it edits the IOs, then asks for a batched write
 * that puts the output names into the line. Topics found in a line, a document, a link or an older
 * definition pass through the same cleaning of names and are added only where missing. The plugin
 * ties the two classes together and builds a controller for an instance.
 */
#include "mqttplugin.h"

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

const QString MqttPlugin::MQTT_NAME = QStringLiteral("MQTT");

namespace {
// The two spellings of one setting. Reads and writes pass both, so a line that uses the short form
// is understood as well.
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
// Positions shared by OPTIONS, _values and changedSignals, and used as the plain numbers 0 to 5 in
// the header's getters and updaters. A new option needs the same position in all of them, and a
// longer _values.
enum { BROKER, USERNAME, PASSWORD, KEY_STORE, PRIVATE_KEY, TRUST_STORE };
} // namespace

// Saved documents carry the topics under this key: exportData writes it and updateFromData reads
// it, so a changed key leaves the topics of existing documents unread.
const QString MqttInstanceController::MQTT_JSON_KEY_TOPICS = QStringLiteral("topics");
const QString MqttInstanceController::MQTT_SERVICE_CREATE_TOPIC = QStringLiteral("mqtt_create_topic");
const QString MqttInstanceController::DEFAULT_TOPIC_NAME = QStringLiteral("/topic");
const QString MqttInstanceController::PASSWORD_VARIABLE = QStringLiteral("RUVIDEVI_MQTT_PASSWORD");

const QStringList MqttConfig::SECRET_OPTIONS = {QStringLiteral("--password"), QStringLiteral("-s"),
                                                QStringLiteral("-1"), QStringLiteral("-2")};

MqttConfig::MqttConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host,
                       EncounteredAgentInfo* agentInfo, QObject* parent)
    : TopicsConfig(instance, host, agentInfo, SECRET_OPTIONS, parent)
{
    // canBeLaunched depends on the broker, so a change of broker must also announce that the
    // answer may have changed.
    connect(this, &MqttConfig::brokerEndpointChanged, this, &SystemViewInternalAgentConfig::canBeLaunchedChanged);
}

bool MqttConfig::canBeLaunched() const
{
    return !brokerEndpoint().isEmpty() && SystemViewInternalAgentConfig::canBeLaunched();
}

void MqttConfig::_write(int option, const QString& value)
{
    // Compares with the value last read from the line. _values is not set here: it changes when
    // the line is loaded, which also emits the signal.
    if (value == _values.at(option))
        return;
    _updateConfigCommandLineNoUndoRedo(
        AgentOptions::write(commandLine(), OPTIONS[option].longName, OPTIONS[option].shortName, value));
}

// Works on its own copy of the line, each step starting from the result of the one before, so the
// caller can drop several options with a single update.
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
        // Closing a section whose options are absent leaves the line untouched. Opening one never
        // writes, since there is no value to store yet.
        if (line != commandLine())
            _updateConfigCommandLineNoUndoRedo(line);
    }
    // The options leave the line before the flag falls: with a name or password still in it,
    // _recomputeSpecificDependentParameters would open the section again.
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
    // Indexed by option, so the order must be that of the enum.
    static const Signal changedSignals[] = {
        &MqttConfig::brokerEndpointChanged,     &MqttConfig::usernameChanged,
        &MqttConfig::passwordChanged,           &MqttConfig::keyStoreFilePathChanged,
        &MqttConfig::privateKeyFilePathChanged, &MqttConfig::trustStorePathChanged};
    for (int option = BROKER; option <= TRUST_STORE; ++option) {
        const QString value = AgentOptions::read(commandLine(), OPTIONS[option].longName, OPTIONS[option].shortName);
        // The value is stored before its signal, so a slot reads the new one. Later options are
        // still the old ones at that point: a slot on usernameChanged may see the previous
        // password.
        if (value != _values.at(option)) {
            _values[option] = value;
            Q_EMIT(this->*changedSignals[option])();
        }
    }
    // While the topics are being written, the line is made from the IOs, and reading it back is
    // skipped.
    if (!isWritingTopics())
        _readTopics();
}

// Only adds: a name taken out of the line does not remove its IOs here.
void MqttConfig::_readTopics()
{
    if (!instance())
        return;
    // Repeated blanks give empty parts: "/a  /b" splits into "/a", "" and "/b". The check for an
    // empty name drops the middle one, and also the single empty part that a missing option gives.
    const QStringList names = AgentOptions::read(commandLine(), OPTION_TOPICS, OPTION_TOPICS_SHORT).split(' ');
    for (const QString& part : names) {
        const QString name = ArbeloUtils::cleanIOName(part);
        if (name.isEmpty())
            continue;
        // Each direction is checked by itself, so a topic that has only its input gets the output
        // it lacks.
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

MqttInstanceController::MqttInstanceController(SystemDocument* document, SystemViewClassInstance* instance,
                                               QString executablePath)
    : ReportingAgentController(document, instance, std::move(executablePath))
{
    // Without an instance there is no index, and validTopicName then returns names unchanged.
    if (instance)
        _names = new TopicPairs::NameIndex({instance->inputsModel(), instance->agentInputsModel()}, this);
    // Undo and redo change the topics behind the controller's back: the line follows.
    connect(UndoRedo::instance(), &QUndoStack::indexChanged, this, &MqttInstanceController::requestTopicsWrite);
    // The running bridge's topics, which another editor may add to, come with its definition; once
    // it stops, the line takes them.
    TopicPairs::followRunningAgent(this, instance, [this] { requestTopicsWrite(); });
}

// Runs from the batched write, not directly from an edit. The outputs alone give the names, since
// the input of a pair has the same one.
void MqttInstanceController::_writeTopics()
{
    if (!instance() || !config())
        return;
    QStringList names;
    for (SystemViewIO* output : instance()->agentOutputs())
        names << output->name();
    TopicPairs::writeTopics(instance(), configs(), names);
}

// Looks at the agent inputs only, while validTopicName also avoids the class inputs. The ignored
// argument lets a QML binding depend on something that changes, and so be evaluated again.
bool MqttInstanceController::isTopicNameAlreadyUsed(const QString& name, QVariant) const
{
    return instance() && instance()->getAgentIO(IOType::INPUT, name);
}

QString MqttInstanceController::validTopicName(const QString& fromName) const
{
    return _names ? _names->firstFree(fromName) : fromName;
}

// Goes past the undo stack, so callers that change an open document flag the change themselves.
// Either pointer may be null when an IO could not be created.
QPair<SystemViewIO*, SystemViewIO*> MqttInstanceController::_addIOsForTopic(const QString& name,
                                                                             bool onlyIfMissing) const
{
    const auto ioOf = [&](IOType::Value type) {
        const auto subType = type == IOType::INPUT ? SystemViewIOSubType::INPUT : SystemViewIOSubType::OUTPUT;
        if (onlyIfMissing) {
            // A half pair is completed: the existing IO is returned and only the other one is
            // created.
            if (auto* existing = qobject_cast<SystemViewIO*>(instance()->getIO(subType, name, false)))
                return existing;
        }
        SystemViewIO* created = instance()->createAgentIO(type, name, IOValueType::STRING);
        if (created)
            instance()->addAgentIO(created, -1);
        return created;
    };
    SystemViewIO* input = ioOf(IOType::INPUT);
    return {input, ioOf(IOType::OUTPUT)};
}

void MqttInstanceController::createTopic()
{
    if (!instance())
        return;
    // With "/topic" already taken, the new topic becomes "/topic_1".
    const QString name = validTopicName(DEFAULT_TOPIC_NAME);
    // During a run the IOs are added directly and no write is requested.
    if (instance()->agentIsRunning()) {
        // The bridge learns of the topic when its name is committed (updateTopicName).
        _addIOsForTopic(name, false);
        // The IOs did not go through the undo stack, so the document has to be told that it
        // changed.
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // Taken once, before the input is added, so that both IOs are inserted at the same position.
    const qint64 position = instance()->getAgentInputsLastIndex() + 1;
    // One macro for both IOs: a single undo removes the whole topic, never half of it.
    UndoRedo::instance()->beginMacro(QStringLiteral("Create topic"));
    handler->addAgentIO(instance(), IOType::INPUT, name, IOValueType::STRING, position);
    handler->addAgentIO(instance(), IOType::OUTPUT, name, IOValueType::STRING, position);
    UndoRedo::instance()->endMacro();
    requestTopicsWrite();
}

void MqttInstanceController::deleteTopic(SystemViewIO* output)
{
    if (!instance() || !output)
        return;
    // Found before anything is removed, while the output can still give its name. It may be null,
    // and then only the output goes.
    SystemViewIO* input = instance()->getAgentIO(IOType::INPUT, output->name());
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo::instance()->beginMacro(QStringLiteral("Delete topic"));
    handler->removeAgentIO(instance(), output);
    if (input)
        handler->removeAgentIO(instance(), input);
    UndoRedo::instance()->endMacro();
    requestTopicsWrite();
}

void MqttInstanceController::updateTopicName(SystemViewIO* output, const QString& newTopicName)
{
    const QString cleaned = ArbeloUtils::cleanIOName(newTopicName);
    if (!instance() || !output || cleaned.isEmpty())
        return;
    // A topic's own name counts as taken, because its input is in the index. Without this test,
    // committing "/topic" unchanged would rename it to "/topic_1".
    const QString valid = cleaned == output->name() ? cleaned : validTopicName(cleaned);
    // The service is called even when the name stays the same: a topic created during the run
    // under its default name is unknown to the bridge until that name is committed.
    const bool running = instance()->agentIsRunning();
    TopicPairs::rename(instance(), output, valid, QStringLiteral("Rename topic"));
    // A topic created or renamed during a run reaches the bridge when its name is committed.
    if (running)
        TopicPairs::callService(instance()->name(), MQTT_SERVICE_CREATE_TOPIC.toUtf8().constData(), {valid});
    requestTopicsWrite();
}

QJsonObject MqttInstanceController::exportData() const
{
    // An instance without topics exports an empty object, not an empty list.
    if (!instance() || instance()->agentOutputs().isEmpty())
        return {};
    QJsonArray names;
    for (SystemViewIO* output : instance()->agentOutputs())
        names.append(output->name());
    return {{MQTT_JSON_KEY_TOPICS, names}};
}

void MqttInstanceController::updateFromData(const QJsonObject& data, bool fromDocument)
{
    // Data that does not come from a document is ignored, as is data without a list of topics.
    if (!fromDocument || !instance() || !data.value(MQTT_JSON_KEY_TOPICS).isArray())
        return;
    for (const QJsonValue& value : data.value(MQTT_JSON_KEY_TOPICS).toArray()) {
        const QString name = ArbeloUtils::cleanIOName(value.toString());
        // Topics that already exist are kept, so loading the same data twice adds nothing. Entries
        // that are not strings are skipped.
        if (value.isString() && !name.isEmpty())
            _addIOsForTopic(name, true);
    }
}

SystemViewBaseIO* MqttInstanceController::fallbackMissingInput(const QString& name) const
{
    const QString cleaned = ArbeloUtils::cleanIOName(name);
    // A name that cleaning would alter is refused, since the IO created would not have the name
    // the link asks for.
    if (!instance() || cleaned.isEmpty() || cleaned != name)
        return nullptr;
    // The whole pair is restored though only the input is returned, so a later link to the output
    // finds it.
    SystemViewIO* input = _addIOsForTopic(name, true).first;
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    return input;
}

SystemViewBaseIO* MqttInstanceController::fallbackMissingOutput(const QString& name) const
{
    const QString cleaned = ArbeloUtils::cleanIOName(name);
    if (!instance() || cleaned.isEmpty() || cleaned != name)
        return nullptr;
    // Restores the input as well, as fallbackMissingInput does the output.
    SystemViewIO* output = _addIOsForTopic(name, true).second;
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    return output;
}

void MqttInstanceController::updateInstanceDefinitionFromV3Json(const QJsonObject& json)
{
    if (!instance())
        return;
    AgentDefinition definition;
    definition.loadFrom(json);
    // Only the outputs are read: each one yields both IOs of its topic, so the definition's inputs
    // are not needed.
    for (IO* io : definition.outputs()) {
        const QString name = ArbeloUtils::cleanIOName(io->name());
        if (!name.isEmpty())
            _addIOsForTopic(name, true);
    }
    requestTopicsWrite();
}

SystemViewInternalAgentConfig* MqttInstanceController::_createConfig(EncounteredAgentsOnHost* host,
                                                                     EncounteredAgentInfo* agentInfo)
{
    // Both are needed to build the config. The assertion is checked in debug builds only.
    Q_ASSERT(agentInfo && instance());
    return new MqttConfig(instance(), host, agentInfo);
}

MqttPlugin::MqttPlugin(QObject* parent)
    : ShippedAgentClassPlugin(parent)
{
    // The controller type given here is the one that _createController builds.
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
