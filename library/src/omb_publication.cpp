// Output publication and subscription: outputs published on the PUB sockets, delivered to the
// other agents of this process through the network thread, subscriptions made from mappings,
// the outputs request sent to newly mapped agents, delivery of received values to mapped inputs.
#include "omb_private.h"

#include "zre_node.h"

#include <zmq.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <sys/time.h>
#include <time.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kUuidLength = 32;
constexpr size_t kMaxTopic = 1056;
// Text and data values from this size on are shared instead of copied: an output's buffer with
// the sockets that send it, a received message with the inputs it is written to.
constexpr size_t kShareFrom = 1024;

// The frames of a received message, read in place and taken in order; a frame that is not there
// is null. When the frames are those of ZeroMQ messages, `messages` holds them in the same order.
class FrameCursor
{
public:
    FrameCursor(const std::string_view *frames, size_t count, zmq_msg_t *messages = nullptr)
        : begin_(frames), at_(frames), end_(frames + count), messages_(messages)
    {
    }
    const std::string_view *next() { return at_ < end_ ? at_++ : nullptr; }
    bool empty() const { return at_ == end_; }
    // The message holding a frame that `next` returned; null without messages.
    zmq_msg_t *message_of(const std::string_view *frame) const
    {
        return messages_ && frame ? &messages_[frame - begin_] : nullptr;
    }

private:
    const std::string_view *begin_, *at_, *end_;
    zmq_msg_t *messages_;
};

// The frames of a message as views (the message keeps them).
std::vector<std::string_view> s_frame_views(zmsg_t *msg)
{
    std::vector<std::string_view> views;
    views.reserve(zmsg_size(msg));
    for (zframe_t *frame = zmsg_first(msg); frame; frame = zmsg_next(msg))
        views.emplace_back(reinterpret_cast<const char *>(zframe_data(frame)), zframe_size(frame));
    return views;
}

// ---- in-process deliveries ---------------------------------------------------------------------
// A writer holds the model mutex while it publishes, and the network thread needs that mutex to
// handle what arrives on its pipe: a writer blocked on a full pipe would never be released. So
// the deliveries wait in this queue (its mutex is a leaf lock) and the pipe only carries a
// "HANDLE_PUBLICATION" wake-up, sent without waiting; one wake-up is outstanding at a time.
std::mutex s_queue_mutex;
std::deque<zmsg_t *> s_queue;
bool s_wake_pending = false;

// Pipe-stack monitoring (debug aid).
bool s_monitor_pipe_stack = false;
int s_pipe_stack = 0;
int s_pipe_stack_max = 0;

