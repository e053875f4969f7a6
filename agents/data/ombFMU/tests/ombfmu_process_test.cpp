// ombFMU as a program on the loopback device: its command line and the units it refuses (those
// that also offer model exchange among them), the step sequence of both FMI versions, units with events
// (which return early from their steps), a unit with a fixed internal step, every variable type
// in and out through another agent process, and units whose set-up fails.
#include "agent_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace agent_test;
namespace fs = std::filesystem;

namespace {

const std::string kFmu = OMBFMU_PATH;
const std::string kProbe = OMBPROBE_PATH;
const std::string kUnits = OMBFMU_TEST_UNITS_DIR;

const std::string kUsage =
    "Usage examples:\n"
    "    ./FMU --verbose --device en0 --port 5670\n"
    "\n"
    "Ruvidevi parameters:\n"
    "--verbose : enable verbose mode in the application (default is disabled)\n"
    "--device device_name : name of the network device to be used (useful if several devices are available)\n"
    "--port port_number : port used for autodiscovery between agents (default: 5670)\n"
    "--name agent_name : published name of this agent (default: FMU)\n"
    "--path fmu_file : path to the FMU file to agentify\n"
    "Security:\n"
    "--ombCert filePath : path to a private certificate used to connect to a secure platform\n"
    "--publicCerts directoryPath : path to a directory providing public certificates usable by ruvidevi\n"
    "\n";

std::string fixed(double value)
{
    return std::to_string(value);
}

struct FmuRun : testing::Test {
    TempDir home;
    std::string port = std::to_string(freePort(SOCK_DGRAM));
    std::unique_ptr<AgentProcess> probe = std::make_unique<AgentProcess>();
    std::unique_ptr<AgentProcess> fmu = std::make_unique<AgentProcess>();

    // New processes for the next round of a test.
    void fresh()
    {
        probe->writeLine("exit");
        probe->waitExit();
        probe = std::make_unique<AgentProcess>();
        fmu = std::make_unique<AgentProcess>();
    }

    EnvChanges env() const { return {{"HOME", home.path()}}; }

