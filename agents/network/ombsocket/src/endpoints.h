// What the socket and WebSocket modules share when a caller asks for a new endpoint: the checks
// of its name against the module's table and of its url's port, and the creation command sent to
// the module's actor.
#pragma once

#include <port.h>
#include <ruvidevi.h>

#include <czmq.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace ombsocket {

// False, with the error logged under `caller`, when `name` is empty or already in `table`.
template <class Table>
bool endpointNameIsFree(const char *caller, std::mutex &tableMutex, const Table &table, const char *name)
{
    if (!name || !*name) {
        omb_log(OMB_LOG_ERROR, caller, "name cannot be empty");
        return false;
    }
    std::lock_guard<std::mutex> guard(tableMutex);
    if (table.count(name)) {
        omb_log(OMB_LOG_ERROR, caller, "socket with name %s already exists, command will be ignored", name);
        return false;
    }
    return true;
}

// Whether the port of `url` can be used (ombagents::urlPortError); when not, the reason is logged
// as an ERROR.
inline bool urlPortUsable(const std::string &url)
{
    std::optional<std::string> error = ombagents::urlPortError(url);
    if (error)
        omb_error("%s", error->c_str());
    return !error;
}

// `command` NAME URL SERVER TEXT to the module's actor; the flags travel as one byte each.
inline void sendEndpointCreation(zactor_t *actor, std::mutex &pipeMutex, const char *command, const char *name,
                                 const char *url, bool isServer, bool isText)
{
    zmsg_t *msg = zmsg_new();
    zmsg_addstr(msg, command);
    zmsg_addstr(msg, name);
    zmsg_addstr(msg, url);
    uint8_t server = isServer ? 1 : 0, text = isText ? 1 : 0;
    zmsg_addmem(msg, &server, 1);
    zmsg_addmem(msg, &text, 1);
    std::lock_guard<std::mutex> guard(pipeMutex);
    zmsg_send(&msg, actor);
}

// One of those flags, as the actor receives it: set when its byte is not zero.
inline bool frameFlag(zframe_t *frame) { return frame && zframe_size(frame) >= 1 && zframe_data(frame)[0] != 0; }

} // namespace ombsocket
