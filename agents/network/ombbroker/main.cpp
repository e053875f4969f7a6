// ombBroker: a gossip rendezvous for agents started with brokers instead of UDP beacons. It runs
// a discovery node whose gossip service is bound on --endpoint (CURVE-secured with --cert) and
// waits until it is interrupted. It is no agent of the network itself.
#include <port.h>
#include <process.h>
#include <zre_node.h>

#include <czmq.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace ombagents;

namespace {

constexpr const char *kVersion = "1.0.0";
constexpr const char *kZapDomain = "RUVIDEVI";

void print_usage()
{
    printf("Usage example: ombBroker --verbose --endpoint tcp://address:port\n");
    printf("\n");
    printf("--verbose : enable verbose mode in the application (default is disabled)\n");
    printf("--endpoint endpoint : address of this broker, in the form tcp://ip_address:port\n");
    printf("--cert filePath : optional security, path to a private certificate used for our broker\n");
    printf("--version : prints out the version and exits\n");
}

// Why `endpoint` cannot be bound, found by binding a socket of our own on it.
std::string bindFailure(const std::string &endpoint)
{
    zsock_t *socket = zsock_new(ZMQ_ROUTER);
    std::string reason = "the gossip service refused it";
    if (socket && zsock_bind(socket, "%s", endpoint.c_str()) == -1)
        reason = zmq_strerror(zmq_errno());
    zsock_destroy(&socket);
    return reason;
}

// A certificate that can secure a server: loaded, with a secret key.
bool usableCertificate(zcert_t *cert)
{
    if (!cert)
        return false;
    const byte *secret = zcert_secret_key(cert);
    return std::any_of(secret, secret + 32, [](byte b) { return b != 0; });
}

int s_on_stop_signal(zloop_t *, zmq_pollitem_t *, void *)
{
    return takeStopSignal() != 0 ? -1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    const int stopSignals = prepareProgram();

    // 1. options
    bool verbose = false;
    std::string endpoint;
    char certPath[4096] = "";
    std::vector<Option> options = {
        flagOption("verbose", verbose),
        urlOption("endpoint", endpoint, nullptr, stdout),
        pathOption("cert", certPath),
        {"version", false, [](const char *) -> ExitStatus {
             printf("%s\n", kVersion);
             return 0;
         }},
        {"help", false, [](const char *) -> ExitStatus {
             print_usage();
             return 0;
         }},
    };
    // any other option, and any single-letter one, prints the usage text and ends with status 1;
    // every message of the broker goes to standard output
    if (ExitStatus status = parseOptions(argc, argv, options, print_usage, usageAndStopOnBadOptions(1)))
        return *status;

    // 2. the node; its own messages join ours on standard output
    ombzre::Node node("ombBroker");
    node.setLogger([&verbose](ombzre::LogLevel level, const std::string &line) {
        if (verbose || level == ombzre::LogLevel::Warning || level == ombzre::LogLevel::Error)
            printf("%s\n", line.c_str());
    });

    // 3. and 4. the certificate
    if (expandHome(certPath, sizeof(certPath)) == HomeExpansion::NoHome)
        printf("could not find path for home directory\n");
    if (certPath[0] != '\0') {
        if (!zsys_file_exists(certPath)) {
            printf("could not find certificate file '%s': exiting\n", certPath);
            return 1;
        }
        zcert_t *cert = zcert_load(certPath);
        if (!usableCertificate(cert)) {
            zcert_destroy(&cert);
            printf("certificate %s is invalid : aborting\n", certPath);
            return 1;
        }
        node.setCertificate(cert);
        zcert_destroy(&cert);
        node.setZapDomain(kZapDomain);
        printf("using certificate %s\n", certPath);
    }

    // 5. to 7. traces, endpoint, binding
    if (verbose)
        node.setVerbose(true);
    if (endpoint.empty()) {
        printf("--endpoint is mandatory : aborting");
        print_usage();
        return 1;
    }
    printf("binding broker on endpoint %s\n", endpoint.c_str());
    if (!node.gossipBind(endpoint)) {
        printf("could not bind broker on endpoint %s : %s\n", endpoint.c_str(), bindFailure(endpoint).c_str());
        return 1;
    }

    // 8. until SIGINT or SIGTERM
    zloop_t *loop = zloop_new();
    zmq_pollitem_t signals = {nullptr, stopSignals, ZMQ_POLLIN, 0};
    zloop_poller(loop, &signals, s_on_stop_signal, nullptr);
    zloop_start(loop);

    // 9. the node's end unbinds the gossip service
    zloop_destroy(&loop);
    return 0;
}
