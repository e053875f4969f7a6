// The class plug-ins of the shipped agents, loaded from their files as the editor loads them:
// their metadata and classes, and the options each writes into and reads from the command lines
// of its instances.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMimeData>
#include <QMutex>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QProcess>
#include <QLibrary>
#include <QClipboard>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <QPainter>
#include <gtest/gtest.h>

#include "themed_palette_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <memory>

#include "frame.h"

#include "arbeloframework_test_support.h"
#include "contrast_test_support.h"
#include "ui/misc/uisettings.h"
#include "document/system/conflict.h"
#include "document/jsondocumenterror.h"
#include "plugin_window_support.h"
#include "x11_test_input.h"
#include "network_test_support.h"
#include "document/system/class.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/library.h"
#include "document/system/runningagentinfo.h"
#include "document/system/service.h"
#include "document/system/systemview.h"
#include "global/host.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewinternalagentconfig.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "dragndrop/ZkBaseDropArea.h"
#include "global/arbeloenums.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"
#include "global/arbeloutils.h"
#include "global/networkconfiguration.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "ruvidevi.h"

namespace {

// The plug-in object of a plug-in file, loaded once for the whole program.
ArbeloSystemViewClassPlugin* plugin(const char* file)
{
    QPluginLoader loader(QString::fromUtf8(file));
    auto* object = qobject_cast<ArbeloSystemViewClassPlugin*>(loader.instance());
    EXPECT_TRUE(object) << file << ": " << loader.errorString().toStdString();
    return object;
}

// An instance of a plug-in's class in a view of a new document (the document handler's), with
// its controller attached to the editor's machine (the editor on port 5670 of "lo").
struct Placed
{
    explicit Placed(ArbeloSystemViewClassPlugin* classPlugin, const QString& name = QStringLiteral("agent"))
    {
        // The network tests' editor keeps its own port.
        if (!NetworkConfiguration::instance()->isConnected()) {
            NetworkConfiguration::instance()->setcurrentPort(5670);
            NetworkConfiguration::instance()->setcurrentNetworkDevice(QStringLiteral("lo"));
        }
        SystemDocumentHandler* handler = SystemDocumentHandler::instance();
        handler->clearCurrentDocument();
        document = handler->createEmptySystemDocument();
        handler->setdocument(document);
        view = document->currentSystemView();
        instance = add(classPlugin, name);
        controller = qobject_cast<SystemViewInternalAgentController*>(instance->controller());
        EXPECT_TRUE(controller);
        EXPECT_EQ(controller->configs().size(), 1);
        config = controller->configs().value(0);
        UndoRedo::instance()->clear();
    }
    ~Placed()
    {
        UndoRedo::instance()->clear();
        SystemDocumentHandler::instance()->clearCurrentDocument();
    }
    SystemViewClassInstance* add(ArbeloSystemViewClassPlugin* classPlugin, const QString& name)
    {
        SystemViewClassInstance* added =
            view->createInstanceFromClass(document, classPlugin->classObject(), false, QString(), true, name);
        view->addInstance(added);
        auto* addedController =
            qobject_cast<SystemViewInternalAgentController*>(classPlugin->createController(document, added));
        added->setcontroller(addedController);
        addedController->attachToArbelo();
        return added;
    }
    // The words after the program, once the edits made so far are written (topic edits write the
    // line when control returns to the event loop).
    QString arguments() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return ArbeloUtils::removeCommandLineExe(config->commandLine());
    }
    void setArguments(const QString& arguments)
    {
        instance->getExistingEncounteredAgentsOnHostAttachedToArbelo()->updateEncounteredAgentInfoCommandLine(
            config->agentInfo(), QStringLiteral("/agents/x/x ") + arguments);
    }
    void call(const char* method, const QVariant& value)
    {
        bool called = false;
        if (value.typeId() == QMetaType::Bool)
            called = QMetaObject::invokeMethod(config, method, Q_ARG(bool, value.toBool()));
        else
            called = QMetaObject::invokeMethod(config, method, Q_ARG(QString, value.toString()));
        EXPECT_TRUE(called) << method;
    }
    QString agentIOs() const
    {
        QStringList list;
        for (SystemViewIO* io : instance->agentInputs() + instance->agentOutputs())
            list << QStringLiteral("%1%2:%3").arg(
                io->isInput() ? "in " : "out ", io->name(),
                QMetaEnum::fromType<IOValueType::Value>().valueToKey(io->valueType()));
        return list.join(", ");
    }

    SystemDocument* document = nullptr;
    SystemView* view = nullptr;
    SystemViewClassInstance* instance = nullptr;
    SystemViewInternalAgentController* controller = nullptr;
    SystemViewInternalAgentConfig* config = nullptr;
};

const char* const BASE = "--name agent --port 5670 --device lo";

// The words of --topics and after it up to the next option.
std::string topicsOption(const SystemViewInternalAgentConfig* config)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const QStringList words = QProcess::splitCommand(config->commandLine());
    QStringList option;
    for (qsizetype i = words.indexOf("--topics"); i >= 0 && i < words.size(); ++i) {
        if (!option.isEmpty() && words.at(i).startsWith('-'))
            break;
        option << words.at(i);
    }
    return option.join(' ').toStdString();
}

} // namespace


// A class's outputs and services as text, in their order: "name TYPE", and
// "service(argument TYPE, ...) -> reply(argument TYPE, ...), ..." with every argument of the
// service and of each reply.
static QString valueTypeName(IOValueType::Value valueType)
{
    return QString::fromLatin1(QMetaEnum::fromType<IOValueType::Value>().valueToKey(valueType));
}

static QString argumentsText(const QList<ServiceArgument*>& arguments)
{
    QStringList parts;
    for (ServiceArgument* argument : arguments)
        parts.append(argument->name() + " " + valueTypeName(argument->valueType()));
    return "(" + parts.join(", ") + ")";
}

// One text per line, so that a difference reads as text.
static std::string lines(const QStringList& texts)
{
    return texts.join('\n').toStdString();
}

static std::string classOutputs(Class* systemClass)
{
    QStringList outputs;
    for (IO* io : systemClass->getOutputs())
        outputs.append(io->name() + " " + valueTypeName(io->valueType()));
    return lines(outputs);
}

static std::string classServices(Class* systemClass)
{
    QStringList services;
    for (Service* service : systemClass->getServices()) {
        QString text = service->name() + argumentsText(service->argumentsList());
        QStringList replies;
        for (Reply* reply : service->repliesList())
            replies.append(reply->name() + argumentsText(reply->argumentsList()));
        if (!replies.isEmpty())
            text += " -> " + replies.join(", ");
        services.append(text);
    }
    return lines(services);
}

TEST(AgentClassPlugins, MetadataClassesAndToolbar)
{
    const struct
    {
        const char* file;
        const char* iid;
        const char* className;
        const char* name;
        QString classUuid;
        const char* agentClassName;
        SystemDocumentIcon::Value icon;
        const char* toolbarName;
        int toolbarIndex;
        const char* program; // the missing program of the warning, or null
        const char* bundle;  // the name of its resource bundle
    } members[] = {
        {TOPICPLUG_FILE, "com.ruvidevi.arbelo.SystemViewClassPlugin/1.0", "TopicPlugin", "Topic",
         ReservedAgentAndToolFamilies::TOPIC_CLASS_UUID, "Topic", SystemDocumentIcon::ICON_OMB_TOPICS, "Topics", 4,
         "ombTopic", "Topic"},
        {MQTTPLUG_FILE, "com.ruvidevi.arbelo.SystemViewClassPlugin/1.0", "MqttPlugin", "MQTT",
         ReservedAgentAndToolFamilies::MQTT_CLASS_UUID, "MQTT", SystemDocumentIcon::ICON_OMB_MQTT, "MQTT", 2,
         "ombMQTT", "Mqtt"},
        {FMIPLUG_FILE, "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0", "FMIPlugin", "FMI",
         ReservedAgentAndToolFamilies::FMU_CLASS_UUID, "FMU", SystemDocumentIcon::ICON_FMI,
         "Functional Mock-up Interface (FMI)", 1, "ombFMU", "fmi"},
        {KAFKAPLUG_FILE, "com.ruvidevi.arbelo.SystemViewClassPlugin/1.0", "KafkaPlugin", "Kafka",
         ReservedAgentAndToolFamilies::KAFKA_CLASS_UUID, "Kafka", SystemDocumentIcon::ICON_OMB_KAFKA, "Apache Kafka", 0,
         "ombKafka", "Kafka"},
        {ZENOHPLUG_FILE, "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0", "ZenohPlugin", "Zenoh",
         ReservedAgentAndToolFamilies::ZENOH_CLASS_UUID, "Zenoh", SystemDocumentIcon::ICON_OMB_ZENOH, "Zenoh gateway",
         10, "ombZenoh", "zenoh"},
        {RECORDERAGENTPLUG_FILE, "com.ruvidevi.arbelo.SystemViewClassPlugin/1.0", "RecorderAgentPlugin",
         "RecorderAgent", ReservedAgentAndToolFamilies::RECORDER_CLASS_UUID, "Recorder",
         SystemDocumentIcon::ICON_OMB_RECORDER, "", -1, nullptr, "RecorderAgent"},
    };
    for (const auto& m : members) {
        SCOPED_TRACE(m.file);
        const QJsonObject metadata = QPluginLoader(QString::fromUtf8(m.file)).metaData();
        EXPECT_EQ(metadata.value("IID").toString(), m.iid);
        EXPECT_EQ(metadata.value("className").toString(), m.className);
        EXPECT_EQ(metadata.value("MetaData").toObject().value("name").toString(), m.name);
        EXPECT_EQ(metadata.value("MetaData").toObject().value("version").toString(), "0.0.0");
        // The library's resource bundle, by the registration function its name gives.
        const QByteArray initialiser = "qInitResources_" + QByteArray(m.bundle);
        EXPECT_TRUE(QLibrary(QString::fromUtf8(m.file)).resolve("_Z" + QByteArray::number(initialiser.size()) + initialiser + "v"))
            << initialiser.constData();
        // Both interface ids give class plug-ins: the family is the object's class.
        ArbeloSystemViewClassPlugin* classPlugin = plugin(m.file);
        ASSERT_TRUE(classPlugin);
        EXPECT_EQ(classPlugin->type(), ArbeloSystemViewPluginType::CLASS);
        ASSERT_TRUE(classPlugin->classObject());
        EXPECT_EQ(classPlugin->uuid(), m.classUuid);
        EXPECT_EQ(classPlugin->classObject()->name(), m.agentClassName);
        EXPECT_EQ(classPlugin->classObject()->icon(), m.icon);
        EXPECT_TRUE(classPlugin->willCreatePureAgentInstance());
        EXPECT_TRUE(classPlugin->dragKeys().contains(SystemViewManager::DRAGNDROP_KEY_AGENT_INSTANCE));
        EXPECT_EQ(classPlugin->name(), m.toolbarName);
        EXPECT_EQ(classPlugin->isInToolbar(), m.toolbarIndex >= 0);
        if (m.toolbarIndex >= 0) {
            EXPECT_EQ(classPlugin->toolbarGroup(), 20u);
            EXPECT_EQ(classPlugin->toolbarIndexInGroup(), m.toolbarIndex);
            EXPECT_TRUE(classPlugin->toolbarIcon().toString().startsWith("image://ombtoolsfont/icon"));
        }
        // No agent lies beside the test program: the warning names the program with its path.
        if (m.program) {
            const QString expected = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                     QStringLiteral("/../agents/%1/%1").arg(m.program)) +
                                     " is missing";
            EXPECT_EQ(classPlugin->toolbarWarning(), expected);
        } else {
            EXPECT_TRUE(classPlugin->toolbarWarning().isEmpty());
        }
        // The item and palette files are in the plug-in's resources.
        const QUrl item = classPlugin->systemViewItemUrl();
        EXPECT_TRUE(item.isValid());
        EXPECT_TRUE(QFile::exists(":" + item.path())) << item.toString().toStdString();
        EXPECT_TRUE(QFile::exists(":" + classPlugin->paletteUrl().path()));
    }
    EXPECT_EQ(plugin(TOPICPLUG_FILE)->toolbarIcon(), QUrl("image://ombtoolsfont/iconTopics"));
    EXPECT_EQ(plugin(MQTTPLUG_FILE)->toolbarIcon(), QUrl("image://ombtoolsfont/iconMQTT"));
    // The recorder's full definition, with the recorder's integer positions of export.
    Class* recorder = plugin(RECORDERAGENTPLUG_FILE)->classObject();
    // Its description is a rich-text document as shipped, not escaped into one (which would also
    // mark the open document as changed when the class is read).
    EXPECT_TRUE(recorder->description().startsWith("<html><body><p>Records")) << recorder->description().toStdString();
    EXPECT_TRUE(recorder->getInputs().isEmpty());
    EXPECT_EQ(classOutputs(recorder), lines({"record_progress DOUBLE", "replay_progress DOUBLE"}));
    EXPECT_EQ(classServices(recorder), lines({
        "get_context() -> context(replay_id STRING, replay_start_date STRING, replay_duration DOUBLE, "
        "replay_progression DOUBLE, replay_speed DOUBLE, replay_running BOOL, replay_agents_list STRING, "
        "replay_agents_filter STRING, record_id STRING)",
        "get_records(tags STRING) -> records(records_list STRING)",
        "record(name STRING, platform STRING, tag STRING) -> record_uuid(uuid STRING)",
        "pause_record()",
        "resume_record()",
        "set_record_filters(filters STRING)",
        "get_record_filters() -> record_filters(loaded_frome_file BOOL, filters STRING)",
        "stop_recording() -> recording_stopped()",
        "rename(record_uuid STRING, new_name STRING)",
        "store_blob(name STRING, content DATA, record_uuid STRING)",
        "delete(uuid STRING) -> recordDeleted(uuid STRING, success BOOL)",
        "load(uuid STRING, begin DOUBLE, end DOUBLE) -> loading(loading_progress DOUBLE), loaded(record_uuid STRING, "
        "start_date STRING, duration DOUBLE, agents_list STRING), unloaded()",
        "load_file(file_path STRING) -> loaded(file_path STRING, start_date STRING, duration DOUBLE, agents_list "
        "STRING), loading_failed(file_path STRING, reason STRING)",
        "unload() -> unloaded()",
        "play() -> replay_ended()",
        "pause() -> paused()",
        "move_to(duration DOUBLE) -> moved_to(duration DOUBLE)",
        "speed(speed DOUBLE)",
        "filter_replaying_agents(agents_to_replay STRING) -> filter_applied()",
        // The positions of an export are integers, as the recorder declares them.
        "export(record_uuid STRING, from_bucket_id INTEGER, from_uuid STRING, from_time INTEGER, with_headers BOOL, "
        "do_not_export_data BOOL) -> receive_export(record_uuid STRING, next_bucket_id INTEGER, next_uuid STRING, "
        "content STRING)",
        "import(name STRING, is_raw BOOL, tag STRING, content STRING) -> record_uuid(uuid STRING)",
        "append(record_uuid STRING, content STRING) -> record_uuid(uuid STRING)",
        "get_blobs_list(blob_name STRING, record_uuid STRING) -> receive_blobs_list(blobs_list STRING)",
        "get_blob(file_name STRING, timestamp STRING, record_id STRING) -> receive_blob(blob_name STRING, timestamp "
        "STRING, record_id STRING, content DATA)",
    }));
    Class* zenoh = plugin(ZENOHPLUG_FILE)->classObject();
    EXPECT_TRUE(zenoh->getInputs().isEmpty());
    EXPECT_TRUE(zenoh->getAttributes().isEmpty());
    EXPECT_EQ(classOutputs(zenoh), lines({"scout STRING", "liveliness STRING", "all DATA"}));
    EXPECT_EQ(classServices(zenoh), lines({
        "zenoh_subscribe(keyexpr STRING)",
        "zenoh_put_string(keyexpr STRING, payload STRING, attachement DATA)",
        "zenoh_put_data(keyexpr STRING, payload DATA, attachement DATA)",
        "zenoh_delete(keyexpr STRING)",
        "zenoh_pull_init(keyexpr STRING, ring_channel_size INTEGER, timer_period INTEGER) -> "
        "zenoh_pull_result(keyexpr STRING, payload DATA)",
        "zenoh_pull(keyexpr STRING) -> zenoh_pull_result(keyexpr STRING, payload DATA)",
        "zenoh_pull_remove(keyexpr STRING)",
        "zenoh_get(selector_expr STRING, payload DATA, target STRING, timeout INTEGER) -> "
        "zenoh_get_result(selector_expr STRING, payload DATA)",
        "zenoh_add_queryable(keyexpr STRING, complete BOOL, agent_name_or_uuid STRING, service_name STRING)",
        "zenoh_query_reply(keyexpr STRING, payload DATA)",
        "zenoh_liveliness_start(keyexpr STRING)",
        "zenoh_liveliness_stop(keyexpr STRING)",
        "zenoh_get_liveliness(keyexpr STRING, timeout INTEGER) -> zenoh_get_liveliness_result(keyexpr STRING)",
    }));
    // The resource carries a uuid of its own, which the class created with the family's uuid
    // never takes.
    QFile resource(QStringLiteral(":/resources/zenoh_agent.json"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QString resourceUuid = QJsonDocument::fromJson(resource.readAll()).object().value("uuid").toString();
    EXPECT_FALSE(resourceUuid.isEmpty());
    EXPECT_NE(resourceUuid, ReservedAgentAndToolFamilies::ZENOH_CLASS_UUID);
    EXPECT_EQ(zenoh->uuid(), ReservedAgentAndToolFamilies::ZENOH_CLASS_UUID);
}

// Per member: an edit through the configuration's invokable operation, the command line it leaves
// (without the program), the property read back from it and whether the configuration can start.
TEST(AgentClassPlugins, OptionTables)
{
    const struct
    {
        const char* what;
        const char* file;
        const char* start; // arguments set before the edit (null: the default ones)
        const char* method;
        QVariant value;
        const char* expectedArguments; // %1: the default arguments
        const char* property;
        QVariant expectedProperty;
        bool launchable;
    } cases[] = {
        {"a new Kafka gateway waits for its brokers",
         KAFKAPLUG_FILE,
         nullptr,
         nullptr,
         {},
         "%1",
         "brokerEndpoint",
         QString(),
         false},
        {"the brokers are written", KAFKAPLUG_FILE, nullptr, "updateBrokerEndpoint", QString("127.0.0.1:9092"),
         "%1 --brokers 127.0.0.1:9092", "brokerEndpoint", QString("127.0.0.1:9092"), true},
        {"the short form is read and rewritten", KAFKAPLUG_FILE, "-b old", "updateBrokerEndpoint", QString("new"),
         "-b new", "brokerEndpoint", QString("new"), true},
        {"an endpoint with a blank is quoted", KAFKAPLUG_FILE, nullptr, "updateBrokerEndpoint", QString("a b"),
         "%1 --brokers \"a b\"", "brokerEndpoint", QString("a b"), true},
        {"an empty endpoint removes every occurrence", KAFKAPLUG_FILE, "--brokers a -v -b c", "updateBrokerEndpoint",
         QString(), "-v", "brokerEndpoint", QString(), false},
        {"an option given twice counts at its last occurrence",
         KAFKAPLUG_FILE,
         "--brokers a -b c",
         nullptr,
         {},
         "--brokers a -b c",
         "brokerEndpoint",
         QString("c"),
         true},
        {"an option given twice is rewritten at every occurrence", KAFKAPLUG_FILE, "--brokers a -b c",
         "updateBrokerEndpoint", QString("d"), "--brokers d -b d", "brokerEndpoint", QString("d"), true},
        {"catch-all is appended", ZENOHPLUG_FILE, nullptr, "markCatchall", true, "%1 --catchall", "catchall", true,
         true},
        {"catch-all is read", ZENOHPLUG_FILE, "--catchall -v", nullptr, {}, "--catchall -v", "catchall", true, true},
        {"catch-all is removed wherever it stands", ZENOHPLUG_FILE, "--catchall -v --catchall", "markCatchall", false,
         "-v", "catchall", false, true},
        {"the Cassandra endpoint is written", TOPICPLUG_FILE, nullptr, "updateBrokerEndpoint",
         QString("127.0.0.1:9042"), "%1 --cassandra 127.0.0.1:9042", "isCassandraActivated", true, true},
        {"unchecking Cassandra removes the endpoint", TOPICPLUG_FILE, "-c 127.0.0.1 -v", "updateIsCassandraActivated",
         false, "-v", "brokerEndpoint", QString(), true},
        {"checking Cassandra waits for an endpoint", TOPICPLUG_FILE, nullptr, "updateIsCassandraActivated", true, "%1",
         "isCassandraActivated", true, true},
        {"an MQTT bridge without broker cannot start",
         MQTTPLUG_FILE,
         nullptr,
         nullptr,
         {},
         "%1",
         "brokerEndpoint",
         QString(),
         false},
        {"the broker is written", MQTTPLUG_FILE, nullptr, "updateBrokerEndpoint", QString("tcp://127.0.0.1:1883"),
         "%1 --broker tcp://127.0.0.1:1883", "brokerEndpoint", QString("tcp://127.0.0.1:1883"), true},
        {"a user name opens the login", MQTTPLUG_FILE, "-b x -u me", nullptr, {}, "-b x -u me", "useLogin", true, true},
        {"the password is written", MQTTPLUG_FILE, "-b x -u me", "updatePassword", QString("pa ss"),
         "-b x -u me --password \"pa ss\"", "password", QString("pa ss"), true},
        {"a password kept masked and found nowhere reads as none", MQTTPLUG_FILE, "-b x -u me --password ****", nullptr,
         {}, "-b x -u me --password ****", "password", QString(), true},
        {"a private key kept masked reads as none", MQTTPLUG_FILE, "-b x -2 ****", nullptr, {}, "-b x -2 ****",
         "privateKeyFilePath", QString(), true},
        {"closing the login removes user and password", MQTTPLUG_FILE, "-b x -u me -s pw", "updateUseLogin", false,
         "-b x", "username", QString(), true},
        {"a trust store opens the TLS section",
         MQTTPLUG_FILE,
         "-b x -3 /ca.pem",
         nullptr,
         {},
         "-b x -3 /ca.pem",
         "isBrokerSecurityActivated",
         true,
         true},
        {"closing TLS removes its three files", MQTTPLUG_FILE, "-b x -1 /k --private_key /p -3 /t -v",
         "updateisBrokerSecurityActivated", false, "-b x -v", "trustStorePath", QString(), true},
        {"the key store is written", MQTTPLUG_FILE, "-b x", "updateKeyStoreFilePath", QString("/keys/store.pem"),
         "-b x --key_store /keys/store.pem", "keyStoreFilePath", QString("/keys/store.pem"), true},
        {"an FMU path read from a document",
         FMIPLUG_FILE,
         "--path /nowhere/unit",
         nullptr,
         {},
         "--path /nowhere/unit",
         "pathToFMU",
         QString("/nowhere/unit"),
         false},
        {"the short FMU option",
         FMIPLUG_FILE,
         "-p /nowhere/unit -v",
         nullptr,
         {},
         "-p /nowhere/unit -v",
         "pathToFMU",
         QString("/nowhere/unit"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Placed placed(plugin(c.file));
        ASSERT_TRUE(placed.config);
        if (c.start)
            placed.setArguments(QString::fromUtf8(c.start));
        if (c.method)
            placed.call(c.method, c.value);
        EXPECT_EQ(placed.arguments(), QString::fromUtf8(c.expectedArguments).arg(BASE));
        EXPECT_EQ(placed.config->property(c.property), c.expectedProperty);
        EXPECT_EQ(placed.config->canBeLaunched(), c.launchable);
    }
}

namespace {

// The options of each shipped agent as its program declares them (its main(): the frame's common
// options it takes, then its own), read from an argument vector by the agents' own parser. The
// values read, by long name ("" for a flag given); empty when the parser stopped the program.
struct AgentParse
{
    bool parsed = false;
    std::map<std::string, std::string> values;
};

AgentParse parseAsTheAgent(const QString& agent, const QList<QByteArray>& arguments)
{
    using namespace ombagents;
    static ombagents::FrameSettings settings;
    settings = {};
    std::vector<Option> options;
    std::vector<const char*> own;
    std::vector<const char*> flags;
    if (agent == "ombMQTT") {
        options = commonOptions(settings, {CommonOption::Verbose, CommonOption::Log, CommonOption::Device, CommonOption::Port,
                                           CommonOption::Name, CommonOption::OmbCert, CommonOption::PublicCerts});
        own = {"mapping", "topics", "broker", "username", "password", "key_store", "private_key", "trust_store"};
    } else if (agent == "ombTopic" || agent == "ombRecorder") {
        options = commonOptions(settings, {CommonOption::Verbose, CommonOption::Device, CommonOption::Port, CommonOption::Name,
                                           CommonOption::OmbCert, CommonOption::PublicCerts, CommonOption::InteractiveLoop,
                                           CommonOption::Log});
        own = {"topics", "cassandra", "database"};
    } else if (agent == "ombFMU") {
        options = commonOptions(settings, {CommonOption::Verbose, CommonOption::Device, CommonOption::Port, CommonOption::Name,
                                           CommonOption::OmbCert, CommonOption::PublicCerts});
        own = {"path"};
    } else { // the gateways, outside programs: the frame's options and their own
        options = commonOptions(settings, {CommonOption::Verbose, CommonOption::Device, CommonOption::Port, CommonOption::Name,
                                           CommonOption::OmbCert, CommonOption::PublicCerts});
        own = {"brokers"};
        flags = {"catchall"};
    }
    static AgentParse result;
    result = {};
    for (const char* name : own)
        options.push_back({name, true, [name](const char* value) -> ExitStatus {
                               result.values[name] = value;
                               return std::nullopt;
                           }});
    for (const char* name : flags)
        options.push_back({name, false, [name](const char*) -> ExitStatus {
                               result.values[name] = "";
                               return std::nullopt;
                           }});
    std::vector<QByteArray> words(arguments.cbegin(), arguments.cend());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // An unknown option, a word that is no option or a missing value ends the program.
    result.parsed = !parseOptions(int(argv.size()) - 1, argv.data(), options, [] {});
    result.values["name"] = settings.name;
    result.values["device"] = settings.device;
    result.values["ombCert"] = settings.certPath;
    result.values["publicCerts"] = settings.publicCertsPath;
    return result;
}

} // namespace

// Every value typed into an option of a shipped agent's class (a quote, a tab, every printable
// character) reaches the agent started from the stored command line as it was typed: the line is
// split into the program's arguments as the editor starts it, and the agent's own parser reads them
// back, with every other option of the line (a quote in a password swallowed the options after it).
// The MQTT password reaches the bridge in its environment. A stand-in in each agent's place keeps
// the arguments and the environment it was started with.
TEST(AgentClassPlugins, EveryOptionValueReachesTheAgentWhole)
{
    QTemporaryDir agents;
    ASSERT_TRUE(agents.isValid());
    const QString trusted = QFileInfo(agents.path()).canonicalFilePath();
    SystemViewInternalAgentController::setTrustedAgentsFolder(trusted);
    QString printable;
    for (char c = ' '; c <= '~'; ++c)
        printable += QLatin1Char(c);
    const struct
    {
        const char* what;
        QString value;
    } values[] = {
        {"a quote", QStringLiteral("pa\"ss")},
        {"quotes around a blank", QStringLiteral("\"a b\"")},
        {"every printable character, a tab and a space", QStringLiteral("x\t") + printable + QStringLiteral(" \"\"\" y")},
    };
    const struct
    {
        const char* file;
        const char* agent;
        const char* method; // null: the FMU folder, dropped on the instance
        const char* option;
        const char* opening; // a section opened first, or null
    } options[] = {
        {TOPICPLUG_FILE, "ombTopic", "updateBrokerEndpoint", "cassandra", "updateIsCassandraActivated"},
        {TOPICPLUG_FILE, "ombTopic", "updatePrivateAgentCertificateFilePath", "ombCert", "updateIsRuvideviSecurityActivated"},
        {MQTTPLUG_FILE, "ombMQTT", "updateBrokerEndpoint", "broker", nullptr},
        {MQTTPLUG_FILE, "ombMQTT", "updateUsername", "username", "updateUseLogin"},
        {MQTTPLUG_FILE, "ombMQTT", "updatePassword", "password", "updateUseLogin"},
        {MQTTPLUG_FILE, "ombMQTT", "updateKeyStoreFilePath", "key_store", "updateisBrokerSecurityActivated"},
        {MQTTPLUG_FILE, "ombMQTT", "updatePrivateKeyFilePath", "private_key", "updateisBrokerSecurityActivated"},
        {MQTTPLUG_FILE, "ombMQTT", "updateTrustStorePath", "trust_store", "updateisBrokerSecurityActivated"},
        {MQTTPLUG_FILE, "ombMQTT", "updatePublicCertificatesDirectoryPath", "publicCerts", "updateIsRuvideviSecurityActivated"},
        {FMIPLUG_FILE, "ombFMU", nullptr, "path", nullptr},
        {KAFKAPLUG_FILE, "ombKafka", "updateBrokerEndpoint", "brokers", nullptr},
        {ZENOHPLUG_FILE, "ombZenoh", "updatePrivateAgentCertificateFilePath", "ombCert", "updateIsRuvideviSecurityActivated"},
        {RECORDERAGENTPLUG_FILE, "ombRecorder", "updatePublicCertificatesDirectoryPath", "publicCerts",
         "updateIsRuvideviSecurityActivated"},
    };
    int run = 0;
    for (const auto& o : options) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(o.agent) + " --" + o.option + ", " + v.what);
            // The stand-in: its arguments, each ended by a NUL byte, and the bridge's password variable.
            const QString folder = trusted + "/" + o.agent;
            QDir().mkpath(folder);
            const QString program = folder + "/" + o.agent;
            const QString said = agents.filePath(QStringLiteral("run%1").arg(++run));
            QFile script(program);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\000' \"$0\" \"$@\" > '%1.tmp'\n"
                                        "printf '%s' \"$RUVIDEVI_MQTT_PASSWORD\" > '%1.env'\nmv '%1.tmp' '%1'\n")
                             .arg(said)
                             .toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

            Placed placed(plugin(o.file), "agent");
            ASSERT_TRUE(placed.config);
            QString expected = v.value;
            if (o.opening)
                placed.call(o.opening, true);
            if (o.method) {
                placed.call(o.method, v.value);
            } else {
                // A folder named so, holding a unit: "/" cannot be part of a name.
                expected = agents.filePath(QString(v.value).remove('/'));
                ASSERT_TRUE(QDir().mkpath(expected));
                QFile description(expected + "/modelDescription.xml");
                ASSERT_TRUE(description.open(QIODevice::WriteOnly));
                description.write(R"(<?xml version="1.0"?><fmiModelDescription modelName="unit"/>)");
                description.close();
                placed.controller->openUrls({QUrl::fromLocalFile(expected)});
            }
            if (std::string(o.file) == MQTTPLUG_FILE && std::string(o.option) != "broker")
                placed.call("updateBrokerEndpoint", QStringLiteral("tcp://127.0.0.1:1883"));
            placed.call("markVerbose", true);
            const QString stored = placed.config->commandLine();
            // What the editor reads back from the stored line is the value typed.
            const char* property = std::string(o.option) == "ombCert"       ? "privateAgentCertificateFilePath"
                                   : std::string(o.option) == "publicCerts" ? "publicCertificatesDirectoryPath"
                                   : std::string(o.option) == "path"        ? "pathToFMU"
                                   : std::string(o.option) == "key_store"   ? "keyStoreFilePath"
                                   : std::string(o.option) == "private_key" ? "privateKeyFilePath"
                                   : std::string(o.option) == "trust_store" ? "trustStorePath"
                                   : std::string(o.option) == "cassandra" || std::string(o.option) == "broker"
                                           || std::string(o.option) == "brokers"
                                       ? "brokerEndpoint"
                                       : o.option;
            EXPECT_EQ(placed.config->property(property).toString().toStdString(), expected.toStdString()) << stored.toStdString();

            placed.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo()->updateEncounteredAgentInfoCommandLine(
                placed.config->agentInfo(), ArbeloUtils::updateCommandLineExe(stored, program));
            QSignalSpy failed(placed.controller, SIGNAL(agentStartFailed(QString, QString)));
            placed.controller->turnOn(placed.config->agentInfo());
            EXPECT_EQ(failed.count(), 0);
            QFile arguments(said);
            ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return arguments.exists(); }, 10000)) << stored.toStdString();
            ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
            QList<QByteArray> argv = arguments.readAll().split('\0');
            argv.removeLast(); // (after the last NUL)
            QFile environment(said + ".env");
            ASSERT_TRUE(environment.open(QIODevice::ReadOnly));
            const QByteArray password = environment.readAll();

            const AgentParse read = parseAsTheAgent(QString::fromLatin1(o.agent), argv);
            ASSERT_TRUE(read.parsed) << "the agent refused its arguments: " << argv.join("|").toStdString();
            const auto found = read.values.find(o.option);
            const std::string got = std::string(o.option) == "password" && found == read.values.end()
                                        ? password.toStdString() // (the bridge reads it there)
                                        : found == read.values.end() ? std::string("(absent)") : found->second;
            EXPECT_EQ(got, expected.toStdString()) << stored.toStdString();
            // The options after it are still options.
            EXPECT_EQ(read.values.at("name"), placed.instance->name().toStdString()) << stored.toStdString();
            EXPECT_EQ(read.values.at("device"), "lo") << stored.toStdString();
        }
    }
}

