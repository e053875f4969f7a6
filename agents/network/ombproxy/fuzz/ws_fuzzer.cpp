// libFuzzer target over what WebSocket clients send: each line of the input is one message
// handled by the WebSocket side on a connection of its own (no server, a network not started);
// the connection's pseudo-agents are destroyed at the end of each input.
#include <proxy.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // the library's agents are kept until its context is cleared: each input starts afresh
    omb_log_set_console(false);
    omb_log_set_file(false, nullptr);
    std::vector<std::string> messages;
    std::string text(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    while (start <= text.size() && messages.size() < 32) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        messages.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    ombproxy::ws_fuzzMessages(messages);
    omb_clear_context();
    return 0;
}
