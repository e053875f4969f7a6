// ombMQTT between a mosquitto broker of the test's own (and its command-line clients) and the
// agent network on the loopback device.
#include "mosquitto_process.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <fstream>
#include <sstream>
#include <thread>

using namespace agent_test;

namespace {

const std::string kBridge = OMBMQTT_PATH;
const std::string kProbe = OMBPROBE_PATH;

const std::string kUsage =
    "Usage examples:\n"
    "    ./ombMQTT --verbose --device en0 --port 5670 --broker \"tcp://localhost:1883\" --username root --password "
    "quilt --topics \"/first/topic /second/topic\"\n"
    "\n"
    "Ruvidevi parameters:\n"
    "--verbose : enable verbose mode in the console (default is disabled)\n"
    "--log : path to the log file (default: ~/Documents/Ruvidevi/logs/)\n"
    "--device device_name : name of the network device to be used (useful if several devices are available)\n"
    "--port port_number : port used for autodiscovery between agents (default: 5670)\n"
    "--name agent_name : published name of this agent (default: MQTT)\n"
    "--mapping : path to a file containing the expected mapping for this agent\n"
    "Connection to the MQTT broker and topic management\n"
    "--broker broker_endpoint : endpoint of the MQTT broker (example : 'tcp://10.0.0.1:1883')\n"
    "--username username : set the username for MQTT connection if the broker requires one\n"
    "--password password : set the password for MQTT connection if the broker requires one\n"
    "--topics topic_list : force inputs and outputs creation for given topics (topics_list is a list of topics "
    "separated by spaces, for example : \"/first/topic /second/topic\")\n"
    "SSL security for the connection between the client and the MQTT broker\n"
    "--key_store path_to_key_store : Path to digital certificate of the server\n"
    "--private_key path_to_private_key : Path to the private key of the client\n"
    "--trust_store path_to_trust_store : Path to the file containing the client's digital certificate (It may also "
    "include the client's private key)\n"
    "Ruvidevi security:\n"
    "--ombCert filePath : path to a private certificate used to connect to a secure platform\n"
    "--publicCerts directoryPath : path to a directory providing public certificates usable by ruvidevi\n"
    "\n";

struct BridgeRun : testing::Test {
    TempDir home;
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess probe;