TEST(AgentClassPlugins, EditsThatChangeNothingLeaveTheLineAlone)
{
    Placed placed(plugin(KAFKAPLUG_FILE));
    placed.setArguments("-b same -v");
    QSignalSpy changed(placed.config, &SystemViewInternalAgentConfig::commandLineChanged);
    placed.call("updateBrokerEndpoint", QString("same"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(placed.arguments(), "-b same -v");
}

TEST(AgentClassPlugins, FmuFolderMakesTheUnitLaunchable)
{
    QTemporaryDir unit;
    ASSERT_TRUE(unit.isValid());
    Placed placed(plugin(FMIPLUG_FILE));
    auto* config = placed.config;
    placed.setArguments(QStringLiteral("--path ") + unit.path());
    EXPECT_FALSE(config->canBeLaunched()) << "no model description yet";
    QFile description(unit.filePath("modelDescription.xml"));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.close();
    EXPECT_TRUE(config->canBeLaunched());
}

TEST(AgentClassPlugins, SecretsAreMaskedWhereTheLineIsShown)
{
    Placed placed(plugin(MQTTPLUG_FILE));
    const struct
    {
        const char* arguments;
        const char* shown;
    } cases[] = {
        {"-b x --username me --password hunter2 -2 /keys/private.pem", "-b x --username me --password **** -2 ****"},
        {"-b x -s hunter2 -u me", "-b x -s **** -u me"},
        {"-b x --api_token=abc --key_store \"/my keys/store\" -v", "-b x --api_token=**** --key_store **** -v"},
        {"-b x -password -v", "-b x -password ****"},
        {"-b key --name2 key", "-b key --name2 key"},
    };
    for (const auto& c : cases) {
        placed.setArguments(c.arguments);
        const QString shown = placed.config->property("displayedCommandLine").toString();
        EXPECT_EQ(ArbeloUtils::removeCommandLineExe(shown), c.shown) << c.arguments;
    }
    // The stored line keeps the secrets: the agent needs them.
    placed.setArguments("-b x --password hunter2");
    EXPECT_TRUE(placed.config->commandLine().contains("hunter2"));
}

// An FMU folder dropped on an instance: the model's name, --path, the former IOs and their links
// gone, outside the undo history (the document marked changed), so that the folder, the name and
// the IOs always agree, after an undo too; a name clash refuses it; the IOs are kept in the
// instance's data. The plug-in itself opens no dropped folder: only an instance takes one.
TEST(AgentClassPlugins, FmuFolderDrop)
{
    QTemporaryDir units;
    ASSERT_TRUE(units.isValid());
    const auto unit = [&](const QString& folder, const QByteArray& description) {
        QDir(units.path()).mkpath(folder);
        QFile file(units.filePath(folder + "/modelDescription.xml"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(description);
        return units.filePath(folder);
    };
    const QString bouncing = unit("my ball", R"(<?xml version="1.0"?><fmiModelDescription modelName="Bouncing"/>)");
    const QString noName = unit("noname", "<fmiModelDescription/>");
    const QString broken = unit("broken", "<fmiModelDescription modelName=");
    const QString clash = unit("clash", R"(<fmiModelDescription modelName="other"/>)");
    const QString feeder = unit("feeder", R"(<fmiModelDescription modelName="Feeder"/>)");

    ArbeloSystemViewClassPlugin* fmi = plugin(FMIPLUG_FILE);
    for (const QUrl& url : {QUrl::fromLocalFile(bouncing), QUrl::fromLocalFile(units.path()), QUrl("http://127.0.0.1/unit")})
        EXPECT_FALSE(fmi->canOpenUrl(url)) << url.toString().toStdString();

    Placed placed(fmi, "fmu");
    auto* controller = placed.controller;
    bool yes = false;
    QMetaObject::invokeMethod(controller, "canOpenAllUrls", Q_RETURN_ARG(bool, yes), Q_ARG(QList<QUrl>, {QUrl::fromLocalFile(bouncing)}));
    EXPECT_TRUE(yes) << "the instance takes a unit's folder";
    for (const QUrl& url : {QUrl::fromLocalFile(units.path()), QUrl::fromLocalFile(bouncing + "/modelDescription.xml"),
                            QUrl("http://127.0.0.1/unit")}) {
        QMetaObject::invokeMethod(controller, "canOpenAtLeastOneUrl", Q_RETURN_ARG(bool, yes), Q_ARG(QList<QUrl>, {url}));
        EXPECT_FALSE(yes) << url.toString().toStdString();
    }
    placed.add(fmi, "other");
    SystemViewClassInstance* source = placed.add(fmi, "source");
    SystemViewIO* sourceOut = source->createAgentIO(IOType::OUTPUT, "level", IOValueType::DOUBLE);
    source->addAgentIO(sourceOut, -1);
    SystemViewIO* old = placed.instance->createAgentIO(IOType::INPUT, "old", IOValueType::DOUBLE);
    placed.instance->addAgentIO(old, -1);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo::instance()->clear();
    // An undoable link to the former unit's input, and a rename of the instance.
    handler->createLink(source, sourceOut, placed.instance, old);
    ASSERT_EQ(placed.view->getLinksForInstance(placed.instance).size(), 1);
    handler->updateInstanceName(placed.instance, "mine");
    const int steps = UndoRedo::instance()->count();
    handler->sethasNonUndoableChanges(false);

    placed.controller->openUrls({QUrl::fromLocalFile(bouncing + "/")});
    EXPECT_EQ(placed.instance->name(), "Bouncing");
    EXPECT_EQ(placed.config->property("pathToFMU").toString(), bouncing);
    EXPECT_TRUE(placed.arguments().endsWith("--path \"" + bouncing + "\"")) << placed.arguments().toStdString();
    EXPECT_EQ(placed.agentIOs(), "");
    EXPECT_TRUE(placed.view->getLinksForInstance(placed.instance).isEmpty()) << "the link to the former IO stays";
    EXPECT_TRUE(placed.config->canBeLaunched());
    EXPECT_EQ(UndoRedo::instance()->count(), steps) << "applying a unit is no undo step";
    EXPECT_TRUE(handler->hasNonUndoableChanges()) << "the document is not marked changed";

    // Undo takes back the rename (the user's step): the folder stays, and dropping it again changes
    // nothing, the name staying the one the undo gave back, the unit's IOs kept. Undo then finds no
    // link to take away.
    placed.instance->addAgentIO(placed.instance->createAgentIO(IOType::OUTPUT, "h", IOValueType::DOUBLE), -1);
    UndoRedo::instance()->undo();
    EXPECT_EQ(placed.instance->name(), "fmu");
    EXPECT_EQ(placed.config->property("pathToFMU").toString(), bouncing);
    placed.controller->openUrls({QUrl::fromLocalFile(bouncing)});
    EXPECT_EQ(placed.instance->name(), "fmu") << "the same folder dropped again changed the name";
    EXPECT_EQ(placed.agentIOs(), "out h:DOUBLE");
    UndoRedo::instance()->undo();
    EXPECT_EQ(placed.agentIOs(), "out h:DOUBLE") << "an undo brought back the former unit's input";
    EXPECT_TRUE(placed.view->getLinksForInstance(placed.instance).isEmpty());
    // Another unit then an undo of nothing of it: the folder, the name and the IOs stay together.
    placed.controller->openUrls({QUrl::fromLocalFile(feeder)});
    EXPECT_EQ(placed.instance->name(), "Feeder");
    EXPECT_EQ(placed.agentIOs(), "");
    while (UndoRedo::instance()->canUndo())
        UndoRedo::instance()->undo();
    EXPECT_EQ(placed.instance->name(), "Feeder");
    EXPECT_EQ(placed.config->property("pathToFMU").toString(), feeder);
    EXPECT_EQ(placed.agentIOs(), "");

    // Unreadable descriptions change nothing (nor does one beyond 64 MiB, well formed as it may be,
    // which would take the editor's memory); a name of another agent is refused; a missing model
    // name is "NoName".
    placed.controller->openUrls({QUrl::fromLocalFile(broken)});
    EXPECT_EQ(placed.instance->name(), "Feeder");
    const QString huge = unit("huge", R"(<fmiModelDescription modelName="Huge")");
    {
        QFile file(huge + "/modelDescription.xml");
        ASSERT_TRUE(file.open(QIODevice::Append));
        const QByteArray blanks(1024 * 1024, ' ');
        for (int i = 0; i <= 64; ++i)
            ASSERT_EQ(file.write(blanks), blanks.size());
        file.write("/>");
    }
    placed.controller->openUrls({QUrl::fromLocalFile(huge)});
    EXPECT_EQ(placed.instance->name(), "Feeder");
    EXPECT_EQ(placed.config->property("pathToFMU").toString(), feeder);
    QFile::remove(huge + "/modelDescription.xml");
    QSignalSpy refused(placed.config, SIGNAL(agentAlreadyExists(QString)));
    placed.controller->openUrls({QUrl::fromLocalFile(clash)});
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(), "other");
    EXPECT_EQ(placed.config->property("pathToFMU").toString(), feeder);
    placed.controller->openUrls({QUrl::fromLocalFile(noName)});
    EXPECT_EQ(placed.instance->name(), "NoName");

    // The IOs the running agent gave are kept with the document and read back.
    placed.instance->addAgentIO(placed.instance->createAgentIO(IOType::INPUT, "h0", IOValueType::DOUBLE), -1);
    placed.instance->addAgentIO(placed.instance->createAgentIO(IOType::OUTPUT, "h", IOValueType::INTEGER), -1);
    const QJsonObject data = placed.controller->exportData();
    SystemViewClassInstance* reopened = placed.add(fmi, "reopened");
    reopened->controller()->updateFromData(data, true);
    QStringList reread;
    for (SystemViewIO* io : reopened->agentInputs() + reopened->agentOutputs())
        reread << io->name();
    EXPECT_EQ(reread.join(' '), "h0 h");
    // Bad data is skipped; an IO saved without its type reads as untyped (0).
    SystemViewClassInstance* bad = placed.add(fmi, "bad");
    bad->controller()->updateFromData(QJsonObject {{"inputs", QJsonArray {QJsonObject {{"name", ""}, {"type", 3}},
                                                                          QJsonObject {{"name", "x"}, {"type", 999}},
                                                                          QJsonObject {{"name", "y"}, {"type", 2}},
                                                                          QJsonObject {{"name", "z"}}}},
                                                   {"outputs", "no array"}},
                                      true);
    QStringList kept;
    for (SystemViewIO* io : bad->agentInputs())
        kept << QStringLiteral("%1:%2").arg(io->name()).arg(int(io->valueType()));
    EXPECT_EQ(kept.join(' '), "y:2 z:0");
}

TEST(AgentClassPlugins, RecorderTakesLinksOnItsOutputsOnly)
{
    Placed placed(plugin(RECORDERAGENTPLUG_FILE));
    ASSERT_EQ(placed.instance->outputs().size(), 2);
    for (SystemViewIO* output : placed.instance->outputs())
        EXPECT_TRUE(placed.controller->acceptsLinksOn(output));
    SystemViewTriggerIO input(true);
    EXPECT_FALSE(placed.controller->acceptsLinksOn(&input));
    EXPECT_FALSE(placed.controller->acceptsLinksOn(nullptr));

    // Painted (as exports paint it), it shows no input either, not even one its agent declares.
    const auto painted = [&](bool dark) {
        const ThemedPalette palette(dark);
        QImage image(QSize(int(placed.instance->width()), int(placed.instance->height()) + 120), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        placed.instance->paintOwnLook(painter, palette);
        return image;
    };
    const QImage dark = painted(true), light = painted(false);
    SystemViewIO* agentInput = placed.instance->createAgentIO(IOType::INPUT, QStringLiteral("command"), IOValueType::STRING);
    placed.instance->addAgentIO(agentInput, -1);
    ASSERT_EQ(placed.instance->agentInputs().size(), 1);
    EXPECT_TRUE(painted(true) == dark) << "an input is drawn";
    EXPECT_TRUE(painted(false) == light) << "an input is drawn";
    if (!qEnvironmentVariableIsEmpty("AGENT_PALETTE_PNG_DIR"))
        light.save(QDir(qEnvironmentVariable("AGENT_PALETTE_PNG_DIR")).filePath(QStringLiteral("recorder-painted-light.png")));

    // The height of its two output rows is reserved; a command line it makes on the editor's
    // machine is announced by the instance too.
    EXPECT_TRUE(placed.controller->definesMinimumHeight());
    EXPECT_DOUBLE_EQ(placed.controller->minimumHeight(), placed.instance->computeMinHeightFromIoCount(0, 2));
    QSignalSpy announced(placed.instance, &SystemViewClassInstance::encounteredAgentsOnHostAttachedToArbeloCreated);
    placed.controller->deleteEncounteredAgentInfo(placed.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo(),
                                                  placed.config->agentInfo());
    QCoreApplication::processEvents();
    if (placed.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo() == nullptr)
        static_cast<SystemViewInternalAgentController*>(placed.controller)->attachToArbelo();
    EXPECT_GE(announced.count(), 1);

    // The export's page position travels as integers, as the recorder reads and answers it.
    Service* exported = placed.instance->classObject()->getService(QStringLiteral("export"));
    ASSERT_TRUE(exported);
    const auto types = [](const QList<ServiceArgument*>& arguments) {
        QStringList list;
        for (const ServiceArgument* argument : arguments)
            list << QStringLiteral("%1:%2").arg(argument->name(),
                                                QMetaEnum::fromType<IOValueType::Value>().valueToKey(argument->valueType()));
        return list.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(types(exported->argumentsList()), "record_uuid:STRING from_bucket_id:INTEGER from_uuid:STRING "
                                                "from_time:INTEGER with_headers:BOOL do_not_export_data:BOOL");
    Reply* page = exported->getReply(QStringLiteral("receive_export"));
    ASSERT_TRUE(page);
    EXPECT_EQ(types(page->argumentsList()), "record_uuid:STRING next_bucket_id:INTEGER next_uuid:STRING content:STRING");
    EXPECT_EQ(placed.instance->classObject()->getServices().size(), 24);
}

// A member whose program is absent starts nothing and says which program is missing, where.
TEST(AgentClassPlugins, AbsentProgramStartsNothingAndSaysWhich)
{
    QTemporaryDir agents;
    ASSERT_TRUE(agents.isValid());
    SystemViewInternalAgentController::setTrustedAgentsFolder(agents.path());
    // With a topic: the end of the line once the topic created just before the start is written.
    const struct
    {
        const char* file;
        const char* topicWritten;
    } members[] = {{KAFKAPLUG_FILE, nullptr},
                   {ZENOHPLUG_FILE, nullptr},
                   {FMIPLUG_FILE, nullptr},
                   {RECORDERAGENTPLUG_FILE, nullptr},
                   {MQTTPLUG_FILE, " --topics /topic"},
                   {TOPICPLUG_FILE, " --topics \"topic INTEGER\""}};
    for (const auto& member : members) {
        SCOPED_TRACE(member.file);
        Placed placed(plugin(member.file));
        const QString program = placed.controller->defaultExecutablePath();
        ASSERT_FALSE(program.isEmpty());
        ASSERT_FALSE(QFile::exists(program));
        // A start right after a topic edit, in the same turn of the event loop, reads the line
        // with the topic written.
        if (member.topicWritten) {
            ASSERT_TRUE(QMetaObject::invokeMethod(placed.controller, "createTopic"));
        }
        QSignalSpy failed(placed.controller, SIGNAL(agentStartFailed(QString, QString)));
        placed.controller->turnOn(placed.config->agentInfo());
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), program);
        EXPECT_EQ(failed.at(0).at(1).toString(), program + " is missing");
        EXPECT_EQ(placed.config->commandLine().contains(" --topics "), member.topicWritten != nullptr)
            << placed.config->commandLine().toStdString();
        if (member.topicWritten) {
            EXPECT_TRUE(placed.config->commandLine().endsWith(member.topicWritten))
                << placed.config->commandLine().toStdString();
        }
    }
    // A program that exists but cannot run is reported too.
    QDir(agents.path()).mkpath("ombKafka");
    const QString notRunnable = agents.filePath("ombKafka/ombKafka");
    QFile file(notRunnable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a program");
    file.close();
    Placed placed(plugin(KAFKAPLUG_FILE));
    placed.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo()->updateEncounteredAgentInfoCommandLine(
        placed.config->agentInfo(), notRunnable + " --brokers b");
    QSignalSpy failed(placed.controller, SIGNAL(agentStartFailed(QString, QString)));
    placed.controller->turnOn();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(1).toString(), notRunnable + " could not be started");
}

// Topics while the store is stopped: undoable pairs of agent IOs, and the list in --topics.
TEST(AgentClassPlugins, TopicEditsFollowIntoTheCommandLineAndUndo)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    SystemViewClassInstance* instance = placed.instance;
    SystemViewInternalAgentController* controller = placed.controller;
    SystemViewInternalAgentConfig* config = placed.config;
    UndoRedo* stack = UndoRedo::instance();
    const auto output = [&](const char* name) { return instance->getAgentIO(IOType::OUTPUT, name); };

    // Each edit writes the line at once, each undo step named for what it does.
    QSignalSpy lineWrites(config->agentInfo(), &EncounteredAgentInfo::commandLineChanged);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(QMetaObject::invokeMethod(controller, "createTopic"));
        EXPECT_EQ(lineWrites.count(), i + 1);
    }
    EXPECT_EQ(stack->count(), 3);
    EXPECT_EQ(stack->text(stack->count() - 1), QStringLiteral("Create topic"));
    EXPECT_EQ(placed.agentIOs(), "in topic:INTEGER, in topic_1:INTEGER, in topic_2:INTEGER, "
                                 "out topic:INTEGER, out topic_1:INTEGER, out topic_2:INTEGER");
    EXPECT_EQ(topicsOption(config), "--topics topic INTEGER topic_1 INTEGER topic_2 INTEGER");

    QMetaObject::invokeMethod(controller, "updateTopicName", Q_ARG(SystemViewIO*, output("topic_1")),
                              Q_ARG(QString, "speed"));
    EXPECT_EQ(stack->text(stack->count() - 1), QStringLiteral("Rename topic"));
    EXPECT_TRUE(QMetaObject::invokeMethod(controller, "updateTopicType", Q_ARG(SystemViewIO*, output("speed")),
                                          Q_ARG(IOValueType::Value, IOValueType::DOUBLE)));
    EXPECT_EQ(stack->text(stack->count() - 1), QStringLiteral("Change value type of topic"));
    // A name in use gets the first free suffix; an empty one is refused; an unknown type too.
    QMetaObject::invokeMethod(controller, "updateTopicName", Q_ARG(SystemViewIO*, output("topic_2")),
                              Q_ARG(QString, "speed"));
    QMetaObject::invokeMethod(controller, "updateTopicName", Q_ARG(SystemViewIO*, output("topic")), Q_ARG(QString, ""));
    QMetaObject::invokeMethod(controller, "updateTopicType", Q_ARG(SystemViewIO*, output("topic")), Q_ARG(IOValueType::Value, IOValueType::Value(999)));
    EXPECT_EQ(stack->count(), 6);
    EXPECT_EQ(topicsOption(config), "--topics topic INTEGER speed DOUBLE speed_1 INTEGER");
    EXPECT_EQ(instance->getAgentIO(IOType::INPUT, "speed")->valueType(), IOValueType::DOUBLE);

    QMetaObject::invokeMethod(controller, "deleteTopic", Q_ARG(SystemViewIO*, output("topic")));
    EXPECT_EQ(stack->text(stack->count() - 1), QStringLiteral("Delete topic"));
    EXPECT_EQ(placed.agentIOs(), "in speed:DOUBLE, in speed_1:INTEGER, out speed:DOUBLE, out speed_1:INTEGER");
    EXPECT_EQ(topicsOption(config), "--topics speed DOUBLE speed_1 INTEGER");
    // Toggling another option does not bring the deleted topic back.
    placed.call("markVerbose", true);
    EXPECT_EQ(topicsOption(config), "--topics speed DOUBLE speed_1 INTEGER");

    // Each edit is one step; the command line follows undo and redo.
    stack->undo();
    EXPECT_EQ(topicsOption(config), "--topics topic INTEGER speed DOUBLE speed_1 INTEGER");
    stack->undo();
    stack->undo();
    EXPECT_EQ(topicsOption(config), "--topics topic INTEGER speed INTEGER topic_2 INTEGER");
    stack->undo();
    EXPECT_EQ(topicsOption(config), "--topics topic INTEGER topic_1 INTEGER topic_2 INTEGER");
    stack->redo();
    EXPECT_EQ(topicsOption(config), "--topics topic INTEGER speed INTEGER topic_2 INTEGER");
}

// While a store runs from one line of the instance, that line stays the one it was started with
// (the editor knows the store runs from it by it: rewritten, RUN would show beside it again and a
// second store could be started), while every other line takes a topic edit at once; once the
// store stops, its line takes the topics too.
TEST(AgentClassPlugins, WhileAStoreRunsItsLineStaysAndTheOthersTakeTheTopicsAtOnce)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    placed.setArguments(QStringLiteral("%1 --topics \"speed INTEGER\"").arg(BASE));
    EncounteredAgentsOnHost* host = placed.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    ASSERT_TRUE(host);
    const QString started = placed.config->commandLine();
    EncounteredAgentInfo* other = placed.instance->createEncounteredAgentInfo(host, started + QStringLiteral(" -v"));
    ASSERT_TRUE(other);
    SystemViewInternalAgentConfig* otherConfig = placed.controller->getConfigFromEncounteredAgentInfo(other);
    ASSERT_TRUE(otherConfig);
    Host machine(QStringLiteral("127.0.0.1"), QStringLiteral("editor-host"));
    Peer peer(&machine, "peer-uuid", "127.0.0.1:5000", started, "v1", "4.0", nullptr);
    RunningAgentInfo* running = placed.instance->createRunningAgentInfo(&peer, &machine, "agent-1", "store", QJsonObject{}, true);
    ASSERT_EQ(placed.instance->runningAgentFrom(placed.config->agentInfo()), running);
    ASSERT_EQ(placed.instance->runningAgentFrom(other), nullptr);
    ASSERT_TRUE(placed.instance->agentIsRunning());
    // (Read as they stand, nothing posted delivered.)
    const auto topicsOf = [](SystemViewInternalAgentConfig* config) {
        const QStringList words = QProcess::splitCommand(config->commandLine());
        return words.value(words.indexOf(QStringLiteral("--topics")) + 1);
    };

    ASSERT_TRUE(QMetaObject::invokeMethod(placed.controller, "createTopic"));
    SystemViewIO* added = placed.instance->getAgentIO(IOType::OUTPUT, QStringLiteral("topic"));
    ASSERT_TRUE(added);
    QMetaObject::invokeMethod(placed.controller, "updateTopicName", Q_ARG(SystemViewIO*, added), Q_ARG(QString, "heading"));
    EXPECT_EQ(topicsOf(otherConfig), QStringLiteral("speed INTEGER heading INTEGER")) << "the other line at once";
    EXPECT_EQ(placed.config->commandLine(), started) << "the running store's line";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(placed.config->commandLine(), started);
    EXPECT_EQ(placed.instance->runningAgentFrom(placed.config->agentInfo()), running) << "still known as running from its line";

    placed.instance->deleteRunningAgentInfo(running);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(topicsOf(placed.config), QStringLiteral("speed INTEGER heading INTEGER"));
    EXPECT_EQ(topicsOf(otherConfig), QStringLiteral("speed INTEGER heading INTEGER"));
}

