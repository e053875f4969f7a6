// ombBroker as a program: its command line and exit statuses, and agents started with brokers
// on 127.0.0.1 that find each other through it, plain and with CURVE.
#include "agent_process.h"

#include <gtest/gtest.h>

#include <czmq.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

using namespace agent_test;

namespace {

const std::string kBroker = OMBBROKER_PATH;
const std::string kProbe = OMBPROBE_PATH;

const std::string kUsage = "Usage example: ombBroker --verbose --endpoint tcp://address:port\n"
                           "\n"
                           "--verbose : enable verbose mode in the application (default is disabled)\n"
                           "--endpoint endpoint : address of this broker, in the form tcp://ip_address:port\n"
                           "--cert filePath : optional security, path to a private certificate used for our broker\n"
                           "--version : prints out the version and exits\n";

std::string endpoint(int port) { return "tcp://127.0.0.1:" + std::to_string(port); }

// `text` as a regular expression that matches it exactly.
std::string quoted(const std::string &text)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// Certificates: a key pair per name, its public half also in the folder "public".
struct Certificates {
    TempDir dir;
    Certificates(std::initializer_list<const char *> names)
    {
        std::filesystem::create_directory(dir.file("public"));
        for (const char *name : names) {
            zcert_t *cert = zcert_new();
            zcert_save(cert, dir.file(name).c_str());
            zcert_save_public(cert, dir.file(std::string("public/") + name).c_str());
            zcert_destroy(&cert);
        }
    }
    std::string secret(const std::string &name) const { return dir.file(name); }
    std::string publicOf(const std::string &name) const { return dir.file("public/" + name); }
    std::string publicFolder() const { return dir.file("public"); }
};

TEST(Broker, CommandLine)
{
    Certificates certs({"broker"});
    TempDir home;
    std::string notACert = home.write("not_a_cert", "hello\n");
    // a port taken by a listening socket of ours
    zsock_t *taken = zsock_new(ZMQ_ROUTER);
    int busyPort = zsock_bind(taken, "tcp://127.0.0.1:*");
    ASSERT_GT(busyPort, 0);
    const std::string endpointText = "--endpoint is mandatory : aborting";
    struct Case {
        const char *what;
        std::vector<std::string> args;
        EnvChanges env;
        int status;
        std::string out; // regex over the whole standard output
        std::string err = ""; // the whole standard error, when it is checked ("-": empty)
    } cases[] = {
        {"help", {"--help"}, {}, 0, "^" + quoted(kUsage) + "$"},
        {"version", {"--version"}, {}, 0, "^1\\.0\\.0\n$"},
        {"no endpoint", {"--verbose"}, {}, 1, "^" + quoted(endpointText + kUsage) + "$"},
        // every message on standard output
        {"single-letter option", {"-v", "--endpoint", endpoint(freePort())}, {}, 1, "^" + quoted(kUsage) + "$", "-"},
        {"unknown option", {"--port", "5670"}, {}, 1, "^" + quoted(kUsage) + "$", "-"},
        {"missing value", {"--endpoint"}, {}, 1, "^" + quoted(kUsage) + "$", "-"},
        {"missing certificate", {"--cert", "/nonexistent/broker.cert", "--endpoint", endpoint(freePort())}, {}, 1,
         "^could not find certificate file '/nonexistent/broker\\.cert': exiting\n$"},
        {"not a certificate", {"--cert", notACert, "--endpoint", endpoint(freePort())}, {}, 1,
         "^" + quoted("certificate " + notACert + " is invalid : aborting\n") + "$"},
        {"public half only", {"--cert", certs.publicOf("broker"), "--endpoint", endpoint(freePort())}, {}, 1,
         "^" + quoted("certificate " + certs.publicOf("broker") + " is invalid : aborting\n") + "$"},
        {"tilde without HOME", {"--cert", "~/broker.cert"}, {{"HOME", std::nullopt}}, 1,
         "^could not find path for home directory\ncould not find certificate file '~/broker\\.cert': exiting\n$"},
        // the discovery layer says it too, then the broker says why and ends
        {"endpoint in use", {"--endpoint", endpoint(busyPort)}, {}, 1,
         "^binding broker on endpoint " + quoted(endpoint(busyPort)) + "\n[^]*could not bind broker on endpoint " +
             quoted(endpoint(busyPort)) + " : Address already in use\n$"},
        // a port out of 1-65535 is refused as it is read (it would be wrapped to another port)
        {"port out of range", {"--endpoint", "tcp://127.0.0.1:70000"}, {}, 1,
         "^--endpoint: invalid port in 'tcp://127\\.0\\.0\\.1:70000': a number from 1 to 65535 is expected after the "
         "last ':'\n$", "-"},
        {"endpoint of no protocol", {"--endpoint", "nowhere"}, {}, 1,
         "^binding broker on endpoint nowhere\n[^]*could not bind broker on endpoint nowhere : Invalid argument\n$"},
    };
    for (const Case &c : cases) {
        RunResult r = runProgram(kBroker, c.args, c.env);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << r.err;
        EXPECT_TRUE(std::regex_search(r.out, std::regex(c.out))) << c.what << ":\n" << r.out;
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err == "-" ? "" : c.err) << c.what;
        }
    }
    zsock_destroy(&taken);
}

