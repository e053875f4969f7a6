// ombFiles: the file server. Everything under one directory of the host, the root, is served
// to the agent network: services to list, create, delete, copy, move, read and write files and
// directories, a text on the output "changed" for every file created, changed or deleted, and
// file sub-agents that publish or write one file each.
#include "File.h"
#include "Files.h"
#include "paths.h"

#include <frame.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

using namespace ombagents;
using namespace ombfiles;

namespace {

// Filled by the option table in main and then read by each start step, so parsing has to come
// before them.
FrameSettings settings;

// Also handed to the option parser, the help option and the device choice, which is why it takes
// no arguments and relies on nothing set up in main.
void print_usage()
{
    printf("Usage examples:\n");
    printf("    ./Files --verbose --device en0 --port 5670 --rootDir /exemple/of/path\n");
    printf("\nRuvidevi parameters:\n");
    printf("--verbose : enable verbose mode in the application (default is disabled)\n");
    printf("--device device_name : name of the network device to be used (useful if several devices are available)\n");
    printf("--port port_number : port used for autodiscovery between agents (default: %d)\n", (int)kDefaultPort);
    printf("--name agent_name : published name of this agent (default: %s)\n", "Files");
    printf("--interactiveloop : enables interactive loop to pass commands in CLI (default: false)\n");
    printf("Security:\n");
    printf("--ombCert filePath : path to a private certificate used to connect to a secure platform\n");
    printf("--publicCerts directoryPath : path to a directory providing public certificates usable by ruvidevi\n");
    printf("Agent:\n");
    printf("--rootDir directoryPath : path to the root directory of the agent\n");
    printf("--allowFolder directoryPath : a folder besides the root where downloadFile may write, from which\n"
           "    uploadFile may read and where rootDir may move (may be repeated; by default all stay in the root)\n");
    printf("\n");
}

} // namespace

// Runs in a fixed order: options, checks of the folders, identity and logs, security and device,
// then the parameter, output and services, and last the start of the agent. A step that yields an
// exit status ends the program with it; an empty one lets the start go on. Bad folders are thus
// reported before anything is created on the network side.
int main(int argc, char **argv)
{
    prepareProgram();
    // Set before parsing, so that --name can still replace it.
    settings.name = "Files";
    // The empty start value doubles as "not given": the check after parsing looks at the first
    // character alone.
    char rootDir[OMB_MAX_PATH_LENGTH] = "";
    char onlyFile[OMB_MAX_PATH_LENGTH] = "";
    std::vector<std::string> allowFolders;

    std::vector<Option> options =
        commonOptions(settings, {CommonOption::Verbose, CommonOption::Device, CommonOption::Port, CommonOption::Name,
                                 CommonOption::InteractiveLoop, CommonOption::OmbCert, CommonOption::PublicCerts});
    options.push_back(helpOption(print_usage));
    options.push_back(pathOption("rootDir", rootDir));
    options.push_back(pathOption("onlyFile", onlyFile));
    // The option may be repeated, and each use adds one folder. The lambda holds a reference to
    // allowFolders, so the table must not be used after that vector is gone. Returning nullopt
    // tells the parser to go on.
    options.push_back({"allowFolder", true, [&allowFolders](const char *value) -> ExitStatus {
                           allowFolders.emplace_back(value);
                           return std::nullopt;
                       }});
    // an option that is not in the table is passed over, and parsing goes on
    if (ExitStatus status = parseOptions(argc, argv, options, print_usage, kIgnoreBadOptions))
        return *status;

    if (rootDir[0] == '\0') {
        omb_log(OMB_LOG_ERROR, "main", "A root directory must be specified with the parameter --rootDir");
        print_usage();
        return 1;
    }
    struct stat status;
    // stat follows links, so the root may itself be a link to a directory.
    if (stat(rootDir, &status) != 0 || !S_ISDIR(status.st_mode)) {
        omb_log(OMB_LOG_ERROR, "main", "Given root directory '%s' does not exists.", rootDir);
        omb_log(OMB_LOG_ERROR, "main", "A valid path to an existing directory is required to start the agent.");
        return 1;
    }
    // Holds the resolved form of each allowed folder, since isWithin compares text and a folder
    // reached through a link would not match the resolved paths it is given.
    std::vector<std::string> allowedReal;
    for (const std::string &folder : allowFolders) {
        std::optional<std::string> real = resolveReal(std::filesystem::absolute(folder).string());
        // resolveReal also accepts a path whose end does not exist yet, so the folder has to be
        // examined once more. One bad folder stops the start instead of being skipped.
        if (folder.empty() || !real || stat(real->c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            omb_log(OMB_LOG_ERROR, "main", "allowed folder '%s' is not an existing directory", folder.c_str());
            return 1;
        }
        allowedReal.push_back(*real);
    }

    setIdentity(settings.name, {"ruvidevi::data", "Files", kFilesFamily, "1.0"});
    omb_log_set_console(settings.verbose);
    omb_log_set_file(true, nullptr);
    omb_log_set_stream(settings.verbose);
    omb_set_command_line_from_args(argc, argv);
    if (ExitStatus exit = enableSecurity(settings))
        return *exit;
    if (ExitStatus exit = chooseNetworkDevice(settings, print_usage))
        return *exit;

    // The parameter has to exist before it is observed below, and the output before the record
    // that reports changes starts to work.
    omb_parameter_create("rootDir", OMB_STRING_T, nullptr, 0);
    omb_output_create("changed", OMB_STRING_T, nullptr, 0);
    // The callback, the services and the timer all use this record, so it must outlive them; it is
    // destroyed on both ways out below.
    Files *files = Files_new(rootDir, onlyFile, allowedReal, Files_saveFilePath(settings.name));
    omb_observe_parameter("rootDir", rootDirParameterCallback, files);
    Files_declareServices(files);

    // When the start fails no loop has run, so the record is released here and the program leaves
    // with the status given.
    if (ExitStatus exit = startAgent(settings)) {
        Files_destroy(&files);
        return *exit;
    }
    // Both loops block until the agent is to end. The event loop calls Files_watch again and again
    // with the captured pointer, at the period kWatchPeriodMs, which is one more reason why the
    // record goes only after the loop has returned.
    if (settings.interactiveLoop)
        runTerminalLoop(true, 4095);   // the file server's lines are longer
    else
        runEventLoop("LOOP_STOPPED received from Ruvidevi", {{(size_t)kWatchPeriodMs, 0, [files] { Files_watch(files); }}});
    // the library first, so that no service runs while the record goes
    omb_stop();
    Files_destroy(&files);
    return 0;
}
