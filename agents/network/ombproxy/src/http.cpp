// The HTTP side.
#include "proxy.h"

namespace ombproxy {

std::atomic<bool> http_interrupted{false};

void http_setAgents(const char *) {}

void http_initHTTPActor(zsock_t *pipe, void *url)
{
    omb_log(OMB_LOG_FATAL, "http_initHTTPActor", "the HTTP side (%s) is not available yet : our agent will STOP",
            static_cast<const char *>(url));
    zsock_signal(pipe, 0);
    zstr_send(pipe, "STOPPED");
}

} // namespace ombproxy
