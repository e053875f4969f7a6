// ombMQTT: bridges the agent network and the topics of one MQTT broker. Each topic is a pair of
// STRING IOs named after it: a value written to the input is published on the topic, a message
// received on the topic is written to the output.
#include "mqtt_bridge.h"

#include <frame.h>

#include <czmq.h>

#include <cstdio>
#include <cstdlib>

using namespace ombagents;
using namespace ombmqtt;

namespace {

// Where the password is read when --password is not given: unlike the command line, which every
// user of the machine can read, the environment of a process is readable by its owner only.
constexpr const char *kPasswordVariable = "RUVIDEVI_MQTT_PASSWORD";

FrameSettings settings;
std::string topicsText, broker, username, password;
char mappingPath[OMB_MAX_PATH_LENGTH] = "";
char keyStore[OMB_MAX_PATH_LENGTH] = "";
char privateKey[OMB_MAX_PATH_LENGTH] = "";
char trustStore[OMB_MAX_PATH_LENGTH] = "";
Bridge bridge;

void print_usage()
{
    printf("Usage examples:\n");
    printf("    ./ombMQTT --verbose --device en0 --port 5670 --broker \"tcp://localhost:1883\" --username root "
           "--password quilt --topics \"/first/topic /second/topic\"\n");
    printf("\nRuvidevi parameters:\n");
    printf("--verbose : enable verbose mode in the console (default is disabled)\n");
    printf("--log : path to the log file (default: %s)\n", kDefaultLogFolder);
    printf("--device device_name : name of the network device to be used (useful if several devices are available)\n");
    printf("--port port_number : port used for autodiscovery between agents (default: %d)\n", kDefaultPort);
    printf("--name agent_name : published name of this agent (default: %s)\n", kDefaultName);
    printf("--mapping : path to a file containing the expected mapping for this agent\n");
    printf("Connection to the MQTT broker and topic management\n");
    printf("--broker broker_endpoint : endpoint of the MQTT broker (example : 'tcp://10.0.0.1:1883')\n");
    printf("--username username : set the username for MQTT connection if the broker requires one\n");
    printf("--password password : set the password for MQTT connection if the broker requires one\n");
    printf("--topics topic_list : force inputs and outputs creation for given topics (topics_list is a list of "
           "topics separated by spaces, for example : \"/first/topic /second/topic\")\n");
    printf("SSL security for the connection between the client and the MQTT broker\n");
    printf("--key_store path_to_key_store : Path to digital certificate of the server\n");
    printf("--private_key path_to_private_key : Path to the private key of the client\n");
    printf("--trust_store path_to_trust_store : Path to the file containing the client's digital certificate (It "
           "may also include the client's private key)\n");
    printf("Ruvidevi security:\n");
    printf("--ombCert filePath : path to a private certificate used to connect to a secure platform\n");
    printf("--publicCerts directoryPath : path to a directory providing public certificates usable by ruvidevi\n");
    printf("\n");
}

std::string newClientId(const std::string &agentName)
{
    zuuid_t *uuid = zuuid_new();
    std::string id = agentName + "_" + zuuid_str(uuid);
    zuuid_destroy(&uuid);
    return id;
}

} // namespace

int main(int argc, char **argv)
{
    prepareProgram();
    settings.name = kDefaultName;

    // 1. options
    std::vector<Option> options = commonOptions(
        settings, {CommonOption::Verbose, CommonOption::Log, CommonOption::Device, CommonOption::Port,
                   CommonOption::Name, CommonOption::OmbCert, CommonOption::PublicCerts});
    options.push_back(pathOption("mapping", mappingPath));
    options.push_back(textOption("topics", topicsText));
    options.push_back(textOption("broker", broker));
    options.push_back(textOption("username", username));
    options.push_back(textOption("password", password));
    options.push_back(pathOption("key_store", keyStore));
    options.push_back(pathOption("private_key", privateKey));
    options.push_back(pathOption("trust_store", trustStore));
    options.push_back(versionOption(kVersion));
    options.push_back(helpOption(print_usage));
    // an option that is not in the table, and a word that is no option, are passed over
    if (ExitStatus status = parseOptions(argc, argv, options, print_usage, kIgnoreBadOptions))
        return *status;

    // 2. identity and logging; the password from the environment when the command line has none
    setIdentity(settings.name, {"ruvidevi::network", "MQTT", kFamily, kVersion});
    startLogging(settings, OMB_LOG_DEBUG, OMB_LOG_INFO);
    const bool passwordInArguments = !password.empty();
    const char *passwordVariable = getenv(kPasswordVariable);
    if (!passwordInArguments && passwordVariable && passwordVariable[0] != '\0') {
        password = passwordVariable;
        // Announced as if given masked: the editor that started the bridge knows its command line
        // again (it compares lines with their secret values masked).
        std::vector<const char *> announced(argv, argv + argc);
        announced.push_back("--password");
        announced.push_back("****");
        omb_set_command_line_from_args(static_cast<int>(announced.size()), announced.data());
    } else {
        omb_set_command_line_from_args(argc, argv);
    }
    unsetenv(kPasswordVariable); // not passed on to what the client library may start
    if (passwordInArguments)
        omb_warn("the password given with --password can be read by every user of this machine: "
                 "give it in the environment variable %s instead",
                 kPasswordVariable);
    logVersion();

    // 3. "~" in the paths of the TLS material and of the mapping (the certificate paths are used
    // as given)
    for (char *path : {keyStore, privateKey, trustStore, mappingPath})
        resolveUserPathIn(path, OMB_MAX_PATH_LENGTH);

    // 4. and 5. topics and broker
    BrokerSettings brokerSettings;
    brokerSettings.topics = splitWords(topicsText);
    if (broker.empty()) {
        printf("No broker endpoint provided : aborting\n");
        return 1;
    }

    // 6. and 7. the service, then the client, which makes its first connection attempt
    mqtt_declare_service(bridge);
    brokerSettings.broker = broker;
    brokerSettings.clientId = newClientId(settings.name);
    brokerSettings.keyStore = keyStore;
    brokerSettings.privateKey = privateKey;
    brokerSettings.trustStore = trustStore;
    brokerSettings.username = username;
    brokerSettings.password = password;
    if (!mqtt_configure_broker(bridge, brokerSettings))
        return 1;

    // 8. to 11. device, security, mapping, start
    if (ExitStatus status = chooseNetworkDevice(settings, print_usage))
        return *status;
    if (ExitStatus status = enableSecurity(settings, "could not find Ruvidevi certificate file '%s': exiting", false))
        return *status;
    if (mappingPath[0] != '\0') {
        // a mapping file that does not load: the library says why, and the bridge goes on
        if (zsys_file_exists(mappingPath))
            omb_mapping_load_file(mappingPath);
        else
            omb_error("could not find mapping file '%s': continue without the mapping", mappingPath);
    }
    ExitStatus started = startAgent(settings);

    // 12. the event loop: the library's pipe and the reconnection timer
    if (!started)
        runEventLoop("LOOP_STOPPED received from Ruvidevi",
                     {{(size_t)kReconnectPeriodMs, 0, [] { check_broker_connection(bridge); }}});

    // 13. stop
    omb_stop();
    mqtt_disconnect_from_broker(bridge);
    mqtt_free_topics(bridge);
    return started ? *started : 0;
}
