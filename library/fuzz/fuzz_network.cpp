// Peer messages from arbitrary frames, handled as the network thread handles them: whispers and
// shouts from a known peer, shouts on the replay group, whispers from a peer never seen, and
// the exit of the known peer (which drops the agents it announced).
// Input: byte 0 selects the event (low 2 bits: whisper, private shout, replay shout, whisper
// from an unknown peer; bit 2: the known peer exits afterwards); then frames, each a length
// byte followed by that many bytes (cut at the end). Frames "#U" become a fixed agent uuid.
#include "omb_private.h"

#include "fuzz_frames.h"

#include "zre_node.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

const char *const kPeer = "0123456789ABCDEF0123456789ABCDEF";
const char *const kStranger = "FEDCBA9876543210FEDCBA9876543210";
const char *const kAgentUuid = "00112233445566778899AABBCCDDEEFF";
bool s_ready = false;

void s_event(ombzre::EventType type, const char *peer, const std::string &group)
{
    ombzre::Event ev;
    ev.type = type;
    ev.peerUuid = peer;
    ev.peerName = "fuzzer";
    ev.peerAddress = "tcp://127.0.0.1:1";
    ev.group = group;
    network_handle_event(ev);
}

// The known peer enters (without publication socket) and joins the private group.
void s_enter_known_peer()
{
    ombzre::Event enter;
    enter.type = ombzre::EventType::Enter;
    enter.peerUuid = kPeer;
    enter.peerName = "fuzzer";
    enter.peerAddress = "tcp://127.0.0.1:1";
    enter.headers["protocol"] = "v3";
    network_handle_event(enter);
    s_event(ombzre::EventType::Join, kPeer, OMB_PRIVATE_CHANNEL);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!s_ready) {
        s_ready = true;
        core_init_agent();
        omb_agent_set_name("fuzzed");
        omb_input_create("i", OMB_INTEGER_T, nullptr, 0);
        omb_input_create("s", OMB_STRING_T, nullptr, 0);
        omb_input_create("d", OMB_DATA_T, nullptr, 0);
        core_context->replay_channel = s_strdup("fuzzed-OMB-REPLAY");
        s_enter_known_peer();
    }
    if (size < 1)
        return 0;
    const unsigned kind = data[0] & 3;
    const bool exit_after = data[0] & 4;
    zmsg_t *msg = zmsg_new();
    fuzz_for_each_frame(data, size, 1, [msg](const uint8_t *frame, size_t length) {
        if (length == 2 && memcmp(frame, "#U", 2) == 0)
            zmsg_addstr(msg, kAgentUuid);
        else
            zmsg_addmem(msg, frame, length);
    });
    ombzre::Event ev;
    ev.type = kind == 0 || kind == 3 ? ombzre::EventType::Whisper : ombzre::EventType::Shout;
    ev.peerUuid = kind == 3 ? kStranger : kPeer;
    ev.peerName = "fuzzer";
    ev.group = kind == 1 ? OMB_PRIVATE_CHANNEL : kind == 2 ? "fuzzed-OMB-REPLAY" : "";
    ev.message = msg;
    network_handle_event(ev);
    if (exit_after) {
        s_event(ombzre::EventType::Exit, kPeer, "");
        s_enter_known_peer();
    }
    return 0;
}
