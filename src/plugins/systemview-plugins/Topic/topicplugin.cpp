/*
 * Keeps each topic as an input and an output of the same name on an agent instance. Creating,
 * retyping or deleting a topic of a stopped agent is one undo macro on the document, after which
 * the command lines are rewritten; for a running agent the IOs change directly and service calls
 * inform the store. In the other direction, TopicConfig reads a command line and adds the IOs it
 * names. The plug-in polls the running stores with a token per controller, and the relay brings
 * the answers back as signals that update the connection state used by deletion and purging.
 */
#include "topicplugin.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaEnum>
#include <QSet>
#include <QtDebug>

#include "document/system/io.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/ioenums.h"
#include "global/networkconfiguration.h"
#include "global/reservedagentandtoolfamilies.h"
#include "undoredo/undoredo.h"

const QString TopicPlugin::TOPIC_NAME = QStringLiteral("Topic");

namespace {
const QString OPTION_CASSANDRA = QStringLiteral("--cassandra");
const QString OPTION_CASSANDRA_SHORT = QStringLiteral("-c");

// A number without an enumerator gives an empty text, because valueToKey returns null for it. The
// same key is used in command lines, service calls and exported data, so renaming an enumerator
// changes all three.
QString valueTypeKey(IOValueType::Value type)
{
    return QString::fromLatin1(QMetaEnum::fromType<IOValueType::Value>().valueToKey(type));
}
} // namespace

const QString TopicInstanceController::DEFAULT_TOPIC_NAME = QStringLiteral("topic");

TopicConfig::TopicConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host,
                         EncounteredAgentInfo* agentInfo, QObject* parent)
    : TopicsConfig(instance, host, agentInfo, {}, parent)
{
}

void TopicConfig::_readTopics()
{
    if (!instance())
        return;
    const QString value = AgentOptions::read(commandLine(), OPTION_TOPICS, OPTION_TOPICS_SHORT);
    const QStringList parts = value.split(QLatin1Char(' '));
    // A missing option reads as an empty text, which splits into one empty part, so it ends here
    // without a warning.
    if (parts.size() < 2)
        return;
    // Names and types must pair up. "a INTEGER b" has three parts and is refused as a whole,
    // before any IO is created, so a bad line never adds half of its topics.
    if (parts.size() % 2 != 0) {
        qWarning().noquote() << "A 'topics' value for" << instance()->name() << " commandline is invalid: " << value
                             << ". (--topics \"topic_name_1 value_type_1 topic_name_2 value_type_2 ...\" )";
        return;
    }
    // The names present, gathered once: reading a long list stays linear.
    QSet<QString> inputs;
    QSet<QString> outputs;
    for (SystemViewIO* io : instance()->agentInputs())
        inputs.insert(io->name());
    for (SystemViewIO* io : instance()->agentOutputs())
        outputs.insert(io->name());
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString name = ArbeloUtils::cleanIOName(parts.at(i));
        const IOValueType::Value type = IOValueType::enumFromString(parts.at(i + 1));
        if (name.isEmpty() || type == IOValueType::UNKNOWN)
            continue;
        // Input and output are tested apart, so a topic that has just one of the two gets the
        // other.
        if (!inputs.contains(name)) {
            if (SystemViewIO* io = instance()->createAgentIO(IOType::INPUT, name, type))
                instance()->addAgentIO(io, -1);
            // Recording the name at once keeps a name listed twice from being created twice; the
            // first type listed for it wins.
            inputs.insert(name);
        }
        if (!outputs.contains(name)) {
            if (SystemViewIO* io = instance()->createAgentIO(IOType::OUTPUT, name, type))
                instance()->addAgentIO(io, -1);
            outputs.insert(name);
        }
    }
}

