// Administrative commands whispered by supervising peers (start and stop agents, freeze, mute,
// write IOs, map and unmap, log settings, definition and mapping paths and saves, current IO
// values), and the one dispatcher of whispered titles that the peer events do not
// handle themselves: service calls go to the services module, split messages to the splits.
//
// Every command runs on the network thread. The dispatcher is entered with the model mutex held;
// lookups happen under it and the mutex is released around each library operation, which takes
// it again itself.
//
// Paths received from peers are confined to folders chosen in this process (omb_remote_paths.cpp).
#include "omb_network_private.h"

#include "zre_node.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The model mutex is held by the dispatcher: released around operations that take it.
struct Unlocked {
    // Construction releases and destruction takes the mutex back, so an early return from a scope
    // holding an Unlocked still hands the dispatcher a locked mutex. Locals declared before it are
    // destroyed after the re-lock. Two of them in nested scopes would release the mutex twice, so
    // a helper that makes its own must be called with the mutex held.
    Unlocked() { model_read_write_unlock(__func__, __LINE__); }
    ~Unlocked() { model_read_write_lock(__func__, __LINE__); }
};

// The title is copied, but the two peer strings are borrowed from the caller of the dispatcher: a
// Command must not outlive the dispatch it was built for.
struct Command {
    std::string title;
    const char *peer_id;
    const char *peer_name;
};

// The format must hold exactly three %s, filled in this order: title, peer name, peer id. The
// macro is undefined again after the anonymous namespace.
#define MISSING(c, fmt) NET_LOG(OMB_LOG_ERROR, fmt, (c).title.c_str(), (c).peer_name, (c).peer_id)

// The word to log is passed apart from the command because it can differ from the received title:
// ADD_SPLIT is logged as ADD_SPLIT_ENTRY, for instance.
void s_received(const Command &c, const char *title)
{
    NET_LOG(OMB_LOG_DEBUG, "received %s command from %s (%s)", title, c.peer_name, c.peer_id);
}

// Reads the uuid frame and finds the active local agent; NULL (logged) otherwise.
ombagent_t *s_target(const Command &c, network_frames &r, bool two_spaces_missing = false,
                     bool two_spaces_unknown = false)
{
    // This consumes the next frame of the reader, even when it is rejected. A command whose uuid
    // follows other arguments must therefore read those arguments first, or one of them would be
    // taken for the uuid.
    std::string uuid;
    if (!r.text(uuid)) {
        // The two flags change nothing but the spacing of the logged line; both variants reject
        // the message in the same way.
        if (two_spaces_missing)
            MISSING(c, "no valid uuid in %s message received from  %s(%s): rejecting");
        else
            MISSING(c, "no valid uuid in %s message received from %s(%s): rejecting");
        return nullptr;
    }
    // The lookup needs the model mutex, so it has to come before the caller makes its Unlocked.
    // The table searched holds active agents; one that is created but not activated is not found
    // here, which is why START_AGENT does its own search.
    auto *agent = static_cast<ombagent_t *>(zhash_lookup(core_context->agents, uuid.c_str()));
    if (!agent) {
        if (two_spaces_unknown)
            NET_LOG(OMB_LOG_DEBUG,
                    "no agent with uuid '%s' in %s message received from  %s(%s): rejecting",
                    uuid.c_str(), c.title.c_str(), c.peer_name, c.peer_id);
        else
            NET_LOG(OMB_LOG_DEBUG,
                    "no agent with uuid '%s' in %s message received from %s(%s): rejecting",
                    uuid.c_str(), c.title.c_str(), c.peer_name, c.peer_id);
    }
    return agent;
}

// An empty reason means that the path lies outside the allowed folders. Otherwise the reason is a
// phrase that is inserted in the middle of the logged sentence.
void s_refuse_path(const Command &c, const std::string &path, const std::string &why)
{
    if (why.empty())
        NET_LOG(OMB_LOG_ERROR,
                "path '%s' in %s message received from %s(%s) is outside the folders allowed for "
                "peers : rejecting",
                path.c_str(), c.title.c_str(), c.peer_name, c.peer_id);
    else
        NET_LOG(OMB_LOG_ERROR, "path '%s' in %s message received from %s(%s) %s : rejecting",
                path.c_str(), c.title.c_str(), c.peer_name, c.peer_id, why.c_str());
}

