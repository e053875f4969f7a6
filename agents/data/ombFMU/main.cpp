// ombFMU: the FMU wrapper. One unpacked FMI 2 or FMI 3 co-simulation unit becomes an agent:
// its variables are the agent's inputs, outputs and attributes, and it moves one step each
// time a peer writes a time on "step_to".
#include "fmu.h"

#include <frame.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

using namespace ombagents;
using namespace ombfmu;

namespace {

FrameSettings settings;

void print_usage()
{
    printf("Usage examples:\n");
    printf("    ./FMU --verbose --device en0 --port 5670\n");
    printf("\nRuvidevi parameters:\n");
    printf("--verbose : enable verbose mode in the application (default is disabled)\n");
    printf("--device device_name : name of the network device to be used (useful if several devices are available)\n");
    printf("--port port_number : port used for autodiscovery between agents (default: %d)\n", (int)kDefaultPort);
    printf("--name agent_name : published name of this agent (default: %s)\n", "FMU");
    printf("--path fmu_file : path to the FMU file to agentify\n");
    printf("Security:\n");
    printf("--ombCert filePath : path to a private certificate used to connect to a secure platform\n");
    printf("--publicCerts directoryPath : path to a directory providing public certificates usable by ruvidevi\n");
    printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    prepareProgram();
    settings.name = "FMU";
    char path[OMB_MAX_PATH_LENGTH] = "";
    std::vector<Option> options = commonOptions(settings, {CommonOption::Verbose, CommonOption::Device,
                                                           CommonOption::Port, CommonOption::Name,
                                                           CommonOption::OmbCert, CommonOption::PublicCerts});
    options.push_back(pathOption("path", path));
    options.push_back(helpOption(print_usage));
    // any other option prints the usage text and ends with status -1, as a value refused does
    if (ExitStatus status = parseOptions(argc, argv, options, print_usage, usageAndStopOnBadOptions(-1)))
        return *status == 0 ? 0 : -1;

    resolveUserPathIn(settings.publicCertsPath, sizeof(settings.publicCertsPath));
    setIdentity(settings.name, {"ruvidevi::data", "FMU", kFmuFamily, ""});
    omb_log_set_console(true);
    omb_log_set_console_level(OMB_LOG_INFO);
    omb_log_set_file(true, nullptr);
    omb_log_set_stream(settings.verbose);
    omb_set_command_line_from_args(argc, argv);
    omb_log(OMB_LOG_DEBUG, "main", "Ruvidevi version: %d (protocol v%d)", omb_version(), omb_protocol());
    if (ExitStatus exit = enableSecurity(settings))
        return *exit;
    if (ExitStatus exit = chooseNetworkDevice(settings, print_usage))
        return *exit;

    resolveUserPathIn(path, sizeof(path));
    struct stat status;
    if (path[0] == '\0' || stat(path, &status) != 0) {
        omb_log(OMB_LOG_ERROR, "main", "file %s does not exist", path);
        return -1;
    }
    FMU *fmu = FMU_new(path);
    if (!fmu) {
        omb_log(OMB_LOG_ERROR, "main", "no FMU agent created");
        return -1;
    }
    if (ExitStatus exit = startAgent(settings)) {
        FMU_destroy(&fmu);
        return *exit;
    }
    runEventLoop("LOOP_STOPPED received from Ruvidevi");
    // the library first: no observer runs while the unit goes
    omb_stop();
    FMU_destroy(&fmu);
    return 0;
}
