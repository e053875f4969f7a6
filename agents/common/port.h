// The ports that the agents read in endpoints and urls ("tcp://host:port", "ws://host:port"):
// checked where they are read, so that a port out of range is refused with one clear message
// instead of being wrapped or reaching a socket that names another cause.
#pragma once

#include "process.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace ombagents {

struct UrlHostPort {
    std::string host;
    unsigned port = 0;
};

// "scheme://host:port" split: the host is everything between "://" and the last ":", the port
// the decimal number after it, from 1 to 65535. nullopt without "://", without that ":" or with
// a port that is not such a number.
std::optional<UrlHostPort> splitUrlPort(std::string_view url);

// Why `url` cannot be used for its port, or nullopt when it can: a url of a scheme that takes no
// port (ZeroMQ's "ipc://" and "inproc://") or of no scheme at all is left to whoever uses it.
// The message: "invalid port in 'URL': a number from 1 to 65535 is expected after the last ':'".
std::optional<std::string> urlPortError(std::string_view url);

// An option whose value is an endpoint or a url: an empty value is taken as it is (no endpoint);
// one whose port cannot be used (urlPortError) is refused on `errors` (standard error unless
// given), naming the option, and ends the program with status 1. `given`, when there, is set once
// the option is met.
Option urlOption(const char *name, std::string &target, bool *given = nullptr, FILE *errors = nullptr);

} // namespace ombagents