    EnvChanges env() const { return {{"HOME", home.path()}}; }
    void startProbe()
    {
        probe.start(kProbe, {"--device", "lo", "--port", port});
        ASSERT_NE(probe.findLine("^READY"), "") << probe.dump();
    }
    void startBridge(AgentProcess &bridge, const std::string &brokerUri, std::vector<std::string> extra)
    {
        std::vector<std::string> args{"--device", "lo", "--port", port, "--name", "bridge", "--broker", brokerUri};
        args.insert(args.end(), extra.begin(), extra.end());
        bridge.start(kBridge, args, env());
    }
};

TEST_F(BridgeRun, CommandLine)
{
    int closed = freePort();
    const std::string nowhere = "tcp://127.0.0.1:" + std::to_string(closed);
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string out; // regex over standard output
        std::string err; // regex over standard error
    } cases[] = {
        {"version", {"--version"}, 0, "^1\\.2\\.2\n$", "^$"},
        // options not in the table, stray words and a missing value are passed over
        {"unknown option", {"--bogus", "-x", "stray", "--version"}, 0, "^1\\.2\\.2\n$", "^$"},
        {"missing value", {"--device", "lo", "--broker"}, 1, "\nNo broker endpoint provided : aborting\n$", "^$"},
        {"no broker", {"--device", "lo", "--topics", "/a"}, 1, "\nNo broker endpoint provided : aborting\n$", ""},
        {"broker URI refused", {"--device", "lo", "--broker", "http://127.0.0.1:1"}, 1, "",
         "bridge;FATAL;mqtt_configure_broker;could not initialize broker structure : aborting"},
        {"missing certificate", {"--device", "lo", "--broker", nowhere, "--ombCert", home.file("missing.cert")}, 255, "",
         "ERROR;main;could not find Ruvidevi certificate file '" + home.path() + "/missing.cert': exiting"},
        // the certificate path is taken as given: "~" is no home folder there
        {"certificate path with ~", {"--device", "lo", "--broker", nowhere, "--ombCert", "~/missing.cert"}, 255, "",
         "ERROR;main;could not find Ruvidevi certificate file '~/missing.cert': exiting"},
        {"unknown device", {"--device", "nosuch0", "--broker", nowhere}, 1, "",
         "could not start on device 'nosuch0' with port 5670: exiting"},
        {"bad port", {"--port", "none", "--broker", nowhere}, 1, "^$", "invalid port 'none'"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args{"--name", "bridge"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = runProgram(kBridge, args, env());
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << r.err;
        EXPECT_TRUE(std::regex_search(r.out, std::regex(c.out))) << c.what << ": " << r.out;
        EXPECT_TRUE(std::regex_search(r.err, std::regex(c.err))) << c.what << ": " << r.err;
    }
    RunResult help = runProgram(kBridge, {"--help"}, env());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, kUsage);
}

// Messages on accepted topics reach the outputs and the inputs mapped to them in another
// process; values written to the inputs reach outside subscribers; topics made by the service
// are published to but not listened to.
TEST_F(BridgeRun, TopicsBothWays)
{
    Mosquitto broker(freePort());
    ASSERT_TRUE(broker.start());
    startProbe();
    for (const char *command : {"input ina string", "input inc string", "output outa string", "output outc string",
                                "map ina bridge /a", "map inc bridge /c"})
        probe.writeLine(command);
    AgentProcess bridge;
    startBridge(bridge, broker.uri(), {"--topics", " /a  /b ", "--username", "user", "--password", "s3cret"});
    ASSERT_NE(probe.findLine("^STATE bridge connected$"), "") << bridge.dump();
    std::string definition = probe.findLine("^DEFINITION bridge .*\"/b\".*\"/b\"");
    EXPECT_NE(definition, "") << probe.dump();
    EXPECT_NE(definition.find("\"name\": \"mqtt_create_topic\""), std::string::npos) << definition;
    EXPECT_NE(definition.find("\"name\": \"topic_name\""), std::string::npos) << definition;
    EXPECT_NE(definition.find("\"family\": \"F0C59DD9F2BA441AAD5FEF57B3F433F3\""), std::string::npos);
    // the password never leaves the process
    std::string commandLine = probe.findLine("^PEER bridge ");
    EXPECT_NE(commandLine.find("--username user --password ****"), std::string::npos) << commandLine;
    EXPECT_EQ(commandLine.find("s3cret"), std::string::npos) << commandLine;

    // outside -> output -> mapped input of the probe
    std::this_thread::sleep_for(1500ms); // the probe's mappings are applied within a second
    ASSERT_EQ(publish(broker.port(), "/a", "42"), 0);
    EXPECT_NE(probe.findLine("^INPUT ina 42$"), "") << probe.dump() << bridge.dump();

    // input -> outside subscriber: the text and its zero byte, QoS 2, not retained
    AgentProcess subscriber;
    ASSERT_TRUE(subscribe(subscriber, broker.port(), "/a")) << subscriber.dump();
    probe.writeLine("remote_map bridge /a probe outa");
    std::this_thread::sleep_for(1500ms);
    probe.writeLine("write outa on");
    EXPECT_NE(subscriber.findLine("^MSG /a 2 0 6f6e00$"), "") << subscriber.dump() << bridge.dump();

    // a topic made by the service: published to, its messages ignored
    probe.writeLine("call bridge mqtt_create_topic /c");
    EXPECT_NE(probe.findLine("^DEFINITION bridge .*\"/c\""), "") << probe.dump();
    AgentProcess subscriberC;
    ASSERT_TRUE(subscribe(subscriberC, broker.port(), "/c")) << subscriberC.dump();
    probe.writeLine("remote_map bridge /c probe outc");
    std::this_thread::sleep_for(1500ms);
    probe.writeLine("write outc see");
    EXPECT_NE(subscriberC.findLine("^MSG /c 2 0 73656500$"), "") << subscriberC.dump();
    ASSERT_EQ(publish(broker.port(), "/c", "lost"), 0);
    ASSERT_EQ(publish(broker.port(), "/a", "last"), 0);
    EXPECT_NE(probe.findLine("^INPUT ina last$"), "");
    EXPECT_EQ(probe.count("^INPUT inc (see|lost)$"), 0u) << probe.dump();

    // a topic name with a tab: the IO name is cleaned and a warning says so
    probe.writeLine("call bridge mqtt_create_topic /t\tab");
    EXPECT_NE(bridge.findLine("bridge;WARNING;mqtt_create_topic_if_not_exist;io name '/t\tab' has been changed to '/tab'"),
              "") << bridge.dump();

    // a topic that gives no IO name is refused, and the bridge goes on making topics
    for (const char *name : {"string:", "lines:|"})
        probe.writeLine(std::string("callargs bridge mqtt_create_topic - ") + name);
    probe.writeLine("call bridge mqtt_create_topic q");
    EXPECT_NE(probe.findLine("^DEFINITION bridge .*\"q\""), "") << probe.dump() << bridge.dump();
    EXPECT_NE(bridge.findLine("bridge;ERROR;mqtt_create_topic_if_not_exist;topic '' gives no IO name", 0ms), "");
    EXPECT_EQ(bridge.count("' gives no IO name \\(empty once tabs and line ends are removed\\): refused$"), 2u)
        << bridge.dump();

    bridge.sendSignal(SIGTERM);
    EXPECT_EQ(bridge.waitExit(), 0) << bridge.dump();
}

// A broker that takes one user with its password: the bridge reads the password from the
// environment variable (which only the owner of the process can read) or, with a warning that every
// user of the machine can read it, from --password, which wins; the line announced to peers shows
// it masked either way, and no output holds it.
TEST_F(BridgeRun, PasswordFromTheEnvironmentOrTheCommandLine)
{
    TempDir secrets;
    const std::string passwords = secrets.file("passwords");
    ASSERT_EQ(runProgram("/usr/bin/mosquitto_passwd", {"-b", "-c", passwords, "user", "s3cret"}, {}, 10s).status, 0);
    Mosquitto broker(freePort(), "password_file " + passwords + "\nallow_anonymous false\n");
    ASSERT_TRUE(broker.start());
    startProbe();
    const std::string variable = "RUVIDEVI_MQTT_PASSWORD";
    struct Case {
        const char *name;
        std::vector<std::string> args;
        EnvChanges env;
        bool connects, warns;
    } cases[] = {
        {"from_environment", {}, {{variable, "s3cret"}}, true, false},
        {"from_arguments", {"--password", "s3cret"}, {}, true, true},
        {"arguments_win", {"--password", "s3cret"}, {{variable, "w7ong-pw"}}, true, true},
        {"wrong_in_environment", {}, {{variable, "w7ong-pw"}}, false, false},
    };
    for (const Case &c : cases) {
        // (verbose: the debug lines too)
        std::vector<std::string> args{"--device", "lo", "--port",     port,  "--name", c.name, "--broker",
                                      broker.uri(), "--username", "user", "--verbose"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EnvChanges changes = env();
        changes.insert(changes.end(), c.env.begin(), c.env.end());
        AgentProcess bridge;
        bridge.start(kBridge, args, changes);
        const std::string name = c.name;
        const std::string state = c.connects ? "^STATE " + name + " connected$" : "^STATE " + name + " connection failed";
        EXPECT_NE(probe.findLine(state), "") << name << "\n" << bridge.dump() << broker.dump();
        const std::string announced = probe.findLine("^PEER " + name + " ");
        EXPECT_NE(announced.find("--username user"), std::string::npos) << announced;
        EXPECT_NE(announced.find("--password ****"), std::string::npos) << announced;
        EXPECT_EQ(bridge.count(name + ";WARNING;main;the password given with --password can be read by every user"),
                  c.warns ? 1u : 0u)
            << name << "\n" << bridge.dump();
        bridge.sendSignal(SIGTERM);
        EXPECT_EQ(bridge.waitExit(), 0) << bridge.dump();
        const std::string output = bridge.dump() + announced;
        EXPECT_EQ(output.find("s3cret"), std::string::npos) << output;
        EXPECT_EQ(output.find("w7ong-pw"), std::string::npos) << output;
    }
}

// The broker killed and started again on its port: the bridge says so and connects again.
TEST_F(BridgeRun, ReconnectsAfterTheBrokerComesBack)
{
    Mosquitto broker(freePort());
    ASSERT_TRUE(broker.start());
    startProbe();
    probe.writeLine("input ina string");
    probe.writeLine("map ina bridge /a");
    AgentProcess bridge;
    startBridge(bridge, broker.uri(), {"--topics", "/a"});
    size_t from = 0;
    ASSERT_NE(probe.findLine("^STATE bridge connected$", 10s, &from), "") << bridge.dump();

    broker.kill();
    EXPECT_NE(probe.findLine("^STATE bridge disconnected$", 10s, &from), "");
    EXPECT_NE(bridge.findLine("bridge;WARNING;connection_lost;connection lost : .*, reconnecting\\.\\.\\."), "");
    // a value written meanwhile cannot be published: its outcome is not reported
    probe.writeLine("set_input bridge /a lost");
    bool written = false; // the log file has every line
    for (auto end = Clock::now() + 5s; Clock::now() < end && !written; std::this_thread::sleep_for(50ms)) {
        std::ifstream log(home.path() + "/Documents/Ruvidevi/logs/bridge.log");
        std::stringstream text;
        text << log.rdbuf();
        written = text.str().find("set input /a to string lost") != std::string::npos;
    }
    EXPECT_TRUE(written);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(bridge.count("publish"), 0u) << bridge.dump();
    // attempts while it is down fail and say why
    EXPECT_NE(probe.findLine("^STATE bridge connection failed \\(.+\\), reconnecting\\.\\.\\.$", 15s, &from), "")
        << probe.dump() << bridge.dump();
    EXPECT_NE(bridge.findLine("bridge;ERROR;on_connect_failure;connection failed \\(.+\\), reconnecting\\.\\.\\."), "");

    ASSERT_TRUE(broker.start());
    EXPECT_NE(probe.findLine("^STATE bridge connected$", 15s, &from), "") << bridge.dump();
    // subscribed again: messages flow as before
    bool delivered = false;
    for (int i = 0; i < 20 && !delivered; ++i) {
        ASSERT_EQ(publish(broker.port(), "/a", "again" + std::to_string(i)), 0);
        delivered = probe.findLine("^INPUT ina again", 500ms) != "";
    }
    EXPECT_TRUE(delivered) << probe.dump() << bridge.dump();
    bridge.sendSignal(SIGINT);
    EXPECT_EQ(bridge.waitExit(), 0);
}

// No broker at all: the attempts fail every 5 seconds; the end says it was not connected.
TEST_F(BridgeRun, BrokerDownFromTheStart)
{
    startProbe();
    AgentProcess bridge;
    startBridge(bridge, "tcp://127.0.0.1:" + std::to_string(freePort()), {"--topics", "/a"});
    EXPECT_NE(probe.findLine("^STATE bridge connection failed \\(.+\\), reconnecting\\.\\.\\.$"), "")
        << probe.dump() << bridge.dump();
    size_t from = 0;
    const std::string failed = "bridge;ERROR;on_connect_failure;connection failed \\(.+\\), reconnecting\\.\\.\\.";
    EXPECT_NE(bridge.findLine(failed, 1s, &from), "");
    EXPECT_NE(bridge.findLine(failed, 7s, &from), "") << bridge.dump(); // the timer tried again
    bridge.sendSignal(SIGTERM);
    EXPECT_EQ(bridge.waitExit(), 0);
    EXPECT_NE(bridge.findLine("bridge;INFO;mqtt_disconnect_from_broker;already not connected : returning", 0ms), "");
}

// A broker that takes the connection and never answers: every 5 seconds the timer starts a new
// attempt while the first one still waits for its answer (up to 30 s).
TEST_F(BridgeRun, TheTimerStartsAnAttemptWhileAnotherIsUnderWay)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    const int port = freePort();
    sockaddr_in address = loopback(port);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 16), 0);
    startProbe();
    AgentProcess bridge;
    startBridge(bridge, "tcp://127.0.0.1:" + std::to_string(port), {"--topics", "/a"});
    std::vector<int> taken;
    for (auto end = Clock::now() + 12s; Clock::now() < end && taken.size() < 2;) {
        pollfd waiting{listener, POLLIN, 0};
        if (poll(&waiting, 1, 200) == 1)
            taken.push_back(accept(listener, nullptr, nullptr));
    }
    EXPECT_EQ(taken.size(), 2u) << bridge.dump();
    bridge.sendSignal(SIGTERM);
    EXPECT_EQ(bridge.waitExit(), 0) << bridge.dump();
    for (int fd : taken)
        close(fd);
    close(listener);
}

