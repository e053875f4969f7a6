// Splits: the values of one output shared out among worker agents, one value per worker, by
// credit. Worker side: split elements in the mapping, hellos, readies and goodbyes. Splitter
// side: one splitter per local agent and output with workers, its queue and the credits.
#include "omb_private.h"
#include "zre_node.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// While set, this hook takes the place of the channel whisper, and no network node is needed.
split_whisper_fn *s_whisper_hook = nullptr;

// Sends a whisper with the model mutex released; the caller holds it and holds it again after.
// A message that reaches no agent is dropped.
void s_whisper_unlocked(const char *target, zmsg_t **msg)
{
    // Copied before the unlock, because target may point into a worker or agent record that
    // another thread can free once the mutex is released.
    std::string to = target;
    model_read_write_unlock(__func__, __LINE__);
    if (s_whisper_hook)
        s_whisper_hook(to.c_str(), msg);
    else if (network_node())
        omb_channel_whisper_zmsg(to.c_str(), msg);
    zmsg_destroy(msg);
    model_read_write_lock(__func__, __LINE__);
}

// The frames are read back by position, so a null text is sent as an empty frame rather than
// skipped, which would shift the later ones.
zmsg_t *s_message(const char *title, std::initializer_list<const char *> frames)
{
    zmsg_t *msg = zmsg_new();
    omb_ASSERT_ALLOC(msg);
    zmsg_addstr(msg, title);
    for (const char *f : frames)
        zmsg_addstr(msg, f ? f : "");
    return msg;
}

// Reads the frames of a message in order; texts need not end with a NUL.
class Frames {
public:
    explicit Frames(zmsg_t *msg) : msg_(msg) {}
    // Returns a frame still owned by the message, or null after the last one. The position is the
    // message's own cursor, so two readers on one message would disturb each other.
    zframe_t *next()
    {
        zframe_t *frame = first_ ? zmsg_first(msg_) : zmsg_next(msg_);
        first_ = false;
        return frame;
    }
    bool text(std::string &text)
    {
        zframe_t *frame = next();
        if (!frame)
            return false;
        const char *bytes = reinterpret_cast<const char *>(zframe_data(frame));
        size_t size = zframe_size(frame);
        // The frame size bounds the search for a NUL. The 4 bytes "abc" plus NUL and the 3 bytes
        // "abc" both give "abc", and an empty frame gives an empty text and still returns true.
        text.assign(bytes ? bytes : "", bytes ? strnlen(bytes, size) : 0);
        return true;
    }

private:
    zmsg_t *msg_;
    bool first_ = true;
};

// Returns null for an unknown uuid as well as for an agent found in the table that is no longer
// alive.
ombagent_t *s_active_agent(omb_core_context *context, const char *uuid)
{
    if (!context || !context->agents || !uuid)
        return nullptr;
    auto *agent = static_cast<ombagent_t *>(zhash_lookup(context->agents, uuid));
    return agent_alive(agent) ? agent : nullptr;
}

// Moves the cursor of the context's splitter list, so a loop over that list cannot call this and
// then go on with zlist_next.
omb_splitter_t *s_first_splitter(omb_core_context *context, const char *agent_uuid,
                                 const char *output)
{
    for (void *s = zlist_first(context->splitters); s; s = zlist_next(context->splitters)) {
        auto *splitter = static_cast<omb_splitter_t *>(s);
        if (streq(splitter->agent_uuid, agent_uuid) && streq(splitter->output_name, output))
            return splitter;
    }
    return nullptr;
}

// The worker owns copies of both names, released by s_free_worker. uses is a parameter because a
// worker joining others does not start from zero.
omb_worker_t *s_new_worker(const char *worker_uuid, const char *input, int credit, int uses)
{
    auto *worker = static_cast<omb_worker_t *>(calloc(1, sizeof(omb_worker_t)));
    omb_ASSERT_ALLOC(worker);
    worker->worker_uuid = s_strdup(worker_uuid);
    worker->input_name = s_strdup(input);
    worker->credit = credit;
    worker->uses = uses;
    return worker;
}

void s_free_worker(omb_worker_t **worker)
{
    s_free_string(&(*worker)->worker_uuid);
    s_free_string(&(*worker)->input_name);
    free(*worker);
    *worker = nullptr;
}

