// A peer for the tests of the editor's agent: it joins the network on a device and port, prints
// "READY", whispers one message to an agent once that agent is known to it, prints "SENT", and
// stops when its standard input ends.
//
//   arbeloframework_test_whisper_peer <device> <port> <agent uuid> [--secure] -- <frame>...
//
// --secure: on a network with security on (a generated certificate; any peer with a valid
// handshake is accepted).
#include <czmq.h>
#include <ruvidevi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string target;
std::atomic<bool> targetKnown{false};

void onAgentEvent(omb_agent_event_t event, const char* uuid, const char*, const void*, void*)
{
    if (event == OMB_AGENT_ENTERED && uuid && target == uuid)
        targetKnown = true;
}

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s device port agent-uuid [--secure] -- frame...\n", argv[0]);
        return 2;
    }
    target = argv[3];
    bool secure = false;
    int first = 4;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first)
        secure |= std::strcmp(argv[first], "--secure") == 0;
    std::vector<std::string> frames(argv + std::min(first + 1, argc), argv + argc);
    if (frames.empty())
        return 2;
    omb_agent_set_name("test_whisperer");
    omb_observe_agent_events(onAgentEvent, nullptr);
    if (secure && omb_enable_security(nullptr, nullptr) != OMB_SUCCESS) {
        say("START_FAILED");
        return 1;
    }
    if (omb_start_with_device(argv[1], unsigned(std::atoi(argv[2]))) != OMB_SUCCESS) {
        say("START_FAILED");
        return 1;
    }
    say("READY");
    // Bounded: 30 s for the agent to be known.
    for (int i = 0; i < 1500 && !targetKnown; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (targetKnown) {
        zmsg_t* message = zmsg_new();
        for (const std::string& frame : frames)
            zmsg_addstr(message, frame.c_str());
        const omb_result_t sent = omb_channel_whisper_zmsg(target.c_str(), &message);
        zmsg_destroy(&message);
        say(sent == OMB_SUCCESS ? "SENT" : "NOT_SENT");
    } else {
        say("NOT_KNOWN");
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
    }
    omb_stop();
    return 0;
}