    void startProbe(const std::vector<std::string> &commands)
    {
        probe->start(kProbe, {"--device", "lo", "--port", port});
        ASSERT_NE(probe->findLine("^READY"), "") << probe->dump();
        for (const std::string &c : commands)
            probe->writeLine(c);
    }
    // Starts the wrapper on a unit and waits until the probe knows it by its model name.
    std::string startFmu(const std::string &unit, const std::vector<std::string> &more = {})
    {
        std::vector<std::string> args = {"--device", "lo", "--port", port, "--path", kUnits + "/" + unit};
        args.insert(args.end(), more.begin(), more.end());
        fmu->start(kFmu, args, env());
        std::string definition = probe->findLine("^DEFINITION " + unit + " ", 15s);
        EXPECT_NE(definition, "") << probe->dump() << fmu->dump();
        std::this_thread::sleep_for(1500ms); // the probe's mappings take hold
        return definition;
    }
    void stopFmu()
    {
        fmu->sendSignal(SIGTERM);
        EXPECT_EQ(fmu->waitExit(), 0) << fmu->dump();
    }
};

TEST_F(FmuRun, CommandLineAndRefusedUnits)
{
    TempDir broken, noBinary;
    std::ofstream(broken.file("modelDescription.xml")) << "<fmiModelDescription fmiVersion=\"2.0\"";
    fs::copy_file(kUnits + "/fmi2FirstOrder/modelDescription.xml", noBinary.file("modelDescription.xml"));
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string out;  // whole standard output, or "*" for any
        const char *err;  // regex over standard error
    } cases[] = {
        {"help", {"--help"}, 0, kUsage, "^$"},
        // the usage text alone; a word that is no option is passed over
        {"unknown option", {"stray", "--bogus"}, 255, kUsage, "^$"},
        {"missing value", {"--path"}, 255, kUsage, "^$"},
        {"no path", {"--device", "lo"}, 255, "*", "file  does not exist"},
        {"nothing there", {"--device", "lo", "--path", "/nonexistent/unit"}, 255, "*",
         "file /nonexistent/unit does not exist"},
        {"model exchange only", {"--device", "lo", "--path", kUnits + "/fmi2ModelExchange"}, 255, "*",
         "Only CS \\(co-simulation\\) is supported for FMI 2, rejecting this FMU\\.(.|\n)*no FMU agent created"},
        {"scheduled execution only", {"--device", "lo", "--path", kUnits + "/fmi3ScheduledOnly"}, 255, "*",
         "Only CS \\(co-simulation\\) is supported for FMI 3, rejecting this FMU\\.(.|\n)*no FMU agent created"},
        // co-simulation alone: a unit that also offers model exchange is refused
        {"model exchange too, FMI 2", {"--device", "lo", "--path", kUnits + "/fmi2BothKinds"}, 255, "*",
         "Only CS \\(co-simulation\\) is supported for FMI 2, rejecting this FMU\\.(.|\n)*no FMU agent created"},
        {"model exchange too, FMI 3", {"--device", "lo", "--path", kUnits + "/fmi3BothKinds"}, 255, "*",
         "Only CS \\(co-simulation\\) is supported for FMI 3, rejecting this FMU\\.(.|\n)*no FMU agent created"},
        {"malformed description", {"--device", "lo", "--path", broken.path()}, 255, "*",
         "Error parsing XML, rejecting\\.\n(.|\n)*no FMU agent created"},
        {"no binary", {"--device", "lo", "--path", noBinary.path()}, 255, "*",
         "Could not create the DLL loading mechanism \\(C-API\\) \\(error: no shared library (.|\n)*no FMU agent created"},
        {"binary without fmi2DoStep", {"--device", "lo", "--path", kUnits + "/fmi2NoStep"}, 255, "*",
         "has no function fmi2DoStep"},
    };
    for (const Case &c : cases) {
        RunResult r = runProgram(kFmu, c.args, env());
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << r.err;
        if (c.out != "*") {
            EXPECT_EQ(r.out, c.out) << c.what;
        }
        EXPECT_TRUE(std::regex_search(r.err, std::regex(c.err))) << c.what << ": " << r.err;
    }
}