int64_t s_wall_clock_us()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (int64_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

std::string s_name_of(const ombagent_t *agent)
{
    return agent && agent->definition && agent->definition->name ? agent->definition->name
                                                                  : OMB_DEFAULT_AGENT_NAME;
}

// The value bytes of an output as published; `byte` holds a bool's.
std::string_view s_value_bytes(const omb_io_t *io, char &byte)
{
    switch (io->value_type) {
    case OMB_INTEGER_T:
        return {reinterpret_cast<const char *>(&io->value.i), sizeof(int)};
    case OMB_DOUBLE_T:
        return {reinterpret_cast<const char *>(&io->value.d), sizeof(double)};
    case OMB_STRING_T:
        return io->value.s ? std::string_view(io->value.s, strlen(io->value.s) + 1)
                           : std::string_view();
    case OMB_BOOL_T:
        byte = (char)model_bool_byte(&io->value);
        return {&byte, 1};
    case OMB_DATA_T:
        return io->value.data && io->value_size
                   ? std::string_view(static_cast<const char *>(io->value.data), io->value_size)
                   : std::string_view();
    default:
        return {};
    }
}

void s_send_wake_locked_queue()
{
    // Called with s_queue_mutex held (and the model mutex, which serialises the program's end
    // of the pipe).
    if (s_wake_pending || !core_context->network_actor)
        return;
    void *socket = zsock_resolve(zactor_sock(core_context->network_actor));
    if (zmq_send(socket, "HANDLE_PUBLICATION", 18, ZMQ_DONTWAIT) == 18)
        s_wake_pending = true;
}

void s_push_inproc(zmsg_t *msg)
{
    std::lock_guard<std::mutex> guard(s_queue_mutex);
    if (s_monitor_pipe_stack) {
        ++s_pipe_stack;
        if (s_pipe_stack > s_pipe_stack_max)
            s_pipe_stack_max = s_pipe_stack;
        printf("+++HANDLE_PUBLICATION - %d (max: %d)\n", s_pipe_stack, s_pipe_stack_max);
    }
    s_queue.push_back(msg);
    s_send_wake_locked_queue();
}

// ---- who maps what in this process --------------------------------------------------------------
// The inputs of this process's agents mapped to each (publisher name, output name), built again
// from the mappings when they or the agents table change. Model mutex held for every use.

struct LocalTarget {
    std::string uuid;
    std::string input;
};
using LocalTargets = std::vector<LocalTarget>;

struct LocalMappings {
    uint64_t generation = 0;
    std::unordered_map<std::string, std::shared_ptr<const LocalTargets>> by_source;
    std::string key; // lookup buffer
    // The last lookup: a flow of values asks for the same output again and again.
    std::string last_key;
    std::shared_ptr<const LocalTargets> last;
};
LocalMappings s_local;

void s_source_key(std::string &key, std::string_view publisher, std::string_view output)
{
    key.assign(publisher);
    key.push_back('\0'); // names hold no NUL
    key.append(output);
}

void s_rebuild_local_mappings()
{
    std::unordered_map<std::string, LocalTargets> built;
    std::string key;
    // Callers may be walking the agents table: its cursor is put back where it was.
    zhash_t *agents = core_context->agents;
    const char *cursor = zhash_cursor(agents);
    const std::string saved = cursor ? cursor : "";
    for (void *a = zhash_first(agents); a; a = zhash_next(agents)) {
        auto *agent = static_cast<ombagent_t *>(a);
        if (!agent->uuid || !agent->mapping || !agent->mapping->map_elements)
            continue;
        for (void *e = zlist_first(agent->mapping->map_elements); e;
             e = zlist_next(agent->mapping->map_elements)) {
            auto *element = static_cast<omb_mapping_element_t *>(e);
            if (!element->to_agent || !element->to_output || !element->from_input)
                continue;
            s_source_key(key, element->to_agent, element->to_output);
            built[key].push_back({agent->uuid, element->from_input});
        }
    }
    if (cursor)
        for (void *a = zhash_first(agents); a && saved != zhash_cursor(agents);)
            a = zhash_next(agents);
    s_local.by_source.clear();
    s_local.last_key.clear();
    s_local.last.reset();
    for (auto &[source, targets] : built)
        s_local.by_source.emplace(source, std::make_shared<const LocalTargets>(std::move(targets)));
}

// The inputs of this process mapped to the output, or null when none is.
std::shared_ptr<const LocalTargets> s_local_targets(std::string_view publisher,
                                                    std::string_view output)
{
    const uint64_t generation = mapping_generation();
    if (s_local.generation != generation) {
        s_rebuild_local_mappings();
        s_local.generation = generation;
    }
    if (s_local.by_source.empty())
        return nullptr;
    s_source_key(s_local.key, publisher, output);
    if (!s_local.last_key.empty() && s_local.key == s_local.last_key)
        return s_local.last;
    auto found = s_local.by_source.find(s_local.key);
    s_local.last_key = s_local.key;
    s_local.last = found == s_local.by_source.end() ? nullptr : found->second;
    return s_local.last;
}

bool s_still_mapped(const LocalTarget &target, std::string_view publisher, std::string_view output)
{
    std::shared_ptr<const LocalTargets> now = s_local_targets(publisher, output);
    if (now)
        for (const LocalTarget &t : *now)
            if (t.uuid == target.uuid && t.input == target.input)
                return true;
    return false;
}

// ---- delivery ------------------------------------------------------------------------------------

// The received bytes in a shared buffer, for a text or data input and a value large enough: the
// message they came in is taken over by the first such input, then shared by the others.
omb_value_buffer *s_shared_bytes(publication_value &value, const omb_io_t *io)
{
    if (value.size < kShareFrom || (io->value_type != OMB_STRING_T && io->value_type != OMB_DATA_T))
        return nullptr;
    if (!value.shared && value.message) {
        value.shared = model_value_buffer_adopt(value.message);
        value.data = model_value_buffer_bytes(value.shared);
        value.message = nullptr;
    }
    return value.shared;
}

// Writes one received value on every mapped input; model mutex held, released around observers
// (then `released` is set).
void s_deliver_value(std::string_view publisher, std::string_view output,
                     publication_value &value, bool &released)
{
    const std::shared_ptr<const LocalTargets> targets = s_local_targets(publisher, output);
    if (!targets)
        return;
    const uint64_t generation = mapping_generation();
    for (const LocalTarget &target : *targets) {
        // Observers ran with the mutex released: what they unmapped gets nothing more.
        if (mapping_generation() != generation && !s_still_mapped(target, publisher, output))
            continue;
        auto *agent =
            static_cast<ombagent_t *>(zhash_lookup(core_context->agents, target.uuid.c_str()));
        if (!agent || !agent->uuid)
            continue;
        omb_io_t *io = model_find_io_by_name(agent, target.input.c_str(), OMB_INPUT_T);
        if (!io) {
            omb_LOG_WARN(agent,
                         "Input %s is missing in our definition but expected in our mapping with "
                         "%.*s.%.*s",
                         target.input.c_str(), (int)publisher.size(), publisher.data(),
                         (int)output.size(), output.data());
            continue;
        }
        agent->rt_current_timestamp = value.timestamp;
        const bool has_bytes = value.size > 0 && value.type != OMB_IMPULSION_T;
        omb_value_buffer *shared = has_bytes ? s_shared_bytes(value, io) : nullptr;
        io = model_write_io(agent, io, OMB_INPUT_T, value.type,
                            has_bytes ? const_cast<char *>(value.data) : nullptr,
                            has_bytes ? value.size : 0, shared);
        // The target list is kept alive by `targets`: its uuid and input name stay valid.
        const bool alive = !io || model_call_io_observers(agent, target.uuid.c_str(), OMB_INPUT_T,
                                                          target.input.c_str(), io, &released);
        if (alive && agent->uuid)
            agent->rt_current_timestamp = OMB_RT_UNSET;
    }
}

// Whether the publishing remote agent is still there (the in-process one always is).
bool s_remote_alive(const char *remote_uuid)
{
    return !remote_uuid || zhash_lookup(core_context->remote_agents, remote_uuid) != nullptr;
}

// ---- sub-message encoding --------------------------------------------------------------------

std::string s_encode_frames(std::string_view first, std::string_view second)
{
    std::string out;
    out.reserve(first.size() + second.size() + 10);
    for (const std::string_view *frame : {&first, &second}) {
        size_t size = frame->size();
        if (size < 255) {
            out.push_back((char)size);
        } else {
            out.push_back((char)255);
            out.push_back((char)((size >> 24) & 0xFF));
            out.push_back((char)((size >> 16) & 0xFF));
            out.push_back((char)((size >> 8) & 0xFF));
            out.push_back((char)(size & 0xFF));
        }
        out += *frame;
    }
    return out;
}

// The two frames of an encoded sub-message (views into `data`); false when the bytes are not
// exactly two frames.
bool s_decode_two_frames(const unsigned char *data, size_t size, std::string_view (&frames)[2])
{
    size_t at = 0, count = 0;
    while (at < size) {
        size_t length = data[at++];
        if (length == 255) {
            if (size - at < 4)
                return false;
            length = ((size_t)data[at] << 24) | ((size_t)data[at + 1] << 16) |
                     ((size_t)data[at + 2] << 8) | (size_t)data[at + 3];
            at += 4;
        }
        if (length > size - at || count == 2)
            return false;
        frames[count++] = std::string_view(reinterpret_cast<const char *>(data + at), length);
        at += length;
    }
    return count == 2;
}

// ---- subscriptions and the outputs request ------------------------------------------------------

int s_outputs_request_timer(zloop_t *, int, void *arg)
{
    auto *remote = static_cast<omb_remote_agent_t *>(arg);
    model_read_write_lock(__func__, __LINE__);
    remote->shall_send_outputs_request = false;
    remote->timer_id = -1;
    if (remote->peer && remote->peer->peer_id && remote->uuid) {
        zmsg_t *msg = zmsg_new();
        omb_ASSERT_ALLOC(msg);
        zmsg_addstr(msg, "GET_CURRENT_OUTPUTS");
        zmsg_addstr(msg, remote->uuid);
        s_lock_zyre_peer(__func__, __LINE__);
        if (ombzre::Node *node = network_node())
            node->whisper(remote->peer->peer_id, &msg);
        s_unlock_zyre_peer(__func__, __LINE__);
        zmsg_destroy(&msg);
    }
    model_read_write_unlock(__func__, __LINE__);
    return 0;
}

bool s_has_subscription(omb_remote_agent_t *remote, const char *topic)
{
    for (void *t = zlist_first(remote->subscriptions); t; t = zlist_next(remote->subscriptions))
        if (streq(static_cast<const char *>(t), topic))
            return true;
    return false;
}

void s_update_subscriptions(ombagent_t *agent, omb_remote_agent_t *remote)
{
    if (!agent || !agent->uuid || !agent->mapping || !agent->mapping->map_elements || !remote ||
        !remote->uuid || !remote->definition)
        return;
    const char *remote_name = remote->definition->name ? remote->definition->name : "";
    for (void *e = zlist_first(agent->mapping->map_elements); e;
         e = zlist_next(agent->mapping->map_elements)) {
        auto *element = static_cast<omb_mapping_element_t *>(e);
        if (!element->to_agent || !element->to_output || !element->from_input)
            continue;
        if (!streq(element->to_agent, remote_name) && !streq(element->to_agent, "*"))
            continue;
        zhash_t *outputs = definition_io_table(remote->definition, OMB_OUTPUT_T);
        zhash_t *inputs = definition_io_table(agent->definition, OMB_INPUT_T);
        if (!outputs || !zhash_lookup(outputs, element->to_output) || !inputs ||
            !zhash_lookup(inputs, element->from_input))
            continue;
        std::string topic = std::string(remote->uuid) + "-" + element->to_output;
        if (topic.size() > kMaxTopic)
            topic.resize(kMaxTopic);
        if (remote->peer && remote->peer->subscriber && remote->subscriptions &&
            !s_has_subscription(remote, topic.c_str())) {
            omb_LOG_DEBUG(agent, "subscribe to agent %s output %s (%s)", remote_name,
                          element->to_output, topic.c_str());
            zsock_set_subscribe(remote->peer->subscriber, topic.c_str());
            zlist_append(remote->subscriptions, (void *)topic.c_str());
        }
        if (agent->network_request_outputs_from_mapped_agents &&
            !remote->shall_send_outputs_request && core_context->loop) {
            remote->shall_send_outputs_request = true;
            remote->timer_id = zloop_timer(core_context->loop, 500, 1, s_outputs_request_timer,
                                           remote);
        }
    }
}

// ---- receiving -----------------------------------------------------------------------------------

void s_handle_received_frames(FrameCursor &frames);

// Reads one publication from a peer's SUB socket without waiting. Its frames (topic, type,
// value) are read where ZeroMQ received them: no copy, no allocation of ours. A message of more
// frames than a publication has goes the general way.
int s_read_publication(zloop_t *, zsock_t *socket, void *)
{
    AdminPeerTextScope peer_text;
    constexpr size_t kFrames = 3;
    void *handle = zsock_resolve(socket);
    zmq_msg_t parts[kFrames];
    zmq_msg_init(&parts[0]);
    if (zmq_msg_recv(&parts[0], handle, ZMQ_DONTWAIT) < 0) {
        zmq_msg_close(&parts[0]);
        return errno == EINTR ? 0 : NETWORK_WATCH_EMPTY;
    }
    // The other frames of a message arrive with its first one.
    size_t count = 1;
    while (count < kFrames && zmq_msg_more(&parts[count - 1])) {
        zmq_msg_init(&parts[count]);
        if (zmq_msg_recv(&parts[count], handle, 0) < 0) {
            zmq_msg_close(&parts[count]);
            break;
        }
        ++count;
    }
    zmsg_t *longer = nullptr;
    if (zmq_msg_more(&parts[count - 1])) {
        longer = zmsg_new();
        omb_ASSERT_ALLOC(longer);
        for (size_t i = 0; i < count; ++i)
            zmsg_addmem(longer, zmq_msg_data(&parts[i]), zmq_msg_size(&parts[i]));
        for (bool more = true; more;) {
            zframe_t *frame = zframe_recv(socket);
            if (!frame)
                break;
            more = zframe_more(frame);
            zmsg_append(longer, &frame);
        }
    }
    model_read_write_lock(__func__, __LINE__);
    if (longer) {
        publication_handle_received(longer);
    } else {
        std::string_view views[kFrames];
        for (size_t i = 0; i < count; ++i)
            views[i] = {static_cast<const char *>(zmq_msg_data(&parts[i])), zmq_msg_size(&parts[i])};
        FrameCursor frames(views, count, parts);
        s_handle_received_frames(frames);
    }
    model_read_write_unlock(__func__, __LINE__);
    zmsg_destroy(&longer);
    for (size_t i = 0; i < count; ++i)
        zmq_msg_close(&parts[i]);
    return 0;
}

void s_handle_inproc(zmsg_t *msg)
{
    model_read_write_lock(__func__, __LINE__);
    size_t pending;
    {
        std::lock_guard<std::mutex> guard(s_queue_mutex);
        s_wake_pending = false;
        pending = s_queue.size();
    }
    // A delivery sent on the pipe by the program itself, in the full form.
    if (msg && zmsg_size(msg) > 0)
        publication_handle_inproc(msg);
    zmsg_destroy(&msg);
    // The deliveries queued before this wake-up; later ones have their own wake-up.
    for (size_t i = 0; i < pending; ++i) {
        zmsg_t *queued = nullptr;
        {
            std::lock_guard<std::mutex> guard(s_queue_mutex);
            if (s_queue.empty())
                break;
            queued = s_queue.front();
            s_queue.pop_front();
            if (s_monitor_pipe_stack) {
                --s_pipe_stack;
                printf("---HANDLE_PUBLICATION - %d (max: %d)\n", s_pipe_stack, s_pipe_stack_max);
            }
        }
        publication_handle_inproc(queued);
        zmsg_destroy(&queued);
    }
    model_read_write_unlock(__func__, __LINE__);
}

void s_publish_hook(ombagent_t *agent, omb_io_t *io) { network_publish_output(agent, io); }

// Publishing may release the mutex (a split's whisper): the outputs are taken from a list of
// their names, each looked up again, and the walk ends when the agent goes.
void s_republish_outputs(ombagent_t *agent)
{
    if (!agent || !agent->uuid || !agent->definition)
        return;
    zhash_t *outputs = definition_io_table(agent->definition, OMB_OUTPUT_T);
    std::vector<std::string> names;
    for (void *o = zhash_first(outputs); o; o = zhash_next(outputs))
        names.emplace_back(zhash_cursor(outputs));
    for (const std::string &name : names) {
        if (!agent->uuid || !agent->context)
            return;
        if (omb_io_t *io = model_find_io_by_name(agent, name.c_str(), OMB_OUTPUT_T))
            network_publish_output(agent, io);
    }
}

} // namespace

