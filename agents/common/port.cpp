/*
 * Finds a url's port after its last colon and checks it with parsePort(); urlPortError() turns a
 * failed split into a message, and urlOption() turns that message into an exit status.
 */
#include "port.h"

#include <cstdio>

namespace ombagents {

std::optional<UrlHostPort> splitUrlPort(std::string_view url)
{
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = url.substr(scheme + 3);
    size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::optional<unsigned> port = parsePort(std::string(rest.substr(colon + 1)).c_str());
    if (!port)
        return std::nullopt;
    return UrlHostPort{std::string(rest.substr(0, colon)), *port};
}

std::optional<std::string> urlPortError(std::string_view url)
{
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos || splitUrlPort(url))
        return std::nullopt;
    std::string_view name = url.substr(0, scheme);
    if (name == "ipc" || name == "inproc")
        return std::nullopt;
    return "invalid port in '" + std::string(url) + "': a number from 1 to 65535 is expected after the last ':'";
}

Option urlOption(const char *name, std::string &target, bool *given, FILE *errors)
{
    return {name, true, [name, &target, given, errors](const char *value) -> ExitStatus {
                if (std::optional<std::string> error = urlPortError(value)) {
                    fprintf(errors ? errors : stderr, "--%s: %s\n", name, error->c_str());
                    return 1;
                }
                // Reached only by an accepted value, so a refused one leaves `target` and `given`
                // as they were.
                target = value;
                if (given)
                    *given = true;
                return std::nullopt;
            }};
}

} // namespace ombagents
