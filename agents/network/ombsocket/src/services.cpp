/*
 * Creating a socket is routed by URL scheme: tcp and udp go to one module, ws and wss to the
 * other. Removal has only a name to go on, so it is passed to both. Both callbacks find the
 * modules through the context pointer given at declaration, which must stay valid as long as the
 * services can be called.
 */
#include "services.h"

#include "ombSocket.h"
#include "ombWeb.h"
#include "util.h"

#include <cstring>

namespace ombsocket {

void createSocketCallback(const char *, const char *, const char *, omb_service_arg_t *first_argument, size_t,
                          const char *, void *my_data)
{
    auto *context = static_cast<socketContext *>(my_data);
    // Arguments are read by position, so this walk must follow the declared order: name, url,
    // isServer, isText. A list that ends early gives null texts and false flags.
    omb_service_arg_t *arg = first_argument;
    const char *name = argText(arg);
    arg = arg ? arg->next : nullptr;
    const char *url = argText(arg);
    arg = arg ? arg->next : nullptr;
    bool isServer = argBool(arg);
    arg = arg ? arg->next : nullptr;
    bool isText = argBool(arg);

    if (!url || !*url) {
        omb_error("url cannot be empty");
        return;
    }
    bool tcpOrUdp = strncmp(url, "tcp://", 6) == 0 || strncmp(url, "udp://", 6) == 0;
    bool web = strncmp(url, "ws://", 5) == 0 || strncmp(url, "wss://", 6) == 0;
    if (!tcpOrUdp && !web) {
        omb_error("url must start with one of the following: tcp:// udp:// ws:// wss://");
        return;
    }
    // a name the library would refuse for an input or an output is refused here
    if (name && *name && !isValidIoName(name)) {
        omb_error("name '%s' cannot name an input or an output (at most %d characters, no tab, line feed, "
                  "vertical tab, form feed or carriage return): socket not created",
                  name, OMB_MAX_IO_NAME_LENGTH);
        return;
    }
    // A null or empty name gets this far, since the check above skips it.
    if (tcpOrUdp)
        ombSocket_createSocket(context->socketModule, name, url, isServer, isText);
    else
        ombWeb_createWebSocket(context->webModule, name, url, isServer, isText);
}

void removeSocketCallback(const char *, const char *, const char *, omb_service_arg_t *first_argument, size_t,
                          const char *, void *my_data)
{
    auto *context = static_cast<socketContext *>(my_data);
    const char *name = argText(first_argument);
    // Only a missing name stops here; an empty one is still passed on.
    if (!name)
        return;
    ombSocket_removeSocket(context->socketModule, name);
    ombWeb_removeWebSocket(context->webModule, name);
}

void declareSocketServices(socketContext *context)
{
    omb_service_init("createSocket", createSocketCallback, context);
    omb_service_arg_add("createSocket", "name", OMB_STRING_T);
    omb_service_arg_add("createSocket", "url", OMB_STRING_T);
    omb_service_arg_add("createSocket", "isServer", OMB_BOOL_T);
    omb_service_arg_add("createSocket", "isText", OMB_BOOL_T);
    omb_service_init("removeSocket", removeSocketCallback, context);
    omb_service_arg_add("removeSocket", "name", OMB_STRING_T);
}

} // namespace ombsocket