// Strings and data blocks are the only values held on the heap. value_type decides which union
// member is freed, so it must not change after the value is stored.
void s_free_work(omb_queued_work_t **work)
{
    if ((*work)->value_type == OMB_STRING_T)
        free((*work)->value.s);
    else if ((*work)->value_type == OMB_DATA_T)
        free((*work)->value.data);
    free(*work);
    *work = nullptr;
}

// The sum is made in 64 bits and then clamped, so INT_MAX plus 1 stays INT_MAX. Credits come from
// messages of other agents and could otherwise overflow.
int s_add_saturated(int a, int b)
{
    long long sum = (long long)a + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : (int)sum;
}

// The value frame of a queued work.
void s_add_value_frame(zmsg_t *msg, const omb_queued_work_t *work)
{
    // Numbers go out as the raw bytes of this machine, and a string includes its closing NUL, so
    // "abc" takes 4 bytes.
    switch (work->value_type) {
    case OMB_INTEGER_T: zmsg_addmem(msg, &work->value.i, sizeof(int)); break;
    case OMB_DOUBLE_T: zmsg_addmem(msg, &work->value.d, sizeof(double)); break;
    case OMB_STRING_T:
        if (work->value.s)
            zmsg_addmem(msg, work->value.s, strlen(work->value.s) + 1);
        else
            zmsg_addmem(msg, nullptr, 0);
        break;
    case OMB_BOOL_T: {
        unsigned char byte = model_bool_byte(&work->value);
        zmsg_addmem(msg, &byte, 1);
        break;
    }
    case OMB_DATA_T: zmsg_addmem(msg, work->value.data, work->value.data ? work->value_size : 0); break;
    // A value without content still gets an empty frame, because the receiver expects a value
    // frame right after the type.
    default: zmsg_addmem(msg, nullptr, 0); break;
    }
}

// Needs the model mutex held, since it reads the agent tables. It gives up silently when there is
// no node, the agent is not active or has no channel, or the worker is not in the remote table.
void s_trace_shout(omb_core_context *context, const char *agent_uuid, const char *output,
                   const char *worker_uuid, const char *input)
{
    ombzre::Node *node = network_node();
    if (!node)
        return;
    ombagent_t *agent = s_active_agent(context, agent_uuid);
    auto *remote = static_cast<omb_remote_agent_t *>(zhash_lookup(context->remote_agents, worker_uuid));
    if (!agent || !agent->omb_channel || !remote)
        return;
    const char *name = agent->definition && agent->definition->name ? agent->definition->name : "";
    const char *worker_name =
        remote->definition && remote->definition->name ? remote->definition->name : "";
    // For an agent A with output out and a worker B with input in, the text reads "SPLIT
    // A(uuid).out to B(uuid).in".
    char *text = zsys_sprintf("SPLIT %s(%s).%s to %s(%s).%s", name, agent_uuid, output,
                              worker_name, worker_uuid, input);
    omb_ASSERT_ALLOC(text);
    s_lock_zyre_peer(__func__, __LINE__);
    node->shoutString(agent->omb_channel, text);
    s_unlock_zyre_peer(__func__, __LINE__);
    zstr_free(&text);
}

// One send attempt: at most one queued value of (agent, output) goes to the worker with the
// most credit. Model mutex held; released around the whisper.
void s_trigger_send(omb_core_context *context, const char *agent_uuid, const char *output)
{
    omb_splitter_t *splitter = s_first_splitter(context, agent_uuid, output);
    if (!splitter)
        return;
    omb_worker_t *chosen = nullptr;
    for (void *w = zlist_first(splitter->workers); w; w = zlist_next(splitter->workers)) {
        auto *worker = static_cast<omb_worker_t *>(w);
        // Highest credit wins, then fewest uses, then the earlier place in the list. With
        // credit/uses of 2/5, 2/3 and 1/0 the second worker is chosen.
        if (!chosen || worker->credit > chosen->credit ||
            (worker->credit == chosen->credit && worker->uses < chosen->uses))
            chosen = worker;
    }
    // Credit can be zero or below, in which case the values stay queued until a worker reports
    // ready or a new hello adds credit.
    if (!chosen || chosen->credit <= 0 || zlist_size(splitter->queued_works) == 0)
        return;
    // Values are appended at the back and popped from the front, so they leave in the order they
    // were written.
    auto *work = static_cast<omb_queued_work_t *>(zlist_pop(splitter->queued_works));
    char type_text[16];
    snprintf(type_text, sizeof(type_text), "%d", (int)work->value_type);
    zmsg_t *msg = s_message("SPLITTER_WORK",
                            {splitter->agent_uuid, chosen->input_name, splitter->output_name, type_text});
    s_add_value_frame(msg, work);
    // The frames hold their own copy of the value, so the queued work can go before the message is
    // sent.
    s_free_work(&work);
    // Uses and credit are updated before the whisper releases the mutex. Otherwise another thread
    // could make its own attempt in between and spend the same credit again.
    chosen->uses = s_add_saturated(chosen->uses, 1);
    chosen->credit -= 1;
    // Copies for the whisper below: while the mutex is released the splitter and the worker may be
    // removed, so neither is touched after that point.
    std::string worker_uuid = chosen->worker_uuid;
    std::string input = chosen->input_name;
    std::string out = splitter->output_name;
    std::string owner = splitter->agent_uuid;
    s_trace_shout(context, owner.c_str(), out.c_str(), worker_uuid.c_str(), input.c_str());
    s_whisper_unlocked(worker_uuid.c_str(), &msg);
}

