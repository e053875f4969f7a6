/*
 * Builds the steps that an agent's main() strings together, and passes their state through one
 * FrameSettings: option actions write into it, the device choice fills a gap in it, and logging,
 * security and start read it. Steps that can end the program return an ExitStatus, where an empty
 * optional means go on. Options are parsed before the other steps, and the device is settled
 * before startAgent(), which uses it as it stands. Both loops watch the stop-signal descriptor and
 * the library's pipe, and leave stopping the library to the caller.
 */
#include "frame.h"

#include <czmq.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace ombagents {

// ---- options --------------------------------------------------------------------------------

namespace {

// Whether `path` names a folder: one that exists ("~" being the home folder, as for the log
// file), or a path ending with "/".
bool namesFolder(const char *path)
{
    // Works on a copy because expandHome() rewrites its buffer in place, while the --log action
    // stores the path as typed.
    char expanded[OMB_MAX_PATH_LENGTH];
    copyCut(expanded, path);
    expandHome(expanded, sizeof(expanded));
    // With the error_code overload, a path that cannot be examined counts as no folder instead of
    // throwing. "logs/" is a folder by its last character even if nothing exists there; "logs" is
    // one only if that directory exists.
    std::error_code ignored;
    const size_t length = strlen(expanded);
    return (length > 0 && expanded[length - 1] == '/') || std::filesystem::is_directory(expanded, ignored);
}

} // namespace

// The actions write into `s` during parsing, so the settings must outlive the returned options and
// stay at the same address.
std::vector<Option> commonOptions(FrameSettings &s, std::initializer_list<CommonOption> which)
{
    std::vector<Option> options;
    for (CommonOption o : which) {
        switch (o) {
        case CommonOption::Verbose: options.push_back(flagOption("verbose", s.verbose)); break;
        case CommonOption::Device: options.push_back(textOption("device", s.device)); break;
        case CommonOption::Name: options.push_back(textOption("name", s.name)); break;
        case CommonOption::OmbCert: options.push_back(pathOption("ombCert", s.certPath)); break;
        case CommonOption::PublicCerts: options.push_back(pathOption("publicCerts", s.publicCertsPath)); break;
        case CommonOption::InteractiveLoop: options.push_back(flagOption("interactiveloop", s.interactiveLoop)); break;
        case CommonOption::Port:
            // `s` is itself a reference, so this capture refers to the caller's settings and stays
            // valid after the function has returned.
            options.push_back({"port", true, [&s](const char *v) -> ExitStatus {
                                   std::optional<unsigned> port = parsePort(v);
                                   if (!port) {
                                       fprintf(stderr, "%s: invalid port '%s': a number from 1 to 65535 is expected\n",
                                               program_invocation_short_name, v);
                                       return 1;
                                   }
                                   s.port = *port;
                                   return std::nullopt;
                               }});
            break;
        case CommonOption::Log:
            options.push_back({"log", true, [&s](const char *v) -> ExitStatus {
                                   if (namesFolder(v)) {
                                       fprintf(stderr, "%s: --log '%s' is a folder: give the path of a log file\n",
                                               program_invocation_short_name, v);
                                       return 1;
                                   }
                                   // Stored with its "~" unexpanded; logGiven then keeps
                                   // startLogging() from appending the agent's name.
                                   copyCut(s.logPath, v);
                                   s.logGiven = true;
                                   return std::nullopt;
                               }});
            break;
        }
    }
    return options;
}

Option helpOption(std::function<void()> printUsage)
{
    // Status 0 is a value, not an empty optional, so parseOptions() stops here and options after
    // --help are not applied.
    return {"help", false, [printUsage](const char *) -> ExitStatus {
                printUsage();
                fflush(stdout);
                return 0;
            }};
}

Option versionOption(std::string version)
{
    return {"version", false, [version](const char *) -> ExitStatus {
                printf("%s\n", version.c_str());
                fflush(stdout);
                return 0;
            }};
}

// ---- identity and logging -------------------------------------------------------------------

void setIdentity(const std::string &name, const Identity &identity)
{
    omb_agent_set_name(name.c_str());
    omb_definition_set_package(identity.package);
    omb_definition_set_class(identity.className);
    // The family is the one field tested for null; without it the library's family is left
    // untouched.
    if (identity.family)
        omb_agent_set_family(identity.family);
    omb_definition_set_version(identity.version);
}

void logVersion()
{
    // The string belongs to this function, which frees it; free() accepts the null that is logged
    // as an empty version.
    char *version = omb_definition_version();
    omb_log(OMB_LOG_INFO, "main", "version: %s: ", version ? version : "");
    free(version);
}