// A new topic takes the first free "topic_N": names that only look like one of them ("topic_01",
// "topic_1x") leave their number free, whatever the order of the existing topics.
TEST(AgentClassPlugins, NewTopicsTakeTheFirstFreeNumber)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    placed.setArguments(QStringLiteral("%1 --topics \"topic_2 INTEGER topic_01 INTEGER topic INTEGER topic_1x BOOL "
                                       "topic_ INTEGER topic_4 DOUBLE\"").arg(BASE));
    QStringList created;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(QMetaObject::invokeMethod(placed.controller, "createTopic"));
        created << placed.instance->agentOutputs().last()->name();
    }
    EXPECT_EQ(created.join(' ').toStdString(), "topic_1 topic_3 topic_5");

    // Numbers freed by a delete, a rename or an undo are taken again; names only added keep the
    // count going.
    const auto output = [&](const char* name) { return placed.instance->getAgentIO(IOType::OUTPUT, name); };
    const auto next = [&] {
        QMetaObject::invokeMethod(placed.controller, "createTopic");
        return placed.instance->agentOutputs().last()->name().toStdString();
    };
    QMetaObject::invokeMethod(placed.controller, "deleteTopic", Q_ARG(SystemViewIO*, output("topic_3")));
    EXPECT_EQ(next(), "topic_3");
    QMetaObject::invokeMethod(placed.controller, "updateTopicName", Q_ARG(SystemViewIO*, output("topic_1")),
                              Q_ARG(QString, "renamed"));
    EXPECT_EQ(next(), "topic_1");
    EXPECT_EQ(next(), "topic_6");
    UndoRedo::instance()->undo();
    EXPECT_EQ(next(), "topic_6");
    placed.instance->addAgentIO(placed.instance->createAgentIO(IOType::INPUT, "topic_7", IOValueType::BOOL), -1);
    EXPECT_EQ(next(), "topic_8");
    const auto used = [&](const char* name) {
        bool taken = false;
        QMetaObject::invokeMethod(placed.controller, "isTopicNameAlreadyUsed", Q_RETURN_ARG(bool, taken),
                                  Q_ARG(QString, name), Q_ARG(QVariant, QVariant()));
        return taken;
    };
    EXPECT_TRUE(used("renamed"));
    EXPECT_TRUE(used("topic_7"));
    EXPECT_FALSE(used("topic_9"));
}

// The poll of running stores: answers reach the controller of their token only; a disconnection
// stops the poll until a store again knows the editor.
TEST(AgentClassPlugins, TopicPollAnswersFindTheirController)
{
    auto* topics = plugin(TOPICPLUG_FILE);
    Placed placed(topics, "store");
    SystemViewClassInstance* other = placed.add(topics, "other");
    QObject* controller = placed.controller;
    // (Each controller is named by its token.)
    const QString token = controller->objectName();
    const QString otherToken = qobject_cast<QObject*>(other->controller())->objectName();
    EXPECT_FALSE(token.isEmpty());
    EXPECT_NE(token, otherToken);
    const auto connected = [](QObject* object) { return object->property("isConnectedToCassandra").toBool(); };
    for (const QString& unknown : {QString(), QStringLiteral("0x0000000000000000"), token + "0"})
        QMetaObject::invokeMethod(topics, "_onAllTopicsReceived", Q_ARG(QString, unknown), Q_ARG(bool, true));
    EXPECT_FALSE(connected(controller));
    QMetaObject::invokeMethod(topics, "_onAllTopicsReceived", Q_ARG(QString, token), Q_ARG(bool, true));
    EXPECT_TRUE(connected(controller));
    EXPECT_FALSE(connected(other->controller()));

    // Only an agent named like an instance starts the poll; its exit or a disconnection stops it.
    auto* timer = topics->findChild<QTimer*>(QStringLiteral("getAllTopicsTimer"));
    ASSERT_TRUE(timer);
    const auto polling = [&] { return timer->isActive(); };
    QMetaObject::invokeMethod(topics, "_onAgentKnowsUs", Q_ARG(QString, "stranger"), Q_ARG(QString, "u1"));
    EXPECT_FALSE(polling());
    QMetaObject::invokeMethod(topics, "_onAgentKnowsUs", Q_ARG(QString, "store"), Q_ARG(QString, "u2"));
    EXPECT_TRUE(polling());
    QMetaObject::invokeMethod(topics, "_onAgentExited", Q_ARG(QString, "u2"));
    EXPECT_FALSE(polling());
    QMetaObject::invokeMethod(topics, "_onAgentKnowsUs", Q_ARG(QString, "other"), Q_ARG(QString, "u3"));
    EXPECT_TRUE(polling());
    QMetaObject::invokeMethod(topics, "_onConnectedChanged");
    EXPECT_FALSE(polling());
}

// A legacy document's agent definition: its outputs become topics (typed for the topic store,
// strings for the MQTT bridge), existing ones stay, the command line follows. A name of which the
// instance has only the input is left alone by the store and made a whole topic by the bridge.
TEST(AgentClassPlugins, LegacyDefinitionsBecomeTopics)
{
    const QJsonObject definition{
        {"name", "legacy"},
        {"outputs", QJsonArray{QJsonObject{{"name", "speed"}, {"type", "DOUBLE"}},
                               QJsonObject{{"name", "kept"}, {"type", "INTEGER"}},
                               QJsonObject{{"name", ""}, {"type", "INTEGER"}},
                               QJsonObject{{"name", "half"}, {"type", "INTEGER"}}}}};
    const struct
    {
        const char* file;
        const char* expectedIOs;
        const char* expectedTopics;
    } cases[] = {
        {TOPICPLUG_FILE, "in kept:BOOL, in half:BOOL, in speed:DOUBLE, out kept:BOOL, out speed:DOUBLE",
         "--topics \"kept BOOL speed DOUBLE\""},
        {MQTTPLUG_FILE,
         "in kept:BOOL, in half:BOOL, in speed:STRING, out kept:BOOL, out speed:STRING, out half:STRING",
         "--topics \"kept speed half\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Placed placed(plugin(c.file));
        for (auto type : {IOType::INPUT, IOType::OUTPUT})
            placed.instance->addAgentIO(placed.instance->createAgentIO(type, "kept", IOValueType::BOOL), -1);
        placed.instance->addAgentIO(placed.instance->createAgentIO(IOType::INPUT, "half", IOValueType::BOOL), -1);
        static_cast<SystemViewInternalAgentController*>(placed.controller)->updateInstanceDefinitionFromV3Json(definition);
        EXPECT_EQ(placed.agentIOs(), c.expectedIOs);
        EXPECT_TRUE(placed.arguments().endsWith(c.expectedTopics)) << placed.arguments().toStdString();
    }
}

// MQTT topics: string pairs named /topic, /topic_1 ...; --topics lists the names; each edit one
// undo step; the names kept in the instance's data; a saved link brings its missing topic back.
TEST(AgentClassPlugins, MqttTopics)
{
    Placed placed(plugin(MQTTPLUG_FILE), "bridge");
    placed.setArguments("-b tcp://127.0.0.1:1883");
    QObject* controller = placed.controller;
    UndoRedo* stack = UndoRedo::instance();
    const auto output = [&](const char* name) { return placed.instance->getAgentIO(IOType::OUTPUT, name); };
    // Each edit writes the line at once (before control returns to the event loop).
    QSignalSpy lineWrites(placed.config->agentInfo(), &EncounteredAgentInfo::commandLineChanged);
    const auto line = [&] { return ArbeloUtils::removeCommandLineExe(placed.config->commandLine()); };
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(QMetaObject::invokeMethod(controller, "createTopic"));
        EXPECT_EQ(lineWrites.count(), i + 1);
    }
    EXPECT_EQ(stack->count(), 3);
    EXPECT_EQ(line(), "-b tcp://127.0.0.1:1883 --topics \"/topic /topic_1 /topic_2\"");
    EXPECT_EQ(placed.agentIOs(), "in /topic:STRING, in /topic_1:STRING, in /topic_2:STRING, "
                                 "out /topic:STRING, out /topic_1:STRING, out /topic_2:STRING");
    QMetaObject::invokeMethod(controller, "deleteTopic", Q_ARG(SystemViewIO*, output("/topic_2")));
    EXPECT_EQ(line(), "-b tcp://127.0.0.1:1883 --topics \"/topic /topic_1\"");
    // A used name gets the first free suffix, its own name counting as taken.
    QMetaObject::invokeMethod(controller, "updateTopicName", Q_ARG(SystemViewIO*, output("/topic_1")),
                              Q_ARG(QString, "/topic"));
    EXPECT_EQ(line(), "-b tcp://127.0.0.1:1883 --topics \"/topic /topic_2\"");
    EXPECT_EQ(placed.arguments(), "-b tcp://127.0.0.1:1883 --topics \"/topic /topic_2\"");
    stack->undo();
    EXPECT_EQ(placed.arguments(), "-b tcp://127.0.0.1:1883 --topics \"/topic /topic_1\"");

    // Kept in the data; bad elements are skipped when read; no topics, no data.
    const QJsonObject data = placed.controller->exportData();
    EXPECT_EQ(data, (QJsonObject{{"topics", QJsonArray{"/topic", "/topic_1"}}}));
    SystemViewClassInstance* reopened = placed.add(plugin(MQTTPLUG_FILE), "reopened");
    reopened->controller()->updateFromData(
        QJsonObject{{"topics", QJsonArray{"/a", 3, "", QJsonObject{}, "/a", "/b"}}}, true);
    QStringList names;
    for (SystemViewIO* io : reopened->agentOutputs())
        names << io->name();
    EXPECT_EQ(names.join(' '), "/a /b");
    EXPECT_EQ(reopened->agentInputs().size(), 2);
    SystemViewClassInstance* empty = placed.add(plugin(MQTTPLUG_FILE), "empty");
    EXPECT_TRUE(empty->controller()->exportData().isEmpty());
    empty->controller()->updateFromData(QJsonObject{{"topics", "not a list"}}, true);
    EXPECT_TRUE(empty->agentOutputs().isEmpty());

    // A link read from a document naming a missing output brings the whole topic, outside undo.
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
    SystemViewBaseIO* linked = empty->getIO(SystemViewIOSubType::OUTPUT, "/saved", true);
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->name(), "/saved");
    EXPECT_TRUE(empty->getAgentIO(IOType::INPUT, "/saved"));
    EXPECT_TRUE(SystemDocumentHandler::instance()->hasNonUndoableChanges());
    EXPECT_FALSE(empty->getIO(SystemViewIOSubType::INPUT, "", true));

    // --topics read back: missing topics created once, others left alone.
    placed.setArguments("-b x --topics \"/a /b\"");
    placed.setArguments("-b x --topics \"/a  /b\" -v");
    EXPECT_EQ(placed.agentIOs(), "in /topic:STRING, in /topic_1:STRING, in /a:STRING, in /b:STRING, "
                                 "out /topic:STRING, out /topic_1:STRING, out /a:STRING, out /b:STRING");
}

// A --topics value read from a command line creates the topics that are missing.
TEST(AgentClassPlugins, TopicsReadFromTheCommandLine)
{
    const struct
    {
        const char* value;
        const char* topics;
    } cases[] = {
        {"a INTEGER b STRING", "in a:INTEGER, in b:STRING, out a:INTEGER, out b:STRING"},
        {"a INTEGER b", ""}, // odd: refused with a warning
        {"a", ""}, // one word: ignored
        {"a  INTEGER", ""}, // two blanks make three parts
        {"a NOTATYPE b DOUBLE", "in b:DOUBLE, out b:DOUBLE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Placed placed(plugin(TOPICPLUG_FILE));
        placed.setArguments(QStringLiteral("--topics \"%1\"").arg(c.value));
        EXPECT_EQ(placed.agentIOs(), c.topics);
    }
}

namespace {

// The plug-in files copied into the folder and loaded from there by the editor's plug-in manager,
// as the editor loads them; only in a process of its own, where the test has not loaded them yet.
void loadThroughTheManager(const QTemporaryDir& folder, std::initializer_list<const char*> files)
{
    for (const char* file : files)
        QFile::copy(QString::fromUtf8(file), folder.filePath(QFileInfo(QString::fromUtf8(file)).fileName()));
    PluginManager::instance()->addPluginPath(folder.path());
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
}

// The plug-in the manager loaded from a copy of that file, or null.
ArbeloSystemViewClassPlugin* loadedByTheManager(const char* file)
{
    const QString name = QPluginLoader(QString::fromUtf8(file)).metaData().value("className").toString();
    for (BaseArbeloSystemViewPlugin* plugin : PluginManager::instance()->systemViewPluginList())
        if (QString::fromLatin1(plugin->metaObject()->className()) == name)
            return qobject_cast<ArbeloSystemViewClassPlugin*>(plugin);
    return nullptr;
}

// In a process of its own: the class plug-ins loaded by the plug-in manager from copies of their
// files, as the editor loads them (a document then holds their classes and gives the instances it
// reads their controllers); one instance of each member, edited, in a document saved to its bytes
// and opened again. Returns the number of failed checks.
int documentSavedAndOpenedAgain()
{
    int failed = 0;
    const auto check = [&failed](bool ok, const QString& what) {
        if (!ok) {
            std::fprintf(stderr, "document check failed: %s\n", qPrintable(what));
            ++failed;
        }
    };
    const std::initializer_list<const char*> files = {TOPICPLUG_FILE,  MQTTPLUG_FILE,  FMIPLUG_FILE,
                                                      KAFKAPLUG_FILE, ZENOHPLUG_FILE, RECORDERAGENTPLUG_FILE};
    QTemporaryDir folder;
    loadThroughTheManager(folder, files);
    const auto loaded = loadedByTheManager;
    for (const char* file : files)
        check(loaded(file) != nullptr, QStringLiteral("the plug-in manager loads ") + QString::fromUtf8(file));
    if (failed)
        return failed;

    NetworkConfiguration::instance()->setcurrentNetworkDevice(QStringLiteral("lo"));
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    SystemView* view = document->currentSystemView();
    const auto place = [&](const char* file, const QString& name) {
        SystemViewClassInstance* instance =
            view->createInstanceFromClass(document, loaded(file)->classObject(), true, QString(), true, name);
        view->addInstance(instance);
        return instance;
    };
    const auto configOf = [](SystemViewClassInstance* instance) -> SystemViewInternalAgentConfig* {
        auto* controller = instance ? qobject_cast<SystemViewInternalAgentController*>(instance->controller()) : nullptr;
        return controller ? controller->configs().value(0) : nullptr;
    };
    const auto ios = [](SystemViewClassInstance* instance) {
        QStringList list;
        for (SystemViewIO* io : instance->agentInputs() + instance->agentOutputs())
            list << QStringLiteral("%1%2:%3").arg(io->isInput() ? "in " : "out ", io->name(),
                                                  QMetaEnum::fromType<IOValueType::Value>().valueToKey(io->valueType()));
        return list.join(", ");
    };

    SystemViewClassInstance* store = place(TOPICPLUG_FILE, "store");
    QMetaObject::invokeMethod(store->controller(), "createTopic");
    QMetaObject::invokeMethod(store->controller(), "createTopic");
    SystemViewIO* second = store->getAgentIO(IOType::OUTPUT, "topic_1");
    QMetaObject::invokeMethod(store->controller(), "updateTopicName", Q_ARG(SystemViewIO*, second), Q_ARG(QString, "speed"));
    QMetaObject::invokeMethod(store->controller(), "updateTopicType", Q_ARG(SystemViewIO*, store->getAgentIO(IOType::OUTPUT, "speed")),
                              Q_ARG(IOValueType::Value, IOValueType::DOUBLE));
    SystemViewClassInstance* bridge = place(MQTTPLUG_FILE, "bridge");
    QMetaObject::invokeMethod(configOf(bridge), "updateBrokerEndpoint", Q_ARG(QString, "tcp://127.0.0.1:1883"));
    QMetaObject::invokeMethod(configOf(bridge), "updateUsername", Q_ARG(QString, "me"));
    QMetaObject::invokeMethod(configOf(bridge), "updatePassword", Q_ARG(QString, "s3cret"));
    QMetaObject::invokeMethod(bridge->controller(), "createTopic");
    QMetaObject::invokeMethod(bridge->controller(), "createTopic");
    const QString unit = QDir::cleanPath(QStringLiteral(FMU_TEST_UNIT));
    SystemViewClassInstance* fmu = place(FMIPLUG_FILE, "fmu");
    fmu->controller()->openUrls({QUrl::fromLocalFile(unit)});
    const QString model = fmu->name();
    // What the running wrapper gave.
    fmu->addAgentIO(fmu->createAgentIO(IOType::INPUT, "rIn", IOValueType::DOUBLE), -1);
    fmu->addAgentIO(fmu->createAgentIO(IOType::OUTPUT, "rOut", IOValueType::DOUBLE), -1);
    fmu->addAgentIO(fmu->createAgentIO(IOType::OUTPUT, "count", IOValueType::INTEGER), -1);
    SystemViewClassInstance* kafka = place(KAFKAPLUG_FILE, "kafka");
    QMetaObject::invokeMethod(configOf(kafka), "updateBrokerEndpoint", Q_ARG(QString, "127.0.0.1:9092"));
    SystemViewClassInstance* zenoh = place(ZENOHPLUG_FILE, "zenoh");
    QMetaObject::invokeMethod(configOf(zenoh), "markCatchall", Q_ARG(bool, true));
    place(RECORDERAGENTPLUG_FILE, "recorder");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    check(ios(store) == "in topic:INTEGER, in speed:DOUBLE, out topic:INTEGER, out speed:DOUBLE", ios(store));

    const QByteArray saved = handler->toJsonDocument().toJson();
    handler->clearCurrentDocument();
    UndoRedo::instance()->clear();
    QList<JsonDocumentError> errors;
    SystemDocument* opened = handler->loadDocumentFromSystemJson(QJsonDocument::fromJson(saved), errors, QString());
    check(opened && errors.isEmpty(), QStringLiteral("the document opens without errors"));
    if (!opened)
        return failed + 1;
    handler->setdocument(opened);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    view = opened->currentSystemView();

    store = view->getAgentByName("store");
    check(store && ios(store) == "in topic:INTEGER, in speed:DOUBLE, out topic:INTEGER, out speed:DOUBLE",
          store ? "store: " + ios(store) : QStringLiteral("store missing"));
    check(configOf(store) && configOf(store)->commandLine().contains("--topics \"topic INTEGER speed DOUBLE\""),
          configOf(store) ? configOf(store)->commandLine() : QString());
    bridge = view->getAgentByName("bridge");
    check(bridge && ios(bridge) == "in /topic:STRING, in /topic_1:STRING, out /topic:STRING, out /topic_1:STRING",
          bridge ? "bridge: " + ios(bridge) : QStringLiteral("bridge missing"));
    SystemViewInternalAgentConfig* bridgeConfig = configOf(bridge);
    check(bridgeConfig && bridgeConfig->property("brokerEndpoint").toString() == "tcp://127.0.0.1:1883" &&
              bridgeConfig->property("username").toString() == "me" &&
              bridgeConfig->property("password").toString() == "s3cret",
          QStringLiteral("the bridge's options come back"));
    // The document holds the password masked; it came back from the session's memory.
    check(!saved.contains("s3cret") && saved.contains("--password ****"),
          QStringLiteral("the document holds the password masked"));
    check(bridgeConfig && !bridgeConfig->property("displayedCommandLine").toString().contains("s3cret"),
          QStringLiteral("the shown line masks the password"));
    fmu = view->getAgentByName(model);
    check(fmu && ios(fmu) == "in rIn:DOUBLE, out rOut:DOUBLE, out count:INTEGER",
          fmu ? "fmu: " + ios(fmu) : "no agent named " + model);
    check(configOf(fmu) && configOf(fmu)->property("pathToFMU").toString() == unit && configOf(fmu)->canBeLaunched(),
          QStringLiteral("the unit's folder comes back"));
    kafka = view->getAgentByName("kafka");
    check(configOf(kafka) && configOf(kafka)->property("brokerEndpoint").toString() == "127.0.0.1:9092",
          QStringLiteral("the gateway's brokers come back"));
    zenoh = view->getAgentByName("zenoh");
    check(configOf(zenoh) && configOf(zenoh)->property("catchall").toBool(), QStringLiteral("catch-all comes back"));
    SystemViewClassInstance* recorder = view->getAgentByName("recorder");
    check(recorder && recorder->outputs().size() == 2, QStringLiteral("the recorder comes back with its class"));
    handler->clearCurrentDocument();
    return failed;
}

} // namespace

// A document holding one instance of each member, edited, saved and opened again as the editor
// does: topics, options, the FMU wrapper's IOs and name all come back.
TEST(AgentClassPlugins, DocumentSavedAndOpenedAgain)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((std::fflush(stderr), std::_Exit(documentSavedAndOpenedAgain())), ::testing::ExitedWithCode(0), "");
}

