// The socket bridge's own services, createSocket and removeSocket: they check their arguments
// and post the work to the thread of the socket module or of the WebSocket module.
#pragma once

#include <ruvidevi.h>

namespace ombsocket {

struct ombSocket_t;
struct ombWeb_t;

// The user data of both services.
struct socketContext {
    ombSocket_t *socketModule;
    ombWeb_t *webModule;
};

// Declares createSocket(name, url, isServer, isText) and removeSocket(name) on the default agent.
void declareSocketServices(socketContext *context);

void createSocketCallback(const char *sender_agent_name, const char *sender_agent_uuid,
                          const char *service_name, omb_service_arg_t *first_argument,
                          size_t args_nb, const char *token, void *my_data);
void removeSocketCallback(const char *sender_agent_name, const char *sender_agent_uuid,
                          const char *service_name, omb_service_arg_t *first_argument,
                          size_t args_nb, const char *token, void *my_data);

} // namespace ombsocket
