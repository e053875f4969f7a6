// Decodes arbitrary publications: the frames of a message read on a SUB socket (topic first) or
// of an in-process delivery (publisher name first), delivered to an agent whose inputs of every
// type are mapped to the outputs of a known remote agent; and the value decoder alone.
// Input: byte 0 bit 0 the in-process form, bits 1-4 the type given to the value decoder; then
// frames, each a length byte followed by that many bytes (cut at the end).
#include "omb_private.h"

#include "fuzz_frames.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

const char *const kRemoteUuid = "0123456789ABCDEF0123456789ABCDEF";
ombagent_t *s_receiver = nullptr;

void s_setup()
{
    s_receiver = ombagent_new("fuzzed", true);
    const omb_io_value_type_t types[] = {OMB_INTEGER_T, OMB_DOUBLE_T, OMB_STRING_T,
                                         OMB_BOOL_T,    OMB_IMPULSION_T, OMB_DATA_T};
    for (omb_io_value_type_t type : types) {
        std::string name = "i" + std::to_string((int)type);
        ombagent_input_create(s_receiver, name.c_str(), type, nullptr, 0);
        ombagent_mapping_add(s_receiver, name.c_str(), "pub", ("o" + std::to_string((int)type)).c_str());
        ombagent_mapping_add(s_receiver, name.c_str(), "pub", "o");
    }
    ombagent_mapping_add(s_receiver, "missing", "pub", "o");
    auto *remote = static_cast<omb_remote_agent_t *>(calloc(1, sizeof(omb_remote_agent_t)));
    remote->uuid = strdup(kRemoteUuid);
    remote->context = core_context;
    remote->definition = definition_new("pub");
    remote->subscriptions = zlist_new();
    zlist_autofree(remote->subscriptions);
    remote->timer_id = -1;
    zhash_insert(core_context->remote_agents, remote->uuid, remote);
    omb_log_set_console(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!s_receiver)
        s_setup();
    if (size < 1)
        return 0;
    const bool inproc = data[0] & 1;
    const int decoder_type = (data[0] >> 1) & 15;
    zmsg_t *msg = zmsg_new();
    fuzz_for_each_frame(data, size, 1,
                        [msg](const uint8_t *frame, size_t length) { zmsg_addmem(msg, frame, length); });
    // The decoder alone, on the last frame.
    if (zframe_t *last = zmsg_last(msg)) {
        publication_value value;
        if (!publication_decode_value(decoder_type, last, value)) {
            if (!publication_value_size_is_valid(value.type, value.size))
                __builtin_trap();
            if (value.size > 0 && !value.data)
                __builtin_trap();
            if (value.type == OMB_STRING_T && value.size > 0 && value.data[value.size - 1] != '\0')
                __builtin_trap();
        }
    }
    model_read_write_lock(__func__, __LINE__);
    if (inproc)
        publication_handle_inproc(msg);
    else if (zmsg_size(msg) > 0)
        publication_handle_received(msg);
    model_read_write_unlock(__func__, __LINE__);
    zmsg_destroy(&msg);
    return 0;
}
