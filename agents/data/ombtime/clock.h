// The clock agent's own work: its IOs, the tick that writes the counters and the random values,
// the pace checks of its two impulsion inputs and the "gps" message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombtime {

inline constexpr int kDefaultFrequency = 20;
inline constexpr int kLowestFrequency = 16;
inline constexpr int kHighestFrequency = 1000;
inline constexpr int64_t kExpectedPaceMs = 500;

inline constexpr const char *kGpsType = "PROTOBUF::gps";
inline constexpr const char *kGpsSpecification =
    "syntax = \"proto3\"; message gps { double latitude = 1; double longitude = 2; double altitude = 3;}";

// The rate F kept within 16 to 1,000 Hz.
int clampFrequency(long long requested);
// "%dHz"
std::string rateName(int hertz);

struct TimeAgent {
    int frequency = kDefaultFrequency;
    bool outputs = true;
    int32_t tickCounter = 0;
    int32_t oneHzCounter = 0;
    int32_t quarterCounter = 0;
    std::string rateOutput;    // F followed by "Hz"
    std::string quarterOutput; // F/4 followed by "Hz"

    int periodMs() const { return 1000 / frequency; }
};

// The pace inputs with their observers, then, with outputs, the outputs in their order.
void createIOs(TimeAgent &agent);
// One tick: the 1 Hz counter and the random values every F-th tick, the quarter-rate counter
// every fourth tick, then the rate counter.
void timerTriggered(TimeAgent &agent);

// Measures of one pace input.
struct PaceStats {
    int64_t calls = 0;
    int64_t lastMs = 0; // 0 before the first call
    int64_t maxDelay = 0;
    int64_t totalDelay = 0;
};
// One write of a pace input at `nowMs`: the line to print ("<prefix>delay : ..."), none on the
// first call.
std::optional<std::string> checkPaceAt(PaceStats &stats, int64_t nowMs, const char *prefix);

// The packed "gps" message (fields of value 0 left out, at most 27 bytes).
std::vector<uint8_t> packGps(double latitude, double longitude, double altitude);
struct GpsPosition {
    double latitude, longitude, altitude;
};
std::optional<GpsPosition> unpackGps(const std::vector<uint8_t> &bytes);

} // namespace ombtime
