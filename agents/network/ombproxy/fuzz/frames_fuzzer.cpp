// libFuzzer target over what another proxy sends: messages of any frames handled by the local
// side (as from a remote proxy, identity frame first) and by the remote side (as from the local
// side it reaches), on sides of their own with no endpoint and a network not started.
//
// Input: a selector byte (even: local side, odd: remote side), then messages, each a frame count
// byte (at most 8 frames) and frames, each a length byte and its bytes.
#include <proxy.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // the library's agents are kept until its context is cleared: each input starts afresh
    omb_log_set_console(false);
    omb_log_set_file(false, nullptr);
    if (size < 1)
        return 0;
    bool local = (data[0] & 1) == 0;
    size_t at = 1;
    while (at < size) {
        size_t frames = data[at++] % 9;
        zmsg_t *msg = zmsg_new();
        if (local)
            zmsg_addstr(msg, "peer"); // the identity frame that the ROUTER socket adds
        for (size_t f = 0; f < frames && at < size; ++f) {
            size_t length = data[at++];
            if (length > size - at)
                length = size - at;
            zmsg_addmem(msg, data + at, length);
            at += length;
        }
        if (local)
            ombproxy::local_fuzzRouterMessage(msg);
        else
            ombproxy::remote_fuzzDealerMessage(msg, at >= size);
    }
    if (!local)
        ombproxy::remote_fuzzDealerMessage(nullptr, true);
    omb_clear_context();
    return 0;
}
