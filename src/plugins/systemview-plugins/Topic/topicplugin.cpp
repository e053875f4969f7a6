#include "topicplugin.h"

#include <QMetaEnum>
#include <QtDebug>

#include "document/system/systemviewbaseio.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/ioenums.h"
#include "global/reservedagentandtoolfamilies.h"
#include "undoredo/undoredo.h"

const QString TopicPlugin::TOPIC_NAME = QStringLiteral("Topic");

namespace {
const QString OPTION_CASSANDRA = QStringLiteral("--cassandra");
const QString OPTION_CASSANDRA_SHORT = QStringLiteral("-c");
const QString OPTION_TOPICS = QStringLiteral("--topics");
const QString OPTION_TOPICS_SHORT = QStringLiteral("-t");

QString valueTypeKey(IOValueType::Value type)
{
    return QString::fromLatin1(QMetaEnum::fromType<IOValueType::Value>().valueToKey(type));
}
} // namespace

const QString TopicInstanceController::DEFAULT_TOPIC_NAME = QStringLiteral("topic");

TopicConfig::TopicConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host,
                         EncounteredAgentInfo* agentInfo, QObject* parent)
    : SystemViewInternalAgentConfig(instance, host, agentInfo, parent)
{
    AgentOptions::followCommandLine(this);
}

void TopicConfig::doUpdateTopics(const QStringList& topics)
{
    const QString line = AgentOptions::write(commandLine(), OPTION_TOPICS, OPTION_TOPICS_SHORT, topics.join(' '));
    if (line != commandLine())
        _updateConfigCommandLineNoUndoRedo(line);
}

void TopicConfig::_readTopics()
{
    const QString value = AgentOptions::read(commandLine(), OPTION_TOPICS, OPTION_TOPICS_SHORT);
    const QStringList parts = value.split(QLatin1Char(' '));
    if (parts.size() < 2)
        return;
    if (parts.size() % 2 != 0) {
        qWarning().noquote() << "A 'topics' value for" << instance()->name() << " commandline is invalid: " << value
                             << ". (--topics \"topic_name_1 value_type_1 topic_name_2 value_type_2 ...\" )";
        return;
    }
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString name = ArbeloUtils::cleanIOName(parts.at(i));
        const IOValueType::Value type = IOValueType::enumFromString(parts.at(i + 1));
        if (name.isEmpty() || type == IOValueType::UNKNOWN)
            continue;
        if (!instance()->getAgentIO(IOType::INPUT, name))
            instance()->addAgentIO(instance()->createAgentIO(IOType::INPUT, name, type), -1);
        if (!instance()->getAgentIO(IOType::OUTPUT, name))
            instance()->addAgentIO(instance()->createAgentIO(IOType::OUTPUT, name, type), -1);
    }
}

void TopicConfig::updateIsCassandraActivated(bool isCassandraActivated)
{
    if (isCassandraActivated == _isCassandraActivated)
        return;
    // Switching on waits for an endpoint before the option is written.
    if (!isCassandraActivated) {
        const QString line = AgentOptions::write(commandLine(), OPTION_CASSANDRA, OPTION_CASSANDRA_SHORT, QString());
        if (line != commandLine())
            _updateConfigCommandLineNoUndoRedo(line);
    }
    _setIsCassandraActivated(isCassandraActivated);
}

void TopicConfig::updateBrokerEndpoint(const QString& newBrokerEndpoint)
{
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
    _readTopics();
}