void startLogging(const FrameSettings &settings, omb_log_level_t verboseLevel,
                  std::optional<omb_log_level_t> quietLevel)
{
    // With neither --verbose nor a quiet level, the console level of the library stays as it was.
    omb_log_set_console(true);
    if (settings.verbose)
        omb_log_set_console_level(verboseLevel);
    else if (quietLevel)
        omb_log_set_console_level(*quietLevel);
    // Without --log, the name "ombTime" gives "~/Documents/Ruvidevi/logs/ombTime.log", so the name
    // must be final before this call.
    std::string path = settings.logPath;
    if (!settings.logGiven)
        path += settings.name + ".log";
    omb_log_set_file(true, path.c_str());
    omb_log_set_stream(true);
}

void resolveUserPathIn(char *path, size_t capacity)
{
    // Only NoHome is worth a message: Unchanged is the normal result for a path without "~". The
    // caller is not told and goes on with the path as it is.
    if (expandHome(path, capacity) == HomeExpansion::NoHome)
        omb_log(OMB_LOG_ERROR, "resolveUserPathIn", "could not find path for home directory");
}

// ---- security -------------------------------------------------------------------------------

ExitStatus enableSecurity(FrameSettings &settings, const char *missingFormat, bool resolveHome)
{
    if (settings.certPath[0] == '\0')
        return std::nullopt;
    // Expanded in place, so the file check, the library and the error messages all see the same
    // path.
    if (resolveHome)
        resolveUserPathIn(settings.certPath, sizeof(settings.certPath));
    if (!zsys_file_exists(settings.certPath)) {
        // The path goes in by text replacement, so missingFormat is never used as a printf format.
        // Only the first "%s" is replaced, and a message without one is logged unchanged.
        std::string message = missingFormat;
        size_t at = message.find("%s");
        if (at != std::string::npos)
            message.replace(at, 2, settings.certPath);
        omb_log(OMB_LOG_ERROR, "main", "%s", message.c_str());
        return -1;
    }
    const char *publicCerts = settings.publicCertsPath[0] ? settings.publicCertsPath : nullptr;
    if (omb_enable_security(settings.certPath, publicCerts) != OMB_SUCCESS) {
        omb_log(OMB_LOG_ERROR, "main", "could not enable security with certificate '%s': exiting",
                settings.certPath);
        return -1;
    }
    return std::nullopt;
}

// ---- network device -------------------------------------------------------------------------

DeviceChoice chooseDevice(const std::vector<std::string> &devices,
                          const std::vector<std::string> &addresses)
{
    if (devices.empty())
        return {DeviceRule::NoDevice, ""};
    if (devices.size() == 1)
        return {DeviceRule::OnlyOne, devices[0]};
    if (devices.size() == 2 && addresses.size() == 2) {
        if (addresses[0] == "127.0.0.1")
            return {DeviceRule::OnlyNonLoopback, devices[1]};
        if (addresses[1] == "127.0.0.1")
            return {DeviceRule::OnlyNonLoopback, devices[0]};
    }
    return {DeviceRule::Several, ""};
}

ExitStatus chooseNetworkDevice(FrameSettings &settings, const std::function<void()> &printUsage,
                               const DeviceChoiceWords &words)
{
    // A device already set wins: the lists are not read, and its name is not checked here.
    if (!settings.device.empty())
        return std::nullopt;
    int nbDevices = 0, nbAddresses = 0;
    char **deviceList = omb_net_devices_list(&nbDevices);
    char **addressList = omb_net_addresses_list(&nbAddresses);
    // Copied before the lists are freed, because the chosen name and the printed list are used
    // afterwards.
    std::vector<std::string> devices(deviceList, deviceList + nbDevices);
    std::vector<std::string> addresses(addressList, addressList + nbAddresses);
    omb_free_net_devices_list(deviceList, nbDevices);
    omb_free_net_addresses_list(addressList, nbAddresses);

    DeviceChoice choice = chooseDevice(devices, addresses);
    switch (choice.rule) {
    case DeviceRule::OnlyOne:
        settings.device = choice.device;
        omb_log(OMB_LOG_INFO, "main", "using %s as default network device (this is the only one available)",
                choice.device.c_str());
        return std::nullopt;
    case DeviceRule::OnlyNonLoopback:
        settings.device = choice.device;
        omb_log(OMB_LOG_INFO, "main",
                "using %s as default network device (this is the only one available that is not the loopback)",
                choice.device.c_str());
        return std::nullopt;
    case DeviceRule::NoDevice:
        omb_log(OMB_LOG_ERROR, "main", "No network device found: aborting.");
        return words.status;
    case DeviceRule::Several:
        // The error goes to the log, while the list and the usage text go to standard output.
        omb_log(OMB_LOG_ERROR, "main", "%s", words.several);
        printf("%s\n", words.pleaseUse);
        for (const std::string &d : devices)
            printf("\t%s\n", d.c_str());
        printf("\n");
        printUsage();
        fflush(stdout);
        return words.status;
    }
    // Every DeviceRule returns inside the switch; this covers a value outside the enum.
    return words.status;
}

