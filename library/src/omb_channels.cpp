// Channels: discovery groups joined by programs, shouts and whispers to peers and agents, the
// extra headers announced at start, and the mutex around every call on the discovery node.
#include "omb_private.h"

#include "zre_node.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The mutex is a heap object, so the destruction of static objects at exit does not end it under a
// thread that still runs. Where this file holds it together with the model mutex, the model mutex
// is taken first; taking them the other way round could block two threads on each other.
std::mutex *s_zyre_mutex = nullptr;
std::once_flag s_zyre_mutex_once;
// Tells s_unlock_zyre_peer that a first lock has happened. It stays true from then on, so it shows
// that the mutex exists, not that it is held now.
bool s_zyre_mutex_created = false;

const char *const s_reserved_header_keys[] = {"publisher", "logger", "pid", "commandline",
                                              "hostname"};

// The comparison is exact and minds case: "pid" is reserved while "PID" is accepted. Adding and
// removing a header both ask here, so a key added to the table is refused by both.
bool s_is_reserved_key(const char *key)
{
    for (const char *reserved : s_reserved_header_keys)
        if (strcmp(reserved, key) == 0)
            return true;
    return false;
}

bool s_is_private_channel(const char *channel) { return strcmp(channel, OMB_PRIVATE_CHANNEL) == 0; }

std::string s_format(const char *format, va_list args)
{
    char buffer[4096] = {0};
    omb_c_vsnprintf(buffer, 4095, format, args); // at most 4094 characters are kept
    // Ends the text inside the buffer whatever the formatter left there, since the conversion to
    // std::string reads up to the first zero. A longer text is cut without any sign to the caller.
    buffer[4094] = '\0';
    return buffer;
}

// Sends `message` (consumed) as a shout on `channel`; the model mutex is held.
omb_result_t s_shout(const char *channel, zmsg_t *message)
{
    ombzre::Node *node = network_node();
    if (!node) {
        // The message is owned from the call on, so it is freed on this path too; the caller has
        // already given up its pointer.
        zmsg_destroy(&message);
        return OMB_FAILURE;
    }
    s_lock_zyre_peer(__func__, __LINE__);
    bool ok = node->shout(channel, &message);
    s_unlock_zyre_peer(__func__, __LINE__);
    // zmsg_destroy accepts a null pointer, so this line is right both when the node took the
    // message and cleared the pointer and when it left it in place.
    zmsg_destroy(&message);
    return ok ? OMB_SUCCESS : OMB_FAILURE;
}

// Resolves a whisper target among remote agents, then peers; `payload` stays the caller's.
// Returns the number of targets matched in *matched.
omb_result_t s_whisper(const char *target, zmsg_t *payload, size_t *matched)
{
    *matched = 0;
    ombzre::Node *node = network_node();
    if (!node)
        return OMB_FAILURE;
    omb_result_t result = OMB_SUCCESS;
    zhash_t *remotes = core_context->remote_agents;
    for (void *r = zhash_first(remotes); r; r = zhash_next(remotes)) {
        auto *remote = static_cast<omb_remote_agent_t *>(r);
        // A target is either a name or a uuid, and several agents may share a name: with three
        // remote agents named "lamp", the target "lamp" gives three whispers and *matched is 3. An
        // agent whose definition or name is missing can still be reached by its uuid.
        bool by_name = remote->definition && remote->definition->name &&
                       strcmp(remote->definition->name, target) == 0;
        if (!by_name && strcmp(remote->uuid, target) != 0)
            continue;
        // Counted before the send, so a whisper that fails is still a match: it does not lead to
        // the search among peers.
        ++*matched;
        zmsg_t *copy = zmsg_dup(payload);
        omb_ASSERT_ALLOC(copy);
        // The whisper goes to the peer that holds the agent, so the agent's uuid is added as the
        // last frame: a payload of two frames leaves as three. It is added to the copy, which
        // keeps the payload clean for the next target.
        zmsg_addstr(copy, remote->uuid);
        s_lock_zyre_peer(__func__, __LINE__);
        if (!node->whisper(remote->peer->peer_id, &copy))
            result = OMB_FAILURE;
        s_unlock_zyre_peer(__func__, __LINE__);
        zmsg_destroy(&copy);
    }
    // Agents come before peers: when an agent and a peer carry the same name, only the agents get
    // the message.
    if (*matched > 0)
        return result;
    zhash_t *peers = core_context->zyre_peers;
    for (void *p = zhash_first(peers); p; p = zhash_next(peers)) {
        auto *peer = static_cast<omb_zyre_peer_t *>(p);
        // The peer id is compared first, and the name only if there is one. Unlike a whisper to an
        // agent, the payload goes out as it is, without a uuid frame.
        if (strcmp(peer->peer_id, target) != 0 && !(peer->name && strcmp(peer->name, target) == 0))
            continue;
        ++*matched;
        zmsg_t *copy = zmsg_dup(payload);
        omb_ASSERT_ALLOC(copy);
        s_lock_zyre_peer(__func__, __LINE__);
        if (!node->whisper(peer->peer_id, &copy))
            result = OMB_FAILURE;
        s_unlock_zyre_peer(__func__, __LINE__);
        zmsg_destroy(&copy);
    }
    // A target that matches nothing also ends here with OMB_SUCCESS; *matched is then 0 and is the
    // one sign of it. One failed send makes the result OMB_FAILURE, but the loops go on to the
    // other targets.
    return result;
}