void TopicConfig::updateIsCassandraActivated(bool isCassandraActivated)
{
    if (isCassandraActivated == _isCassandraActivated)
        return;
    // Switching on waits for an endpoint before the option is written.
    if (!isCassandraActivated) {
        // The endpoint is written as an empty text, and the line is passed on only when that
        // changed it, which spares a needless update.
        const QString line = AgentOptions::write(commandLine(), OPTION_CASSANDRA, OPTION_CASSANDRA_SHORT, QString());
        if (line != commandLine())
            _updateConfigCommandLineNoUndoRedo(line);
    }
    _setIsCassandraActivated(isCassandraActivated);
}

void TopicConfig::updateBrokerEndpoint(const QString& newBrokerEndpoint)
{
    // _brokerEndpoint is not set here. It follows the command line when
    // _loadSpecificCommandLineParameters reads it, so the line stays the single source of the
    // endpoint.
    if (newBrokerEndpoint == _brokerEndpoint)
        return;
    _updateConfigCommandLineNoUndoRedo(
        AgentOptions::write(commandLine(), OPTION_CASSANDRA, OPTION_CASSANDRA_SHORT, newBrokerEndpoint));
}

void TopicConfig::_loadSpecificCommandLineParameters()
{
    if (!instance())
        return;
    const QString value = AgentOptions::read(commandLine(), OPTION_CASSANDRA, OPTION_CASSANDRA_SHORT);
    if (value != _brokerEndpoint) {
        _brokerEndpoint = value;
        Q_EMIT brokerEndpointChanged();
    }
    // _readTopics adds whatever the line lists. Run in the middle of a write, it could bring back
    // a topic that was just deleted but is still named in a line not yet rewritten.
    if (!isWritingTopics())
        _readTopics();
}

void TopicConfig::_recomputeSpecificDependentParameters()
{
    // This only switches on. An empty endpoint leaves the state alone, since the user may have
    // activated Cassandra and not typed an endpoint yet; switching off here would undo that
    // choice.
    if (!_brokerEndpoint.isEmpty())
        _setIsCassandraActivated(true);
}

void TopicConfig::_setIsCassandraActivated(bool value)
{
    if (value != _isCassandraActivated) {
        _isCassandraActivated = value;
        Q_EMIT isCassandraActivatedChanged();
    }
}

TopicInstanceController::TopicInstanceController(SystemDocument* document, SystemViewClassInstance* instance,
                                                 QString executablePath)
    : TopicPairsController(document, instance, std::move(executablePath))
{
    // Without an instance the index stays null, and the methods that look up names test for that.
    // The index covers inputs and outputs together, so a name used by either counts as taken.
    if (instance)
        _names = new TopicPairs::NameIndex({instance->agentInputsModel(), instance->agentOutputsModel()}, this);
}

QStringList TopicInstanceController::topicWords(const QList<TopicPairs::Topic>& topics) const
{
    // Produces the flat list that _readTopics takes apart: two topics a and b give four words, a,
    // its type, b, its type.
    QStringList words;
    words.reserve(topics.size() * 2);
    for (const auto& [name, type] : topics)
        words << name << valueTypeKey(type);
    return words;
}

bool TopicInstanceController::isTopicNameAlreadyUsed(const QString& name, QVariant) const
{
    return _names && _names->contains(name);
}

QString TopicInstanceController::validTopicName(const QString& fromName) const
{
    // With "topic" and "topic_1" taken, asking for "topic" gives "topic_2". Without an index the
    // name comes back unchanged.
    return _names ? _names->firstFree(fromName) : fromName;
}

void TopicInstanceController::allTopicsReceived(bool isConnectedToCassandra)
{
    if (isConnectedToCassandra != _isConnectedToCassandra) {
        _isConnectedToCassandra = isConnectedToCassandra;
        Q_EMIT isConnectedToCassandraChanged();
    }
}

void TopicInstanceController::_callStore(const char* service, const QStringList& arguments) const
{
    // The store answers services the editor does not declare: nothing waits for an answer.
    if (instance())
        TopicPairs::callService(instance()->name(), service, arguments);
}

void TopicInstanceController::_markChangedOutsideUndo() const
{
    // Direct changes to a running instance leave no trace on the undo stack, so the document has
    // to be told separately that it differs.
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
}

