// frame_agent: the smallest agent built on the frame, with every option of the frame, for the
// frame's own process tests. Its own set-up is one input, "echo" (STRING), whose values are
// printed as "ECHO <value>". Bad options as the frame has them: the usage text, and parsing goes on.
#include "frame.h"

#include <cstdio>

using namespace ombagents;

namespace {

FrameSettings settings;

void printUsage()
{
    printf("Usage example:\n");
    printf("frame_agent --device device_name --port port_number --name agent_name --interactiveloop --verbose\n");
    printf("--device device_name : name of the network device to be used (default: %s)\n",
           settings.device.empty() ? "none" : settings.device.c_str());
    printf("--port port_number : port used for autodiscovery between peers (default: %u)\n", settings.port);
    printf("--name agent_name : published name of this agent (default: %s)\n", settings.name.c_str());
}

void onEcho(omb_io_type_t, const char *, omb_io_value_type_t, void *value, size_t, void *)
{
    printf("ECHO %s\n", value ? static_cast<const char *>(value) : "");
    fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    prepareProgram();
    settings.name = "FrameAgent";
    std::vector<Option> options = commonOptions(
        settings, {CommonOption::Verbose, CommonOption::Device, CommonOption::Port, CommonOption::Name,
                   CommonOption::OmbCert, CommonOption::PublicCerts, CommonOption::InteractiveLoop,
                   CommonOption::Log});
    options.push_back(helpOption(printUsage));
    options.push_back(versionOption("3.2.1"));
    if (ExitStatus status = parseOptions(argc, argv, options, printUsage, kUsageOnBadOptions))
        return *status;

    setIdentity(settings.name, {"ruvidevi::network", "FrameAgent", "0123456789ABCDEF0123456789ABCDEF", "3.2.1"});
    logVersion();
    omb_set_command_line_from_args(argc, argv);
    startLogging(settings, OMB_LOG_TRACE);
    if (ExitStatus status = enableSecurity(settings))
        return *status;
    if (ExitStatus status = chooseNetworkDevice(settings, printUsage))
        return *status;

    omb_input_create("echo", OMB_STRING_T, nullptr, 0);
    omb_observe_input("echo", onEcho, nullptr);

    if (ExitStatus status = startAgent(settings))
        return *status;
    if (settings.interactiveLoop)
        runTerminalLoop();
    else
        runEventLoop();
    omb_stop();
    printf("FRAME_AGENT_ENDED\n");
    return 0;
}