// ---- internal interface ------------------------------------------------------------------------

bool publication_value_size_is_valid(omb_io_value_type_t type, size_t size)
{
    switch (type) {
    case OMB_INTEGER_T:
        return size == sizeof(int);
    case OMB_DOUBLE_T:
        return size == sizeof(double);
    case OMB_BOOL_T:
        return size == 1;
    case OMB_STRING_T:
    case OMB_IMPULSION_T:
    case OMB_DATA_T:
        return true;
    default:
        return false;
    }
}

namespace {

const char *s_decode_value(int type, const std::string_view *frame, publication_value &out)
{
    if (type < 1 || type > 12)
        return "value type is not valid";
    if (!frame)
        return "is NULL";
    out.timestamp = OMB_RT_UNSET;
    out.storage.clear();
    std::string_view bytes = *frame;
    if (type <= 6) {
        out.type = (omb_io_value_type_t)type;
    } else {
        out.type = (omb_io_value_type_t)(type - 6);
        std::string_view frames[2];
        if (!s_decode_two_frames(reinterpret_cast<const unsigned char *>(frame->data()),
                                 frame->size(), frames))
            return "is corrupted";
        if (frames[1].size() < sizeof(int64_t))
            return "timestamp";
        memcpy(&out.timestamp, frames[1].data(), sizeof(int64_t));
        bytes = frames[0];
    }
    if (!publication_value_size_is_valid(out.type, bytes.size()))
        return "has a wrong size for its type";
    if (out.type == OMB_IMPULSION_T)
        bytes = {};
    if (out.type == OMB_STRING_T && !bytes.empty() && bytes.back() != '\0') {
        out.storage.assign(bytes);
        out.storage.push_back('\0');
        bytes = out.storage;
    }
    out.data = bytes.empty() ? nullptr : bytes.data();
    out.size = bytes.size();
    return nullptr;
}

// A frame's text as a C string would read it: up to its first NUL, at most `limit` bytes.
std::string_view s_frame_text(std::string_view frame, size_t limit)
{
    return {frame.data(), strnlen(frame.data(), std::min(frame.size(), limit))};
}

// The value type frame: a decimal number ("%d"), 0 when it is not one.
long s_type_number(std::string_view frame, bool &numeric)
{
    const std::string_view text = s_frame_text(frame, frame.size());
    char small[32];
    std::string large;
    const char *begin = small;
    if (text.size() < sizeof small) {
        memcpy(small, text.data(), text.size());
        small[text.size()] = '\0';
    } else {
        large.assign(text);
        begin = large.c_str();
    }
    char *end = nullptr;
    const long type = strtol(begin, &end, 10);
    numeric = end != begin && *end == '\0';
    return type;
}

// Delivers groups of (output name, type, value) frames; the first group's output name is
// `first_output` when given (it came in the topic), otherwise a frame like the others.
void s_deliver_groups(const char *remote_uuid, std::string_view publisher,
                      const std::string_view *first_output, FrameCursor &frames)
{
    if (core_context->is_frozen) {
        omb_log(OMB_LOG_DEBUG, __func__,
                "Message received from %.*s but all traffic in our agent is currently frozen",
                (int)publisher.size(), publisher.data());
        return;
    }
    bool first = first_output != nullptr;
    while (first || !frames.empty()) {
        std::string_view output;
        if (first) {
            output = *first_output;
            first = false;
        } else {
            const std::string_view *name = frames.next();
            if (!name) {
                omb_log(OMB_LOG_ERROR, __func__,
                        "output name is NULL in received publication : rejecting");
                return;
            }
            output = s_frame_text(*name, OMB_MAX_IO_NAME_LENGTH + 1);
        }
        const std::string_view *type_frame = frames.next();
        if (!type_frame) {
            omb_log(OMB_LOG_ERROR, __func__,
                    "output type is NULL in received publication : rejecting");
            return;
        }
        bool numeric = false;
        const long type = s_type_number(*type_frame, numeric);
        if (!numeric || type < 1 || type > 12) {
            omb_log(OMB_LOG_ERROR, __func__,
                    "output value type is not valid (%d) in received publication : rejecting",
                    numeric ? (int)type : 0);
            return;
        }
        publication_value value;
        const std::string_view *value_frame = frames.next();
        const char *problem = s_decode_value((int)type, value_frame, value);
        if (problem) {
            if (streq(problem, "timestamp"))
                omb_log(OMB_LOG_ERROR, __func__,
                        "timestamp from %.*s is NULL in received publication : rejecting",
                        (int)output.size(), output.data());
            else
                omb_log(OMB_LOG_ERROR, __func__,
                        "value from %.*s %s in received publication : rejecting",
                        (int)output.size(), output.data(), problem);
            return;
        }
        // Bytes that are the whole frame as received may be kept instead of copied.
        if (value.data && value.data == value_frame->data() && value.size == value_frame->size())
            value.message = frames.message_of(value_frame);
        bool released = false;
        s_deliver_value(publisher, output, value, released);
        // Remote agents are only freed on this thread, under the mutex.
        if (released && remote_uuid && !s_remote_alive(remote_uuid))
            return;
    }
}

// A publication read on a peer's SUB socket: topic ("<uuid>-<output>"), type, value.
void s_handle_received_frames(FrameCursor &frames)
{
    const std::string_view *topic = frames.next();
    if (!topic) {
        omb_log(OMB_LOG_ERROR, __func__, "publication id is NULL in received publication : rejecting");
        return;
    }
    const std::string_view text = s_frame_text(*topic, kMaxTopic + 1);
    if (text.size() < kUuidLength + 1 || text.size() > kMaxTopic) {
        std::string shown(text.substr(0, 64));
        omb_log(OMB_LOG_ERROR, __func__, "publication id '%s' is missing information : rejecting",
                shown.c_str());
        return;
    }
    char uuid[kUuidLength + 1];
    memcpy(uuid, text.data(), kUuidLength);
    uuid[kUuidLength] = '\0';
    auto *remote = static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, uuid));
    if (!remote) {
        omb_log(OMB_LOG_ERROR, __func__, "no remote agent with uuid '%s' : rejecting", uuid);
        return;
    }
    // Copied: the remote agent may go while input observers run.
    const std::string name = remote->definition && remote->definition->name
                                 ? remote->definition->name
                                 : OMB_DEFAULT_AGENT_NAME;
    const std::string_view output = text.substr(kUuidLength + 1);
    s_deliver_groups(uuid, name, &output, frames);
}

} // namespace

