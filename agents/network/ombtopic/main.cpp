// ombTopic: named, typed topics for the agent network. Each topic is an input and an output of
// the same name and type; what is written to the input goes to the output and, with a database,
// is stored first. Services create, change, list and remove topics and read stored records.
#include "topic_store.h"

#include <frame.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

using namespace ombagents;
using namespace ombtopic;

namespace {

// Main fills these four from the command line before anything else reads them. connectDatabase
// looks at cassandraOption first, then databaseFolder; with both empty the agent runs without a
// store. topicsOption is used later, once the agent has started.
FrameSettings settings;
std::string topicsOption;
std::string cassandraOption;
std::string databaseFolder;

// The topics served by this run. Without a database it is the only record of them; with one it is
// filled from the store at startup, then kept in step by performNow and alterTopic, whose lookup
// of a name still goes through it.
TopicTable table;
std::unique_ptr<TopicDatabase> database;
// Works on *database by reference, so it has to end first. Declared after it, it is destroyed
// before it, and main resets it explicitly on the way out. It stays null without a database, so
// code that posts to it must run only when connected is true.
std::unique_ptr<DatabaseActor> actor;
// Set once, in connectDatabase, before the services are declared. It chooses between two paths:
// handle a request or value at once in the callback, or post it to the actor, which answers
// through the hooks.
bool connected = false;

void print_usage()
{
    printf("Usage example:\n");
    printf("ombTopic --device device_name --port port_number --name agent_name --interactiveloop --verbose\n");
    printf("\nThese parameters have default value (indicated here above):\n");
    printf("--device device_name : name of the network device to be used (useful if several devices available, default: %s)\n",
           settings.device.c_str());
    printf("--port port_number : port used for autodiscovery between peers on Ruvidevi (default: %u)\n", settings.port);
    printf("--name agent_name : published name of this agent on Ruvidevi (default: %s)\n", settings.name.c_str());
    printf("--interactiveloop : enables interactive loop to pass commands in CLI (default: false)\n");
    printf("--verbose : enable verbose mode in the console (default is disabled)\n");
    printf("--log : path to the log file (default: %s)\n", kDefaultLogFolder);
    printf("--topics : topic list to create at startup : (example 'topic_name_1 topic_type_1 topic_name_2 topic_type_2')\n");
    printf("--cassandra : address to the cassandra database if wanted\n");
    printf("--database folder : folder of the embedded database, one file per keyspace (instead of --cassandra)\n");
}

// ---- service arguments and replies ----------------------------------------------------------

std::vector<omb_service_arg_t *> argsOf(omb_service_arg_t *first)
{
    // The vector borrows the nodes of the caller's list and frees nothing, so it may not be kept
    // after the callback. Whatever outlives it is copied, as forward does.
    std::vector<omb_service_arg_t *> args;
    for (; first; first = first->next)
        args.push_back(first);
    return args;
}

// The argument count and presence checks of every service callback.
bool checkArgs(const char *function, const std::vector<omb_service_arg_t *> &args, size_t expected)
{
    // A call that fails here is only logged: the callbacks return without a reply. An empty string
    // passes, since only a null pointer is refused.
    if (args.size() != expected) {
        omb_log(OMB_LOG_ERROR, function, "wrong number of arguments (%zu vs. %zu expected)", args.size(), expected);
        return false;
    }
    for (omb_service_arg_t *a : args)
        if ((a->type == OMB_STRING_T && !a->as_string)) {
            omb_log(OMB_LOG_ERROR, function, "arguments cannot be NULL");
            return false;
        }
    return true;
}

// Builds the argument list of one reply by chained calls. The order of the calls is the order of
// the arguments and has to match the reply declared in declareServices. The list is freed in send,
// so each chain must end with it.
struct Reply
{
    omb_service_arg_t *args = nullptr;
    Reply &text(const std::string &v) { omb_service_args_add_string(&args, v.c_str()); return *this; }
    Reply &integer(int v) { omb_service_args_add_int(&args, v); return *this; }
    Reply &real(double v) { omb_service_args_add_double(&args, v); return *this; }
    Reply &boolean(bool v) { omb_service_args_add_bool(&args, v); return *this; }
    // An empty blob goes out as a null pointer with size 0; error replies use this to keep their
    // number of arguments.
    Reply &data(Blob v) { omb_service_args_add_data(&args, v.empty() ? nullptr : v.data(), v.size()); return *this; }
    // Sent to the caller, or only freed when there is none.
    void send(const std::string &caller, const char *service, const char *token = nullptr)
    {
        if (!caller.empty())
            omb_service_call(caller.c_str(), service, args ? &args : nullptr, token);
        // Runs with or without a caller, so the reply built for a topic of --topics, whose caller
        // is empty, is freed as well.
        omb_service_args_destroy(&args);
    }
};

// ---- topics and their IOs -------------------------------------------------------------------

void inputChanged(omb_io_type_t, const char *name, omb_io_value_type_t type, void *value, size_t size, void *);

// Gives a topic a fresh input and output of the same name. The type is fixed when they are
// created, so a change of type needs both removed first. The observer is attached last, to the new
// input; without it no value would reach inputChanged.
void makeIOs(const std::string &name, int type)
{
    if (omb_input_exists(name.c_str()))
        omb_input_remove(name.c_str());
    if (omb_output_exists(name.c_str()))
        omb_output_remove(name.c_str());
    omb_input_create(name.c_str(), static_cast<omb_io_value_type_t>(type), nullptr, 0);
    omb_output_create(name.c_str(), static_cast<omb_io_value_type_t>(type), nullptr, 0);
    omb_observe_input(name.c_str(), inputChanged, nullptr);
}

// Writes raw bytes to the output by type. Both paths end here: inputChanged directly without a
// database, and the actor's value hook with one.
void writeOutput(const std::string &name, int type, const void *value, size_t size)
{
    switch (type) {
    // Copying into a zeroed variable needs no alignment of the source, and min bounds the copy:
    // with a 4-byte int, 8 bytes given means 4 are read, and 2 given leaves the other 2 at zero.
    case OMB_INTEGER_T: { int v = 0; std::memcpy(&v, value, std::min(size, sizeof v)); omb_output_set_int(name.c_str(), v); break; }
    case OMB_DOUBLE_T: { double v = 0; std::memcpy(&v, value, std::min(size, sizeof v)); omb_output_set_double(name.c_str(), v); break; }
    // The size is not used: the text is read up to its terminating zero, so the bytes must include
    // one. A null pointer, as from an empty vector, writes an empty string.
    case OMB_STRING_T: omb_output_set_string(name.c_str(), value ? static_cast<const char *>(value) : ""); break;
    // With size 0 the result is false and the pointer is not read.
    case OMB_BOOL_T: omb_output_set_bool(name.c_str(), size && *static_cast<const uint8_t *>(value)); break;
    case OMB_IMPULSION_T: omb_output_set_impulsion(name.c_str()); break;
    case OMB_DATA_T: omb_output_set_data(name.c_str(), const_cast<void *>(value), size); break;
    default: omb_log(OMB_LOG_ERROR, "inputChanged", "%s has unknown type", name.c_str());
    }
}

// Called for each value written to a topic's input. Without a database the output is written
// before this returns; with one, this only queues the value, and the output is written later by
// the hook given to the actor.
void inputChanged(omb_io_type_t, const char *name, omb_io_value_type_t type, void *value, size_t size, void *)
{
    if (connected) {
        Instruction in{"recordReceived", name, type};
        const auto *bytes = static_cast<const uint8_t *>(value);
        // The bytes are copied because the Instruction is handled apart from this callback. A
        // value without bytes, such as an impulsion's null pointer, leaves in.value empty and is
        // still posted.
        if (bytes)
            in.value.assign(bytes, bytes + size);
        actor->post(std::move(in));
        return;
    }
    // At every value: a trace.
    omb_log(OMB_LOG_INFO, "inputChanged", "%s changed, copy value to output with same name", name);
    writeOutput(name, type, value, size);
}

// A name that cannot be a topic's: logged and, for a caller, answered (false, the reason).
bool refusedName(const char *function, const std::string &name, int type, const std::string &caller, const char *reply,
                 const char *token = nullptr)
{
    // Null means that the name is fit; otherwise the text is the reason, which goes into both the
    // log and the reply.
    const char *unfit = unfitTopicName(name);
    if (!unfit)
        return false;
    omb_log(OMB_LOG_ERROR, function, "topic name '%s' refused: %s", name.c_str(), unfit);
    const std::string code = std::string("Invalid topic name: ") + unfit;
    // The two replies order their arguments differently: topicCreated has the type second (name,
    // type, success, code), topicAltered has it last (name, success, code, type).
    if (std::strcmp(reply, "topicCreated") == 0)
        Reply().text(name).integer(type).boolean(false).text(code).send(caller, reply, token);
    else
        Reply().text(name).boolean(false).text(code).integer(type).send(caller, reply, token);
    return true;
}

// Shared by the topicCreate service and by --topics, which passes an empty caller and so gets no
// reply. The name is checked before the type, so a request wrong in both is answered for its name.
void createTopic(const std::string &name, int type, const std::string &caller)
{
    if (refusedName("createTopic", name, type, caller, "topicCreated"))
        return;
    // 0 is what typeFromText gives for a text that names no type. Nothing is created, in the table
    // or in the store.
    if (type == 0) {
        if (!caller.empty())
            Reply().text(name).integer(0).boolean(false).text("Unknown type").send(caller, "topicCreated");
        return;
    }
    // The reply is not sent here: performNow sends topicCreated once the database has given its
    // result.
    if (connected) {
        actor->post({"topicCreate", name, type, {}, caller});
        return;
    }
    bool success = true;
    const char *code = "Success";
    // Creating a topic twice is a failure only if the type is the same. With "temp" held as
    // INTEGER, a second INTEGER request answers false and leaves the IOs alone, while a DOUBLE one
    // rebuilds them and answers true with "Type has been changed".
    if (auto found = table.find(name)) {
        if (*found == type) {
            success = false;
            code = "Topic already exists";
        } else {
            makeIOs(name, type);
            table.set(name, type);
            code = "Type has been changed";
        }
    } else {
        table.set(name, type);
        makeIOs(name, type);
    }
    Reply().text(name).integer(type).boolean(success).text(code).send(caller, "topicCreated");
}

// Requests the database actor performs on its thread.
void performNow(const Instruction &in)
{
    static const char *codes[] = {"Success", "Topic does not exists", "Error in cassandra"};
    if (in.command == "topicCreate") {
        // The result indexes createCodes: 0 created, 1 already there, 2 type changed, 3 error. A
        // topic already stored also gets its IOs and table entry, although the reply says false;
        // an error leaves the agent's topics as they were.
        const int r = database->addTopic(in.topic, in.type);
        if (r == 0 || r == 1 || r == 2) {
            makeIOs(in.topic, in.type);
            table.set(in.topic, in.type);
        }
        static const char *createCodes[] = {"Success", "Topic already exists", "Type has been changed", "Error in cassandra"};
        // The range test guards the array: a result outside 0 to 3 is answered as "Unknown error"
        // instead of being used as an index.
        Reply().text(in.topic).integer(in.type).boolean(r == 0 || r == 2).text(r >= 0 && r <= 3 ? createCodes[r] : "Unknown error")
            .send(in.caller, "topicCreated");
    } else if (in.command == "admin_topicDelete") {
        const int n = database->removeTopic(in.topic);
        // The input and output go only after the database has reported success, so a topic that
        // could not be deleted keeps them.
        if (n == 0) {
            omb_input_remove(in.topic.c_str());
            omb_output_remove(in.topic.c_str());
        }
        table.remove(in.topic);
        Reply().text(in.topic).boolean(n == 0).text(n >= 0 && n <= 2 ? codes[n] : "Unknown error").send(in.caller, "admin_topicDeleted");
    } else if (in.command == "admin_topicPurge") {
        // Only the database is touched: a purged topic keeps its IOs and its table entry, and goes
        // on taking values.
        const int n = database->purgeTopic(in.topic);
        Reply().text(in.topic).boolean(n == 0).text(n >= 0 && n <= 2 ? codes[n] : "Unknown error").send(in.caller, "admin_topicPurged");
    }
}

// Hook for the three reading requests. getTopicRange is answered from the database's own summary;
// the other two share the code below, which reads all records of the topic and then cuts the list
// down in memory, so their cost grows with the topic and not with the answer.
void answerQuery(const Instruction &in)
{
    if (in.command == "getTopicRange") {
        omb_log(OMB_LOG_INFO, "flush_fifo", "Getting information about topic %s and send back to %s", in.topic.c_str(), in.caller.c_str());
        size_t count = 0;
        int64_t first = 0, last = 0;
        switch (database->range(in.topic, count, first, last)) {
        case TopicDatabase::Read::Ok:
            // topicRange puts success and code before the topic name, unlike the record replies.
            // The 64-bit bounds travel as doubles, which hold whole numbers exactly up to 2^53.
            Reply().boolean(true).text("Success").text(in.topic).integer(static_cast<int>(count))
                .real(static_cast<double>(first)).real(static_cast<double>(last)).send(in.caller, "topicRange");
            break;
        case TopicDatabase::Read::NotStored:
            Reply().boolean(false).text("Topic does not exists").text(in.topic).integer(0).real(0).real(0).send(in.caller, "topicRange");
            break;
        default:
            Reply().boolean(false).text("Database error").text(in.topic).integer(0).real(0).real(0).send(in.caller, "topicRange");
        }
        return;
    }
    // Any command other than the two named here is treated as getRecordsForTopicSince, so a new
    // query command needs its own branch above this line.
    const bool last = in.command == "getLastRecordsForTopic";
    if (last)
        omb_log(OMB_LOG_INFO, "flush_fifo", "Getting last %i records from %s, and send back to %s", in.count, in.topic.c_str(), in.caller.c_str());
    else
        omb_log(OMB_LOG_INFO, "flush_fifo", "Getting records from %s since record %f, and send back to %s", in.topic.c_str(), in.timestamp, in.caller.c_str());
    const char *reply = last ? "lastRecordsForTopic" : "recordsForTopicSince";
    // The count or timestamp asked for is sent back in every reply below, always as a double, so
    // the caller can tell which request is answered.
    const double asked = last ? static_cast<double>(in.count) : in.timestamp;
    int type = 0;
    std::vector<StoredRecord> records;
    switch (database->records(in.topic, type, records)) {
    case TopicDatabase::Read::NotStored:
        Reply().text(in.topic).real(asked).boolean(false).text("Topic does not exists").data({}).send(in.caller, reply);
        return;
    case TopicDatabase::Read::Error:
        Reply().text(in.topic).real(asked).boolean(false).text("Database error").data({}).send(in.caller, reply);
        return;
    case TopicDatabase::Read::UnknownType:
        return;
    case TopicDatabase::Read::Ok:
        break;
    }
    bool success = true;
    const char *code = "Success";
    // Asking for more than is stored answers false but still sends everything: with 5 records, a
    // count of 10 gives all 5 and success false.
    if (last) {
        // A negative count is larger than any number of records.
        if (in.count < 0 || records.size() < static_cast<size_t>(in.count)) {
            success = false;
            code = "Too many records asked, retryving whole topic";
        } else {
            // The count is now between 0 and the number of records, so the iterator stays in
            // range. With 5 records and a count of 2 the first 3 are erased; a count of 0 erases
            // all and still answers true.
            records.erase(records.begin(), records.end() - in.count);
        }
    } else {
        // The bound is inclusive: with records at 1000, 2000 and 3000 ms and a timestamp of 2000,
        // the last two stay. If none is left the answer is still a success, with an empty list of
        // records.
        std::erase_if(records, [&](const StoredRecord &r) { return static_cast<double>(r.milliseconds) < in.timestamp; });
    }
    Reply().text(in.topic).real(asked).boolean(success).text(code).data(recordsBlob(type, records)).send(in.caller, reply);
}

// ---- service callbacks ----------------------------------------------------------------------

void createTopicCallback(const char *, const char *uuid, const char *, omb_service_arg_t *first, size_t, const char *, void *)
{
    const auto args = argsOf(first);
    // typeFromText may give 0 here; createTopic answers that case itself. The token is not passed
    // on, so topicCreated goes back without one.
    if (checkArgs("createTopicCallback", args, 2))
        createTopic(args[0]->as_string, typeFromText(args[1]->as_string), uuid);
}

void alterTopic(const char *, const char *uuid, const char *, omb_service_arg_t *first, size_t, const char *token, void *)
{
    const auto args = argsOf(first);
    if (!checkArgs("alterTopic", args, 2))
        return;
    const std::string name = args[0]->as_string;
    const int type = typeFromText(args[1]->as_string);
    if (refusedName("alterTopic", name, type, uuid, "topicAltered", token))
        return;
    // A type text that names no value type changes nothing: the topic keeps its type and IOs.
    if (type == 0) {
        Reply().text(name).boolean(false).text("Unknown type").integer(0).send(uuid, "topicAltered", token);
        return;
    }
    // Altering is done in the callback, not through the actor. The store is changed before the
    // table and the IOs, so a failure there leaves both untouched. Without a database the call is
    // skipped and the table alone decides.
    const bool failed = connected && database->alterTopic(name, type) != 0;
    if (table.find(name) && !failed) {
        table.set(name, type);
        // Runs even when the new type equals the old one, so a successful topicAlter always
        // replaces the input and output.
        makeIOs(name, type);
        Reply().text(name).boolean(true).text("Success").integer(type).send(uuid, "topicAltered", token);
    } else {
        omb_log(OMB_LOG_WARN, "alterTopic", "Topic %s does not exists, aborting ...", name.c_str());
        Reply().text(name).boolean(false).text("Topic does not exists").integer(type).send(uuid, "topicAltered", token);
    }
}

// Offered only without a database, as topicRemove; with one, admin_topicDelete takes its place. So
// the table is all there is to update.
void disableTopic(const char *, const char *uuid, const char *, omb_service_arg_t *first, size_t, const char *token, void *)
{
    const auto args = argsOf(first);
    if (!checkArgs("disableTopic", args, 1))
        return;
    const std::string name = args[0]->as_string;
    // remove also tells whether the topic was there, so removing the same name twice answers true,
    // then false.
    if (table.remove(name)) {
        omb_input_remove(name.c_str());
        omb_output_remove(name.c_str());
        omb_log(OMB_LOG_INFO, "disableTopic", "Topic %s has been removed", name.c_str());
        Reply().text(name).boolean(true).text("Success").send(uuid, "topicRemoved", token);
    } else {
        omb_log(OMB_LOG_WARN, "disableTopic", "Topic %s does not exists, aborting ...", name.c_str());
        Reply().text(name).boolean(false).text("Topic does not exists").send(uuid, "topicRemoved", token);
    }
}

void getAllTopics(const char *, const char *uuid, const char *, omb_service_arg_t *first, size_t, const char *token, void *)
{
    if (!checkArgs("getAllTopics", argsOf(first), 0))
        return;
    std::vector<std::pair<std::string, int>> list;
    // With a database the list comes from the store and not from the table, so it can hold names
    // that connectDatabase skipped as unfit. The third reply argument tells the caller which of
    // the two sources was used.
    if (connected) {
        if (auto stored = database->topics())
            for (const auto &t : *stored)
                list.emplace_back(t.name, t.type);
    } else {
        list = table.list();
    }
    Reply().boolean(true).text("Success").boolean(connected).data(topicListBlob(list)).send(uuid, "allTopics", token);
}

// The database services pass their request to the actor.
void forward(const char *function, const char *command, size_t expected, const char *uuid, omb_service_arg_t *first)
{
    const auto args = argsOf(first);
    if (!checkArgs(function, args, expected))
        return;
    // Name and caller are copied into the Instruction, so the request no longer needs the argument
    // list when the actor takes it up.
    Instruction in{command, args[0]->as_string};
    in.caller = uuid;
    // The type of the second argument chooses its field: an integer becomes the count, a double
    // the timestamp. answerQuery reads the one that belongs to the command.
    if (expected == 2 && args[1]->type == OMB_INTEGER_T)
        in.count = args[1]->as_int;
    if (expected == 2 && args[1]->type == OMB_DOUBLE_T)
        in.timestamp = args[1]->as_double;
    // There is no test for a null actor: the services that come here are declared only when
    // connected is true.
    actor->post(std::move(in));
}

void getInformationAboutTopic(const char *, const char *uuid, const char *, omb_service_arg_t *first, size_t, const char *, void *)
{
    forward("getInformationAboutTopic", "getTopicRange", 1, uuid, first);
}
// This command and admin_topicPurge are carried out by performNow, the three reading commands by
// answerQuery. The command text is the only link, so it must be the same in both places.
void adminDeleteTopic(const char *, const char *uuid, const char *, omb_service_arg_t *first, size_t, const char *, void *)
{
    forward("adminDeleteTopic", "admin_topicDelete", 1, uuid, first);
}
void adminPurgeTopic(const char *, const char *uuid, const char *, omb_service_arg_t *first, size_t, const char *, void *)
{
    forward("adminPurgeTopic", "admin_topicPurge", 1, uuid, first);
}
void getLastRecordsForTopic(const char *, const char *uuid, const char *, omb_service_arg_t *first, size_t, const char *, void *)
{
    forward("getLastRecordsForTopic", "getLastRecordsForTopic", 2, uuid, first);
}
void getRecordsForTopicFrom(const char *, const char *uuid, const char *, omb_service_arg_t *first, size_t, const char *, void *)
{
    forward("getRecordsForTopicFrom", "getRecordsForTopicSince", 2, uuid, first);
}

struct ArgSpec { const char *name; omb_io_value_type_t type; };

// Registers one service: the service itself first, since its arguments and reply are added to it
// by name, then the reply before the reply's own arguments. Without a reply name, nothing is
// declared about the answer.
void declare(const char *service, omb_service_fn cb, std::initializer_list<ArgSpec> args, const char *reply = nullptr,
             std::initializer_list<ArgSpec> replyArgs = {})
{
    omb_service_init(service, cb, nullptr);
    for (const ArgSpec &a : args)
        omb_service_arg_add(service, a.name, a.type);
    if (reply) {
        omb_service_reply_add(service, reply);
        for (const ArgSpec &a : replyArgs)
            omb_service_reply_arg_add(service, reply, a.name, a.type);
    }
}

// Has to run after connectDatabase, because connected decides which services exist. The argument
// order given here is the one the callbacks index and the Reply chains follow.
void declareServices()
{
    declare("topicCreate", createTopicCallback, {{"topicName", OMB_STRING_T}, {"topicType", OMB_STRING_T}}, "topicCreated",
            {{"topicName", OMB_STRING_T}, {"topicType", OMB_INTEGER_T}, {"success", OMB_BOOL_T}, {"returnCode", OMB_STRING_T}});
    declare("topicAlter", alterTopic, {{"topicName", OMB_STRING_T}, {"topicType", OMB_STRING_T}}, "topicAltered",
            {{"topicName", OMB_STRING_T}, {"success", OMB_BOOL_T}, {"returnCode", OMB_STRING_T}, {"topicType", OMB_INTEGER_T}});
    if (!connected)
        declare("topicRemove", disableTopic, {{"topicName", OMB_STRING_T}}, "topicRemoved",
                {{"topicName", OMB_STRING_T}, {"success", OMB_BOOL_T}, {"returnCode", OMB_STRING_T}});
    declare("getAllTopics", getAllTopics, {}, "allTopics",
            {{"success", OMB_BOOL_T}, {"returnCode", OMB_STRING_T}, {"isConnected", OMB_BOOL_T}, {"topicsList", OMB_DATA_T}});
    if (!connected)
        return;
    omb_log(OMB_LOG_INFO, "main", "Our agent is connected to a database : adding corresponding calls");
    // This service and the two record services declare no reply; answerQuery sends topicRange,
    // lastRecordsForTopic and recordsForTopicSince as plain calls to the caller.
    declare("getTopicRange", getInformationAboutTopic, {{"topicName", OMB_STRING_T}});
    declare("admin_topicDelete", adminDeleteTopic, {{"topicName", OMB_STRING_T}}, "admin_topicDeleted",
            {{"topicName", OMB_STRING_T}, {"success", OMB_BOOL_T}, {"returnCode", OMB_STRING_T}});
    declare("admin_topicPurge", adminPurgeTopic, {{"topicName", OMB_STRING_T}}, "admin_topicPurged",
            {{"topicName", OMB_STRING_T}, {"success", OMB_BOOL_T}, {"returnCode", OMB_STRING_T}});
    declare("getLastRecordsForTopic", getLastRecordsForTopic, {{"topicName", OMB_STRING_T}, {"numberOfRecord", OMB_INTEGER_T}});
    declare("getRecordsForTopicSince", getRecordsForTopicFrom, {{"topicName", OMB_STRING_T}, {"timestamp", OMB_DOUBLE_T}});
}

// --topics: words taken two by two as a name and a type text.
void applyTopicsOption()
{
    // Words are split at white space, so a name given this way cannot contain any. "a INTEGER b
    // DOUBLE" makes two topics, "a INTEGER b" none.
    std::istringstream in(topicsOption);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.size() % 2)
        return; // a name without its type: no topic at all
    // A type text that is not known skips its own pair only; the pairs after it are still created.
    for (size_t i = 0; i < words.size(); i += 2)
        if (const int type = typeFromText(words[i + 1]))
            createTopic(words[i], type, "");
}