// --mapping: a "~" path is resolved, its mapping is applied; a missing one is reported; with one
// that does not load (malformed, a folder) the bridge runs without it.
TEST_F(BridgeRun, MappingFile)
{
    Mosquitto broker(freePort());
    ASSERT_TRUE(broker.start());
    startProbe();
    probe.writeLine("output outa string");
    home.write("map.json", R"({"mappings": [{"fromInput": "/a", "toAgent": "probe", "toOutput": "outa"}]})");
    AgentProcess subscriber;
    ASSERT_TRUE(subscribe(subscriber, broker.port(), "/a")) << subscriber.dump();
    AgentProcess bridge;
    startBridge(bridge, broker.uri(), {"--topics", "/a", "--mapping", "~/map.json"});
    ASSERT_NE(probe.findLine("^STATE bridge connected$"), "") << bridge.dump();
    std::this_thread::sleep_for(1500ms);
    probe.writeLine("write outa mapped");
    EXPECT_NE(subscriber.findLine("^MSG /a 2 0 6d617070656400$"), "") << subscriber.dump() << bridge.dump();
    bridge.stop();

    AgentProcess other;
    startBridge(other, broker.uri(), {"--mapping", "~/nothing.json", "--name", "other"});
    EXPECT_NE(other.findLine("other;ERROR;main;could not find mapping file '" + home.path() +
                             "/nothing.json': continue without the mapping"), "") << other.dump();
    EXPECT_NE(probe.findLine("^STATE other connected$"), "") << other.dump();

    // A mapping file that is there but does not load: the bridge runs all the same.
    const std::string files[] = {home.write("bad.json", "{bad json"), home.path()};
    for (size_t i = 0; i < 2; ++i) {
        const std::string name = "unmapped" + std::to_string(i);
        AgentProcess unmapped;
        startBridge(unmapped, broker.uri(), {"--mapping", files[i], "--name", name});
        EXPECT_NE(probe.findLine("^STATE " + name + " connected$"), "") << files[i] << "\n" << unmapped.dump();
        unmapped.stop();
        EXPECT_EQ(unmapped.waitExit(), 0) << unmapped.dump();
        EXPECT_EQ(unmapped.count("exiting"), 0u) << unmapped.dump();
    }
}

