// The frame's parts that need no network: options, device choice, "~" in paths, words,
// ports and the terminal commands.
#include "frame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace ombagents;

namespace {

// argv for parseOptions from words (the program name first).
struct Args {
    explicit Args(std::vector<std::string> words) : words_(std::move(words))
    {
        words_.insert(words_.begin(), "/usr/bin/testagent");
        for (auto &w : words_)
            argv_.push_back(w.data());
        argv_.push_back(nullptr);
    }
    int argc() const { return (int)words_.size(); }
    char **argv() { return argv_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char *> argv_;
};

// The options of `settings` (and --help, --version) parsed from `words` under `rules`: the status,
// standard error and the times the usage text was printed.
struct Parsed {
    ExitStatus status;
    std::string err;
    int usages = 0;
};
Parsed parseWords(FrameSettings &settings, std::initializer_list<CommonOption> which, std::vector<std::string> words,
                  const OptionRules &rules = kStopOnBadOptions)
{
    Parsed parsed;
    auto usage = [&] { ++parsed.usages; };
    std::vector<Option> options = commonOptions(settings, which);
    options.push_back(helpOption(usage));
    options.push_back(versionOption("9.9"));
    Args args(std::move(words));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    parsed.status = parseOptions(args.argc(), args.argv(), options, usage, rules);
    testing::internal::GetCapturedStdout();
    parsed.err = testing::internal::GetCapturedStderr();
    return parsed;
}

// `text` within standard error, or "" for none at all.
void expectStderr(const std::string &err, const char *text, const char *what)
{
    if (*text) {
        EXPECT_NE(err.find(text), std::string::npos) << what << ": " << err;
    } else {
        EXPECT_EQ(err, "") << what;
    }
}

struct ParseCase {
    const char *what;
    std::vector<std::string> words;
    ExitStatus status;
    const char *stderrText; // expected within standard error ("" for none at all)
    int usages;             // times the usage text was printed
    std::string device;     // settings after parsing
    unsigned port;
    bool verbose;
};

TEST(FrameOptions, AppliesOptionsAndReportsBadOnes)
{
    const ParseCase cases[] = {
        {"values as next word", {"--device", "lo", "--port", "6000", "--verbose"}, std::nullopt, "", 0, "lo",
         6000, true},
        {"values after equals signs", {"--device=dev1", "--port=7000"}, std::nullopt, "", 0, "dev1", 7000,
         false},
        {"help ends with 0", {"--help", "--device", "lo"}, 0, "", 1, "", 5670, false},
        {"version ends with 0", {"--port", "6001", "--version"}, 0, "", 0, "", 6001, false},
        {"unknown option ends with 1", {"--bogus", "--device", "lo"}, 1, "unknown option '--bogus'", 1, "",
         5670, false},
        {"unknown option with value", {"--bogus=3"}, 1, "unknown option '--bogus'", 1, "", 5670, false},
        {"single-letter option", {"-v"}, 1, "unknown option '-v'", 1, "", 5670, false},
        {"word that is no option", {"lo"}, 1, "unexpected argument 'lo'", 1, "", 5670, false},
        {"missing value ends with 1", {"--verbose", "--device"}, 1, "option '--device' needs a value", 1, "",
         5670, true},
        {"missing value of the last option", {"--port"}, 1, "option '--port' needs a value", 1, "", 5670,
         false},
        {"port not a number", {"--port", "abc"}, 1, "invalid port 'abc'", 0, "", 5670, false},
        {"port zero", {"--port", "0"}, 1, "invalid port '0'", 0, "", 5670, false},
        {"port too large", {"--port", "65536"}, 1, "invalid port '65536'", 0, "", 5670, false},
        {"port with sign", {"--port", "-5"}, 1, "invalid port '-5'", 0, "", 5670, false},
        {"abbreviated option", {"--verb", "--dev", "dev2"}, std::nullopt, "", 0, "dev2", 5670, true},
        // (Every agent that takes --log: a folder given in place of a file is refused at once, it
        // printed the same error for every line logged.)
        {"log file that is a folder", {"--log", "/tmp"}, 1, "--log '/tmp' is a folder: give the path of a log file", 0,
         "", 5670, false},
        {"log path ending with a slash", {"--log", "/tmp/not-made-yet/"}, 1, "is a folder", 0, "", 5670, false},
    };
    for (const ParseCase &c : cases) {
        FrameSettings settings;
        Parsed parsed = parseWords(settings, {CommonOption::Verbose, CommonOption::Device, CommonOption::Port,
                                              CommonOption::Name, CommonOption::Log},
                                   c.words);
        EXPECT_EQ(parsed.status, c.status) << c.what;
        expectStderr(parsed.err, c.stderrText, c.what);
        EXPECT_EQ(parsed.usages, c.usages) << c.what;
        EXPECT_EQ(settings.device, c.device) << c.what;
        EXPECT_EQ(settings.port, c.port) << c.what;
        EXPECT_EQ(settings.verbose, c.verbose) << c.what;
    }
}

// Each program's rule for bad options and stray words: stop (with or without a line naming the
// fault), print the usage text and go on, or pass them over. "--device lo" after the fault
// shows whether parsing went on.
TEST(FrameOptions, BadOptionsFollowTheProgramsRules)
{
    const OptionRules stop = kStopOnBadOptions, usageStop = usageAndStopOnBadOptions(-1),
                      usageGoOn = kUsageOnBadOptions, ignore = kIgnoreBadOptions;
    const struct {
        const char *what;
        const OptionRules &rules;
        std::vector<std::string> words;
        ExitStatus status;
        const char *stderrText; // "" for none
        int usages;
        const char *device;
    } cases[] = {
        {"stop: unknown", stop, {"--bogus", "--device", "lo"}, 1, "testagent: unknown option '--bogus'\n", 1, ""},
        {"stop: stray word", stop, {"word", "--device", "lo"}, 1, "testagent: unexpected argument 'word'\n", 1, ""},
        {"usage, stop: unknown", usageStop, {"--bogus", "--device", "lo"}, -1, "", 1, ""},
        {"usage, stop: single letter", usageStop, {"-v", "--device", "lo"}, -1, "", 1, ""},
        {"usage, stop: missing value", usageStop, {"--device"}, -1, "", 1, ""},
        {"usage, stop: stray word passed over", usageStop, {"word", "--device", "lo"}, std::nullopt, "", 0, "lo"},
        {"usage, go on: unknown", usageGoOn, {"--bogus", "-p", "--device", "lo"}, std::nullopt, "", 2, "lo"},
        {"usage, go on: missing value", usageGoOn, {"--device", "lo", "--name"}, std::nullopt, "", 1, "lo"},
        {"usage, go on: stray word passed over", usageGoOn, {"word", "--device", "lo"}, std::nullopt, "", 0, "lo"},
        {"ignore: unknown and single letter", ignore, {"--bogus=3", "-x", "--device", "lo"}, std::nullopt, "", 0, "lo"},
        {"ignore: stray words", ignore, {"one", "--device", "lo", "two"}, std::nullopt, "", 0, "lo"},
        {"ignore: missing value", ignore, {"--device", "lo", "--name"}, std::nullopt, "", 0, "lo"},
        // what the options themselves refuse stays refused
        {"ignore: bad port", ignore, {"--port", "0", "--device", "lo"}, 1, "invalid port '0'", 0, ""},
    };
    for (const auto &c : cases) {
        FrameSettings settings;
        Parsed parsed =
            parseWords(settings, {CommonOption::Device, CommonOption::Port, CommonOption::Name}, c.words, c.rules);
        EXPECT_EQ(parsed.status, c.status) << c.what;
        expectStderr(parsed.err, c.stderrText, c.what);
        EXPECT_EQ(parsed.usages, c.usages) << c.what;
        EXPECT_EQ(settings.device, c.device) << c.what;
    }
}

TEST(FrameOptions, PathOptionsAreCutToTheirCapacity)
{
    FrameSettings settings;
    std::vector<Option> options =
        commonOptions(settings, {CommonOption::Log, CommonOption::OmbCert, CommonOption::PublicCerts});
    std::string longPath(5000, 'a');
    Args args({"--log", longPath, "--ombCert", "~/cert", "--publicCerts", "/certs"});
    EXPECT_EQ(parseOptions(args.argc(), args.argv(), options, [] {}), std::nullopt);
    EXPECT_TRUE(settings.logGiven);
    EXPECT_EQ(std::string(settings.logPath), longPath.substr(0, OMB_MAX_PATH_LENGTH - 1));
    EXPECT_STREQ(settings.certPath, "~/cert");
    EXPECT_STREQ(settings.publicCertsPath, "/certs");
}

// Folders and files of the agents' own options: "~" is the home folder, and an empty value is
// refused as one that was not given.
TEST(FrameOptions, HomePathOptionsExpandAndRefuseEmptyValues)
{
    const char *home = getenv("HOME");
    ASSERT_NE(home, nullptr);
    const struct {
        std::vector<std::string> words;
        ExitStatus status;
        std::string folder;
        const char *stderrText;
    } cases[] = {
        {{"--database", "~/records"}, std::nullopt, std::string(home) + "/records", ""},
        {{"--database=~"}, std::nullopt, home, ""},
        {{"--database", "/var/records"}, std::nullopt, "/var/records", ""},
        {{"--database", "here/~"}, std::nullopt, "here/~", ""},
        {{"--database", ""}, 1, "", "option '--database' needs a path"},
        {{"--database"}, 1, "", "option '--database' needs a value"},
    };
    for (const auto &c : cases) {
        std::string folder;
        Args args(c.words);
        testing::internal::CaptureStderr();
        ExitStatus status = parseOptions(args.argc(), args.argv(), {homePathOption("database", folder)}, [] {});
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.words[0];
        EXPECT_EQ(folder, c.folder) << c.words[0];
        if (*c.stderrText) {
            EXPECT_NE(err.find(c.stderrText), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

TEST(DeviceChoice, FollowsTheRulesOfTheDeviceLists)
{
    struct Case {
        std::vector<std::string> devices, addresses;
        DeviceRule rule;
        std::string device;
    } cases[] = {
        // names and addresses only: chooseDevice reads the lists it is given and opens nothing
        {{}, {}, DeviceRule::NoDevice, ""},
        {{"dev0"}, {"192.0.2.2"}, DeviceRule::OnlyOne, "dev0"},
        // the one-device rule comes first, even for the loopback address
        {{"lo"}, {"127.0.0.1"}, DeviceRule::OnlyOne, "lo"},
        {{"lo", "dev0"}, {"127.0.0.1", "192.0.2.2"}, DeviceRule::OnlyNonLoopback, "dev0"},
        {{"dev0", "lo"}, {"192.0.2.2", "127.0.0.1"}, DeviceRule::OnlyNonLoopback, "dev0"},
        {{"dev0", "dev1"}, {"192.0.2.2", "198.51.100.3"}, DeviceRule::Several, ""},
        {{"lo", "dev0", "dev1"}, {"127.0.0.1", "192.0.2.2", "198.51.100.3"}, DeviceRule::Several, ""},
    };
    for (const Case &c : cases) {
        DeviceChoice choice = chooseDevice(c.devices, c.addresses);
        EXPECT_EQ(choice.rule, c.rule) << c.devices.size() << " devices";
        EXPECT_EQ(choice.device, c.device);
    }
}

TEST(HomeExpansion, ReplacesALeadingTildeOnly)
{
    const char *saved = getenv("HOME");
    std::string savedHome = saved ? saved : "";
    setenv("HOME", "/home/tester", 1);
    struct Case {
        const char *path;
        size_t capacity;
        HomeExpansion result;
        const char *expanded;
    } cases[] = {
        {"~/certs/agent.cert", 64, HomeExpansion::Expanded, "/home/tester/certs/agent.cert"},
        {"~", 64, HomeExpansion::Expanded, "/home/tester"},
        {"/abs/~/path", 64, HomeExpansion::Unchanged, "/abs/~/path"},
        {"", 64, HomeExpansion::Unchanged, ""},
        {"~/long/path", 10, HomeExpansion::Expanded, "/home/tes"}, // cut to the capacity
    };
    for (const Case &c : cases) {
        char buffer[64];
        snprintf(buffer, sizeof(buffer), "%s", c.path);
        EXPECT_EQ(expandHome(buffer, c.capacity), c.result) << c.path;
        EXPECT_STREQ(buffer, c.expanded) << c.path;
    }
    EXPECT_EQ(expandHome(nullptr, 10), HomeExpansion::Unchanged);

    // without HOME, unset or empty, no home folder is known: the path is left as it is
    for (const char *home : {(const char *)nullptr, ""}) {
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        char buffer[64] = "~/agent.cert";
        EXPECT_EQ(expandHome(buffer, sizeof(buffer)), HomeExpansion::NoHome);
        EXPECT_STREQ(buffer, "~/agent.cert");
        resolveUserPathIn(buffer, sizeof(buffer)); // logs, leaves the path
        EXPECT_STREQ(buffer, "~/agent.cert");
    }
    if (saved)
        setenv("HOME", savedHome.c_str(), 1);
}

TEST(Words, SplitAtSpacesWithoutEmptyWords)
{
    EXPECT_EQ(splitWords("/a /b"), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(splitWords("  /a   /b  "), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(splitWords(""), std::vector<std::string>{});
    EXPECT_EQ(splitWords("   "), std::vector<std::string>{});
    EXPECT_EQ(splitWords("a\tb"), std::vector<std::string>{"a\tb"}); // only spaces separate
}

TEST(Ports, AcceptDecimalNumbersFrom1To65535)
{
    EXPECT_EQ(parsePort("5670"), 5670u);
    EXPECT_EQ(parsePort("1"), 1u);
    EXPECT_EQ(parsePort("65535"), 65535u);
    for (const char *bad : {"", "0", "65536", "-1", "+5", "12ab", " 5670", "99999999999999999999"})
        EXPECT_EQ(parsePort(bad), std::nullopt) << bad;
    EXPECT_EQ(parsePort(nullptr), std::nullopt);
}

TEST(TerminalCommands, EchoQuitHelpAndIgnoredLines)
{
    struct Case {
        const char *line;
        bool quit;
        std::string output;
    } cases[] = {
        {"/quit\n", true, ""},
        {"/quit   \n", true, ""},
        {"/quit now\n", false, "Received command: quit + now\n"},
        {"/help\n", false, kTerminalCommands},
        {"/status\n", false, "Received command: status\n"},
        {"/set speed\n", false, "Received command: set + speed\n"},
        {"/set speed 12\n", false, "Received command: set + speed + 12\n"},
        // the third item is the whole rest of the line, its inner spaces included
        {"/say to all  the  agents\n", false, "Received command: say + to + all  the  agents\n"},
        {"/\n", false, ""},        // shorter than 3 characters with its line end
        {"/q\n", false, "Received command: q\n"},
        {"/   \n", false, ""},     // white space only
        {"quit\n", false, ""},     // no leading "/"
        {"", false, ""},
        {"/quit", true, ""},       // a last line without its line end
    };
    for (const Case &c : cases) {
        TerminalOutcome outcome = handleTerminalLine(c.line);
        EXPECT_EQ(outcome.quit, c.quit) << c.line;
        EXPECT_EQ(outcome.output, c.output) << c.line;
        // A terminal that echoes nothing (the recorder's) quits alike and prints only the help.
        outcome = handleTerminalLine(c.line, false);
        EXPECT_EQ(outcome.quit, c.quit) << c.line;
        EXPECT_EQ(outcome.output, c.output == kTerminalCommands ? c.output : "") << c.line;
    }
}

} // namespace
