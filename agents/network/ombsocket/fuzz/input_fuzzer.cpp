// Received text of any kind through the helpers that read it: Base64 of WebSocket data
// endpoints, texts in received bytes, endpoint urls. Nothing may crash, and what is read must
// be what was sent.
#include "util.h"

#include <cstdlib>
#include <string>

using namespace ombsocket;

static std::string unpadded(std::string text)
{
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);

    // Base64: what decodes encodes back to the same text; any bytes survive a round trip
    if (std::optional<std::string> bytes = base64Decode(text)) {
        if (unpadded(base64Encode(bytes->data(), bytes->size())) != unpadded(std::string(text)))
            abort();
    }
    std::optional<std::string> back = base64Decode(base64Encode(data, size));
    if (!back || *back != text)
        abort();

    // texts in received bytes: every byte but the zero bytes is kept, in order
    std::string joined;
    for (std::string_view piece : textPieces(data, size)) {
        if (piece.empty() || piece.find('\0') != std::string_view::npos)
            abort();
        joined += piece;
    }
    std::string nonZero;
    for (char c : text)
        if (c != '\0')
            nonZero += c;
    if (joined != nonZero)
        abort();

    // urls
    for (const char *scheme : {"udp://", "ws://", "wss://"})
        if (std::optional<HostPort> split = splitHostPort(std::string(scheme) + std::string(text), scheme))
            if (split->host.size() >= size)
                abort();
    return 0;
}