void TopicInstanceController::createTopic()
{
    if (!instance())
        return;
    // The name is chosen once, before either IO exists. Choosing it again for the output would
    // find the new input's name taken and break the pair.
    const QString name = validTopicName(DEFAULT_TOPIC_NAME);
    if (instance()->agentIsRunning()) {
        // The store learns of the topic when its name is committed (updateTopicName).
        for (const IOType::Value kind : {IOType::INPUT, IOType::OUTPUT}) {
            if (SystemViewIO* io = instance()->createAgentIO(kind, name, IOValueType::INTEGER))
                instance()->addAgentIO(io, -1);
        }
        _markChangedOutsideUndo();
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // The macro makes both additions one undo step; otherwise a single undo would leave an input
    // without its output.
    UndoRedo::instance()->beginMacro(QStringLiteral("Create topic"));
    handler->addAgentIO(instance(), IOType::INPUT, name, IOValueType::INTEGER, -1);
    handler->addAgentIO(instance(), IOType::OUTPUT, name, IOValueType::INTEGER, -1);
    UndoRedo::instance()->endMacro();
    // The command lines take the topics at once.
    requestTopicsWrite();
    flushTopicsWrite();
}

void TopicInstanceController::updateTopicName(SystemViewIO* output, const QString& name)
{
    if (!output)
        return;
    // commitName returns the name really given, which can differ from the one asked for. The store
    // is told this result, not the raw text. An empty result ends the method before the command
    // lines or the store are touched.
    const QString valid = TopicPairs::commitName(instance(), _names, output, name,
                                                 QStringLiteral("Rename topic"));
    if (valid.isEmpty())
        return;
    // The command lines take the topics at once.
    requestTopicsWrite();
    flushTopicsWrite();
    // Committing a name of a running store's topic (new or not) makes the store create it.
    if (instance()->agentIsRunning())
        _callStore("topicCreate", {valid, valueTypeKey(output->valueType())});
}

void TopicInstanceController::updateTopicType(SystemViewIO* output, IOValueType::Value type)
{
    // The type is turned into its key and back, so a number that does not read back as a known
    // type is refused. An unchanged type also stops here and creates no empty undo step.
    if (!instance() || !output || IOValueType::enumFromString(valueTypeKey(type)) == IOValueType::UNKNOWN ||
        type == output->valueType())
        return;
    // The partner is found by the output's name and may be missing, so each later use tests it.
    SystemViewIO* input = instance()->getAgentIO(IOType::INPUT, output->name());
    // Both conditions are needed for the direct path: the IO belongs to a running instance and the
    // agent runs now. In any other case the change goes through the document and can be undone.
    if (output->isInRunningInstance() && instance()->agentIsRunning()) {
        output->setvalueType(type);
        if (input)
            input->setvalueType(type);
        _markChangedOutsideUndo();
        _callStore("topicAlter", {output->name(), valueTypeKey(type)});
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo::instance()->beginMacro(QStringLiteral("Change value type of topic"));
    handler->updateAgentIOType(instance(), output, type);
    if (input)
        handler->updateAgentIOType(instance(), input, type);
    UndoRedo::instance()->endMacro();
    // The command lines take the topics at once.
    requestTopicsWrite();
    flushTopicsWrite();
}

void TopicInstanceController::deleteTopic(SystemViewIO* output)
{
    if (!instance() || !output)
        return;
    // The name is copied first because the removal below may destroy the output, and the service
    // call still needs it. The input is looked up before the removal for the same reason.
    const QString name = output->name();
    SystemViewIO* input = instance()->getAgentIO(IOType::INPUT, name);
    if (output->isInRunningInstance() && instance()->agentIsRunning()) {
        // Links to the IOs go with them.
        if (SystemView* view = instance()->systemView()) {
            view->removeAgentIO(instance(), output);
            if (input)
                view->removeAgentIO(instance(), input);
        } else {
            instance()->removeAgentIO(output);
            if (input)
                instance()->removeAgentIO(input);
        }
        _markChangedOutsideUndo();
        // The choice rests on the last poll answer, so it can lag behind the store by about one
        // polling interval.
        _callStore(_isConnectedToCassandra ? "admin_topicDelete" : "topicRemove", {name});
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // Both removals form one undo step, so undo brings the topic back as a pair.
    UndoRedo::instance()->beginMacro(QStringLiteral("Delete topic"));
    handler->removeAgentIO(instance(), output);
    if (input)
        handler->removeAgentIO(instance(), input);
    UndoRedo::instance()->endMacro();
    // The command lines take the topics at once.
    requestTopicsWrite();
    flushTopicsWrite();
}

void TopicInstanceController::purgeTopic(const QString& topicName)
{
    // Only a running store connected to its database purges; anything else is refused quietly.
    if (!instance() || !instance()->agentIsRunning() || !_isConnectedToCassandra || topicName.isEmpty()) {
        qWarning().noquote() << "Topic" << topicName << "cannot be purged: its store is not running with a database";
        return;
    }
    _callStore("admin_topicPurge", {topicName});
}

QJsonObject TopicInstanceController::exportData() const
{
    // When the command lines already hold the topics, an empty object avoids storing the same list
    // twice in the document.
    if (!instance() || linesHoldTheTopics())
        return {};
    QJsonArray topics;
    for (const auto& [name, type] : TopicPairs::instanceTopics(instance()))
        topics.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("type"), valueTypeKey(type)}});
    return {{QStringLiteral("topics"), topics}};
}