// The current log file path ("" when none); model mutex NOT held.
std::string s_current_log_path()
{
    // The returned string belongs to the caller: it is copied, then freed, and a NULL result
    // passes through both steps harmlessly.
    char *path = omb_log_file_path();
    std::string copy = path ? path : "";
    free(path);
    return copy;
}

std::string s_default_log_folder()
{
    const std::string home = admin_home_folder();
    // The first character of OMB_DEFAULT_LOG_DIR is skipped and the home folder takes its place.
    // An unknown home gives an empty string, which s_set_log_path leaves out of its list of
    // folders.
    return home.empty() ? "" : home + &OMB_DEFAULT_LOG_DIR[1];
}

// ---- IO values in answers -----------------------------------------------------------------------

// Appends name, "%d" type and value of one IO; impulsion outputs and unknown types are left out.
void s_add_io(zmsg_t *msg, omb_io_t *io, bool outputs)
{
    // An IO that is skipped adds no frame at all, so the answer stays a plain sequence of groups
    // of three frames.
    if (!io || !io->name)
        return;
    // This first switch settles whether the IO is sent before anything is appended. If the choice
    // were made in the second switch, a refused IO would already have left its name and type in
    // the message, shifting the groups that follow.
    switch (io->value_type) {
    case OMB_INTEGER_T:
    case OMB_DOUBLE_T:
    case OMB_STRING_T:
    case OMB_BOOL_T:
    case OMB_DATA_T:
        break;
    case OMB_IMPULSION_T:
        if (outputs)
            return;
        break;
    default:
        return;
    }
    zmsg_addstr(msg, io->name);
    zmsg_addstrf(msg, "%d", (int)io->value_type);
    switch (io->value_type) {
    case OMB_INTEGER_T:
        // Integers and doubles travel as their raw bytes in the layout of this machine, not as
        // text, unlike the type frame before them.
        zmsg_addmem(msg, &io->value.i, sizeof(int));
        break;
    case OMB_DOUBLE_T:
        zmsg_addmem(msg, &io->value.d, sizeof(double));
        break;
    case OMB_STRING_T: {
        const char *s = io->value.s;
        // The length is bounded by value_size and stops at the terminator, which is not sent:
        // "hello" stored with a size of 6 gives a 5-byte frame. A NULL string gives an empty
        // frame.
        zmsg_addmem(msg, s ? s : "", s ? strnlen(s, io->value_size) : 0);
        break;
    }
    case OMB_BOOL_T: {
        // The boolean is reduced to a single byte, so the frame does not depend on the size of
        // bool.
        unsigned char b = model_bool_byte(&io->value);
        zmsg_addmem(msg, &b, 1);
        break;
    }
    case OMB_DATA_T:
        // The size is forced to 0 when there is no data, so a stale value_size cannot make the
        // copy read through a NULL pointer.
        zmsg_addmem(msg, io->value.data, io->value.data ? io->value_size : 0);
        break;
    // Impulsions of inputs and attributes arrive here. They carry no value, but the empty frame is
    // still needed to complete the group of three.
    default:
        zmsg_addmem(msg, nullptr, 0);
        break;
    }
}