// Adds credit to a worker of (agent, output), creating the worker and its splitter if asked,
// then makes one send attempt.
void s_add_credit_to_worker(omb_core_context *context, const char *agent_uuid, const char *output,
                            const char *worker_uuid, const char *input, int credit, bool create)
{
    bool matched = false;
    for (void *s = zlist_first(context->splitters); s; s = zlist_next(context->splitters)) {
        auto *splitter = static_cast<omb_splitter_t *>(s);
        if (!streq(splitter->agent_uuid, agent_uuid) || !streq(splitter->output_name, output))
            continue;
        matched = true;
        bool found = false;
        int most_uses = 0;
        // The loop goes on after a match, because most_uses has to cover every worker of the
        // splitter in case a new one is added.
        for (void *w = zlist_first(splitter->workers); w; w = zlist_next(splitter->workers)) {
            auto *worker = static_cast<omb_worker_t *>(w);
            if (worker->uses > most_uses)
                most_uses = worker->uses;
            if (streq(worker->worker_uuid, worker_uuid) && streq(worker->input_name, input)) {
                worker->credit = s_add_saturated(worker->credit, credit);
                found = true;
            }
        }
        // A newcomer starts at the highest use count, not at zero, or it would win each tie on
        // credit until it caught up. Next to workers with 40 and 42 uses it starts at 42.
        if (!found && create)
            zlist_append(splitter->workers, s_new_worker(worker_uuid, input, credit, most_uses));
    }
    if (!matched && create) {
        auto *splitter = static_cast<omb_splitter_t *>(calloc(1, sizeof(omb_splitter_t)));
        omb_ASSERT_ALLOC(splitter);
        splitter->agent_uuid = s_strdup(agent_uuid);
        splitter->output_name = s_strdup(output);
        splitter->workers = zlist_new();
        splitter->queued_works = zlist_new();
        omb_ASSERT_ALLOC(splitter->workers);
        omb_ASSERT_ALLOC(splitter->queued_works);
        zlist_append(splitter->workers, s_new_worker(worker_uuid, input, credit, 0));
        zlist_append(context->splitters, splitter);
        // Registered once there is a splitter to free. The hook takes the model mutex itself,
        // while this function runs with it already held.
        core_add_context_stop_hook(split_free_all_splitters_LOCKED);
    }
    // The attempt is made even if no worker matched, and it sends one value at most. A hello with
    // credit 3 while five values wait sends one, and the others leave on later attempts.
    s_trigger_send(context, agent_uuid, output);
}

// The remote agents named `name` (their uuids); model mutex held.
std::vector<std::string> s_remote_agents_named(const char *name)
{
    std::vector<std::string> uuids;
    if (!core_context->remote_agents)
        return uuids;
    zhash_t *table = core_context->remote_agents;
    for (void *r = zhash_first(table); r; r = zhash_next(table)) {
        auto *remote = static_cast<omb_remote_agent_t *>(r);
        if (remote->definition && remote->definition->name &&
            streq(remote->definition->name, name))
            uuids.push_back(remote->uuid);
    }
    return uuids;
}