// The Cassandra session of the --cassandra text: "[tcp://]host[:port]". nullptr when it cannot
// connect (logged).
std::unique_ptr<ombstorage::Session> connectCassandra(const std::string &option)
{
    std::string text = option;
    // The length test asks for at least one character after the prefix, so the host is not left
    // empty by the cut.
    if (text.size() >= 7 && text.compare(0, 6, "tcp://") == 0)
        text.erase(0, 6);
    std::string host = text, portText = "9042";
    const size_t colon = text.find(':');
    if (colon != std::string::npos && colon > 0 && colon + 1 < text.size()) {
        host = text.substr(0, colon);
        portText = text.substr(colon + 1, text.find(':', colon + 1) - colon - 1);
    } else if (!host.empty() && host.back() == ':') {
        host.pop_back();
    }
    // strtol gives 0 for text that does not start with a number, so "db1:abc" connects on 9042 and
    // the log at the end says so. A number out of range, such as 70000, is refused below instead.
    const long port = std::strtol(portText.c_str(), nullptr, 10);
    ombstorage::CqlOptions options;
    options.contactPoints = {host};
    options.port = port > 0 && port <= 65535 ? static_cast<uint16_t>(port) : 9042;
    options.log = [](ombstorage::LogLevel level, const std::string &message) {
        // Indexed by the storage library's level, so the order of this array must follow the order
        // of LogLevel.
        static constexpr omb_log_level_t levels[] = {OMB_LOG_ERROR, OMB_LOG_WARN, OMB_LOG_INFO, OMB_LOG_DEBUG};
        omb_log(levels[static_cast<int>(level)], "cassandra", "%s", message.c_str());
    };
    std::unique_ptr<ombstorage::Session> session;
    try {
        // Thrown inside the try so that a bad port and a failed connection end the same way: one
        // log line and nullptr.
        if (port < 0 || port > 65535)
            throw ombstorage::StorageError("the port is not a number from 1 to 65535");
        session = ombstorage::openCqlSession(std::move(options));
    } catch (const ombstorage::StorageError &e) {
        omb_log(OMB_LOG_ERROR, "init_cassandra_connection", "Could not connect to Cassandra at %s with port %s : %s",
                host.c_str(), portText.c_str(), e.what());
        return nullptr;
    }
    if (port == 0)
        omb_log(OMB_LOG_INFO, "init_cassandra_connection",
                "Connected to cassandra at %s with port 9042 as provided port (%s) is not valid", host.c_str(), portText.c_str());
    else
        omb_log(OMB_LOG_INFO, "init_cassandra_connection", "Connected to cassandra at %s with port %s", host.c_str(),
                portText.c_str());
    return session;
}