bool s_answer_current(const Command &c, network_frames &r, omb_io_type_t kind)
{
    // The agent is resolved before the message is allocated, so a rejected request leaves nothing
    // to free.
    ombagent_t *agent = s_target(c, r);
    if (!agent)
        return false;
    const char *answer = kind == OMB_OUTPUT_T  ? "CURRENT_OUTPUTS"
                         : kind == OMB_INPUT_T ? "CURRENT_INPUTS"
                                               : "CURRENT_ATTRIBUTES";
    // An agent without a definition still gets an answer, made of the title and the uuid alone.
    zmsg_t *msg = zmsg_new();
    omb_ASSERT_ALLOC(msg);
    zmsg_addstr(msg, answer);
    zmsg_addstr(msg, agent->uuid);
    omb_definition_t *def = agent->definition;
    if (def && kind == OMB_OUTPUT_T && def->outputs_table) {
        // Outputs are walked in the order of the hash table, whereas the other kinds follow their
        // list of names. The walk uses the cursor stored inside the table, so nothing called in
        // this loop may iterate over the same table.
        for (void *io = zhash_first(def->outputs_table); io; io = zhash_next(def->outputs_table))
            s_add_io(msg, static_cast<omb_io_t *>(io), true);
    } else if (def) {
        // Both the list and the table are needed here: the list gives the order, the table gives
        // the IO. A name without an entry in the table yields NULL, which s_add_io skips.
        zlist_t *names = definition_io_names(def, kind);
        zhash_t *table = definition_io_table(def, kind);
        if (names && table)
            for (char *n = (char *)zlist_first(names); n; n = (char *)zlist_next(names))
                s_add_io(msg, static_cast<omb_io_t *>(zhash_lookup(table, n)), false);
    }
    if (kind == OMB_OUTPUT_T)
        NET_LOG(OMB_LOG_DEBUG, "send output values privately to %s", c.peer_id);
    else if (kind == OMB_INPUT_T)
        NET_LOG(OMB_LOG_DEBUG, "send input values to %s", c.peer_id);
    else
        NET_LOG(OMB_LOG_DEBUG, "send attributes values to %s", c.peer_id);
    // The whisper consumes the message, so it is not destroyed here. It takes the zyre mutex while
    // the model mutex is still held; code that takes both must keep this order.
    network_whisper(c.peer_id, msg);
    return true;
}

// ---- received output values ----------------------------------------------------------------------

// "CURRENT_OUTPUTS": uuid, then groups of output name, "%d" type, value.
bool s_current_outputs(const Command &c, network_frames &r)
{
    std::string uuid;
    if (!r.text(uuid)) {
        MISSING(c, "no valid uuid in %s message received from %s(%s): rejecting");
        return false;
    }
    auto *remote =
        static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, uuid.c_str()));
    // Only the peer that hosts an agent answers for it.
    if (!remote || !remote->peer || !remote->peer->peer_id || strcmp(remote->peer->peer_id, c.peer_id)) {
        NET_LOG(OMB_LOG_DEBUG, "no agent with uuid '%s' in %s message received from %s(%s): rejecting",
                uuid.c_str(), c.title.c_str(), c.peer_name, c.peer_id);
        return false;
    }
    // The name stays empty while the definition of the remote agent is unknown; the values are
    // delivered all the same, under its uuid.
    std::string name = (remote->definition && remote->definition->name) ? remote->definition->name : "";
    NET_LOG(OMB_LOG_DEBUG, "privately received output values from %s (%s)", name.c_str(), uuid.c_str());
    // The rest is delivered as publications of that agent: each group's value is checked
    // against its type before it is read.
    zmsg_t *groups = zmsg_new();
    omb_ASSERT_ALLOC(groups);
    // The frames are copied because they still belong to the received message. The reader has
    // already passed the uuid, so the new message starts at the first output name.
    for (zframe_t *frame = r.next(); frame; frame = r.next())
        zmsg_addmem(groups, zframe_data(frame), zframe_size(frame));
    network_deliver_publication(uuid.c_str(), name.c_str(), groups);
    // The delivery does not take ownership of the groups: they are destroyed here after it
    // returns.
    zmsg_destroy(&groups);
    return true;
}

// ---- the commands ---------------------------------------------------------------------------------

