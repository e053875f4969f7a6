/*
 * Runs a test clock on the ruvidevi library, publishing counters and random values at fixed rates
 * and measuring how evenly impulses arrive on two inputs. createIOs comes first: it registers the
 * observers and, when outputs are enabled, stores the rate-based output names that timerTriggered
 * later publishes under. Each timer tick advances the counters held in the TimeAgent, while each
 * observed impulse updates one of two file-level PaceStats and may print a line. The GPS helpers
 * turn a position into protobuf bytes and back.
 */
#include "clock.h"

#include "gps.pb-c.h"

#include <ruvidevi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ombtime {

int clampFrequency(long long requested)
{
    // The bounds are tested in long long before the cast, so 5000000000 gives kHighestFrequency
    // and not a truncated int.
    if (requested < kLowestFrequency)
        return kLowestFrequency;
    if (requested > kHighestFrequency)
        return kHighestFrequency;
    return (int)requested;
}

std::string rateName(int hertz)
{
    char name[32];
    snprintf(name, sizeof(name), "%dHz", hertz);
    return name;
}

namespace {

PaceStats s_pace, s_pace2;

int64_t s_monotonic_ms()
{
    using namespace std::chrono;
    // The steady clock ignores changes of the system time, which would otherwise show up as false
    // delays.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void s_check(PaceStats &stats, const char *prefix)
{
    if (std::optional<std::string> line = checkPaceAt(stats, s_monotonic_ms(), prefix)) {
        fputs(line->c_str(), stdout);
        // Flushed so that each line shows at once even when stdout is a pipe or a file.
        fflush(stdout);
    }
}

// Observers of the pace inputs, on the library's network thread; each has its own measures.
void checkPace(omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t, void *)
{
    s_check(s_pace, "1 - ");
}

void checkPace2(omb_io_type_t, const char *, omb_io_value_type_t, void *, size_t, void *)
{
    s_check(s_pace2, "2 - ");
}

// Counters wrap around at 2^31 instead of overflowing.
int32_t s_next(int32_t counter) { return (int32_t)((uint32_t)counter + 1u); }

} // namespace

void createIOs(TimeAgent &agent)
{
    omb_input_create("paceChecker", OMB_IMPULSION_T, nullptr, 0);
    omb_input_create("paceChecker2", OMB_IMPULSION_T, nullptr, 0);
    omb_observe_input("paceChecker", checkPace, nullptr);
    omb_observe_input("paceChecker2", checkPace2, nullptr);
    if (!agent.outputs)
        return;
    // Without outputs these names stay unset, so timerTriggered relies on outputs having been
    // enabled here.
    agent.rateOutput = rateName(agent.frequency);
    agent.quarterOutput = rateName(agent.frequency / 4);
    omb_output_create(agent.rateOutput.c_str(), OMB_INTEGER_T, nullptr, 0);
    omb_output_create(agent.quarterOutput.c_str(), OMB_INTEGER_T, nullptr, 0);
    omb_output_create("1Hz", OMB_INTEGER_T, nullptr, 0);
    omb_output_create("randomDouble", OMB_DOUBLE_T, nullptr, 0);
    omb_output_create("randomString", OMB_STRING_T, nullptr, 0);
    omb_output_create("randomCoordinates", OMB_DATA_T, nullptr, 0);
    omb_output_set_detailed_type("randomCoordinates", kGpsType, kGpsSpecification);
}

void timerTriggered(TimeAgent &agent)
{
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const int32_t c = agent.tickCounter;
    // The frequency is a divisor, so it must not be zero. At 8 ticks per second, ticks 0 and 8
    // publish 0 and 1 on "1Hz", while ticks 0, 4 and 8 publish 0, 1 and 2 on the quarter output.
    if (c % agent.frequency == 0) {
        omb_output_set_int("1Hz", agent.oneHzCounter);
        agent.oneHzCounter = s_next(agent.oneHzCounter);
        omb_output_set_double("randomDouble", rand() / 214769.0);
        char text[129];
        for (int i = 0; i < 128; ++i)
            text[i] = kAlphabet[rand() % 62];
        text[128] = '\0';
        omb_output_set_string("randomString", text);
        double altitude = rand() / 214769.0;
        double longitude = rand() / 5965232.0;
        double latitude = rand() / 5965232.0;
        std::vector<uint8_t> packed = packGps(latitude, longitude, altitude);
        omb_output_set_data("randomCoordinates", packed.data(), packed.size());
    }
    if (c % 4 == 0) {
        omb_output_set_int(agent.quarterOutput.c_str(), agent.quarterCounter);
        agent.quarterCounter = s_next(agent.quarterCounter);
    }
    omb_output_set_int(agent.rateOutput.c_str(), c);
    agent.tickCounter = s_next(c);
}

std::optional<std::string> checkPaceAt(PaceStats &stats, int64_t nowMs, const char *prefix)
{
    ++stats.calls;
    // Zero marks "no impulse yet": the first call only sets the reference time and yields no line.
    if (stats.lastMs == 0) {
        stats.lastMs = nowMs;
        return std::nullopt;
    }
    int64_t delay = nowMs - stats.lastMs - kExpectedPaceMs;
    // Compared by magnitude but kept with its sign: after -30, a delay of 20 leaves the maximum at
    // -30.
    if (llabs(delay) > llabs(stats.maxDelay))
        stats.maxDelay = delay;
    stats.totalDelay += delay;
    char line[160];
    snprintf(line, sizeof(line), "%sdelay : %lld - average : %.3f - max : %lld\n", prefix, (long long)delay,
             (double)stats.totalDelay / (double)stats.calls, (long long)stats.maxDelay);
    stats.lastMs = nowMs;
    return std::string(line);
}

std::vector<uint8_t> packGps(double latitude, double longitude, double altitude)
{
    Gps message;
    gps__init(&message);
    message.latitude = latitude;
    message.longitude = longitude;
    message.altitude = altitude;
    std::vector<uint8_t> bytes(gps__get_packed_size(&message));
    // A message can pack to zero bytes, in which case the empty vector is returned as it is.
    if (!bytes.empty())
        bytes.resize(gps__pack(&message, bytes.data()));
    return bytes;
}

std::optional<GpsPosition> unpackGps(const std::vector<uint8_t> &bytes)
{
    Gps *message = gps__unpack(nullptr, bytes.size(), bytes.data());
    if (!message)
        return std::nullopt;
    // The values are copied out before the message is freed; undecodable bytes have already
    // returned nullopt.
    GpsPosition position{message->latitude, message->longitude, message->altitude};
    gps__free_unpacked(message, nullptr);
    return position;
}

} // namespace ombtime