// Two agents started with the broker's endpoint: nothing while no broker runs (no beacons), each
// sees the other once it runs. It ends in order on SIGINT or SIGTERM.
TEST(Broker, AgentsMeetThroughIt)
{
    const std::string brokerEndpoint = endpoint(freePort());
    AgentProcess first, second;
    first.start(kProbe, {"--name", "first", "--endpoint", endpoint(freePort()), "--broker", brokerEndpoint});
    second.start(kProbe, {"--name", "second", "--endpoint", endpoint(freePort()), "--broker", brokerEndpoint});
    ASSERT_NE(first.findLine("^READY"), "") << first.dump();
    ASSERT_NE(second.findLine("^READY"), "") << second.dump();
    EXPECT_EQ(first.findLine("^AGENT_ENTERED second$", 2s), "") << first.dump();

    for (int signal : {SIGTERM, SIGINT}) {
        AgentProcess broker;
        broker.start(kBroker, {"--endpoint", brokerEndpoint});
        EXPECT_NE(broker.findLine("^binding broker on endpoint " + brokerEndpoint + "$"), "");
        if (signal == SIGTERM) {
            EXPECT_NE(first.findLine("^AGENT_ENTERED second$", 15s), "") << first.dump() << broker.dump();
            EXPECT_NE(second.findLine("^AGENT_ENTERED first$", 15s), "") << second.dump();
        }
        broker.sendSignal(signal);
        EXPECT_EQ(broker.waitExit(), 0) << broker.dump();
        EXPECT_EQ(broker.err(), "");
    }
}

// With a certificate the gossip service speaks CURVE: agents that know the broker's public key
// meet; one given another key does not.
TEST(Broker, SecuredWithCurve)
{
    Certificates certs({"broker", "first", "second", "third", "stranger"});
    const std::string brokerEndpoint = endpoint(freePort());
    AgentProcess broker;
    broker.start(kBroker, {"--endpoint", brokerEndpoint, "--cert", certs.secret("broker")});
    EXPECT_NE(broker.findLine("^using certificate " + certs.secret("broker") + "$"), "") << broker.dump();
    ASSERT_NE(broker.findLine("^binding broker on endpoint"), "");

    auto agent = [&](AgentProcess &p, const char *name, const std::string &brokerKey) {
        p.start(kProbe, {"--name", name, "--endpoint", endpoint(freePort()), "--broker", brokerEndpoint,
                         "--broker-cert", brokerKey, "--cert", certs.secret(name), "--public-certs",
                         certs.publicFolder()});
        ASSERT_NE(p.findLine("^READY"), "") << p.dump();
    };
    AgentProcess first, second, third;
    agent(first, "first", certs.publicOf("broker"));
    agent(second, "second", certs.publicOf("broker"));
    agent(third, "third", certs.publicOf("stranger")); // not the broker's key
    EXPECT_NE(first.findLine("^AGENT_ENTERED second$", 15s), "") << first.dump() << broker.dump();
    EXPECT_NE(second.findLine("^AGENT_ENTERED first$", 15s), "") << second.dump();
    EXPECT_EQ(third.findLine("^AGENT_ENTERED", 3s), "") << third.dump();
    EXPECT_EQ(first.count("^AGENT_ENTERED third$"), 0u);

    broker.sendSignal(SIGTERM);
    EXPECT_EQ(broker.waitExit(), 0) << broker.dump();
}

} // namespace