// "SET_INPUT", "SET_OUTPUT", "SET_ATTRIBUTE": IO name, value as text, uuid, optional 8-byte type.
bool s_set_io(const Command &c, network_frames &r, omb_io_type_t kind)
{
    // The frames must be read in the order name, value, uuid, type. Nothing is written until all
    // of them have been checked.
    std::string io_name, value;
    if (!r.text(io_name, OMB_MAX_IO_NAME_LENGTH)) {
        MISSING(c, "no valid io name in %s message received from %s(%s): rejecting");
        return false;
    }
    zframe_t *value_frame = r.next();
    if (!value_frame) {
        MISSING(c, "no valid value frame in %s message received from %s(%s): rejecting");
        return false;
    }
    // The value frame need not end with a NUL, so it is copied by its size and then cut at the
    // first NUL if there is one: the three bytes '1', '2', NUL become the text "12".
    value.assign(reinterpret_cast<const char *>(zframe_data(value_frame)), zframe_size(value_frame));
    value.resize(strnlen(value.c_str(), value.size()));
    // The size of the frame, not the length of the text, decides between a NULL and an empty text.
    // A frame of zero bytes gives NULL to the setter, while a frame holding a single NUL gives it
    // "".
    const bool has_text = zframe_size(value_frame) > 0;
    ombagent_t *agent = s_target(c, r);
    if (!agent)
        return false;
    // The type frame is optional. When it is absent the value is written directly; when present it
    // must be exactly 8 bytes long.
    if (zframe_t *type_frame = r.next()) {
        if (zframe_size(type_frame) != sizeof(int64_t)) {
            MISSING(c, "no valid value type in %s message received from %s(%s): rejecting");
            return false;
        }
        int64_t type;
        // The bytes are copied because frame data has no guaranteed alignment for a 64-bit read.
        // They are taken in the byte order of this machine.
        memcpy(&type, zframe_data(type_frame), sizeof(type));
        // Types 7 to 12 are refused, yet the function returns true: the command was understood and
        // is reported as handled, although the IO keeps its value. Any other number is ignored and
        // the text is written as if no type had been sent.
        if (type >= 7 && type <= 12) {
            const char *word = kind == OMB_INPUT_T ? "input" : kind == OMB_OUTPUT_T ? "output" : "attribute";
            NET_LOG(OMB_LOG_ERROR,
                    "injection of timestamped values is not supported yet : %s %s.%s will not be injected",
                    word, network_agent_name(agent).c_str(), io_name.c_str());
            return true;
        }
    }
    s_received(c, c.title.c_str());
    // All lookups are done by now. The setters take the model mutex themselves, and the strings
    // they receive are locals that live until this function returns.
    Unlocked unlocked;
    const char *text = has_text ? value.c_str() : nullptr;
    if (kind == OMB_INPUT_T)
        ombagent_input_set_string(agent, io_name.c_str(), text);
    else if (kind == OMB_OUTPUT_T)
        ombagent_output_set_string(agent, io_name.c_str(), text);
    else
        ombagent_attribute_set_string(agent, io_name.c_str(), text);
    return true;
}

// "MAP", "UNMAP", "ADD_SPLIT", "REMOVE_SPLIT": input, agent name, output, uuid.
bool s_mapping_command(const Command &c, network_frames &r)
{
    // Three frames precede the uuid, and each is checked against the length limit of what it names
    // before the agent is looked up.
    std::string input, other, output;
    if (!r.text(input, OMB_MAX_IO_NAME_LENGTH)) {
        MISSING(c, "no valid input in %s message received from %s(%s): rejecting");
        return false;
    }
    if (!r.text(other, OMB_MAX_AGENT_NAME_LENGTH)) {
        MISSING(c, "no valid agent name in %s message received from %s(%s): rejecting");
        return false;
    }
    if (!r.text(output, OMB_MAX_IO_NAME_LENGTH)) {
        MISSING(c, "no valid output in %s message received from %s(%s): rejecting");
        return false;
    }
    ombagent_t *agent = s_target(c, r);
    if (!agent)
        return false;
    // The reader accepts an empty frame as a text, so empty names have to be refused separately
    // before the mapping or split functions are called.
    if (input.empty() || other.empty() || output.empty()) {
        MISSING(c, "empty name in %s message received from %s(%s): rejecting");
        return false;
    }
    Unlocked unlocked;
    // The four titles share one frame layout and differ just in the operation chosen here.
    if (c.title == "MAP") {
        s_received(c, "MAP");
        ombagent_mapping_add(agent, input.c_str(), other.c_str(), output.c_str());
    } else if (c.title == "UNMAP") {
        s_received(c, "UNMAP");
        ombagent_mapping_remove_with_name(agent, input.c_str(), other.c_str(), output.c_str());
    } else if (c.title == "ADD_SPLIT") {
        s_received(c, "ADD_SPLIT_ENTRY");
        ombagent_split_add(agent, input.c_str(), other.c_str(), output.c_str());
    } else {
        // This last branch tests no title. It stands for REMOVE_SPLIT because the dispatcher sends
        // no other title here; a new title routed to this function without its own branch would
        // remove splits.
        s_received(c, "REMOVE_SPLIT_ENTRY_MSG");
        ombagent_split_remove_with_name(agent, input.c_str(), other.c_str(), output.c_str());
    }
    return true;
}

