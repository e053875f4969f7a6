// Administrative commands from arbitrary frames, whispered by a known peer through the network
// thread's dispatcher: every title of the command table with frames taken from the input.
// Input: byte 0 selects the title; then frames, each a length byte followed by that many bytes
// (cut at the end). Frames "#U" become the uuid of the local agent, "#R" that of a remote agent
// of the known peer, "#T" an 8-byte value type of (next byte % 16).
#include "omb_private.h"

#include "fuzz_frames.h"

#include "zre_node.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const char *const kPeer = "0123456789ABCDEF0123456789ABCDEF";
const char *const kRemote = "FEDCBA9876543210FEDCBA9876543210";
std::string s_agent_uuid;
std::string s_folder;
bool s_ready = false;

const char *const kTitles[] = {
    "LOAD_THIS_DEFINITION#", "LOAD_THIS_MAPPING#", "GET_CURRENT_OUTPUTS", "CURRENT_OUTPUTS",
    "GET_CURRENT_INPUTS", "GET_CURRENT_ATTRIBUTES", "START_AGENT", "STOP_AGENT", "CLEAR_MAPPING",
    "FREEZE", "UNFREEZE", "MUTE_ALL", "UNMUTE_ALL", "MUTE_AGENT", "UNMUTE_AGENT", "MUTE", "UNMUTE",
    "SET_INPUT", "SET_OUTPUT", "SET_ATTRIBUTE", "MAP", "UNMAP", "ADD_SPLIT", "REMOVE_SPLIT",
    "ENABLE_LOG_STREAM", "DISABLE_LOG_STREAM", "SET_DEFINITION_PATH", "SET_MAPPING_PATH",
    "SERVICE", "CALL", "WORKER_HELLO", "WORKER_READY", "WORKER_GOODBYE", "SPLITTER_WORK",
    "CURRENT_INPUTS", "PING", "PONG", "UNKNOWN_TITLE"};
constexpr size_t kTitleCount = sizeof(kTitles) / sizeof(kTitles[0]);

void s_whisper(zmsg_t *msg)
{
    ombzre::Event ev;
    ev.type = ombzre::EventType::Whisper;
    ev.peerUuid = kPeer;
    ev.peerName = "fuzzer";
    ev.message = msg;
    network_handle_event(ev);
}

void s_setup()
{
    core_init_agent();
    network_commands_install();
    // Paths are confined to a folder of this run: saves never leave it.
    char pattern[] = "/tmp/ruvidevi-fuzz-commands-XXXXXX";
    std::string folder = mkdtemp(pattern);
    s_folder = folder;
    atexit([] { std::filesystem::remove_all(s_folder); });
    omb_agent_set_name("fuzzed");
    omb_input_create("i", OMB_INTEGER_T, nullptr, 0);
    omb_input_create("s", OMB_STRING_T, nullptr, 0);
    omb_output_create("o", OMB_DOUBLE_T, nullptr, 0);
    omb_output_create("p", OMB_IMPULSION_T, nullptr, 0);
    omb_attribute_create("a", OMB_DATA_T, nullptr, 0);
    omb_definition_set_path((folder + "/definition.json").c_str());
    omb_mapping_set_path((folder + "/mapping.json").c_str());
    omb_mapping_add("i", "remote", "x");
    s_agent_uuid = core_agent->uuid;
    ombzre::Event enter;
    enter.type = ombzre::EventType::Enter;
    enter.peerUuid = kPeer;
    enter.peerName = "fuzzer";
    enter.peerAddress = "tcp://127.0.0.1:1";
    network_handle_event(enter);
    zmsg_t *def = zmsg_new();
    zmsg_addstr(def, "EXTERNAL_DEFINITION#");
    zmsg_addstr(def, R"({"definition": {"name": "remote", "outputs": [{"name": "x", "type": "INTEGER"}]}})");
    zmsg_addstr(def, kRemote);
    zmsg_addstr(def, "remote");
    s_whisper(def);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!s_ready) {
        s_ready = true;
        s_setup();
    }
    if (size < 1)
        return 0;
    zmsg_t *msg = zmsg_new();
    zmsg_addstr(msg, kTitles[data[0] % kTitleCount]);
    fuzz_for_each_frame(data, size, 1, [msg](const uint8_t *frame, size_t length) {
        if (length == 2 && memcmp(frame, "#U", 2) == 0)
            zmsg_addstr(msg, s_agent_uuid.c_str());
        else if (length == 2 && memcmp(frame, "#R", 2) == 0)
            zmsg_addstr(msg, kRemote);
        else if (length == 3 && memcmp(frame, "#T", 2) == 0) {
            int64_t type = frame[2] % 16;
            zmsg_addmem(msg, &type, sizeof(type));
        } else
            zmsg_addmem(msg, frame, length);
    });
    s_whisper(msg);
    // A stopped agent comes back for the next input.
    if (!ombagent_is_activated(core_agent))
        ombagent_activate(core_agent);
    return 0;
}
