// ombprobe: the agent that the agents' tests put beside the agent under test. It joins the
// network (beacons on a device, or brokers), reports what it sees on standard output, one line
// each, and obeys commands read on standard input:
//   input <name> <type>                 an input, observed ("INPUT <name> <value>")
//   output <name> <type>                an output
//   map <input> <agent> <output>        our input takes the values of another agent's output
//   write <output> <value>              writes one of our outputs
//   set_input <agent> <input> <value>   writes an input of another agent (SET_INPUT)
//   set_attribute <agent> <attribute> <value>   writes an attribute of another agent (SET_ATTRIBUTE)
//   remote_map <agent> <input> <other agent> <output>   a mapping of another agent (MAP)
//   call <agent> <service> [<text>]     calls a service with one text argument, or none
//   callargs <agent> <service> <token> <type>:<value>...
//                                       calls a service with typed arguments (token "-": none;
//                                       data in hexadecimal; "null:" an absent text; "lines:"
//                                       a text whose "|" become line feeds; "file:" a text read
//                                       from a file)
//   serve <service> <name>:<type>...    declares a service that reports its calls
//   stop_peer <agent>                   asks another agent's library to stop (STOP_PEER)
//   stop_agent <agent>                  asks the library that runs an agent to stop that agent
//                                       alone (STOP_AGENT with the uuid it entered with)
//   join <channel>, leave <channel>     joins or leaves a channel
//   shout <channel> <frame>...          shouts one message of text frames on a channel
//   listen <channel>                    reports the messages shouted on a channel it joined
//                                       ("HEARD <channel> <peer> <frame>...", a frame of
//                                       unprintable bytes in hexadecimal after "0x")
//   block <ms>                          keeps the library's network thread busy that long (the
//                                       peer stays on the network, its library answers nothing)
//   exit
// Reports: "READY <uuid>", "AGENT_ENTERED <name>", "AGENT_EXITED <name>", "HEARD ...",
// "DEFINITION <name> <json on one line>", "STATE <name> <state>", "PEER <name> <command line>",
// "INPUT <name> <value>" (data in hexadecimal, impulsion as "-"),
// "CALLED <service> <caller> <token, - for none or empty> <name>=<value>..." (an absent text as
// "(none)").
// Types: int, double, string, bool, impulsion, data.
#include <ruvidevi.h>

#include <czmq.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <chrono>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

void say(const std::string &line)
{
    static std::mutex out;
    std::lock_guard<std::mutex> guard(out);
    fprintf(stdout, "%s\n", line.c_str());
    fflush(stdout);
}

std::string oneLine(const char *text)
{
    std::string s = text ? text : "";
    for (char &c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    return s;
}

const std::map<std::string, omb_io_value_type_t> kTypes = {
    {"int", OMB_INTEGER_T}, {"double", OMB_DOUBLE_T},       {"string", OMB_STRING_T},
    {"bool", OMB_BOOL_T},   {"impulsion", OMB_IMPULSION_T}, {"data", OMB_DATA_T}};

std::string hexOf(const void *value, size_t size)
{
    static const char *hex = "0123456789abcdef";
    std::string text;
    const auto *bytes = static_cast<const unsigned char *>(value);
    for (size_t i = 0; i < size; ++i) {
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 15];
    }
    return text;
}

std::string valueText(omb_io_value_type_t type, const void *value, size_t size)
{
    switch (type) {
    case OMB_INTEGER_T: return std::to_string(*static_cast<const int *>(value));
    case OMB_DOUBLE_T: return std::to_string(*static_cast<const double *>(value));
    case OMB_BOOL_T: return *static_cast<const bool *>(value) ? "true" : "false";
    case OMB_STRING_T: return value ? oneLine(static_cast<const char *>(value)) : "(none)";
    case OMB_DATA_T: return hexOf(value, size);
    default: return "-";
    }
}

