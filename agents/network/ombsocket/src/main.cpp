// ombSocket: bridges the agent network to plain network endpoints and web servers. Other agents
// call its services: createSocket opens a TCP or UDP socket, or a WebSocket server or client,
// which becomes an input and/or an output named after it; removeSocket closes one; get, post,
// posts, put, puts and delete perform one HTTP request each and answer with a "reply" call.
#include "ombREST.h"
#include "ombSocket.h"
#include "ombWeb.h"
#include "services.h"

#include <frame.h>

#include <czmq.h>

#include <cstdio>

using namespace ombagents;
using namespace ombsocket;

namespace {

constexpr const char *kVersion = "1.2.0";
constexpr const char *kFamily = "089886580BE147449CBE2613F734AC5E";
constexpr const char *kDefaultName = "Socket";

FrameSettings settings;
char wssCertPath[OMB_MAX_PATH_LENGTH] = "";
char wssKeyPath[OMB_MAX_PATH_LENGTH] = "";

void print_usage()
{
    printf("Usage examples:\n");
    printf("    ./ombSocket --verbose --device en0 --port 5670\n");
    printf("\nRuvidevi parameters:\n");
    printf("--verbose : enable verbose mode in the application (default is disabled)\n");
    printf("--device device_name : name of the network device to be used (useful if several devices are available)\n");
    printf("--port port_number : port used for autodiscovery between agents (default: %d)\n", kDefaultPort);
    printf("--name agent_name : published name of this agent (default: %s)\n", kDefaultName);
    printf("--interactiveloop : enables interactive loop to pass commands in CLI (default: false)\n");
    printf("--version : prints out the version and exits\n");
    printf("Security:\n");
    printf("--ombCert filePath : path to a private certificate used to connect to a secure platform\n");
    printf("--publicCerts directoryPath : path to a directory providing public certificates usable by ruvidevi\n");
    printf("--wssCert filePath : path to the certificate for a secure server websocket (.crt, .pem)\n");
    printf("--wssPrivateKey filePath : path to the private key for a secure server websocket (.key, .pem)\n");
    printf("\n");
}

// A path given for the WebSocket servers: "~" resolved; a missing file ends the program.
ExitStatus checkFile(char *path, const char *missingFormat)
{
    resolveUserPathIn(path, OMB_MAX_PATH_LENGTH);
    if (path[0] != '\0' && !zsys_file_exists(path)) {
        omb_log(OMB_LOG_ERROR, "main", missingFormat, path);
        return -1;
    }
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
                   CommonOption::InteractiveLoop, CommonOption::OmbCert, CommonOption::PublicCerts});
    options.push_back(pathOption("wssCert", wssCertPath));
    options.push_back(pathOption("wssPrivateKey", wssKeyPath));
    options.push_back(versionOption(kVersion));
    options.push_back(helpOption(print_usage));
    // an option that is not in the table, and a word that is no option, are passed over
    if (ExitStatus status = parseOptions(argc, argv, options, print_usage, kIgnoreBadOptions))
        return *status;

    // 2. identity and logging: INFO on the console, the library's default log file, the log
    // stream with --verbose only
    setIdentity(settings.name, {"ruvidevi::network", "Socket", kFamily, "dynamic"});
    omb_log_set_console_level(OMB_LOG_INFO);
    omb_log_set_console(true);
    omb_log_set_file(true, nullptr);
    omb_log_set_stream(settings.verbose);
    omb_set_command_line_from_args(argc, argv);

    // 3. to 5. certificates
    if (ExitStatus status = enableSecurity(settings))
        return *status;
    if (ExitStatus status = checkFile(wssCertPath, "Could not find HTTP certificate file '%s': exiting"))
        return *status;
    if (ExitStatus status = checkFile(wssKeyPath, "Could not find HTTP key file '%s': exiting"))
        return *status;

    // 6. network device
    if (ExitStatus status = chooseNetworkDevice(settings, print_usage))
        return *status;

    // 7. to 9. modules and services
    socketContext context{ombSocket_new(), ombWeb_new(wssCertPath, wssKeyPath)};
    declareSocketServices(&context);
    ombREST_t *rest = ombREST_new();
    if (rest)
        ombREST_registerInRuvidevi(rest);

    // 10. and 11. start and main loop
    ExitStatus started = startAgent(settings);
    if (!started) {
        if (settings.interactiveLoop)
            runTerminalLoop(true, 4095);
        else
            runEventLoop("LOOP_STOPPED received from Ruvidevi");
    }

    // 12. stop: the network first, so that no service or input callback runs any more while the
    // modules end; then the modules (their threads end, every socket and connection is closed)
    omb_stop();
    ombSocket_destroy(&context.socketModule);
    ombWeb_destroy(&context.webModule);
    if (rest)
        ombREST_destroy(&rest);
    return started ? *started : 0;
}