void TopicInstanceController::updateFromData(const QJsonObject& data, bool fromDocument)
{
    // Data from another source than the document is ignored.
    if (!fromDocument || !instance())
        return;
    // A missing key or a value that is not an array gives an empty array, so the loop does
    // nothing. Names are cleaned as in _readTopics, so both sources agree on a topic's name.
    for (const QJsonValue& topic : data.value(QStringLiteral("topics")).toArray()) {
        const QString name = ArbeloUtils::cleanIOName(topic.toObject().value(QStringLiteral("name")).toString());
        if (!name.isEmpty())
            addLegacyTopic(name, IOValueType::enumFromString(topic.toObject().value(QStringLiteral("type")).toString()));
    }
}

// Needs an instance, which updateFromData checks before calling.
void TopicInstanceController::addLegacyTopic(const QString& name, IOValueType::Value type)
{
    // (An instance's inputs and outputs include its agent IOs.)
    if (IOValueType::enumFromString(valueTypeKey(type)) == IOValueType::UNKNOWN ||
        instance()->getIO(SystemViewIOSubType::INPUT, name, false) ||
        instance()->getIO(SystemViewIOSubType::OUTPUT, name, false))
        return;
    // Both IOs are created together after the test above found neither name in use. Unlike
    // _readTopics, this does not complete a topic that has just one of its two IOs.
    for (const IOType::Value kind : {IOType::INPUT, IOType::OUTPUT}) {
        if (SystemViewIO* created = instance()->createAgentIO(kind, name, type))
            instance()->addAgentIO(created, -1);
    }
}

SystemViewInternalAgentConfig* TopicInstanceController::_createConfig(EncounteredAgentsOnHost* host,
                                                                      EncounteredAgentInfo* agentInfo)
{
    // The config is built on the instance, so neither pointer may be null here.
    Q_ASSERT(agentInfo && instance());
    return new TopicConfig(instance(), host, agentInfo);
}

TopicNetworkRelay* TopicNetworkRelay::instance()
{
    // Never deleted: the library keeps this address as its observer for the whole process.
    static TopicNetworkRelay* relay = [] {
        // The initialiser of a local static runs once, even if several threads arrive together, so
        // the observer and the service are registered a single time.
        auto* created = new TopicNetworkRelay;
        omb_observe_agent_events(&TopicNetworkRelay::agentEventsCallback, created);
        omb_service_init("allTopics", &TopicNetworkRelay::allTopicsCallback, created);
        // The service has to exist before its arguments are added. Their order and types must
        // match the table in allTopicsCallback, which refuses any other answer.
        omb_service_arg_add("allTopics", "success", OMB_BOOL_T);
        omb_service_arg_add("allTopics", "returnCode", OMB_STRING_T);
        omb_service_arg_add("allTopics", "isConnected", OMB_BOOL_T);
        omb_service_arg_add("allTopics", "alltopicsList", OMB_DATA_T);
        return created;
    }();
    return relay;
}

