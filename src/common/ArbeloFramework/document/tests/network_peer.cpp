// Processes that the tests of the document's network reactions start, on the loopback device:
//   network_peer agent <port> <definition.json> [<mapping.json>]
//       an agent with that definition (and mapping); says "READY <uuid>" and runs until its
//       standard input closes;
//   network_peer program <port> <name> <output>
//       an agent made in code, as a program built with the library makes it: its name and one
//       integer output, no definition file; says "READY <uuid>" and runs until its standard input
//       closes;
//   network_peer editor <port> [document]
//       the editor's own agent, as an editor runs it; says "READY <uuid>", runs until its
//       standard input closes; it answers the line "stop-editors" of its standard input: it
//       sends "STOP_PEER" to every other editor it knows (says "STOPPED <count>"); with
//       "document", a second editor: its document handler holds an empty document, which the
//       network fills, and it answers two lines more:
//         "lead"   takes the lead of the editors (says "LEADING");
//         "links"  says "LINKS" and the links of its view, "source.output>destination.input"
//                  each, sorted, separated by blanks;
//   network_peer call <port> <editor agent uuid> <name> <system.json>
//       an agent that calls the editor's service "importSystem" with the name and the file's text
//       once the editor is known; says "CALLED", then runs until its standard input closes.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <string>

#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "plugins/pluginmanager.h"
#include "ruvidevi.h"

namespace {

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string readFile(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

void sayReady()
{
    char* uuid = omb_agent_uuid();
    say(std::string("READY ") + (uuid ? uuid : ""));
    std::free(uuid);
}

void waitForInputEnd()
{
    while (std::fgetc(stdin) != EOF) {
    }
}

// Starts the agent made so far on the loopback device and that port, says it is ready and runs
// until the standard input closes.
int runUntilInputEnds(const char* port)
{
    if (omb_start_with_device("lo", unsigned(std::atoi(port))) != OMB_SUCCESS)
        return 5;
    sayReady();
    waitForInputEnd();
    omb_stop();
    return 0;
}

int runAgent(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    if (omb_definition_load_str(readFile(argv[3]).c_str()) != OMB_SUCCESS)
        return 4;
    if (argc > 4 && omb_mapping_load_str(readFile(argv[4]).c_str()) != OMB_SUCCESS)
        return 4;
    return runUntilInputEnds(argv[2]);
}

int runProgram(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    omb_agent_set_name(argv[3]);
    if (omb_output_create(argv[4], OMB_INTEGER_T, nullptr, 0) != OMB_SUCCESS)
        return 4;
    return runUntilInputEnds(argv[2]);
}

int runCaller(int argc, char** argv)
{
    if (argc < 6)
        return 2;
    omb_agent_set_name("importer");
    if (omb_start_with_device("lo", unsigned(std::atoi(argv[2]))) != OMB_SUCCESS)
        return 5;
    const std::string json = readFile(argv[5]);
    // The call is refused until the editor's agent is known.
    bool called = false;
    for (int attempt = 0; attempt < 300 && !called; ++attempt) {
        omb_service_arg_t* arguments = nullptr;
        omb_service_args_add_string(&arguments, argv[4]);
        omb_service_args_add_string(&arguments, json.c_str());
        called = omb_service_call(argv[3], "importSystem", &arguments, nullptr) == OMB_SUCCESS;
        omb_service_args_destroy(&arguments);
        if (!called)
            QThread::msleep(50);
    }
    say(called ? "CALLED" : "NOT_CALLED");
    waitForInputEnd();
    omb_stop();
    return 0;
}

// The links of the second editor's view, as "links" says them.
std::string viewLinks()
{
    QStringList links;
    SystemView* view = SystemDocumentHandler::instance()->currentSystemView();
    for (SystemViewLink* link : view ? view->links() : QList<SystemViewLink*>()) {
        if (link && link->source() && link->sourceIO() && link->destination() && link->destinationIO())
            links.append(link->source()->name() + "." + link->sourceIO()->name() + ">" + link->destination()->name()
                         + "." + link->destinationIO()->name());
    }
    links.sort();
    links.prepend(QStringLiteral("LINKS"));
    return links.join(QLatin1Char(' ')).toStdString();
}

int runEditor(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const bool withDocument = argc > 3 && std::strcmp(argv[3], "document") == 0;
    QGuiApplication application(argc, argv);
    RuvideviInterface::instance();
    if (withDocument) {
        // The classes of the agents it meets come from the built-in class plug-in.
        PluginManager::instance()->initPlugins();
        PluginManager::instance()->loadPlugins();
        SystemDocumentHandler* handler = SystemDocumentHandler::instance();
        handler->setdocument(handler->createEmptySystemDocument());
    }
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    configuration->setisBrokerActivated(false);
    configuration->setisRuvideviSecurityActivated(false);
    configuration->setcurrentNetworkDevice(QStringLiteral("lo"));
    configuration->setcurrentPort(uint(std::atoi(argv[2])));
    if (configuration->connectToRuvidevi() != OMB_SUCCESS)
        return 5;
    sayReady();
    QSocketNotifier input(fileno(stdin), QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[256];
        const ssize_t count = ::read(fileno(stdin), buffer, sizeof buffer);
        if (count <= 0) {
            application.quit();
            return;
        }
        pending.append(buffer, size_t(count));
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "stop-editors") {
                const QStringList editors = RuvideviInterface::instance()->arbelosPeerId();
                for (const QString& editor : editors)
                    RuvideviInterface::instance()->sendStopPeerRequest(editor);
                say("STOPPED " + std::to_string(editors.size()));
            }
            if (!withDocument)
                continue;
            if (line == "lead") {
                RuvideviInterface::instance()->sendForceLeaderToElectionChannel();
                say("LEADING");
            } else if (line == "links") {
                say(viewLinks());
            }
        }
    });
    application.exec();
    configuration->disconnectFromRuvidevi();
    if (withDocument) {
        SystemDocumentHandler::instance()->clearCurrentDocument();
        PluginManager::instance()->unloadPlugins();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (std::strcmp(argv[1], "agent") == 0)
        return runAgent(argc, argv);
    if (std::strcmp(argv[1], "program") == 0)
        return runProgram(argc, argv);
    if (std::strcmp(argv[1], "call") == 0)
        return runCaller(argc, argv);
    if (std::strcmp(argv[1], "editor") == 0)
        return runEditor(argc, argv);
    return 2;
}