void TopicConfig::_recomputeSpecificDependentParameters()
{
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
    : ReportingAgentController(document, instance, std::move(executablePath))
{
    // Undo and redo change the topics behind the controller's back: the lines follow.
    connect(UndoRedo::instance(), &QUndoStack::indexChanged, this,
            &TopicInstanceController::writeTopicsIntoCommandLines);
}

QStringList TopicInstanceController::topics() const
{
    QStringList words;
    if (!instance())
        return words;
    for (SystemViewIO* output : instance()->agentOutputs())
        words << output->name() << valueTypeKey(output->valueType());
    return words;
}

void TopicInstanceController::writeTopicsIntoCommandLines()
{
    if (!instance() || instance()->agentIsRunning())
        return;
    const QStringList words = topics();
    for (SystemViewInternalAgentConfig* config : configs())
        static_cast<TopicConfig*>(config)->doUpdateTopics(words);
}

bool TopicInstanceController::isTopicNameAlreadyUsed(const QString& name, QVariant) const
{
    return instance() && (instance()->getAgentIO(IOType::OUTPUT, name) || instance()->getAgentIO(IOType::INPUT, name));
}

void TopicInstanceController::createTopic()
{
    if (!instance())
        return;
    if (instance()->agentIsRunning()) {
        qWarning() << "Topics of a running topic store are not created from the editor yet";
        return;
    }
    QString name = DEFAULT_TOPIC_NAME;
    for (int number = 1; isTopicNameAlreadyUsed(name); ++number)
        name = QStringLiteral("%1_%2").arg(DEFAULT_TOPIC_NAME).arg(number);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo::instance()->beginMacro(QStringLiteral("Create topic %1").arg(name));
    handler->addAgentIO(instance(), IOType::INPUT, name, IOValueType::INTEGER, -1);
    handler->addAgentIO(instance(), IOType::OUTPUT, name, IOValueType::INTEGER, -1);
    UndoRedo::instance()->endMacro();
    writeTopicsIntoCommandLines();
}

void TopicInstanceController::updateTopicName(SystemViewIO* output, const QString& name)
{
    const QString cleaned = ArbeloUtils::cleanIOName(name);
    if (!instance() || !output || cleaned.isEmpty() || cleaned == output->name() || isTopicNameAlreadyUsed(cleaned))
        return;
    if (instance()->agentIsRunning()) {
        qWarning() << "Topics of a running topic store are not renamed from the editor yet";
        return;
    }
    SystemViewIO* input = instance()->getAgentIO(IOType::INPUT, output->name());
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo::instance()->beginMacro(QStringLiteral("Rename topic %1").arg(output->name()));
    if (input)
        handler->updateAgentIOName(instance(), input, cleaned);
    handler->updateAgentIOName(instance(), output, cleaned);
    UndoRedo::instance()->endMacro();
    writeTopicsIntoCommandLines();
}

void TopicInstanceController::updateTopicType(SystemViewIO* output, int valueType)
{
    const auto type = static_cast<IOValueType::Value>(valueType);
    if (!instance() || !output || type == IOValueType::UNKNOWN || type == output->valueType())
        return;
    if (instance()->agentIsRunning()) {
        qWarning() << "Topics of a running topic store are not retyped from the editor yet";
        return;
    }
    SystemViewIO* input = instance()->getAgentIO(IOType::INPUT, output->name());
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo::instance()->beginMacro(QStringLiteral("Change type of topic %1").arg(output->name()));
    if (input)
        handler->updateAgentIOType(instance(), input, type);
    handler->updateAgentIOType(instance(), output, type);
    UndoRedo::instance()->endMacro();
    writeTopicsIntoCommandLines();
}

void TopicInstanceController::deleteTopic(SystemViewIO* output)
{
    if (!instance() || !output)
        return;
    if (instance()->agentIsRunning()) {
        qWarning() << "Topics of a running topic store are not deleted from the editor yet";
        return;
    }
    SystemViewIO* input = instance()->getAgentIO(IOType::INPUT, output->name());
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo::instance()->beginMacro(QStringLiteral("Delete topic %1").arg(output->name()));
    handler->removeAgentIO(instance(), output);
    if (input)
        handler->removeAgentIO(instance(), input);
    UndoRedo::instance()->endMacro();
    writeTopicsIntoCommandLines();
}

SystemViewInternalAgentConfig* TopicInstanceController::_createConfig(EncounteredAgentsOnHost* host,
                                                                      EncounteredAgentInfo* agentInfo)
{
    Q_ASSERT(agentInfo && instance());
    return new TopicConfig(instance(), host, agentInfo);
}

TopicPlugin::TopicPlugin(QObject* parent)
    : ShippedAgentClassPlugin(parent)
{
    _setUp<TopicConfig, TopicInstanceController>(
        {tr("Topics"), 4, QStringLiteral("iconTopics"), QStringLiteral("Topic"), QStringLiteral("ombTopic"), true,
         ReservedAgentAndToolFamilies::TOPIC_CLASS_UUID, QStringLiteral(":/resources/topic_agent.json"),
         SystemDocumentIcon::ICON_OMB_TOPICS, "TopicPlugin", QStringLiteral("Internal class")});
}

SystemViewClassInstanceController* TopicPlugin::_createController(SystemDocument* doc,
                                                                  SystemViewClassInstance* instance)
{
    Q_ASSERT(doc && instance);
    return new TopicInstanceController(doc, instance, agentExecutablePath());
}
