/*
 * Treats a topic as an input and an output IO of one name, and keeps these pairs in step with the
 * command line, the document's data and a running bridge. Topic edits end with requestTopicsWrite
 * and then flushTopicsWrite, except a creation during a run, which just makes the IOs and leaves
 * the service call to updateTopicName. Saved data and links to missing topics go through
 * _addIOsForTopic, which adds the absent half of a pair without an undo macro.
 */
#include "mqttinstancecontroller.h"

#include <QJsonArray>
#include <QSet>

#include "document/system/io.h"
#include "document/system/runningagentinfo.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/ioenums.h"
#include "global/reservedagentandtoolfamilies.h"
#include "ruvidevi.h"
#include "undoredo/undoredo.h"

// Written by exportData and looked up by updateFromData, so another key would leave the topics of
// existing documents unread.
const QString MqttInstanceController::MQTT_JSON_KEY_TOPICS = QStringLiteral("topics");
const QString MqttInstanceController::MQTT_SERVICE_CREATE_TOPIC = QStringLiteral("mqtt_create_topic");
const QString MqttInstanceController::DEFAULT_TOPIC_NAME = QStringLiteral("/topic");
const QString MqttInstanceController::PASSWORD_VARIABLE = QStringLiteral("RUVIDEVI_MQTT_PASSWORD");

MqttInstanceController::MqttInstanceController(SystemDocument* document, SystemViewClassInstance* instance,
                                               QString executablePath)
    : TopicPairsController(document, instance, std::move(executablePath))
{
    // Without an instance the index stays null, and validTopicName then returns the name it was
    // given.
    if (instance)
        _names = new TopicPairs::NameIndex({instance->inputsModel(), instance->agentInputsModel()}, this);
}

QStringList MqttInstanceController::topicWords(const QList<TopicPairs::Topic>& topics) const
{
    QStringList names;
    names.reserve(topics.size());
    // The type in the pair is dropped, as an MQTT topic is a STRING in any case.
    for (const TopicPairs::Topic& topic : topics)
        names << topic.first;
    return names;
}

QList<TopicPairs::Topic> MqttInstanceController::servedTopics(const RunningAgentInfo& agent) const
{
    QList<TopicPairs::Topic> topics;
    const QString started = AgentOptions::read(agent.commandLine(), TopicsConfig::OPTION_TOPICS,
                                               TopicsConfig::OPTION_TOPICS_SHORT);
    for (const QString& part : started.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = ArbeloUtils::cleanIOName(part);
        if (!name.isEmpty())
            topics.append({name, IOValueType::STRING});
    }
    // Topics from the start line come first, then those of the definition; a name found in both is
    // not merged here.
    return topics + TopicPairs::definedTopics(agent);
}

bool MqttInstanceController::isTopicNameAlreadyUsed(const QString& name, QVariant) const
{
    // Looking at the inputs is enough because a topic's two IOs share their name. The extra
    // argument has no effect on the result.
    return instance() && instance()->getAgentIO(IOType::INPUT, name);
}

QString MqttInstanceController::validTopicName(const QString& fromName) const
{
    return _names ? _names->firstFree(fromName) : fromName;
}

// Needs an instance. Either half of the result can be null when its IO could not be created.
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
    // With inputs "/topic" and "/topic_1" present, this gives "/topic_2".
    const QString name = validTopicName(DEFAULT_TOPIC_NAME);
    if (instance()->agentIsRunning()) {
        // The bridge learns of the topic when its name is committed (updateTopicName).
        _addIOsForTopic(name, false);
        // These IOs were added directly to the instance and not through an undo macro, so the
        // document has to be told that it changed.
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // One position serves both IOs: if the last agent input has index 2, the input and the output
    // are both added at 3.
    const qint64 position = instance()->getAgentInputsLastIndex() + 1;
    // The macro makes the pair one undo step, so an undo cannot leave half a topic.
    UndoRedo::instance()->beginMacro(QStringLiteral("Create topic"));
    handler->addAgentIO(instance(), IOType::INPUT, name, IOValueType::STRING, position);
    handler->addAgentIO(instance(), IOType::OUTPUT, name, IOValueType::STRING, position);
    UndoRedo::instance()->endMacro();
    requestTopicsWrite();
    flushTopicsWrite();
}