TEST_F(FmuRun, StepSequence)
{
    // the log files (named after the agent when their first line came) have the TRACE lines of
    // every value written, --verbose or not
    auto logLines = [this](const std::string &part) {
        size_t n = 0;
        std::error_code error;
        for (const auto &file : fs::directory_iterator(home.path() + "/Documents/Ruvidevi/logs", error)) {
            std::ifstream in(file.path());
            for (std::string line; std::getline(in, line);)
                n += line.find(part) != std::string::npos;
        }
        return n;
    };
    const std::string traceLine = ";DEBUG;model_write;set input step_to";
    for (const std::string unit : {"fmi2FirstOrder", "fmi3FirstOrder"}) {
        SCOPED_TRACE(unit);
        const bool verbose = unit == "fmi3FirstOrder";
        startProbe({"input t double", "input y double", "input steps int", "map t " + unit + " current_time",
                    "map y " + unit + " y", "map steps " + unit + " steps"});
        std::string definition = startFmu(unit, verbose ? std::vector<std::string>{"--verbose", "--name", "mine"}
                                                        : std::vector<std::string>{});
        // the unit's model name replaces the name given (or the default), without a word
        EXPECT_EQ(fmu->count("in place of|model name of its unit"), 0u) << fmu->dump();
        for (const char *part : {"\"step_to\"", "\"reset_simu\"", "\"start_time\"", "\"stop_time\"",
                                 "\"current_time\"", "\"u\"", "\"y\"", "\"steps\"", "\"tau\"",
                                 "parameter variable", "E77885C3F1C34E99B87B675EFCD68F92", "\"class\": \"FMU\"",
                                 "first-order system"})
            EXPECT_NE(definition.find(part), std::string::npos) << part << " in " << definition;

        size_t from = 0, logs = 0;
        // an input written before the first step holds from the start
        probe->writeLine("set_input " + unit + " u 1");
        probe->writeLine("set_input " + unit + " step_to 0.5");
        EXPECT_NE(probe->findLine("^INPUT t " + fixed(0.5) + "$", 10s, &from), "") << probe->dump() << fmu->dump();
        EXPECT_NE(probe->findLine("^INPUT y " + fixed(1 - std::exp(-1.0)) + "$", 5s), "") << probe->dump();
        EXPECT_NE(probe->findLine("^INPUT steps 1$", 5s), "");

        probe->writeLine("set_input " + unit + " step_to 0.25");
        EXPECT_NE(fmu->findLine("_step_toCB;cannot go in the past \\(current is 0.500000 and next is 0.250000\\)", 5s, &logs), "")
            << fmu->dump();
        probe->writeLine("set_input " + unit + " step_to 1.0");
        EXPECT_NE(probe->findLine("^INPUT t " + fixed(1.0) + "$", 10s, &from), "");
        EXPECT_NE(probe->findLine("^INPUT y " + fixed(1 - std::exp(-2.0)) + "$", 5s), "");
        EXPECT_NE(fmu->findLine("_step_toCB;end of simulation reached \\(1.000000\\)", 5s, &logs), "") << fmu->dump();
        probe->writeLine("set_input " + unit + " step_to 1.5");
        EXPECT_NE(fmu->findLine("cannot go beyond simulation end \\(end is 1.000000 and next is 1.500000\\)", 5s, &logs), "");
        probe->writeLine("set_input " + unit + " step_to 1.0");
        EXPECT_NE(fmu->findLine("WARNING;_step_toCB;next step is same as previous \\(1.000000\\), ignoring.", 5s, &logs), "");

        // the start time restarts, from the model's own values: u is 0 again until it is written;
        // a longer run with a later stop time
        probe->writeLine("set_input " + unit + " stop_time 2");
        probe->writeLine("set_input " + unit + " step_to 0");
        EXPECT_NE(fmu->findLine("reset simulation to beginning", 5s, &logs), "");
        EXPECT_NE(probe->findLine("^INPUT t " + fixed(0.0) + "$", 10s, &from), "");
        probe->writeLine("set_input " + unit + " step_to 0.5");
        EXPECT_NE(probe->findLine("^INPUT t " + fixed(0.5) + "$", 10s, &from), "");
        size_t at = from;
        EXPECT_EQ(probe->findLine("^INPUT y ", 5s, &at), "INPUT y " + fixed(0.0)) << probe->dump();
        probe->writeLine("set_input " + unit + " u 1");
        probe->writeLine("set_input " + unit + " step_to 1.5");
        EXPECT_NE(probe->findLine("^INPUT t " + fixed(1.5) + "$", 10s, &from), "");
        at = from;
        EXPECT_EQ(probe->findLine("^INPUT y ", 5s, &at), "INPUT y " + fixed(1 - std::exp(-2.0))) << probe->dump();
        // the simulation ends when the time reached is the stop time, not a time next to it
        probe->writeLine("set_input " + unit + " stop_time 1.7000000000000002");
        probe->writeLine("set_input " + unit + " step_to 1.7");
        EXPECT_NE(probe->findLine("^INPUT t " + fixed(1.7) + "$", 10s, &from), "") << probe->dump();
        probe->writeLine("set_input " + unit + " step_to 1.7000000000000002");
        EXPECT_NE(fmu->findLine("_step_toCB;end of simulation reached \\(1.700000\\)", 5s, &logs), "") << fmu->dump();
        EXPECT_NE(probe->findLine("^INPUT t " + fixed(1.7) + "$", 10s, &from), "") << probe->dump();
        // one end, at the stop time itself: no set-up after the step to 1.7 (the two so far: the
        // first step's and the restart's)
        EXPECT_EQ(fmu->count("end of simulation reached \\(1.700000\\)"), 1u) << fmu->dump();
        EXPECT_EQ(probe->count("^INPUT t " + fixed(0.0) + "$"), 2u) << probe->dump();
        probe->writeLine("set_input " + unit + " stop_time 2");
        // times that are no finite number are refused, and the times in force stay
        probe->writeLine("set_input " + unit + " stop_time nan");
        EXPECT_NE(fmu->findLine("ERROR;_stop_timeCB;stop_time nan refused: a time must be a finite number, it stays "
                                "2.000000$", 5s, &logs), "")
            << fmu->dump();
        probe->writeLine("set_input " + unit + " step_to nan");
        EXPECT_NE(fmu->findLine("ERROR;_step_toCB;cannot go to nan: a time must be a finite number, ignoring\\.$", 5s,
                                &logs), "")
            << fmu->dump();
        probe->writeLine("set_input " + unit + " start_time inf");
        EXPECT_NE(fmu->findLine("ERROR;_start_timeCB;start_time inf refused: a time must be a finite number, it stays "
                                "0.000000$", 5s, &logs), "")
            << fmu->dump();
        probe->writeLine("set_input " + unit + " step_to 2");
        EXPECT_NE(probe->findLine("^INPUT t " + fixed(2.0) + "$", 10s, &from), "") << probe->dump();
        EXPECT_NE(fmu->findLine("_step_toCB;end of simulation reached \\(2.000000\\)", 5s, &logs), "") << fmu->dump();
        probe->writeLine("set_input " + unit + " start_time 3");
        probe->writeLine("set_input " + unit + " step_to 1.75");
        EXPECT_NE(fmu->findLine("cannot go before simulation start \\(start is 3.000000 and next is 1.750000\\)", 5s, &logs), "");
        EXPECT_EQ(fmu->count("could not do step"), 0u) << fmu->dump();
        stopFmu();
        fresh();
        EXPECT_EQ(logLines(";INFO;_step_toCB;end of simulation reached (1.000000)"), verbose ? 2u : 1u);
        EXPECT_GE(logLines(traceLine), verbose ? 10u : 5u);
    }
}

