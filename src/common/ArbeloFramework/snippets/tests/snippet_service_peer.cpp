// The agent whose services the snippet tests call, on the loopback device:
//   snippet_service_peer <agent name> <port>
// Services "takeInt" (int), "takeDouble" (double), "takeText" (string), "takeBool" (bool),
// "takeData" (data), "takeTwo" (int, string) and "takeNothing"; each call prints one line
// "CALL <service> <value>..." (data as hexadecimal). Says "READY <uuid>", then runs until its
// standard input closes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ruvidevi.h"

namespace {

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string text(const omb_service_arg_t* arg)
{
    switch (arg->type) {
    case OMB_INTEGER_T: return std::to_string(arg->as_int);
    case OMB_DOUBLE_T: {
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%g", arg->as_double);
        return buffer;
    }
    case OMB_STRING_T: return arg->as_string ? arg->as_string : "";
    case OMB_BOOL_T: return arg->as_bool ? "true" : "false";
    case OMB_DATA_T: {
        std::string hex;
        char buffer[4];
        for (size_t i = 0; i < arg->size; ++i) {
            std::snprintf(buffer, sizeof(buffer), "%02x", static_cast<unsigned char*>(arg->as_data)[i]);
            hex += buffer;
        }
        return hex;
    }
    default: return "?";
    }
}

void onCall(const char*, const char*, const char* service, omb_service_arg_t* first, size_t, const char*, void*)
{
    std::string line = std::string("CALL ") + service;
    for (const omb_service_arg_t* arg = first; arg; arg = arg->next)
        line += " " + text(arg);
    say(line);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    omb_agent_set_name(argv[1]);
    const struct {
        const char* name;
        omb_io_value_type_t type;
    } single[] = {{"takeInt", OMB_INTEGER_T}, {"takeDouble", OMB_DOUBLE_T}, {"takeText", OMB_STRING_T},
                  {"takeBool", OMB_BOOL_T}, {"takeData", OMB_DATA_T}};
    for (const auto& service : single) {
        omb_service_init(service.name, onCall, nullptr);
        omb_service_arg_add(service.name, "value", service.type);
    }
    omb_service_init("takeTwo", onCall, nullptr);
    omb_service_arg_add("takeTwo", "number", OMB_INTEGER_T);
    omb_service_arg_add("takeTwo", "label", OMB_STRING_T);
    omb_service_init("takeNothing", onCall, nullptr);
    if (omb_start_with_device("lo", unsigned(std::atoi(argv[2]))) != OMB_SUCCESS)
        return 5;
    char* uuid = omb_agent_uuid();
    say(std::string("READY ") + (uuid ? uuid : ""));
    std::free(uuid);
    while (std::fgetc(stdin) != EOF) {
    }
    omb_stop();
    return 0;
}