// ---- start and loops ------------------------------------------------------------------------

ExitStatus startAgent(const FrameSettings &settings)
{
    if (omb_start_with_device(settings.device.c_str(), settings.port) == OMB_SUCCESS)
        return std::nullopt;
    omb_log(OMB_LOG_ERROR, "main", "could not start on device '%s' with port %u: exiting", settings.device.c_str(),
            settings.port);
    return 1;
}

// Serves as a zloop reader and as a plain call from runTerminalLoop(), which passes neither loop
// nor message. Each call takes one string off the pipe and drops it unless it is "LOOP_STOPPED".
// The receive blocks, so call it only once the pipe is readable.
int ruvideviSentMessage(zloop_t *loop, zsock_t *pipe, void *message)
{
    (void)loop;
    // Null means the receive was interrupted or the context is ending; nothing was read, and the
    // loop is kept running.
    char *text = zstr_recv(pipe);
    if (!text)
        return 0;
    int result = 0;
    if (streq(text, "LOOP_STOPPED")) {
        omb_log(OMB_LOG_INFO, "ruvideviSentMessage", "%s",
                message ? static_cast<const char *>(message) : "LOOP_STOPPED received in main app");
        result = -1;
    }
    zstr_free(&text);
    return result;
}

namespace {

// A stop signal ends the loop in order; the agent then stops as after "LOOP_STOPPED".
int s_on_stop_signal(zloop_t *, zmq_pollitem_t *, void *)
{
    // Reading the signal also empties the descriptor, which would otherwise stay readable. A
    // wake-up with no signal to take gives 0 and the loop goes on.
    return takeStopSignal() != 0 ? -1 : 0;
}

int s_on_timer(zloop_t *, int, void *arg)
{
    // The result is always 0, so a timer's run() cannot end the loop by itself.
    static_cast<const LoopTimer *>(arg)->run();
    return 0;
}

} // namespace

void runEventLoop(const char *loopStoppedMessage, const std::vector<LoopTimer> &timers)
{
    zloop_t *loop = zloop_new();
    // Without a pipe the loop still runs, on the signals and timers alone.
    if (zsock_t *pipe = omb_pipe_to_ruvidevi())
        zloop_reader(loop, pipe, ruvideviSentMessage, const_cast<char *>(loopStoppedMessage));
    // The null socket makes zloop poll the plain file descriptor. The descriptor is negative when
    // it could not be created, and is then not added.
    zmq_pollitem_t signals = {nullptr, stopSignalDescriptor(), ZMQ_POLLIN, 0};
    if (signals.fd >= 0)
        zloop_poller(loop, &signals, s_on_stop_signal, nullptr);
    // The loop keeps the address of each timer, so the vector must not change until zloop_start()
    // returns. The const_cast only fits the void pointer; s_on_timer() reads the timer as const
    // again.
    for (const LoopTimer &timer : timers)
        zloop_timer(loop, timer.delayMs, timer.times, s_on_timer, const_cast<LoopTimer *>(&timer));
    // Blocks until a handler returns -1 or zloop itself is interrupted.
    zloop_start(loop);
    zloop_destroy(&loop);
}

const char *const kTerminalCommands = "Available commands in the terminal:\n"
                                      "\t/quit : quits the agent\n"
                                      "\t/help : displays this message\n";