TEST_F(FmuRun, UnitsWithEventsFollowTheirOwnTrajectory)
{
    // The bouncing ball and staircase of the event units (h from 1.25 under g = 10, bounces with
    // e = 0.75; a counter from 1, one more at every whole second), exact from event to event.
    // The FMI 3 unit returns early at every event before the end of a step: the steps between
    // 1 and 2 stop at the landings at 1.25 and 1.8125, and each must go on from there.
    struct Row {
        double t;
        const char *h, *v;
        int bounces, counter, earlyReturns;
    } rows[] = {
        {0.25, "0.937500", "-2.500000", 0, 1, 0},  {1.0, "0.625000", "-1.250000", 1, 2, 1},
        {2.0, "0.219727", "0.234375", 3, 3, 3},    {2.5, "0.067444", "-1.074219", 4, 3, 4},
        {3.0, "0.016891", "0.328064", 7, 4, 7},
    };
    for (const std::string unit : {"fmi2Events", "fmi3Events"}) {
        SCOPED_TRACE(unit);
        const bool fmi3 = unit == "fmi3Events";
        std::vector<std::string> commands = {"input t double", "input h double", "input v double",
                                             "input bounces int", "input counter int", "input early int"};
        for (const char *io : {"t current_time", "h h", "v v", "bounces bounces", "counter counter",
                               "early early_returns"}) {
            std::istringstream words(io);
            std::string mine, theirs;
            words >> mine >> theirs;
            commands.push_back("map " + mine + " " + unit + " " + theirs);
        }
        startProbe(commands);
        startFmu(unit);
        probe->writeLine("set_input " + unit + " stop_time 3");
        size_t from = 0, logs = 0;
        for (const Row &row : rows) {
            SCOPED_TRACE(row.t);
            probe->writeLine("set_input " + unit + " step_to " + fixed(row.t));
            ASSERT_NE(probe->findLine("^INPUT t " + fixed(row.t) + "$", 10s, &from), "")
                << probe->dump() << fmu->dump();
            // published after the time, in model order
            size_t at = from;
            EXPECT_NE(probe->findLine(std::string("^INPUT h ") + row.h + "$", 5s, &at), "") << probe->dump();
            EXPECT_NE(probe->findLine(std::string("^INPUT v ") + row.v + "$", 5s, &at), "") << probe->dump();
            EXPECT_NE(probe->findLine("^INPUT bounces " + std::to_string(row.bounces) + "$", 5s, &at), "");
            EXPECT_NE(probe->findLine("^INPUT counter " + std::to_string(row.counter) + "$", 5s, &at), "");
            if (fmi3) {
                EXPECT_NE(probe->findLine("^INPUT early " + std::to_string(row.earlyReturns) + "$", 5s, &at), "");
            }
        }
        // one run from start to stop: never set up again on the way
        EXPECT_NE(fmu->findLine("INFO;_step_toCB;end of simulation reached \\(3.000000\\)", 5s, &logs), "")
            << fmu->dump();
        EXPECT_EQ(fmu->count("end of simulation|could not|stopped|_init_simu"), 1u) << fmu->dump();
        stopFmu();
        fresh();
    }
}