// Reads a document frame and the uuid of the agent, and loads the document into it with the
// model mutex released; `then` runs on the agent when it loaded and the agent is active.
bool s_load_document(const Command &c, network_frames &r, const char *missing,
                     omb_result_t (*load)(ombagent_t *, const char *), void (*then)(ombagent_t *))
{
    // Documents get their own limit, kMaxDocumentFrame, which is 64 * 1024 * 1024 = 67108864
    // bytes, as they would not fit the default one meant for names and paths.
    std::string json;
    if (!r.text(json, kMaxDocumentFrame)) {
        // The format comes from the caller and must take the title, the peer name and the peer id,
        // as with MISSING.
        NET_LOG(OMB_LOG_ERROR, missing, c.title.c_str(), c.peer_name, c.peer_id);
        return false;
    }
    ombagent_t *agent = s_target(c, r);
    if (!agent)
        return false;
    omb_result_t loaded;
    {
        // The inner scope ends right after the load, so the mutex is held again when the agent is
        // examined and `then` runs.
        Unlocked unlocked;
        loaded = load(agent, json.c_str());
    }
    // The agent was not protected during the load, so its uuid is checked again before `then` uses
    // it.
    if (loaded == OMB_SUCCESS && agent->uuid)
        then(agent);
    // A document that fails to load still returns true: the result tells that the message was well
    // formed and its agent known, not that the load succeeded.
    return true;
}

bool s_load_definition(const Command &c, network_frames &r)
{
    // Once a new definition is in place, the subscriptions are worked out again for the agent.
    return s_load_document(c, r,
                           "no valid definition in %s message received from %s(%s): rejecting",
                           ombagent_definition_load_str, network_update_subscriptions);
}

bool s_load_mapping(const Command &c, network_frames &r)
{
    return s_load_document(c, r,
                           "no valid mapping in %s message received from  %s(%s): rejecting",
                           ombagent_mapping_load_str, [](ombagent_t *agent) {
                               // The stored JSON is refreshed before the flag asks for the mapping
                               // to be sent to the peers, so that what is announced matches what
                               // was just loaded. The subscriptions are then updated, since new
                               // mappings may need other outputs.
                               mapping_update_json(agent->mapping);
                               agent->network_need_to_send_mapping_update = true;
                               network_update_subscriptions(agent);
                           });
}

bool s_start_agent(const Command &c, network_frames &r)
{
    std::string name;
    if (!r.text(name, OMB_MAX_AGENT_NAME_LENGTH)) {
        MISSING(c, "no agent name in %s message received from %s(%s): rejecting");
        return false;
    }
    NET_LOG(OMB_LOG_DEBUG, "received 'START_AGENT %s' command from %s (%s)", name.c_str(),
            c.peer_name, c.peer_id);
    // The search goes through the created agents by name, because an agent waiting to be started
    // is not among the active ones. The first match ends the loop: when several agents share a
    // name, one of them is activated.
    ombagent_t *found = nullptr;
    for (void *a = zhash_first(core_context->created_agents); a && !found;
         a = zhash_next(core_context->created_agents)) {
        auto *agent = static_cast<ombagent_t *>(a);
        if (agent->uuid && network_agent_name(agent) == name)
            found = agent;
    }
    // An unknown name is not an error: the command counts as handled and nothing is started.
    if (!found)
        return true;
    std::string uuid = found->uuid;
    NET_LOG(OMB_LOG_INFO, "activating agent %s (%s)", name.c_str(), uuid.c_str());
    Unlocked unlocked;
    // Activation runs with the mutex released; the uuid and the name were logged before that,
    // while the record was still protected.
    ombagent_activate(found);
    return true;
}

