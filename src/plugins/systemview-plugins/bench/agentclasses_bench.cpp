// Figures of the agent classes that start agents:
// - per agent, the time from the start asked through the class to the agent's definition seen by
//   the editor, beside the same program started by hand (a detached process, as a terminal would);
// - a thousand, then three thousand topics created on a stopped topic store (each an undoable edit,
//   the command line written once the run of edits returns to the event loop), then read back from
//   the command line into a new instance, and with the whole document saved and opened again as
//   the editor does (the class plug-ins known to the plug-in manager); the time per topic shows
//   whether the work grows linearly.
// On the loopback device of a network namespace of its own when allowed.
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "document/jsondocumenterror.h"
#include "document/system/class.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentconfig.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "loopback_ports.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "undoredo/undoredo.h"

namespace {

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

// The plug-in object that the plug-in manager loaded from a copy of that plug-in file.
ArbeloSystemViewClassPlugin* plugin(const char* file)
{
    const QString className = QPluginLoader(QString::fromUtf8(file)).metaData().value(QStringLiteral("className")).toString();
    for (BaseArbeloSystemViewPlugin* loaded : PluginManager::instance()->systemViewPluginList())
        if (QString::fromLatin1(loaded->metaObject()->className()) == className)
            return qobject_cast<ArbeloSystemViewClassPlugin*>(loaded);
    return nullptr;
}

SystemViewClassInstance* place(SystemDocument* document, ArbeloSystemViewClassPlugin* classPlugin,
                               const QString& name)
{
    SystemView* view = document->currentSystemView();
    Class* agentClass = classPlugin->classObject();
    // As the editor does with the classes of its class plug-ins.
    agentClass->setimmutable(true);
    if (!document->library()->getClassWithUUID(agentClass->uuid()))
        document->library()->addClass(agentClass);
    // The plug-in manager knows the class plug-ins: the view gives the instance its controller.
    SystemViewClassInstance* instance = view->createInstanceFromClass(document, agentClass, false, QString(), true, name);
    view->addInstance(instance);
    auto* controller = qobject_cast<SystemViewInternalAgentController*>(instance->controller());
    if (!controller) {
        controller = qobject_cast<SystemViewInternalAgentController*>(classPlugin->createController(document, instance));
        instance->setcontroller(controller);
    }
    controller->attachToArbelo();
    return instance;
}

SystemViewInternalAgentConfig* configOf(SystemViewClassInstance* instance)
{
    auto* controller = qobject_cast<SystemViewInternalAgentController*>(instance->controller());
    return controller ? controller->configs().value(0) : nullptr;
}

void setLine(SystemViewClassInstance* instance, const QString& line)
{
    instance->getExistingEncounteredAgentsOnHostAttachedToArbelo()->updateEncounteredAgentInfoCommandLine(
        configOf(instance)->agentInfo(), line);
}

struct Figures
{
    std::vector<qint64> values;
    void add(qint64 value) { values.push_back(value); }
    QString text() const
    {
        if (values.empty())
            return QStringLiteral("none");
        std::vector<qint64> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return QStringLiteral("median %1 ms, max %2 ms").arg(sorted[sorted.size() / 2]).arg(sorted.back());
    }
};

int fail(const char* what)
{
    std::fprintf(stderr, "agentclasses_bench: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::vector<int> topicCounts;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (argument == "--topics" && i + 1 < argc)
            topicCounts.push_back(std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: agentclasses_bench [--runs N] [--topics N]...\n");
            return 2;
        }
    }
    if (topicCounts.empty())
        topicCounts = {1000, 3000};
    if (runs < 1 || std::any_of(topicCounts.cbegin(), topicCounts.cend(), [](int n) { return n < 1; })) {
        std::fprintf(stderr, "usage: agentclasses_bench [--runs N] [--topics N]... (all at least 1)\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RuvideviBench"));
    const bool privateNetwork = unshare(CLONE_NEWNET) == 0 && std::system("ip link set lo up") == 0;
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    RuvideviInterface* bridge = RuvideviInterface::instance();
    NetworkConfiguration* network = NetworkConfiguration::instance();
    network->setisBrokerActivated(false);
    network->setisRuvideviSecurityActivated(false);
    network->setcurrentNetworkDevice(QStringLiteral("lo"));
    network->setcurrentPort(port);
    // The class plug-ins as the editor loads them (copies in a folder holding only them).
    QTemporaryDir pluginFolder;
    for (const char* file : {TOPICPLUG_FILE, MQTTPLUG_FILE, FMIPLUG_FILE, KAFKAPLUG_FILE, ZENOHPLUG_FILE, RECORDERAGENTPLUG_FILE})
        QFile::copy(QString::fromUtf8(file), pluginFolder.filePath(QFileInfo(QString::fromUtf8(file)).fileName()));
    PluginManager::instance()->addPluginPath(pluginFolder.path());
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    if (network->connectToRuvidevi() != OMB_SUCCESS)
        return fail("the editor's agent did not start");
    SystemViewInternalAgentController::setTrustedAgentsFolder(
        QFileInfo(QFileInfo(QStringLiteral(OMBTOPIC_PATH)).absolutePath() + "/..").canonicalFilePath());

    QTemporaryDir work;
    QHash<QString, qint64> definitionSeen; // agent name -> time on the clock below
    QElapsedTimer clock;
    clock.start();
    QObject::connect(bridge, &RuvideviInterface::ombDefinitionParsed, &app,
                     [&](QString, QString name, QString, QJsonObject) {
                         if (!definitionSeen.contains(name))
                             definitionSeen.insert(name, clock.elapsed());
                     });
    const auto ended = [](qint64 pid) { return ::kill(pid_t(pid), 0) != 0; };

    const QString unit = QDir::cleanPath(QStringLiteral(FMU_TEST_UNIT));
    const struct
    {
        const char* label;
        const char* pluginFile;
        const char* program;
        QString extra; // %1: a folder of this run
        QString agentName; // the name the agent takes; empty: the one it is given
    } agents[] = {
        {"topic store", TOPICPLUG_FILE, OMBTOPIC_PATH, QStringLiteral("--database %1"), QString()},
        {"MQTT bridge", MQTTPLUG_FILE, OMBMQTT_PATH,
         QStringLiteral("--broker tcp://127.0.0.1:%1").arg(ruvidevi_test::nextFreePort()), QString()},
        // The FMU agent takes its model's name.
        {"FMU wrapper", FMIPLUG_FILE, OMBFMU_PATH, QStringLiteral("--path \"%1\"").arg(unit), QFileInfo(unit).fileName()},
        {"recorder", RECORDERAGENTPLUG_FILE, OMBRECORDER_PATH, QStringLiteral("--database %1"), QString()},
    };
    std::printf("start asked -> definition seen by the editor (goal 1 s), %d runs, %s network\n", runs,
                privateNetwork ? "private" : "shared loopback");
    int serial = 0;
    for (const auto& agent : agents) {
        ArbeloSystemViewClassPlugin* classPlugin = plugin(agent.pluginFile);
        if (!classPlugin)
            return fail("a class plug-in did not load");
        Figures throughClass;
        Figures byHand;
        for (int run = 0; run < runs; ++run) {
            for (bool viaClass : {true, false}) {
                const QString name = QStringLiteral("agent%1").arg(++serial);
                const QString folder = work.filePath(name);
                QDir().mkpath(folder);
                const QString extra = agent.extra.contains("%1") ? agent.extra.arg(folder) : agent.extra;
                const QString line = QStringLiteral("%1 --name %2 --port %3 --device lo %4")
                                         .arg(QString::fromUtf8(agent.program), name)
                                         .arg(port)
                                         .arg(extra);
                const QString seenName = agent.agentName.isEmpty() ? name : agent.agentName;
                definitionSeen.remove(seenName);
                qint64 started = 0;
                SystemViewClassInstance* instance = nullptr;
                qint64 pid = 0;
                if (viaClass) {
                    // An agent that takes a name of its own is matched by it, on one instance.
                    instance = document->currentSystemView()->getAgentByName(seenName);
                    if (!instance || !qobject_cast<SystemViewInternalAgentController*>(instance->controller()))
                        instance = place(document, classPlugin, seenName);
                    setLine(instance, line);
                    started = clock.elapsed();
                    qobject_cast<SystemViewInternalAgentController*>(instance->controller())
                        ->turnOn(configOf(instance)->agentInfo());
                } else {
                    QStringList words = QProcess::splitCommand(line);
                    const QString program = words.takeFirst();
                    started = clock.elapsed();
                    QProcess::startDetached(program, words, QString(), &pid);
                }
                const bool seen = waitFor([&] { return definitionSeen.contains(seenName); }, 10000);
                (viaClass ? throughClass : byHand).add(definitionSeen.value(seenName) - started);
                if (instance) {
                    waitFor([&] { return instance->agentIsRunning(); }, 5000);
                    instance->turnOff();
                    waitFor([&] { return !instance->agentIsRunning(); }, 5000);
                } else if (pid > 0) {
                    ::kill(pid_t(pid), SIGTERM);
                    waitFor([&] { return ended(pid); }, 5000);
                }
                // The next run of the same agent must not meet this one.
                waitFor([&] { return !document->currentSystemView()->getAgentByName(seenName) ||
                                     !document->currentSystemView()->getAgentByName(seenName)->agentIsRunning(); },
                        5000);
                if (!seen) {
                    network->disconnectFromRuvidevi();
                    return fail("an agent's definition was not seen");
                }
            }
        }
        std::printf("  %-12s through its class: %s; started by hand: %s\n", agent.label,
                    qPrintable(throughClass.text()), qPrintable(byHand.text()));
    }

    // Topics on a stopped store, each an undoable edit with the command line following.
    ArbeloSystemViewClassPlugin* topicPlugin = plugin(TOPICPLUG_FILE);
    bool allBack = true;
    for (const int topics : topicCounts) {
        UndoRedo::instance()->clear();
        SystemViewClassInstance* store = place(document, topicPlugin, QStringLiteral("store%1").arg(topics));
        QObject* controller = store->controller();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < topics; ++i)
            QMetaObject::invokeMethod(controller, "createTopic");
        // The command line is written once the run of edits is over.
        QCoreApplication::processEvents();
        const qint64 createMs = timer.elapsed();
        const QString line = configOf(store)->commandLine();
        // Reopening: a new instance reads the topics back from the stored command line.
        SystemViewClassInstance* reopened = place(document, topicPlugin, QStringLiteral("reopened%1").arg(topics));
        timer.restart();
        setLine(reopened, line);
        const qint64 reopenMs = timer.elapsed();
        const QStringList words = QProcess::splitCommand(line);
        const qsizetype written = words.value(words.indexOf(QStringLiteral("--topics")) + 1).split(' ').size() / 2;
        // The document saved (to its file's bytes) and opened again.
        timer.restart();
        const QByteArray file = handler->toJsonDocument().toJson(QJsonDocument::Compact);
        const qint64 saveMs = timer.elapsed();
        timer.restart();
        QList<JsonDocumentError> errors;
        SystemDocument* opened = handler->loadDocumentFromSystemJson(QJsonDocument::fromJson(file), errors, QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        const qint64 openMs = timer.elapsed();
        SystemViewClassInstance* openedStore =
            opened ? opened->currentSystemView()->getAgentByName(QStringLiteral("store%1").arg(topics)) : nullptr;
        const qsizetype openedTopics = openedStore ? openedStore->agentOutputs().size() : 0;
        delete opened;
        std::printf("%d topics on a stopped topic store (goal 1 s each): created in %lld ms (%.1f us a topic, %d "
                    "undo steps, %lld in the command line), read back in %lld ms (%lld outputs); document saved in "
                    "%lld ms (%lld kB) and opened again in %lld ms (%lld topics)\n",
                    topics, static_cast<long long>(createMs), 1000.0 * double(createMs) / topics,
                    int(UndoRedo::instance()->count()), static_cast<long long>(written),
                    static_cast<long long>(reopenMs), static_cast<long long>(reopened->agentOutputs().size()),
                    static_cast<long long>(saveMs), static_cast<long long>(file.size() / 1024),
                    static_cast<long long>(openMs), static_cast<long long>(openedTopics));
        std::fflush(stdout);
        allBack = allBack && reopened->agentOutputs().size() == topics && written == topics && openedTopics == topics;
    }
    UndoRedo::instance()->clear();
    network->disconnectFromRuvidevi();
    handler->clearCurrentDocument();
    return allBack ? 0 : 1;
}