const char *publication_decode_value(int type, zframe_t *frame, publication_value &out)
{
    if (!frame)
        return s_decode_value(type, nullptr, out);
    const std::string_view view(reinterpret_cast<const char *>(zframe_data(frame)),
                                zframe_size(frame));
    return s_decode_value(type, &view, out);
}

void network_deliver_publication(const char *remote_uuid, const char *publisher_name, zmsg_t *msg)
{
    omb_REQUIRE(publisher_name);
    omb_REQUIRE(msg);
    const std::string publisher = publisher_name;
    const std::vector<std::string_view> views = s_frame_views(msg);
    FrameCursor frames(views.data(), views.size());
    s_deliver_groups(remote_uuid, publisher, nullptr, frames);
}

void publication_handle_received(zmsg_t *msg)
{
    const std::vector<std::string_view> views = s_frame_views(msg);
    FrameCursor frames(views.data(), views.size());
    s_handle_received_frames(frames);
}

void publication_handle_inproc(zmsg_t *msg)
{
    const std::vector<std::string_view> views = s_frame_views(msg);
    FrameCursor frames(views.data(), views.size());
    const std::string_view *publisher = frames.next();
    if (!publisher) {
        omb_log(OMB_LOG_ERROR, __func__,
                "agent name is NULL in HANDLE_PUBLICATION message : rejecting");
        return;
    }
    const std::string name(s_frame_text(*publisher, OMB_MAX_AGENT_NAME_LENGTH));
    s_deliver_groups(nullptr, name, nullptr, frames);
}