TEST_F(FmuRun, EveryTypeInAndOut)
{
    // FMI 2: Real, Integer, Boolean, String; a name with spaces; Enumeration left out
    const std::string two = "fmi2Feedthrough";
    startProbe({"input r double", "input i int", "input b bool", "input s string", "input sp double",
                "map r " + two + " rOut", "map i " + two + " iOut", "map b " + two + " bOut", "map s " + two + " sOut",
                "map sp " + two + " out_with_space"});
    fmu->start(kFmu, {"--device", "lo", "--port", port, "--path", kUnits + "/" + two}, env());
    std::string definition = probe->findLine("^DEFINITION " + two + " ", 15s);
    ASSERT_NE(definition, "") << fmu->dump();
    EXPECT_NE(definition.find("\"in_with_space\""), std::string::npos);
    EXPECT_EQ(definition.find("\"eIn\""), std::string::npos);
    EXPECT_NE(definition.find("inside\\nlocal variable\\n"), std::string::npos) << definition;
    EXPECT_NE(definition.find("calculated parameter variable"), std::string::npos);
    // a causality the standard does not name: an attribute all the same
    EXPECT_NE(definition.find("strange\\nunknown type variable\\n"), std::string::npos) << definition;
    EXPECT_NE(fmu->findLine("WARNING;FMU_new;ignored eIn with unsupported type"), "") << fmu->dump();
    std::this_thread::sleep_for(1500ms);
    for (const char *line : {"rIn 2.5", "iIn 42", "bIn true", "sIn hello", "in_with_space 3.25", "step_to 0.1"})
        probe->writeLine("set_input " + two + " " + line);
    for (const std::string &expected : {"INPUT r " + fixed(2.5), std::string("INPUT i 42"), std::string("INPUT b true"),
                                        std::string("INPUT s hello"), "INPUT sp " + fixed(3.25)})
        EXPECT_NE(probe->findLine("^" + expected + "$", 10s), "") << expected << "\n" << probe->dump();
    stopFmu();

    // FMI 3: every type but Clock; the unsigned and 64-bit integers as their bytes
    const std::string three = "fmi3Feedthrough";
    struct Type {
        const char *input, *output, *probeType, *written, *received;
    } types[] = {
        {"f64In", "f64Out", "double", "2.5", "2.500000"},
        {"f32In", "f32Out", "double", "1.25", "1.250000"},
        {"i8In", "i8Out", "int", "-5", "-5"},
        {"u8In", "u8Out", "data", "ff", "ff"},
        {"i16In", "i16Out", "int", "-300", "-300"},
        {"u16In", "u16Out", "data", "3412", "3412"},
        {"i32In", "i32Out", "int", "-70000", "-70000"},
        {"u32In", "u32Out", "data", "78563412", "78563412"},
        {"i64In", "i64Out", "data", "0102030405060788", "0102030405060788"},
        {"u64In", "u64Out", "data", "ffeeddccbbaa9988", "ffeeddccbbaa9988"},
        {"bIn", "bOut", "bool", "true", "true"},
        {"sIn", "sOut", "string", "text", "text"},
        {"binIn", "binOut", "data", "00010203", "00010203"},
    };
    for (const Type &t : types) {
        probe->writeLine(std::string("input p_") + t.output + " " + t.probeType);
        probe->writeLine(std::string("map p_") + t.output + " " + three + " " + t.output);
    }
    size_t from = probe->lineCount();
    fmu->start(kFmu, {"--device", "lo", "--port", port, "--path", kUnits + "/" + three}, env());
    definition = probe->findLine("^DEFINITION " + three + " ", 15s, &from);
    ASSERT_NE(definition, "") << fmu->dump();
    EXPECT_NE(definition.find("uint16"), std::string::npos) << definition;
    EXPECT_EQ(definition.find("\"tick\""), std::string::npos);
    EXPECT_NE(definition.find("\"eIn\""), std::string::npos);
    EXPECT_NE(fmu->findLine("ignored tick with unsupported type"), "");
    std::this_thread::sleep_for(1500ms);
    for (const Type &t : types)
        probe->writeLine("set_input " + three + " " + t.input + " " + t.written);
    // a value too short for its integer is refused, the one before stays
    probe->writeLine("set_input " + three + " u64In 0102");
    EXPECT_NE(fmu->findLine("_simu_input_CB;u64In takes 8 bytes and was given 2: value refused", 5s), "") << fmu->dump();
    probe->writeLine("set_input " + three + " step_to 0.1");
    for (const Type &t : types)
        EXPECT_NE(probe->findLine(std::string("^INPUT p_") + t.output + " " + t.received + "$", 10s), "")
            << t.output << "\n" << probe->dump();
    stopFmu();
}