// The editor's service "allTopics" is declared once, with its four arguments, and stays for the
// whole run: a topic plug-in that goes takes it with it no more, and a new one declares nothing again.
TEST(AgentClassPlugins, TheAllTopicsServiceStaysForTheWholeRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [] {
        QObject* topics = plugin(TOPICPLUG_FILE);
        if (!topics || !omb_service_exists("allTopics") || omb_service_args_count("allTopics") != 4)
            return 1;
        delete topics;
        if (!omb_service_exists("allTopics"))
            return 2;
        // (The plug-in file makes a new object.)
        if (!plugin(TOPICPLUG_FILE) || omb_service_args_count("allTopics") != 4)
            return 3;
        return 0;
    };
    EXPECT_EXIT((std::fflush(stderr), std::_Exit(run())), ::testing::ExitedWithCode(0), "");
}

// Whether a TCP connection to 127.0.0.1:port succeeds.
static bool loopbackPortAccepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return accepted;
}

// The real agents, started through their plug-ins by the editor's agent, on the loopback device of
// the test's own network namespace.
class AgentsOnTheNetwork : public NetworkTest::LoopbackEditorTest
{
protected:
    void SetUp() override
    {
        LoopbackEditorTest::SetUp();
        // Every agent program is built in a folder of its own under one folder.
        SystemViewInternalAgentController::setTrustedAgentsFolder(
            QFileInfo(QFileInfo(QStringLiteral(OMBTOPIC_PATH)).absolutePath() + "/..").canonicalFilePath());
        connect();
    }
    void TearDown() override
    {
        // An agent the test started and did not stop is ended: in the test's own network
        // namespace, every other process running one of the agent programs was started by it.
        const QString ownNetwork = QFileInfo("/proc/self/ns/net").symLinkTarget();
        if (ownNetwork != QFileInfo("/proc/1/ns/net").symLinkTarget()) {
            for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
                bool isPid = false;
                const int pid = entry.toInt(&isPid);
                QFile cmdline("/proc/" + entry + "/cmdline");
                if (!isPid || pid == ::getpid() ||
                    QFileInfo("/proc/" + entry + "/ns/net").symLinkTarget() != ownNetwork ||
                    !cmdline.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray program = cmdline.readAll().split('\0').value(0);
                for (const char* agent : {OMBTOPIC_PATH, OMBMQTT_PATH, OMBFMU_PATH, OMBRECORDER_PATH})
                    if (program == agent)
                        ::kill(pid, SIGTERM);
            }
        }
        LoopbackEditorTest::TearDown();
    }
    void connect()
    {
        // The fixture's own context: the connection ends with the test.
        QObject::connect(bridge, &RuvideviInterface::ombDefinitionParsed, &_context,
                         [this](QString, QString name, QString, QJsonObject definition) {
                             _definitions.insert(name, definition);
                         });
        connectEditor();
    }
    // The instance's command line, started from the built program with extra arguments.
    void start(Placed& placed, const char* program, const QString& extraArguments)
    {
        // As the editor does with the classes of its class plug-ins: a running agent of the class
        // is matched to the instance through the document's library.
        Class* agentClass = placed.instance->classObject();
        agentClass->setimmutable(true);
        if (!placed.document->library()->getClassWithUUID(agentClass->uuid()))
            placed.document->library()->addClass(agentClass);
        placed.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo()->updateEncounteredAgentInfoCommandLine(
            placed.config->agentInfo(),
            QString::fromUtf8(program) + " " + placed.arguments() + " " +
                (extraArguments.contains("%1") ? extraArguments.arg(_work.path()) : extraArguments));
        QSignalSpy failed(placed.controller, SIGNAL(agentStartFailed(QString, QString)));
        placed.controller->turnOn(placed.config->agentInfo());
        EXPECT_EQ(failed.count(), 0);
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return placed.instance->agentIsRunning(); }, 15000))
            << placed.config->commandLine().toStdString();
    }
    // The output names and value types in the last definition the agent sent.
    QString outputsSeen(const QString& agent) const
    {
        QStringList outputs;
        for (const QJsonValue& output : _definitions.value(agent).value("outputs").toArray())
            outputs << output.toObject().value("name").toString() + ":" +
                           output.toObject().value("type").toVariant().toString();
        return outputs.join(' ');
    }
    bool waitSeen(const QString& agent, const std::function<bool(const QString&)>& condition)
    {
        return ArbeloFrameworkTest::waitUntil([&] { return condition(outputsSeen(agent)); }, 10000);
    }
    void stop(Placed& placed)
    {
        placed.instance->turnOff();
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !placed.instance->agentIsRunning(); }, 10000));
    }

    QTemporaryDir _work;
    QHash<QString, QJsonObject> _definitions;
    QObject _context;
};

// The topic store started through its class: the poll finds it connected to its database, and
// topics created, renamed, retyped and deleted during the run reach it (the delete through the
// administrative service that only a connected store offers).
TEST_F(AgentsOnTheNetwork, TopicStoreFollowsRunningEdits)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    QObject* controller = placed.controller;
    start(placed, OMBTOPIC_PATH, "--database %1 --topics \"kept INTEGER\"");
    ASSERT_TRUE(placed.instance->agentIsRunning());
    EXPECT_TRUE(waitSeen("store", [](const QString& seen) { return seen.contains("kept"); })) << outputsSeen("store").toStdString();
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return controller->property("isConnectedToCassandra").toBool(); }, 5000));

    const auto output = [&](const char* name) { return placed.instance->getAgentIO(IOType::OUTPUT, name); };
    QMetaObject::invokeMethod(controller, "createTopic");
    ASSERT_TRUE(output("topic"));
    EXPECT_EQ(UndoRedo::instance()->count(), 0);
    QMetaObject::invokeMethod(controller, "updateTopicName", Q_ARG(SystemViewIO*, output("topic")),
                              Q_ARG(QString, "speed"));
    EXPECT_TRUE(waitSeen("store", [](const QString& seen) { return seen.contains("speed"); }))
        << outputsSeen("store").toStdString();
    // The editor sees the store's new topic as part of the running agent.
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return output("speed")->isInRunningInstance(); }, 5000));
    QMetaObject::invokeMethod(controller, "updateTopicType", Q_ARG(SystemViewIO*, output("speed")),
                              Q_ARG(IOValueType::Value, IOValueType::DOUBLE));
    EXPECT_EQ(output("speed")->valueType(), IOValueType::DOUBLE);
    EXPECT_EQ(UndoRedo::instance()->count(), 0);
    const QString doubleType = [] {
        return QString::number(int(IOValueType::DOUBLE));
    }();
    EXPECT_TRUE(waitSeen("store", [&](const QString& seen) {
        return seen.contains("speed:DOUBLE") || seen.contains("speed:" + doubleType);
    })) << outputsSeen("store").toStdString();
    QMetaObject::invokeMethod(controller, "deleteTopic", Q_ARG(SystemViewIO*, output("speed")));
    EXPECT_FALSE(output("speed"));
    EXPECT_TRUE(waitSeen("store", [](const QString& seen) { return !seen.contains("speed") && seen.contains("kept"); }))
        << outputsSeen("store").toStdString();
    stop(placed);
}

// Topics added to a running topic store, from this editor's palette calls or from another editor
// (here the store's own service, as another editor's palette calls it), are in the document from
// the moment the instance shows them: the document counts as changed, and what it saves (the line
// the store was started with, which stays so that the running store is known by it, and the
// instance's topics beside it) brings them back when opened again; once the store stops, the line
// holds them and the document keeps nothing else.
TEST_F(AgentsOnTheNetwork, TopicsAddedToARunningStoreAreSaved)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    QObject* controller = placed.controller;
    start(placed, OMBTOPIC_PATH, "--database %1 --topics \"speed INTEGER altitude DOUBLE\"");
    ASSERT_TRUE(placed.instance->agentIsRunning());
    ASSERT_TRUE(waitSeen("store", [](const QString& seen) { return seen.contains("altitude"); })) << outputsSeen("store").toStdString();
    const auto output = [&](const char* name) { return placed.instance->getAgentIO(IOType::OUTPUT, name); };
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    handler->sethasNonUndoableChanges(false);
    // The saved instance: its line's --topics and its topics beside it.
    const auto saved = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return placed.instance->exportToJsonObject(false);
    };
    const auto savedTopics = [&](const QJsonObject& json) {
        QStringList names;
        for (const QJsonValue& topic : json.value("data").toObject().value("topics").toArray())
            names << topic.toObject().value("name").toString() + ":" + topic.toObject().value("type").toString();
        return names.join(' ').toStdString();
    };
    // The --topics of the saved line.
    const auto savedLine = [&](const QJsonObject& json) {
        const QStringList words = QProcess::splitCommand(json.value("agent").toObject().value("instances").toArray()
                                                             .first().toObject().value("commandLineCustomArguments").toString());
        return words.value(words.indexOf("--topics") + 1).toStdString();
    };
    EXPECT_EQ(savedTopics(saved()), "") << "the line holds every topic";

    const struct
    {
        const char* what;
        std::function<void()> add;
        const char* topics;
    } cases[] = {
        {"a topic added in this editor's palette",
         [&] {
             QMetaObject::invokeMethod(controller, "createTopic");
             QMetaObject::invokeMethod(controller, "updateTopicName", Q_ARG(SystemViewIO*, output("topic")),
                                       Q_ARG(QString, "heading"));
         },
         "speed:INTEGER altitude:DOUBLE heading:INTEGER"},
        {"a topic added by another editor",
         [&] {
             omb_service_arg_t* arguments = nullptr;
             omb_service_args_add_string(&arguments, "pitch");
             omb_service_args_add_string(&arguments, "DOUBLE");
             omb_service_call("store", "topicCreate", &arguments, nullptr);
         },
         "speed:INTEGER altitude:DOUBLE heading:INTEGER pitch:DOUBLE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        handler->sethasNonUndoableChanges(false);
        c.add();
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return savedTopics(saved()) == c.topics; }, 10000))
            << savedTopics(saved()) << " / " << outputsSeen("store").toStdString();
        EXPECT_TRUE(handler->hasNonUndoableChanges()) << "the document counts as changed";
        EXPECT_EQ(savedLine(saved()), "speed INTEGER altitude DOUBLE") << "the store's line stays";
    }

    // Opened again: an instance of the saved line and data has every topic, and starts with them.
    const QJsonObject json = saved();
    SystemViewClassInstance* reopened = placed.add(plugin(TOPICPLUG_FILE), "reopened");
    reopened->controller()->updateFromData(json.value("data").toObject(), true);
    QStringList topics;
    for (SystemViewIO* io : reopened->agentOutputs())
        topics << io->name() + ":" + QMetaEnum::fromType<IOValueType::Value>().valueToKey(io->valueType());
    EXPECT_EQ(topics.join(' ').toStdString(), "speed:INTEGER altitude:DOUBLE heading:INTEGER pitch:DOUBLE");
    EXPECT_EQ(reopened->agentInputs().size(), 4);

    // Stopped, the store's line takes the topics: the document keeps nothing beside it.
    stop(placed);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return savedTopics(saved()).empty(); }, 5000)) << savedTopics(saved());
    EXPECT_EQ(savedLine(saved()), "speed INTEGER altitude DOUBLE heading INTEGER pitch DOUBLE");
}

// The plug-in polls a running topic store every second ("getAllTopics"): the editor's log holds
// a line for each call.
TEST_F(AgentsOnTheNetwork, EveryPollOfARunningTopicStoreIsLogged)
{
    const bool wasLoggingToFile = omb_log_file();
    char* previousFile = omb_log_file_path();
    const QString logPath = _work.filePath("editor.log");
    omb_log_set_file(true, QFile::encodeName(logPath).constData());
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    start(placed, OMBTOPIC_PATH, "--database %1 --topics \"kept INTEGER\"");
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return placed.controller->property("isConnectedToCassandra").toBool(); }, 5000)) << "no answer to the poll";
    QTest::qWait(3500); // three more polls
    stop(placed);
    omb_log_set_file(wasLoggingToFile, previousFile);
    free(previousFile);
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    const auto polls = std::count_if(lines.cbegin(), lines.cend(), [](const QByteArray& line) {
        return line.contains("store(") && line.contains(").getAllTopics");
    });
    EXPECT_GE(polls, 3) << "lines of the poll in the editor's log";
}

// The MQTT bridge started through its class against a broker of the test's own: a message
// published on a topic of the instance becomes the value of the instance's output.
TEST_F(AgentsOnTheNetwork, MqttBridgeBringsBrokerMessages)
{
    const int brokerPort = ruvidevi_test::nextFreePort();
    QFile configuration(_work.filePath("mosquitto.conf"));
    ASSERT_TRUE(configuration.open(QIODevice::WriteOnly));
    configuration.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\n")
                            .arg(brokerPort)
                            .toUtf8());
    if (::geteuid() == 0)
        configuration.write("user root\n");
    configuration.close();
    ruvidevi_test::ChildProcess broker;
    broker.start("/usr/sbin/mosquitto", {"-c", configuration.fileName().toStdString()});
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return loopbackPortAccepts(brokerPort); }, 5000));

    Placed placed(plugin(MQTTPLUG_FILE), "bridge");
    QObject* controller = placed.controller;
    QMetaObject::invokeMethod(controller, "createTopic");
    QMetaObject::invokeMethod(controller, "updateTopicName",
                              Q_ARG(SystemViewIO*, placed.instance->getAgentIO(IOType::OUTPUT, "/topic")),
                              Q_ARG(QString, "/sensor"));
    placed.call("updateBrokerEndpoint", QStringLiteral("tcp://127.0.0.1:%1").arg(brokerPort));
    ASSERT_TRUE(placed.config->canBeLaunched());
    start(placed, OMBMQTT_PATH, QString());
    ASSERT_TRUE(placed.instance->agentIsRunning());
    EXPECT_TRUE(waitSeen("bridge", [](const QString& seen) { return seen.contains("/sensor"); }))
        << outputsSeen("bridge").toStdString();

    // A topic added during the run reaches the bridge when its name is committed.
    QMetaObject::invokeMethod(controller, "createTopic");
    QMetaObject::invokeMethod(controller, "updateTopicName",
                              Q_ARG(SystemViewIO*, placed.instance->getAgentIO(IOType::OUTPUT, "/topic")),
                              Q_ARG(QString, "/added"));
    EXPECT_TRUE(waitSeen("bridge", [](const QString& seen) { return seen.contains("/added"); }))
        << outputsSeen("bridge").toStdString();

    SystemViewIO* sensor = placed.instance->getAgentIO(IOType::OUTPUT, "/sensor");
    ASSERT_TRUE(sensor);
    // The editor converts values only for outputs something consumes: it observes this one here.
    QSignalSpy written(sensor, &SystemViewBaseIO::written);
    // Published again until it arrives: the bridge subscribes once it is connected to the broker.
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] {
            QProcess publish;
            publish.start("/usr/bin/mosquitto_pub", {"-h", "127.0.0.1", "-p", QString::number(brokerPort), "-t",
                                                     "/sensor", "-m", "21.5", "-q", "0"});
            if (!publish.waitForFinished(2000)) {
                publish.kill();
                publish.waitForFinished(1000);
            }
            return written.count() > 0;
        },
        10000));
    stop(placed);
}

// A bridge makes the IOs of its topics only once its broker answers (none listens here). While it
// runs, its line still shows the topics it was started with; a topic committed during the run
// joins them once the bridge offers it (not before: a row only added is not served); stopped, the
// line holds them all.
TEST_F(AgentsOnTheNetwork, ARunningBridgesLineKeepsTheTopicsItWasStartedWith)
{
    Placed placed(plugin(MQTTPLUG_FILE), "bridge");
    QObject* controller = placed.controller;
    const auto rename = [&](const char* from, const char* to) {
        QMetaObject::invokeMethod(controller, "updateTopicName",
                                  Q_ARG(SystemViewIO*, placed.instance->getAgentIO(IOType::OUTPUT, from)),
                                  Q_ARG(QString, QString::fromLatin1(to)));
    };
    QMetaObject::invokeMethod(controller, "createTopic");
    rename("/topic", "news");
    placed.call("updateBrokerEndpoint", QStringLiteral("tcp://127.0.0.1:%1").arg(ruvidevi_test::nextFreePort()));
    start(placed, OMBMQTT_PATH, QString());
    ASSERT_TRUE(placed.instance->agentIsRunning());
    const auto shown = [&] { return placed.config->property("displayedCommandLine").toString(); };
    // The value of --topics in the line shown (the topics were written before the broker).
    const auto shownTopics = [&] {
        const QStringList words = QProcess::splitCommand(shown());
        return words.value(words.indexOf(QStringLiteral("--topics")) + 1);
    };
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return _definitions.contains("bridge"); }, 10000));
    EXPECT_FALSE(outputsSeen("bridge").contains("news")) << "the broker answered";
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return shownTopics() == "news"; }, 5000)) << shown().toStdString();

    QMetaObject::invokeMethod(controller, "createTopic");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(shownTopics(), "news") << shown().toStdString();
    rename("/topic", "alerts");
    EXPECT_TRUE(waitSeen("bridge", [](const QString& seen) { return seen.contains("alerts"); }))
        << outputsSeen("bridge").toStdString();
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return shownTopics() == "news alerts"; }, 5000))
        << shown().toStdString();
    stop(placed);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return placed.config->commandLine().contains("--topics \"news alerts\""); }, 5000))
        << placed.config->commandLine().toStdString();
    EXPECT_EQ(shownTopics(), "news alerts") << shown().toStdString();
}

// The MQTT bridge started by the editor with a user name holding a quote, a blank, a tab or every
// printable character (and a password with a quote, which reaches it apart): the command line the
// bridge announces, quoted the network library's way, is known as the line the editor started it
// from. The instance shows the agent running from that line and keeps no other line of it.
TEST_F(AgentsOnTheNetwork, AnAgentIsKnownByTheLineItWasStartedFrom)
{
    QString printable;
    for (char c = ' '; c <= '~'; ++c)
        printable += QLatin1Char(c);
    const struct
    {
        const char* name;
        QString username;
    } cases[] = {
        {"quote_bridge", QStringLiteral("pa\"ss")},
        {"blank_bridge", QStringLiteral("a b")},
        {"tab_bridge", QStringLiteral("a\tb")},
        {"printable_bridge", QStringLiteral("x\t") + printable + QStringLiteral(" \"\"\" y")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Placed placed(plugin(MQTTPLUG_FILE), c.name);
        placed.call("updateBrokerEndpoint", QStringLiteral("tcp://127.0.0.1:%1").arg(ruvidevi_test::nextFreePort()));
        placed.call("updateUseLogin", true);
        placed.call("updateUsername", c.username);
        placed.call("updatePassword", QStringLiteral("se\"cret"));
        start(placed, OMBMQTT_PATH, QString());
        ASSERT_TRUE(placed.instance->agentIsRunning());
        const QString started = placed.config->commandLine();
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
            [&] { return placed.instance->isRunningFrom(placed.config->agentInfo()); }, 5000))
            << started.toStdString();
        // Every line kept of the agent, on the records of all its machines, is that line.
        for (EncounteredAgentsOnHost* record : placed.instance->getAllEncounteredAgentsOnHost())
            for (EncounteredAgentInfo* agent : record->agents())
                EXPECT_TRUE(ArbeloUtils::commandLinesEqual(agent->commandLine(), started))
                    << agent->commandLine().toStdString() << "\n" << started.toStdString();
        stop(placed);
    }
}

namespace {

// Every message the editor logs while it lives (they still reach the previous handler).
class EditorMessages
{
public:
    EditorMessages() { s_previous = qInstallMessageHandler(&EditorMessages::handle); }
    ~EditorMessages()
    {
        qInstallMessageHandler(s_previous);
        s_previous = nullptr;
    }
    static QString all()
    {
        QMutexLocker lock(&s_mutex);
        return s_lines.join(QLatin1Char('\n'));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        {
            QMutexLocker lock(&s_mutex);
            s_lines.append(text);
        }
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
};

// The command line of the running process of `program` whose arguments hold `--name <name>`, its
// words separated by spaces ("" when none runs).
QString runningCommandLine(const char* program, const QString& name)
{
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile file("/proc/" + entry + "/cmdline");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> words = file.readAll().split('\0');
        if (words.value(0) != program)
            continue;
        const qsizetype option = words.indexOf("--name");
        if (option >= 0 && words.value(option + 1) == name.toUtf8())
            return QString::fromUtf8(words.join(' ')).trimmed();
    }
    return QString();
}

// A mosquitto broker on 127.0.0.1 that takes one user with a password and nobody else.
class PasswordBroker
{
public:
    PasswordBroker(const QString& folder, const QString& user, const QString& password)
        : _port(ruvidevi_test::nextFreePort())
    {
        const QString passwords = folder + "/passwords";
        QProcess make;
        make.start("/usr/bin/mosquitto_passwd", {"-b", "-c", passwords, user, password});
        EXPECT_TRUE(make.waitForFinished(10000) && make.exitCode() == 0) << make.readAllStandardError().toStdString();
        QFile configuration(folder + "/mosquitto.conf");
        EXPECT_TRUE(configuration.open(QIODevice::WriteOnly));
        configuration.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous false\npassword_file %2\n"
                                           "persistence false\nlog_dest stderr\nlog_type all\n")
                                .arg(_port)
                                .arg(passwords)
                                .toUtf8());
        if (::geteuid() == 0)
            configuration.write("user root\n");
        configuration.close();
        _process.start("/usr/sbin/mosquitto", {"-c", configuration.fileName().toStdString()});
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([this] { return loopbackPortAccepts(_port); }, 5000)) << _process.dump();
    }
    int port() const { return _port; }
    // The logins the broker accepted from that user, and those it refused.
    size_t loginsOf(const QString& user) { return _process.count("New client connected .* u'" + user.toStdString() + "'"); }
    size_t refusals() { return _process.count("not authori[sz]ed"); }

private:
    int _port;
    ruvidevi_test::ChildProcess _process;
};

} // namespace