// Removes the split element of this id and says goodbye to its agent; model mutex held (and
// released around the whisper).
omb_result_t s_remove_split_element(ombagent_t *agent, uint64_t id)
{
    omb_split_element_t *element = mapping_find_element(agent->mapping->split_elements, id);
    if (!element)
        return OMB_FAILURE;
    zlist_remove(agent->mapping->split_elements, element);
    // The mapping is made consistent and flagged for sending before the first whisper, so a thread
    // that gets the mutex in between sees the element already gone.
    mapping_update_json(agent->mapping);
    agent->network_need_to_send_mapping_update = true;
    // Built while the element and the agent can still be read. The element is freed just below,
    // and the agent is not used again once a whisper has released the mutex.
    zmsg_t *msg = s_message("WORKER_GOODBYE", {agent->uuid, element->from_input, element->to_output});
    std::string to_agent = element->to_agent;
    split_free_split_element(&element);
    for (const std::string &remote : s_remote_agents_named(to_agent.c_str())) {
        // Each whisper destroys the message it is given, so every recipient gets its own duplicate
        // and the original is destroyed after the loop.
        zmsg_t *copy = zmsg_dup(msg);
        omb_ASSERT_ALLOC(copy);
        s_whisper_unlocked(remote.c_str(), &copy);
    }
    zmsg_destroy(&msg);
    return OMB_SUCCESS;
}

void s_forget_remote_agent(omb_remote_agent_t *remote)
{
    // The null input means all inputs, so each worker entry of this agent goes, along with any
    // splitter left without workers.
    if (remote && remote->uuid)
        split_remove_worker(core_context, remote->uuid, nullptr);
}

} // namespace

// ---- internal interface ----------------------------------------------------------------------

split_whisper_fn *split_set_whisper_hook(split_whisper_fn *hook)
{
    split_whisper_fn *previous = s_whisper_hook;
    s_whisper_hook = hook;
    return previous;
}

// The three names are copied up to their length limits, so the caller keeps its own. The id is not
// set here; ombagent_split_add passes it to mapping_append_element.
omb_split_element_t *split_create_split_element(const char *input, const char *agent_name,
                                                const char *output)
{
    omb_REQUIRE(input);
    omb_REQUIRE(agent_name);
    omb_REQUIRE(output);
    auto *element = static_cast<omb_split_element_t *>(calloc(1, sizeof(omb_split_element_t)));
    omb_ASSERT_ALLOC(element);
    element->from_input = s_strndup(input, OMB_MAX_IO_NAME_LENGTH);
    element->to_agent = s_strndup(agent_name, OMB_MAX_AGENT_NAME_LENGTH);
    element->to_output = s_strndup(output, OMB_MAX_IO_NAME_LENGTH);
    return element;
}

void split_free_split_element(omb_split_element_t **element)
{
    mapping_free_mapping_element(element);
}

// Drops the queued values without sending them. The splitter must already be off the context's
// list, as the callers ensure by popping or removing it first; otherwise the list would keep a
// dangling pointer.
void split_free_splitter(omb_splitter_t **splitter)
{
    omb_REQUIRE(splitter);
    if (!*splitter)
        return;
    omb_splitter_t *s = *splitter;
    while (zlist_size(s->workers) > 0) {
        auto *worker = static_cast<omb_worker_t *>(zlist_pop(s->workers));
        s_free_worker(&worker);
    }
    zlist_destroy(&s->workers);
    while (zlist_size(s->queued_works) > 0) {
        auto *work = static_cast<omb_queued_work_t *>(zlist_pop(s->queued_works));
        s_free_work(&work);
    }
    zlist_destroy(&s->queued_works);
    s_free_string(&s->agent_uuid);
    s_free_string(&s->output_name);
    free(s);
    *splitter = nullptr;
}

void split_free_all_splitters_LOCKED(void)
{
    model_read_write_lock(__func__, __LINE__);
    // The list itself is kept, merely emptied. Each splitter is popped before it is freed, so the
    // list does not hold a freed pointer at any step.
    if (core_context && core_context->splitters)
        while (zlist_size(core_context->splitters) > 0) {
            auto *splitter = static_cast<omb_splitter_t *>(zlist_pop(core_context->splitters));
            split_free_splitter(&splitter);
        }
    model_read_write_unlock(__func__, __LINE__);
}