void onInput(omb_io_type_t, const char *name, omb_io_value_type_t type, void *value, size_t size,
             void *)
{
    say("INPUT " + std::string(name) + " " + valueText(type, value, size));
}

void onServiceCall(const char *sender, const char *, const char *service, omb_service_arg_t *arg,
                   size_t, const char *token, void *)
{
    std::string line = "CALLED " + std::string(service) + " " + sender + " " + (token && *token ? token : "-");
    for (; arg; arg = arg->next) {
        const void *value = &arg->as_int;
        switch (arg->type) {
        case OMB_STRING_T: value = arg->as_string; break;
        case OMB_DATA_T: value = arg->as_data; break;
        case OMB_BOOL_T: value = &arg->as_bool; break;
        case OMB_DOUBLE_T: value = &arg->as_double; break;
        default: break;
        }
        line += " " + std::string(arg->name ? arg->name : "") + "=" + valueText(arg->type, value, arg->size);
    }
    say(line);
}

// "<type>:<value>" appended to an argument list; false for an unknown type.
bool addArgument(omb_service_arg_t **args, const std::string &word)
{
    size_t colon = word.find(':');
    std::string type = word.substr(0, colon), value = colon == std::string::npos ? "" : word.substr(colon + 1);
    if (type == "int") omb_service_args_add_int(args, atoi(value.c_str()));
    else if (type == "double") omb_service_args_add_double(args, atof(value.c_str()));
    else if (type == "bool") omb_service_args_add_bool(args, value == "true");
    else if (type == "string") omb_service_args_add_string(args, value.c_str());
    else if (type == "lines") {   // a text of several lines: "|" between them
        for (char &c : value)
            if (c == '|')
                c = '\n';
        omb_service_args_add_string(args, value.c_str());
    } else if (type == "null") omb_service_args_add_string(args, nullptr);
    else if (type == "file") {   // a text read whole from a file
        std::ifstream in(value, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        omb_service_args_add_string(args, text.str().c_str());
    }
    else if (type == "data") {
        std::string bytes;
        for (size_t i = 0; i + 1 < value.size(); i += 2)
            bytes += (char)strtol(value.substr(i, 2).c_str(), nullptr, 16);
        omb_service_args_add_data(args, bytes.data(), bytes.size());
    } else
        return false;
    return true;
}

std::mutex uuidsMutex;
std::map<std::string, std::string> uuidsByName;   // of the agents that entered

void onAgentEvent(omb_agent_event_t event, const char *uuid, const char *name, const void *data, void *)
{
    std::string agent = name ? name : "";
    switch (event) {
    case OMB_AGENT_ENTERED:
        {
            std::lock_guard<std::mutex> guard(uuidsMutex);
            uuidsByName[agent] = uuid ? uuid : "";
        }
        say("AGENT_ENTERED " + agent);
        say("DEFINITION " + agent + " " + oneLine(static_cast<const char *>(data)));
        break;
    case OMB_AGENT_UPDATED_DEFINITION:
        say("DEFINITION " + agent + " " + oneLine(static_cast<const char *>(data)));
        break;
    case OMB_AGENT_EXITED: say("AGENT_EXITED " + agent); break;
    case OMB_AGENT_UPDATED_STATE: say("STATE " + agent + " " + oneLine(static_cast<const char *>(data))); break;
    default: break;
    }
}

std::mutex listenedMutex;
std::set<std::string> listened;

std::string frameText(zframe_t *frame)
{
    const std::string text(reinterpret_cast<const char *>(zframe_data(frame)), zframe_size(frame));
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7f)
            return "0x" + hexOf(text.data(), text.size());
    return text;
}