// The MQTT bridge given a login, started by the editor on its machine: the password reaches it in
// its environment, so its command line (which every user of the machine can read), its log file
// and the editor's log hold no password, and the broker accepts its login.
TEST_F(AgentsOnTheNetwork, MqttPasswordStaysOffTheCommandLine)
{
    const QString secret = QStringLiteral("Pa55-w0rd");
    EditorMessages messages;
    PasswordBroker broker(_work.path(), QStringLiteral("bridger"), secret);
    Placed placed(plugin(MQTTPLUG_FILE), "locked_bridge");
    placed.call("updateBrokerEndpoint", QStringLiteral("tcp://127.0.0.1:%1").arg(broker.port()));
    placed.call("updateUseLogin", true);
    placed.call("updateUsername", QStringLiteral("bridger"));
    placed.call("updatePassword", secret);
    ASSERT_TRUE(placed.arguments().contains("--password " + secret)) << placed.arguments().toStdString();
    start(placed, OMBMQTT_PATH, "--verbose --log %1/locked_bridge.log");
    ASSERT_TRUE(placed.instance->agentIsRunning());
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return broker.loginsOf("bridger") > 0; }, 10000));
    EXPECT_EQ(broker.refusals(), 0u);

    const QString running = runningCommandLine(OMBMQTT_PATH, "locked_bridge");
    EXPECT_TRUE(running.contains("--username bridger")) << running.toStdString();
    EXPECT_FALSE(running.contains(secret)) << running.toStdString();
    QFile log(_work.filePath("locked_bridge.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains("successful connection")) << logged.toStdString();
    EXPECT_FALSE(logged.contains(secret)) << logged.toStdString();
    stop(placed);
    EXPECT_FALSE(EditorMessages::all().contains(secret)) << EditorMessages::all().toStdString();
}

// The same bridge on another machine, started by that machine's launcher, which takes "RUN" and the
// command line: on a network without security the start is refused (the password would cross it in
// the clear) and the launcher gets nothing; on a secured one it gets the whole line, encrypted, and
// the process it starts logs in.
TEST_F(AgentsOnTheNetwork, MqttPasswordReachesALauncherOnlyEncrypted)
{
#ifndef ARBELOFRAMEWORK_TEST_LAUNCHER_PATH
    GTEST_SKIP() << "the test launcher is not built";
#else
    const QString secret = QStringLiteral("Pa55-w0rd");
    EditorMessages messages;
    PasswordBroker broker(_work.path(), QStringLiteral("bridger"), secret);
    QStringList launchers, refusals;
    QObject::connect(bridge, &RuvideviInterface::launcherEntered, &_context,
                     [&](QString, QString, QString uuid) { launchers.append(uuid); });
    QObject::connect(SystemViewManager::instance(), &SystemViewManager::agentStartRefused, &_context,
                     [&](QString message) { refusals.append(message); });
    Host far(QStringLiteral("192.0.2.77"), QStringLiteral("far"));
    Placed placed(plugin(MQTTPLUG_FILE), "far_bridge");
    EncounteredAgentsOnHost* record = placed.instance->getOrCreateEncounteredAgentsOnHost(&far);
    ASSERT_TRUE(record);
    const QString line = QStringLiteral("%1 --name far_bridge --device lo --port %2 --broker tcp://127.0.0.1:%3 "
                                        "--username bridger --password %4 --log %5/far_bridge.log")
                             .arg(OMBMQTT_PATH)
                             .arg(s_port)
                             .arg(broker.port())
                             .arg(secret, _work.path());
    EncounteredAgentInfo* agent = placed.instance->getOrCreateEncounteredAgentInfo(record, line);
    ASSERT_TRUE(agent);

    for (const bool secured : {false, true}) {
        SCOPED_TRACE(secured ? "secured network" : "network without security");
        if (secured) {
            configuration->disconnectFromRuvidevi();
            configuration->setprivateCertificateFilePath(QString());
            configuration->setpublicCertificatesDirPath(QString());
            configuration->setisRuvideviSecurityActivated(true);
            connectEditor();
            ASSERT_TRUE(configuration->isConnectionSecured());
        }
        launchers.clear();
        refusals.clear();
        std::vector<std::string> arguments{"lo", std::to_string(s_port), "--run"};
        if (secured)
            arguments.push_back("--secure");
        ruvidevi_test::ChildProcess launcher;
        launcher.start(ARBELOFRAMEWORK_TEST_LAUNCHER_PATH, arguments);
        ASSERT_FALSE(launcher.findLine("^READY").empty());
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !launchers.isEmpty(); }, 20000));
        far.setlauncherUUID(launchers.first());

        placed.controller->turnOn(agent);
        if (!secured) {
            ASSERT_EQ(refusals.size(), 1);
            EXPECT_TRUE(refusals.first().contains("unencrypted")) << refusals.first().toStdString();
            QTest::qWait(1000);
            EXPECT_EQ(launcher.count("^WHISPER RUN"), 0u);
        } else {
            EXPECT_TRUE(refusals.isEmpty()) << refusals.join('\n').toStdString();
            EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return launcher.count("^STARTED ") > 0; }, 20000));
            const std::string run = launcher.findLine("^WHISPER RUN ", std::chrono::milliseconds(0));
            EXPECT_NE(run.find("--username bridger"), std::string::npos) << run;
            EXPECT_NE(run.find("--password " + secret.toStdString()), std::string::npos) << run;
            EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return broker.loginsOf("bridger") > 0; }, 10000));
            EXPECT_EQ(broker.refusals(), 0u);
            const QString running = runningCommandLine(OMBMQTT_PATH, "far_bridge");
            EXPECT_FALSE(running.isEmpty());
            const std::string started = launcher.findLine("^STARTED ", std::chrono::milliseconds(0));
            ::kill(pid_t(std::stoi(started.substr(8))), SIGTERM);
        }
        launcher.closeInput();
        launcher.waitExit();
    }
    configuration->setisRuvideviSecurityActivated(false);
    EXPECT_FALSE(EditorMessages::all().contains(secret)) << EditorMessages::all().toStdString();
#endif
}

// The topic store given the Cassandra endpoint of the storage layer's CQL peer (playing a cluster
// whose keyspace holds the topic "speed"): started through its class, the store offers that topic
// and the poll finds it connected to its database.
TEST_F(AgentsOnTheNetwork, TopicStoreOnItsCassandraCluster)
{
    if (!QFile::exists(QStringLiteral(PYTHON3_PATH)) || !QFile::exists(QStringLiteral(CQL_PEER_PATH)))
        GTEST_SKIP() << "the CQL peer needs " << PYTHON3_PATH;
    QProcess peer;
    peer.start(QStringLiteral(PYTHON3_PATH), {QStringLiteral(CQL_PEER_PATH), QStringLiteral("topic_store")});
    ASSERT_TRUE(peer.waitForStarted(10000));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return peer.canReadLine() || peer.state() == QProcess::NotRunning; }, 20000));
    const QString line = QString::fromUtf8(peer.readLine()).trimmed();
    ASSERT_TRUE(line.startsWith(QLatin1String("port "))) << line.toStdString() << peer.readAllStandardError().toStdString();
    const QString endpoint = QStringLiteral("127.0.0.1:") + line.mid(5);

    // (the cluster's keyspace is the one of the agent named "Topic")
    Placed placed(plugin(TOPICPLUG_FILE), "Topic");
    placed.call("updateBrokerEndpoint", endpoint);
    EXPECT_TRUE(placed.config->property("isCassandraActivated").toBool());
    EXPECT_TRUE(placed.arguments().contains("--cassandra " + endpoint)) << placed.arguments().toStdString();
    start(placed, OMBTOPIC_PATH, QString());
    EXPECT_TRUE(waitSeen("Topic", [](const QString& seen) { return seen.contains("speed"); }))
        << outputsSeen("Topic").toStdString();
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return placed.controller->property("isConnectedToCassandra").toBool(); }, 5000))
        << "the poll finds the store connected";
    stop(placed);
    EXPECT_TRUE(peer.waitForFinished(20000));
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
}

// An FMU unit dropped on an instance, started through its class: the IOs its agent shows are kept
// with the document and come back when it is reopened; the recorder starts with its database.
TEST_F(AgentsOnTheNetwork, FmuAndRecorderStartThroughTheirClasses)
{
    const QString unit = QDir::cleanPath(QStringLiteral(FMU_TEST_UNIT));
    Placed placed(plugin(FMIPLUG_FILE), "fmu");
    placed.controller->openUrls({QUrl::fromLocalFile(unit)});
    const QString model = placed.instance->name();
    EXPECT_EQ(model, QFileInfo(unit).fileName());
    ASSERT_TRUE(placed.config->canBeLaunched());
    start(placed, OMBFMU_PATH, QString());
    EXPECT_TRUE(waitSeen(model, [](const QString& seen) { return seen.contains("rOut"); }))
        << outputsSeen(model).toStdString();
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return placed.instance->getAgentIO(IOType::OUTPUT, "rOut") != nullptr; }, 5000));
    const QJsonObject data = placed.controller->exportData();
    stop(placed);
    SystemViewClassInstance* reopened = placed.add(plugin(FMIPLUG_FILE), "reopened");
    reopened->controller()->updateFromData(data, true);
    EXPECT_TRUE(reopened->getAgentIO(IOType::OUTPUT, "rOut"));
    EXPECT_TRUE(reopened->getAgentIO(IOType::INPUT, "rIn"));

    Placed recorder(plugin(RECORDERAGENTPLUG_FILE), "recorder");
    QDir(_work.path()).mkpath("records");
    start(recorder, OMBRECORDER_PATH, "--database %1/records");
    EXPECT_TRUE(waitSeen("recorder", [](const QString& seen) { return !seen.isEmpty(); }))
        << outputsSeen("recorder").toStdString();
    stop(recorder);
}

// Kafka and Zenoh gateways are outside programs: a stand-in in their place is started with the
// option the class wrote.
TEST_F(AgentsOnTheNetwork, GatewaysStartTheirProgramWithTheirOptions)
{
    QTemporaryDir agents;
    ASSERT_TRUE(agents.isValid());
    SystemViewInternalAgentController::setTrustedAgentsFolder(QFileInfo(agents.path()).canonicalFilePath());
    const struct
    {
        const char* file;
        const char* program;
        const char* method;
        QVariant value;
        const char* expected;
    } cases[] = {
        {KAFKAPLUG_FILE, "ombKafka", "updateBrokerEndpoint", QString("127.0.0.1:9092"), "--brokers 127.0.0.1:9092"},
        {ZENOHPLUG_FILE, "ombZenoh", "markCatchall", true, "--catchall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // The stand-in writes its arguments where the test reads them.
        QDir(agents.path()).mkpath(c.program);
        const QString program = QFileInfo(agents.path()).canonicalFilePath() + "/" + c.program + "/" + c.program;
        const QString said = agents.filePath(QString(c.program) + ".arguments");
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(said).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Placed placed(plugin(c.file), "gateway");
        placed.call(c.method, c.value);
        placed.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo()->updateEncounteredAgentInfoCommandLine(
            placed.config->agentInfo(), program + " " + placed.arguments());
        QSignalSpy failed(placed.controller, SIGNAL(agentStartFailed(QString, QString)));
        placed.controller->turnOn(placed.config->agentInfo());
        EXPECT_EQ(failed.count(), 0);
        QFile arguments(said);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return arguments.exists() && arguments.size() > 0; }, 5000));
        ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
        EXPECT_TRUE(arguments.readAll().contains(c.expected));
    }
}

// The palettes of the topic store and of the MQTT bridge in a real window, used as a person uses
// them: clicked and typed into, each result read in the instance and in the stored command line,
// and seen in a grabbed picture (kept in AGENT_PALETTE_PNG_DIR when set). They need an X server:
// CTest runs this suite under Xvfb (AgentClassPalettesOnX).
struct PaletteWindow
{
    static bool hasXServer() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }
    void show(ArbeloSystemViewClassPlugin* classPlugin, SystemViewClassInstance* instance)
    {
        window = PluginWindowTest::show(classPlugin->paletteUrl(), instance);
        ASSERT_EQ(window->status(), QQuickView::Ready);
    }
    // The palette in the window that frames it in the editor (dragged by its header, resized by its
    // corner), where the editor's palette layer puts it.
    void showFramed(ArbeloSystemViewClassPlugin* classPlugin, SystemViewClassInstance* instance)
    {
        window = PluginWindowTest::show(QUrl(QStringLiteral("qrc:/agent-palette-test/FramedPalette.qml")), instance,
                                        {{QStringLiteral("paletteUrl"), classPlugin->paletteUrl()}});
        ASSERT_EQ(window->status(), QQuickView::Ready);
    }
    QImage grab(const QString& name) { return PluginWindowTest::grab(window.get(), "AGENT_PALETTE_PNG_DIR", name); }
    // The page the palette shows (the tab open).
    int openTab() const
    {
        auto* body = window->rootObject()->property("body").value<QObject*>();
        return body ? body->property("currentIndex").toInt() : -1;
    }
    // The item of that name, searched through the items' children (items made by a repeater are
    // children of its parent item only) and then the objects' children.
    QQuickItem* child(const QString& name) const { return PluginWindowTest::find(window->rootObject(), name); }
    // The item of that name in the row of the first command line (the palette has a close button of
    // its own).
    QQuickItem* lineChild(const char* name) const
    {
        QQuickItem* line = child(QStringLiteral("commandLine"));
        return line ? PluginWindowTest::find(line->parentItem(), QString::fromLatin1(name)) : nullptr;
    }
    // The item of a row of the list.
    QQuickItem* row(int index) const
    {
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(child(QStringLiteral("topics")), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found),
                                  Q_ARG(int, index));
        return found;
    }
    QQuickItem* inRow(int index, const char* name) const
    {
        QQuickItem* r = row(index);
        return r ? r->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // A click of the X server's own mouse on the item's centre (X11TestInput opened).
    void press(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        const QPoint at = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        X11TestInput::moveTo(at.x(), at.y());
        QTest::qWait(50);
        X11TestInput::press();
        QTest::qWait(30);
        X11TestInput::release();
        X11TestInput::sync();
        QTest::qWait(150);
    }
    void keys(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    // Clicks the field, replaces its text by typing, and with finish presses Return.
    void type(QQuickItem* field, const QString& text, bool finish = true)
    {
        // A field just shown is laid out by a later frame (later still on a busy machine): it is
        // clicked again until it has the keyboard.
        const auto focused = [&] {
            QQuickItem* item = window->activeFocusItem();
            return item && (item == field || field->isAncestorOf(item));
        };
        for (int attempt = 0; attempt < 10 && !focused(); ++attempt) {
            QTest::qWait(attempt == 0 ? 30 : 150);
            click(field);
            ArbeloFrameworkTest::waitUntil(focused, 150);
        }
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        keys(text);
        if (finish)
            QTest::keyClick(window.get(), Qt::Key_Return);
    }
    // Clicks the button that opens the platform's file dialog, types the path there and accepts it,
    // until done says so. A dialog that never takes it is closed, so that a check fails rather than
    // the test hanging in the dialog's loop. True when a dialog was seen.
    // The folder the dialog opened in goes to startedIn when given.
    bool chooseInDialog(QQuickItem* button, const QString& path, const std::function<bool()>& done,
                        QString* startedIn = nullptr)
    {
        bool dialogSeen = false;
        int ticks = 0;
        QTimer typist;
        QObject::connect(&typist, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (!dialogSeen && startedIn)
                *startedIn = dialog->directory().absolutePath();
            dialogSeen = true;
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QWidget* target = field ? static_cast<QWidget*>(field) : dialog;
            // The name typed once the dialog has settled; Return again if a completion took the
            // first one.
            ++ticks;
            if (ticks == 4)
                QTest::keyClicks(target, path);
            if (ticks == 4 || ticks == 20)
                QTest::keyClick(target, Qt::Key_Return);
            if (ticks > 80)
                dialog->reject();
        });
        typist.start(50);
        click(button);
        ArbeloFrameworkTest::waitUntil(done, 5000);
        typist.stop();
        return dialogSeen;
    }
    std::unique_ptr<QQuickView> window;
};

// A window's drop controller as the editor's: it takes every existing local file or folder, and
// keeps what it was handed.
class AcceptingDropController : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool canHandleMimeDataOfDropAreaEvent(ZkDropAreaEvent* event) const
    {
        const QList<QUrl> urls = event ? event->urls() : QList<QUrl>();
        return !urls.isEmpty() && std::all_of(urls.cbegin(), urls.cend(), [](const QUrl& url) {
                   return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
               });
    }
    Q_INVOKABLE SystemViewParentGroupFilter::Value parentGroupFilterForDropAreaEvent(ZkDropAreaEvent*) const
    {
        return SystemViewParentGroupFilter::DEFAULT;
    }
    Q_INVOKABLE void handleMimeDataOfDropAreaEvent(ZkDropAreaEvent* event, QQuickItem*)
    {
        if (event)
            handled += event->urls();
    }
    QList<QUrl> handled;
};

class AgentClassPalettes : public ::testing::Test, protected PaletteWindow
{
protected:
    void SetUp() override
    {
        if (!hasXServer())
            GTEST_SKIP() << "needs an X server";
    }
    void TearDown() override { window.reset(); }
    void instancesInTheWorkspace();
};

namespace {
// Whether the picture holds more than a plain background.
bool drawn(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size() > 8;
}
// The lightest grey level (0 to 255) drawn over an item: the text it shows, on a dark palette.
int lightest(const QImage& image, QQuickItem* item)
{
    const qreal ratio = image.devicePixelRatio();
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    int best = 0;
    for (int y = int(area.top() * ratio); y < int(area.bottom() * ratio); ++y)
        for (int x = int(area.left() * ratio); x < int(area.right() * ratio); ++x)
            if (image.rect().contains(x, y))
                best = std::max(best, qGray(image.pixel(x, y)));
    return best;
}
QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}
} // namespace

// The Store's palette in both themes, stopped and with a running agent: every text of its three
// tabs (titles, host, command line, options, topics, the running agent's files, one of them still
// unknown) keeps a contrast of 4.5 to 1 at least with what is under it.
TEST_F(AgentClassPalettes, TopicStorePaletteReadsInBothThemes)
{
    Placed placed(plugin(TOPICPLUG_FILE), "Store");
    placed.setArguments(QStringLiteral("--topics \"speed INTEGER altitude DOUBLE\""));
    const struct Guard {
        ~Guard() { UISettings::instance()->settheme(ApplicationTheme::DARK); }
    } backToDark;
    Host runningHost(QStringLiteral("127.0.0.9"), QStringLiteral("bench-host"));
    Peer peer(&runningHost, "peer-uuid", "127.0.0.9:5000", "ombTopic --name Store", "v1", "4.0", nullptr);
    for (const bool running : {false, true}) {
        RunningAgentInfo* agent = nullptr;
        if (running) {
            agent = placed.instance->createRunningAgentInfo(&peer, &runningHost, "agent-1", "Store", QJsonObject{}, false);
            ASSERT_TRUE(agent);
            agent->setdefinitionFilePath(QStringLiteral("/home/bench/store_definition.json"));
        }
        for (const bool dark : {true, false}) {
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + (running ? ", running" : ", stopped"));
            UISettings::instance()->settheme(dark ? ApplicationTheme::DARK : ApplicationTheme::LIGHT);
            show(plugin(TOPICPLUG_FILE), placed.instance);
            for (int tab = 0; tab < 3; ++tab) {
                SCOPED_TRACE(tab);
                click(child(QStringLiteral("tab_%1").arg(tab)));
                ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return openTab() == tab; }, 2000));
                QTest::mouseMove(window.get(), QPoint(window->width() - 4, window->height() - 4)); // (nothing hovered)
                QTest::qWait(300);
                const QImage image = grab(QStringLiteral("store-palette-%1-%2%3")
                                              .arg(dark ? "dark" : "light")
                                              .arg(tab)
                                              .arg(running ? "-running" : ""));
                const auto texts = ContrastTest::shownTexts(window->rootObject());
                EXPECT_GE(texts.size(), 3);
                for (const auto& [name, area] : texts)
                    EXPECT_GE(ContrastTest::contrast(image, area), 4.5) << name.toStdString() << " at " << area.x() << "," << area.y();
                if (running && tab == 1) {
                    // The agent's files: the known path, and the one not known yet ("(no file)", which
                    // is faded), both read.
                    for (const char* file : {"definitionPath", "mappingPath"}) {
                        QQuickItem* path = child(QString::fromLatin1(file));
                        ASSERT_TRUE(path && path->isVisible()) << file;
                        for (const char* part : {"pathLabel", "pathText"}) {
                            QQuickItem* text = nullptr;
                            for (QQuickItem* item : path->childItems())
                                text = item->objectName() == QLatin1String(part) ? item : text;
                            ASSERT_TRUE(text) << file << " " << part;
                            EXPECT_GE(ContrastTest::contrast(image, ContrastTest::inkArea(text)), 4.5)
                                << file << " " << part << ": " << text->property("text").toString().toStdString();
                        }
                    }
                }
            }
            window.reset();
        }
        if (agent)
            placed.instance->deleteRunningAgentInfo(agent);
    }
}

// Topics added, named (a taken or empty name refused with the reason shown) and retyped from the
// palette; each step is seen in the IOs and in --topics, and undone exactly, the view following.
TEST_F(AgentClassPalettes, TopicStoreTopicsEditedFromThePalette)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    show(plugin(TOPICPLUG_FILE), placed.instance);
    UndoRedo* stack = UndoRedo::instance();
    struct State { std::string ios, topics; };
    std::vector<State> states{{placed.agentIOs().toStdString(), topicsOption(placed.config)}};
    const auto step = [&](const std::string& ios, const std::string& topics) {
        EXPECT_EQ(placed.agentIOs().toStdString(), ios);
        EXPECT_EQ(topicsOption(placed.config), topics);
        states.push_back({ios, topics});
    };

    // A stopped store with a command line opens on its agents; the topics are a tab away.
    QQuickItem* frame = window->rootObject();
    EXPECT_EQ(frame->property("tabTitles").toStringList(), (QStringList{"INFO", "AGENTS", "Topics"}));
    EXPECT_EQ(openTab(), 1);
    ASSERT_TRUE(child("hostName"));
    EXPECT_TRUE(child("hostName")->isVisible());
    EXPECT_EQ(child("hostName")->property("text").toString(), QStringLiteral("This computer"));
    click(child("tab_2"));
    EXPECT_EQ(openTab(), 2);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("createButton")->isVisible(); }, 2000));
    click(child("createButton"));
    step("in topic:INTEGER, out topic:INTEGER", "--topics topic INTEGER");
    ASSERT_TRUE(inRow(0, "nameField"));
    EXPECT_TRUE(inRow(0, "nameField")->hasActiveFocus()) << "the new topic is ready to be named";
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("speed"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    step("in speed:INTEGER, out speed:INTEGER", "--topics speed INTEGER");

    click(child("createButton"));
    step("in speed:INTEGER, in topic:INTEGER, out speed:INTEGER, out topic:INTEGER", "--topics speed INTEGER topic INTEGER");
    // A taken name is told while typed, and confirmed it takes the first free suffix; a name of
    // blanks is refused (it would break the list of --topics).
    type(inRow(1, "nameField"), QStringLiteral("speed"), false);
    EXPECT_EQ(inRow(1, "nameField")->property("problem").toString(), QStringLiteral("This name is already used"));
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-refused"))));
    QTest::keyClick(window.get(), Qt::Key_Return);
    step("in speed:INTEGER, in speed_1:INTEGER, out speed:INTEGER, out speed_1:INTEGER",
         "--topics speed INTEGER speed_1 INTEGER");
    type(inRow(1, "nameField"), QStringLiteral(" "), false);
    EXPECT_EQ(inRow(1, "nameField")->property("problem").toString(), QStringLiteral("Name is mandatory"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(topicsOption(placed.config), states.back().topics) << "a name of blanks taken";
    type(inRow(1, "nameField"), QStringLiteral("load"));
    step("in speed:INTEGER, in load:INTEGER, out speed:INTEGER, out load:INTEGER", "--topics speed INTEGER load INTEGER");

    // The type of the first topic: its box opened by a click, the next type chosen by keyboard.
    click(inRow(0, "typeBox"));
    QTest::keyClick(window.get(), Qt::Key_Down);
    QTest::keyClick(window.get(), Qt::Key_Return);
    step("in speed:DOUBLE, in load:INTEGER, out speed:DOUBLE, out load:INTEGER", "--topics speed DOUBLE load INTEGER");
    EXPECT_EQ(inRow(0, "typeBox")->property("displayText").toString(), QStringLiteral("DOUBLE"));
    const QImage edited = grab(QStringLiteral("topic-palette-edited"));
    EXPECT_TRUE(drawn(edited));
    EXPECT_TRUE(child("commandLine")->property("text").toString().contains("--topics \"speed DOUBLE load INTEGER\""))
        << child("commandLine")->property("text").toString().toStdString();

    // The delete button shows on the row under the mouse.
    EXPECT_FALSE(inRow(1, "deleteButton")->isVisible());
    QTest::mouseMove(window.get(), inRow(1, "nameField")->mapToScene(QPointF(20, 12)).toPoint());
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return inRow(1, "deleteButton")->isVisible(); }, 2000));
    click(inRow(1, "deleteButton"));
    step("in speed:DOUBLE, out speed:DOUBLE", "--topics speed DOUBLE");

    // Undone one step at a time back to the empty store, the rows following.
    for (auto state = states.rbegin() + 1; state != states.rend(); ++state) {
        ASSERT_TRUE(stack->canUndo());
        stack->undo();
        EXPECT_EQ(placed.agentIOs().toStdString(), state->ios);
        EXPECT_EQ(topicsOption(placed.config), state->topics);
    }
    EXPECT_FALSE(stack->canUndo());
    QTest::qWait(20);
    EXPECT_EQ(child("topics")->property("count").toInt(), 0);
    stack->redo();
    stack->redo();
    // The list makes the row's delegate when it next lays itself out.
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return inRow(0, "nameField") != nullptr; }, 2000));
    EXPECT_EQ(inRow(0, "nameField")->property("text").toString(), QStringLiteral("speed"));

    // The database option from its box, its endpoint typed in the field it shows; verbose.
    click(child("tab_1"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("cassandraBox")->isVisible(); }, 2000));
    EXPECT_FALSE(child("broker")->isVisible());
    click(child("cassandraBox"));
    EXPECT_TRUE(placed.config->property("isCassandraActivated").toBool());
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("broker")->isVisible(); }, 2000));
    type(child("brokerInput"), QStringLiteral("127.0.0.1:9042"));
    EXPECT_EQ(placed.config->property("brokerEndpoint").toString(), QStringLiteral("127.0.0.1:9042"));
    EXPECT_TRUE(placed.config->commandLine().contains("127.0.0.1:9042")) << placed.config->commandLine().toStdString();
    click(child("verboseBox"));
    EXPECT_TRUE(placed.config->property("isVerbose").toBool());
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-database"))));
    click(child("cassandraBox"));
    EXPECT_FALSE(placed.config->property("isCassandraActivated").toBool());
    EXPECT_FALSE(placed.config->commandLine().contains("127.0.0.1:9042")) << placed.config->commandLine().toStdString();

    // The network's security: the box opens the certificate inputs (the editor's own security is
    // off, so a warning shows); the private certificate chosen in the file dialog.
    EXPECT_FALSE(child("certificates")->isVisible());
    EXPECT_EQ(child("securityWarning")->opacity(), 0.0);
    click(child("securityBox"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("certificates")->isVisible(); }, 2000));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("securityWarning")->opacity() == 1.0; }, 2000));
    QTemporaryDir certificates;
    ASSERT_TRUE(certificates.isValid());
    const QString certificate = certificates.filePath("agent.cert");
    QFile(certificate).open(QIODevice::WriteOnly);
    QQuickItem* privateInput = child("privateCertificateInput");
    ASSERT_TRUE(privateInput);
    QQuickItem* folderButton = privateInput->findChild<QQuickItem*>(QStringLiteral("folderButton"));
    EXPECT_TRUE(chooseInDialog(folderButton, certificate, [&] {
        return placed.config->property("privateAgentCertificateFilePath").toString() == certificate;
    }));
    EXPECT_EQ(placed.config->property("privateAgentCertificateFilePath").toString(), certificate);
    EXPECT_TRUE(placed.config->commandLine().contains("--ombCert " + certificate))
        << placed.config->commandLine().toStdString();
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-security"))));

    // Back to the information: the class and the comment, edited in place.
    click(child("tab_0"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("commentField")->isVisible(); }, 2000));
    EXPECT_EQ(child("className")->property("text").toString().left(22), QStringLiteral("ruvidevi::network::Top"));
    type(child("commentField"), QStringLiteral("kept topics"));
    EXPECT_EQ(placed.instance->comment(), QStringLiteral("kept topics"));
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-info"))));
}