bool s_stop_agent(const Command &c, network_frames &r)
{
    ombagent_t *agent = s_target(c, r);
    if (!agent)
        return false;
    // Name and uuid are copied so that both log lines are complete before the mutex is released
    // and the agent is deactivated.
    std::string name = network_agent_name(agent), uuid = agent->uuid;
    NET_LOG(OMB_LOG_DEBUG, "received 'STOP_AGENT %s' command from %s (%s)", uuid.c_str(),
            c.peer_name, c.peer_id);
    NET_LOG(OMB_LOG_INFO, "deactivating agent %s (%s)", name.c_str(), uuid.c_str());
    Unlocked unlocked;
    ombagent_deactivate(agent);
    return true;
}

void s_mute_all(bool mute)
{
    // The pointers are copied out first. Muting needs the mutex released, and another thread could
    // then change the table or move its cursor in the middle of a walk.
    std::vector<ombagent_t *> agents;
    for (void *a = zhash_first(core_context->agents); a; a = zhash_next(core_context->agents))
        agents.push_back(static_cast<ombagent_t *>(a));
    Unlocked unlocked;
    // Records of destroyed agents stay readable: the operations check them.
    for (ombagent_t *agent : agents)
        mute ? ombagent_mute(agent) : ombagent_unmute(agent);
}

bool s_output_mute(const Command &c, network_frames &r, bool mute)
{
    // Here the output name comes first and the uuid second, the reverse of what a command on a
    // whole agent might suggest.
    std::string output;
    if (!r.text(output, OMB_MAX_IO_NAME_LENGTH)) {
        MISSING(c, "no valid io name in %s message received from %s(%s): rejecting");
        return false;
    }
    ombagent_t *agent = s_target(c, r);
    if (!agent)
        return false;
    s_received(c, mute ? "MUTE" : "UNMUTE");
    Unlocked unlocked;
    mute ? ombagent_output_mute(agent, output.c_str()) : ombagent_output_unmute(agent, output.c_str());
    return true;
}

bool s_set_log_path(const Command &c, network_frames &r)
{
    std::string path;
    // A missing frame and an empty one are both accepted and mean "no path"; what is rejected here
    // is a frame longer than kMaxNameFrame.
    zframe_t *frame = r.next();
    if (frame && zframe_size(frame) > kMaxNameFrame) {
        MISSING(c, "no valid path in %s message received from %s(%s): rejecting");
        return false;
    }
    if (frame) {
        path.assign(reinterpret_cast<const char *>(zframe_data(frame)), zframe_size(frame));
        path.resize(strnlen(path.c_str(), path.size()));
    }
    const bool has_path = !path.empty();
    s_received(c, "SET_LOG_PATH");
    Unlocked unlocked; // the log path is read under the log module's own locks
    std::string use;
    if (has_path) {
        // Two folders are allowed: the one of the current log file, if there is one, and the
        // default log folder under the home. The current path has to be read after the mutex is
        // released.
        std::string current = s_current_log_path();
        std::vector<std::string> folders;
        if (!current.empty())
            folders.push_back(network_allowed_folder_of(current));
        std::string fallback = s_default_log_folder();
        if (!fallback.empty())
            folders.push_back(fallback);
        network_confined_path confined = network_confine_remote_path(path, folders);
        // An empty result is the refusal. The function returns before omb_log_set_file, so the log
        // file in use is left as it was, and the command still counts as handled.
        if (confined.path.empty()) {
            s_refuse_path(c, path, confined.why);
            return true;
        }
        use = confined.path;
    }
    // The current on/off state of file logging is passed back, so this command changes the path
    // without switching logging on or off. Without a path, NULL is given instead of a file name.
    omb_log_set_file(omb_log_file(), has_path ? use.c_str() : nullptr);
    return true;
}