// The hooks of the core: private shouts and group membership of activated agents.
void s_shout_hook(const char *group, const char *const *frames, size_t count)
{
    ombzre::Node *node = network_node();
    if (!node)
        return;
    zmsg_t *message = zmsg_new();
    omb_ASSERT_ALLOC(message);
    // A null frame is sent as an empty one so that the later frames keep their positions: {"A",
    // NULL, "B"} still makes three frames.
    for (size_t i = 0; i < count; ++i)
        zmsg_addstr(message, frames[i] ? frames[i] : "");
    s_lock_zyre_peer(__func__, __LINE__);
    node->shout(group, &message);
    s_unlock_zyre_peer(__func__, __LINE__);
    zmsg_destroy(&message);
}

// Does nothing while there is no node. It takes the node mutex itself, so a caller must not hold
// that mutex already.
void s_group_hook(const char *group, bool join)
{
    ombzre::Node *node = network_node();
    if (!node)
        return;
    s_lock_zyre_peer(__func__, __LINE__);
    if (join)
        node->join(group);
    else
        node->leave(group);
    s_unlock_zyre_peer(__func__, __LINE__);
}

// Its constructor runs while static objects are set up and hands both hooks to the core. The
// core's hook pointers start from constants, which C++ sets before any constructor runs, so the
// order in which the files are initialised cannot wipe out what is stored here.
struct HookInstaller {
    HookInstaller()
    {
        core_set_shout_hook(s_shout_hook);
        core_set_group_hook(s_group_hook);
    }
} s_hook_installer;

} // namespace

// Each lock needs one unlock on the same thread. The mutex is not recursive: a thread that locks
// it twice without an unlock between blocks itself.
void s_lock_zyre_peer(const char *function, int line)
{
    (void)function;
    (void)line;
    std::call_once(s_zyre_mutex_once, [] {
        s_zyre_mutex = new std::mutex();
        // Stored after the pointer and with release order, so a thread that reads true with
        // acquire order also sees the pointer.
        __atomic_store_n(&s_zyre_mutex_created, true, __ATOMIC_RELEASE);
    });
    s_zyre_mutex->lock();
}

void s_unlock_zyre_peer(const char *function, int line)
{
    // An unlock before any lock would go through a null pointer; it ends the process with a
    // message instead.
    if (!__atomic_load_n(&s_zyre_mutex_created, __ATOMIC_ACQUIRE))
        omb_programming_error(function ? function : __func__, "zyre mutex locked before unlock");
    (void)line;
    s_zyre_mutex->unlock();
}

