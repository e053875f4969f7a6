// A launcher peer for the tests: announces itself as a launcher on a device and port, prints
// "READY", then one line per message whispered to it ("WHISPER <frame> <frame> ..."), and stops
// when its standard input ends.
//
//   arbeloframework_test_launcher <device> <port> [--secure] [--run]
//
// --secure: on a network with security on (a generated certificate; any peer with a valid
// handshake is accepted). --run: the command line of "RUN" is started (words split at spaces,
// double quotes grouping) and
// "STARTED <pid>" is printed, or "START_FAILED <reason>".
#include <czmq.h>
#include <ruvidevi.h>

#include <signal.h>
#include <spawn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace {
std::mutex output;
bool runCommands = false;

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> result;
    std::string current;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord)
                result.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        result.push_back(current);
    return result;
}

std::string run(const std::string& commandLine)
{
    std::vector<std::string> arguments = words(commandLine);
    if (arguments.empty())
        return "START_FAILED empty command line";
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return std::string("START_FAILED ") + strerror(error);
    return "STARTED " + std::to_string(pid);
}

void onChannelEvent(const char* event, const char*, const char*, const char*, const char*, zhash_t*, zmsg_t* msg,
                    void*)
{
    if (!event || strcmp(event, "WHISPER") != 0 || !msg)
        return;
    std::vector<std::string> frames;
    for (zframe_t* frame = zmsg_first(msg); frame; frame = zmsg_next(msg)) {
        char* text = zframe_strdup(frame);
        frames.emplace_back(text ? text : "");
        free(text);
    }
    std::string line = "WHISPER";
    for (const std::string& frame : frames)
        line += " " + frame;
    std::string started;
    if (runCommands && frames.size() >= 2 && frames[0] == "RUN")
        started = run(frames[1]);
    std::lock_guard<std::mutex> guard(output);
    printf("%s\n", line.c_str());
    if (!started.empty())
        printf("%s\n", started.c_str());
    fflush(stdout);
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s device port [--secure] [--run]\n", argv[0]);
        return 2;
    }
    bool secure = false;
    for (int i = 3; i < argc; ++i) {
        secure |= strcmp(argv[i], "--secure") == 0;
        runCommands |= strcmp(argv[i], "--run") == 0;
    }
    // The processes started are not waited for, as a launcher does not: none is left a zombie.
    signal(SIGCHLD, SIG_IGN);
    omb_agent_set_name("test_launcher");
    omb_peer_add_header("isLauncher", "1");
    omb_observe_channels(onChannelEvent, nullptr);
    if (secure && omb_enable_security(nullptr, nullptr) != OMB_SUCCESS) {
        printf("START_FAILED\n");
        return 1;
    }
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