// The Topics tab edits the topics while the instance has one running agent at most: a recorder
// replaying the store beside the running store is a second running agent, and the notice takes the
// list's place, as with a second copy of the store.
TEST_F(AgentClassPalettes, TopicsAreEditableWithOneRunningAgentAtMost)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    show(plugin(TOPICPLUG_FILE), placed.instance);
    Host runningHost(QStringLiteral("127.0.0.9"), QStringLiteral("bench-host"));
    Peer peer(&runningHost, "peer-uuid", "127.0.0.9:5000", "ombTopic --name store", "v1", "4.0", nullptr);
    Peer recorder(&runningHost, "recorder-uuid", "127.0.0.9:5001", "ombRecorder", "v1", "4.0", nullptr);
    placed.instance->createRunningAgentInfo(&peer, &runningHost, "agent-1", "store", QJsonObject{}, false);
    click(child("tab_2"));
    const auto shown = [&](const char* name) { return child(QString::fromLatin1(name)) && child(QString::fromLatin1(name))->isVisible(); };
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return shown("createButton"); }, 2000));
    EXPECT_FALSE(shown("severalAgents"));
    EXPECT_TRUE(shown("topics"));
    click(child("createButton"));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return placed.instance->getAgentIO(IOType::OUTPUT, QStringLiteral("topic")) != nullptr; }, 2000));
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-one-agent"))));

    placed.instance->createRunningAgentInfo(
        &recorder, &runningHost, "agent-2", "store",
        QJsonObject{{"name", "store"}, {"family", ReservedAgentAndToolFamilies::RECORDER_MOCK_AGENT}}, false);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return shown("severalAgents"); }, 2000));
    EXPECT_FALSE(shown("createButton"));
    EXPECT_EQ(child("severalAgents")->property("text").toString(), QStringLiteral("Topics configuration available only for one instance"));
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-beside-replay"))));
}

// A topic's name field shows the topic's name in every state a person meets: focused to be named
// just after "Add a topic", clicked again, and after a run of the store, in which the field is
// disabled (it used to show empty with "Name is mandatory" once it took the focus), the name
// white on the palette while it can be edited.
TEST_F(AgentClassPalettes, TopicNameShownInEveryState)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    show(plugin(TOPICPLUG_FILE), placed.instance);
    click(child("tab_2"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("createButton")->isVisible(); }, 2000));
    click(child("createButton"));
    QQuickItem* field = inRow(0, "nameField");
    ASSERT_TRUE(field);
    SystemViewIO* output = placed.instance->getAgentIO(IOType::OUTPUT, QStringLiteral("topic"));
    ASSERT_TRUE(output);
    Host runningHost(QStringLiteral("127.0.0.9"), QStringLiteral("bench-host"));
    Peer peer(&runningHost, "peer-uuid", "127.0.0.9:5000", "ombTopic --name store", "v1", "4.0", nullptr);
    RunningAgentInfo* running = nullptr;
    const struct
    {
        const char* state;
        std::function<void()> reach;
        bool focused;
        bool editable;
    } states[] = {
        {"just added", [] {}, true, true},
        {"clicked again", [&] { click(field); }, true, true},
        {"store running",
         [&] {
             running = placed.instance->createRunningAgentInfo(&peer, &runningHost, "agent-1", "store", QJsonObject{}, false);
             output->setisInRunningInstance(true);
         },
         false, false},
        {"store stopped",
         [&] {
             output->setisInRunningInstance(false);
             placed.instance->deleteRunningAgentInfo(running);
         },
         false, true},
        {"clicked after the run", [&] { click(field); }, true, true},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        s.reach();
        QTest::qWait(30);
        EXPECT_EQ(field->hasActiveFocus(), s.focused);
        // A topic of the running store is disabled (not merely read only).
        EXPECT_EQ(field->isEnabled(), s.editable);
        EXPECT_FALSE(field->property("readOnly").toBool());
        if (s.editable) {
            // The name reads white on the palette.
            EXPECT_GT(lightest(grab(QStringLiteral("topic-palette-name")), field), 220);
        }
        EXPECT_EQ(field->property("text").toString(), QStringLiteral("topic"));
        EXPECT_EQ(field->property("problem").toString(), QString());
        QObject* message = qvariant_cast<QObject*>(field->property("errorMessage"));
        ASSERT_TRUE(message);
        EXPECT_FALSE(message->property("visible").toBool());
        if (&s == states) {
            EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-focused"))));
        }
        if (!s.editable) {
            EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-running-topics"))));
        }
    }
    EXPECT_EQ(topicsOption(placed.config), "--topics topic INTEGER");

    // The palette's other fields keep their text when clicked into as well.
    placed.instance->setcomment(QStringLiteral("kept topics"));
    placed.call("updateIsCassandraActivated", true);
    placed.call("updateBrokerEndpoint", QStringLiteral("127.0.0.1:9042"));
    const struct
    {
        const char* tab;
        const char* field;
        QString text;
    } fields[] = {{"tab_0", "commentField", QStringLiteral("kept topics")},
                  {"tab_1", "brokerInput", QStringLiteral("127.0.0.1:9042")}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        click(child(f.tab));
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child(f.field)->isVisible(); }, 2000));
        QTest::qWait(30);
        click(child(f.field));
        EXPECT_TRUE(child(f.field)->hasActiveFocus());
        EXPECT_EQ(child(f.field)->property("text").toString(), f.text);
    }
}

// A palette in the editor's palette window: the window takes the palette's own size and is resized
// by its corner within the palette's limits (the store's page fits in the smallest), and a double
// click on the corner gives back the palette's own size.
TEST_F(AgentClassPalettes, PaletteResizedByItsWindowsCorner)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    showFramed(plugin(TOPICPLUG_FILE), placed.instance);
    QQuickItem* frame = child("paletteWindow");
    QQuickItem* scroller = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return (scroller = child("pagesScroller")) != nullptr; }, 2000));
    QQuickItem* palette = child("paletteContainer");
    ASSERT_TRUE(frame && palette);
    const qreal header = frame->property("headerHeight").toReal();
    const QSizeF own(frame->width(), frame->height());
    // A class instance's palette is at least 310 by 300, also where its page needs less.
    const qreal least = palette->property("minimumHeight").toReal();
    EXPECT_EQ(least, 300);
    EXPECT_EQ(own, QSizeF(340, header + std::max(least, palette->implicitHeight()))) << "the palette's own size";
    EXPECT_FALSE(scroller->property("interactive").toBool()) << "the pages fit";
    QQuickItem* grip = child("popupResizeGrip");
    ASSERT_TRUE(grip);
    const auto corner = [&] { return grip->mapToScene(QPointF(grip->width() / 2, grip->height() / 2)).toPoint(); };
    const auto drag = [&](QPoint by) {
        const QPoint from = corner();
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window.get(), from + by * step / 4);
        QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, from + by);
        QTest::qWait(30);
    };
    const struct
    {
        const char* gesture;
        QPoint by;
        QSizeF expected;
        bool scrolls;
    } gestures[] = {
        {"right and down", QPoint(100, 60), QSizeF(own.width() + 100, own.height() + 60), false},
        {"past the limits", QPoint(-2000, -3000), QSizeF(310, header + 300), false},
        {"back out", QPoint(40, 50), QSizeF(350, header + 350), false},
        {"past the largest", QPoint(3000, 3000), QSizeF(900, header + 1200), false},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.gesture);
        drag(g.by);
        EXPECT_EQ(QSizeF(frame->width(), frame->height()), g.expected);
        EXPECT_EQ(scroller->property("interactive").toBool(), g.scrolls);
        EXPECT_EQ(scroller->width(), frame->width());
        if (g.scrolls) {
            EXPECT_EQ(palette->height(), g.expected.height() - header) << "the palette fills its window";
        }
    }
    drag(QPoint(-2000, -3000));
    drag(QPoint(40, 50));
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-resized"))));
    QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, corner());
    QTest::qWait(30);
    EXPECT_EQ(QSizeF(frame->width(), frame->height()), own);
}

// The command lines of a topic store per host: the run button shows while the editor is on the
// network (not here) and the close button while the store is stopped; closing forgets the line. A
// long line is laid out word by word inside the palette, clear of the button.
TEST_F(AgentClassPalettes, TopicStoreCommandLinesPerHost)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    show(plugin(TOPICPLUG_FILE), placed.instance);
    ASSERT_TRUE(lineChild("closeButton"));
    EXPECT_FALSE(child("runButton")->isVisible()) << "the editor is not on the network";
    EXPECT_TRUE(lineChild("closeButton")->isVisible());
    EXPECT_TRUE(child("commandLine")->property("text").toString().contains("--name store"));
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-agents"))));
    // At every width the palette takes, a long line goes on between its words, each word whole
    // (or elided, whole in its tooltip) and clear of the close button, which lies inside.
    placed.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo()->updateEncounteredAgentInfoCommandLine(
        placed.config->agentInfo(),
        placed.config->agentInfo()->commandLine()
            + QStringLiteral(" --topics \"speed DOUBLE altitude DOUBLE heading DOUBLE\" --cassandra 127.0.0.1:9042"));
    for (const qreal width : {340.0, 310.0, 480.0}) {
        SCOPED_TRACE(width);
        window->rootObject()->setWidth(width);
        QTest::qWait(50);
        const QImage picture = grab(QStringLiteral("topic-palette-agents-%1").arg(int(width)));
        EXPECT_TRUE(drawn(picture));
        const QRectF palette = sceneRect(window->rootObject());
        QQuickItem* close = lineChild("closeButton");
        ASSERT_TRUE(close);
        EXPECT_TRUE(palette.contains(sceneRect(close))) << "the close button lies inside the palette";
        QStringList words;
        QList<QQuickItem*> items;
        for (QQuickItem* item : child("commandLine")->childItems())
            if (item->objectName() == QLatin1String("commandLineWord") && item->isVisible())
                items << item;
        std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        qreal top = -1;
        int rows = 0;
        for (QQuickItem* item : items) {
            const QString text = item->property("text").toString();
            words << text;
            const QRectF r = sceneRect(item);
            EXPECT_LE(r.right(), sceneRect(close).left()) << qPrintable(text);
            EXPECT_GE(r.left(), palette.left()) << qPrintable(text);
            // Only an argument without blanks is ever elided (its tooltip shows it whole).
            if (item->property("truncated").toBool()) {
                EXPECT_FALSE(text.contains(QLatin1Char(' '))) << qPrintable(text);
            }
            if (item->y() != top) {
                top = item->y();
                ++rows;
            }
        }
        EXPECT_EQ(words.join(QLatin1Char(' ')), child("commandLine")->property("text").toString());
        EXPECT_TRUE(words.contains(QStringLiteral("\"speed DOUBLE altitude DOUBLE heading DOUBLE\"")))
            << "a quoted argument stays one word";
        EXPECT_GT(rows, 1);
    }
    window->rootObject()->setWidth(340);
    EncounteredAgentsOnHost* host = placed.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->agents().size(), 1);

    // A running agent is listed with its host; STOP asks for it to stop; the close button hides.
    EXPECT_FALSE(child("running")->isVisible());
    Host runningHost(QStringLiteral("127.0.0.9"), QStringLiteral("bench-host"));
    Peer peer(&runningHost, "peer-uuid", "127.0.0.9:5000", "ombTopic --name store", "v1", "4.0", nullptr);
    RunningAgentInfo* running =
        placed.instance->createRunningAgentInfo(&peer, &runningHost, "agent-1", "store", QJsonObject{}, false);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("running")->isVisible(); }, 2000));
    EXPECT_TRUE(child("runningHost")->property("text").toString().contains("127.0.0.9"));
    EXPECT_FALSE(child("standInLabel")->isVisible());
    EXPECT_FALSE(lineChild("closeButton")->isVisible()) << "a running store keeps its lines";
    EXPECT_EQ(window->rootObject()->property("tabTitles").toStringList().value(1), QStringLiteral("AGENTS (1)"));
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-running"))));
    QSignalSpy stops(placed.instance, &SystemViewClassInstance::stopAgentRequested);
    click(child("stopButton"));
    ASSERT_EQ(stops.count(), 1);
    EXPECT_EQ(stops.at(0).at(0).value<RunningAgentInfo*>(), running);
    placed.instance->deleteRunningAgentInfo(running);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return lineChild("closeButton")->isVisible(); }, 2000));

    // The store replayed by a recorder is listed as replayed, without STOP: the order would end
    // the recorder.
    RunningAgentInfo* replayed = placed.instance->createRunningAgentInfo(
        &peer, &runningHost, "agent-3", "store",
        QJsonObject{{"name", "store"}, {"family", ReservedAgentAndToolFamilies::RECORDER_MOCK_AGENT}}, false);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("running")->isVisible(); }, 2000));
    EXPECT_TRUE(child("runningHost")->isVisible());
    EXPECT_FALSE(child("stopButton")->isVisible());
    EXPECT_TRUE(child("standInLabel")->isVisible());
    EXPECT_EQ(child("standInLabel")->property("text").toString(), QStringLiteral("Replayed by a recorder"));
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-replayed"))));
    placed.instance->deleteRunningAgentInfo(replayed);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !child("running")->isVisible(); }, 2000));

    // An agent whose definition differs from the class: said, with the ways out of the conflict.
    ConflictingRunningAgentInfo* conflicting = placed.instance->createConflictingRunningAgentInfo(
        &peer, &runningHost, "agent-2", "store", QJsonObject{}, false, nullptr, false);
    ASSERT_TRUE(conflicting);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("conflictText") && child("conflictText")->isVisible(); }, 2000));
    for (const char* button : {"changeClassButton", "detachButton"})
        EXPECT_TRUE(child(QString::fromLatin1(button)) && child(QString::fromLatin1(button))->isVisible()) << button;
    // CONFLICTS while the instance keeps differences of the agent from its class to list.
    ASSERT_TRUE(child("openConflictsButton"));
    EXPECT_FALSE(child("openConflictsButton")->isVisible()) << "nothing to list";
    placed.instance->registerConflicts(QStringLiteral("agent-2"), {new VersionConflict(nullptr)});
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("openConflictsButton")->isVisible(); }, 2000));
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-conflicting"))));
    placed.instance->deleteRunningAgentInfo(conflicting);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !child("running")->isVisible(); }, 2000));

    click(lineChild("closeButton"));
    QTest::qWait(30);
    // The editor's machine gets a new default line back at once (as the framework does for the
    // record of its own machine).
    EncounteredAgentsOnHost* after = placed.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->agents().size(), 1);
}

// A palette is as high as the largest of its pages: the information page as it is, each of the
// member's pages 30 px more, except the MQTT bridge's, whose three pages count as they are.
TEST_F(AgentClassPalettes, PaletteHeightIsItsTallestPage)
{
    const struct
    {
        const char* file;
        int margin;
    } cases[] = {{TOPICPLUG_FILE, 30}, {MQTTPLUG_FILE, 0}, {KAFKAPLUG_FILE, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Placed placed(plugin(c.file), "sized");
        show(plugin(c.file), placed.instance);
        auto* body = window->rootObject()->property("body").value<QQuickItem*>();
        ASSERT_TRUE(body);
        QTest::qWait(50);
        qreal tallest = 0;
        const QList<QQuickItem*> pages = body->childItems();
        for (qsizetype i = 0; i < pages.size(); ++i)
            tallest = std::max(tallest, pages.at(i)->implicitHeight() + (i > 0 ? c.margin : 0));
        EXPECT_GE(pages.size(), 2);
        EXPECT_EQ(window->rootObject()->property("contentHeight").toReal(), tallest);
        window.reset();
    }
}

// Escape cancels what is being typed, in the MQTT bridge's options (the broker, the login, the TLS
// files) and in a topic's name (topic store and MQTT bridge): the command line, the document and
// the field keep what they had, and the Escape is the field's (the view closes the palette on an
// Escape left to it, and the field would leave with what was typed). Typing then Return still
// commits. The X server's own mouse and keyboard, in the palette's frame.
TEST_F(AgentClassPalettes, EscapeCancelsWhatIsTyped)
{
    if (!X11TestInput::open())
        GTEST_SKIP() << "needs the X server's test extension";
    const auto typeOver = [&](QQuickItem* field, const QString& text, const QString& key) {
        press(field);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return field->hasActiveFocus(); }, 2000));
        X11TestInput::key(QStringLiteral("a"), {QStringLiteral("Control_L")});
        X11TestInput::type(text);
        X11TestInput::key(key);
        X11TestInput::sync();
        QTest::qWait(150);
    };
    const auto escapesLeft = [&] { return window->rootObject()->property("escapesLeft").toInt(); };

    {
        Placed placed(plugin(MQTTPLUG_FILE), "bridge");
        placed.call("updateBrokerEndpoint", QStringLiteral("tcp://127.0.0.1:1883"));
        placed.call("updateUseLogin", true);
        placed.call("updateUsername", QStringLiteral("me"));
        placed.call("updatePassword", QStringLiteral("secret"));
        placed.call("updateisBrokerSecurityActivated", true);
        placed.call("updateKeyStoreFilePath", QStringLiteral("/certs/client.pem"));
        placed.call("updatePrivateKeyFilePath", QStringLiteral("/certs/key.pem"));
        placed.call("updateTrustStorePath", QStringLiteral("/certs/ca.pem"));
        showFramed(plugin(MQTTPLUG_FILE), placed.instance);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        press(child(QStringLiteral("tab_1")));
        const struct
        {
            const char* field;
            const char* shown; // what the field shows before and after ("" for the password)
        } fields[] = {{"brokerInput", "tcp://127.0.0.1:1883"}, {"usernameInput", "me"},
                      {"passwordInput", nullptr},                {"keyStoreInput", "/certs/client.pem"},
                      {"privateKeyInput", "/certs/key.pem"},     {"trustStoreInput", "/certs/ca.pem"}};
        for (const auto& f : fields) {
            SCOPED_TRACE(f.field);
            QQuickItem* field = child(QString::fromLatin1(f.field));
            ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return (field = child(QString::fromLatin1(f.field))) && field->isVisible(); }, 2000));
            const QString line = placed.config->commandLine();
            const QString before = field->property("text").toString();
            if (f.shown) {
                EXPECT_EQ(before, QString::fromLatin1(f.shown));
            }
            typeOver(field, QStringLiteral("typed"), QStringLiteral("Escape"));
            EXPECT_EQ(placed.config->commandLine(), line) << "Escape applied the typed value";
            EXPECT_FALSE(field->hasActiveFocus());
            EXPECT_EQ(field->property("text").toString(), before);
            EXPECT_EQ(escapesLeft(), 0) << "the Escape reached the view";
        }
        EXPECT_TRUE(drawn(grab(QStringLiteral("mqtt-palette-escape"))));
        // Typed and confirmed, a value is written.
        typeOver(child(QStringLiteral("brokerInput")), QStringLiteral("tcp://127.0.0.1:1884"), QStringLiteral("Return"));
        EXPECT_TRUE(placed.config->commandLine().contains(QStringLiteral("tcp://127.0.0.1:1884")));
        window.reset();
    }

    const struct
    {
        const char* file;
        const char* topic;
    } stores[] = {{TOPICPLUG_FILE, "topic"}, {MQTTPLUG_FILE, "/topic"}};
    for (const auto& c : stores) {
        SCOPED_TRACE(c.file);
        Placed placed(plugin(c.file), "store");
        ASSERT_TRUE(QMetaObject::invokeMethod(placed.controller, "createTopic"));
        SystemViewIO* output = placed.instance->getAgentIO(IOType::OUTPUT, QString::fromLatin1(c.topic));
        ASSERT_TRUE(output);
        const qsizetype steps = UndoRedo::instance()->count();
        showFramed(plugin(c.file), placed.instance);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        press(child(QStringLiteral("tab_2")));
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return inRow(0, "nameField") && inRow(0, "nameField")->isVisible(); }, 2000));
        QQuickItem* field = inRow(0, "nameField");
        typeOver(field, QStringLiteral("renamed"), QStringLiteral("Escape"));
        EXPECT_EQ(output->name(), QString::fromLatin1(c.topic)) << "Escape renamed the topic";
        EXPECT_EQ(UndoRedo::instance()->count(), steps);
        EXPECT_EQ(field->property("text").toString(), QString::fromLatin1(c.topic));
        EXPECT_EQ(escapesLeft(), 0) << "the Escape reached the view";
        EXPECT_TRUE(drawn(grab(QFileInfo(QString::fromLatin1(c.file)).baseName() + QStringLiteral("-topic-escape"))));
        typeOver(field, QStringLiteral("renamed"), QStringLiteral("Return"));
        EXPECT_EQ(output->name(), QStringLiteral("renamed"));
        // A name in use is refused with its reason while typed, and confirmed it takes the first
        // free suffix.
        ASSERT_TRUE(QMetaObject::invokeMethod(placed.controller, "createTopic"));
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return inRow(1, "nameField") && inRow(1, "nameField")->isVisible(); }, 2000));
        QQuickItem* second = inRow(1, "nameField");
        typeOver(second, QStringLiteral("renamed"), QStringLiteral("End"));
        EXPECT_FALSE(second->property("acceptInput").toBool());
        EXPECT_EQ(qvariant_cast<QObject*>(second->property("errorMessage"))->property("text").toString(),
                  QStringLiteral("This name is already used"));
        X11TestInput::key(QStringLiteral("Return"));
        X11TestInput::sync();
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return placed.instance->getAgentIO(IOType::OUTPUT, QStringLiteral("renamed_1")) != nullptr; }, 2000))
            << placed.agentIOs().toStdString();
        // An IO name holds no tab or line break: a text holding one is not taken.
        press(second);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return second->hasActiveFocus(); }, 2000));
        QGuiApplication::clipboard()->setText(QStringLiteral("sp\teed"));
        X11TestInput::key(QStringLiteral("a"), {QStringLiteral("Control_L")});
        X11TestInput::key(QStringLiteral("v"), {QStringLiteral("Control_L")});
        X11TestInput::sync();
        QTest::qWait(100);
        EXPECT_FALSE(second->property("text").toString().contains(QLatin1Char('\t')));
        X11TestInput::key(QStringLiteral("Escape"));
        X11TestInput::sync();
        window.reset();
    }
}