TEST_F(FmuRun, FailedStepsAndUnitsThatEnd)
{
    // A failed step moves no time. After an error the instance is freed (the unit may take no
    // other call then) and the next step sets the unit up again; after a fatal error the unit is
    // never called again. Steps with a warning went through. The units stop the process on any
    // call the standards forbid.
    struct Case {
        const char *unit;
        const char *failure; // logged after "could not do step"
        bool setUpAgain;
    } cases[] = {
        {"fmi2FailStep", "INFO;_step_toCB;simulation stopped at 0.500000 by the failure of the unit", true},
        {"fmi3FatalStep", "ERROR;_step_toCB;the unit reported a fatal error \\(status 4\\): it is not called again",
         false},
    };
    size_t from = 0, logs = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        const std::string unit = c.unit;
        startProbe({"input t double", "map t " + unit + " current_time"});
        startFmu(unit);
        from = logs = 0;
        for (double t : {0.25, 0.5}) {
            probe->writeLine("set_input " + unit + " step_to " + fixed(t));
            EXPECT_NE(probe->findLine("^INPUT t " + fixed(t) + "$", 10s, &from), "") << fmu->dump();
        }
        probe->writeLine("set_input " + unit + " step_to 0.75");
        size_t failureFrom = logs; // errors and information come on two streams: no order between them
        EXPECT_NE(fmu->findLine("ERROR;_step_toCB;could not do step 0.750000", 5s, &logs), "") << fmu->dump();
        EXPECT_NE(fmu->findLine(c.failure, 5s, &failureFrom), "") << fmu->dump();
        logs = std::max(logs, failureFrom);
        probe->writeLine("set_input " + unit + " step_to 0.5");
        EXPECT_NE(fmu->findLine("next step is same as previous \\(0.500000\\)", 5s, &logs), "") << fmu->dump();
        EXPECT_EQ(probe->count("^INPUT t " + fixed(0.75)), 0u);
        probe->writeLine("set_input " + unit + " step_to 0.75");
        if (c.setUpAgain) {
            EXPECT_NE(probe->findLine("^INPUT t " + fixed(0.0) + "$", 10s, &from), "") << fmu->dump();
            EXPECT_NE(probe->findLine("^INPUT t " + fixed(0.75) + "$", 10s, &from), "") << fmu->dump();
        } else {
            probe->writeLine("set_input " + unit + " reset_simu x");
            for (int i = 0; i < 2; ++i)
                EXPECT_NE(fmu->findLine("ERROR;_init_simu;the unit reported a fatal error earlier: it is not set up again",
                                        5s, &logs), "")
                    << fmu->dump();
        }
        EXPECT_TRUE(fmu->alive());
        stopFmu();
        fresh();
    }

    // a unit that asks to end within a step (at 0.5 on the way to 0.75): the simulation ends at
    // the time the unit reached, and the next step sets it up again
    startProbe({"input t double", "input steps int", "map t fmi3Terminates current_time",
                "map steps fmi3Terminates steps"});
    startFmu("fmi3Terminates");
    from = logs = 0;
    probe->writeLine("set_input fmi3Terminates step_to 0.25");
    EXPECT_NE(probe->findLine("^INPUT t " + fixed(0.25) + "$", 10s, &from), "");
    probe->writeLine("set_input fmi3Terminates step_to 0.75");
    EXPECT_EQ(probe->findLine("^INPUT t ", 10s, &from), "INPUT t " + fixed(0.5)) << probe->dump();
    EXPECT_NE(fmu->findLine("INFO;_step_toCB;end of simulation reached \\(0.500000\\)", 5s, &logs), "") << fmu->dump();
    // set up again from the start, it stops at 0.5 again after one step
    size_t stepsFrom = probe->lineCount();
    probe->writeLine("set_input fmi3Terminates step_to 0.75");
    EXPECT_NE(probe->findLine("^INPUT t " + fixed(0.0) + "$", 10s, &from), "");
    EXPECT_EQ(probe->findLine("^INPUT t ", 10s, &from), "INPUT t " + fixed(0.5)) << probe->dump();
    EXPECT_NE(probe->findLine("^INPUT steps 1$", 5s, &stepsFrom), "") << probe->dump();
    EXPECT_NE(fmu->findLine("end of simulation reached \\(0.500000\\)", 5s, &logs), "") << fmu->dump();
    stopFmu();
}

