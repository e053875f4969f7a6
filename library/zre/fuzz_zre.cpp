// libFuzzer target over the decoders of untrusted network input: mailbox frames, UDP
// beacons, gossip frames and packed event headers. A frame that decodes must encode back to a frame that
// decodes to the same fields.
#include "zre_codec.h"
#include "zre_engine.h"

#include <cstddef>
#include <cstdint>

using namespace ombzre;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (auto beacon = decodeBeacon(data, size)) {
        auto again = encodeBeacon(*beacon);
        if (again.size() != size)
            __builtin_trap();
    }
    if (auto message = decodeMessage(data, size)) {
        auto frame = encodeMessage(*message);
        if (!frame)
            __builtin_trap(); // decoded strings always fit their encoding
        auto back = decodeMessage(frame->data(), frame->size());
        if (!back || back->command != message->command || back->sequence != message->sequence
            || back->groups != message->groups || back->headers != message->headers
            || back->group != message->group || back->candidate != message->candidate)
            __builtin_trap();
    }
    if (auto gossip = decodeGossip(data, size)) {
        auto frame = encodeGossip(*gossip);
        auto back = frame ? decodeGossip(frame->data(), frame->size()) : std::nullopt;
        if (!back || back->key != gossip->key || back->value != gossip->value)
            __builtin_trap();
    }
    std::map<std::string, std::string> headers;
    decodeHeaders(data, size, headers);
    return 0;
}
