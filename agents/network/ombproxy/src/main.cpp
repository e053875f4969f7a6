// ombProxy: carries agents across the boundaries of their network. Four sides, each on a thread
// of its own, may run at once: the local side exposes the agents of this network to other
// proxies, the remote side mirrors the agents exposed by another proxy as virtual agents here,
// the WebSocket side lets JSON clients act as pseudo-agents, and the HTTP side calls services
// and writes inputs. A socket test mode checks a ZeroMQ connection between two machines.
#include "proxy.h"

#include <frame.h>
#include <port.h>

#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace ombagents;
using namespace ombproxy;

namespace {

constexpr const char *kVersion = "1.6.6";
constexpr const char *kDefaultName = "Proxy";

FrameSettings settings;
bool logDisabled = false;
bool readOnly = false;
bool rt = false;
std::string agentsList, prefix, localEndpoint, remoteEndpoint, wsUrl, httpUrl, tcpBind, tcpConnect;
bool agentsGiven = false, prefixGiven = false, localGiven = false, remoteGiven = false;
char localCert[OMB_MAX_PATH_LENGTH] = "";
char remoteCert[OMB_MAX_PATH_LENGTH] = "";
char localPublicCert[OMB_MAX_PATH_LENGTH] = "";
char httpCert[OMB_MAX_PATH_LENGTH] = "";
char httpKey[OMB_MAX_PATH_LENGTH] = "";
char tokenFile[OMB_MAX_PATH_LENGTH] = "";

void print_usage()
{
    printf("ombProxy");
    printf(" - v%s\n", kVersion);
    printf("Usage examples:\n");
    printf("    ./ombProxy --verbose --device en0 --port 5670 --name Platform1 --local tcp://computer_name:5789\n");
    printf("    ./ombProxy --verbose --device en0 --port 5671 --name ToPlatform1 --remote tcp://computer_name:5789 "
           "--prefix Platform1_\n");
    printf("    ./ombProxy --verbose --device en0 --port 5670 --name External --ws ws://computer_name:5000\n");
    printf("    ./ombProxy --verbose --device en0 --port 5670 --name HTTPRest --http http://computer_name:5001\n");
    printf("\nRuvidevi parameters:\n");
    printf("--verbose : enable verbose mode in the console (default is disabled)\n");
    printf("--logDisabled : disable the production of the log file (default:enabled)\n");
    printf("--log : path to the log file (default: %s/%s.log)\n", kDefaultLogFolder, kDefaultName);
    printf("--device device_name : name of the network device to be used (useful if several devices are available)\n");
    printf("--port port_number : port used for autodiscovery between agents (default: %d)\n", kDefaultPort);
    printf("--name agent_name : published name of this agent (default: %s)\n", kDefaultName);
    printf("--version : prints out the version and exits\n");
    printf("--rt : enables timestamps in outputs and service calls\n");
    printf("\n");
    printf("ombProxy can be used as a local proxy to expose a platform, to connect to a remote platform, to serve as a "
           "websocket proxy for pseudo-agents or to interact with a platform as an http rest proxy .\n");
    printf("As a local proxy we export our platform to remote proxy instances which connect to our local endpoint.\n");
    printf("As a remote proxy, we connect to the endpoint of another proxy running in local mode to acccess exported "
           "agents.\n");
    printf("As a websocket proxy, we allow pseudo-agents to connect via websockets to our platform.\n");
    printf("As an http proxy, we propose a REST API to interact with our platform.\n");
    printf("An ombProxy instance can be a local proxy, a remote proxy, a websocket proxy and an http proxy at the same "
           "time\n");
    printf("\n");
    printf("A local proxy defines a server endpoint based on its IP adress or computer name and a port :\n");
    printf("--local endpoint : endpoint with address and port for this proxy to be reached at "
           "(tcp://ip_address_or_name:port)\n");
    printf("--readOnly : when used, the local proxy will not allow remote proxies to send information to the local "
           "platform\n");
    printf("--agents agent1,agent2,...,agentN : optional list of comma-separated agent names to be exposed (default: "
           "empty, all local agents are exposed\n");
    printf("\n");
    printf("A remote proxy targets the endpoint of a local proxy whose address and port shall be reachable:\n");
    printf("--remote endpoint : proxy we want to reach (tcp://ip_address_or_name:port)\n");
    printf("--prefix string : prefix to add to all virtualised agents carried by the remote proxy\n");
    printf("\n");
    printf("A websocket proxy defines a server endpoint based on its IP adress or computer name and port:\n");
    printf("--ws endpoint : websocket url we can be reached at ([ws|wss]://address_or_name:port)\n");
    printf("An http proxy defines a server endpoint based on its IP adress or computer name and port:\n");
    printf("--http endpoint : http url we can be reached at ([http|https]://address_or_name:port)\n");
    printf("\n");
    printf("ombProxy simple socket testing options. WARNING: when using these parameters, all other parameters above "
           "will be ignored.\n");
    printf("While testing sockets, clients send a message every second and the server responds to every received "
           "message.\n");
    printf("\n");
    printf("Security:\n");
    printf("--ombCert filePath : path to a private certificate used to connect to a secure platform\n");
    printf("--localCert filePath : path to a private certificate used for our local endpoint\n");
    printf("--publicCerts directoryPath : path to a directory providing public certificates usable both by ruvidevi "
           "and the local proxy\n");
    printf("--remoteCert filePath : path to a private certificate used for our remote endpoint\n");
    printf("--localPublicCert filePath : path to the public certificate for the proxy we want to connect to\n");
    printf("--httpCert filePath : path to the certificate for the websocket or http server\n");
    printf("--httpPrivateKey filePath : path to the private key for the websocket or http server\n");
    printf("--tokenFile filePath : file holding a token that websocket and http clients must present "
           "(Authorization: Bearer token)\n");
}

Option flagWithGiven(const char *name, std::string &target, bool &given)
{
    return {name, true, [&target, &given](const char *value) -> ExitStatus {
                target = value;
                given = true;
                return std::nullopt;
            }};
}

// --ws and --http: an empty value starts no side; another is read as the side reads it
// (scheme, host, port, the rest passed over) and must give a port from 1 to 65535.
Option serverUrlOption(const char *name, std::string &target)
{
    return {name, true, [name, &target](const char *value) -> ExitStatus {
                if (*value && !parseServerUrl(value)) {
                    fprintf(stderr, "--%s: invalid url '%s': scheme://host:port with a port from 1 to 65535 is expected\n",
                            name, value);
                    return 1;
                }
                target = value;
                return std::nullopt;
            }};
}

// A file that must exist: ERROR (under "main") with the path and status -1 otherwise.
ExitStatus mustExist(const char *path, const char *missingFormat)
{
    if (zsys_file_exists(path))
        return std::nullopt;
    omb_log(OMB_LOG_ERROR, "main", missingFormat, path);
    return -1;
}

// ---- socket test mode -----------------------------------------------------------------------

// Waits up to `ms` for `socket` to be readable; false when a stop signal came.
bool waitReadable(zsock_t *socket, int ms, bool &readable)
{
    zmq_pollitem_t items[2] = {{zsock_resolve(socket), 0, ZMQ_POLLIN, 0},
                               {nullptr, stopSignalDescriptor(), ZMQ_POLLIN, 0}};
    int count = stopSignalDescriptor() >= 0 ? 2 : 1;
    readable = false;
    if (zmq_poll(items, count, ms) < 0)
        return errno == EINTR;
    if (count == 2 && (items[1].revents & ZMQ_POLLIN) && takeStopSignal() != 0)
        return false;
    readable = (items[0].revents & ZMQ_POLLIN) != 0;
    return true;
}

int runSocketServer(const std::string &endpoint)
{
    zsock_t *router = zsock_new(ZMQ_ROUTER);
    if (!router) {
        omb_log(OMB_LOG_FATAL, "main", "could not create server socket : %s", strerror(errno));
        return -1;
    }
    if (zsock_bind(router, "%s", endpoint.c_str()) == -1) {
        omb_log(OMB_LOG_FATAL, "main", "could not bind to %s : %s", endpoint.c_str(), strerror(errno));
        zsock_destroy(&router);
        return -1;
    }
    omb_log(OMB_LOG_INFO, "main", "server is bound to %s and waiting for messages", endpoint.c_str());
    int counter = 0;
    bool readable = false;
    while (waitReadable(router, 500, readable)) {
        if (!readable)
            continue;
        zmsg_t *msg = zmsg_recv(router);
        if (!msg) {
            omb_log(OMB_LOG_ERROR, "main", "received message is NULL : %s", strerror(errno));
            continue;
        }
        zframe_t *identity = zmsg_pop(msg);
        char *text = zmsg_popstr(msg);
        char *hex = identity ? zframe_strhex(identity) : strdup("");
        omb_log(OMB_LOG_INFO, "main", "server received '%s' (%s)", text ? text : "", hex);
        zmsg_t *answer = zmsg_new();
        if (identity)
            zmsg_append(answer, &identity);
        zmsg_addstrf(answer, "%d", counter);
        zmsg_addstr(answer, text ? text : "");
        if (zmsg_send(&answer, router) == 0)
            omb_log(OMB_LOG_INFO, "main", "server sent '%d'", counter);
        else {
            omb_log(OMB_LOG_ERROR, "main", "server could not send to %s : %s", endpoint.c_str(), strerror(errno));
            zmsg_destroy(&answer);
        }
        ++counter;
        free(hex);
        free(text);
        zframe_destroy(&identity);
        zmsg_destroy(&msg);
    }
    zsock_destroy(&router);
    return 0;
}

int runSocketClient(const std::string &endpoint)
{
    zsock_t *dealer = zsock_new(ZMQ_DEALER);
    if (!dealer) {
        omb_log(OMB_LOG_FATAL, "main", "could not create client socket : %s", strerror(errno));
        return -1;
    }
    if (zsock_connect(dealer, "%s", endpoint.c_str()) == -1) {
        omb_log(OMB_LOG_FATAL, "main", "could not connect to %s : %s", endpoint.c_str(), strerror(errno));
        zsock_destroy(&dealer);
        return -1;
    }
    omb_log(OMB_LOG_INFO, "main", "client is connected to %s", endpoint.c_str());
    int counter = 0;
    bool readable = false;
    while (true) {
        // one round a second; a stop signal ends the test at once
        int64_t end = zclock_mono() + 1000;
        bool stopped = false;
        zmq_pollitem_t signal = {nullptr, stopSignalDescriptor(), ZMQ_POLLIN, 0};
        while (!stopped && zclock_mono() < end) {
            if (signal.fd < 0)
                zclock_sleep((int)(end - zclock_mono()));
            else if (zmq_poll(&signal, 1, (long)(end - zclock_mono())) > 0 && takeStopSignal() != 0)
                stopped = true;
        }
        if (stopped)
            break;
        if (zstr_sendf(dealer, "deal-%d", counter) != 0) {
            omb_log(OMB_LOG_ERROR, "main", "client could not send to %s : %s", endpoint.c_str(), strerror(errno));
        } else {
            omb_log(OMB_LOG_INFO, "main", "client sent 'deal-%d' to %s", counter, endpoint.c_str());
            if (!waitReadable(dealer, -1, readable))
                break;
            zmsg_t *msg = zmsg_recv(dealer);
            if (!msg)
                omb_log(OMB_LOG_ERROR, "main", "received message is NULL : %s", strerror(errno));
            else {
                char *text = zmsg_popstr(msg);
                omb_log(OMB_LOG_INFO, "main", "client received '%s'", text ? text : "");
                free(text);
                zmsg_destroy(&msg);
            }
        }
        ++counter;
    }
    zsock_destroy(&dealer);
    return 0;
}

// ---- main loop ------------------------------------------------------------------------------

// Set when a side stopped by itself: it could not do its job, and the proxy ends with status 1.
bool sideStopped = false;

int actorSentMessage(zloop_t *, zsock_t *pipe, void *label)
{
    char *text = zstr_recv(pipe);
    if (!text)
        return 0;
    int result = 0;
    if (streq(text, "STOPPED")) {
        omb_log(OMB_LOG_INFO, "actorSentMessage", "STOPPED received in main app from %s thread",
                static_cast<const char *>(label));
        sideStopped = true;
        result = -1;
    }
    zstr_free(&text);
    return result;
}

// A stop signal does not end the main loop by itself: it ends the network's loop, as an interrupt
// does, and the main loop ends on the "LOOP_STOPPED" that follows.
int onStopSignal(zloop_t *, zmq_pollitem_t *, void *)
{
    if (takeStopSignal() == 0)
        return 0;
    zsock_t *pipe = omb_pipe_to_ruvidevi();
    if (!pipe || zstr_send(pipe, "STOP_LOOP") != 0)
        return -1; // no network loop to end
    return 0;
}

// Starts a side; its failure to start ends the program with its status.
ExitStatus startSide(zactor_t *&actor, zactor_fn *body, std::string &endpoint)
{
    if (endpoint.empty())
        return std::nullopt;
    actor = zactor_new(body, const_cast<char *>(endpoint.c_str()));
    if (sideStartFailure != 0)
        return sideStartFailure.load();
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    prepareProgram();
    settings.name = kDefaultName;

    // 1. options
    std::vector<Option> options = commonOptions(
        settings, {CommonOption::Verbose, CommonOption::Device, CommonOption::Port, CommonOption::Name,
                   CommonOption::OmbCert, CommonOption::PublicCerts, CommonOption::Log});
    options.push_back(versionOption(kVersion));
    options.push_back(helpOption(print_usage));
    options.push_back(flagOption("rt", rt));
    options.push_back(flagOption("logDisabled", logDisabled));
    options.push_back(flagOption("readOnly", readOnly));
    options.push_back(pathOption("localCert", localCert));
    options.push_back(pathOption("remoteCert", remoteCert));
    options.push_back(pathOption("localPublicCert", localPublicCert));
    options.push_back(pathOption("httpCert", httpCert));
    options.push_back(pathOption("httpPrivateKey", httpKey));
    options.push_back(pathOption("tokenFile", tokenFile));
    options.push_back(urlOption("local", localEndpoint, &localGiven));
    options.push_back(urlOption("remote", remoteEndpoint, &remoteGiven));
    options.push_back(flagWithGiven("agents", agentsList, agentsGiven));
    options.push_back(flagWithGiven("prefix", prefix, prefixGiven));
    options.push_back(serverUrlOption("ws", wsUrl));
    options.push_back(serverUrlOption("http", httpUrl));
    options.push_back(urlOption("tcpBind", tcpBind));
    options.push_back(urlOption("tcpConnect", tcpConnect));
    // an option that is not in the table, and a word that is no option, are passed over
    if (ExitStatus status = parseOptions(argc, argv, options, print_usage, kIgnoreBadOptions))
        return *status;

    // 2. and 3. identity and logging
    omb_agent_set_name(settings.name.c_str());
    omb_definition_set_package("ruvidevi::network");
    omb_definition_set_class("Proxy");
    omb_agent_set_family(kProxyFamily);
    omb_net_raise_sockets_limit();
    omb_log_set_console(true);
    omb_log_set_console_level(settings.verbose ? OMB_LOG_INFO : OMB_LOG_WARN);
    std::string logPath = settings.logPath;
    if (!settings.logGiven)
        logPath += settings.name + ".log";
    if (!logDisabled)
        omb_log_set_file(true, logPath.c_str());
    omb_log_set_stream(true);
    omb_definition_set_version("dynamic");
    omb_set_command_line_from_args(argc, argv);

    // 4. socket test mode
    if (!tcpBind.empty())
        return runSocketServer(tcpBind);
    if (!tcpConnect.empty())
        return runSocketClient(tcpConnect);

    // 5. network device
    if (ExitStatus status = chooseNetworkDevice(
            settings, print_usage,
            {"No network device passed with the command line and several devices are available.",
             "Please restart with one of these network devices:", -1}))
        return *status;

    // 6. to 9. certificates, used as given
    if (settings.certPath[0]) {
        if (ExitStatus status = mustExist(settings.certPath, "could not find Ruvidevi certificate file '%s': exiting"))
            return *status;
        if (omb_enable_security(settings.certPath, settings.publicCertsPath[0] ? settings.publicCertsPath : nullptr)
            != OMB_SUCCESS) {
            omb_log(OMB_LOG_ERROR, "main", "could not enable security with certificate '%s': exiting", settings.certPath);
            return -1;
        }
    }
    if (localCert[0]) {
        if (ExitStatus status = mustExist(localCert, "local certificate file '%s' does not exist: exiting"))
            return *status;
        shared.localCert = localCert;
        shared.publicCerts = settings.publicCertsPath;
    }
    if (remoteCert[0]) {
        if (ExitStatus status = mustExist(remoteCert, "remote certificate file '%s' does not exist: exiting"))
            return *status;
        if (ExitStatus status =
                mustExist(localPublicCert, "remote certificate for public proxy '%s' does not exist: exiting"))
            return *status;
        shared.remoteCert = remoteCert;
        shared.localPublicCert = localPublicCert;
    }
    if (httpCert[0]) {
        if (ExitStatus status = mustExist(httpCert, "http server certificate file '%s' does not exist: exiting"))
            return *status;
        if (ExitStatus status = mustExist(httpKey, "http server private key file '%s' does not exist: exiting"))
            return *status;
        shared.httpCert = httpCert;
        shared.httpKey = httpKey;
    }
    if (tokenFile[0]) {
        std::ifstream file(tokenFile);
        std::string token;
        std::getline(file, token);
        while (!token.empty() && (token.back() == '\r' || token.back() == ' '))
            token.pop_back();
        if (!file.good() && token.empty()) {
            omb_log(OMB_LOG_ERROR, "main", "token file '%s' cannot be read or holds no token: exiting", tokenFile);
            return -1;
        }
        shared.accessToken = token;
    }

    // 10. and 11. consistency and filters
    if (readOnly && !localGiven)
        omb_log(OMB_LOG_WARN, "main", "--readOnly option is valid only when a local endpoint is specified");
    if (prefixGiven && !remoteGiven)
        omb_log(OMB_LOG_WARN, "main", "--prefix option is valid only when a remote endpoint is specified");
    shared.readOnly = readOnly && localGiven;
    shared.rt = rt;
    shared.localEndpoint = localEndpoint;
    shared.remoteEndpoint = remoteEndpoint;
    if (agentsGiven) {
        // --local given, even empty (which starts no local side): the list is the local side's
        if (localGiven)
            local_setAgentsFilter(agentsList.c_str());
        else if (!httpUrl.empty())
            http_setAgents(agentsList.c_str());
        else
            omb_log(OMB_LOG_WARN, "main", "--agents option is valid only when a local or http endpoint is specified");
    }

    // 12. the sides, in order
    zactor_t *local = nullptr, *remote = nullptr, *ws = nullptr, *http = nullptr;
    ExitStatus failed;
    shared.localVerbose = settings.verbose;
    failed = startSide(local, local_initActor, localEndpoint);
    if (!failed) {
        shared.remoteVerbose = settings.verbose;
        if (prefixGiven && remoteGiven)
            shared.prefix = prefix;
        failed = startSide(remote, remote_initActor, remoteEndpoint);
    }
    if (!failed) {
        shared.wsVerbose = settings.verbose;
        failed = startSide(ws, ws_initWSActor, wsUrl);
    }
    if (!failed)
        failed = startSide(http, http_initHTTPActor, httpUrl);

    // 13. and 14. start and main loop
    if (!failed)
        failed = startAgent(settings);
    if (!failed) {
        zloop_t *loop = zloop_new();
        if (zsock_t *pipe = omb_pipe_to_ruvidevi())
            zloop_reader(loop, pipe, ruvideviSentMessage, nullptr);
        std::pair<zactor_t *, const char *> sides[] = {{local, "local"}, {remote, "remote"}, {ws, "ws"}, {http, "http"}};
        for (auto &[actor, label] : sides)
            if (actor) {
                zloop_reader(loop, zactor_sock(actor), actorSentMessage, const_cast<char *>(label));
                zloop_reader_set_tolerant(loop, zactor_sock(actor));
            }
        zmq_pollitem_t signals = {nullptr, stopSignalDescriptor(), ZMQ_POLLIN, 0};
        if (signals.fd >= 0)
            zloop_poller(loop, &signals, onStopSignal, nullptr);
        zloop_start(loop);
        zloop_destroy(&loop);
    }

    // shutdown: the network, then each side in order
    omb_stop();
    zactor_destroy(&local);
    zactor_destroy(&remote);
    if (ws) {
        ws_interruptLWSLoop();
        zactor_destroy(&ws);
    }
    if (http) {
        http_interruptLoop();
        zactor_destroy(&http);
    }
    return failed ? *failed : sideStopped ? 1 : 0;
}