void TopicNetworkRelay::agentEventsCallback(omb_agent_event_t event, const char* uuid, const char* name,
                                            const void*, void* relay)
{
    // The library hands back the pointer given at registration as void*, so it must have been
    // registered as a TopicNetworkRelay*.
    auto* self = static_cast<TopicNetworkRelay*>(relay);
    if (!self)
        return;
    if (event == OMB_AGENT_KNOWS_US)
        Q_EMIT self->agentKnowsUs(QString::fromUtf8(name ? name : ""), QString::fromUtf8(uuid ? uuid : ""));
    else if (event == OMB_AGENT_EXITED)
        Q_EMIT self->agentExited(QString::fromUtf8(uuid ? uuid : ""));
}

void TopicNetworkRelay::allTopicsCallback(const char*, const char*, const char* serviceName,
                                          omb_service_arg_t* firstArgument, size_t count, const char* token,
                                          void* relay)
{
    auto* self = static_cast<TopicNetworkRelay*>(relay);
    if (!self)
        return;
    const QString service = QString::fromUtf8(serviceName ? serviceName : "allTopics");
    // The count is checked before the walk, and the answer is dropped as a whole if it is wrong.
    if (count != 4) {
        qWarning().noquote() << service + QStringLiteral(": invalid number of arguments (received :") << count
                             << "; expected : 4)";
        return;
    }
    static const struct
    {
        omb_io_value_type_t type;
        const char* text;
    } expected[] = {{OMB_BOOL_T, ": 1st argument is not a bool"},
                    {OMB_STRING_T, ": 2nd argument is not a string"},
                    {OMB_BOOL_T, ": 3rd argument is not a bool"},
                    {OMB_DATA_T, ": 4th argument is not data"}};
    omb_service_arg_t* argument = firstArgument;
    bool connected = false;
    // The null test in the body comes before the step to next, so a list shorter than its count
    // ends with a warning and not with a null access.
    for (int i = 0; i < 4; ++i, argument = argument->next) {
        if (!argument || argument->type != expected[i].type) {
            qWarning().noquote() << service + QString::fromLatin1(expected[i].text);
            return;
        }
        // Index 2 is isConnected, the one value used. The other three are checked for their type
        // only.
        if (i == 2)
            connected = argument->as_bool;
    }
    // fromUtf8 copies the token, so the signal does not depend on the library's buffer. A null
    // token becomes an empty text, which matches no controller.
    Q_EMIT self->allTopicsReceived(QString::fromUtf8(token ? token : ""), connected);
}

TopicPlugin::TopicPlugin(QObject* parent)
    : ShippedAgentClassPlugin(parent)
{
    _setUp<TopicConfig, TopicInstanceController>(
        {tr("Topics"), 4, QStringLiteral("iconTopics"), QStringLiteral("Topic"), QStringLiteral("ombTopic"), true,
         ReservedAgentAndToolFamilies::TOPIC_CLASS_UUID, QStringLiteral(":/resources/topic_agent.json"),
         SystemDocumentIcon::ICON_OMB_TOPICS, "TopicPlugin", QStringLiteral("Internal class")});

    connect(NetworkConfiguration::instance(), &NetworkConfiguration::isConnectedChanged, this,
            &TopicPlugin::_onConnectedChanged);
    TopicNetworkRelay* relay = TopicNetworkRelay::instance();
    // With the default connection type, a signal emitted on another thread is queued to the
    // plug-in's thread. The slots can therefore use the set, the hash and the timer without a
    // lock.
    connect(relay, &TopicNetworkRelay::agentExited, this, &TopicPlugin::_onAgentExited);
    connect(relay, &TopicNetworkRelay::agentKnowsUs, this, &TopicPlugin::_onAgentKnowsUs);
    connect(relay, &TopicNetworkRelay::allTopicsReceived, this, &TopicPlugin::_onAllTopicsReceived);
    _getAllTopicsTimer.setObjectName(QStringLiteral("getAllTopicsTimer"));
    // The timer is only configured here; it starts when a store first announces that it knows the
    // editor.
    _getAllTopicsTimer.setInterval(POLL_INTERVAL_MS);
    connect(&_getAllTopicsTimer, &QTimer::timeout, this, &TopicPlugin::poll);
}

