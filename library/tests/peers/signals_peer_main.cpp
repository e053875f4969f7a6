// A program with, or without, a SIGINT handler of its own installed before its first call of the
// library: it starts on a device, sends itself SIGINT and says what followed.
//
//   signals_peer <own|none> <device> <port>
// Output lines: "READY", then "HANDLER_RAN" when its own handler ran, then "STOPPED" when the
// network stopped within 3 s of the signal, else "STILL_STARTED"; "START_FAILED".
#include "peer_main_support.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

std::atomic<bool> s_handler_ran{false};

void on_sigint(int) { s_handler_ran = true; }

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4)
        return peer_main::usage(argv[0], "own|none device port");
    if (std::string(argv[1]) == "own") {
        struct sigaction action = {};
        action.sa_handler = on_sigint;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
    }
    omb_agent_set_name("signals");
    if (!peer_main::start_on_device(argv[2], argv[3]))
        return 1;
    peer_main::say("READY");
    raise(SIGINT);
    if (s_handler_ran)
        peer_main::say("HANDLER_RAN");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (omb_is_started() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    peer_main::say(omb_is_started() ? "STILL_STARTED" : "STOPPED");
    omb_stop();
    return 0;
}