void MqttInstanceController::deleteTopic(SystemViewIO* output)
{
    if (!instance() || !output)
        return;
    // Found before anything is removed, while the output can still be asked for its name.
    SystemViewIO* input = instance()->getAgentIO(IOType::INPUT, output->name());
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo::instance()->beginMacro(QStringLiteral("Delete topic"));
    handler->removeAgentIO(instance(), output);
    // An output without a matching input can still be deleted.
    if (input)
        handler->removeAgentIO(instance(), input);
    UndoRedo::instance()->endMacro();
    requestTopicsWrite();
    flushTopicsWrite();
}

void MqttInstanceController::updateTopicName(SystemViewIO* output, const QString& newTopicName)
{
    // The name that was committed may differ from the typed one, so the bridge is sent this
    // result. An empty result ends the edit, with no service call and no write of the topics.
    const QString valid = TopicPairs::commitName(instance(), _names, output, newTopicName, QStringLiteral("Rename topic"));
    if (valid.isEmpty())
        return;
    // A topic created or renamed during a run reaches the bridge when its name is committed.
    if (instance()->agentIsRunning())
        TopicPairs::callService(instance()->name(), MQTT_SERVICE_CREATE_TOPIC.toUtf8().constData(), {valid});
    requestTopicsWrite();
    flushTopicsWrite();
}

QJsonObject MqttInstanceController::exportData() const
{
    // Without outputs the key is left out altogether, rather than saved with an empty array.
    if (!instance() || instance()->agentOutputs().isEmpty())
        return {};
    QJsonArray names;
    for (SystemViewIO* output : instance()->agentOutputs())
        names.append(output->name());
    return {{MQTT_JSON_KEY_TOPICS, names}};
}

void MqttInstanceController::updateFromData(const QJsonObject& data, bool fromDocument)
{
    // A missing key reads as undefined, which is no array, so such data changes nothing.
    if (!fromDocument || !instance() || !data.value(MQTT_JSON_KEY_TOPICS).isArray())
        return;
    for (const QJsonValue& value : data.value(MQTT_JSON_KEY_TOPICS).toArray()) {
        const QString name = ArbeloUtils::cleanIOName(value.toString());
        // Existing IOs are kept, so a name listed twice or already present adds no second pair.
        if (value.isString() && !name.isEmpty())
            _addIOsForTopic(name, true);
    }
}

SystemViewBaseIO* MqttInstanceController::fallbackMissingInput(const QString& name)
{
    const QString cleaned = ArbeloUtils::cleanIOName(name);
    // A name that cleaning would change is refused, because the new IO has to carry exactly the
    // name that was asked for.
    if (!instance() || cleaned.isEmpty() || cleaned != name)
        return nullptr;
    // The missing output is made along with the input, so the topic comes back as a full pair.
    SystemViewIO* input = _addIOsForTopic(name, true).first;
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    return input;
}

SystemViewBaseIO* MqttInstanceController::fallbackMissingOutput(const QString& name)
{
    const QString cleaned = ArbeloUtils::cleanIOName(name);
    if (!instance() || cleaned.isEmpty() || cleaned != name)
        return nullptr;
    // Mirrors fallbackMissingInput: the same pair is completed, and its output is returned.
    SystemViewIO* output = _addIOsForTopic(name, true).second;
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    return output;
}

SystemViewInternalAgentConfig* MqttInstanceController::_createConfig(EncounteredAgentsOnHost* host,
                                                                     EncounteredAgentInfo* agentInfo)
{
    Q_ASSERT(agentInfo && instance());
    // No QObject parent is passed, so the caller has to see to the config's lifetime.
    return new MqttConfig(instance(), host, agentInfo);
}