// The MQTT bridge's palette: broker, login and the three TLS files typed or chosen in the file
// dialog reach the stored command line; the shown line masks the password and the key files.
TEST_F(AgentClassPalettes, MqttConfigurationFromThePalette)
{
    Placed placed(plugin(MQTTPLUG_FILE), "bridge");
    show(plugin(MQTTPLUG_FILE), placed.instance);
    const auto option = [&](const char* name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        const QStringList words = QProcess::splitCommand(placed.config->commandLine());
        const qsizetype at = words.lastIndexOf(QString::fromLatin1(name));
        return at < 0 ? QString() : words.value(at + 1);
    };
    type(child("brokerInput"), QStringLiteral("127.0.0.1:1883"));
    EXPECT_EQ(option("--broker"), QStringLiteral("127.0.0.1:1883"));

    EXPECT_FALSE(child("username")->isVisible());
    click(child("loginBox"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("username")->isVisible(); }, 2000));
    type(child("usernameInput"), QStringLiteral("me"));
    type(child("passwordInput"), QStringLiteral("hunter2"));
    EXPECT_EQ(option("--username"), QStringLiteral("me"));
    EXPECT_EQ(option("--password"), QStringLiteral("hunter2")) << "the agent needs the password itself";
    EXPECT_NE(child("passwordInput")->property("displayText").toString(), QStringLiteral("hunter2"));

    click(child("tlsBox"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("trustStore")->isVisible(); }, 2000));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString paths[] = {dir.filePath("client.pem"), dir.filePath("client key.pem"), dir.filePath("ca.pem")};
    for (const QString& path : paths) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    type(child("keyStoreInput"), paths[0]);
    type(child("privateKeyInput"), paths[1]);
    // The authority chosen in the file dialog: its name typed there and accepted.
    EXPECT_TRUE(chooseInDialog(child("trustStoreChooser"), paths[2], [&] { return !option("--trust_store").isEmpty(); }));
    // The choosers show the folder glyph of the editor's icon font.
    for (const char* chooser : {"keyStoreChooser", "privateKeyChooser", "trustStoreChooser"})
        EXPECT_EQ(child(chooser)->property("text").toString(), QString(QChar(0xE80F))) << chooser;
    EXPECT_EQ(option("--key_store"), paths[0]);
    EXPECT_EQ(option("--private_key"), paths[1]);
    EXPECT_EQ(option("--trust_store"), paths[2]);

    // The topics, a tab away.
    click(child("tab_2"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("createButton")->isVisible(); }, 2000));
    click(child("createButton"));
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("sensors/temp"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(placed.agentIOs(), QStringLiteral("in sensors/temp:STRING, out sensors/temp:STRING"));
    EXPECT_EQ(option("--topics"), QStringLiteral("sensors/temp"));
    EXPECT_FALSE(child("typeBox")->isVisible()) << "the bridge relays strings";
    EXPECT_TRUE(drawn(grab(QStringLiteral("mqtt-palette-topics"))));

    click(child("tab_1"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("commandLine")->isVisible(); }, 2000));
    const QString shown = child("commandLine")->property("text").toString();
    EXPECT_FALSE(shown.contains("hunter2")) << qPrintable(shown);
    EXPECT_FALSE(shown.contains("client.pem")) << qPrintable(shown);
    EXPECT_FALSE(shown.contains("client key.pem")) << qPrintable(shown);
    EXPECT_TRUE(shown.contains("--password ****")) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(paths[2])) << "the authority is no secret";
    EXPECT_TRUE(drawn(grab(QStringLiteral("mqtt-palette"))));

    // The topic's steps (named, added) undone exactly; the options stay.
    UndoRedo::instance()->undo();
    EXPECT_EQ(placed.agentIOs().toStdString(), "in /topic:STRING, out /topic:STRING");
    EXPECT_EQ(option("--topics").toStdString(), "/topic");
    UndoRedo::instance()->undo();
    EXPECT_EQ(placed.agentIOs().toStdString(), "");
    EXPECT_EQ(option("--topics").toStdString(), "");
    EXPECT_EQ(option("--trust_store"), paths[2]);
}

// The gateways' palettes: the Kafka brokers typed, Zenoh's catch-all ticked, each seen in the
// stored command line and in the line the palette shows.
TEST_F(AgentClassPalettes, GatewayOptionsFromThePalettes)
{
    const struct
    {
        const char* file;
        const char* control;
        QString typed; // empty: the control is a box, clicked
        QString expected;
    } cases[] = {
        {KAFKAPLUG_FILE, "brokerInput", QStringLiteral("127.0.0.1:9092,127.0.0.2:9092"),
         QStringLiteral("--brokers 127.0.0.1:9092,127.0.0.2:9092")},
        {ZENOHPLUG_FILE, "catchallBox", QString(), QStringLiteral("--catchall")},
    };
    for (const auto& c : cases) {
        Placed placed(plugin(c.file), "gateway");
        show(plugin(c.file), placed.instance);
        ASSERT_FALSE(placed.config->commandLine().contains(c.expected)) << c.file;
        if (c.typed.isEmpty())
            click(child(QString::fromLatin1(c.control)));
        else
            type(child(QString::fromLatin1(c.control)), c.typed);
        EXPECT_TRUE(placed.config->commandLine().contains(c.expected)) << placed.config->commandLine().toStdString();
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil(
            [&] { return child(QStringLiteral("commandLine"))->property("text").toString().contains(c.expected); }, 2000))
            << c.file;
        EXPECT_TRUE(drawn(grab(QFileInfo(QString::fromLatin1(c.file)).baseName() + QStringLiteral("-palette"))));
        if (!c.typed.isEmpty()) {
            // An edit cancelled with Escape leaves the line alone.
            const QString before = placed.config->commandLine();
            type(child(QString::fromLatin1(c.control)), QStringLiteral("cancelled:1"), false);
            QTest::keyClick(window.get(), Qt::Key_Escape);
            QTest::qWait(20);
            EXPECT_FALSE(child(QString::fromLatin1(c.control))->hasActiveFocus()) << "Escape leaves the field";
            EXPECT_EQ(placed.config->commandLine(), before);
        }
        window.reset();
    }
}

// The Kafka gateway's palette as the editor frames it: the broker endpoint is a block 50 high, inset
// by 6 on both sides, its label 16 high with the field 4 below it; the palette holds it, with the
// certificate inputs closed and open: its title shows whole above the tabs, the options follow the
// block without covering it, and the pages fit without scrolling.
TEST_F(AgentClassPalettes, KafkaBrokerBlockHeldByThePalette)
{
    Placed placed(plugin(KAFKAPLUG_FILE), "gateway");
    placed.call("updateBrokerEndpoint", QStringLiteral("127.0.0.1:9092"));
    showFramed(plugin(KAFKAPLUG_FILE), placed.instance);
    QQuickItem* block = nullptr;
    // (shown: the palette opens on the command lines)
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return (block = child("broker")) && block->isVisible(); }, 2000));
    for (const bool secured : {false, true}) {
        SCOPED_TRACE(secured ? "certificate inputs open" : "certificate inputs closed");
        if (secured) {
            click(child("securityBox"));
            ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return placed.config->isRuvideviSecurityActivated(); }, 2000));
            QTest::qWait(100); // (the block of the inputs opens)
        }
        const QImage image = grab(QStringLiteral("kafka-palette%1").arg(secured ? "-secured" : ""));
        EXPECT_TRUE(drawn(image));

        QQuickItem* page = block->parentItem();
        QQuickItem* label = block->childItems().value(0);
        QQuickItem* field = child("brokerInput");
        ASSERT_TRUE(page && label && field);
        EXPECT_EQ(block->height(), 50);
        EXPECT_EQ(block->x(), 6);
        EXPECT_EQ(block->width(), page->width() - 12);
        EXPECT_EQ(QRectF(label->position(), label->size()), QRectF(0, 0, block->width(), 16));
        EXPECT_EQ(field->mapRectToItem(block, QRectF(QPointF(), field->size())), QRectF(0, 20, block->width(), 24));
        EXPECT_GE(sceneRect(child("verboseBox")).top(), sceneRect(block).bottom()) << "the options follow the block";

        // The title, whole inside the palette's window and above its tabs, is drawn (white on the dark palette).
        QQuickItem* title = child("paletteTitle");
        ASSERT_TRUE(title);
        EXPECT_TRUE(sceneRect(child("paletteWindow")).contains(sceneRect(title)));
        EXPECT_LE(sceneRect(title).bottom(), sceneRect(child("tab_0")).top());
        EXPECT_FALSE(title->property("truncated").toBool());
        EXPECT_GE(lightest(image, title), 230);
        QQuickItem* scroller = child("pagesScroller");
        EXPECT_FALSE(scroller->property("interactive").toBool()) << "the pages fit";
        EXPECT_EQ(scroller->property("contentY").toReal(), 0);
        EXPECT_LE(sceneRect(page).bottom(), sceneRect(scroller).bottom()) << "the palette holds its page";
    }
}

// "Ruvidevi security" in each member's palette: the box opens the two certificate inputs, which
// tell what to choose while empty; while the editor's own network security is missing, the warning
// image shows beside the box (its tooltip says so): for the topic store and the MQTT bridge while
// the editor's security is not activated, for the gateways while it is not configured (activated
// with its certificates).
TEST_F(AgentClassPalettes, SecurityWarningAndCertificateInputs)
{
    NetworkConfiguration* network = NetworkConfiguration::instance();
    const struct
    {
        const char* file;
        bool followsActivation; // else the configured security
    } cases[] = {{TOPICPLUG_FILE, true}, {MQTTPLUG_FILE, true}, {KAFKAPLUG_FILE, false}, {ZENOHPLUG_FILE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        network->setisRuvideviSecurityActivated(false);
        Placed placed(plugin(c.file), "secured");
        show(plugin(c.file), placed.instance);
        QQuickItem* box = child("securityBox");
        ASSERT_TRUE(box && box->isVisible());
        click(box);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("certificates")->isVisible(); }, 2000));
        EXPECT_EQ(child("privateCertificateInput")->property("placeholderText").toString(), QStringLiteral("Choose a certificate..."));
        EXPECT_EQ(child("publicCertificatesInput")->property("placeholderText").toString(),
                  QStringLiteral("Choose certificates directory..."));
        QQuickItem* warning = child("securityWarning");
        ASSERT_TRUE(warning);
        EXPECT_EQ(warning->property("source").toUrl(), QUrl(QStringLiteral("qrc:/resources/svg/icon/warning.svg")));
        EXPECT_EQ(warning->width(), 16);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return warning->opacity() == 1.0; }, 2000));
        const QImage image = grab(QFileInfo(QString::fromUtf8(c.file)).baseName() + QStringLiteral("-security-warning"));
        const QRect area = sceneRect(warning).toAlignedRect().intersected(image.rect());
        int orange = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                orange += pixel.red() > 200 && pixel.green() > 100 && pixel.green() < 180 && pixel.blue() < 60;
            }
        EXPECT_GT(orange, 40) << "the orange triangle";
        // The editor's security activated, without its certificates.
        network->setisRuvideviSecurityActivated(true);
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return (warning->opacity() == 0.0) == c.followsActivation; }, 2000));
        QTest::qWait(200);
        EXPECT_EQ(warning->opacity() == 0.0, c.followsActivation);
        window.reset();
    }
    network->setisRuvideviSecurityActivated(false);
}

// The warning's tooltip, "Arbelo security is not configured", opens 300 ms after the pointer comes
// to rest on the image, at the image's left (6 px from it) and centred on it. The Kafka gateway's
// palette in its frame (the members share the options), the X server's own mouse.
TEST_F(AgentClassPalettes, SecurityWarningTooltipAtTheImagesLeft)
{
    if (!X11TestInput::open())
        GTEST_SKIP() << "needs the X server's test extension";
    NetworkConfiguration::instance()->setisRuvideviSecurityActivated(false);
    Placed placed(plugin(KAFKAPLUG_FILE), "gateway");
    showFramed(plugin(KAFKAPLUG_FILE), placed.instance);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto moveOnto = [&](QQuickItem* item) {
        const QPoint at = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        X11TestInput::moveTo(at.x(), at.y());
        X11TestInput::sync();
    };
    QQuickItem* box = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return (box = child("securityBox")) && box->isVisible(); }, 2000));
    moveOnto(box);
    X11TestInput::press();
    X11TestInput::release();
    X11TestInput::sync();
    QQuickItem* warning = child("securityWarning");
    ASSERT_TRUE(warning);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return warning->opacity() == 1.0; }, 2000));
    moveOnto(warning);
    QObject* tooltip = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        tooltip = window->engine()->property("__private__ZkSharedTooltip").value<QObject*>();
        return tooltip && tooltip->property("isOpened").toBool();
    }, 3000));
    EXPECT_EQ(tooltip->property("text").toString(), QStringLiteral("Arbelo security is not configured"));
    const QRectF image = sceneRect(warning);
    const QRectF tip(tooltip->property("x").toReal(), tooltip->property("y").toReal(), tooltip->property("width").toReal(),
                     tooltip->property("height").toReal());
    EXPECT_NEAR(tip.right(), image.left() - 6, 1.0) << "at the image's left, 6 px from it";
    EXPECT_NEAR(tip.center().y(), image.center().y(), 1.0) << "centred on the image";
    EXPECT_TRUE(drawn(grab(QStringLiteral("kafka-security-warning-tooltip"))));
}

// RUN on a gateway whose program is absent starts nothing and the palette says which program is
// missing, where (the editor counted as on the network so that RUN shows).
TEST_F(AgentClassPalettes, RunWithoutItsProgramSaysWhichIsMissing)
{
    QTemporaryDir agents;
    ASSERT_TRUE(agents.isValid());
    SystemViewInternalAgentController::setTrustedAgentsFolder(agents.path());
    const struct
    {
        const char* file;
        const char* method;
        QVariant value;
    } cases[] = {
        {KAFKAPLUG_FILE, "updateBrokerEndpoint", QString("127.0.0.1:9092")},
        {ZENOHPLUG_FILE, "markCatchall", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Placed placed(plugin(c.file), "gateway");
        placed.call(c.method, c.value);
        const QString program = placed.controller->defaultExecutablePath();
        ASSERT_FALSE(QFile::exists(program));
        NetworkConfiguration::instance()->setisConnected(true);
        show(plugin(c.file), placed.instance);
        click(child(QStringLiteral("tab_1")));
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child(QStringLiteral("runButton"))->isVisible(); }, 2000));
        EXPECT_FALSE(child(QStringLiteral("startError"))->isVisible());
        click(child(QStringLiteral("runButton")));
        QQuickItem* said = child(QStringLiteral("startError"));
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return said->isVisible(); }, 2000));
        EXPECT_EQ(said->property("text").toString(), program + QStringLiteral(" is missing"));
        EXPECT_FALSE(placed.instance->agentIsRunning());
        EXPECT_TRUE(drawn(grab(QFileInfo(QString::fromLatin1(c.file)).baseName() + QStringLiteral("-missing-program"))));
        NetworkConfiguration::instance()->setisConnected(false);
        window.reset();
    }
}

// Every member's instance is drawn in a view with the framework's look of class instances without
// trigger points or children: the look paints the body, header and texts, and each IO name of the
// columns the member shows is an item beside its connection point, drawn once (the painted look
// leaves the names out); the columns the member leaves out have neither points nor names.
TEST_F(AgentClassPalettes, InstancesDrawnWithTheFrameworkClassLook)
{
    const struct
    {
        const char* file;
        QUrl item;
        // Class inputs, agent inputs, class outputs, agent outputs.
        bool shows[4];
    } cases[] = {
        {TOPICPLUG_FILE, QUrl("qrc:/qml/Topic/TopicSystemViewItem.qml"), {true, true, true, true}},
        {MQTTPLUG_FILE, QUrl("qrc:/qml/Mqtt/MqttSystemViewItem.qml"), {true, true, true, true}},
        {FMIPLUG_FILE, QUrl("qrc:/qml/FMI/FMISystemViewItem.qml"), {true, true, true, true}},
        {KAFKAPLUG_FILE, QUrl("qrc:/qml/Kafka/KafkaSystemViewItem.qml"), {true, true, true, true}},
        {ZENOHPLUG_FILE, QUrl("qrc:/qml/Zenoh/ZenohSystemViewItem.qml"), {true, true, true, true}},
        // It takes no links on its inputs, so shows none, not even those a running recorder declares.
        {RECORDERAGENTPLUG_FILE, QUrl("qrc:/qml/RecorderAgent/RecorderSystemViewItem.qml"), {false, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Placed placed(plugin(c.file), "look");
        EXPECT_EQ(plugin(c.file)->systemViewItemUrl(), c.item);
        // An agent input and output beside the class's IOs; room for every row.
        for (auto type : {IOType::INPUT, IOType::OUTPUT})
            placed.instance->addAgentIO(placed.instance->createAgentIO(type, "extra", IOValueType::DOUBLE), -1);
        placed.instance->setsize(320, 220);
        window = PluginWindowTest::show(c.item, placed.instance);
        ASSERT_EQ(window->status(), QQuickView::Ready);
        QQuickItem* root = window->rootObject();
        root->setSize(QSizeF(placed.instance->width(), placed.instance->height()));
        window->resize(int(placed.instance->width()), int(placed.instance->height()));
        const QImage picture = grab(QFileInfo(QString::fromLatin1(c.file)).baseName() + QStringLiteral("-item"));
        EXPECT_TRUE(drawn(picture));
        // The framework's look: its own IO columns, no trigger points, no children.
        EXPECT_TRUE(root->property("hostsIOs").toBool());
        EXPECT_FALSE(root->property("showsTriggers").toBool());
        EXPECT_FALSE(root->property("showsChildren").toBool());
        const char* columns[] = {"showClassInputs", "showAgentInputs", "showClassOutputs", "showAgentOutputs"};
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(root->property(columns[column]).toBool(), c.shows[column]) << columns[column];
        auto* painter = qobject_cast<QQuickItem*>(root->property("backgroundItem").value<QObject*>());
        ASSERT_TRUE(painter);
        EXPECT_EQ(QByteArray(painter->metaObject()->className()), QByteArray("SystemViewInstancePainter"));
        EXPECT_EQ(painter->property("instance").value<QObject*>(), placed.instance);
        EXPECT_FALSE(painter->property("paintIOLabels").toBool()) << "the names are items, not painted too";

        // Each IO's name: one item where its column is shown, on the row of its connection point
        // (an input's name right of the point, an output's left of it), none where it is left out.
        struct Shown
        {
            QString name;
            bool input;
            bool shown;
        };
        QList<Shown> ios = {{"extra", true, c.shows[1]}, {"extra", false, c.shows[3]}};
        for (IO* io : plugin(c.file)->classObject()->getInputs())
            ios.append({io->name(), true, c.shows[0]});
        for (IO* io : plugin(c.file)->classObject()->getOutputs())
            ios.append({io->name(), false, c.shows[2]});
        bool classOutputSeen = false;
        for (const Shown& io : ios) {
            SCOPED_TRACE(io.name.toStdString() + (io.input ? " in" : " out"));
            const QString name = QStringLiteral("ioLabel_%1_%2").arg(io.name, io.input ? "in" : "out");
            // Through the items' children: a repeater's items are children of its parent item only.
            int found = 0;
            QQuickItem* label = nullptr;
            const std::function<void(QQuickItem*)> search = [&](QQuickItem* item) {
                if (item->objectName() == name) {
                    ++found;
                    label = item;
                }
                for (QQuickItem* inside : item->childItems())
                    search(inside);
            };
            search(root);
            ASSERT_EQ(found, io.shown ? 1 : 0);
            if (!label)
                continue;
            classOutputSeen = classOutputSeen || (!io.input && io.name != QStringLiteral("extra"));
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->property("name").toString(), io.name);
            QQuickItem* point = label->parentItem();
            const QPointF centre = point->mapToItem(root, QPointF(point->width() / 2, point->height() / 2));
            const QRectF box = label->mapRectToItem(root, label->boundingRect());
            EXPECT_NEAR(box.center().y(), centre.y(), 0.5);
            if (io.input)
                EXPECT_NEAR(box.left(), centre.x() + 14, 0.5);
            else
                EXPECT_NEAR(box.right(), centre.x() - 14, 0.5);
            // The name is drawn there: the row holds text pixels unlike the empty body below.
            const int row = int(centre.y());
            const int from = int(io.input ? box.left() : box.right() - 60);
            int differing = 0;
            for (int x = from; x < from + 60 && x < picture.width(); ++x)
                differing += picture.pixel(x, row) != picture.pixel(x, picture.height() - 3) ? 1 : 0;
            EXPECT_GT(differing, 3) << "no text on the name's row";
        }
        EXPECT_EQ(classOutputSeen, !plugin(c.file)->classObject()->getOutputs().isEmpty());
        window.reset();
    }
}

// Members' instances in the system view as the editor shows it, the plug-ins loaded by the editor's
// plug-in manager (in a process of its own, as the document test): each IO the member shows has
// one connection point and one name (the frame makes none beside the look's), the recorder's
// inputs have neither, and a link is drawn with the mouse from one topic store's output to another's
// input.
TEST_F(AgentClassPalettes, InstancesInTheWorkspaceTakeLinksOnTheirPoints)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks' failures, written where the parent shows them when the process fails.
    const auto checked = [this] {
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
            instancesInTheWorkspace();
        }
        for (int i = 0; i < failures.size(); ++i)
            std::fprintf(stderr, "%s:%d: %s\n", failures.GetTestPartResult(i).file_name(),
                         failures.GetTestPartResult(i).line_number(), failures.GetTestPartResult(i).message());
        std::fflush(stderr);
        return failures.size();
    };
    EXPECT_EXIT(std::_Exit(checked()), ::testing::ExitedWithCode(0), "");
}