// The model mutex must be held. With a null input every entry of the worker goes; with an input
// name just the entries for that input do.
void split_remove_worker(omb_core_context *context, const char *worker_uuid, const char *input)
{
    if (!context || !context->splitters || !worker_uuid)
        return;
    std::vector<omb_splitter_t *> emptied;
    for (void *s = zlist_first(context->splitters); s; s = zlist_next(context->splitters)) {
        auto *splitter = static_cast<omb_splitter_t *>(s);
        // Matches are collected first and removed afterwards, because removing from a zlist in the
        // middle of a walk would upset its cursor. The splitters in emptied are handled the same
        // way.
        std::vector<omb_worker_t *> gone;
        for (void *w = zlist_first(splitter->workers); w; w = zlist_next(splitter->workers)) {
            auto *worker = static_cast<omb_worker_t *>(w);
            if (streq(worker->worker_uuid, worker_uuid) && (!input || streq(worker->input_name, input)))
                gone.push_back(worker);
        }
        for (omb_worker_t *worker : gone) {
            zlist_remove(splitter->workers, worker);
            s_free_worker(&worker);
        }
        // A splitter without workers is removed together with the values still in its queue. Later
        // values of that output are then not queued until a new hello creates a splitter.
        if (zlist_size(splitter->workers) == 0)
            emptied.push_back(splitter);
    }
    for (omb_splitter_t *splitter : emptied) {
        zlist_remove(context->splitters, splitter);
        split_free_splitter(&splitter);
    }
}

// Queues a copy of the output's current value and tries to send. The model mutex must be held on
// entry and is held again on return, but may be released in between, so the caller must not rely
// on older record pointers.
void split_add_work_to_queue(omb_core_context *context, const char *agent_uuid, omb_io_t *output)
{
    if (!context || !context->splitters || !agent_uuid || !output || !output->name ||
        zlist_size(context->splitters) == 0)
        return;
    // Copied because both texts may belong to records that disappear while a whisper has the mutex
    // released.
    std::string uuid = agent_uuid, name = output->name;
    bool released = false;
    // A snapshot of the pointers is walked instead of the list, since s_trigger_send moves the
    // list's cursor and the list may change during a whisper.
    std::vector<omb_splitter_t *> copy;
    for (void *s = zlist_first(context->splitters); s; s = zlist_next(context->splitters))
        copy.push_back(static_cast<omb_splitter_t *>(s));
    for (omb_splitter_t *candidate : copy) {
        // A whisper of an earlier attempt released the mutex: the splitter may be gone.
        bool alive = false;
        // Only the address is compared here, so a freed candidate is not read before it is known
        // to be in the list.
        for (void *s = zlist_first(context->splitters); s && !alive; s = zlist_next(context->splitters))
            alive = s == candidate;
        if (alive && streq(candidate->agent_uuid, uuid.c_str()) &&
            streq(candidate->output_name, name.c_str())) {
            // Looked up again: the caller's record may be gone once a whisper released the mutex.
            omb_io_t *io = model_find_io_by_name(s_active_agent(context, uuid.c_str()), name.c_str(),
                                                 OMB_OUTPUT_T);
            // The caller's record serves as a fallback just in the first round, before any whisper
            // can have released the mutex.
            if (!io && !released)
                io = output;
            if (!io)
                continue;
            // One value is dropped for the one about to be added, so a full queue stays at its
            // limit and keeps the newest values.
            if (zlist_size(candidate->queued_works) >= OMB_SPLIT_QUEUE_LIMIT) {
                auto *oldest = static_cast<omb_queued_work_t *>(zlist_pop(candidate->queued_works));
                s_free_work(&oldest);
                // Logged at the first drop, then every thousandth, not at every value.
                if (++candidate->dropped % 1000 == 1)
                    omb_log(OMB_LOG_WARN, __func__,
                            "queue of output %s is full (%d values): its oldest value is dropped "
                            "(%zu dropped so far)",
                            name.c_str(), OMB_SPLIT_QUEUE_LIMIT, candidate->dropped);
            }
            auto *work = static_cast<omb_queued_work_t *>(calloc(1, sizeof(omb_queued_work_t)));
            omb_ASSERT_ALLOC(work);
            work->value_type = io->value_type;
            work->value_size = io->value_size;
            switch (io->value_type) {
            case OMB_STRING_T:
                work->value.s = s_strdup(io->value.s);
                // The size counts the closing NUL, so "abc" gives 4, while a null string gives 0.
                work->value_size = io->value.s ? strlen(io->value.s) + 1 : 0;
                break;
            case OMB_DATA_T:
                // The block is copied because the output may be overwritten while the value waits.
                // Null or empty data is queued with size 0.
                if (io->value.data && io->value_size > 0) {
                    work->value.data = malloc(io->value_size);
                    omb_ASSERT_ALLOC(work->value.data);
                    memcpy(work->value.data, io->value.data, io->value_size);
                } else
                    work->value_size = 0;
                break;
            // An impulsion has no content, yet the entry is still queued, since its arrival is the
            // information.
            case OMB_IMPULSION_T: work->value_size = 0; break;
            // Integers, doubles and booleans live inside the union, so copying it whole is enough
            // and leaves nothing on the heap.
            default: memcpy(&work->value, &io->value, sizeof(work->value)); break;
            }
            zlist_append(candidate->queued_works, work);
        }
        // Runs for non-matching splitters too, so one call can make several attempts for this
        // output: with three splitters in the context, up to three queued values may leave.
        s_trigger_send(context, uuid.c_str(), name.c_str());
        // Set whether or not a whisper took place, because s_trigger_send does not report it. From
        // here the caller's output is treated as possibly gone.
        released = true;
    }
}