TEST_F(FmuRun, UnitsThatFallShortOfTheTimeAskedForDoNotHoldTheAgent)
{
    // From 0.5 on these units return early without moving, or after 1e-9 s each time: the
    // wrapper stops at the time reached (with an error), keeps the instance, and answers.
    struct Case {
        const char *unit;
        const char *error;
        const char *reached; // published on current_time, or nullptr for nothing new
        const char *answer;  // to a step to 0.5 afterwards
    } cases[] = {
        {"fmi3Stalls", "ERROR;_step_toCB;the unit stopped at 0.500000 without reaching 0.750000", nullptr,
         "next step is same as previous \\(0.500000\\)"},
        {"fmi3Crawls", "ERROR;_step_toCB;the unit returned early 100000 times on its way to 0.750000: stopped at 0.500100",
         "0.500100", "cannot go in the past \\(current is 0.500100 and next is 0.500000\\)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        const std::string unit = c.unit;
        startProbe({"input t double", "map t " + unit + " current_time"});
        startFmu(unit);
        size_t from = 0, logs = 0;
        probe->writeLine("set_input " + unit + " step_to 0.5");
        EXPECT_NE(probe->findLine("^INPUT t " + fixed(0.5) + "$", 10s, &from), "") << fmu->dump();
        probe->writeLine("set_input " + unit + " step_to 0.75");
        EXPECT_NE(fmu->findLine(c.error, 10s, &logs), "") << fmu->dump();
        if (c.reached) {
            EXPECT_NE(probe->findLine(std::string("^INPUT t ") + c.reached + "$", 10s, &from), "") << probe->dump();
        }
        // still there, at the time reached
        probe->writeLine("set_input " + unit + " step_to 0.5");
        EXPECT_NE(fmu->findLine(c.answer, 5s, &logs), "") << fmu->dump();
        EXPECT_EQ(probe->count("^INPUT t " + fixed(0.75)), 0u);
        EXPECT_EQ(fmu->count("could not do step|simulation stopped|end of simulation"), 0u) << fmu->dump();
        stopFmu();
        fresh();
    }
}

TEST_F(FmuRun, StepsBetweenTheInternalStepsOfAUnitReachTheTimeAskedFor)
{
    // The unit moves in internal steps of 0.1 and answers a step ending between two of them with
    // its last internal step as last successful time, without returning early: the step has
    // reached its time, with the values the unit holds (y = 1 - exp(-2 t) at the internal steps).
    const std::string unit = "fmi3InternalStep";
    auto y = [](double internal) { return fixed(1 - std::exp(-internal / 0.5)); };
    struct Row {
        double t, internal; // asked for; the unit's last internal step
        int steps;
    } rows[] = {{0.05, 0.0, 1}, {0.1, 0.1, 2}, {0.15, 0.1, 3}, {0.25, 0.2, 4}, {0.3, 0.3, 5}};
    startProbe({"input t double", "input y double", "input steps int", "map t " + unit + " current_time",
                "map y " + unit + " y", "map steps " + unit + " steps"});
    startFmu(unit);
    probe->writeLine("set_input " + unit + " u 1");
    size_t from = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.t);
        probe->writeLine("set_input " + unit + " step_to " + fixed(row.t));
        ASSERT_NE(probe->findLine("^INPUT t " + fixed(row.t) + "$", 10s, &from), "") << probe->dump() << fmu->dump();
        size_t at = from;
        EXPECT_NE(probe->findLine("^INPUT y " + y(row.internal) + "$", 5s, &at), "") << probe->dump();
        EXPECT_NE(probe->findLine("^INPUT steps " + std::to_string(row.steps) + "$", 5s, &at), "") << probe->dump();
    }
    // the time moved on from each step's end
    probe->writeLine("set_input " + unit + " step_to 0.3");
    EXPECT_NE(fmu->findLine("next step is same as previous \\(0.300000\\)", 5s), "") << fmu->dump();
    EXPECT_EQ(fmu->count("ERROR"), 0u) << fmu->dump();
    stopFmu();
}

