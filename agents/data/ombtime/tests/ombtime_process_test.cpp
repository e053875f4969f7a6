// ombTime as a program: its command line, and its outputs and pace inputs on the network.
#include "agent_process.h"

#include <gtest/gtest.h>

#include <thread>

using namespace agent_test;

namespace {

const std::string kTime = OMBTIME_PATH;
const std::string kProbe = OMBPROBE_PATH;

const std::string kUsage =
    "Usage example: ombTime --verbose --port 5670 --device device_name --name ombTime\n"
    "\n"
    "these parameters have default value (indicated here above):\n"
    "--verbose : enable verbose mode in the application (default is disabled)\n"
    "--port port_number : port used for autodiscovery between agents (default: 5670)\n"
    "--device device_name : name of the network device to be used (useful if several devices available)\n"
    "--name agent_name : published name for this agent (default: Time)\n"
    "\n"
    "--frequency value : between 16Hz and 1000Hz, this is the highest frequency for outputs (default: 20Hz)\n"
    "--nooutputs : disables the periodic outputs\n";

// The usage text with a frequency of 16 Hz.
const std::string kUsage16 = std::regex_replace(kUsage, std::regex("default: 20Hz"), "default: 16Hz");

struct TimeRun : testing::Test {
    TempDir home;
    EnvChanges env() const { return {{"HOME", home.path()}}; }
};

TEST_F(TimeRun, CommandLine)
{
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string out;  // whole standard output, or "" for the usage text
        const char *err;  // regex over standard error
    } cases[] = {
        {"help", {"--help"}, 0, kUsage, "^$"},
        // a bad option: the usage text alone, status 1; a word that is no option is passed over
        {"no version option", {"--version"}, 1, kUsage, "^$"},
        {"unknown option", {"stray", "--bogus", "--help"}, 1, kUsage, "^$"},
        {"single-letter option", {"-v"}, 1, kUsage, "^$"},
        {"missing value", {"--name"}, 1, kUsage, "^$"},
        // the whole number the value starts with
        {"frequency with a fraction", {"--frequency", "16.5", "--help"}, 0, kUsage16, "^$"},
        {"frequency not a number", {"--frequency", "fast", "--help"}, 0, kUsage16, "^$"},
        {"bad port", {"--port", "99999"}, 1, "", "invalid port '99999'"},
        // the nearest rate, without a word
        {"frequency too low", {"--frequency", "5", "--help"}, 0, kUsage16, "^$"},
        // with console logging off, a failed start is told by the exit status alone
        {"unknown device", {"--device", "nosuch0", "--nooutputs"}, 1, "", "^$"},
    };
    for (const Case &c : cases) {
        RunResult r = runProgram(kTime, c.args, env());
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_TRUE(std::regex_search(r.err, std::regex(c.err))) << c.what << ": " << r.err;
    }
    // the usage text shows the settings in force: the port, the name and the frequency given before
    // --help
    RunResult r = runProgram(kTime, {"--port", "6001", "--name", "tick", "--frequency", "5000", "--help"}, env());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage example: ombTime --verbose --port 6001 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(default: 6001)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(default: tick)\n"), std::string::npos);
    EXPECT_NE(r.out.find("(default: 1000Hz)\n"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

// In a network of the test's own with only the loopback device: no device to choose, status 1
// (logged only with --verbose).
TEST_F(TimeRun, NoDeviceToChoose)
{
    if (!canMakeNetworks())
        GTEST_SKIP() << "needs root for network namespaces";
    RunResult quiet = runProgram(kUnshare, inOwnNetwork("", kTime, {}), env());
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.err, "");
    RunResult verbose = runProgram(kUnshare, inOwnNetwork("", kTime, {"--verbose"}), env());
    EXPECT_EQ(verbose.status, 1);
    EXPECT_NE(verbose.err.find("No network device found: aborting."), std::string::npos) << verbose.err;
}

TEST_F(TimeRun, OutputsAndPaceInputsOnTheNetwork)
{
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess probe;
    probe.start(kProbe, {"--device", "lo", "--port", port});
    ASSERT_NE(probe.findLine("^READY"), "") << probe.dump();
    for (const char *command : {"input fast int", "input quarter int", "input second int", "input coordinates data",
                                "input text string", "output pulse impulsion", "map fast clock 100Hz",
                                "map quarter clock 25Hz", "map second clock 1Hz", "map coordinates clock randomCoordinates",
                                "map text clock randomString"})
        probe.writeLine(command);

    AgentProcess clock;
    clock.start(kTime, {"--device", "lo", "--port", port, "--name", "clock", "--frequency", "100"}, env());
    std::string definition = probe.findLine("^DEFINITION clock ");
    ASSERT_NE(definition, "") << probe.dump() << clock.dump();
    for (const char *part : {"\"100Hz\"", "\"25Hz\"", "\"1Hz\"", "\"randomDouble\"", "\"randomString\"",
                             "\"randomCoordinates\"", "PROTOBUF::gps", "\"paceChecker\"", "\"paceChecker2\"",
                             "\"class\": \"Time\"", "\"package\": \"ruvidevi::internal\"", "\"version\": \"1.0\""})
        EXPECT_NE(definition.find(part), std::string::npos) << part << " in " << definition;

    // counters that count up at their rates; one random text of 128 letters; coordinates of
    // 27 bytes at most, the three fields in order
    size_t from = 0;
    std::string first = probe.findLine("^INPUT fast [0-9]+$", 10s, &from);
    ASSERT_NE(first, "") << probe.dump();
    int start = std::stoi(first.substr(11));
    EXPECT_NE(probe.findLine("^INPUT fast " + std::to_string(start + 20) + "$", 10s, &from), "");
    EXPECT_NE(probe.findLine("^INPUT quarter [1-9][0-9]*$"), "");
    EXPECT_NE(probe.findLine("^INPUT second [1-9][0-9]*$", 5s), "");
    EXPECT_NE(probe.findLine("^INPUT text [a-zA-Z0-9]{128}$"), "");
    EXPECT_NE(probe.findLine("^INPUT coordinates 09[0-9a-f]{16}11[0-9a-f]{16}19[0-9a-f]{16}$"), "");

    // pace inputs: a first write prints nothing, the next ones print their delay
    probe.writeLine("remote_map clock paceChecker probe pulse");
    std::this_thread::sleep_for(1500ms); // the mapping is applied within a second
    for (int i = 0; i < 3; ++i) {
        probe.writeLine("write pulse");
        probe.writeLine("set_input clock paceChecker2 x");
        std::this_thread::sleep_for(500ms);
    }
    const std::string measure = " - delay : -?[0-9]+ - average : -?[0-9]+\\.[0-9]{3} - max : -?[0-9]+$";
    EXPECT_NE(clock.findLine("^1" + measure), "") << clock.dump();
    EXPECT_NE(clock.findLine("^2" + measure), "") << clock.dump();
    EXPECT_EQ(clock.count("^1 - delay"), 2u) << clock.dump();
    EXPECT_EQ(clock.count("^2 - delay"), 2u) << clock.dump();

    clock.sendSignal(SIGTERM);
    EXPECT_EQ(clock.waitExit(), 0);
    EXPECT_EQ(clock.err(), "");
}

TEST_F(TimeRun, WithoutOutputs)
{
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    AgentProcess probe;
    probe.start(kProbe, {"--device", "lo", "--port", port});
    ASSERT_NE(probe.findLine("^READY"), "");
    AgentProcess clock;
    clock.start(kTime, {"--device", "lo", "--port", port, "--name", "quiet", "--nooutputs"}, env());
    std::string definition = probe.findLine("^DEFINITION quiet ");
    ASSERT_NE(definition, "") << probe.dump();
    EXPECT_TRUE(std::regex_search(definition, std::regex("\"outputs\": \\[ *\\]"))) << definition;
    EXPECT_NE(definition.find("\"paceChecker2\""), std::string::npos) << definition;
    probe.writeLine("stop_peer quiet");
    EXPECT_EQ(clock.waitExit(), 0);
}

} // namespace