omb_result_t omb_channel_join(const char *channel)
{
    omb_REQUIRE(channel && strlen(channel) > 0);
    core_init_agent();
    if (s_is_private_channel(channel)) {
        omb_log(OMB_LOG_ERROR, __func__, "channel name %s is reserved and cannot be joined",
                channel);
        return OMB_FAILURE;
    }
    model_read_write_lock(__func__, __LINE__);
    // The test and the join are done under one hold of the model mutex. It is released before the
    // error is logged.
    if (!core_network_started()) {
        model_read_write_unlock(__func__, __LINE__);
        omb_log(OMB_LOG_ERROR, __func__, "Ruvidevi must be started before joining a channel");
        return OMB_FAILURE;
    }
    s_group_hook(channel, true);
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

void omb_channel_leave(const char *channel)
{
    omb_REQUIRE(channel && strlen(channel) > 0);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    if (core_network_started()) {
        s_group_hook(channel, false);
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    model_read_write_unlock(__func__, __LINE__);
    omb_log(OMB_LOG_WARN, __func__, "Ruvidevi is not started, this command will be ignored");
}

// Ownership depends on how far the call gets. When the channel is reserved or there is no node,
// *message is left untouched and still belongs to the caller. Past these tests it is set to null
// and the message is consumed, even if the shout then fails.
static omb_result_t s_checked_shout(const char *function, const char *channel, zmsg_t **message)
{
    if (s_is_private_channel(channel)) {
        omb_log(OMB_LOG_ERROR, function, "channel name %s is reserved and cannot be used", channel);
        return OMB_FAILURE;
    }
    if (!network_node()) {
        omb_log(OMB_LOG_ERROR, function, "Ruvidevi must be started before trying to send a message");
        return OMB_FAILURE;
    }
    model_read_write_lock(function, __LINE__);
    zmsg_t *sent = *message;
    *message = nullptr;
    omb_result_t result = s_shout(channel, sent);
    model_read_write_unlock(function, __LINE__);
    return result;
}

// A message of one frame: the text, or the bytes (an empty frame for NULL data).
static zmsg_t *s_text_message(const std::string &text)
{
    zmsg_t *message = zmsg_new();
    omb_ASSERT_ALLOC(message);
    zmsg_addstr(message, text.c_str());
    return message;
}

static zmsg_t *s_data_message(const void *data, size_t size)
{
    zmsg_t *message = zmsg_new();
    omb_ASSERT_ALLOC(message);
    // With null data the size is ignored, so a null pointer with size 12 gives an empty frame and
    // nothing is read.
    zmsg_addmem(message, data, data ? size : 0);
    return message;
}

// Shouts a message of ours: it is freed whether it left or not.
static omb_result_t s_shout_own(const char *function, const char *channel, zmsg_t *message)
{
    omb_result_t result = s_checked_shout(function, channel, &message);
    // Frees the message when s_checked_shout refused it; when it was consumed the pointer is
    // already null and this does nothing.
    zmsg_destroy(&message);
    return result;
}

omb_result_t omb_channel_shout_str(const char *channel, const char *format, ...)
{
    omb_REQUIRE(channel);
    omb_REQUIRE(format);
    core_init_agent();
    va_list args;
    va_start(args, format);
    std::string text = s_format(format, args);
    // The arguments are spent by s_format, and the text is complete before any lock is taken.
    va_end(args);
    return s_shout_own(__func__, channel, s_text_message(text));
}

omb_result_t omb_channel_shout_data(const char *channel, void *data, size_t size)
{
    omb_REQUIRE(channel);
    core_init_agent();
    return s_shout_own(__func__, channel, s_data_message(data, size));
}

omb_result_t omb_channel_shout_zmsg(const char *channel, zmsg_t **msg_p)
{
    omb_REQUIRE(channel);
    omb_REQUIRE(msg_p && *msg_p);
    core_init_agent();
    // After the call *msg_p tells the caller who owns the message: not null means it was refused
    // and must still be freed or sent again, null means it is gone, whatever the result.
    return s_checked_shout(__func__, channel, msg_p);
}

static omb_result_t s_checked_whisper(const char *function, const char *target, zmsg_t *payload,
                                      size_t *matched)
{
    *matched = 0;
    if (!network_node()) {
        omb_log(OMB_LOG_ERROR, function, "Ruvidevi must be started before trying to send a message");
        return OMB_FAILURE;
    }
    model_read_write_lock(function, __LINE__);
    // The payload is only copied below here, so it stays with the caller on every path.
    omb_result_t result = s_whisper(target, payload, matched);
    model_read_write_unlock(function, __LINE__);
    return result;
}

// Whispers a message of ours: it is freed whether it left or not.
static omb_result_t s_whisper_own(const char *function, const char *target, zmsg_t *payload)
{
    size_t matched = 0;
    omb_result_t result = s_checked_whisper(function, target, payload, &matched);
    zmsg_destroy(&payload);
    return result;
}

omb_result_t omb_channel_whisper_str(const char *target, const char *format, ...)
{
    omb_REQUIRE(target);
    omb_REQUIRE(format);
    core_init_agent();
    va_list args;
    va_start(args, format);
    std::string text = s_format(format, args);
    va_end(args);
    return s_whisper_own(__func__, target, s_text_message(text));
}

omb_result_t omb_channel_whisper_data(const char *target, void *data, size_t size)
{
    omb_REQUIRE(target);
    core_init_agent();
    return s_whisper_own(__func__, target, s_data_message(data, size));
}

omb_result_t omb_channel_whisper_zmsg(const char *target, zmsg_t **msg_p)
{
    omb_REQUIRE(target);
    omb_REQUIRE(msg_p && *msg_p);
    core_init_agent();
    size_t matched = 0;
    omb_result_t result = s_checked_whisper(__func__, target, *msg_p, &matched);
    // The targets got copies, so the original is freed here once at least one matched. With no
    // match *msg_p stays with the caller, although the result may be OMB_SUCCESS; the caller
    // should look at the pointer, not at the result.
    if (matched > 0)
        zmsg_destroy(msg_p);
    return result;
}

omb_result_t omb_peer_add_header(const char *key, const char *value)
{
    omb_REQUIRE(key);
    omb_REQUIRE(value);
    core_init_agent();
    if (s_is_reserved_key(key)) {
        omb_log(OMB_LOG_ERROR, __func__, "service key '%s' is reserved and cannot be edited", key);
        return OMB_FAILURE;
    }
    model_read_write_lock(__func__, __LINE__);
    // The first value wins: adding "room" as "a" and then as "b" keeps "a" and fails. To change a
    // value, remove the key first, which needs the network to be stopped.
    if (zhash_lookup(core_context->peer_headers, key)) {
        model_read_write_unlock(__func__, __LINE__);
        omb_log(OMB_LOG_ERROR, __func__, "header key '%s' already defined : new value will be ignored",
                key);
        return OMB_FAILURE;
    }
    zhash_insert(core_context->peer_headers, key, (void *)value); // autofree: stores a copy
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

omb_result_t omb_peer_remove_header(const char *key)
{
    omb_REQUIRE(key);
    core_init_agent();
    // Headers are announced at start, so a removal while the node exists would not reach the
    // peers; it is refused before the key is even looked at.
    if (network_node()) {
        omb_log(OMB_LOG_ERROR, __func__,
                "agent is started : restart the agent to actually remove the service description");
        return OMB_FAILURE;
    }
    if (s_is_reserved_key(key)) {
        omb_log(OMB_LOG_ERROR, __func__, "service key '%s' is reserved and cannot be removed", key);
        return OMB_FAILURE;
    }
    model_read_write_lock(__func__, __LINE__);
    if (!zhash_lookup(core_context->peer_headers, key)) {
        model_read_write_unlock(__func__, __LINE__);
        omb_log(OMB_LOG_ERROR, __func__, "header key '%s' does not exist", key);
        return OMB_FAILURE;
    }
    zhash_delete(core_context->peer_headers, key);
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

void omb_observe_channels(omb_channels_fn cb, void *my_data)
{
    omb_REQUIRE(cb);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    // The cast lets one kind of observer record hold callbacks of any signature. Whoever calls it
    // must cast back to omb_channels_fn. The list is changed under the model mutex, since
    // core_add_observer does not lock.
    core_add_observer(core_context->zyre_callbacks, reinterpret_cast<void *>(cb), my_data);
    model_read_write_unlock(__func__, __LINE__);
}
