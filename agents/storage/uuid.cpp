// Time-based UUIDs (version 1) and their timestamps.
#include "storage.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>

namespace ombstorage {
namespace {

// 100 ns intervals between 1582-10-15 and 1970-01-01.
constexpr int64_t gregorianOffset = 0x01B21DD213814000LL;

// Gives 0 to 15, or -1 for any other character, which parse uses to refuse the text.
int hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Splits the timestamp as version 1 prescribes, its low 32 bits first. Comparing the bytes from
// the front therefore does not give time order; use uuidTimestamp for that.
Uuid fromTimestamp(int64_t timestamp, uint16_t clockSequence, const std::array<uint8_t, 6> &node)
{
    Uuid u;
    const auto t = static_cast<uint64_t>(timestamp);
    const uint32_t low = static_cast<uint32_t>(t);
    const uint16_t mid = static_cast<uint16_t>(t >> 32);
    // Keeps the top 12 of the timestamp's 60 bits and puts version 1 above them.
    const uint16_t high = static_cast<uint16_t>(((t >> 48) & 0x0fff) | 0x1000);
    // Every part is stored with its highest byte first. The clock sequence loses its two top bits
    // to the variant.
    u.bytes = {static_cast<uint8_t>(low >> 24), static_cast<uint8_t>(low >> 16), static_cast<uint8_t>(low >> 8),
               static_cast<uint8_t>(low), static_cast<uint8_t>(mid >> 8), static_cast<uint8_t>(mid),
               static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(high),
               static_cast<uint8_t>(((clockSequence >> 8) & 0x3f) | 0x80), static_cast<uint8_t>(clockSequence),
               node[0], node[1], node[2], node[3], node[4], node[5]};
    return u;
}

} // namespace

bool Uuid::isNull() const
{
    for (uint8_t b : bytes)
        if (b)
            return false;
    return true;
}

std::string Uuid::text() const
{
    // 32 digits, 4 hyphens and the closing zero.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return out;
}

std::optional<Uuid> Uuid::parse(std::string_view text)
{
    // With exactly 36 characters, text[i + 1] below stays inside the text and the digit pairs fill
    // all 16 bytes.
    if (text.size() != 36)
        return std::nullopt;
    Uuid u;
    size_t byte = 0;
    // The loop steps by itself: one character for a hyphen, two for a byte.
    for (size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        u.bytes[byte++] = static_cast<uint8_t>(high * 16 + low);
        i += 2;
    }
    return u;
}

Uuid makeTimeUuid()
{
    static std::mutex mutex;
    static int64_t last = 0;
    static uint16_t clockSequence = 0;
    static std::array<uint8_t, 6> node{};
    static bool seeded = false;
    // The lock covers seeding as well as last, so two threads can neither seed twice nor get the
    // same timestamp.
    std::lock_guard lock(mutex);
    if (!seeded) {
        std::random_device random;
        clockSequence = static_cast<uint16_t>(random());
        for (auto &b : node)
            b = static_cast<uint8_t>(random());
        node[0] |= 0x01;   // a random node carries the multicast bit
        seeded = true;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    int64_t timestamp = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100 + gregorianOffset;
    // With last at 1000 and a clock reading of 998, the result is 1001. If the clock is set back,
    // ids go on counting from last until it catches up.
    if (timestamp <= last)
        timestamp = last + 1;   // strictly increasing, also within one clock tick
    last = timestamp;
    return fromTimestamp(timestamp, clockSequence, node);
}

int64_t uuidTimestamp(const Uuid &u)
{
    const auto &b = u.bytes;
    const uint64_t low = (uint64_t{b[0]} << 24) | (uint64_t{b[1]} << 16) | (uint64_t{b[2]} << 8) | b[3];
    const uint64_t mid = (uint64_t{b[4]} << 8) | b[5];
    // The mask takes off the version that fromTimestamp put in.
    const uint64_t high = ((uint64_t{b[6]} & 0x0f) << 8) | b[7];
    return static_cast<int64_t>((high << 48) | (mid << 32) | low);
}

int64_t uuidMicroseconds(const Uuid &u)
{
    // Ten intervals of 100 ns make a microsecond; the rest is cut off.
    return (uuidTimestamp(u) - gregorianOffset) / 10;
}

int64_t uuidMilliseconds(const Uuid &u)
{
    return (uuidTimestamp(u) - gregorianOffset) / 10000;
}

// Clock sequence and node are zero, so the same time gives the same id on every call, unlike
// makeTimeUuid. Byte 8 is still 0x80 because of the variant.
Uuid minTimeUuid(int64_t milliseconds)
{
    return fromTimestamp(milliseconds * 10000 + gregorianOffset, 0, {0, 0, 0, 0, 0, 0});
}

} // namespace ombstorage