namespace {

// The frames of a publication: topic ("<uuid>-<output>"), value type ("1" to "12", 7 to 12 when
// timestamped) and the value (a sub-message of value and timestamp when timestamped); built once
// as ZeroMQ messages and given to each socket without copying their bytes.
struct Publication {
    static constexpr size_t kParts = 3;
    zmq_msg_t parts[kParts];
    size_t count = 0;

    Publication(const char *uuid, const omb_io_t *io, bool timestamped, int64_t timestamp)
    {
        const size_t uuid_length = strlen(uuid), name_length = strlen(io->name);
        char *at = s_add(uuid_length + 1 + name_length);
        memcpy(at, uuid, uuid_length);
        at[uuid_length] = '-';
        memcpy(at + uuid_length + 1, io->name, name_length);
        char type_text[16];
        const auto written = std::to_chars(type_text, type_text + sizeof type_text,
                                           (int)io->value_type + (timestamped ? 6 : 0));
        memcpy(s_add(written.ptr - type_text), type_text, written.ptr - type_text);
        if (io->value_type >= OMB_INTEGER_T && io->value_type <= OMB_DATA_T) {
            char byte = 0;
            const std::string_view bytes = s_value_bytes(io, byte);
            if (timestamped) {
                const std::string frame = s_encode_frames(
                    bytes,
                    std::string_view(reinterpret_cast<const char *>(&timestamp), sizeof timestamp));
                memcpy(s_add(frame.size()), frame.data(), frame.size());
            } else if (bytes.size() >= kShareFrom && io->value_buffer &&
                       (io->value_type == OMB_STRING_T || io->value_type == OMB_DATA_T)) {
                // The output's own buffer, shared until the sockets have sent it.
                zmq_msg_t &part = parts[count];
                model_value_buffer_retain(io->value_buffer);
                if (zmq_msg_init_data(&part, const_cast<char *>(bytes.data()), bytes.size(),
                                      s_release_value, io->value_buffer) != 0)
                    omb_out_of_memory(__FILE__, __LINE__);
                ++count;
            } else if (!bytes.empty()) {
                memcpy(s_add(bytes.size()), bytes.data(), bytes.size());
            } else {
                s_add(0);
            }
        }
    }
    ~Publication()
    {
        for (size_t i = 0; i < count; ++i)
            zmq_msg_close(&parts[i]);
    }
    Publication(const Publication &) = delete;
    Publication &operator=(const Publication &) = delete;

