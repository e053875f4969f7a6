// ombTime: a test agent that publishes counters at a chosen rate, random values once a second,
// and prints how regularly its two impulsion inputs are written.
#include "clock.h"

#include <frame.h>

#include <cstdio>
#include <cstdlib>

using namespace ombagents;
using namespace ombtime;

namespace {

constexpr const char *kDefaultName = "Time";
FrameSettings settings;
TimeAgent clockAgent;

void print_usage()
{
    printf("Usage example: ombTime --verbose --port %u --device device_name --name ombTime\n", settings.port);
    printf("\nthese parameters have default value (indicated here above):\n");
    printf("--verbose : enable verbose mode in the application (default is disabled)\n");
    printf("--port port_number : port used for autodiscovery between agents (default: %u)\n", settings.port);
    printf("--device device_name : name of the network device to be used (useful if several devices available)\n");
    printf("--name agent_name : published name for this agent (default: %s)\n", settings.name.c_str());
    printf("\n");
    printf("--frequency value : between 16Hz and 1000Hz, this is the highest frequency for outputs (default: %dHz)\n",
           clockAgent.frequency);
    printf("--nooutputs : disables the periodic outputs\n");
}

// The whole number at the start of the value ("16.5" is 16; a text with no number, 0), taken
// within 16 to 1000 Hz (out of range of the number type too: the nearest bound of the rate).
ExitStatus setFrequency(const char *value)
{
    clockAgent.frequency = clampFrequency(strtoll(value, nullptr, 10));
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    prepareProgram();
    settings.name = kDefaultName;

    std::vector<Option> options = commonOptions(
        settings, {CommonOption::Verbose, CommonOption::Device, CommonOption::Port, CommonOption::Name});
    options.push_back(helpOption(print_usage));
    options.push_back({"frequency", true, setFrequency});
    options.push_back({"nooutputs", false, [](const char *) -> ExitStatus {
                           clockAgent.outputs = false;
                           return std::nullopt;
                       }});
    // any option outside the table, or without its value, prints the usage text: status 1
    if (ExitStatus status = parseOptions(argc, argv, options, print_usage, usageAndStopOnBadOptions(1)))
        return *status;

    setIdentity(settings.name, {"ruvidevi::internal", "Time", nullptr, "1.0"});
    omb_log_set_console(settings.verbose);
    omb_log_set_file(settings.verbose, nullptr);
    omb_log_set_stream(settings.verbose);
    omb_set_command_line_from_args(argc, argv);
    if (ExitStatus status = chooseNetworkDevice(settings, print_usage))
        return *status;

    createIOs(clockAgent);
    if (ExitStatus status = startAgent(settings))
        return *status;

    std::vector<LoopTimer> timers;
    if (clockAgent.outputs)
        timers.push_back({(size_t)clockAgent.periodMs(), 0, [] { timerTriggered(clockAgent); }});
    runEventLoop("LOOP_STOPPED received in main app", timers);
    omb_stop();
    return 0;
}
