// A process for the split tests: "owner" owns the integer output "out"; any other name is a
// worker whose input "in" takes a share of owner.out.
// Output lines: "READY <agent uuid>", "GOT <name> <value>" and "TRACE <owner's trace>"
// (workers), "WORKERS <n>" (owner).
// Standard input: "write <n>", "mute", "unmute", "workers" (owner), "exit".
#include "omb_private.h"
#include "peer_main_support.h"

namespace {

using peer_main::say;

std::string g_name;

void on_input(ombagent_t *, omb_io_type_t, const char *, omb_io_value_type_t, void *value,
              size_t size, void *)
{
    int v = 0;
    if (value && size == sizeof(int))
        memcpy(&v, value, sizeof v);
    say("GOT " + g_name + " " + std::to_string(v));
}

// The owner's trace of each value sent, as the workers hear it on the owner's group.
void on_channel(const char *event, const char *, const char *, const char *, const char *channel,
                zhash_t *, zmsg_t *msg, void *)
{
    if (!streq(event, "SHOUT") || !channel || !streq(channel, "owner-OMB") || !msg)
        return;
    char *text = zmsg_popstr(msg);
    if (text && strncmp(text, "SPLIT ", 6) == 0)
        say(std::string("TRACE ") + text);
    free(text);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return peer_main::usage(argv[0], "name port");
    g_name = argv[1];
    bool owner = g_name == "owner";
    ombagent_t *agent = ombagent_new(g_name.c_str(), true);
    if (owner)
        ombagent_output_create(agent, "out", OMB_INTEGER_T, nullptr, 0);
    else {
        ombagent_input_create(agent, "in", OMB_INTEGER_T, nullptr, 0);
        ombagent_observe_input(agent, "in", on_input, nullptr);
        ombagent_split_add(agent, "in", "owner", "out");
    }
    omb_set_ipc(false);
    if (!peer_main::start_on_device("lo", argv[2]))
        return 1;
    if (!owner) {
        omb_observe_channels(on_channel, nullptr);
        omb_channel_join("owner-OMB");
    }
    say(std::string("READY ") + agent->uuid);
    std::string line;
    while (std::getline(std::cin, line) && line != "exit") {
        if (line.rfind("write ", 0) == 0)
            ombagent_output_set_int(agent, "out", atoi(line.c_str() + 6));
        else if (line == "mute" || line == "unmute")
            (line == "mute" ? ombagent_output_mute : ombagent_output_unmute)(agent, "out");
        else if (line == "workers") {
            model_read_write_lock(__func__, __LINE__);
            auto *s = static_cast<omb_splitter_t *>(zlist_first(core_context->splitters));
            size_t n = s ? zlist_size(s->workers) : 0;
            model_read_write_unlock(__func__, __LINE__);
            say("WORKERS " + std::to_string(n));
        }
    }
    omb_stop();
    ombagent_destroy(&agent);
    return 0;
}
