// The WebSocket side (pseudo-agents).
#include "proxy.h"

namespace ombproxy {

void ws_initWSActor(zsock_t *pipe, void *url)
{
    omb_log(OMB_LOG_FATAL, "ws_initWSActor", "the WebSocket side (%s) is not available yet : our agent will STOP",
            static_cast<const char *>(url));
    zsock_signal(pipe, 0);
    zstr_send(pipe, "STOPPED");
}

void ws_interruptLWSLoop() {}

} // namespace ombproxy
