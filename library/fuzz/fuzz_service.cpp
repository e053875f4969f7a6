// Decodes arbitrary service calls: the frames of a received "SERVICE" message against a
// service whose declared argument types come from the input, first through the argument
// decoder, then through the whole handling of a received call delivered to a local agent.
// Input: byte 0 bits 0-2 the number of declared arguments, bit 3 the title "CALL", bit 4 the
// callee's real uuid in place of the second frame; then one byte per declared argument (its
// type); then frames, each a length byte followed by that many bytes (cut at the end).
#include "omb_private.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

ombagent_t *s_callee = nullptr;

void s_check(ombagent_t *, const char *, const char *, const char *, omb_service_arg_t *first,
             size_t count, const char *token, void *)
{
    size_t n = 0;
    for (omb_service_arg_t *arg = first; arg; arg = arg->next, ++n) {
        // What a callback reads must be there.
        if (arg->type == OMB_STRING_T && arg->as_string && strlen(arg->as_string) + 1 > arg->size)
            __builtin_trap();
        if (arg->type == OMB_DATA_T && (arg->as_data == nullptr) != (arg->size == 0))
            __builtin_trap();
        if (arg->type == OMB_BOOL_T && arg->as_bool != true && arg->as_bool != false)
            __builtin_trap();
    }
    if (n != count || !token)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!s_callee) {
        s_callee = ombagent_new("fuzzed", true);
        ombagent_service_init(s_callee, "s", s_check, nullptr);
    }
    if (size < 1)
        return 0;
    const unsigned declared = data[0] & 7;
    const bool old_title = data[0] & 8;
    const bool real_callee = data[0] & 16;
    size_t at = 1;

    // The service's declared arguments, replaced at each run.
    omb_service_t *service =
        static_cast<omb_service_t *>(zhash_lookup(s_callee->definition->services_table, "s"));
    service_free_arguments(&service->arguments);
    for (unsigned i = 0; i < declared && at < size; ++i, ++at) {
        auto type = static_cast<omb_io_value_type_t>(data[at] % 8);
        auto *arg = static_cast<omb_service_arg_t *>(calloc(1, sizeof(omb_service_arg_t)));
        arg->name = strdup(("a" + std::to_string(i)).c_str());
        arg->type = type;
        arg->size = service_declared_size(type);
        arg->next = service->arguments;
        service->arguments = arg;
    }

    zmsg_t *msg = zmsg_new();
    bool first = true;
    while (at < size) {
        size_t length = data[at++];
        length = std::min(length, size - at);
        if (first && real_callee) {
            // Caller uuid from the input, then the real callee.
            zmsg_addmem(msg, data + at, length);
            zmsg_addstr(msg, s_callee->uuid);
        } else
            zmsg_addmem(msg, data + at, length);
        first = false;
        at += length;
    }

    // The decoder alone, on the frames after the header.
    zmsg_t *copy = zmsg_dup(msg);
    for (int i = 0; i < 4; ++i) {
        zframe_t *f = zmsg_pop(copy);
        zframe_destroy(&f);
    }
    omb_service_arg_t *args = nullptr;
    if (service_make_values_to_arguments_from_message(&args, service, copy) == OMB_SUCCESS) {
        size_t n = 0;
        for (const omb_service_arg_t *a = service->arguments; a; a = a->next)
            ++n;
        s_check(s_callee, "", "", "s", args, n, "", nullptr);
    } else if (args)
        __builtin_trap();
    service_free_arguments(&args);
    zmsg_destroy(&copy);

    // The whole handling of a received call.
    service_LOCKED_handle_received_call(old_title ? "CALL" : "SERVICE", "peer", "P", msg);
    zmsg_destroy(&msg);
    return 0;
}