void AgentClassPalettes::instancesInTheWorkspace()
{
    QTemporaryDir folder;
    loadThroughTheManager(folder, {TOPICPLUG_FILE, RECORDERAGENTPLUG_FILE, FMIPLUG_FILE});
    ArbeloSystemViewClassPlugin* topics = loadedByTheManager(TOPICPLUG_FILE);
    ArbeloSystemViewClassPlugin* recorders = loadedByTheManager(RECORDERAGENTPLUG_FILE);
    ArbeloSystemViewClassPlugin* units = loadedByTheManager(FMIPLUG_FILE);
    ASSERT_TRUE(topics && recorders && units);
    Placed placed(topics, "first");
    SystemViewClassInstance* second = placed.add(topics, "second");
    SystemViewClassInstance* recorder = placed.add(recorders, "recorder");
    SystemViewClassInstance* wrapper = placed.add(units, "wrapper");
    wrapper->setposition(40, 330);
    wrapper->setsize(240, 120);
    int at = 40;
    for (SystemViewClassInstance* instance : {placed.instance, second, recorder}) {
        instance->addAgentIO(instance->createAgentIO(IOType::INPUT, instance->name() + "_in", IOValueType::DOUBLE), -1);
        instance->addAgentIO(instance->createAgentIO(IOType::OUTPUT, instance->name() + "_out", IOValueType::DOUBLE), -1);
        instance->setposition(at, 120);
        instance->setsize(240, 160);
        at += 300;
    }
    UndoRedo::instance()->clear();
    window = PluginWindowTest::show(QUrl(QStringLiteral("qrc:/agent-palette-test/AgentWorkspace.qml")), nullptr);
    ASSERT_EQ(window->status(), QQuickView::Ready);
    QQuickItem* root = window->rootObject();
    // Every item of that name in the window.
    const auto all = [&](const QString& name) {
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> search = [&](QQuickItem* item) {
            if (item->objectName() == name && item->isVisible())
                found.append(item);
            for (QQuickItem* inside : item->childItems())
                search(inside);
        };
        search(root);
        return found;
    };
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !all("io_recorder_out_out").isEmpty(); }, 5000))
        << "the instances are shown";
    QTest::qWait(50);
    const struct
    {
        const char* io;
        bool shown;
    } cases[] = {
        {"first_in_in", true}, {"first_out_out", true}, {"second_in_in", true}, {"second_out_out", true},
        {"record_progress_out", true}, {"recorder_out_out", true}, {"recorder_in_in", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.io);
        EXPECT_EQ(all(QStringLiteral("io_") + c.io).size(), c.shown ? 1 : 0) << "connection points";
        EXPECT_EQ(all(QStringLiteral("ioLabel_") + c.io).size(), c.shown ? 1 : 0) << "names";
    }
    EXPECT_TRUE(drawn(grab(QStringLiteral("agents-workspace"))));

    const auto centre = [](QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    const QPoint from = centre(all("io_first_out_out").value(0));
    const QPoint to = centre(all("io_second_in_in").value(0));
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 12; ++step)
        QTest::mouseMove(window.get(), from + (to - from) * step / 12, 5);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, to, 5);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return placed.view->links().size() == 1; }, 2000));
    SystemViewLink* link = placed.view->links().first();
    EXPECT_EQ(link->source(), placed.instance);
    EXPECT_EQ(link->destination(), second);
    EXPECT_EQ(link->destinationIO()->name(), QStringLiteral("second_in"));
    EXPECT_TRUE(drawn(grab(QStringLiteral("agents-workspace-linked"))));

    // A unit's folder dragged from outside the editor onto the FMU wrapper's item in the view: the
    // look's drop highlight while it is over it, the unit taken on the drop.
    QQuickItem* look = nullptr;
    for (QQuickItem* item : all(QStringLiteral("fmuDropArea")))
        look = item->parentItem();
    ASSERT_TRUE(look);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QDir::cleanPath(QStringLiteral(FMU_TEST_UNIT)))});
    const QPoint over = centre(look);
    QDragEnterEvent enter(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    QDragMoveEvent move(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &move);
    EXPECT_TRUE(look->property("forceShowDropTargetOverlay").toBool());
    EXPECT_TRUE(drawn(grab(QStringLiteral("agents-workspace-unit-over"))));
    QDropEvent dropped(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &dropped);
    EXPECT_FALSE(look->property("forceShowDropTargetOverlay").toBool());
    auto* unitController = qobject_cast<SystemViewInternalAgentController*>(wrapper->controller());
    ASSERT_TRUE(unitController && !unitController->configs().isEmpty());
    EXPECT_EQ(unitController->configs().value(0)->property("pathToFMU").toString(),
              QDir::cleanPath(QStringLiteral(FMU_TEST_UNIT)));
    EXPECT_EQ(placed.view->getAllClassInstances().size(), 4) << "no instance made by the view for the folder";

    // With the editor's drop controller, which takes every existing file or folder, a folder over
    // the wrapper is still the wrapper's (its highlight, not the view's) and a folder it refuses,
    // or one over the empty view, the controller's. The unit is a copy, so that the wrapper's
    // taking it shows.
    AcceptingDropController controller;
    QQuickItem* view = all(QStringLiteral("view")).value(0);
    ASSERT_TRUE(view);
    view->setProperty("dropController", QVariant::fromValue<QObject*>(&controller));
    QTemporaryDir copies;
    ASSERT_TRUE(copies.isValid());
    const QString copy = copies.filePath(QStringLiteral("unit"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"),
                                {QStringLiteral("-r"), QDir::cleanPath(QStringLiteral(FMU_TEST_UNIT)), copy}),
              0);
    const QString noUnit = copies.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(noUnit));
    const QPoint empty = over + QPoint(400, 0);
    // Drags the folder along the points (where the wrapper's highlight and the view's drag are
    // noted, and the window grabbed while the wrapper is highlighted) and drops it on the last.
    struct Seen
    {
        bool highlighted;
        bool viewTakesIt;
    };
    const auto dragAlong = [&](const QString& folder, const QList<QPoint>& points) {
        QMimeData folderData;
        folderData.setUrls({QUrl::fromLocalFile(folder)});
        QList<Seen> seen;
        QDragEnterEvent entered(points.first(), Qt::CopyAction, &folderData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &entered);
        for (const QPoint& point : points) {
            QDragMoveEvent moved(point, Qt::CopyAction, &folderData, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &moved);
            seen.append({look->property("forceShowDropTargetOverlay").toBool(),
                         view->property("containsDrag").toBool()});
            if (seen.last().highlighted) {
                EXPECT_TRUE(drawn(grab(QStringLiteral("agents-workspace-unit-over-with-controller"))));
            }
        }
        QDropEvent droppedThere(points.last(), Qt::CopyAction, &folderData, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &droppedThere);
        EXPECT_FALSE(look->property("forceShowDropTargetOverlay").toBool()) << "no highlight after the drop";
        return seen;
    };
    const struct
    {
        const char* what;
        QString folder;
        QList<QPoint> points;
        bool wrapperTakesIt;
        bool toTheController;
    } drags[] = {
        {"a unit over the empty view, then the wrapper, back and onto the wrapper", copy,
         {empty, over, empty, over}, true, false},
        {"a folder without a unit onto the wrapper", noUnit, {over}, false, true},
        {"a unit over the wrapper, then onto the empty view", copy, {over, empty}, true, true},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.what);
        const qsizetype handled = controller.handled.size();
        const QList<Seen> seen = dragAlong(d.folder, d.points);
        for (qsizetype i = 0; i < seen.size(); ++i) {
            const bool onTheWrapper = d.points.at(i) == over && d.wrapperTakesIt;
            EXPECT_EQ(seen.at(i).highlighted, onTheWrapper) << "point " << i;
            EXPECT_EQ(seen.at(i).viewTakesIt, !onTheWrapper) << "point " << i;
        }
        EXPECT_EQ(controller.handled.size() > handled, d.toTheController);
    }
    EXPECT_EQ(unitController->configs().value(0)->property("pathToFMU").toString(), copy)
        << "the wrapper took the unit";
    EXPECT_EQ(controller.handled, QList<QUrl>({QUrl::fromLocalFile(noUnit), QUrl::fromLocalFile(copy)}));
    EXPECT_EQ(placed.view->getAllClassInstances().size(), 4);
    window.reset();
}

// A folder of an unpacked unit dragged from outside the editor onto an FMU wrapper's item: the item
// is highlighted and the drop applies the unit; two addresses, or a folder that holds no unit, are
// refused; a unit whose model another agent of the view has is refused with the reason over the item.
TEST_F(AgentClassPalettes, FmuFolderDroppedOnItsItem)
{
    const QString unit = QDir::cleanPath(QStringLiteral(FMU_TEST_UNIT));
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    Placed placed(plugin(FMIPLUG_FILE), "wrapper");
    const auto showItem = [&](SystemViewClassInstance* instance) {
        window = PluginWindowTest::show(plugin(FMIPLUG_FILE)->systemViewItemUrl(), instance);
        ASSERT_EQ(window->status(), QQuickView::Ready);
        window->rootObject()->setSize(QSizeF(instance->width(), instance->height()));
        window->resize(int(instance->width()), int(instance->height()));
        QTest::qWait(30);
    };
    // Drags the addresses over the item; drops them or leaves. Whether the item was highlighted.
    const auto drag = [&](const QList<QUrl>& urls, bool drop) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(40, 70);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &move);
        const bool highlighted = window->rootObject()->property("forceShowDropTargetOverlay").toBool();
        if (drop) {
            QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &dropped);
        } else {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(window.get(), &leave);
        }
        return highlighted;
    };
    showItem(placed.instance);
    const QUrl unitUrl = QUrl::fromLocalFile(unit);
    EXPECT_FALSE(drag({unitUrl, unitUrl}, true)) << "two addresses";
    EXPECT_FALSE(drag({QUrl::fromLocalFile(empty.path())}, true)) << "no unit in the folder";
    EXPECT_EQ(placed.config->property("pathToFMU").toString(), QString());
    EXPECT_TRUE(drag({unitUrl}, false));
    EXPECT_FALSE(window->rootObject()->property("forceShowDropTargetOverlay").toBool()) << "left: no highlight";
    EXPECT_TRUE(drag({unitUrl}, true));
    EXPECT_EQ(placed.config->property("pathToFMU").toString(), unit);
    EXPECT_NE(placed.instance->name(), QStringLiteral("wrapper")) << "named after its model";
    EXPECT_TRUE(drawn(grab(QStringLiteral("fmu-item-dropped"))));

    // A second wrapper of the same model is refused: a message box centred on the item says why,
    // until its OK button is clicked (the item made wide enough to show the whole box).
    SystemViewClassInstance* second = placed.add(plugin(FMIPLUG_FILE), "second");
    second->setsize(440, 160);
    window.reset();
    showItem(second);
    EXPECT_TRUE(drag({unitUrl}, true));
    EXPECT_EQ(second->name(), QStringLiteral("second"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("refusal")->isVisible(); }, 2000));
    EXPECT_EQ(child("refusal")->property("text").toString(),
              QStringLiteral("An agent with the name %1 already exists.\nImport cancelled").arg(placed.instance->name()));
    QQuickItem* box = child("refusalBox");
    EXPECT_EQ(box->width(), 400);
    EXPECT_NEAR(box->x() + box->width() / 2, second->width() / 2, 1) << "centred on the item";
    EXPECT_TRUE(drawn(grab(QStringLiteral("fmu-item-refused"))));
    click(child("refusalOk"));
    EXPECT_FALSE(box->isVisible()) << "OK closes the box";
}

// The recorder's palette: its information and its command lines per host; a line edited in place
// keeps the recorder's own options, a line forgotten comes back with undo.
TEST_F(AgentClassPalettes, RecorderPalette)
{
    Placed placed(plugin(RECORDERAGENTPLUG_FILE), "recorder");
    show(plugin(RECORDERAGENTPLUG_FILE), placed.instance);
    QQuickItem* frame = window->rootObject();
    EXPECT_EQ(frame->property("tabTitles").toStringList(), (QStringList{"INFO", "AGENTS"}));
    EXPECT_EQ(openTab(), 1) << "a recorder with a command line opens on it";
    ASSERT_TRUE(child("commandLineInput"));
    EXPECT_TRUE(child("commandLineInput")->isVisible());
    const QString line = placed.config->commandLine() + QStringLiteral(" --filters /tmp/filters.txt");
    type(child("commandLineInput"), line);
    EXPECT_EQ(placed.config->commandLine(), line);
    EXPECT_TRUE(drawn(grab(QStringLiteral("recorder-palette-agents"))));

    const int steps = UndoRedo::instance()->count();
    click(lineChild("closeButton"));
    EXPECT_EQ(UndoRedo::instance()->count(), steps + 1) << "forgetting a line is one undoable edit";
    UndoRedo::instance()->undo();
    QTest::qWait(30);
    bool found = false;
    for (EncounteredAgentsOnHost* host : placed.instance->getAllEncounteredAgentsOnHost())
        for (EncounteredAgentInfo* agent : host->agents())
            found = found || agent->commandLine() == line;
    EXPECT_TRUE(found) << "undo brings the edited line back";

    click(child("tab_0"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("description")->isVisible(); }, 2000));
    // The class's description is its own rich text, not text escaped into a document.
    const QString description = child("description")->property("text").toString();
    EXPECT_TRUE(description.contains("Records, replays")) << description.toStdString();
    EXPECT_FALSE(description.contains("&lt;p&gt;")) << description.toStdString();
    EXPECT_TRUE(drawn(grab(QStringLiteral("recorder-palette-info"))));
}

// The FMU wrapper's palette: the unit's folder typed names the instance after its model and writes
// --path (its IOs come from the running agent); the same unit typed for a second wrapper is refused with the reason shown.
TEST_F(AgentClassPalettes, FmuFolderFromThePalette)
{
    const QString unit = QDir::cleanPath(QStringLiteral(FMU_TEST_UNIT));
    Placed placed(plugin(FMIPLUG_FILE), "wrapper");
    show(plugin(FMIPLUG_FILE), placed.instance);
    // The folder chosen in the platform's folder dialog, which opens in the documents folder.
    const auto choose = [&](const QString& folder, const std::function<bool()>& done, QString* startedIn = nullptr) {
        QQuickItem* input = child("fmuInput");
        EXPECT_TRUE(input && input->height() == 50);
        QQuickItem* button = input ? input->findChild<QQuickItem*>(QStringLiteral("folderButton")) : nullptr;
        EXPECT_TRUE(button);
        return button && chooseInDialog(button, folder, done, startedIn);
    };
    QString startedIn;
    QDir().mkpath(placed.controller->property("documentsFolder").toString());
    EXPECT_TRUE(choose(unit, [&] { return !placed.config->property("pathToFMU").toString().isEmpty(); }, &startedIn));
    EXPECT_EQ(startedIn.toStdString(), QDir(placed.controller->property("documentsFolder").toString()).absolutePath().toStdString());
    const QMetaProperty documentsFolder =
        placed.controller->metaObject()->property(placed.controller->metaObject()->indexOfProperty("documentsFolder"));
    EXPECT_EQ(QString::fromLatin1(documentsFolder.notifySignal().name()), QStringLiteral("documentsFolderChanged"));
    EXPECT_EQ(placed.config->property("pathToFMU").toString(), unit);
    EXPECT_NE(placed.instance->name(), QStringLiteral("wrapper")) << "named after its model";
    EXPECT_TRUE(placed.config->commandLine().contains(unit)) << placed.config->commandLine().toStdString();
    EXPECT_TRUE(drawn(grab(QStringLiteral("fmu-palette"))));
    // The whole folder shown, elided in its middle; the chooser shows the folder glyph.
    QQuickItem* shown = child("fmuInput")->findChild<QQuickItem*>(QStringLiteral("wholePath"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("text").toString(), unit);
    EXPECT_EQ(shown->property("elide").toInt(), int(Qt::ElideMiddle));
    QQuickItem* glyph = nullptr;
    for (QQuickItem* item : child("fmuInput")->findChild<QQuickItem*>(QStringLiteral("folderButton"))->childItems())
        if (!glyph && item->property("text").isValid())
            glyph = item;
    EXPECT_EQ(glyph ? glyph->property("text").toString() : QString(), QString(QChar(0xE80F))) << "the folder glyph";

    // The unit of another agent of the view, chosen for a second wrapper: refused, the wrapper
    // keeping its name and folder; the palette says nothing (the item in the view does).
    SystemViewClassInstance* second = placed.add(plugin(FMIPLUG_FILE), "second");
    auto* secondController = qobject_cast<SystemViewInternalAgentController*>(second->controller());
    ASSERT_TRUE(secondController && !secondController->configs().isEmpty());
    QSignalSpy refused(secondController->configs().value(0), SIGNAL(agentAlreadyExists(QString)));
    window.reset();
    show(plugin(FMIPLUG_FILE), second);
    EXPECT_TRUE(choose(unit, [&] { return refused.count() > 0; }));
    EXPECT_EQ(second->name(), QStringLiteral("second"));
    EXPECT_EQ(refused.value(0).value(0).toString(), placed.instance->name());
    EXPECT_TRUE(secondController->configs().value(0)->property("pathToFMU").toString().isEmpty());
    QTest::qWait(100);
    EXPECT_FALSE(child("refusal")) << "no refusal text in the palette";
    EXPECT_TRUE(drawn(grab(QStringLiteral("fmu-palette-refused"))));

    // A folder whose name holds "#" and "?" is taken whole.
    QTemporaryDir units;
    ASSERT_TRUE(units.isValid());
    const QString odd = units.filePath(QStringLiteral("unit #1?b"));
    ASSERT_TRUE(QDir().mkpath(odd));
    QFile description(odd + QStringLiteral("/modelDescription.xml"));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(R"(<fmiModelDescription modelName="Hashed"/>)");
    description.close();
    SystemViewClassInstance* third = placed.add(plugin(FMIPLUG_FILE), "third");
    window.reset();
    show(plugin(FMIPLUG_FILE), third);
    EXPECT_TRUE(choose(odd, [&] { return third->name() == QStringLiteral("Hashed"); }));
    EXPECT_EQ(third->name(), QStringLiteral("Hashed"));
    auto* thirdController = qobject_cast<SystemViewInternalAgentController*>(third->controller());
    ASSERT_TRUE(thirdController && !thirdController->configs().isEmpty());
    EXPECT_EQ(thirdController->configs().value(0)->property("pathToFMU").toString(), odd);
    EXPECT_TRUE(drawn(grab(QStringLiteral("fmu-palette-odd-folder"))));
}

// RUN in a palette starts the real agent, on the loopback device of the test's own network
// namespace: a topic store given a topic in its palette is run from its command line's button and
// seen on the network with that topic, its line showing no RUN while it runs; STOP in the palette
// ends it. Under Xvfb only
// (AgentClassPalettesOnX).
class AgentClassPalettesOnTheNetwork : public AgentsOnTheNetwork, protected PaletteWindow
{
protected:
    void SetUp() override
    {
        if (!hasXServer())
            GTEST_SKIP() << "needs an X server";
        AgentsOnTheNetwork::SetUp();
    }
    void TearDown() override
    {
        window.reset();
        if (hasXServer())
            AgentsOnTheNetwork::TearDown();
    }
};

TEST_F(AgentClassPalettesOnTheNetwork, RunAndStopFromThePalette)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    // The store's line names the program where this build put it (the editor would find it beside
    // itself), with a database folder of the test's.
    Class* agentClass = placed.instance->classObject();
    agentClass->setimmutable(true);
    placed.document->library()->addClass(agentClass);
    placed.instance->getExistingEncounteredAgentsOnHostAttachedToArbelo()->updateEncounteredAgentInfoCommandLine(
        placed.config->agentInfo(),
        QStringLiteral(OMBTOPIC_PATH " ") + placed.arguments() + QStringLiteral(" --database ") + _work.path());
    show(plugin(TOPICPLUG_FILE), placed.instance);
    ASSERT_EQ(window->status(), QQuickView::Ready);

    // A topic named in the palette.
    click(child("tab_2"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("createButton")->isVisible(); }, 2000));
    click(child("createButton"));
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("speed"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(placed.instance->getAgentIO(IOType::OUTPUT, QStringLiteral("speed")));

    // RUN shows while the editor is on the network; a click starts the store.
    click(child("tab_1"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("runButton")->isVisible(); }, 2000));
    QSignalSpy failed(placed.controller, SIGNAL(agentStartFailed(QString, QString)));
    click(child("runButton"));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return placed.instance->agentIsRunning(); }, 15000))
        << placed.config->commandLine().toStdString();
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(waitSeen("store", [](const QString& seen) { return seen.contains("speed"); }))
        << outputsSeen("store").toStdString();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("running")->isVisible(); }, 2000));
    EXPECT_EQ(window->rootObject()->property("tabTitles").toStringList().value(1), QStringLiteral("AGENTS (1)"));
    EXPECT_FALSE(lineChild("closeButton")->isVisible()) << "a running store keeps its line";
    EXPECT_FALSE(lineChild("runButton")->isVisible()) << "RUN would start a second store";
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-run"))));

    // STOP in the palette ends the store; its line can start it again.
    click(child("stopButton"));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !placed.instance->agentIsRunning(); }, 10000));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return lineChild("closeButton")->isVisible(); }, 2000));
    EXPECT_TRUE(lineChild("runButton")->isVisible());
}

// A topic added in the palette of a running agent and confirmed as it was given ("Add a topic",
// then Return, nothing typed: "topic" for the store, "/topic" for the MQTT bridge) reaches the
// agent, which then offers it on the network; its row becomes the running agent's topic, its
// name field disabled. The X server's own mouse and keyboard.
TEST_F(AgentClassPalettesOnTheNetwork, ATopicConfirmedUnderItsGivenNameReachesTheRunningAgent)
{
    if (!X11TestInput::open())
        GTEST_SKIP() << "needs the X server's test extension";
    const struct
    {
        const char* plugin;
        const char* program;
        const char* name;
        QString arguments;
        QString topic;
        bool needsBroker;
    } cases[] = {
        {TOPICPLUG_FILE, OMBTOPIC_PATH, "store", QStringLiteral("--database %1"), QStringLiteral("topic"), false},
        // (No broker needs to answer: the bridge waits for it.)
        {MQTTPLUG_FILE, OMBMQTT_PATH, "bridge", QString(), QStringLiteral("/topic"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Placed placed(plugin(c.plugin), QString::fromLatin1(c.name));
        if (c.needsBroker)
            placed.call("updateBrokerEndpoint", QStringLiteral("tcp://127.0.0.1:%1").arg(ruvidevi_test::nextFreePort()));
        start(placed, c.program, c.arguments);
        ASSERT_TRUE(placed.instance->agentIsRunning());
        show(plugin(c.plugin), placed.instance);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        press(child(QStringLiteral("tab_2")));
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("createButton") && child("createButton")->isVisible(); }, 2000));
        press(child("createButton"));
        SystemViewIO* added = placed.instance->getAgentIO(IOType::OUTPUT, c.topic);
        ASSERT_TRUE(added) << placed.agentIOs().toStdString();
        ASSERT_TRUE(inRow(0, "nameField"));
        EXPECT_TRUE(inRow(0, "nameField")->hasActiveFocus()) << "the new topic is ready to be named";
        EXPECT_FALSE(added->isInRunningInstance());
        X11TestInput::key(QStringLiteral("Return"));
        X11TestInput::sync();
        const auto offered = [&](const QString& seen) {
            const QStringList outputs = seen.split(' ');
            return std::any_of(outputs.cbegin(), outputs.cend(),
                               [&](const QString& output) { return output.section(':', 0, -2) == c.topic; });
        };
        EXPECT_TRUE(waitSeen(c.name, offered)) << "the running agent offers " << outputsSeen(c.name).toStdString();
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return added->isInRunningInstance(); }, 5000));
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !inRow(0, "nameField")->isEnabled(); }, 2000));
        EXPECT_EQ(inRow(0, "nameField")->property("text").toString(), c.topic);
        EXPECT_TRUE(drawn(grab(QStringLiteral("%1-palette-topic-confirmed").arg(c.name))));
        window.reset();
        stop(placed);
    }
}

// Two stores of one instance: one run from its palette with three topics, a second started by hand
// under the same name with two topics, one of them its own. The agents page shows each running
// store's line with the topics that store serves, not the instance's merge of both. Once a store
// stops its line shows the instance's topics, and RUN beside it starts a store with them; once the
// stores are stopped every line holds them.
TEST_F(AgentClassPalettesOnTheNetwork, EachRunningStoresLineShowsTheTopicsItServes)
{
    Placed placed(plugin(TOPICPLUG_FILE), "store");
    start(placed, OMBTOPIC_PATH, "--topics \"speed INTEGER altitude DOUBLE heading INTEGER\"");
    ASSERT_TRUE(placed.instance->agentIsRunning());
    ASSERT_TRUE(waitSeen("store", [](const QString& seen) { return seen.contains("heading"); })) << outputsSeen("store").toStdString();
    QProcess byHand;
    byHand.setProcessChannelMode(QProcess::ForwardedChannels);
    byHand.start(QStringLiteral(OMBTOPIC_PATH),
                 {"--device", "lo", "--port", QString::number(NetworkConfiguration::instance()->currentPort()), "--name",
                  "store", "--topics", "speed INTEGER pressure DOUBLE"});
    ASSERT_TRUE(byHand.waitForStarted());
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        return placed.instance->numberOfRunningInstances() == 2 && placed.instance->getAgentIO(IOType::OUTPUT, "pressure");
    }, 15000));
    show(plugin(TOPICPLUG_FILE), placed.instance);
    click(child("tab_1"));
    // The lines shown under the hosts.
    const auto lineItems = [&] {
        QList<QQuickItem*> lines;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            if (item->objectName() == QStringLiteral("agentLine"))
                lines << item;
            for (QQuickItem* inner : item->childItems())
                walk(inner);
        };
        walk(window->rootObject());
        return lines;
    };
    const auto shownLines = [&] {
        QStringList shown;
        for (QQuickItem* line : lineItems())
            shown << line->property("shownCommandLine").toString();
        return shown;
    };
    const auto withTopics = [](const QString& topics) { return QStringLiteral("--topics \"%1\"").arg(topics); };
    const QString palettes = withTopics("speed INTEGER altitude DOUBLE heading INTEGER");
    const QString hands = withTopics("speed INTEGER pressure DOUBLE");
    const QString instances = withTopics("speed INTEGER altitude DOUBLE heading INTEGER pressure DOUBLE");
    // Whether every line shown holds one of the topic lists, and each list some line.
    const auto showsEach = [&](const QStringList& lists) {
        const QStringList shown = shownLines();
        const auto holdsOne = [&](const QString& line) {
            return std::any_of(lists.cbegin(), lists.cend(), [&](const QString& list) { return line.contains(list); });
        };
        const auto someLineHolds = [&](const QString& list) {
            return std::any_of(shown.cbegin(), shown.cend(), [&](const QString& line) { return line.contains(list); });
        };
        return !shown.isEmpty() && std::all_of(shown.cbegin(), shown.cend(), holdsOne)
               && std::all_of(lists.cbegin(), lists.cend(), someLineHolds);
    };
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return showsEach({palettes, hands}); }, 5000))
        << shownLines().join('\n').toStdString();
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-two-stores"))));

    // The store started by hand stops: its line shows the instance's topics, the other its own.
    byHand.terminate();
    ASSERT_TRUE(byHand.waitForFinished(10000));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return placed.instance->numberOfRunningInstances() == 1; }, 15000));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return showsEach({palettes, instances}); }, 5000))
        << shownLines().join('\n').toStdString();
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-hand-store-stopped"))));

    // RUN beside that line starts a store with the topics it shows.
    QQuickItem* run = nullptr;
    for (QQuickItem* line : lineItems())
        if (line->property("shownCommandLine").toString().contains(instances))
            run = PluginWindowTest::find(line, QStringLiteral("runButton"));
    ASSERT_TRUE(run && run->isVisible()) << shownLines().join('\n').toStdString();
    click(run);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return placed.instance->numberOfRunningInstances() == 2; }, 15000));
    const QList<RunningAgentInfo*> running = placed.instance->getAllRunningAgentInfo();
    EXPECT_TRUE(std::any_of(running.cbegin(), running.cend(), [&](RunningAgentInfo* agent) {
        return agent->commandLine().contains(instances);
    }));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return showsEach({palettes, instances}); }, 5000))
        << shownLines().join('\n').toStdString();

    // Both stopped: every line holds the instance's topics, shown and kept.
    window.reset();
    stop(placed);
    show(plugin(TOPICPLUG_FILE), placed.instance);
    click(child("tab_1"));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return showsEach({instances}); }, 5000))
        << shownLines().join('\n').toStdString();
    for (SystemViewInternalAgentConfig* config : placed.controller->configs())
        EXPECT_TRUE(config->commandLine().contains(instances)) << config->commandLine().toStdString();
    EXPECT_TRUE(drawn(grab(QStringLiteral("topic-palette-stores-stopped"))));
}

#include "agentclassplugins_test.moc"