bool s_set_file_path(const Command &c, network_frames &r, bool definition)
{
    std::string path;
    // Unlike SET_LOG_PATH, an empty path is an error here, rejected before the agent is looked up.
    if (!r.text(path) || path.empty()) {
        if (definition)
            MISSING(c, "no valid definition path in %s message received from %s(%s): rejecting");
        else
            MISSING(c, "no valid mapping path in %s message received from %s(%s): rejecting");
        return false;
    }
    ombagent_t *agent = s_target(c, r);
    if (!agent)
        return false;
    // The allowed folders come from the paths the agent already has: the folder of the file being
    // changed first, then that of its other document. A peer can thus put the mapping next to the
    // definition, or the reverse.
    std::vector<std::string> folders;
    const char *own = definition ? agent->definition_path : agent->mapping_path;
    const char *other = definition ? agent->mapping_path : agent->definition_path;
    if (own && *own)
        folders.push_back(network_allowed_folder_of(own));
    if (other && *other)
        folders.push_back(network_allowed_folder_of(other));
    s_received(c, definition ? "SET_DEFINITION_PATH" : "SET_MAPPING_PATH");
    // Confinement is decided with the mutex still held, and the setter receives the path it
    // returned, not the text sent by the peer.
    network_confined_path confined = network_confine_remote_path(path, folders);
    if (confined.path.empty()) {
        s_refuse_path(c, path, confined.why);
        return true;
    }
    // The reference points into `confined`, which outlives the setter call below.
    const std::string &use = confined.path;
    Unlocked unlocked;
    definition ? ombagent_definition_set_path(agent, use.c_str())
               : ombagent_mapping_set_path(agent, use.c_str());
    return true;
}

bool s_save(const Command &c, network_frames &r, bool definition)
{
    ombagent_t *agent = s_target(c, r);
    if (!agent)
        return false;
    s_received(c, definition ? "SAVE_DEFINITION_TO_PATH" : "SAVE_MAPPING_TO_PATH");
    // The path was set by this program or, confined, by a peer (SET_*_PATH).
    Unlocked unlocked;
    definition ? ombagent_definition_save(agent) : ombagent_mapping_save(agent);
    return true;
}

// These titles leave the dispatcher with the message untouched, so the splits module reads its
// frames itself.
bool s_is_split_title(const std::string &title)
{
    return title == "WORKER_HELLO" || title == "WORKER_READY" || title == "WORKER_GOODBYE" ||
           title == "SPLITTER_WORK";
}