    // Sends every frame on the socket (the frames stay ours: ZeroMQ shares their bytes).
    bool send(zsock_t *socket)
    {
        void *handle = zsock_resolve(socket);
        for (size_t i = 0; i < count; ++i) {
            zmq_msg_t copy;
            zmq_msg_init(&copy);
            zmq_msg_copy(&copy, &parts[i]);
            if (zmq_msg_send(&copy, handle, i + 1 < count ? ZMQ_SNDMORE : 0) < 0) {
                zmq_msg_close(&copy);
                return false;
            }
        }
        return true;
    }

    // The in-process delivery: publisher name, output name, then the type and value frames.
    zmsg_t *inproc_message(const std::string &publisher, const std::string &output)
    {
        zmsg_t *msg = zmsg_new();
        omb_ASSERT_ALLOC(msg);
        zmsg_addstr(msg, publisher.c_str());
        zmsg_addstr(msg, output.c_str());
        for (size_t i = 1; i < count; ++i)
            zmsg_addmem(msg, zmq_msg_data(&parts[i]), zmq_msg_size(&parts[i]));
        return msg;
    }

private:
    static void s_release_value(void *, void *buffer)
    {
        model_value_buffer_release(static_cast<omb_value_buffer *>(buffer));
    }

    char *s_add(size_t size)
    {
        zmq_msg_t &part = parts[count];
        if (zmq_msg_init_size(&part, size) != 0)
            omb_out_of_memory(__FILE__, __LINE__);
        ++count;
        return static_cast<char *>(zmq_msg_data(&part));
    }
};

void s_log_publication(ombagent_t *agent, const std::string &name, const char *output,
                       omb_io_value_type_t value_type, size_t size, bool timestamped,
                       int64_t timestamp)
{
    char what[128];
    switch (value_type) {
    case OMB_INTEGER_T: snprintf(what, sizeof what, "%s", "int"); break;
    case OMB_DOUBLE_T: snprintf(what, sizeof what, "%s", "double"); break;
    case OMB_STRING_T: snprintf(what, sizeof what, "string (%zu bytes)", size); break;
    case OMB_BOOL_T: snprintf(what, sizeof what, "%s", "bool"); break;
    case OMB_IMPULSION_T: snprintf(what, sizeof what, "%s", "impulsion"); break;
    case OMB_DATA_T: snprintf(what, sizeof what, "data %s (%zu bytes)", output, size); break;
    default: return;
    }
    if (value_type == OMB_DATA_T) {
        if (timestamped)
            omb_LOG_DEBUG(agent, "%s(%s) publishes %s with timestamp %lld", name.c_str(),
                          agent->uuid, what, (long long)timestamp);
        else
            omb_LOG_DEBUG(agent, "%s(%s) publishes %s", name.c_str(), agent->uuid, what);
    } else if (timestamped) {
        omb_LOG_DEBUG(agent, "%s(%s) publishes %s %s with timestamp %lld", name.c_str(),
                      agent->uuid, output, what, (long long)timestamp);
    } else {
        omb_LOG_DEBUG(agent, "%s(%s) publishes %s %s", name.c_str(), agent->uuid, output, what);
    }
}

} // namespace