void onChannel(const char *event, const char *, const char *peerName, const char *, const char *channel,
               zhash_t *headers, zmsg_t *msg, void *)
{
    if (strcmp(event, "SHOUT") == 0 && channel && msg) {
        {
            std::lock_guard<std::mutex> guard(listenedMutex);
            if (!listened.count(channel))
                return;
        }
        std::string line = "HEARD " + std::string(channel) + " " + (peerName ? peerName : "");
        for (zframe_t *f = zmsg_first(msg); f; f = zmsg_next(msg))
            line += " " + frameText(f);
        say(line);
        return;
    }
    if (strcmp(event, "ENTER") != 0 || !headers)
        return;
    const char *line = static_cast<const char *>(zhash_lookup(headers, "commandline"));
    say("PEER " + std::string(peerName) + " " + oneLine(line));
}

void whisper(const std::string &target, std::initializer_list<std::string> frames)
{
    zmsg_t *msg = zmsg_new();
    for (const auto &f : frames)
        zmsg_addstr(msg, f.c_str());
    if (omb_channel_whisper_zmsg(target.c_str(), &msg) != OMB_SUCCESS) {
        say("WHISPER_FAILED " + target);
        zmsg_destroy(&msg);
    }
}

void write(const std::string &output, const std::string &value)
{
    switch (omb_output_type(output.c_str())) {
    case OMB_INTEGER_T: omb_output_set_int(output.c_str(), atoi(value.c_str())); break;
    case OMB_DOUBLE_T: omb_output_set_double(output.c_str(), atof(value.c_str())); break;
    case OMB_BOOL_T: omb_output_set_bool(output.c_str(), value == "true"); break;
    case OMB_IMPULSION_T: omb_output_set_impulsion(output.c_str()); break;
    case OMB_DATA_T: omb_output_set_data(output.c_str(), (void *)value.data(), value.size()); break;
    default: omb_output_set_string(output.c_str(), value.c_str()); break;
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::string device, endpoint, brokerCert, cert, publicCerts, name = "probe";
    std::vector<std::string> brokers;
    unsigned port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i], value = argv[i + 1];
        if (option == "--device") device = value;
        else if (option == "--port") port = (unsigned)atoi(value.c_str());
        else if (option == "--name") name = value;
        else if (option == "--endpoint") endpoint = value;
        else if (option == "--broker") brokers.push_back(value);
        else if (option == "--broker-cert") brokerCert = value;
        else if (option == "--cert") cert = value;
        else if (option == "--public-certs") publicCerts = value;
        else {
            fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    omb_agent_set_name(name.c_str());
    omb_log_set_console(true);
    omb_log_set_console_level(OMB_LOG_WARN);
    omb_observe_agent_events(onAgentEvent, nullptr);
    omb_observe_channels(onChannel, nullptr);
    if (!cert.empty() && omb_enable_security(cert.c_str(), publicCerts.c_str()) != OMB_SUCCESS) {
        say("SECURITY_FAILED");
        return 1;
    }
    omb_result_t started;
    if (!endpoint.empty()) {
        for (const auto &b : brokers)
            brokerCert.empty() ? omb_broker_add(b.c_str()) : omb_broker_add_secure(b.c_str(), brokerCert.c_str());
        started = omb_start_with_brokers(endpoint.c_str());
    } else {
        started = omb_start_with_device(device.c_str(), port);
    }
    if (started != OMB_SUCCESS) {
        say("START_FAILED");
        return 1;
    }
    char *uuid = omb_agent_uuid();
    say(std::string("READY ") + uuid);
    free(uuid);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "exit")
            break;
        if (command == "input" || command == "output") {
            std::string io, type;
            words >> io >> type;
            auto t = kTypes.find(type);
            if (t == kTypes.end()) {
                say("BAD_TYPE " + type);
                continue;
            }
            if (command == "input") {
                omb_input_create(io.c_str(), t->second, nullptr, 0);
                omb_observe_input(io.c_str(), onInput, nullptr);
            } else {
                omb_output_create(io.c_str(), t->second, nullptr, 0);
            }
        } else if (command == "map") {
            std::string input, agent, output;
            words >> input >> agent >> output;
            omb_mapping_add(input.c_str(), agent.c_str(), output.c_str());
        } else if (command == "write") {
            std::string output, value;
            words >> output;
            std::getline(words >> std::ws, value);
            write(output, value);
        } else if (command == "set_input") {
            std::string agent, input, value;
            words >> agent >> input;
            std::getline(words >> std::ws, value);
            whisper(agent, {"SET_INPUT", input, value});
        } else if (command == "set_attribute") {
            std::string agent, attribute, value;
            words >> agent >> attribute;
            std::getline(words >> std::ws, value);
            whisper(agent, {"SET_ATTRIBUTE", attribute, value});
        } else if (command == "remote_map") {
            std::string agent, input, other, output;
            words >> agent >> input >> other >> output;
            whisper(agent, {"MAP", input, other, output});
        } else if (command == "call") {
            std::string agent, service, text;
            words >> agent >> service;
            omb_service_arg_t *args = nullptr;
            if (std::getline(words >> std::ws, text))
                omb_service_args_add_string(&args, text.c_str());
            if (omb_service_call(agent.c_str(), service.c_str(), args ? &args : nullptr, "probe") != OMB_SUCCESS)
                say("CALL_FAILED " + service);
            omb_service_args_destroy(&args);
        } else if (command == "callargs") {
            std::string agent, service, token, word;
            words >> agent >> service >> token;
            omb_service_arg_t *args = nullptr;
            bool ok = true;
            while (ok && words >> word)
                ok = addArgument(&args, word);
            if (!ok)
                say("BAD_TYPE " + word);
            else if (omb_service_call(agent.c_str(), service.c_str(), args ? &args : nullptr, token == "-" ? nullptr : token.c_str())
                     != OMB_SUCCESS)
                say("CALL_FAILED " + service);
            omb_service_args_destroy(&args);
        } else if (command == "serve") {
            std::string service, word;
            words >> service;
            omb_service_init(service.c_str(), onServiceCall, nullptr);
            while (words >> word) {
                size_t colon = word.find(':');
                auto t = kTypes.find(colon == std::string::npos ? "" : word.substr(colon + 1));
                if (t == kTypes.end()) {
                    say("BAD_TYPE " + word);
                    break;
                }
                omb_service_arg_add(service.c_str(), word.substr(0, colon).c_str(), t->second);
            }
        } else if (command == "join" || command == "leave") {
            std::string channel;
            words >> channel;
            if (command == "join")
                omb_channel_join(channel.c_str());
            else
                omb_channel_leave(channel.c_str());
        } else if (command == "shout") {
            std::string channel, frame;
            words >> channel;
            zmsg_t *msg = zmsg_new();
            while (words >> frame)
                zmsg_addstr(msg, frame.c_str());
            if (omb_channel_shout_zmsg(channel.c_str(), &msg) != OMB_SUCCESS)
                say("SHOUT_FAILED " + channel);
            zmsg_destroy(&msg);
        } else if (command == "listen") {
            std::string channel;
            words >> channel;
            std::lock_guard<std::mutex> guard(listenedMutex);
            listened.insert(channel);
        } else if (command == "block") {
            // a timer runs on the network thread
            static int ms = 0;
            words >> ms;
            omb_timer_start(0, 1, [](int, void *) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }, nullptr);
        } else if (command == "stop_peer") {
            std::string agent;
            words >> agent;
            whisper(agent, {"STOP_PEER"});
        } else if (command == "stop_agent") {
            std::string agent, uuid;
            words >> agent;
            {
                std::lock_guard<std::mutex> guard(uuidsMutex);
                uuid = uuidsByName[agent];
            }
            whisper(agent, {"STOP_AGENT", uuid});
        } else if (!command.empty()) {
            say("UNKNOWN_COMMAND " + command);
        }
        say("DONE " + command);
    }
    omb_stop();
    return 0;
}
