// A launcher peer for the tests: announces itself as a launcher on a device and port, prints
// "READY", then one line per message whispered to it ("WHISPER <frame> <frame> ..."), and stops
// when its standard input ends.
//
//   arbeloframework_test_launcher <device> <port>
#include <czmq.h>
#include <ruvidevi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {
std::mutex output;

void onChannelEvent(const char* event, const char*, const char*, const char*, const char*, zhash_t*, zmsg_t* msg,
                    void*)
{
    if (!event || strcmp(event, "WHISPER") != 0 || !msg)
        return;
    std::string line = "WHISPER";
    for (zframe_t* frame = zmsg_first(msg); frame; frame = zmsg_next(msg)) {
        char* text = zframe_strdup(frame);
        line += " ";
        line += text ? text : "";
        free(text);
    }
    std::lock_guard<std::mutex> guard(output);
    printf("%s\n", line.c_str());
    fflush(stdout);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s device port\n", argv[0]);
        return 2;
    }
    omb_agent_set_name("test_launcher");
    omb_peer_add_header("isLauncher", "1");
    omb_observe_channels(onChannelEvent, nullptr);
    if (omb_start_with_device(argv[1], unsigned(atoi(argv[2]))) != OMB_SUCCESS) {
        printf("START_FAILED\n");
        return 1;
    }
    {
        std::lock_guard<std::mutex> guard(output);
        printf("READY\n");
        fflush(stdout);
    }
    char buffer[256];
    while (fgets(buffer, sizeof buffer, stdin)) {
    }
    omb_stop();
    return 0;
}