// Only decides what the line means: the caller prints the output and acts on `quit`.
TerminalOutcome handleTerminalLine(const std::string &line, bool echoOthers)
{
    TerminalOutcome outcome;
    // The length counts the newline, so "/" with its newline is too short, while "/a" with its
    // newline passes.
    if (line.size() < 3 || line[0] != '/')
        return outcome;
    const std::string text = line.substr(1);
    auto space = [](char c) { return isspace((unsigned char)c) != 0; };
    size_t at = 0;
    // one word after white space: [begin, end) of it, or none at the end of the text
    auto word = [&](std::string &out) {
        while (at < text.size() && space(text[at]))
            ++at;
        size_t begin = at;
        while (at < text.size() && !space(text[at]))
            ++at;
        out = text.substr(begin, at - begin);
        return !out.empty();
    };
    std::string command, first, rest;
    if (!word(command))
        return outcome; // white space only
    // "quit" and "help" count only when they stand alone: "/quit now" has a second word, so it is
    // echoed or ignored and does not quit.
    if (!word(first)) {
        if (command == "quit")
            outcome.quit = true;
        else if (command == "help")
            outcome.output = kTerminalCommands;
        else if (echoOthers)
            outcome.output = "Received command: " + command + "\n";
        return outcome;
    }
    if (!echoOthers)
        return outcome;
    // Saved because the next word() moves `at`; that call only tests whether a third item exists.
    // For "/set a b c" the position is 5 in "set a b c", and the text from 6 on gives "b c", inner
    // spaces kept.
    size_t afterFirst = at;
    if (!word(rest)) {
        outcome.output = "Received command: " + command + " + " + first + "\n";
        return outcome;
    }
    // the third item is the whole rest of the line after one separating character
    rest = text.substr(afterFirst + 1);
    // The output adds its own newline; a piece cut from a long line has none to remove.
    if (!rest.empty() && rest.back() == '\n')
        rest.pop_back();
    outcome.output = "Received command: " + command + " + " + first + " + " + rest + "\n";
    return outcome;
}

void runTerminalLoop(bool echoOthers, size_t piece)
{
    printf("%s", kTerminalCommands);
    fflush(stdout);
    // Bytes read but not yet handled: perhaps several lines, perhaps part of one. They are used up
    // before the next poll, which cannot see what has already been read.
    std::string pending;
    bool endOfInput = false;
    while (omb_is_started()) {
        // the next line, or piece of a long line, when one is complete
        std::string line;
        // A piece includes its newline. With `piece` 1023, a newline at index 1022 still fits; at
        // index 1023 the first 1023 characters go as one piece, and the newline left over is a
        // line too short to matter. `piece` must be at least 1 for anything to be taken.
        size_t newline = pending.find('\n');
        if (newline != std::string::npos && newline < piece)
            line = pending.substr(0, newline + 1);
        else if (pending.size() >= piece || (endOfInput && !pending.empty()))
            line = pending.substr(0, piece);
        if (!line.empty()) {
            pending.erase(0, line.size());
            TerminalOutcome outcome = handleTerminalLine(line, echoOthers);
            if (!outcome.output.empty()) {
                printf("%s", outcome.output.c_str());
                fflush(stdout);
            }
            if (outcome.quit)
                break;
            continue;
        }
        // Tested only when nothing is pending, so a last "/quit" without a newline is still
        // obeyed.
        if (endOfInput)
            break;
        zsock_t *pipe = omb_pipe_to_ruvidevi();
        zmq_pollitem_t items[3] = {{nullptr, STDIN_FILENO, ZMQ_POLLIN, 0},
                                   {nullptr, stopSignalDescriptor(), ZMQ_POLLIN, 0},
                                   {pipe ? zsock_resolve(pipe) : nullptr, -1, ZMQ_POLLIN, 0}};
        // Waits without a time limit, so omb_is_started() is looked at again only after something
        // wakes the poll. The third item is counted only when there is a pipe.
        int rc = zmq_poll(items, pipe ? 3 : 2, -1);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Stop requests are looked at before typed input, so they win when both are ready.
        if (items[1].revents & ZMQ_POLLIN) {
            if (takeStopSignal() != 0)
                break;
        }
        if (pipe && (items[2].revents & ZMQ_POLLIN)) {
            if (ruvideviSentMessage(nullptr, pipe, nullptr) == -1)
                break;
        }
        // A hang-up on standard input may be reported as an error rather than as input; the read
        // then finds the end.
        if (items[0].revents & (ZMQ_POLLIN | ZMQ_POLLERR)) {
            char buffer[4096];
            // Uses read() rather than stdio, whose own buffer could hold lines that the poll does
            // not see.
            ssize_t n = read(STDIN_FILENO, buffer, sizeof(buffer));
            // EINTR and EAGAIN lead to another poll; any other failure counts as the end of input.
            if (n > 0)
                pending.append(buffer, (size_t)n);
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                endOfInput = true;
        }
    }
}

} // namespace ombagents
