// The program frame of the command-line agents: settings and options shared by every agent,
// identity, logging, security, the choice of the network device, the start, the event loop on
// the library's pipe or the terminal loop on standard input, and the stop.
//
// An agent's main() goes through these steps in its own order (see agents/README.md):
//   stopSignalDescriptor(); parseOptions(...commonOptions(...)...); setIdentity(...);
//   startLogging(...); enableSecurity(...); chooseNetworkDevice(...); <its own set-up>;
//   startAgent(...); runEventLoop(...) or runTerminalLoop(); omb_stop(); <its own clean-up>.
// Every step that may end the program returns the exit status to return from main().
#pragma once

#include "process.h"

#include <czmq.h>
#include <ruvidevi.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace ombagents {

inline constexpr unsigned kDefaultPort = 5670;
inline constexpr const char *kDefaultLogFolder = "~/Documents/Ruvidevi/logs/";

// Settings shared by the agents, filled by the common options.
struct FrameSettings {
    std::string name;             // published name of the agent
    std::string device;           // empty: chosen by chooseNetworkDevice()
    unsigned port = kDefaultPort; // discovery port
    bool verbose = false;
    bool interactiveLoop = false;
    bool logGiven = false;        // --log given: its path is used unchanged
    char logPath[OMB_MAX_PATH_LENGTH] = "~/Documents/Ruvidevi/logs/";
    char certPath[OMB_MAX_PATH_LENGTH] = "";
    char publicCertsPath[OMB_MAX_PATH_LENGTH] = "";
};

// The options of the frame; each agent takes those it accepts.
enum class CommonOption { Verbose, Device, Port, Name, OmbCert, PublicCerts, InteractiveLoop, Log };
std::vector<Option> commonOptions(FrameSettings &settings, std::initializer_list<CommonOption> which);
// --help: prints the usage text, status 0. --version: prints the version on a line, status 0.
Option helpOption(std::function<void()> printUsage);
Option versionOption(std::string version);

// ---- identity and logging -------------------------------------------------------------------

struct Identity {
    const char *package;
    const char *className;
    const char *family;  // none: the agent has no family
    const char *version;
};
// Name, package, class, family and version, in that order.
void setIdentity(const std::string &name, const Identity &identity);
// INFO "version: %s: " under "main", with the version read back from the library.
void logVersion();

// Console on (level `verboseLevel` with --verbose, `quietLevel` otherwise when given), the log
// file (the --log path, or the default folder followed by the name and ".log"), the log stream.
void startLogging(const FrameSettings &settings, omb_log_level_t verboseLevel,
                  std::optional<omb_log_level_t> quietLevel = std::nullopt);

// resolveUserPathIn: a leading "~" of `path` becomes $HOME (cut to `capacity`); without HOME,
// ERROR "could not find path for home directory" and the path stays as it is.
void resolveUserPathIn(char *path, size_t capacity);

// ---- security -------------------------------------------------------------------------------

// With a certificate path: "~" resolved (unless `resolveHome` is false: the path as given); a
// missing file logs `missingFormat` (with the path) under "main" and ends with status -1; a file
// the library refuses ends with status -1 too. Without one: nothing.
ExitStatus enableSecurity(FrameSettings &settings,
                          const char *missingFormat = "Could not find Ruvidevi certificate file '%s': exiting",
                          bool resolveHome = true);

// ---- network device -------------------------------------------------------------------------

enum class DeviceRule { OnlyOne, OnlyNonLoopback, NoDevice, Several };
struct DeviceChoice {
    DeviceRule rule;
    std::string device; // for OnlyOne and OnlyNonLoopback
};
// The choice among the devices and their addresses (same order, same length).
DeviceChoice chooseDevice(const std::vector<std::string> &devices,
                          const std::vector<std::string> &addresses);
// What a program says and ends with when there is no device or several to choose from.
struct DeviceChoiceWords {
    const char *several = "No network device passed as command line parameter and several are available.";
    const char *pleaseUse = "Please use one of these network devices:";
    int status = 1;
};
// Without --device: the choice above on the library's lists, logged; no device or several end
// the program with the status of `words` (several: the list on standard output, then the usage
// text).
ExitStatus chooseNetworkDevice(FrameSettings &settings, const std::function<void()> &printUsage,
                               const DeviceChoiceWords &words = {});

// ---- start, loops and stop ------------------------------------------------------------------

// Starts the agent on the device and port; a failed start (the library logs why) ends the
// program with status 1 after an ERROR naming the device.
ExitStatus startAgent(const FrameSettings &settings);

struct LoopTimer {
    size_t delayMs;
    size_t times; // 0: without end
    std::function<void()> run;
};
// The event loop on the main thread: the library's pipe (ending on "LOOP_STOPPED", logged at
// INFO with `loopStoppedMessage` under "ruvideviSentMessage"), the stop signals and the timers.
// Returns when one of them ends it.
void runEventLoop(const char *loopStoppedMessage = "LOOP_STOPPED received in main app",
                  const std::vector<LoopTimer> &timers = {});

// The reader of the library's pipe in an event loop; `message` is the text logged on
// "LOOP_STOPPED" (none: the frame's). 0 keeps the loop running, -1 ends it.
int ruvideviSentMessage(zloop_t *loop, zsock_t *pipe, void *message);

// What one line typed in the terminal loop does.
struct TerminalOutcome {
    bool quit = false;
    std::string output; // printed on standard output
};
// With `echoOthers` false, a line other than "/quit" and "/help" is only ignored (the recorder's
// terminal); otherwise a "/" command of one to three items is echoed "Received command: ...".
TerminalOutcome handleTerminalLine(const std::string &line, bool echoOthers = true);
extern const char *const kTerminalCommands; // the command list, three lines

// The terminal loop on standard input (also left on a stop signal, on "LOOP_STOPPED" from the
// library and at the end of input). Lines are read in pieces of at most `piece` characters.
void runTerminalLoop(bool echoOthers = true, size_t piece = 1023);

} // namespace ombagents