// Fewer than the three TLS files say nothing: a "tcp://" broker is reached in clear, as it is with
// all three.
TEST_F(BridgeRun, PartialTlsOptionsSayNothing)
{
    Mosquitto broker(freePort());
    ASSERT_TRUE(broker.start());
    startProbe();
    const std::string store = home.write("store.pem", "not read");
    AgentProcess bridge;
    startBridge(bridge, broker.uri(), {"--key_store", store});
    EXPECT_NE(probe.findLine("^STATE bridge connected$"), "") << bridge.dump();
    bridge.stop();
    EXPECT_EQ(bridge.count("WARNING;mqtt_configure_broker|TLS needs"), 0u) << bridge.dump();
}

// TLS: the broker's certificate is checked against --key_store, the client shows the
// certificate of --trust_store with the key of --private_key.
TEST_F(BridgeRun, Tls)
{
    TempDir pki;
    auto run = [&](const std::string &command) {
        return system(("cd " + pki.path() + " && " + command + " >/dev/null 2>&1").c_str());
    };
    const char *steps[] = {
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=test-ca -keyout ca.key -out ca.crt",
        "openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr",
        ("printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext && openssl x509 -req -in server.csr -CA ca.crt "
         "-CAkey ca.key -CAcreateserial -days 2 -extfile san.ext -out server.crt"),
        "openssl req -newkey rsa:2048 -nodes -subj /CN=bridge -keyout client.key -out client.csr",
        "openssl x509 -req -in client.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -out client.crt",
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=other-ca -keyout other.key -out other.crt",
    };
    for (const char *step : steps)
        ASSERT_EQ(run(step), 0) << step;
    Mosquitto broker(freePort(), "cafile " + pki.file("ca.crt") + "\ncertfile " + pki.file("server.crt") +
                                     "\nkeyfile " + pki.file("server.key") + "\nrequire_certificate true\n");
    ASSERT_TRUE(broker.start());
    startProbe();
    probe.writeLine("input ina string");
    probe.writeLine("map ina bridge /secure");
    std::string uri = "ssl://127.0.0.1:" + std::to_string(broker.port());
    AgentProcess bridge;
    startBridge(bridge, uri, {"--topics", "/secure", "--key_store", pki.file("ca.crt"), "--trust_store",
                              pki.file("client.crt"), "--private_key", pki.file("client.key")});
    ASSERT_NE(probe.findLine("^STATE bridge connected$"), "") << bridge.dump();
    EXPECT_NE(probe.findLine("^PEER bridge .* --private_key \\*\\*\\*\\*$"), "") << probe.dump();
    std::this_thread::sleep_for(1500ms);
    ASSERT_EQ(publish(broker.port(), "/secure", "sealed",
                      {"--cafile", pki.file("ca.crt"), "--cert", pki.file("client.crt"), "--key", pki.file("client.key")}),
              0);
    EXPECT_NE(probe.findLine("^INPUT ina sealed$"), "") << probe.dump() << bridge.dump();
    bridge.stop();

    // a broker whose certificate the client does not trust is refused
    AgentProcess untrusting;
    startBridge(untrusting, uri, {"--name", "untrusting", "--key_store", pki.file("other.crt"), "--trust_store",
                                  pki.file("client.crt"), "--private_key", pki.file("client.key")});
    EXPECT_NE(probe.findLine("^STATE untrusting connection failed"), "") << untrusting.dump();
    EXPECT_EQ(probe.count("^STATE untrusting connected$"), 0u);
}

} // namespace
