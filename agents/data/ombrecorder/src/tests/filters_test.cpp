// The filter language, by tables of rules and the answers they give.
#include "filters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ombrecorder;

namespace {

// A rule starts with + to allow or - to refuse; # marks a channel, followed by its type, and
// agent.output names a single output. The six rules before [keyspace2] belong to main, the eight
// after it to keyspace2.
const std::vector<std::string> kFifteen = {"-#CHAN string", "-sensor.level", "-agent1", "-agent2", "-plant", "-agent1.output1",
                                           "[keyspace2]", "+#CHAN string", "+#CHAN2 string", "+sensor.level", "-agent12",
                                           "-agent22", "-plant2", "+agent1.output1", "-agent12.output12"};

void checkFifteen(const RecordFilters &f)
{
    EXPECT_EQ(f.sections(), (std::vector<std::string>{"main", "keyspace2"}));
    // The rules of main only refuse, so what they do not name is allowed. The + rules of keyspace2
    // turn it into a whitelist, where what is not named is refused.
    EXPECT_FALSE(f.isWhiteList("main"));
    EXPECT_TRUE(f.isWhiteList("keyspace2"));
    struct Channel { const char *section, *channel; bool allowed; } channels[] = {
        {"main", "CHAN", false}, {"main", "CHAN2", true}, {"keyspace2", "CHAN", true}, {"keyspace2", "CHAN2", true}};
    for (const auto &c : channels)
        EXPECT_EQ(f.isChannelAllowed(c.section, c.channel), c.allowed) << c.section << " " << c.channel;
    // Names match whole: refusing agent1 in main leaves agent12 allowed. In keyspace2, agent1
    // itself stays refused although its output1 is allowed.
    struct Agent { const char *section, *agent; bool allowed; } agents[] = {
        {"main", "agent1", false}, {"main", "agent3", true}, {"main", "agent12", true}, {"main", "agent32", true},
        {"keyspace2", "agent12", false}, {"keyspace2", "agent32", false}, {"keyspace2", "agent1", false}};
    for (const auto &a : agents)
        EXPECT_EQ(f.isAgentAllowed(a.section, a.agent), a.allowed) << a.section << " " << a.agent;
    // A rule on an agent covers its outputs, so agent2.OK is refused in main. A rule on an output
    // can allow it alone: agent1.output1 passes in keyspace2, agent1's other outputs do not.
    struct Output { const char *section, *agent, *output; bool allowed; } outputs[] = {
        {"main", "agent2", "OK", false}, {"main", "agent1", "output1", false}, {"main", "agent1", "output", false},
        {"main", "plant", "output", false}, {"main", "sensor", "level", false}, {"main", "agent22", "OK", true},
        {"main", "agent12", "output12", true}, {"main", "agent12", "output22", true}, {"main", "plant2", "output", true},
        {"keyspace2", "agent22", "OK", false}, {"keyspace2", "agent12", "output12", false},
        {"keyspace2", "agent12", "output22", false}, {"keyspace2", "plant2", "output", false},
        {"keyspace2", "agent1", "output1", true}, {"keyspace2", "sensor", "level", true}};
    for (const auto &o : outputs)
        EXPECT_EQ(f.isOutputAllowed(o.section, o.agent, o.output), o.allowed) << o.section << " " << o.agent << "." << o.output;
    EXPECT_EQ(f.channelType("keyspace2", "CHAN"), "string");
    EXPECT_EQ(f.channelType("main", "none"), std::nullopt);
}

} // namespace

TEST(RecordFilters, FifteenRulesInTwoSectionsFromAFileAndFromAText)
{
    const auto path = std::filesystem::temp_directory_path() / ("filters-" + std::to_string(::getpid()));
    {
        // The stream closes at the end of this block, so the rules are written out before
        // parseFile opens the path.
        std::ofstream out(path);
        for (const auto &line : kFifteen)
            out << line << "\n";
    }
    RecordFilters fromFile;
    ASSERT_TRUE(fromFile.parseFile(path.string()));
    EXPECT_TRUE(fromFile.loadedFromFile());
    std::string joined;
    // Joined without a final line feed although the file has one: rawFilters is expected to leave
    // it out.
    for (size_t i = 0; i < kFifteen.size(); ++i)
        joined += (i ? "\n" : "") + kFifteen[i];
    EXPECT_EQ(fromFile.rawFilters(), joined);
    checkFifteen(fromFile);
    std::filesystem::remove(path);

    RecordFilters fromText;
    fromText.parseString(joined);
    EXPECT_FALSE(fromText.loadedFromFile());
    checkFifteen(fromText);

    RecordFilters none;
    // The file was removed above, so the path no longer exists. After both failures rawFilters
    // still holds nothing.
    EXPECT_FALSE(none.parseFile(path.string()));                                   // missing
    EXPECT_FALSE(none.parseFile(std::filesystem::temp_directory_path().string())); // a folder
    EXPECT_FALSE(none.rawFilters());
}