TEST_F(FmuRun, SetUpThatFailsLeavesTheAgentUp)
{
    for (const std::string unit : {"fmi2FailInit", "fmi3FailInit"}) {
        SCOPED_TRACE(unit);
        startProbe({"input t double", "map t " + unit + " current_time"});
        startFmu(unit);
        const std::string failure = unit == "fmi2FailInit" ? "fmi2_import_exit_initialization_mode failed"
                                                           : "fmi3_import_exit_initialization_mode failed";
        size_t logs = 0;
        probe->writeLine("set_input " + unit + " step_to 0.5");
        EXPECT_NE(fmu->findLine("ERROR;_init_simu;" + failure, 5s, &logs), "") << fmu->dump();
        EXPECT_NE(fmu->findLine("the unit could not be set up", 5s, &logs), "");
        // inputs, steps and resets while there is no instance: the unit is never called without one
        probe->writeLine("set_input " + unit + " u 2");
        probe->writeLine("set_input " + unit + " step_to 0.6");
        EXPECT_NE(fmu->findLine("ERROR;_init_simu;" + failure, 5s, &logs), "");
        probe->writeLine("set_input " + unit + " reset_simu x");
        EXPECT_NE(fmu->findLine("ERROR;_init_simu;" + failure, 5s, &logs), "");
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(fmu->alive());
        EXPECT_EQ(probe->count("^INPUT t "), 0u);
        stopFmu();
        fresh();
    }
}

} // namespace
