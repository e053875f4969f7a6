// Writes arbitrary values of every source type into IOs of every value type under an arbitrary
// constraint, then reads them back in every form and decodes them as multipart messages.
// Input: byte 0 the IO's value type, byte 1 the source type, byte 2 bit 0 enforcement, then the
// constraint text up to a line feed, then the value bytes.
#include "omb_private.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// After every successful write the stored value agrees with the IO's value type.
void s_check_stored(const omb_io_t *io)
{
    switch (io->value_type) {
    case OMB_INTEGER_T:
        if (io->value_size != sizeof(int))
            __builtin_trap();
        break;
    case OMB_DOUBLE_T:
        if (io->value_size != sizeof(double))
            __builtin_trap();
        break;
    case OMB_BOOL_T:
        if (io->value_size != 1)
            __builtin_trap();
        break;
    case OMB_STRING_T:
        if ((io->value.s == nullptr) != (io->value_size == 0))
            __builtin_trap();
        if (io->value.s && memchr(io->value.s, '\0', io->value_size) == nullptr)
            __builtin_trap();
        break;
    case OMB_IMPULSION_T:
        if (io->value_size != 0)
            __builtin_trap();
        break;
    case OMB_DATA_T:
        if ((io->value.data == nullptr) != (io->value_size == 0))
            __builtin_trap();
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ombagent_t *agent = nullptr;
    if (!agent)
        agent = ombagent_new("fuzzed", false);
    if (size < 3)
        return 0;
    auto io_type = static_cast<omb_io_value_type_t>(data[0] % 7);
    auto source = static_cast<omb_io_value_type_t>(data[1] % 8);
    ombagent_constraints_enforce(agent, data[2] & 1);
    const char *rest = reinterpret_cast<const char *>(data + 3);
    size_t left = size - 3;
    const char *end = static_cast<const char *>(memchr(rest, '\n', left));
    std::string constraint(rest, end ? size_t(end - rest) : left);
    std::string value = end ? std::string(end + 1, left - (end + 1 - rest)) : std::string();

    ombagent_input_remove(agent, "x");
    if (ombagent_input_create(agent, "x", io_type, nullptr, 0) != OMB_SUCCESS)
        __builtin_trap();
    if (!constraint.empty() && constraint.find('\0') == std::string::npos)
        ombagent_input_add_constraint(agent, "x", constraint.c_str());

    model_read_write_lock(__func__, __LINE__);
    omb_io_t *io = model_write(agent, "x", OMB_INPUT_T, source,
                               value.empty() ? nullptr : value.data(), value.size());
    if (io)
        s_check_stored(io);
    model_read_write_unlock(__func__, __LINE__);

    (void)ombagent_input_bool(agent, "x");
    (void)ombagent_input_int(agent, "x");
    (void)ombagent_input_double(agent, "x");
    free(ombagent_input_string(agent, "x"));
    void *bytes = nullptr;
    size_t n = 0;
    ombagent_input_data(agent, "x", &bytes, &n);
    free(bytes);
    zmsg_t *msg = nullptr;
    ombagent_input_zmsg(agent, "x", &msg);
    zmsg_destroy(&msg);
    return 0;
}