void TopicPlugin::_onConnectedChanged()
{
    // Only the loss of the connection matters. The known agents are forgotten with it, so after a
    // reconnection each store has to announce itself again before it is polled.
    if (NetworkConfiguration::instance()->isConnected())
        return;
    _agentsKnowingUs.clear();
    _getAllTopicsTimer.stop();
}

void TopicPlugin::_onAgentKnowsUs(const QString& name, const QString& uuid)
{
    // An agent counts as a store if its name equals that of some controller's instance. The
    // pointers are guarded, so a controller that is gone is passed over.
    for (const QPointer<TopicInstanceController>& controller : std::as_const(_topicControllers)) {
        if (controller && controller->instance() && controller->instance()->name() == name) {
            _agentsKnowingUs.insert(uuid);
            // Starting a timer that already runs restarts its interval, so the next poll comes a
            // full second after the latest announcement.
            _getAllTopicsTimer.start();
            return;
        }
    }
}

void TopicPlugin::_onAgentExited(const QString& uuid)
{
    // remove() is true only for a known uuid, so the exit of an unrelated agent changes nothing.
    // With stores A and B known, A's exit leaves the timer running and B's exit stops it.
    if (_agentsKnowingUs.remove(uuid) && _agentsKnowingUs.isEmpty())
        _getAllTopicsTimer.stop();
}

void TopicPlugin::_onAllTopicsReceived(const QString& token, bool isConnectedToCassandra)
{
    // An unknown token gives a null pointer, so an answer that arrives after its controller is
    // gone is dropped.
    if (TopicInstanceController* controller = _topicControllers.value(token))
        controller->allTopicsReceived(isConnectedToCassandra);
}

void TopicPlugin::poll()
{
    for (auto it = _topicControllers.cbegin(); it != _topicControllers.cend(); ++it) {
        TopicInstanceController* controller = it.value();
        if (!controller || !controller->instance())
            continue;
        // The two byte arrays are kept in variables because constData() points into them and must
        // stay valid through the calls below.
        const QByteArray name = controller->instance()->name().toUtf8();
        const QByteArray token = it.key().toUtf8();
        for (RunningAgentInfo* running : controller->instance()->getAllRunningAgentInfo()) {
            // Stores that have not announced themselves are skipped. The token travels with the
            // call and returns with the answer, which is how _onAllTopicsReceived finds the
            // controller.
            if (running && _agentsKnowingUs.contains(running->agentUuid()))
                omb_service_call(name.constData(), "getAllTopics", nullptr, token.constData());
        }
    }
}

SystemViewClassInstanceController* TopicPlugin::_createController(SystemDocument* doc,
                                                                  SystemViewClassInstance* instance)
{
    Q_ASSERT(doc && instance);
    // A serial, not an address: a token of a gone controller never reaches a new one. The
    // controller is named by it.
    const QString token = QStringLiteral("topics-%1").arg(++_lastToken);
    auto* controller = new TopicInstanceController(doc, instance, agentExecutablePath());
    controller->setObjectName(token);
    _topicControllers.insert(token, controller);
    // The lambda captures the token by value and removes the entry by key, so it never touches the
    // dying controller. With the plug-in as context, the connection ends when the plug-in does,
    // and the hash is not used after its destruction.
    connect(controller, &QObject::destroyed, this, [this, token] { _topicControllers.remove(token); });
    return controller;
}