// The database: Cassandra, or the embedded one in a folder. None when ready (or not asked for),
// else the exit status: a store that cannot be had ends the program with status 1.
ExitStatus connectDatabase()
{
    // Cassandra wins if both options are given; the folder is then not opened.
    std::string error;
    if (!cassandraOption.empty()) {
        auto session = connectCassandra(cassandraOption);
        if (!session)
            return 1;
        database = std::make_unique<TopicDatabase>(std::move(session));
    } else if (databaseFolder.empty()) {
        // No store was asked for: connected stays false, the actor stays null, and startup goes
        // on.
        return std::nullopt;
    } else {
        try {
            database = std::make_unique<TopicDatabase>(ombstorage::openSqliteSession(databaseFolder));
        } catch (const ombstorage::StorageError &e) {
            omb_log(OMB_LOG_ERROR, "init_cassandra_connection", "Could not open the database folder %s : %s", databaseFolder.c_str(), e.what());
            return 1;
        }
        omb_log(OMB_LOG_INFO, "init_cassandra_connection", "Connected to the database in %s", databaseFolder.c_str());
    }
    // A store whose keyspaces cannot be listed ends the program as one that cannot be reached,
    // and so does an agent name that makes no keyspace name.
    if (!database->open(settings.name, error)) {
        omb_log(OMB_LOG_ERROR, "init_cassandra_connection", "%s", error.c_str());
        return 1;
    }
    // Set only once the store is open, and together with the actor before the stored topics get
    // their inputs, since inputChanged posts to the actor as soon as connected is true.
    connected = true;
    // The hooks in order: requests that change topics, the value to write to the output, and the
    // reading requests.
    actor = std::make_unique<DatabaseActor>(*database, DatabaseActor::Hooks{
        performNow, [](const TopicDatabase::Value &v) { writeOutput(v.topic, v.type, v.bytes.data(), v.bytes.size()); }, answerQuery});
    if (auto stored = database->topics())
        for (const auto &t : *stored) {
            // An unfit stored name gets no IOs and no table entry, but nothing is deleted from the
            // store.
            if (const char *unfit = unfitTopicName(t.name)) {
                omb_log(OMB_LOG_WARN, "init_cassandra_connection", "stored topic '%s' skipped: %s", t.name.c_str(), unfit);
                continue;
            }
            table.set(t.name, t.type);
            makeIOs(t.name, t.type);
        }
    return std::nullopt;
}

} // namespace

