// The frame in a running agent (frame_agent): options and exit statuses, the automatic choice of
// the network device in network namespaces of the test's own, security, the event loop and the
// terminal loop, and the stop by signal or by the network.
#include "agent_process.h"

#include <gtest/gtest.h>

#include <czmq.h>

#include <filesystem>

#include <pwd.h>

using namespace agent_test;

namespace {

const std::string kAgent = FRAME_AGENT_PATH;
const std::string kProbe = OMBPROBE_PATH;

// Every run gets a HOME of its own: the default log file goes there.
struct FrameRun : testing::Test {
    TempDir home;
    EnvChanges env() const { return {{"HOME", home.path()}}; }
};

struct OptionCase {
    const char *what;
    std::vector<std::string> args;
    int status;
    const char *out; // regex over standard output ("" for no check)
    const char *err; // regex over standard error
};

// Bad options and missing files, in a network of the test's own where only the loopback
// device exists: a run that goes on after its options finds no device and ends with status 1.
TEST_F(FrameRun, OptionsAndExitStatuses)
{
    if (!canMakeNetworks())
        GTEST_SKIP() << "needs root for network namespaces";
    std::string notACert = home.write("not_a_cert", "hello\n");
    const OptionCase cases[] = {
        {"help", {"--help"}, 0, "^Usage example:\nframe_agent --device", "^$"},
        {"version", {"--version"}, 0, "^3\\.2\\.1\n$", "^$"},
        {"version after other options", {"--name", "x", "--version"}, 0, "^3\\.2\\.1\n$", "^$"},
        {"unknown option: usage, then the next option", {"--bogus", "--version"}, 0,
         "^Usage example:\nframe_agent [^]*\\)\n3\\.2\\.1\n$", "^$"},
        {"stray word and missing value: usage, the agent goes on", {"word", "--device"}, 1,
         "^Usage example:\nframe_agent [^]*\\)\n$", "No network device found: aborting\\."},
        {"bad port", {"--port", "http"}, 1, "^$", "^frame_agent: invalid port 'http': a number from 1 to 65535 is expected\n$"},
        {"no device but the loopback", {}, 1, "", "No network device found: aborting\\."},
        {"unknown device", {"--device", "nosuch0"}, 1, "",
         "could not start on device 'nosuch0' with port 5670: exiting"},
        {"missing certificate", {"--ombCert", "/nonexistent/agent.cert", "--device", "lo"}, 255, "",
         "Could not find Ruvidevi certificate file '/nonexistent/agent.cert': exiting"},
        {"certificate the library refuses", {"--ombCert", notACert, "--publicCerts", home.path()}, 255, "",
         "could not enable security with certificate '.*not_a_cert': exiting"},
        {"certificate without public certificates", {"--ombCert", notACert}, 255, "",
         "could not enable security"},
    };
    for (const OptionCase &c : cases) {
        RunResult r = runProgram(kUnshare, inOwnNetwork("", kAgent, c.args), env());
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << r.err;
        if (*c.out) {
            EXPECT_TRUE(std::regex_search(r.out, std::regex(c.out))) << c.what << ": " << r.out;
        }
        EXPECT_TRUE(std::regex_search(r.err, std::regex(c.err))) << c.what << ": " << r.err;
    }
}

TEST_F(FrameRun, CertificatePathWithTildeWithoutHome)
{
    // No home folder at all: HOME unset and a user id with no account entry (with one, the
    // library's log folder would go to the account's home folder). Nothing named "~" is made in
    // the working folder.
    const std::string setpriv = "/usr/bin/setpriv";
    const std::string nobody = "2147480001";
    if (geteuid() != 0 || access(setpriv.c_str(), X_OK) != 0 || getpwuid((uid_t)std::stoul(nobody)))
        GTEST_SKIP() << "needs root, setpriv and a user id with no account entry";
    std::filesystem::permissions(home.path(), std::filesystem::perms::all);
    RunResult r = runProgram(setpriv,
                             {"--reuid=" + nobody, "--regid=" + nobody, "--clear-groups", kAgent, "--ombCert",
                              "~/agent.cert", "--device", "lo"},
                             {{"HOME", std::nullopt}}, 20s, home.path());
    EXPECT_FALSE(std::filesystem::exists(home.file("~")));
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find("resolveUserPathIn;could not find path for home directory"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Could not find Ruvidevi certificate file '~/agent.cert': exiting"), std::string::npos);
}

// The automatic choice of the device among the devices of a network of the test's own.
TEST_F(FrameRun, AutomaticDeviceChoice)
{
    if (!canMakeNetworks())
        GTEST_SKIP() << "needs root for network namespaces";
    const std::string pair = "ip link add va type veth peer name vb && ip link set va up && ip link set vb up"
                             " && ip addr add 10.77.0.1/24 dev va";
    // one device besides the loopback: it is used
    AgentProcess one;
    one.start(kUnshare, inOwnNetwork(pair, kAgent, {"--verbose", "--port", std::to_string(freePort(SOCK_DGRAM))}),
              env());
    EXPECT_NE(one.findLine("using va as default network device \\(this is the only one available\\)"), "")
        << one.dump();
    EXPECT_NE(one.findLine("Starting with ip address 10\\.77\\.0\\.1"), "") << one.dump();
    one.sendSignal(SIGTERM);
    EXPECT_EQ(one.waitExit(), 0);

    // two devices: the list, the usage text, status 1
    RunResult two = runProgram(kUnshare, inOwnNetwork(pair + " && ip addr add 10.78.0.1/24 dev vb", kAgent, {}), env());
    EXPECT_EQ(two.status, 1);
    EXPECT_TRUE(std::regex_search(two.out, std::regex("^Please use one of these network devices:\n"
                                                      "\t(va\n\tvb|vb\n\tva)\n\nUsage example:")))
        << two.out;
    EXPECT_NE(two.err.find("No network device passed as command line parameter and several are available."),
              std::string::npos) << two.err;
}

// The event loop ends on SIGINT and SIGTERM, without a line of its own; the agent stops in order
// and ends with status 0.
TEST_F(FrameRun, StopSignalsEndTheEventLoop)
{
    for (int signal : {SIGTERM, SIGINT}) {
        AgentProcess agent;
        agent.start(kAgent, {"--device", "lo", "--port", std::to_string(freePort(SOCK_DGRAM)), "--verbose"}, env());
        ASSERT_NE(agent.findLine("Starting with ip address 127\\.0\\.0\\.1"), "") << agent.dump();
        agent.sendSignal(signal);
        EXPECT_EQ(agent.waitExit(), 0) << agent.dump();
        EXPECT_EQ(agent.count("received: stopping"), 0u) << agent.dump(); // ended without a word of its own
        EXPECT_NE(agent.findLine("ruvidevi stopped properly", 0ms), "");
        EXPECT_NE(agent.findLine("^FRAME_AGENT_ENDED$", 0ms), "");
    }
}

// On the network: the identity and the command line, values reaching the agent's own input,
// the log file, and the stop asked by another peer ("LOOP_STOPPED").
TEST_F(FrameRun, AgentOnTheNetwork)
{
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess probe;
    probe.start(kProbe, {"--device", "lo", "--port", port});
    ASSERT_NE(probe.findLine("^READY"), "") << probe.dump();

    AgentProcess agent;
    agent.start(kAgent, {"--device", "lo", "--port", port, "--name", "framed", "--verbose"}, env());
    std::string definition = probe.findLine("^DEFINITION framed ");
    EXPECT_NE(definition.find("\"family\": \"0123456789ABCDEF0123456789ABCDEF\""), std::string::npos) << definition;
    EXPECT_NE(definition.find("\"class\": \"FrameAgent\""), std::string::npos) << definition;
    EXPECT_NE(definition.find("\"package\": \"ruvidevi::network\""), std::string::npos) << definition;
    EXPECT_NE(probe.findLine("^PEER framed /.*frame_agent --device lo --port " + port + " --name framed --verbose$"), "")
        << probe.dump();

    probe.writeLine("set_input framed echo hello there");
    EXPECT_NE(agent.findLine("^ECHO hello there$"), "") << agent.dump();
    // verbose: the console shows the library's DEBUG lines
    EXPECT_NE(agent.findLine("^framed;DEBUG;"), "");

    probe.writeLine("stop_peer framed");
    EXPECT_EQ(agent.waitExit(), 0) << agent.dump();
    EXPECT_NE(agent.findLine("framed;INFO;ruvideviSentMessage;LOOP_STOPPED received in main app", 0ms), "");
    EXPECT_TRUE(std::filesystem::exists(home.path() + "/Documents/Ruvidevi/logs/framed.log"));
}

TEST_F(FrameRun, LogOptionNamesTheFileItself)
{
    std::string log = home.file("mine.txt");
    AgentProcess agent;
    agent.start(kAgent, {"--device", "lo", "--port", std::to_string(freePort(SOCK_DGRAM)), "--log", log, "--verbose"},
                env());
    ASSERT_NE(agent.findLine("Starting with ip address"), "") << agent.dump();
    agent.sendSignal(SIGTERM);
    EXPECT_EQ(agent.waitExit(), 0);
    EXPECT_TRUE(std::filesystem::exists(log));
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/Documents"));
}

TEST_F(FrameRun, TerminalLoop)
{
    AgentProcess agent;
    agent.start(kAgent, {"--device", "lo", "--port", std::to_string(freePort(SOCK_DGRAM)), "--interactiveloop"}, env());
    size_t from = 0;
    ASSERT_NE(agent.findLine("^Available commands in the terminal:$", 10s, &from), "") << agent.dump();
    agent.writeLine("no slash");
    agent.writeLine("/");
    agent.writeLine("/status");
    agent.writeLine("/quit later");
    agent.writeLine("/say to all  the agents");
    agent.writeLine(std::string(1500, 'x')); // read in pieces, none of them a command
    agent.writeLine("/help");
    EXPECT_NE(agent.findLine("^Received command: status$", 10s, &from), "");
    EXPECT_NE(agent.findLine("^Received command: quit \\+ later$", 10s, &from), "");
    EXPECT_NE(agent.findLine("^Received command: say \\+ to \\+ all  the agents$", 10s, &from), "");
    EXPECT_NE(agent.findLine("^Available commands in the terminal:$", 10s, &from), "");
    EXPECT_NE(agent.findLine("^\t/help : displays this message$", 10s, &from), "");
    agent.writeLine("/quit");
    EXPECT_EQ(agent.waitExit(), 0) << agent.dump();
    EXPECT_EQ(agent.count("^Received command"), 3u) << agent.dump();
    EXPECT_NE(agent.findLine("^FRAME_AGENT_ENDED$", 0ms), "");
}

// The terminal loop also ends on a stop signal, at the end of its input, and on a stop from
// the network, without waiting for another line.
TEST_F(FrameRun, TerminalLoopEnds)
{
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    for (const char *how : {"signal", "end of input", "network"}) {
        AgentProcess agent;
        agent.start(kAgent, {"--device", "lo", "--port", port, "--interactiveloop", "--name", "term"}, env());
        ASSERT_NE(agent.findLine("^Available commands in the terminal:$"), "") << agent.dump();
        AgentProcess probe;
        if (std::string(how) == "signal") {
            agent.sendSignal(SIGTERM);
        } else if (std::string(how) == "end of input") {
            agent.closeInput();
        } else {
            probe.start(kProbe, {"--device", "lo", "--port", port});
            ASSERT_NE(probe.findLine("^AGENT_ENTERED term$"), "") << probe.dump();
            probe.writeLine("stop_peer term");
        }
        EXPECT_EQ(agent.waitExit(), 0) << how << "\n" << agent.dump();
        EXPECT_NE(agent.findLine("^FRAME_AGENT_ENDED$", 0ms), "") << how;
    }
}

// With a private certificate and a folder of public ones, only peers with accepted keys meet.
TEST_F(FrameRun, SecuredAgent)
{
    TempDir certs;
    std::filesystem::create_directory(certs.file("public"));
    for (const char *name : {"agent", "probe"}) {
        zcert_t *cert = zcert_new();
        zcert_save(cert, certs.file(name).c_str());
        zcert_save_public(cert, certs.file(std::string("public/") + name).c_str());
        zcert_destroy(&cert);
    }
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess agent;
    agent.start(kAgent, {"--device", "lo", "--port", port, "--name", "secured", "--ombCert", certs.file("agent"),
                         "--publicCerts", certs.file("public")}, env());
    AgentProcess probe;
    probe.start(kProbe, {"--device", "lo", "--port", port, "--cert", certs.file("probe"), "--public-certs",
                         certs.file("public")});
    ASSERT_NE(probe.findLine("^READY"), "") << probe.dump();
    EXPECT_NE(probe.findLine("^AGENT_ENTERED secured$"), "") << probe.dump() << agent.dump();
    probe.writeLine("set_input secured echo encrypted");
    EXPECT_NE(agent.findLine("^ECHO encrypted$"), "") << agent.dump();
}

} // namespace
