// ombRecorder: records the outputs of the other agents and the traffic of channels into its record
// store (a Cassandra keyspace, or the embedded database in a folder), record by record, on request
// through its services.
#include "exchange.h"
#include "filters.h"
#include "record_store.h"
#include "recording.h"
#include "replay.h"
#include "selftest.h"

#include <frame.h>
#include <ruvidevi_home.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace ombagents;
using namespace ombrecorder;

namespace {

// Runs the recorder as a network agent: main reads the options, opens the store if one is named,
// declares the services and starts the network. Each service call becomes a Request, found in
// kServices and run at once, queued until the election, or dropped by a follower. Slow reads and
// imports go to the export worker, which replies by itself. With redundancy the leader acts and
// shouts its state, which the others adopt. Agent events from the replay's threads are queued for
// the network thread. At the end the network stops first, then the workers, and the store goes
// last.
constexpr const char *kVersion = "4.0.6";
constexpr unsigned kRecorderPort = 31520;
constexpr int kDefaultHwm = 10000;
constexpr int32_t kDefaultBucketSize = 50000;
constexpr const char *kExampleCassandra = "127.0.0.1:9042";
// The password may come from the environment instead of the command line, where every user of the
// machine can read it (ps, /proc): the option, when given, wins.
constexpr const char *kPasswordVariable = "RUVIDEVI_RECORDER_CASSANDRA_PASSWORD";

// The options write into these globals while parseOptions runs; main checks hwm and bucketSize
// afterwards, before their first use.
FrameSettings settings;
std::string cassandraAddress, cassandraUser, cassandraPassword, databaseFolder;
std::string keyspace = "ruvidevi";
// A fixed buffer because resolveUserPathIn rewrites the path in place. An empty one means that no
// filter file was given, and main then leaves the filters without a rule.
char filtersPath[4096] = "";
int replicationFactor = 1, timeToLive = 0, hwm = kDefaultHwm;
int32_t bucketSize = kDefaultBucketSize;
bool useSyslog = false;
// Tells "--time_to_live 0" from the option being absent, which leaves the same 0; it serves just
// to decide on the warning in main.
bool timeToLiveGiven = false;

RecordFilters filters;
// Null in offline mode, like the actor. The actor is built on a reference to the store, so it must
// be destroyed first; main resets them in that order.
std::unique_ptr<RecordStore> store;
std::unique_ptr<DatabaseActor> actor;
std::unique_ptr<Recorder> recorder;

// Passed to parseOptions and chooseNetworkDevice as well as called by --help. The default name,
// keyspace and replication factor are written here as literals, so a change of those defaults in
// the globals or in main must be repeated here.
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
    printf("        without this option the password is read from the environment variable %s,\n", kPasswordVariable);
    printf("        which other users of the machine cannot read (they can read the command line)\n");
    printf("--time_to_live : set lifetime (in second) of data at the creation of the keyspace (default : 0, time_to_live disabled)\n");
    printf("--database folder : folder of the embedded record store, one file per keyspace (when --cassandra is not given)\n");
    printf("--csv_folder folder : folder of the CSV files that load_file may open (default: the home folder)\n");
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
        // The word after the option is masked whatever it looks like: "--cassandra_password abc"
        // is logged as "--cassandra_password ****". The form with "=" is one word and is masked by
        // the last branch.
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

// The target is captured by reference and must outlive the option list, as the globals do. atoi
// gives 0 for text that is not a number and 12 for "12x", so a range check has to follow where 0
// or a negative value will not do.
Option intOption(const char *name, int &target)
{
    return {name, true, [&target](const char *v) -> ExitStatus { target = atoi(v); return {}; }};
}

// ---- services ----------------------------------------------------------------------------------

enum ElectionStatus { ElectionUndef = 1, ElectionWinner = 2, ElectionLoser = 3 };
// Used for two waits: for an election result after joining, and for the former leader's context
// after winning.
constexpr size_t kElectionTimeoutMs = 3000;
constexpr const char *kPermanentTag = "RAW";

bool redundancy = false, permanent = false, timestampedReplay = false;
int permanentHour = 0, permanentMinute = 0;
std::string snmpPath, csvFolder;
bool snmpGiven = false;
// Stays ElectionUndef without redundancy, since just the election handlers change it. Code that
// tests for ElectionWinner must therefore also consider the recorder that runs alone.
ElectionStatus status = ElectionUndef;
// Timer ids, 0 when not armed. Each one-shot handler clears its own id when it fires, so that
// stopTimer does not stop a timer that has ended.
int electionTimer = 0, contextTimer = 0, permanentTimer = 0, heartbeatTimer = 0;
// Set once by handleQueue and not cleared again: the queue of early requests is settled a single
// time per run.
bool contextInitiated = false;
// Built with the store, like the worker below; the services that use them are declared in that
// case alone.
std::unique_ptr<RecordExchange> exchange;
std::unique_ptr<Worker> exportActor;
std::unique_ptr<Replayer> replayer;

// One service call: its caller, its arguments (owned, a copy) and its token.
struct Request
{
    std::string callerName, callerUuid;
    // A clone made in the constructor, because a request may wait in queuedRequests after the
    // callback has returned. The pointers in list point into it and end with it.
    omb_service_arg_t *args = nullptr;
    // Kept optional so that a call without a token is answered with a null token and not with an
    // empty text.
    std::optional<std::string> token;
    std::vector<omb_service_arg_t *> list;

    Request(const char *name, const char *uuid, omb_service_arg_t *first, const char *tok)
        : callerName(name ? name : ""), callerUuid(uuid ? uuid : ""), args(first ? omb_service_args_clone(first) : nullptr),
          token(tok ? std::optional<std::string>(tok) : std::nullopt)
    {
        for (omb_service_arg_t *a = args; a; a = a->next)
            list.push_back(a);
    }
    // A copy would hold the same args, and both destructors would destroy them.
    Request(const Request &) = delete;
    ~Request() { omb_service_args_destroy(&args); }

