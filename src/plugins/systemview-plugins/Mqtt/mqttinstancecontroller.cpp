#include "mqttinstancecontroller.h"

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

const QString MqttInstanceController::MQTT_JSON_KEY_TOPICS = QStringLiteral("topics");
const QString MqttInstanceController::MQTT_SERVICE_CREATE_TOPIC = QStringLiteral("mqtt_create_topic");
const QString MqttInstanceController::DEFAULT_TOPIC_NAME = QStringLiteral("/topic");
const QString MqttInstanceController::PASSWORD_VARIABLE = QStringLiteral("RUVIDEVI_MQTT_PASSWORD");

MqttInstanceController::MqttInstanceController(SystemDocument* document, SystemViewClassInstance* instance,
                                               QString executablePath)
    : ReportingAgentController(document, instance, std::move(executablePath))
{
    if (instance)
        _names = new TopicPairs::NameIndex({instance->inputsModel(), instance->agentInputsModel()}, this);
    // Undo and redo change the topics behind the controller's back: the line follows.
    connect(UndoRedo::instance(), &QUndoStack::indexChanged, this, &MqttInstanceController::requestTopicsWrite);
    // The running bridge's topics, which another editor may add to, come with its definition; once
    // it stops, the line takes them.
    TopicPairs::followRunningAgent(this, instance, [this] { requestTopicsWrite(); });
}

void MqttInstanceController::_writeTopics()
{
    if (!instance() || !config())
        return;
    QStringList names;
    for (SystemViewIO* output : instance()->agentOutputs())
        names << output->name();
    TopicPairs::writeTopics(instance(), configs(), names);
}

bool MqttInstanceController::isTopicNameAlreadyUsed(const QString& name, QVariant) const
{
    return instance() && instance()->getAgentIO(IOType::INPUT, name);
}

QString MqttInstanceController::validTopicName(const QString& fromName) const
{
    return _names ? _names->firstFree(fromName) : fromName;
}

QPair<SystemViewIO*, SystemViewIO*> MqttInstanceController::_addIOsForTopic(const QString& name,
                                                                             bool onlyIfMissing) const
{
    const auto ioOf = [&](IOType::Value type) {
        const auto subType = type == IOType::INPUT ? SystemViewIOSubType::INPUT : SystemViewIOSubType::OUTPUT;
        if (onlyIfMissing) {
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
    const QString name = validTopicName(DEFAULT_TOPIC_NAME);
    if (instance()->agentIsRunning()) {
        // The bridge learns of the topic when its name is committed (updateTopicName).
        _addIOsForTopic(name, false);
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    const qint64 position = instance()->getAgentInputsLastIndex() + 1;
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
    const QString valid = cleaned == output->name() ? cleaned : validTopicName(cleaned);
    const bool running = instance()->agentIsRunning();
    TopicPairs::rename(instance(), output, valid, QStringLiteral("Rename topic"));
    // A topic created or renamed during a run reaches the bridge when its name is committed.
    if (running)
        TopicPairs::callService(instance()->name(), MQTT_SERVICE_CREATE_TOPIC.toUtf8().constData(), {valid});
    requestTopicsWrite();
}

QJsonObject MqttInstanceController::exportData() const
{
    if (!instance() || instance()->agentOutputs().isEmpty())
        return {};
    QJsonArray names;
    for (SystemViewIO* output : instance()->agentOutputs())
        names.append(output->name());
    return {{MQTT_JSON_KEY_TOPICS, names}};
}

void MqttInstanceController::updateFromData(const QJsonObject& data, bool fromDocument)
{
    if (!fromDocument || !instance() || !data.value(MQTT_JSON_KEY_TOPICS).isArray())
        return;
    for (const QJsonValue& value : data.value(MQTT_JSON_KEY_TOPICS).toArray()) {
        const QString name = ArbeloUtils::cleanIOName(value.toString());
        if (value.isString() && !name.isEmpty())
            _addIOsForTopic(name, true);
    }
}

SystemViewBaseIO* MqttInstanceController::fallbackMissingInput(const QString& name) const
{
    const QString cleaned = ArbeloUtils::cleanIOName(name);
    if (!instance() || cleaned.isEmpty() || cleaned != name)
        return nullptr;
    SystemViewIO* input = _addIOsForTopic(name, true).first;
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    return input;
}

SystemViewBaseIO* MqttInstanceController::fallbackMissingOutput(const QString& name) const
{
    const QString cleaned = ArbeloUtils::cleanIOName(name);
    if (!instance() || cleaned.isEmpty() || cleaned != name)
        return nullptr;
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
    Q_ASSERT(agentInfo && instance());
    return new MqttConfig(instance(), host, agentInfo);
}