TEST(RecordFilters, SmallTexts)
{
    struct Case {
        const char *text;
        bool mainWhite;
        // The first four texts are two pairs of rules, each in both orders: order does not change
        // the answers, and the rule on an output wins over the one on its agent. In "a well-known
        // agent" the hyphen inside the line starts a rule that ends at the space, so known is
        // refused.
        std::vector<std::tuple<const char *, const char *, bool>> agentsAndOutputs;   // output "" = the agent itself
    } cases[] = {
        {"+agent1\n-agent1.output1", true, {{"agent1", "", true}, {"agent1", "output1", false}, {"agent2", "", false}}},
        {"-agent1.output1\n+agent1", true, {{"agent1", "", true}, {"agent1", "output1", false}, {"agent2", "", false}}},
        {"-agent1\n+agent1.output1", true, {{"agent1", "", false}, {"agent1", "output1", true}, {"agent2", "", false}}},
        {"+agent1.output1\n-agent1", true, {{"agent1", "", false}, {"agent1", "output1", true}, {"agent2", "", false}}},
        {"", false, {{"any", "", true}, {"any", "out", true}}},
        {"-#CHAN  string\n+#CHAN STRING", false, {{"any", "", true}}},
        {"a well-known agent", false, {{"known", "", false}, {"other", "", true}}},
        {"+#news string", true, {{"any", "out", true}}},
    };
    for (const Case &c : cases) {
        RecordFilters f;
        f.parseString(c.text);
        EXPECT_EQ(f.isWhiteList("main"), c.mainWhite) << c.text;
        // Even an empty text gives one section, main, which then allows everything.
        EXPECT_EQ(f.sections().size(), 1u) << c.text;
        for (const auto &[agent, output, allowed] : c.agentsAndOutputs)
            EXPECT_EQ(*output ? f.isOutputAllowed("main", agent, output) : f.isAgentAllowed("main", agent), allowed)
                << c.text << ": " << agent << "." << output;
    }
    RecordFilters news;
    news.parseString("+#news string");
    EXPECT_TRUE(news.isChannelAllowed("main", "news"));
    EXPECT_FALSE(news.isChannelAllowed("main", "other"));
}

TEST(RecordFilters, SectionsWithoutAgentRulesAndSectionsNamedTwice)
{
    RecordFilters f;
    f.parseString("-agent9\n[extra]\n-#news string");
    // With no agent rules, extra refuses agents and outputs, while its channels still follow the
    // blacklist: news is refused and other passes.
    EXPECT_FALSE(f.isAgentAllowed("extra", "any"));
    EXPECT_FALSE(f.isOutputAllowed("extra", "any", "out"));
    EXPECT_FALSE(f.isChannelAllowed("extra", "news"));
    EXPECT_TRUE(f.isChannelAllowed("extra", "other"));
    EXPECT_TRUE(f.isAgentAllowed("main", "other"));

    // One section, one write: a section named again (main too) is listed once.
    RecordFilters twice;
    // The rules of both [s1] parts add up, so a and c are both refused there, and [main] goes back
    // to the default section. main is listed first although s1 is named before it.
    twice.parseString("[s1]\n-a\n[main]\n-b\n[s1]\n-c");
    EXPECT_EQ(twice.sections(), (std::vector<std::string>{"main", "s1"}));
    EXPECT_FALSE(twice.isAgentAllowed("s1", "a"));
    EXPECT_FALSE(twice.isAgentAllowed("s1", "c"));
    EXPECT_FALSE(twice.isAgentAllowed("main", "b"));
    EXPECT_TRUE(twice.isAgentAllowed("main", "a"));
}

// The logged description of the filters: both modes, every kind of agent rule, the channels each
// mode lists, and the channels joined (every named channel once, allowed or not).
TEST(RecordFilters, DescriptionAndNamedChannels)
{
    RecordFilters f;
    f.parseString("-#CHAN string\n-sensor.level\n-agent1\n+agent2.out\n-agent2\n+#CHAN2 data\n"
                  "[extra]\n+agent1\n-agent1.secret\n+plant.level\n+#CHAN string\n-#OFF data\n[black]\n-#CHAN string");
    // A whitelist lists only what it allows, so CHAN, sensor.level and agent1 are absent from
    // main, and OFF from extra. A refused output shows only as the exception to its allowed agent.
    // An agent allowed whole is indented by three spaces, one allowed for single outputs by two.
    const std::vector<std::string> expected = {
        "Filters",
        "## Keyspace [main]", "In WHITELIST mode", "Are allowed:", "Channels:", "   CHAN2",
        "Agents & Outputs:", "  agent2", "     Only out",
        "## Keyspace [extra]", "In WHITELIST mode", "Are allowed:", "Channels:", "   CHAN",
        "Agents & Outputs:", "   agent1", "     Except agent1.secret", "  plant", "     Only level",
        "## Keyspace [black]", "In BLACKLIST mode", "Are NOT allowed:", "Channels:", "   CHAN"};
    EXPECT_EQ(f.describe(), expected);
    EXPECT_EQ(f.namedChannels(), (std::vector<std::string>{"CHAN", "CHAN2", "OFF"}));
    EXPECT_TRUE(f.isChannelRecorded("CHAN"));      // allowed in extra
    EXPECT_TRUE(f.isChannelRecorded("OFF"));       // refused in extra, but black refuses CHAN only
    // An output is recorded when at least one section allows it. Here none does: main refuses
    // agent1, extra excepts this output, and black has no agent rules.
    EXPECT_FALSE(f.isOutputRecorded("agent1", "secret"));
    EXPECT_TRUE(f.isOutputRecorded("plant", "level"));

    RecordFilters refusing;
    refusing.parseString("-agent9\n-sensor.level\n-#news string");
    EXPECT_EQ(refusing.describe(), (std::vector<std::string>{"Filters", "## Keyspace [main]", "In BLACKLIST mode", "Are NOT allowed:",
                                                             "Channels:", "   news", "Agents & Outputs:", "   agent9",
                                                             "   sensor.level"}));
    RecordFilters none;
    // Filters that were never parsed already have main in blacklist mode; the headings for
    // channels and agents appear only with something under them.
    EXPECT_EQ(none.describe(), (std::vector<std::string>{"Filters", "## Keyspace [main]", "In BLACKLIST mode", "Are NOT allowed:"}));
}
