// The default agent: the agent API once more without the agent argument, acting on core_agent
// (created on first use), the wrappers that let its callbacks do without the agent argument,
// and the deprecated "parameter" names of the attribute functions.
//
// Twins of the identity, mute and real-time functions live in ombagent.cpp, those of the
// definition functions in omb_definition.cpp and omb_parser.cpp, those of the mapping functions
// in omb_mapping.cpp.
#include "omb_private.h"

#include <cstdlib>
#include <string>

namespace {

// Every deprecated name says so, once per call, before doing what its replacement does.
void s_deprecated(const char *function, const char *replacement)
{
    omb_log(OMB_LOG_WARN, function, "this function is deprecated, please use %s instead.",
            replacement);
}

} // namespace

// ---- constraints -----------------------------------------------------------------------------

void omb_constraints_enforce(bool enforce)
{
    core_init_agent();
    // A single flag, read by writers under the model mutex: set directly.
    core_agent->enforce_constraints = enforce;
}

// ---- deprecated "parameter" names ------------------------------------------------------------

omb_result_t ombagent_parameter_create(ombagent_t *agent, const char *name,
                                       omb_io_value_type_t value_type, void *value, size_t size)
{
    s_deprecated(__func__, "ombagent_attribute_create");
    return ombagent_attribute_create(agent, name, value_type, value, size);
}
omb_result_t ombagent_parameter_remove(ombagent_t *agent, const char *name)
{
    s_deprecated(__func__, "ombagent_attribute_remove");
    return ombagent_attribute_remove(agent, name);
}

omb_result_t omb_parameter_create(const char *name, omb_io_value_type_t value_type, void *value,
                                  size_t size)
{
    s_deprecated(__func__, "omb_attribute_create");
    return omb_attribute_create(name, value_type, value, size);
}
omb_result_t omb_parameter_remove(const char *name)
{
    s_deprecated(__func__, "omb_attribute_remove");
    return omb_attribute_remove(name);
}