    // A missing argument, one of another type and a null text all give "", so the handlers can
    // read by position without checks of their own.
    std::string text(size_t i) const
    {
        return i < list.size() && list[i]->type == OMB_STRING_T && list[i]->as_string ? list[i]->as_string : "";
    }
    // Accepts an integer as well, for callers that send 2 where 2.0 is declared; other types give
    // 0.
    double number(size_t i) const
    {
        if (i >= list.size())
            return 0;
        return list[i]->type == OMB_DOUBLE_T ? list[i]->as_double : list[i]->type == OMB_INTEGER_T ? list[i]->as_int : 0;
    }
    // A double is cut towards zero: 2.7 gives 2.
    int integer(size_t i) const
    {
        if (i >= list.size())
            return 0;
        return list[i]->type == OMB_INTEGER_T ? list[i]->as_int : static_cast<int>(list[i]->type == OMB_DOUBLE_T ? list[i]->as_double : 0);
    }
    bool flag(size_t i) const { return i < list.size() && list[i]->type == OMB_BOOL_T && list[i]->as_bool; }
    std::string tokenText() const { return token.value_or(""); }
};

// Takes over args and destroys them after the call, so a caller must not use them again. The token
// goes back as it came, which lets the caller match the answer to its request. Runs on the network
// thread and on the export worker.
void reply(const std::string &caller, const char *service, omb_service_arg_t *args, const std::optional<std::string> &token)
{
    omb_service_call(caller.c_str(), service, args ? &args : nullptr, token ? token->c_str() : nullptr);
    omb_service_args_destroy(&args);
}

void shoutContext();

// Arguments 0 and 2 are the name and the tag; the second declared one, "platform", is not read.
// The answer goes to the caller's uuid, as a name may be shared by several agents.
void runRecord(const Request &r)
{
    const Uuid id = recorder->startRecord(r.text(0), r.text(2));   // the context shouted as it starts
    omb_service_arg_t *out = nullptr;
    omb_service_args_add_string(&out, id.text().c_str());
    reply(r.callerUuid, "record_uuid", out, r.token);
}

void runSetFilters(const Request &r)
{
    // The table sets no minimum for this service, so the check is here; without a text the filters
    // stay as they are and nothing is answered.
    if (r.list.empty() || r.list[0]->type != OMB_STRING_T || !r.list[0]->as_string)
        return;
    // Replaces all the rules, those of the filter file included, and from then on
    // get_record_filters answers that they were not loaded from a file. remapInputs has to follow,
    // once the new rules are in place.
    filters.parseString(r.list[0]->as_string);
    omb_log(OMB_LOG_INFO, "set_record_filters_callback", "New filters received from %s", r.callerName.c_str());
    // The text is passed as an argument and not as the format: a "%" in it would otherwise be read
    // as a conversion.
    omb_log(OMB_LOG_INFO, "set_record_filters_callback", "%s", r.list[0]->as_string);
    recorder->remapInputs();
}

void runGetFilters(const Request &r)
{
    omb_service_arg_t *out = nullptr;
    omb_service_args_add_bool(&out, filters.loadedFromFile());
    omb_service_args_add_string(&out, filters.rawFilters().value_or("").c_str());
    reply(r.callerUuid, "record_filters", out, r.token);
}

void runRename(const Request &r)
{
    const auto id = Uuid::parse(r.text(0));
    if (!id) {
        omb_log(OMB_LOG_ERROR, "rename_callback", "'%s' is not a valid record uuid: nothing is renamed", r.text(0).c_str());
        return;
    }
    // Handed to the database actor and not answered. runRecords syncs with that actor, so that a
    // list asked for afterwards shows the new name.
    actor->rename(*id, r.text(1));
}

void runStop(const Request &r)
{
    // The daily rotation alone ends records in this mode. The caller gets no reply, just the log
    // tells.
    if (permanent) {
        omb_log(OMB_LOG_ERROR, "stop_recording_callback", "It is forbidden to stop the current record while in 'permanent' mode");
        return;
    }
    // The caller and token go along for the "recording_stopped" reply, which is sent by the
    // callback that openStore gives the database actor. Clearing the current record must come
    // second, or the shouted context would have lost its uuid.
    recorder->stopRecord(r.callerUuid, r.token);   // the context (the record's uuid in it) shouted as it stops
    recorder->clearCurrentRecord();
}

void runDelete(const Request &r)
{
    const std::string uuid = r.text(0);
    if (uuid.empty())
        return;
    const auto id = Uuid::parse(uuid);
    bool deleted = false;
    // A record being replayed is kept, and the reply then carries false. A text that is not a uuid
    // takes the other branch, and the reply carries what deleteRecord returns for it.
    if (id && replayer->isLoaded(*id))
        omb_log(OMB_LOG_ERROR, "s_execute_delete_record_service",
                "This record is currently loaded for replaying. It cannot be deleted at the moment.");
    else
        deleted = recorder->deleteRecord(uuid);
    // The caller learns whether the record was deleted.
    omb_service_arg_t *out = nullptr;
    omb_service_args_add_string(&out, uuid.c_str());
    omb_service_args_add_bool(&out, deleted);
    reply(r.callerUuid, "recordDeleted", out, r.token);
}

void runStoreBlob(const Request &r)
{
    if (r.list.size() < 3)
        return;
    recorder->storeBlob(r.callerName, r.list[0]->as_string, r.list[1]->as_data, r.list[1]->size, r.list[2]->as_string);
}

void runLoad(const Request &r)
{
    replayer->loadRecord(r.text(0), r.callerUuid, r.tokenText(), r.number(1), r.number(2));
}

// Answers one page per call: the caller asks again with the bucket and uuid received until the
// uuid comes back empty. The page is read on the export worker, so a long record does not hold up
// the network thread.
void runExport(const Request &r)
{
    const std::string record = r.text(0), from = r.text(2), caller = r.callerUuid;
    const int32_t bucket = r.integer(1), time = r.integer(3);
    // The last argument is "do_not_export_data", hence the negation: false, or a value that is not
    // a boolean, exports the data.
    const bool headers = r.flag(4), data = !r.flag(5);
    const auto token = r.token;
    // Captures copies of the locals. The job must not touch r, which is destroyed when the service
    // callback returns, perhaps before the job starts.
    exportActor->post([=] {
        const ExportPage page = exchange->exportRecord(record, bucket, from, time, headers, data);
        omb_service_arg_t *out = nullptr;
        omb_service_args_add_string(&out, record.c_str());
        omb_service_args_add_int(&out, page.nextBucket);
        omb_service_args_add_string(&out, page.nextUuid.c_str());
        omb_service_args_add_string(&out, page.content.c_str());
        reply(caller, "receive_export", out, token);
    });
}

// Shared by import and append, where an empty uuid tells the caller that nothing was stored or not
// all of it.
void replyUuid(const std::string &caller, const std::string &uuid, const std::optional<std::string> &token)
{
    omb_service_arg_t *out = nullptr;
    omb_service_args_add_string(&out, uuid.c_str());
    reply(caller, "record_uuid", out, token);
}

void runImport(const Request &r)
{
    const std::string name = r.text(0), tag = r.text(2), content = r.text(3), caller = r.callerUuid;
    const bool raw = r.flag(1);
    const auto token = r.token;
    // Imports and appends share one worker, which keeps the order of the calls: an append posted
    // after an import finds that import finished.
    exportActor->post([=] { replyUuid(caller, exchange->importRecord(name, raw, tag, content), token); });
}

void runAppend(const Request &r)
{
    const std::string record = r.text(0), content = r.text(1), caller = r.callerUuid;
    const auto token = r.token;
    exportActor->post([=] { replyUuid(caller, exchange->append(record, content), token); });
}

void runBlobsList(const Request &r)
{
    const std::string name = r.text(0), record = r.text(1), caller = r.callerUuid;
    const auto token = r.token;
    exportActor->post([=] {
        omb_service_arg_t *out = nullptr;
        omb_service_args_add_string(&out, exchange->blobList(name, record).c_str());
        reply(caller, "receive_blobs_list", out, token);
    });
}

void runBlob(const Request &r)
{
    const std::string name = r.text(0), time = r.text(1), record = r.text(2), caller = r.callerUuid;
    const auto token = r.token;
    // When no blob is found the reply is still sent, with an empty timestamp and no data, so that
    // the caller does not wait for nothing.
    exportActor->post([=] {
        FoundBlob found = exchange->blob(name, time, record);
        omb_service_arg_t *out = nullptr;
        omb_service_args_add_string(&out, name.c_str());
        omb_service_args_add_string(&out, found.timestamp.c_str());
        omb_service_args_add_string(&out, found.record.c_str());
        omb_service_args_add_data(&out, found.content.data(), found.content.size());
        reply(caller, "receive_blob", out, token);
    });
}

void runRecords(const Request &r)
{
    const std::string tags = r.text(0), caller = r.callerUuid;
    const auto token = r.token;
    // The wait for the database actor takes place inside the job, on the worker's thread; in the
    // callback it would block the network thread.
    exportActor->post([=] {
        // Renames are written by the database actor: the list waits for those asked for before it.
        if (actor)
            actor->sync();
        omb_service_arg_t *out = nullptr;
        omb_service_args_add_string(&out, exchange->records(tags).c_str());
        reply(caller, "records", out, token);
    });
}

void runLoadFile(const Request &r)
{
    replayer->loadFile(r.text(0), r.callerUuid, r.tokenText());
}

void runPause(const Request &r)
{
    replayer->pause(r.callerUuid, r.tokenText());
}

void runUnload(const Request &r)
{
    replayer->unload(r.callerUuid, r.token);
}

void runFilter(const Request &r)
{
    // A missing or non-text argument reaches setFilter as null, which stays distinct from an empty
    // text.
    const char *json = !r.list.empty() && r.list[0]->type == OMB_STRING_T ? r.list[0]->as_string : nullptr;
    replayer->setFilter(json, r.callerUuid, r.tokenText());
}

void runGetContext(const Request &r)
{
    const Replayer::Context c = replayer->context();
    omb_service_arg_t *out = nullptr;
    // One field serves both kinds of replay: the uuid of a loaded record or, when there is none,
    // the path of a loaded file.
    omb_service_args_add_string(&out, !c.loadedRecord.empty() ? c.loadedRecord.c_str() : c.loadedFile.c_str());
    omb_service_args_add_string(&out, c.startDate.c_str());
    // Microseconds become seconds: 1500000 gives 1.5.
    omb_service_args_add_double(&out, static_cast<double>(c.durationUs) / 1000000.0);
    omb_service_args_add_double(&out, static_cast<double>(c.progressUs) / 1000000.0);
    omb_service_args_add_double(&out, c.speed);
    omb_service_args_add_bool(&out, c.running);
    omb_service_args_add_string(&out, c.agents.c_str());
    omb_service_args_add_string(&out, c.filter.c_str());
    // The temporary text lives until the end of this statement, so its pointer is still valid
    // during the call.
    omb_service_args_add_string(&out, recorder && recorder->recording() ? recorder->currentRecord().text().c_str() : "");
    reply(r.callerUuid, "context", out, r.token);
}

struct ServiceEntry
{
    const char *name;
    size_t minArgs;     // checked with "Missing argument" (0: not checked)
    bool gated;         // waits for the role with redundancy
    // A plain function pointer, so the lambdas in the table can capture nothing and work on the
    // globals.
    void (*run)(const Request &);
};

// declare() looks up each service here by name and passes its entry to serviceCallback. A service
// declared without a row would hand the callback a null entry, which it reads, so a new service
// needs both. Rows with a minimum of 0 either take no argument or test their own. Rows that are
// not gated run on followers too.
const ServiceEntry kServices[] = {
    {"record", 3, true, runRecord},
    {"pause_record", 0, false, [](const Request &) { recorder->pauseRecord(); }},
    {"resume_record", 0, false, [](const Request &) { recorder->resumeRecord(); }},
    {"set_record_filters", 0, false, runSetFilters},
    {"get_record_filters", 0, false, runGetFilters},
    {"rename", 2, true, runRename},
    {"stop_recording", 0, true, runStop},
    {"load", 3, true, runLoad},
    {"delete", 1, true, runDelete},
    {"export", 6, true, runExport},
    {"import", 4, true, runImport},
    {"append", 2, true, runAppend},
    {"get_blobs_list", 2, true, runBlobsList},
    {"get_blob", 3, true, runBlob},
    {"get_records", 1, true, runRecords},
    {"store_blob", 0, false, runStoreBlob},
    {"load_file", 1, true, runLoadFile},
    {"play", 0, true, [](const Request &) { replayer->play(); }},
    {"pause", 0, true, runPause},
    {"unload", 0, true, runUnload},
    {"filter_replaying_agents", 0, false, runFilter},
    {"move_to", 0, false, [](const Request &r) {
         if (!r.list.empty())
             replayer->moveTo(r.number(0), r.callerUuid, r.tokenText());
     }},
    {"speed", 0, false, [](const Request &r) {
         if (!r.list.empty())
             replayer->setSpeed(r.number(0));
     }},
    {"get_context", 0, false, runGetContext},
};

// Requests that came before a redundant recorder knew its role.
std::vector<std::pair<const ServiceEntry *, std::unique_ptr<Request>>> queuedRequests;

// The single entry point of the services. It clones the arguments first, then checks their number,
// then the role; the handler runs on the calling thread.
void serviceCallback(const char *callerName, const char *callerUuid, const char *, omb_service_arg_t *first, size_t, const char *token,
                     void *data)
{
    const auto *entry = static_cast<const ServiceEntry *>(data);
    auto request = std::make_unique<Request>(callerName, callerUuid, first, token);
    if (entry->minArgs && request->list.size() < entry->minArgs) {
        omb_log(OMB_LOG_WARN, (std::string(entry->name) + "_callback").c_str(), "Missing argument, service %s is not executed",
                entry->name);
        return;
    }
    // The role is still unknown: the request is kept, and handleQueue runs or drops it once the
    // election is settled.
    if (redundancy && entry->gated && !contextInitiated && status == ElectionUndef) {
        queuedRequests.emplace_back(entry, std::move(request));
        return;
    }
    if (redundancy && entry->gated && status != ElectionWinner)
        return;   // a follower leaves them to the leader
    entry->run(*request);
}

// ---- redundancy, permanent mode, status file ---------------------------------------------------

std::string agentName()
{
    // The library hands over an allocated copy of the name, freed here; null becomes an empty
    // text.
    char *name = omb_agent_name();
    std::string text = name ? name : "";
    free(name);
    return text;
}

// Sends two frames in the order contextReceived reads them: one byte that is 1 while recording,
// then the record's uuid as text. Does nothing without redundancy, so callers need not test for
// it.
void shoutContext()
{
    if (!redundancy)
        return;
    zmsg_t *msg = zmsg_new();
    const uint8_t flag = recorder->recording() ? 1 : 0;
    zmsg_addmem(msg, &flag, 1);
    zmsg_addstr(msg, recorder->currentRecord().text().c_str());
    omb_channel_shout_zmsg(agentName().c_str(), &msg);
    zmsg_destroy(&msg);
}

// Settles the requests received before the role was known. It is called on each way the role or
// the context can become known, and the flag makes the later calls return at once. The status must
// be set before the call.
void handleQueue()
{
    if (contextInitiated || status == ElectionUndef)
        return;
    omb_log(OMB_LOG_INFO, "s_context_post_init", "Context is initiated");
    contextInitiated = true;
    // Taken out of the global first, so that the loop does not walk a vector that a handler could
    // change. clear() is needed because a moved-from vector has no guaranteed content.
    auto queued = std::move(queuedRequests);
    queuedRequests.clear();
    if (queued.empty())
        return;
    if (status == ElectionWinner) {
        omb_log(OMB_LOG_INFO, "s_context_post_init", "I'm the leader, execution of %zu service(s) received before election", queued.size());
        // Run in order of arrival, so that a "record" followed by a "stop_recording" keeps its
        // meaning.
        for (auto &[entry, request] : queued)
            entry->run(*request);
    } else {
        omb_log(OMB_LOG_INFO, "s_context_post_init", "I'm the looser, no execution of %zu service(s) received before election",
                queued.size());
    }
}

// Takes the id by reference and sets it to 0, so that a second stop of the same timer does
// nothing.
void stopTimer(int &timer)
{
    if (timer > 0)
        omb_timer_stop(timer);
    timer = 0;
}

// The current time of day, UTC: the permanent mode's rotation and record names use this one clock.
struct tm utcNow()
{
    const time_t now = time(nullptr);
    struct tm tm;
    // gmtime_r fills the caller's own struct, where gmtime would use one shared by all threads.
    // UTC has no clock change in summer, so the rotation does not shift.
    gmtime_r(&now, &tm);
    return tm;
}

// Declared ahead because it and armRotation refer to each other.
void startPermanentRecord(int, void *keep);

// Keeps a single rotation timer: the one pending is stopped before the new one starts. A delay of
// 0 starts the record from the event loop instead of inside the caller. "keep" travels in the
// timer's data pointer, as null or not null, and is not an address to read.
void armRotation(size_t delayMs, bool keep)
{
    stopTimer(permanentTimer);
    permanentTimer = omb_timer_start(delayMs, 1, startPermanentRecord, keep ? reinterpret_cast<void *>(1) : nullptr);
}

// Starts the record of the day and arms the next rotation, so each run schedules the following
// one.
void startPermanentRecord(int, void *keep)
{
    permanentTimer = 0;
    const struct tm tm = utcNow();
    char name[32];
    strftime(name, sizeof name, "%d/%m/%Y:%H:%M:%S", &tm);
    // The present time is given in seconds since midnight: 13:05:10 is 13 * 3600 + 5 * 60 + 10 =
    // 47110.
    const int delay = rotationDelaySeconds(permanentHour, permanentMinute, tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
    // A running record goes on when all three hold: one is recording, this agent leads, and the
    // caller asked to keep it, as after taking over from another leader. In the other cases a new
    // one starts. Without redundancy the status is not ElectionWinner, so each call starts a new
    // record.
    if (!recorder->recording() || status != ElectionWinner || !keep)
        recorder->startRecord(name, kPermanentTag);   // stops the running one first
    omb_log(OMB_LOG_DEBUG, "start_permanent_record", "Starting timer : %i seconds\n", delay);
    // Armed with keep false: when the set hour comes, the record must change even though one is
    // running.
    armRotation(static_cast<size_t>(delay) * 1000, false);
}

// No election event came within the wait, so no other recorder is there to vote and this one takes
// the lead. The status is set before handleQueue, which would return at once on ElectionUndef.
void electionTimer_(int, void *)
{
    electionTimer = 0;
    if (status != ElectionUndef)
        return;
    omb_log(OMB_LOG_INFO, "timer_election", "Agent was alone and is now master");
    status = ElectionWinner;
    if (permanent)
        armRotation(0, false);
    handleQueue();
}

// Won the election, but no former leader sent its context: this agent's own state becomes the
// reference and is shouted. A record already running here is kept.
void contextTimer_(int, void *)
{
    contextTimer = 0;
    if (status != ElectionWinner)
        return;
    omb_log(OMB_LOG_INFO, "timer_context", "Context not received");
    shoutContext();
    if (permanent)
        armRotation(0, true);
    handleQueue();
}

void electionEvent(bool won)
{
    const char *function = "observe_agent_event_callback";
    // A result ends both waits, whichever side won; a timer left armed could act on a role that
    // has changed.
    stopTimer(electionTimer);
    stopTimer(contextTimer);
    if (won) {
        omb_log(OMB_LOG_INFO, function, "Agent has won election and is now leader");
        // Confirmed in a role it already had: the others may include a newcomer that knows nothing
        // of the current record, so they are told.
        if (status == ElectionWinner) {
            omb_log(OMB_LOG_INFO, function, "Agent was already leader, send the context to others");
            shoutContext();
        } else {
            omb_log(OMB_LOG_INFO, function, "Agent was not leader, waiting for the context...");
            status = ElectionWinner;
            // The queued requests stay queued meanwhile: they run when the context arrives in
            // contextReceived or when this timer gives up.
            contextTimer = omb_timer_start(kElectionTimeoutMs, 1, contextTimer_, nullptr);
        }
    } else {
        omb_log(OMB_LOG_INFO, function, "Agent has lost election and is now looser");
        // The former leader hands over its record before it steps down; the winner is waiting for
        // exactly this message.
        if (status == ElectionWinner) {
            omb_log(OMB_LOG_INFO, function, "Agent was leader, send the context to others");
            shoutContext();
        }
        // A follower must not rotate records on its own; that is the leader's task.
        stopTimer(permanentTimer);
        status = ElectionLoser;
    }
}

// A context shouted by the leader on the channel of the agent name.
void contextReceived(zmsg_t *msg)
{
    const char *function = "zyreIncoming";
    omb_log(OMB_LOG_INFO, function, "Context received");
    stopTimer(contextTimer);
    // Frames are tested before their data is read: a message without frames, a flag that is not
    // one byte or a missing uuid leaves the current state as it was.
    zframe_t *flagFrame = msg ? zmsg_first(msg) : nullptr;
    if (!flagFrame) {
        omb_log(OMB_LOG_WARN, function, "Context message is empty");
        return;
    }
    zframe_t *uuidFrame = zmsg_next(msg);
    if (zframe_size(flagFrame) != 1 || !uuidFrame) {
        omb_log(OMB_LOG_WARN, function, "Received record status is not valid, aborting ...");
        return;
    }
    // A frame's data has no terminating null, so the text is built with its size.
    const auto uuid = Uuid::parse(std::string(reinterpret_cast<const char *>(zframe_data(uuidFrame)), zframe_size(uuidFrame)));
    if (!uuid) {
        omb_log(OMB_LOG_WARN, function, "Received uuid is not valid, aborting ...");
        return;
    }
    const bool flag = zframe_data(flagFrame)[0] != 0;
    recorder->adoptRecord(flag, *uuid);
    // A new leader that has taken over the record passes it on to the other followers, then
    // resumes the rotation with the running record kept. Followers stop at the adoption, so the
    // shout is not echoed.
    if (status == ElectionWinner) {
        shoutContext();
        if (permanent)
            armRotation(0, true);
    }
    handleQueue();
}

// The status file: one entry ("version" or "signe_de_vie") rewritten; false when the file can
// be neither read nor written. The file is replaced whole at once (a new file renamed over it), so
// that a failed write never leaves it missing or cut.
bool snmpUpdate(const std::string &path, const std::string &entry)
{
    const char *function = "snmp_update";
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::string content;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, n);
    fclose(file);
    omb_json_node_t *root = omb_json_node_parse_from_str(content.c_str());
    if (!root) {
        // Returns true although nothing was written: false makes the callers try again, and
        // another attempt would not mend the content of the file. The same holds for the missing
        // entry below.
        omb_log(OMB_LOG_ERROR, function, "JSON invalide dans le fichier %s", path.c_str());
        return true;
    }
    // The path to the value, ended by a null: for "version" it is the member "value" inside the
    // object "version".
    const char *at[] = {entry.c_str(), "value", nullptr};
    omb_json_node_t *node = omb_json_node_find(root, at);
    if (!node) {
        omb_log(OMB_LOG_ERROR, function, "La donnée %s n'existe pas dans le fichier %s", entry.c_str(), path.c_str());
        omb_json_node_destroy(&root);
        return true;
    }
    omb_json_node_t *fresh = nullptr;
    // The version is parsed as a quoted JSON text, the sign of life as a bare number, the seconds
    // since the epoch.
    if (entry == "version")
        fresh = omb_json_node_parse_from_str(("\"" + std::string(kVersion) + "\"").c_str());
    else if (entry == "signe_de_vie")
        fresh = omb_json_node_parse_from_str(std::to_string(static_cast<long long>(time(nullptr))).c_str());
    else
        omb_log(OMB_LOG_ERROR, function, "SNMP | invalid path\n");
    if (fresh) {
        // Swaps the contents and not the pointers: the tree goes on pointing to the same node, now
        // with the new value, and the old value is destroyed with fresh.
        std::swap(*node, *fresh);
        omb_json_node_destroy(&fresh);
    }
    char *dump = omb_json_node_dump(root);
    omb_json_node_destroy(&root);
    const std::string text = dump ? dump : "";
    free(dump);
    // Written beside the target, so that both are normally on one file system, which rename needs
    // to replace a file in one step.
    const std::string temporary = path + ".new";
    bool written = false;
    if (FILE *out = fopen(temporary.c_str(), "wb")) {
        written = fwrite(text.data(), 1, text.size(), out) == text.size();
        // fclose writes out what is still buffered, so it can fail on a full disk although fwrite
        // succeeded. It stands first in the expression so that the file is closed in either case.
        written = fclose(out) == 0 && written;
    }
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        // Copied before remove(), which may change errno.
        const std::string why = strerror(errno);
        remove(temporary.c_str());
        omb_log(OMB_LOG_ERROR, function, "Could not write the file %s: %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

// Lives on the heap and passes from one timer to the next; the handler deletes it on success or
// after the last attempt.
struct SnmpRetry
{
    std::string path, entry;
    int attempt = 0;
};

void snmpRetryTimer(int, void *data)
{
    auto *retry = static_cast<SnmpRetry *>(data);
    // The first try in snmpUpdateWithRetries counts as 1, so this handler makes tries 2 to 5. A
    // failure at 4 arms one more timer; a failure at 5 ends the retries.
    ++retry->attempt;
    if (snmpUpdate(retry->path, retry->entry)) {
        delete retry;
        return;
    }
    omb_log(OMB_LOG_INFO, "snmp_update_unblocking_retry", "Impossible d'écrire la donnée %s dans le fichier snmp %s, essai %d/%d...",
            retry->entry.c_str(), retry->path.c_str(), retry->attempt, 5);
    if (retry->attempt <= 4)
        omb_timer_start(1000, 1, snmpRetryTimer, retry);
    else
        delete retry;
}

// Tries at once and goes on by timer, so that a file that cannot be reached does not hold up the
// start of the agent.
void snmpUpdateWithRetries(const std::string &path, const std::string &entry)
{
    if (snmpUpdate(path, entry))
        return;
    auto *retry = new SnmpRetry{path, entry, 1};
    omb_log(OMB_LOG_INFO, "snmp_update_unblocking_retry", "Impossible d'écrire la donnée %s dans le fichier snmp %s, essai %d/%d...",
            entry.c_str(), path.c_str(), 1, 5);
    omb_timer_start(1000, 1, snmpRetryTimer, retry);
}

// Every second; a failed one is told each time, and tried again at the next.
void heartbeat(int, void *)
{
    if (!snmpUpdate(snmpPath, "signe_de_vie"))
        omb_log(OMB_LOG_INFO, "recorder_update_signe_de_vie", "Impossible d'écrire la donnée 'signe_de_vie' dans le fichier snmp %s",
                snmpPath.c_str());
}

struct ArgSpec
{
    const char *name;
    omb_io_value_type_t type;
};
// Holds initializer lists, which do not own their elements: a ReplySpec is valid during the
// declare() call that spells it out and must not be stored.
struct ReplySpec
{
    const char *name;
    std::initializer_list<ArgSpec> args;
};

void declare(const char *service, std::initializer_list<ArgSpec> args, std::initializer_list<ReplySpec> replies = {})
{
    const ServiceEntry *entry = nullptr;
    for (const ServiceEntry &e : kServices)
        if (std::strcmp(e.name, service) == 0)
            entry = &e;
    // The entry travels as the callback's data, which is not const in the library's signature;
    // serviceCallback casts it back to const and just reads it.
    omb_service_init(service, serviceCallback, const_cast<ServiceEntry *>(entry));
    for (const ArgSpec &a : args)
        omb_service_arg_add(service, a.name, a.type);
    for (const ReplySpec &r : replies) {
        omb_service_reply_add(service, r.name);
        for (const ArgSpec &a : r.args)
            omb_service_reply_arg_add(service, r.name, a.name, a.type);
    }
}

// The order of the arguments is a contract with the handlers, which read them by position: in
// "export" the sixth, index 5, is "do_not_export_data". The names are what other agents see,
// spelling included. Called when a store is open.
void declareRecordServices()
{
    const auto S = OMB_STRING_T, D = OMB_DOUBLE_T, B = OMB_BOOL_T, I = OMB_INTEGER_T;
    declare("record", {{"name", S}, {"platform", S}, {"tag", S}}, {{"record_uuid", {{"uuid", S}}}});
    declare("pause_record", {});
    declare("resume_record", {});
    declare("set_record_filters", {{"filters", S}});
    declare("get_record_filters", {}, {{"record_filters", {{"loaded_frome_file", B}, {"filters", S}}}});
    declare("rename", {{"record_uuid", S}, {"new_name", S}});
    declare("stop_recording", {}, {{"recording_stopped", {}}});
    declare("load", {{"uuid", S}, {"begin", D}, {"end", D}},
            {{"unloaded", {}},
             {"loading", {{"loading_progress", D}}},
             {"loaded", {{"record_uuid", S}, {"start_date", S}, {"duration", D}, {"agents_list", S}}}});
    declare("delete", {{"uuid", S}}, {{"recordDeleted", {{"uuid", S}, {"success", B}}}});
    declare("export", {{"record_uuid", S}, {"from_bucket_id", I}, {"from_uuid", S}, {"from_time", I}, {"with_headers", B}, {"do_not_export_data", B}},
            {{"receive_export", {{"record_uuid", S}, {"next_bucket_id", I}, {"next_uuid", S}, {"content", S}}}});
    declare("import", {{"name", S}, {"is_raw", B}, {"tag", S}, {"content", S}}, {{"record_uuid", {{"uuid", S}}}});
    declare("append", {{"record_uuid", S}, {"content", S}}, {{"record_uuid", {{"uuid", S}}}});
    declare("get_blobs_list", {{"blob_name", S}, {"record_uuid", S}}, {{"receive_blobs_list", {{"blobs_list", S}}}});
    declare("get_blob", {{"file_name", S}, {"timestamp", S}, {"record_id", S}},
            {{"receive_blob", {{"blob_name", S}, {"timestamp", S}, {"record_id", S}, {"content", OMB_DATA_T}}}});
    declare("get_records", {{"tags", S}}, {{"records", {{"records_list", S}}}});
    declare("store_blob", {{"name", S}, {"content", OMB_DATA_T}, {"record_uuid", S}});
}

// Services that work without a store as well, since a CSV file can be replayed offline.
void declareReplayServices()
{
    const auto S = OMB_STRING_T, D = OMB_DOUBLE_T, B = OMB_BOOL_T;
    declare("load_file", {{"file_path", S}});
    declare("play", {}, {{"replay_ended", {}}});
    declare("pause", {}, {{"paused", {}}});
    declare("unload", {}, {{"unloaded", {}}});
    declare("filter_replaying_agents", {{"agents_to_replay", S}}, {{"filter_applied", {}}});
    declare("move_to", {{"duration", D}}, {{"moved_to", {{"duration", D}}}});
    declare("speed", {{"speed", D}});
    declare("get_context", {},
            {{"context", {{"replay_id", S}, {"replay_start_date", S}, {"replay_duration", D}, {"replay_progression", D},
                          {"replay_speed", D}, {"replay_running", B}, {"replay_agents_list", S}, {"replay_agents_filter", S},
                          {"record_id", S}}}});
}

// ---- observers -----------------------------------------------------------------------------------

void channelObserver(const char *event, const char *peerId, const char *peerName, const char *, const char *channel, zhash_t *,
                     zmsg_t *msg, void *)
{
    // A shout on the channel named after this agent is the leader's context; it is consumed here
    // and does not reach the record.
    if (redundancy && recorder && event && channel && std::strcmp(event, "SHOUT") == 0 && agentName() == channel) {
        contextReceived(msg);
        return;
    }
    // The observer is registered before the recorder is built, hence the test.
    if (recorder)
        recorder->channelEvent(event, peerId, peerName, channel, msg);
}

// Passes an event through four stages in a fixed order: the replayer's list of running agents, the
// election, the replay's own agents, then the recorder. An event that one of the two middle stages
// recognises goes no further.
void handleAgentEvent(omb_agent_event_t event, const char *uuid, const char *name, const void *data)
{
    // This observer is registered just before the replayer is built, and the replayer is absent
    // again at the end.
    if (replayer && uuid) {
        if (event == OMB_AGENT_ENTERED)
            replayer->saveRunningAgent(uuid, name ? name : "");
        else if (event == OMB_AGENT_EXITED)
            replayer->unsaveRunningAgent(uuid);
    }
    if (event == OMB_AGENT_WON_ELECTION || event == OMB_AGENT_LOST_ELECTION) {
        const char *group = static_cast<const char *>(data);
        // Reacts to the election held under this agent's own name. Results of other elections are
        // dropped by the return below, so that they do not reach the recorder either.
        if (redundancy && group && std::string(group) == "\\o/ " + agentName())
            electionEvent(event == OMB_AGENT_WON_ELECTION);
        return;
    }
    // The agents a replay makes stand in for recorded ones: a record made meanwhile keeps nothing of them.
    if (replayer && uuid && replayer->isStandIn(uuid, event == OMB_AGENT_EXITED))
        return;
    if (recorder)
        recorder->agentEvent(event, uuid, name, static_cast<const char *>(data));
}

// Agent events raised on the replay's threads (the library tells this process's agents at once,
// on the calling thread, of the agents the replay makes and destroys) wait here for the network
// thread, which owns the recording state, and are handled there in the order they were raised.
struct DeferredAgentEvent
{
    omb_agent_event_t event;
    // Copies, since the event is handled after the callback that gave the pointers has returned.
    std::string uuid, name;
    std::optional<std::string> data;   // the texts of the events that carry one
};
// Guards both the queue and the flag below, which must change together.
std::mutex deferredMutex;
std::deque<DeferredAgentEvent> deferredEvents;
// True while a hand-over timer is due, so that a burst of events arms one timer and not one each.
bool deferredHandOverArmed = false;

void handleDeferredAgentEvents()
{
    for (;;) {
        DeferredAgentEvent e;
        {
            // Held just while one event is taken. Handling may raise another agent event, whose
            // observer locks the same mutex, and a std::mutex locked twice by one thread blocks or
            // worse.
            std::lock_guard<std::mutex> lock(deferredMutex);
            if (deferredEvents.empty()) {
                // Cleared under the lock that saw the queue empty: an event pushed right after
                // finds the flag false and arms a new timer, so none is left behind.
                deferredHandOverArmed = false;
                return;
            }
            e = std::move(deferredEvents.front());
            deferredEvents.pop_front();
        }
        handleAgentEvent(e.event, e.uuid.c_str(), e.name.c_str(), e.data ? e.data->c_str() : nullptr);
    }
}

void deferredHandOver(int timer, void *)
{
    omb_timer_stop(timer);
    handleDeferredAgentEvents();
}

void agentEventObserver(omb_agent_event_t event, const char *uuid, const char *name, const void *data, void *)
{
    if (!Replayer::onReplayThread()) {
        // The queue is emptied first to keep the order: an agent's exit seen now must not overtake
        // its arrival still waiting. The timer armed for it then finds nothing to do.
        handleDeferredAgentEvents();   // raised before this one
        handleAgentEvent(event, uuid, name, data);
        return;
    }
    bool arm = false;
    {
        std::lock_guard<std::mutex> lock(deferredMutex);
        // Every agent event but a peer's arrival (its headers) carries a text or nothing.
        deferredEvents.push_back({event, uuid ? uuid : "", name ? name : "",
                                  data && event != OMB_PEER_ENTERED ? std::optional<std::string>(static_cast<const char *>(data))
                                                                    : std::nullopt});
        // The first event since the last hand-over arms the timer; this is decided under the lock,
        // and the library is called after its release.
        arm = !deferredHandOverArmed;
        deferredHandOverArmed = true;
    }
    // Without a running network (at the stop, where the replay is unloaded once the network has
    // stopped) they wait for the main thread, which hands them over once the replay's threads
    // have ended: no timer is asked of a stopped network.
    if (arm && (!omb_is_started() || omb_timer_start(0, 1, deferredHandOver, nullptr) <= 0)) {
        std::lock_guard<std::mutex> lock(deferredMutex);
        // No timer is due after all. The event stays queued, and the cleared flag lets the next
        // event try again.
        deferredHandOverArmed = false;
    }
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
        // strtol gives 0 when no digit follows the colon, so that case is refused here too. The
        // check also makes the cast to 16 bits below exact.
        if (port < 1 || port > 65535) {
            omb_log(OMB_LOG_FATAL, function, "Could not connect to Cassandra at %s : %s.", address.c_str(),
                    "the port is not a number from 1 to 65535");
            return nullptr;
        }
        options.port = static_cast<uint16_t>(port);
    }
    // Drops whatever the options hold by default, so that the session is given just the hosts
    // named on the command line.
    options.contactPoints.clear();
    for (size_t start = 0; start <= hosts.size();) {
        // min() turns "no more comma" into the end of the text, which also keeps start = comma + 1
        // from overflowing. Empty parts are skipped: "a,,b" gives a and b.
        const size_t comma = std::min(hosts.find(',', start), hosts.size());
        if (comma > start)
            options.contactPoints.push_back(hosts.substr(start, comma - start));
        start = comma + 1;
    }
    // A user without a password, or the reverse, is not used: the connection is tried without
    // credentials after the warning.
    if (!cassandraUser.empty() && !cassandraPassword.empty()) {
        options.user = cassandraUser;
        options.password = cassandraPassword;
    } else if (!cassandraUser.empty() || !cassandraPassword.empty()) {
        omb_log(OMB_LOG_WARN, function, "If password or username are set they must be set at the same time");
    }
    options.log = [](ombstorage::LogLevel level, const std::string &message) {
        // Indexed by the value of the storage library's level, so the order must follow that enum.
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
    // Cassandra wins when both --cassandra and --database are given.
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
    // Needs the sections of the filters, so main must have read the filter file before it opens
    // the store.
    if (!store->prepare(filters.sections())) {
        omb_log(OMB_LOG_FATAL, "db_actor_new", "Could not use keyspace %s.", keyspace.c_str());
        store.reset();
        return false;
    }
    // The callback sends the "recording_stopped" reply for a stop that runStop passed on with its
    // caller and token.
    actor = std::make_unique<DatabaseActor>(*store, [](const std::string &caller, const std::string &token) {
        omb_service_call(caller.c_str(), "recording_stopped", nullptr, token.c_str());
    });
    return true;
}

} // namespace

// The order of the start matters: options, security, filters, store, services, then the recorder
// and its workers, and the network last, so that a request finds everything in place. A failure
// before the event loop returns a status other than 0.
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
                           // The name is lowered byte by byte. tolower is undefined for negative
                           // values, which a plain char may hold, hence the unsigned char.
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
    options.push_back({"time_to_live", true, [](const char *v) -> ExitStatus {
                           timeToLive = atoi(v);
                           timeToLiveGiven = true;
                           return {};
                       }});
    options.push_back(flagOption("syslog", useSyslog));
    options.push_back(intOption("hwm", hwm));
    options.push_back({"record_bucket_size", true, [](const char *v) -> ExitStatus { bucketSize = atoi(v); return {}; }});
    options.push_back(homePathOption("database", databaseFolder));
    options.push_back(flagOption("redundancy", redundancy));
    options.push_back(flagOption("redondance", redundancy));
    options.push_back(flagOption("timestamped_replay", timestampedReplay));
    options.push_back({"permanent", true, [](const char *v) -> ExitStatus {
                           // HH:MM, each part read as a decimal number from its start
                           std::vector<std::string> parts;
                           // Splits at the colons and skips empty parts: "05:30" gives "05" and
                           // "30". Parts after the second are not used.
                           for (const char *p = v; *p;) {
                               const size_t n = strcspn(p, ":");
                               if (n)
                                   parts.emplace_back(p, n);
                               // Steps over the colon but not over the terminating null, which
                               // would let the loop run past the end of the text.
                               p += n + (p[n] == ':');
                           }
                           if (parts.size() < 2) {
                               omb_log(OMB_LOG_FATAL, "main", "Could not parse end of exploitation hour, aborting ...");
                               fprintf(stderr, "Could not parse end of exploitation hour, aborting ...\n");
                               return 1;
                           }
                           permanent = true;
                           permanentHour = atoi(parts[0].c_str());
                           permanentMinute = atoi(parts[1].c_str());
                           return {};
                       }});
    options.push_back({"snmp", true, [](const char *v) -> ExitStatus {
                           snmpGiven = true;
                           snmpPath = std::string(v).substr(0, 4095);
                           return {};
                       }});
    options.push_back(homePathOption("csv_folder", csvFolder));
    options.push_back({"test", false, [](const char *) -> ExitStatus {
                           printf("Self test mode\n");
                           // Flushed so that this line comes out before what the self test writes
                           // to stderr, even when stdout is buffered.
                           fflush(stdout);
                           if (!runSelfTest(stderr))
                               return 1;
                           printf("Self test ended successfuly\n");
                           return 0;
                       }});
    // An optional status: empty goes on, a value ends the program with it. The name hides the
    // election's global status inside this if alone.
    if (ExitStatus status = parseOptions(argc, argv, options, print_usage, usageAndStopOnBadOptions(1)))
        return *status;
    // Read after the options, so that a password on the command line is kept.
    if (const char *password = getenv(kPasswordVariable); password && cassandraPassword.empty()) {
        cassandraPassword = password;
        // Announced as if given masked on the command line: the editor that started the recorder
        // knows its command line again (it compares lines with their secret values masked).
        std::vector<const char *> announced(argv, argv + argc);
        announced.push_back("--cassandra_password");
        announced.push_back("****");
        omb_set_command_line_from_args(static_cast<int>(announced.size()), announced.data());
    }
    unsetenv(kPasswordVariable);   // not passed on to what the recorder may start

    setIdentity(settings.name, {"ruvidevi::data", "Recorder", kRecorderFamily, kVersion});
    startLogging(settings, OMB_LOG_TRACE, OMB_LOG_INFO);
    // The recorder logs to the console and its file only (its file at the library's level).
    omb_log_set_stream(false);
    omb_log(OMB_LOG_INFO, "main", "Command line: %s", maskedCommandLine(argc, argv).c_str());
    if (timeToLiveGiven && timeToLive == 0)
        omb_log(OMB_LOG_WARN, "main",
                "Either time_to_live was set to 0 or time_to_live could not be determined, time_to_live is disable");
    if (useSyslog)
        omb_log_set_syslog(true);
    // Zero is accepted; for ZeroMQ sockets it means no limit.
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

    // snmpUpdate rewrites an entry of an existing file and does not create one, so a missing file
    // is refused at the start.
    if (snmpGiven && access(snmpPath.c_str(), F_OK) != 0) {
        omb_log(OMB_LOG_ERROR, "main", "SNMP file '%s' does not exist: exiting.", snmpPath.c_str());
        return 255;
    }
    if (ExitStatus status = enableSecurity(settings))
        return *status == -1 ? 255 : *status;

    filters.clear();
    if (*filtersPath) {
        // A file that cannot be read is no filter: everything is recorded into "main".
        filters.parseFile(filtersPath);
        for (const std::string &line : filters.describe())
            omb_log(OMB_LOG_INFO, "filters_log_filters", "%s", line.c_str());
    }

    if (csvFolder.empty()) {
        // The home folder, where the editor's file dialog picks files (its documents), else the
        // working folder.
        const std::string home = admin_home_folder();
        char cwd[4096];
        csvFolder = !home.empty() ? home : getcwd(cwd, sizeof cwd) ? cwd : ".";
    }

    if (ExitStatus status = chooseNetworkDevice(settings, print_usage))
        return *status;

    const bool withStore = !cassandraAddress.empty() || !databaseFolder.empty();
    if (withStore) {
        if (!openStore()) {
            omb_log(OMB_LOG_ERROR, "main", "DB initialization failed. Exiting.");
            return 1;
        }
        if (!store->prepareInserts(filters.sections())) {
            omb_log(OMB_LOG_FATAL, "main", "An error occured while preparing the INSERT queries for futur use.");
            omb_log(OMB_LOG_FATAL, "main", "This usually means that the keyspace used (%s) has an incompatible schema.",
                    keyspace.c_str());
            omb_log(OMB_LOG_FATAL, "main", "Please use a different keyspace or alter this one to match the expected schema.");
            // The actor goes before the store it refers to.
            actor.reset();
            store.reset();
            return 1;
        }
        omb_output_create("record_progress", OMB_DOUBLE_T, nullptr, 0);
        // Declared once the store and its inserts are ready, as the handlers use the store without
        // testing for it.
        declareRecordServices();
    } else if (permanent) {
        omb_log(OMB_LOG_ERROR, "main", "--cassandra is mandatory when using --permanent");
        return 1;
    } else {
        omb_log(OMB_LOG_WARN, "main", "No cassandra endpoint provided. Starting in offline mode");
    }
    omb_output_create("replay_progress", OMB_DOUBLE_T, nullptr, 0);
    declareReplayServices();
    // Gets null pointers in offline mode, where get() of the empty owners returns null.
    recorder = std::make_unique<Recorder>(filters, store.get(), actor.get(), bucketSize);
    // A leader tells the others of every record it starts or stops (nothing is shouted on a
    // stopped network, at the end).
    recorder->onRecordStartedOrStopped([] {
        if (status == ElectionWinner && omb_is_started())
            shoutContext();
    });
    omb_observe_agent_events(agentEventObserver, nullptr);
    replayer = std::make_unique<Replayer>(store.get(), timestampedReplay, csvFolder);
    if (store) {
        exchange = std::make_unique<RecordExchange>(*store, bucketSize);
        exportActor = std::make_unique<Worker>("Export actor");
    }

    // The start failed: the worker threads are ended here, the actor before the store, which is
    // still alive at this point.
    if (ExitStatus status = startAgent(settings)) {
        replayer.reset();
        exportActor.reset();
        actor.reset();
        return *status;
    }
    recorder->joinFilterChannels();
    if (snmpGiven) {
        snmpUpdateWithRetries(snmpPath, "version");
        heartbeatTimer = omb_timer_start(1000, 0, heartbeat, nullptr);
    }
    // With redundancy the rotation is not armed here: it starts when this agent takes the lead.
    // The election timer covers the case where no other recorder answers.
    if (redundancy) {
        omb_election_join(settings.name.c_str());
        omb_channel_join(settings.name.c_str());
        electionTimer = omb_timer_start(kElectionTimeoutMs, 1, electionTimer_, nullptr);
    } else if (store && permanent) {
        omb_log(OMB_LOG_INFO, "main", "Permanent mode activated");
        omb_log(OMB_LOG_INFO, "main", "Most of the Record/Replay services are disabled");
        omb_log(OMB_LOG_INFO, "main", "  A new record will start at %02d:%02d UTC every day", permanentHour, permanentMinute);
        armRotation(0, false);
    }
    if (settings.interactiveLoop)
        runTerminalLoop(false);   // lines other than /quit and /help are ignored
    else
        runEventLoop("LOOP_STOPPED received in main app from ruvidevi");

    omb_log(OMB_LOG_DEBUG, "main", "Agent stopping...");
    // Stopped before the network, so that no rotation or election handler starts a record while
    // the agent is ending.
    stopTimer(electionTimer);
    stopTimer(contextTimer);
    stopTimer(permanentTimer);
    stopTimer(heartbeatTimer);
    omb_log(OMB_LOG_DEBUG, "main", "Stop ruvidevi");
    omb_stop();
    // Requests that waited for a role are dropped, and their cloned arguments are freed.
    queuedRequests.clear();
    if (!permanent)
        replayer->unload(std::nullopt, std::nullopt);
    if (recorder->recording()) {
        omb_log(OMB_LOG_DEBUG, "main", "Stop recording");
        // A redundant recorder that does not lead follows the leader's record: the record goes
        // on, its row is the leader's to end.
        if (!redundancy || status == ElectionWinner)
            recorder->stopRecord(std::nullopt, std::nullopt);
        else
            omb_log(OMB_LOG_INFO, "stopRecord", "Record was already stopped");
    }
    if (actor) {
        omb_log(OMB_LOG_DEBUG, "main", "Shutdown database actor");
        // The loop waits until the actor has no work left, so that the last events and the end of
        // the record reach the store before it is closed.
        actor->kill();
        while (!actor->isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    omb_log(OMB_LOG_DEBUG, "main", "Stop actors");
    replayer->shutdown(false);   // the unload asked for above runs first
    if (exportActor) {
        // Returns when the jobs already posted are done; they use the exchange and the actor,
        // which must still exist.
        exportActor->stop();
        omb_log(OMB_LOG_DEBUG, "main", "Export destroyed");
    }
    handleDeferredAgentEvents();   // those the replay's threads raised once the network had stopped
    omb_log(OMB_LOG_DEBUG, "main", "Clean actors memory");
    // From here on users go before what they use: the replayer and the export worker, then the
    // exchange and the recorder, then the actor, and the store last.
    replayer.reset();
    omb_log(OMB_LOG_DEBUG, "main", "Play destroyed");
    omb_log(OMB_LOG_DEBUG, "main", "Load destroyed");
    exportActor.reset();
    exchange.reset();
    recorder.reset();
    actor.reset();
    store.reset();
    omb_log(OMB_LOG_DEBUG, "main", "DB destroyed");
    return 0;
}