namespace {

// Reads leading digits and clamps to the int range: "12abc" gives 12, "3000000000" gives INT_MAX,
// and text without a number gives 0.
int s_parse_int(const std::string &text)
{
    errno = 0;
    char *end = nullptr;
    long value = strtol(text.c_str(), &end, 10);
    if (end == text.c_str())
        return 0;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}

} // namespace

// Expects the title frame to be already taken off and the model mutex to be held, as a send
// attempt may release it. True means the message was well formed, not that it changed anything: a
// hello for an output that does not exist also returns true.
bool split_message_from_worker(const char *title, zmsg_t *msg, omb_core_context *context)
{
    if (!title || !msg || !context)
        return false;
    Frames f(msg);
    std::string worker_uuid, input, output, credit_text, splitter_uuid;
    if (!f.text(worker_uuid)) {
        omb_log(OMB_LOG_ERROR, __func__, "no valid worker uuid in message %s from worker : rejecting",
                title);
        return false;
    }
    if (!f.text(input)) {
        omb_log(OMB_LOG_ERROR, __func__,
                "no valid input name in message %s from worker %s : rejecting", title,
                worker_uuid.c_str());
        return false;
    }
    if (!f.text(output)) {
        omb_log(OMB_LOG_ERROR, __func__,
                "no valid output name in message %s from worker %s : rejecting", title,
                worker_uuid.c_str());
        return false;
    }
    if (streq(title, "WORKER_HELLO")) {
        if (!f.text(credit_text) || !f.text(splitter_uuid)) {
            omb_log(OMB_LOG_ERROR, __func__,
                    "no valid splitter uuid in message %s from worker %s : rejecting", title,
                    worker_uuid.c_str());
            return false;
        }
        ombagent_t *agent = s_active_agent(context, splitter_uuid.c_str());
        if (!agent) {
            omb_log(OMB_LOG_ERROR, __func__, "%s is not a known UUID for our agents",
                    splitter_uuid.c_str());
            return false;
        }
        // Checked first so that no splitter is created for an output the agent does not have. A
        // repeated hello adds to the same worker, so credit 3 plus another 3 gives 6.
        if (model_find_io_by_name(agent, output.c_str(), OMB_OUTPUT_T))
            s_add_credit_to_worker(context, splitter_uuid.c_str(), output.c_str(),
                                   worker_uuid.c_str(), input.c_str(), s_parse_int(credit_text),
                                   true);
    } else if (streq(title, "WORKER_READY")) {
        if (!f.text(splitter_uuid)) {
            omb_log(OMB_LOG_ERROR, __func__,
                    "no valid splitter uuid in message %s from worker %s : rejecting", title,
                    worker_uuid.c_str());
            return false;
        }
        ombagent_t *agent = s_active_agent(context, splitter_uuid.c_str());
        // Gives back one credit without creating anything, so a late ready from a worker already
        // removed does not bring it back. Unlike a hello, a ready for an unknown agent is ignored
        // without an error.
        if (agent && model_find_io_by_name(agent, output.c_str(), OMB_OUTPUT_T))
            s_add_credit_to_worker(context, splitter_uuid.c_str(), output.c_str(),
                                   worker_uuid.c_str(), input.c_str(), 1, false);
    } else if (streq(title, "WORKER_GOODBYE"))
        split_remove_worker(context, worker_uuid.c_str(), input.c_str());
    return true;
}

