// Small helpers shared by the socket bridge's modules: service argument values, names of IOs,
// endpoint addresses, Base64, and texts received as bytes.
#pragma once

#include <ruvidevi.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombsocket {

// ---- service arguments -----------------------------------------------------------------------

// The value of an argument that the library converted to its declared type.
inline const char *argText(const omb_service_arg_t *arg) { return arg ? arg->as_string : nullptr; }
inline bool argBool(const omb_service_arg_t *arg) { return arg && arg->as_bool; }
inline const void *argData(const omb_service_arg_t *arg) { return arg ? arg->as_data : nullptr; }
// The bytes of a text or data argument: the text with its terminating zero, or the data.
inline const void *argBytes(const omb_service_arg_t *arg)
{
    return arg && arg->type == OMB_STRING_T ? static_cast<const void *>(arg->as_string) : argData(arg);
}
inline size_t argSize(const omb_service_arg_t *arg) { return arg ? arg->size : 0; }

// ---- names -----------------------------------------------------------------------------------

// Whether the library accepts `name` for an input or an output: 1 to 1,024 characters, none of
// tab, line feed, vertical tab, form feed or carriage return.
bool isValidIoName(const char *name);

// ---- endpoint addresses ----------------------------------------------------------------------

// "<scheme>host:port" split: the host is everything between the scheme and the last ":", the port
// the decimal number after it, from 1 to 65535 (ombagents::splitUrlPort); nullopt otherwise.
struct HostPort {
    std::string host;
    uint16_t port = 0;
};
std::optional<HostPort> splitHostPort(std::string_view url, std::string_view scheme);

// The IPv4 address in dotted form to bind a listening endpoint to: "*" and "" are every
// interface (nullopt with `any` set); a dotted address stays as it is; a name is resolved to
// its first IPv4 address. nullopt without `any` when the name does not resolve.
struct BindAddress {
    bool any = false;
    std::string address;
};
std::optional<BindAddress> listeningAddress(const std::string &host);

// ---- Base64 (standard alphabet, "=" padding, no line breaks) ---------------------------------

std::string base64Encode(const void *bytes, size_t size);
// The decoded bytes; nullopt for text that is not Base64 (a character out of the alphabet,
// padding anywhere but at the end, or a length that cannot be). Missing padding is accepted.
std::optional<std::string> base64Decode(std::string_view text);

// ---- texts received as bytes -----------------------------------------------------------------

// The texts held in received bytes: a zero byte ends one text, and each non-empty run of bytes
// between zero bytes is one text, in order. Nothing received is dropped but the zero bytes.
std::vector<std::string_view> textPieces(const void *bytes, size_t size);

} // namespace ombsocket