omb_result_t network_publish_output(ombagent_t *agent, omb_io_t *io)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(io);
    omb_REQUIRE(agent->uuid);
    omb_REQUIRE(io->name);
    if (!agent->context) {
        omb_LOG_DEBUG(agent, "agent is not activated: no publication");
        return OMB_FAILURE;
    }
    const bool frozen = core_context->is_frozen;
    if (agent->is_whole_agent_muted || io->muted || frozen) {
        if (agent->is_whole_agent_muted)
            omb_LOG_DEBUG(agent, "Should publish output %s but the agent has been muted", io->name);
        if (io->muted)
            omb_LOG_DEBUG(agent, "Should publish output %s but it has been muted", io->name);
        if (frozen)
            omb_LOG_DEBUG(agent, "Should publish output %s but the agent has been frozen",
                          io->name);
        return OMB_SUCCESS;
    }
    // The message is made first: handing the value to the splits may release the model mutex
    // around whispers, and the output may change meanwhile.
    const bool timestamped = agent->rt_timestamps_enabled;
    int64_t timestamp = OMB_RT_UNSET;
    if (timestamped)
        timestamp = core_context->rt_current_time != OMB_RT_UNSET ? core_context->rt_current_time
                                                                  : s_wall_clock_us();
    Publication publication(agent->uuid, io, timestamped, timestamp);
    const std::string output = io->name;
    const std::string name = s_name_of(agent);
    if (admin_log_is_wanted(OMB_LOG_DEBUG)) {
        char byte = 0;
        s_log_publication(agent, name, output.c_str(), io->value_type,
                          s_value_bytes(io, byte).size(), timestamped, timestamp);
    }
    split_add_work_to_queue(core_context, agent->uuid, io);
    if (!agent->uuid || !agent->context)
        return OMB_SUCCESS; // gone while the splits whispered

    omb_result_t result = OMB_SUCCESS;
    if (core_context->network_actor && core_context->publisher) {
        struct {
            zsock_t *socket;
            const char *failure;
        } sockets[] = {{core_context->publisher, "Could not publish output %s on the network\n"},
                       {core_context->ipc_publisher, "Could not publish output %s using IPC\n"},
                       {core_context->inproc_publisher, "Could not publish output %s using inproc\n"}};
        for (auto &s : sockets) {
            if (!s.socket)
                continue;
            if (!publication.send(s.socket)) {
                omb_LOG_ERROR(agent, s.failure, output.c_str());
                result = OMB_FAILURE;
            }
        }
    } else {
        omb_LOG_DEBUG(agent,
                      "agent not started : could not publish output %s to the network "
                      "(published to agents in same process only)",
                      output.c_str());
    }
    // The in-process path only when an agent of this process maps the output (the default
    // agent alone would otherwise get every value of the program).
    if (core_context->network_actor && !agent->is_virtual && zhash_size(core_context->agents) >= 2 &&
        s_local_targets(name, output))
        s_push_inproc(publication.inproc_message(name, output));
    return result;
}

void publication_install_network_hooks(void)
{
    publication_drop_pending_deliveries();
    core_set_output_publish_hook(s_publish_hook);
    core_set_output_republisher(s_republish_outputs);
    network_set_publication_reader(s_read_publication);
    network_set_inproc_publication_handler(s_handle_inproc);
    network_set_subscription_updater(s_update_subscriptions);
}

void publication_drop_pending_deliveries(void)
{
    std::lock_guard<std::mutex> guard(s_queue_mutex);
    for (zmsg_t *msg : s_queue)
        zmsg_destroy(&msg);
    s_queue.clear();
    s_wake_pending = false;
    s_pipe_stack = 0;
}

void omb_monitor_pipe_stack(bool monitor)
{
    std::lock_guard<std::mutex> guard(s_queue_mutex);
    s_monitor_pipe_stack = monitor;
}
