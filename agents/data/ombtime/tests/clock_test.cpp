// The clock's IOs, ticks, pace measures and gps message, on the process's default agent
// (not started: local writes reach the observers all the same).
#include "clock.h"

#include <ruvidevi.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace ombtime;

namespace {

// The quarter name comes from whole-number division, so 18 Hz and 16 Hz both give "4Hz". The 1e15
// request does not fit an int, so the bounds have to be applied before the value is narrowed.
TEST(Frequency, KeptWithin16And1000Hz)
{
    struct Case {
        long long requested;
        int frequency;
        const char *rate, *quarter;
    } cases[] = {
        {10, 16, "16Hz", "4Hz"},      {5000, 1000, "1000Hz", "250Hz"}, {100, 100, "100Hz", "25Hz"},
        {18, 18, "18Hz", "4Hz"},      {16, 16, "16Hz", "4Hz"},         {1000, 1000, "1000Hz", "250Hz"},
        {-3, 16, "16Hz", "4Hz"},      {0, 16, "16Hz", "4Hz"},          {(long long)1e15, 1000, "1000Hz", "250Hz"},
    };
    for (const Case &c : cases) {
        int f = clampFrequency(c.requested);
        EXPECT_EQ(f, c.frequency) << c.requested;
        EXPECT_EQ(rateName(f), c.rate);
        EXPECT_EQ(rateName(f / 4), c.quarter);
    }
    TimeAgent agent;
    // The period is cut to whole milliseconds: 1000 / 16 gives 62, not 62.5. At the highest rate
    // it is 1, so within the clamped range it never reaches 0.
    for (auto [f, period] : {std::pair{16, 62}, {20, 50}, {100, 10}, {1000, 1}}) {
        agent.frequency = f;
        EXPECT_EQ(agent.periodMs(), period) << f;
    }
}

// Every write of an output of the default agent, in order.
struct Write {
    std::string output;
    omb_io_value_type_t type;
    std::vector<uint8_t> value;
    // Needs a value of at least sizeof(int) bytes. Copying avoids reading the byte buffer through
    // an int pointer.
    int asInt() const
    {
        int v = 0;
        memcpy(&v, value.data(), sizeof(v));
        return v;
    }
    double asDouble() const
    {
        double v = 0;
        memcpy(&v, value.data(), sizeof(v));
        return v;
    }
};
// Shared by record() and the tests: it grows with each observed write until a test or TearDown
// empties it.
std::vector<Write> writes;

// Copies the bytes, so a Write stays usable whatever becomes of the pointer after the callback. A
// null value is kept as an empty vector, whatever size comes with it.
void record(omb_io_type_t, const char *name, omb_io_value_type_t type, void *value, size_t size, void *)
{
    const auto *bytes = static_cast<const uint8_t *>(value);
    writes.push_back({name, type, std::vector<uint8_t>(bytes, bytes + (bytes ? size : 0))});
}

// The names are copied into strings before the list is freed, so callers can remove outputs while
// going through the result.
std::vector<std::string> outputNames()
{
    size_t count = 0;
    char **list = omb_output_list(&count);
    std::vector<std::string> names(list, list + count);
    omb_free_iop_list(list, count);
    return names;
}

// One clock agent at a time on the default agent: its IOs are removed at the end.
struct ClockAgent : testing::Test {
    // Outputs are looked up because their names depend on the frequency; the two inputs have fixed
    // names. IOs left behind would change the lists and the input count that later tests check,
    // and old writes would shift their indexes.
    void TearDown() override
    {
        for (const std::string &name : outputNames())
            omb_output_remove(name.c_str());
        omb_input_remove("paceChecker");
        omb_input_remove("paceChecker2");
        writes.clear();
    }
    // Call it after createIOs: only the outputs that exist at that moment get the observer.
    void observeOutputs()
    {
        for (const std::string &name : outputNames())
            omb_observe_output(name.c_str(), record, nullptr);
    }
};

TEST_F(ClockAgent, CreatesItsIOsInOrder)
{
    TimeAgent agent;
    agent.frequency = 18;
    createIOs(agent);
    EXPECT_EQ(outputNames(), (std::vector<std::string>{"18Hz", "4Hz", "1Hz", "randomDouble", "randomString",
                                                       "randomCoordinates"}));
    EXPECT_EQ(omb_output_type("18Hz"), OMB_INTEGER_T);
    EXPECT_EQ(omb_output_type("4Hz"), OMB_INTEGER_T);
    EXPECT_EQ(omb_output_type("1Hz"), OMB_INTEGER_T);
    EXPECT_EQ(omb_output_type("randomDouble"), OMB_DOUBLE_T);
    EXPECT_EQ(omb_output_type("randomString"), OMB_STRING_T);
    EXPECT_EQ(omb_output_type("randomCoordinates"), OMB_DATA_T);
    EXPECT_EQ(omb_input_type("paceChecker"), OMB_IMPULSION_T);
    EXPECT_EQ(omb_input_type("paceChecker2"), OMB_IMPULSION_T);
    char *json = omb_definition_json();
    std::string definition = json;
    free(json);
    EXPECT_NE(definition.find("PROTOBUF::gps"), std::string::npos) << definition;
    EXPECT_NE(definition.find("message gps { double latitude = 1; double longitude = 2; double altitude = 3;}"),
              std::string::npos);
}

TEST_F(ClockAgent, WithoutOutputsOnlyThePaceInputs)
{
    TimeAgent agent;
    agent.outputs = false;
    createIOs(agent);
    EXPECT_EQ(outputNames(), std::vector<std::string>{});
    // This counts the inputs of the whole default agent, so it holds only when earlier tests have
    // removed theirs.
    EXPECT_EQ(omb_input_count(), 2u);
}

TEST_F(ClockAgent, FirstTickWritesEveryOutputInOrder)
{
    TimeAgent agent;
    createIOs(agent);
    observeOutputs();
    timerTriggered(agent);
    std::vector<std::string> order;
    for (const Write &w : writes)
        order.push_back(w.output);
    // tickCounter starts at 0, a multiple of both 20 and 4, so the first tick writes all six
    // outputs. The default rate of 20 Hz makes the quarter output "5Hz".
    EXPECT_EQ(order, (std::vector<std::string>{"1Hz", "randomDouble", "randomString", "randomCoordinates", "5Hz",
                                               "20Hz"}));
    // Each counter is written before it is raised, so its first published value is 0.
    EXPECT_EQ(writes[0].asInt(), 0);
    EXPECT_EQ(writes[4].asInt(), 0);
    EXPECT_EQ(writes[5].asInt(), 0);

    double random = writes[1].asDouble();
    EXPECT_GE(random, 0.0);
    EXPECT_LE(random, 2147483647 / 214769.0);
    std::string text(writes[2].value.begin(), writes[2].value.end());
    // The observed bytes may include a closing NUL; cutting at the first one leaves only the
    // characters to be counted.
    text.resize(strlen(text.c_str()));
    EXPECT_EQ(text.size(), 128u);
    EXPECT_EQ(text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
              std::string::npos);
    std::optional<GpsPosition> position = unpackGps(writes[3].value);
    ASSERT_TRUE(position);
    EXPECT_GE(position->latitude, 0.0);
    EXPECT_LE(position->latitude, 360.1);
    EXPECT_GE(position->longitude, 0.0);
    EXPECT_LE(position->longitude, 360.1);
    EXPECT_LE(position->altitude, 2147483647 / 214769.0);
}

// At 18 Hz: "1Hz" and the random values at ticks 0, 18, 36; "4Hz" every fourth tick; "18Hz" at
// every tick, each counter counting its own writes.
TEST_F(ClockAgent, CountersAtTheirRates)
{
    TimeAgent agent;
    agent.frequency = 18;
    createIOs(agent);
    observeOutputs();
    std::vector<int> oneHzTicks, quarterTicks, rate;
    std::vector<int> oneHzValues, quarterValues;
    for (int tick = 0; tick < 40; ++tick) {
        // Emptied before each tick, so that the size check below counts the writes of this tick
        // alone.
        writes.clear();
        timerTriggered(agent);
        for (const Write &w : writes) {
            if (w.output == "1Hz") {
                oneHzTicks.push_back(tick);
                oneHzValues.push_back(w.asInt());
            } else if (w.output == "4Hz") {
                quarterTicks.push_back(tick);
                quarterValues.push_back(w.asInt());
            } else if (w.output == "18Hz") {
                rate.push_back(w.asInt());
            }
        }
        // The rate counter is written at every tick, the quarter counter adds one write and the
        // once-a-second group adds four. Ticks 0 and 36 are multiples of both 18 and 4 and give 6;
        // tick 18 gives 5, tick 4 gives 2 and tick 1 gives 1.
        EXPECT_EQ(writes.size(), tick % 18 == 0 ? (tick % 4 == 0 ? 6u : 5u) : (tick % 4 == 0 ? 2u : 1u)) << tick;
    }
    EXPECT_EQ(oneHzTicks, (std::vector<int>{0, 18, 36}));
    EXPECT_EQ(oneHzValues, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(quarterTicks, (std::vector<int>{0, 4, 8, 12, 16, 20, 24, 28, 32, 36}));
    EXPECT_EQ(quarterValues, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // A wrong count has to stop the test here, since the loop below indexes 40 entries.
    ASSERT_EQ(rate.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(rate[(size_t)i], i);
}

TEST(PaceCheck, DelaysAroundHalfASecond)
{
    // The expected step is 500 ms. From 10500 to 11200 is 700, a delay of 200; the average divides
    // the total by all calls, the first write included, so 200 / 3 is 66.667. At 11500 the delay
    // of -200 brings the total back to 0, and at 11600 the total of -400 over 5 calls gives -80.
    PaceStats stats;
    struct Step {
        int64_t at;
        const char *line;
    } steps[] = {
        {10000, nullptr}, // first write: remembered, nothing printed
        {10500, "1 - delay : 0 - average : 0.000 - max : 0\n"},
        {11200, "1 - delay : 200 - average : 66.667 - max : 200\n"},
        {11500, "1 - delay : -200 - average : 0.000 - max : 200\n"},   // same size: the first stays
        {11600, "1 - delay : -400 - average : -80.000 - max : -400\n"}, // kept with its sign
    };
    for (const Step &s : steps) {
        std::optional<std::string> line = checkPaceAt(stats, s.at, "1 - ");
        if (s.line) {
            ASSERT_TRUE(line) << s.at;
            EXPECT_EQ(*line, s.line);
        } else {
            EXPECT_FALSE(line) << s.at;
        }
    }
    EXPECT_EQ(stats.calls, 5);

    // Each input has its own measures, so this one starts afresh. Its first time is 1 because
    // lastMs uses 0 for "no call yet".
    PaceStats second;
    EXPECT_FALSE(checkPaceAt(second, 1, "2 - "));
    EXPECT_EQ(checkPaceAt(second, 501, "2 - "), "2 - delay : 0 - average : 0.000 - max : 0\n");
}

TEST(GpsMessage, StandardProtobufEncoding)
{
    // proto3 leaves out fields holding their default, so a position of three zeros packs to no
    // bytes at all.
    EXPECT_TRUE(packGps(0, 0, 0).empty());

    // A key is the field number shifted left by 3, plus wire type 1 for a 64-bit value: 0x09, 0x11
    // and 0x19 for fields 1, 2 and 3.
    auto fieldBytes = [](uint8_t key, double value) {
        std::vector<uint8_t> bytes{key};
        uint8_t raw[8];
        memcpy(raw, &value, 8); // little-endian machine
        bytes.insert(bytes.end(), raw, raw + 8);
        return bytes;
    };
    std::vector<uint8_t> expected = fieldBytes(0x09, 1.5);
    std::vector<uint8_t> altitude = fieldBytes(0x19, -2.25);
    expected.insert(expected.end(), altitude.begin(), altitude.end());
    EXPECT_EQ(packGps(1.5, 0, -2.25), expected); // the zero longitude is left out

    std::vector<uint8_t> full = packGps(48.85, 2.35, 35.0);
    // Three fields of one key byte and eight value bytes make 27, with the keys at 0, 9 and 18.
    EXPECT_EQ(full.size(), 27u);
    EXPECT_EQ(full[0], 0x09);
    EXPECT_EQ(full[9], 0x11);
    EXPECT_EQ(full[18], 0x19);
    std::optional<GpsPosition> back = unpackGps(full);
    ASSERT_TRUE(back);
    // Exact comparison is right here: the doubles travel as their raw bits, without rounding.
    EXPECT_EQ(back->latitude, 48.85);
    EXPECT_EQ(back->longitude, 2.35);
    EXPECT_EQ(back->altitude, 35.0);

    // The key announces eight bytes but one follows, so there is no position.
    EXPECT_FALSE(unpackGps({0x09, 0x01})); // cut short
}

} // namespace
