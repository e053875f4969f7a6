/*
 * Stateless helpers that check IO names, turn endpoint URLs and hosts into addresses to bind, and
 * convert received or outgoing bytes to and from text. Bad input is reported through the return
 * value, false or nullopt, and nothing is logged here, so callers decide what to say. The Base64
 * pair shares one alphabet: the encoder's table and the decoder's sextet function must agree.
 */
#include "util.h"

#include <port.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace ombsocket {

bool isValidIoName(const char *name)
{
    if (!name || !*name)
        return false;
    size_t length = strlen(name);
    if (length > OMB_MAX_IO_NAME_LENGTH)
        return false;
    // Codes 9 to 13 are exactly tab, line feed, vertical tab, form feed and carriage return.
    for (size_t i = 0; i < length; ++i)
        if (name[i] >= 9 && name[i] <= 13)
            return false;
    return true;
}

std::optional<HostPort> splitHostPort(std::string_view url, std::string_view scheme)
{
    // A url shorter than the scheme gives a shorter piece, which simply compares unequal.
    if (url.substr(0, scheme.size()) != scheme)
        return std::nullopt;
    std::optional<ombagents::UrlHostPort> split = ombagents::splitUrlPort(url);
    if (!split)
        return std::nullopt;
    return HostPort{split->host, (uint16_t)split->port};
}

std::optional<BindAddress> listeningAddress(const std::string &host)
{
    if (host.empty() || host == "*")
        return BindAddress{true, ""};
    in_addr numeric{};
    if (inet_pton(AF_INET, host.c_str(), &numeric) == 1)
        return BindAddress{numeric.s_addr == htonl(INADDR_ANY), host};
    addrinfo hints{};
    // Limiting the lookup to IPv4 is what makes the sockaddr_in cast below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr, text, sizeof(text));
    freeaddrinfo(found);
    return BindAddress{false, text};
}

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string base64Encode(const void *bytes, size_t size)
{
    const auto *in = static_cast<const unsigned char *>(bytes);
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for sizes 0 and 1.
    for (; i + 2 < size; i += 3) {
        uint32_t v = (uint32_t)in[i] << 16 | (uint32_t)in[i + 1] << 8 | in[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left: "M" (0x4D) gives the values 19 and 16, hence "TQ==". Empty input matches
    // neither branch and gives an empty string.
    if (i + 1 == size) {
        uint32_t v = (uint32_t)in[i] << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == size) {
        uint32_t v = (uint32_t)in[i] << 16 | (uint32_t)in[i + 1] << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text)
{
    // padding: at most two "=" and only at the end, completing a group of four
    size_t padding = 0;
    // Counting goes up to three so that "===" is seen as too much padding and refused.
    while (padding < text.size() && padding < 3 && text[text.size() - 1 - padding] == '=')
        ++padding;
    if (padding > 2 || (padding > 0 && text.size() % 4 != 0))
        return std::nullopt;
    std::string_view body = text.substr(0, text.size() - padding);
    // A single leftover character carries 6 bits, too few for a byte.
    if (body.size() % 4 == 1)
        return std::nullopt;
    std::string out;
    out.reserve(body.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char c : body) {
        int v = sextet(c);
        // An "=" left inside the body also ends here, as sextet has no value for it.
        if (v < 0)
            return std::nullopt;
        bits = bits << 6 | (uint32_t)v;
        if (++count == 4) {
            // Four characters fill 24 bits; each cast keeps the low 8 bits of the shifted value.
            out += (char)(bits >> 16);
            out += (char)(bits >> 8);
            out += (char)bits;
            bits = 0;
            count = 0;
        }
    }
    if (count == 2) {
        // Two characters hold 12 bits, of which 8 are data. "TQ" gives 0x4D0, so "M"; "TR" gives
        // 0x4D1 and is refused.
        if (bits & 0xF)
            return std::nullopt; // bits that no byte holds
        out += (char)(bits >> 4);
    } else if (count == 3) {
        if (bits & 0x3)
            return std::nullopt;
        out += (char)(bits >> 10);
        out += (char)(bits >> 2);
    }
    return out;
}

std::vector<std::string_view> textPieces(const void *bytes, size_t size)
{
    // The views point into the caller's buffer and are valid only as long as it is.
    std::vector<std::string_view> pieces;
    const char *text = static_cast<const char *>(bytes);
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        // The end counts as a terminator and is tested first, so text[size] is never read. The
        // bytes "ab", zero, zero, "c" give "ab" and "c".
        if (i == size || text[i] == '\0') {
            if (i > start)
                pieces.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}

} // namespace ombsocket
