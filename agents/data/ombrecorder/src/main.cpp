// ombRecorder: records the outputs of the other agents and the traffic of channels into its record
// store (a Cassandra keyspace, or the embedded database in a folder), record by record, on request
// through its services.
#include "filters.h"
#include "record_store.h"
#include "recording.h"

#include <frame.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

using namespace ombagents;
using namespace ombrecorder;

namespace {

constexpr const char *kVersion = "4.0.6";
constexpr unsigned kRecorderPort = 31520;
constexpr int kDefaultHwm = 10000;
constexpr int32_t kDefaultBucketSize = 50000;
constexpr const char *kExampleCassandra = "127.0.0.1:9042";

FrameSettings settings;
std::string cassandraAddress, cassandraUser, cassandraPassword, databaseFolder;
std::string keyspace = "ruvidevi";
char filtersPath[4096] = "";
int replicationFactor = 1, timeToLive = 0, hwm = kDefaultHwm;
int32_t bucketSize = kDefaultBucketSize;
bool useSyslog = false;

RecordFilters filters;
std::unique_ptr<RecordStore> store;
std::unique_ptr<DatabaseActor> actor;
std::unique_ptr<Recorder> recorder;

void print_usage()
{
    printf("Usage example: ombRecorder --verbose --device en0 --port %d --cassandra %s\n", kRecorderPort, kExampleCassandra);
    printf("\nthese parameters have default value (indicated here above):\n");
    printf("\nRuvidevi options\n");
    printf("--verbose : enable verbose mode in the application (default: 0)\n");
    printf("--port port_number : port used for autodiscovery between peers on Ruvidevi (default: %d)\n", kRecorderPort);
    printf("--device device_name : name of the network device to be used (useful if several devices available)\n");
    printf("--name agent_name : published name of this agent on Ruvidevi (default: %s)\n", "Recorder");
    printf("--interactiveloop : enables interactive loop to pass commands in CLI (default: false)\n");
    printf("--version : prints out the version and exits\n");
    printf("--ombCert : private certificate path to connect to ruvidevi with security layer (default: none)\n");
    printf("--publicCerts : public certificates folder to connect to ruvidevi with security layer (default: none)\n");
    printf("\nCassandra options\n");
    printf("--cassandra name_or_address : name or address of the cassandra server (e.g: %s)\n", kExampleCassandra);
    printf("--keyspace keyspace_name : keyspace to be used (default: %s)\n", "ruvidevi");
    printf("--replication_factor replication_factor : replication_factor to be used (default: %d)\n", 1);
    printf("--cassandra_username : Username to connect to the cassandra database (must define cassandra_password option)\n");
    printf("--cassandra_password : Password to connect to the cassandra database (must define cassandra_username option)\n");
    printf("--time_to_live : set lifetime (in second) of data at the creation of the keyspace (default : 0, time_to_live disabled)\n");
    printf("--database folder : folder of the embedded record store, one file per keyspace (when --cassandra is not given)\n");
    printf("\nRecorder specific options\n");
    printf("--redundancy : enable redundancy between multiple instances of ombRecorder\n");
    printf("--permanent : set the hour of the end of exploitation day (format: HH:MM)\n");
    printf("--timestamped_replay : use ruvidevi timestamps while replaying instead of the absolute time of the record (defaint: false)\n");
    printf("--filters : path to the file listing agents, outputs and channels one want to record or not data\n");
    printf("        To white-list a channel add in file +#channel_name channel_type(string or data)\n");
    printf("        To black-list a channel add in file -#channel_name channel_type(string or data)\n");
    printf("        To white-list an agent add in file +agent_name\n");
    printf("        To black-list an agent add in file -agent_name\n");
    printf("        To white-list an output add in file +agent_name.output_name\n");
    printf("        To black-list an output add in file -agent_name.output_name\n");
    printf("        Any other format is discarded and can therefore be used for helper text (comments, empty lines, etc.)\n");
    printf("\nAdvanced settings :\n");
    printf("--record_bucket_size : size of the record bucket (default : %d)\n", kDefaultBucketSize);
    printf("--hwm : high water marks (HWM) for the publish/subscribe sockets (default : %d)\n", kDefaultHwm);
}

// The command line as logged: the value of --cassandra_password masked.
std::string maskedCommandLine(int argc, char **argv)
{
    std::string line;
    bool maskNext = false;
    for (int i = 0; i < argc; ++i) {
        std::string word = argv[i];
        if (maskNext) {
            word = "****";
            maskNext = false;
        } else if (word == "--cassandra_password") {
            maskNext = true;
        } else if (word.rfind("--cassandra_password=", 0) == 0) {
            word = "--cassandra_password=****";
        }
        line += (i ? " " : "") + word;
    }
    return line;
}

Option intOption(const char *name, int &target)
{
    return {name, true, [&target](const char *v) -> ExitStatus { target = atoi(v); return {}; }};
}

// Options of features this build does not have yet: refused with a clear message.
Option unavailableOption(const char *name, bool hasValue)
{
    return {name, hasValue, [name](const char *) -> ExitStatus {
                fprintf(stderr, "ombRecorder: --%s is not available in this build\n", name);
                return 1;
            }};
}

// ---- services ----------------------------------------------------------------------------------

std::vector<omb_service_arg_t *> argsOf(omb_service_arg_t *first)
{
    std::vector<omb_service_arg_t *> args;
    for (; first; first = first->next)
        args.push_back(first);
    return args;
}

bool enoughArgs(const char *function, const char *service, const std::vector<omb_service_arg_t *> &args, size_t needed)
{
    if (args.size() >= needed)
        return true;
    omb_log(OMB_LOG_WARN, function, "Missing argument, service %s is not executed", service);
    return false;
}

std::string text(const omb_service_arg_t *arg)
{
    return arg && arg->type == OMB_STRING_T && arg->as_string ? arg->as_string : "";
}

void reply(const char *caller, const char *service, omb_service_arg_t *args, const char *token)
{
    omb_service_call(caller, service, &args, token);
    omb_service_args_destroy(&args);
}

void recordService(const char *, const char *uuid, const char *, omb_service_arg_t *first, size_t, const char *token, void *)
{
    const auto args = argsOf(first);
    if (!enoughArgs("record_callback", "record", args, 3))
        return;
    const Uuid id = recorder->startRecord(text(args[0]), text(args[2]));
    omb_service_arg_t *out = nullptr;
    omb_service_args_add_string(&out, id.text().c_str());
    reply(uuid, "record_uuid", out, token);
}

void pauseService(const char *, const char *, const char *, omb_service_arg_t *, size_t, const char *, void *)
{
    recorder->pauseRecord();
}

void resumeService(const char *, const char *, const char *, omb_service_arg_t *, size_t, const char *, void *)
{
    recorder->resumeRecord();
}

void setFiltersService(const char *caller, const char *, const char *, omb_service_arg_t *first, size_t, const char *, void *)
{
    const auto args = argsOf(first);
    if (args.empty() || args[0]->type != OMB_STRING_T || !args[0]->as_string)
        return;
    filters.parseString(args[0]->as_string);
    omb_log(OMB_LOG_INFO, "set_record_filters_callback", "New filters received from %s", caller);
    omb_log(OMB_LOG_INFO, "set_record_filters_callback", "%s", args[0]->as_string);
    recorder->remapInputs();
}

void getFiltersService(const char *, const char *uuid, const char *, omb_service_arg_t *, size_t, const char *token, void *)
{
    omb_service_arg_t *out = nullptr;
    omb_service_args_add_bool(&out, filters.loadedFromFile());
    omb_service_args_add_string(&out, filters.rawFilters().value_or("").c_str());
    reply(uuid, "record_filters", out, token);
}

void renameService(const char *, const char *, const char *, omb_service_arg_t *first, size_t, const char *, void *)
{
    const auto args = argsOf(first);
    if (!enoughArgs("rename_callback", "rename", args, 2))
        return;
    const auto id = Uuid::parse(text(args[0]));
    if (!id) {
        omb_log(OMB_LOG_ERROR, "rename_callback", "'%s' is not a valid record uuid: nothing is renamed", text(args[0]).c_str());
        return;
    }
    actor->rename(*id, text(args[1]));
}

void stopService(const char *, const char *uuid, const char *, omb_service_arg_t *, size_t, const char *token, void *)
{
    recorder->stopRecord(std::string(uuid), token ? std::optional<std::string>(token) : std::nullopt);
    recorder->clearCurrentRecord();
}

void deleteService(const char *, const char *, const char *, omb_service_arg_t *first, size_t, const char *, void *)
{
    const auto args = argsOf(first);
    if (!enoughArgs("delete_callback", "delete", args, 1))
        return;
    recorder->deleteRecord(text(args[0]));
}

void storeBlobService(const char *caller, const char *, const char *, omb_service_arg_t *first, size_t, const char *, void *)
{
    const auto args = argsOf(first);
    if (args.size() < 3)
        return;
    recorder->storeBlob(caller ? caller : "", args[0]->as_string, args[1]->as_data, args[1]->size, args[2]->as_string);
}

struct ArgSpec
{
    const char *name;
    omb_io_value_type_t type;
};
struct ReplySpec
{
    const char *name;
    std::initializer_list<ArgSpec> args;
};

void declare(const char *service, omb_service_fn cb, std::initializer_list<ArgSpec> args, std::initializer_list<ReplySpec> replies = {})
{
    omb_service_init(service, cb, nullptr);
    for (const ArgSpec &a : args)
        omb_service_arg_add(service, a.name, a.type);
    for (const ReplySpec &r : replies) {
        omb_service_reply_add(service, r.name);
        for (const ArgSpec &a : r.args)
            omb_service_reply_arg_add(service, r.name, a.name, a.type);
    }
}

void declareRecordServices()
{
    declare("record", recordService, {{"name", OMB_STRING_T}, {"platform", OMB_STRING_T}, {"tag", OMB_STRING_T}},
            {{"record_uuid", {{"uuid", OMB_STRING_T}}}});
    declare("pause_record", pauseService, {});
    declare("resume_record", resumeService, {});
    declare("set_record_filters", setFiltersService, {{"filters", OMB_STRING_T}});
    declare("get_record_filters", getFiltersService, {},
            {{"record_filters", {{"loaded_frome_file", OMB_BOOL_T}, {"filters", OMB_STRING_T}}}});
    declare("rename", renameService, {{"record_uuid", OMB_STRING_T}, {"new_name", OMB_STRING_T}});
    declare("stop_recording", stopService, {}, {{"recording_stopped", {}}});
    declare("delete", deleteService, {{"uuid", OMB_STRING_T}}, {{"recordDeleted", {{"uuid", OMB_STRING_T}, {"success", OMB_BOOL_T}}}});
    declare("store_blob", storeBlobService, {{"name", OMB_STRING_T}, {"content", OMB_DATA_T}, {"record_uuid", OMB_STRING_T}});
}

// ---- observers -----------------------------------------------------------------------------------

void channelObserver(const char *event, const char *peerId, const char *peerName, const char *, const char *channel, zhash_t *,
                     zmsg_t *msg, void *)
{
    if (recorder)
        recorder->channelEvent(event, peerId, peerName, channel, msg);
}

void agentEventObserver(omb_agent_event_t event, const char *uuid, const char *name, const void *data, void *)
{
    if (recorder)
        recorder->agentEvent(event, uuid, name, static_cast<const char *>(data));
}

// ---- the record store ----------------------------------------------------------------------------

// The Cassandra session of --cassandra "[tcp://]hosts[:port]" (hosts separated by commas), with
// the credentials when both are given; nullptr when it cannot connect (logged).
std::unique_ptr<ombstorage::Session> connectCassandra()
{
    const char *function = "db_actor_new";
    std::string address = cassandraAddress;
    if (address.size() > 6 && address.rfind("tcp://", 0) == 0)
        address = address.substr(6);
    ombstorage::CqlOptions options;
    std::string hosts = address;
    if (const size_t colon = address.find(':'); colon != std::string::npos) {
        hosts = address.substr(0, colon);
        const long port = std::strtol(address.c_str() + colon + 1, nullptr, 10);
        if (port < 1 || port > 65535) {
            omb_log(OMB_LOG_FATAL, function, "Could not connect to Cassandra at %s : %s.", address.c_str(),
                    "the port is not a number from 1 to 65535");
            return nullptr;
        }
        options.port = static_cast<uint16_t>(port);
    }
    options.contactPoints.clear();
    for (size_t start = 0; start <= hosts.size();) {
        const size_t comma = std::min(hosts.find(',', start), hosts.size());
        if (comma > start)
            options.contactPoints.push_back(hosts.substr(start, comma - start));
        start = comma + 1;
    }
    if (!cassandraUser.empty() && !cassandraPassword.empty()) {
        options.user = cassandraUser;
        options.password = cassandraPassword;
    } else if (!cassandraUser.empty() || !cassandraPassword.empty()) {
        omb_log(OMB_LOG_WARN, function, "If password or username are set they must be set at the same time");
    }
    options.log = [](ombstorage::LogLevel level, const std::string &message) {
        static constexpr omb_log_level_t levels[] = {OMB_LOG_ERROR, OMB_LOG_WARN, OMB_LOG_INFO, OMB_LOG_DEBUG};
        omb_log(levels[static_cast<int>(level)], "cassandra", "%s", message.c_str());
    };
    try {
        auto session = ombstorage::openCqlSession(std::move(options));
        omb_log(OMB_LOG_INFO, function, "Connected to cassandra at %s.", address.c_str());
        return session;
    } catch (const ombstorage::StorageError &e) {
        omb_log(OMB_LOG_FATAL, function, "Could not connect to Cassandra at %s : %s.", address.c_str(), e.what());
        return nullptr;
    }
}

// Opens the store named on the command line and prepares its keyspace; false after its errors.
bool openStore()
{
    std::unique_ptr<ombstorage::Session> session;
    if (!cassandraAddress.empty()) {
        session = connectCassandra();
        if (!session)
            return false;
    } else {
        try {
            session = ombstorage::openSqliteSession(databaseFolder);
        } catch (const ombstorage::StorageError &e) {
            omb_log(OMB_LOG_FATAL, "db_actor_new", "Could not open the record store in %s : %s.", databaseFolder.c_str(), e.what());
            return false;
        }
        omb_log(OMB_LOG_INFO, "db_actor_new", "Connected to the record store in %s.", databaseFolder.c_str());
    }
    store = std::make_unique<RecordStore>(std::move(session), keyspace, replicationFactor, timeToLive);
    if (!store->prepare(filters.sections())) {
        omb_log(OMB_LOG_FATAL, "db_actor_new", "Could not use keyspace %s.", keyspace.c_str());
        store.reset();
        return false;
    }
    actor = std::make_unique<DatabaseActor>(*store, [](const std::string &caller, const std::string &token) {
        omb_service_arg_t *none = nullptr;
        omb_service_call(caller.c_str(), "recording_stopped", &none, token.c_str());
    });
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    prepareProgram();
    settings.name = "Recorder";
    settings.port = kRecorderPort;
    omb_set_command_line_from_args(argc, argv);   // the library masks secret values in what peers see

    std::vector<Option> options = commonOptions(settings, {CommonOption::Verbose, CommonOption::Device, CommonOption::Port,
                                                           CommonOption::Name, CommonOption::OmbCert, CommonOption::PublicCerts,
                                                           CommonOption::InteractiveLoop, CommonOption::Log});
    options.push_back(versionOption(kVersion));
    options.push_back({"help", false, [](const char *) -> ExitStatus { print_usage(); return 1; }});
    options.push_back(textOption("cassandra", cassandraAddress));
    options.push_back({"keyspace", true, [](const char *v) -> ExitStatus {
                           keyspace = v;
                           std::transform(keyspace.begin(), keyspace.end(), keyspace.begin(),
                                          [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                           return {};
                       }});
    options.push_back(intOption("replication_factor", replicationFactor));
    options.push_back({"filters", true, [](const char *v) -> ExitStatus {
                           if (*v) {
                               snprintf(filtersPath, sizeof filtersPath, "%s", v);
                               resolveUserPathIn(filtersPath, sizeof filtersPath);
                           }
                           return {};
                       }});
    options.push_back(textOption("cassandra_username", cassandraUser));
    options.push_back(textOption("cassandra_password", cassandraPassword));
    options.push_back(intOption("time_to_live", timeToLive));
    options.push_back(flagOption("syslog", useSyslog));
    options.push_back(intOption("hwm", hwm));
    options.push_back({"record_bucket_size", true, [](const char *v) -> ExitStatus { bucketSize = atoi(v); return {}; }});
    options.push_back(textOption("database", databaseFolder));
    for (const char *name : {"redundancy", "redondance", "timestamped_replay", "test"})
        options.push_back(unavailableOption(name, false));
    for (const char *name : {"permanent", "snmp"})
        options.push_back(unavailableOption(name, true));
    if (ExitStatus status = parseOptions(argc, argv, options, {}, print_usage))
        return *status;

    setIdentity(settings.name, {"ruvidevi::data", "Recorder", kRecorderFamily, kVersion});
    startLogging(settings, OMB_LOG_TRACE, OMB_LOG_INFO);
    // The recorder logs to the console and its file only, and its file takes the lines of every
    // value only with --verbose: a line a value would cost more than recording it.
    omb_log_set_stream(false);
    omb_log_set_file_level(settings.verbose ? OMB_LOG_TRACE : OMB_LOG_INFO);
    omb_log(OMB_LOG_INFO, "main", "Command line: %s", maskedCommandLine(argc, argv).c_str());
    if (timeToLive == 0)
        omb_log(OMB_LOG_WARN, "main",
                "Either time_to_live was set to 0 or time_to_live could not be determined, time_to_live is disable");
    if (useSyslog)
        omb_log_set_syslog(true);
    if (hwm < 0) {
        omb_log(OMB_LOG_WARN, "main", "Invalid HWM specified (%d), using default (%d)", hwm, kDefaultHwm);
        hwm = kDefaultHwm;
    }
    omb_net_set_high_water_marks(hwm);
    if (bucketSize < 1) {
        omb_log(OMB_LOG_WARN, "main", "Invalid bucket size specified (%d), must be at least 1. using default (%d)", bucketSize,
                kDefaultBucketSize);
        bucketSize = kDefaultBucketSize;
    } else {
        omb_log(OMB_LOG_INFO, "main", "Overriding default bucket size with %d", bucketSize);
    }
    logVersion();
    omb_observe_channels(channelObserver, nullptr);

    if (ExitStatus status = enableSecurity(settings))
        return *status == -1 ? 255 : *status;

    filters.clear();
    if (*filtersPath && filters.parseFile(filtersPath))
        for (const std::string &line : filters.describe())
            omb_log(OMB_LOG_INFO, "filters_log_filters", "%s", line.c_str());

    if (ExitStatus status = chooseNetworkDevice(settings, print_usage))
        return *status;

    const bool withStore = !cassandraAddress.empty() || !databaseFolder.empty();
    if (withStore) {
        if (!openStore()) {
            omb_log(OMB_LOG_ERROR, "main", "DB initialization failed. Exiting.");
            return 1;
        }
        omb_output_create("record_progress", OMB_DOUBLE_T, nullptr, 0);
        declareRecordServices();
    } else {
        omb_log(OMB_LOG_WARN, "main", "No cassandra endpoint provided. Starting in offline mode");
    }
    omb_output_create("replay_progress", OMB_DOUBLE_T, nullptr, 0);
    recorder = std::make_unique<Recorder>(filters, store.get(), actor.get(), bucketSize);
    omb_observe_agent_events(agentEventObserver, nullptr);

    if (ExitStatus status = startAgent(settings)) {
        actor.reset();
        return *status;
    }
    recorder->joinFilterChannels();
    if (settings.interactiveLoop)
        runTerminalLoop();
    else
        runEventLoop();

    omb_log(OMB_LOG_DEBUG, "main", "Agent stopping...");
    omb_log(OMB_LOG_DEBUG, "main", "Stop ruvidevi");
    omb_stop();
    if (recorder->recording()) {
        omb_log(OMB_LOG_DEBUG, "main", "Stop recording");
        recorder->stopRecord(std::nullopt, std::nullopt);
    }
    if (actor) {
        omb_log(OMB_LOG_DEBUG, "main", "Shutdown database actor");
        actor->kill();
        while (!actor->isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const DatabaseActor::Counters c = actor->counters();
        omb_log(OMB_LOG_INFO, "main", "%llu rows written, %llu failed, %llu lost", static_cast<unsigned long long>(c.written),
                static_cast<unsigned long long>(c.failed), static_cast<unsigned long long>(c.lost));
    }
    omb_log(OMB_LOG_DEBUG, "main", "Clean actors memory");
    recorder.reset();
    actor.reset();
    store.reset();
    omb_log(OMB_LOG_DEBUG, "main", "DB destroyed");
    return 0;
}