// The dispatcher: model mutex held on entry and on return.
int s_dispatch(const char *title_text, zmsg_t *msg, const char *peer_id, const char *peer_name)
{
    // Results are 1 for a handled command, 0 for a rejected one and -1 for a title that is not
    // known here. The functions returning bool are converted to 1 or 0. A call without a context
    // or a peer identity also gives -1.
    if (!title_text || !peer_id || !peer_name || !core_context)
        return -1;
    Command c{title_text, peer_id, peer_name};
    const std::string &t = c.title;
    if (t == "SERVICE" || t == "CALL") {
        // The service module receives the message itself, so a title without any message is
        // rejected before that call.
        if (!msg)
            return 0;
        omb_result_t result;
        {
            // The scope is closed before the result is converted, so the mutex is held again on
            // return.
            Unlocked unlocked;
            result = service_LOCKED_handle_received_call(t.c_str(), peer_name, peer_id, msg);
        }
        return result == OMB_SUCCESS ? 1 : 0;
    }
    if (s_is_split_title(t))
        return split_handle_whisper(t.c_str(), msg, peer_id, peer_name);
    // The reader keeps pointers to frames that still belong to the message, which must not be
    // destroyed during the command. The title must already be gone, since the first frame is read
    // as the first argument. A NULL message gives an empty reader, and commands that need an
    // argument then reject it.
    network_frames r(msg);
    if (t == "LOAD_THIS_DEFINITION#")
        return s_load_definition(c, r);
    if (t == "LOAD_THIS_MAPPING#")
        return s_load_mapping(c, r);
    if (t == "GET_CURRENT_OUTPUTS" || t == "GET_CURRENT_INPUTS" || t == "GET_CURRENT_ATTRIBUTES") {
        omb_io_type_t kind = t == "GET_CURRENT_OUTPUTS" ? OMB_OUTPUT_T
                             : t == "GET_CURRENT_INPUTS" ? OMB_INPUT_T
                                                         : OMB_ATTRIBUTE_T;
        return s_answer_current(c, r, kind);
    }
    if (t == "CURRENT_OUTPUTS")
        return s_current_outputs(c, r);
    if (t == "START_AGENT")
        return s_start_agent(c, r);
    if (t == "STOP_AGENT")
        return s_stop_agent(c, r);
    if (t == "CLEAR_MAPPING") {
        ombagent_t *agent = s_target(c, r, false, true);
        if (!agent)
            return 0;
        s_received(c, "CLEAR_MAPPING");
        Unlocked unlocked;
        ombagent_clear_mappings(agent);
        return 1;
    }
    // Freezing takes no uuid: it applies to the whole process, and extra frames are ignored.
    if (t == "FREEZE" || t == "UNFREEZE") {
        s_received(c, t.c_str());
        Unlocked unlocked;
        t == "FREEZE" ? omb_freeze() : omb_unfreeze();
        return 1;
    }
    if (t == "MUTE_ALL" || t == "UNMUTE_ALL") {
        s_received(c, t.c_str());
        // There is no Unlocked here because s_mute_all makes its own after copying the agents; a
        // second one would release a mutex that is not held.
        s_mute_all(t == "MUTE_ALL");
        return 1;
    }
    if (t == "MUTE_AGENT" || t == "UNMUTE_AGENT") {
        ombagent_t *agent = s_target(c, r, t == "MUTE_AGENT");
        if (!agent)
            return 0;
        s_received(c, t.c_str());
        Unlocked unlocked;
        t == "MUTE_AGENT" ? ombagent_mute(agent) : ombagent_unmute(agent);
        return 1;
    }
    if (t == "MUTE" || t == "UNMUTE")
        return s_output_mute(c, r, t == "MUTE");
    if (t == "SET_INPUT")
        return s_set_io(c, r, OMB_INPUT_T);
    if (t == "SET_OUTPUT")
        return s_set_io(c, r, OMB_OUTPUT_T);
    if (t == "SET_ATTRIBUTE")
        return s_set_io(c, r, OMB_ATTRIBUTE_T);
    if (t == "MAP" || t == "UNMAP" || t == "ADD_SPLIT" || t == "REMOVE_SPLIT")
        return s_mapping_command(c, r);
    if (t == "ENABLE_LOG_STREAM" || t == "DISABLE_LOG_STREAM") {
        s_received(c, t.c_str());
        Unlocked unlocked;
        omb_log_set_stream(t == "ENABLE_LOG_STREAM");
        return 1;
    }
    if (t == "ENABLE_LOG_FILE" || t == "DISABLE_LOG_FILE") {
        s_received(c, t.c_str());
        Unlocked unlocked;
        // The current path is passed along when switching on as well as off. It is read after the
        // release of the mutex, and the temporary string lives until the call returns.
        omb_log_set_file(t == "ENABLE_LOG_FILE", s_current_log_path().c_str());
        return 1;
    }
    if (t == "SET_LOG_PATH")
        return s_set_log_path(c, r);
    if (t == "SET_DEFINITION_PATH")
        return s_set_file_path(c, r, true);
    if (t == "SET_MAPPING_PATH")
        return s_set_file_path(c, r, false);
    if (t == "SAVE_DEFINITION_TO_PATH")
        return s_save(c, r, true);
    if (t == "SAVE_MAPPING_TO_PATH")
        return s_save(c, r, false);
    // An unrecognised title changes nothing; the caller learns from -1 that nobody here handled
    // it.
    return -1;
}

} // namespace

// ---- internal interface ------------------------------------------------------------------------

#undef MISSING

void network_commands_install(void)
{
    // The handler makes the dispatcher reachable from the peer events. The hook clears what was
    // remembered about remote paths when the context stops, so that it does not carry over to a
    // later run.
    network_set_whisper_handler(s_dispatch);
    core_add_context_stop_hook(network_reset_remote_paths);
}