// The order of the steps matters: options, then identity and logging, security and device, then
// the database, the services that depend on it, and last the start on the network. A step that
// returns a status ends the program with it.
int main(int argc, char **argv)
{
    prepareProgram();
    // Set before the options are built and read, so it is the default that --name replaces.
    settings.name = "Topic";
    std::vector<Option> options = commonOptions(settings, {CommonOption::Verbose, CommonOption::Device, CommonOption::Port,
                                                           CommonOption::Name, CommonOption::OmbCert, CommonOption::PublicCerts,
                                                           CommonOption::InteractiveLoop, CommonOption::Log});
    options.push_back(helpOption(print_usage));
    options.push_back(textOption("topics", topicsOption));
    options.push_back(textOption("cassandra", cassandraOption));
    options.push_back(homePathOption("database", databaseFolder));
    // a bad option prints the usage text, and the next one is read
    if (ExitStatus status = parseOptions(argc, argv, options, print_usage, kUsageOnBadOptions))
        return *status;

    setIdentity(settings.name, {"ruvidevi::network", "Topic", "26C89D1194D74597B24863688E7C2FFE", "1.1.0"});
    logVersion();
    omb_set_command_line_from_args(argc, argv);
    startLogging(settings, OMB_LOG_TRACE);
    if (ExitStatus status = enableSecurity(settings))
        return *status;
    if (ExitStatus status = chooseNetworkDevice(settings, print_usage))
        return *status;
    if (ExitStatus status = connectDatabase())
        return *status;
    declareServices();

    if (ExitStatus status = startAgent(settings)) {
        // Ends the actor here, while the database it refers to is still there.
        actor.reset();
        return *status;
    }
    // In the event loop, --topics is applied by a timer once the agent is running, not during
    // startup.
    if (settings.interactiveLoop)
        runTerminalLoop();
    else
        runEventLoop("LOOP_STOPPED received in main app", {{1, 1, applyTopicsOption}});
    // The agent stops before the actor is released, because the callbacks post to the actor
    // without testing for null.
    omb_stop();
    actor.reset();   // "KILL", then waits for the actor to end
    return 0;
}