// Reads splitter uuid, input, output, value type, value and worker uuid, in that order, with the
// title already taken off. The model mutex must be held; it is released during the callbacks and
// the reply.
bool split_message_from_splitter(zmsg_t *msg, omb_core_context *context)
{
    if (!msg || !context)
        return false;
    Frames f(msg);
    std::string splitter_uuid, input, output, type_text, worker_uuid;
    if (!f.text(splitter_uuid)) {
        omb_log(OMB_LOG_ERROR, __func__,
                "no valid splitter uuid in work message from splitter : rejecting");
        return false;
    }
    const char *from = splitter_uuid.c_str();
    if (!f.text(input)) {
        omb_log(OMB_LOG_ERROR, __func__,
                "no valid input name in work message from splitter %s : rejecting", from);
        return false;
    }
    if (!f.text(output)) {
        omb_log(OMB_LOG_ERROR, __func__,
                "no valid output name in work message from splitter %s : rejecting", from);
        return false;
    }
    if (!f.text(type_text)) {
        omb_log(OMB_LOG_ERROR, __func__,
                "no valid value type in work message from splitter %s : rejecting", from);
        return false;
    }
    int type = s_parse_int(type_text);
    // Rejected before the cast to the enum below, so the later code handles declared value types.
    if (type < OMB_INTEGER_T || type > OMB_DATA_T) {
        omb_log(OMB_LOG_ERROR, __func__,
                "input type is not valid (%d) in received publication : rejecting", type);
        return false;
    }
    zframe_t *value_frame = f.next();
    if (!value_frame) {
        omb_log(OMB_LOG_ERROR, __func__, "value is NULL in received publication : rejecting");
        return false;
    }
    auto value_type = (omb_io_value_type_t)type;
    // Copied before the frames are read further: the value outlives the message reader.
    std::vector<unsigned char> bytes(zframe_data(value_frame),
                                     zframe_data(value_frame) + zframe_size(value_frame));
    if (!f.text(worker_uuid)) {
        omb_log(OMB_LOG_ERROR, __func__,
                "no valid worker uuid in work message from splitter %s : rejecting", from);
        return false;
    }
    ombagent_t *agent = s_active_agent(context, worker_uuid.c_str());
    if (agent && model_find_io_by_name(agent, input.c_str(), OMB_INPUT_T)) {
        omb_io_t *io;
        if (value_type == OMB_STRING_T) {
            // The frame may lack a closing NUL, so the text is bounded by the frame size and
            // rebuilt. Three bytes "abc" are written with size 4, and an empty frame becomes an
            // empty string of size 1.
            std::string text(reinterpret_cast<const char *>(bytes.data()),
                             strnlen(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
            io = model_write(agent, input.c_str(), OMB_INPUT_T, value_type,
                             const_cast<char *>(text.c_str()), text.size() + 1);
        } else if (value_type == OMB_IMPULSION_T || bytes.empty())
            io = model_write(agent, input.c_str(), OMB_INPUT_T, value_type, nullptr, 0);
        else
            io = model_write(agent, input.c_str(), OMB_INPUT_T, value_type, bytes.data(),
                             bytes.size());
        if (io) {
            // User callbacks run without the mutex, and the model may change meanwhile. What
            // follows uses just the local strings, not agent or io.
            model_read_write_unlock(__func__, __LINE__);
            model_LOCKED_handle_io_callbacks(agent, io);
            model_read_write_lock(__func__, __LINE__);
        }
    }
    // Sent after the callbacks have returned, so a worker's credit limits how many values it has
    // in hand: with credit 3, a sent value leaves 2 and this reply restores 3. It also goes out
    // when the input was not found, so that the credit is not lost.
    zmsg_t *ready = s_message("WORKER_READY", {worker_uuid.c_str(), input.c_str(), output.c_str()});
    s_whisper_unlocked(splitter_uuid.c_str(), &ready);
    return true;
}

// Returns -1 for a title that is not about splits, so the caller can try other handlers, 1 for an
// accepted message and 0 for a rejected one.
int split_handle_whisper(const char *title, zmsg_t *msg, const char *, const char *)
{
    if (!title)
        return -1;
    if (streq(title, "SPLITTER_WORK"))
        return split_message_from_splitter(msg, core_context) ? 1 : 0;
    if (streq(title, "WORKER_HELLO") || streq(title, "WORKER_READY") ||
        streq(title, "WORKER_GOODBYE"))
        return split_message_from_worker(title, msg, core_context) ? 1 : 0;
    return -1;
}

void split_install_network_hooks(void)
{
    network_set_split_worker_forgetter(s_forget_remote_agent);
}

// ---- public interface ------------------------------------------------------------------------

uint64_t ombagent_split_add(ombagent_t *agent, const char *from_our_input, const char *to_agent,
                            const char *with_output)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return 0;
    omb_REQUIRE(from_our_input);
    omb_REQUIRE(to_agent);
    omb_REQUIRE(with_output);
    // On success this returns with the model mutex held, so each later return has to unlock it. On
    // failure there is nothing to unlock.
    if (!mapping_lock_for_element(agent, __func__, from_our_input, to_agent, with_output))
        return 0;
    omb_REQUIRE(agent->mapping);
    // The id is derived from the three names, so the same combination finds the existing element.
    // A duplicate returns that id and sends no second hello, which would add credit again.
    uint64_t id = mapping_element_id(from_our_input, to_agent, with_output);
    if (mapping_find_element(agent->mapping->split_elements, id)) {
        omb_LOG_WARN(agent, "split combination %s->%s.%s already exists and will not be duplicated",
                     from_our_input, to_agent, with_output);
        model_read_write_unlock(__func__, __LINE__);
        return id;
    }
    mapping_append_element(agent, agent->mapping->split_elements,
                           split_create_split_element(from_our_input, to_agent, with_output), id);
    // Copied because each whisper releases the mutex and the agent could be freed meanwhile. The
    // agent is not read after this line.
    std::string uuid = agent->uuid;
    for (const std::string &remote : s_remote_agents_named(to_agent)) {
        // The last text is the worker's starting credit: the splitter may have three values on
        // their way to it before a ready comes back.
        zmsg_t *hello = s_message("WORKER_HELLO", {uuid.c_str(), from_our_input, with_output, "3"});
        s_whisper_unlocked(remote.c_str(), &hello);
    }
    model_read_write_unlock(__func__, __LINE__);
    return id;
}

omb_result_t ombagent_split_remove_with_id(ombagent_t *agent, uint64_t id)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    // Zero is what ombagent_split_add returns on failure, so it is not accepted as an id.
    omb_REQUIRE(id > 0);
    model_read_write_lock(__func__, __LINE__);
    // The uuid is tested again because the agent may have changed between the first test and
    // getting the mutex.
    if (!agent->uuid || !agent->mapping) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    omb_result_t result = s_remove_split_element(agent, id);
    // Reading the agent here is possible because a failed removal returns before any whisper, so
    // the mutex was not released.
    if (result != OMB_SUCCESS)
        omb_LOG_ERROR(agent, "id %llu is not part of the current split", (unsigned long long)id);
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

omb_result_t ombagent_split_remove_with_name(ombagent_t *agent, const char *from_our_input,
                                             const char *to_agent, const char *with_output)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(from_our_input);
    omb_REQUIRE(to_agent);
    omb_REQUIRE(with_output);
    if (!mapping_lock_for_element(agent, __func__, from_our_input, to_agent, with_output))
        return OMB_FAILURE;
    if (!agent->mapping) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    omb_result_t result =
        s_remove_split_element(agent, mapping_element_id(from_our_input, to_agent, with_output));
    if (result != OMB_SUCCESS)
        omb_LOG_ERROR(agent, "split combination %s->%s.%s does NOT exist", from_our_input,
                      to_agent, with_output);
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

size_t ombagent_split_count(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    // The member pointer tells the shared counting function which list of the mapping to count.
    return mapping_count_elements(agent, &omb_mapping_t::split_elements);
}

uint64_t omb_split_add(const char *from_our_input, const char *to_agent, const char *with_output)
{
    // Comes before core_agent is read, since the argument must be the agent as it stands after
    // initialisation. The other functions for the global agent keep the same order.
    core_init_agent();
    return ombagent_split_add(core_agent, from_our_input, to_agent, with_output);
}

omb_result_t omb_split_remove_with_id(uint64_t id)
{
    core_init_agent();
    // The id is looked up in the global agent's mapping, so an id obtained for another agent is
    // found here just when the global agent has the same combination.
    return ombagent_split_remove_with_id(core_agent, id);
}

omb_result_t omb_split_remove_with_name(const char *from_our_input, const char *to_agent,
                                        const char *with_output)
{
    core_init_agent();
    return ombagent_split_remove_with_name(core_agent, from_our_input, to_agent, with_output);
}

size_t omb_split_count(void)
{
    core_init_agent();
    return ombagent_split_count(core_agent);
}
