// The default agent: the agent API once more without the agent argument, acting on core_agent
// (created on first use), the wrappers that let its callbacks do without the agent argument,
// and the deprecated "parameter" names of the attribute functions.
//
// Twins of the identity, mute and real-time functions live in ombagent.cpp, those of the
// definition functions in omb_definition.cpp and omb_parser.cpp, those of the mapping functions
// in omb_mapping.cpp; those of the service functions are at the end of this file.
#include "omb_private.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Every deprecated name says so, once per call, before doing what its replacement does.
void s_deprecated(const char *function, const char *replacement)
{
    // The function argument is the caller's __func__, so the warning is logged under the
    // deprecated name itself. For example omb_parameter_count logs "this function is deprecated,
    // please use omb_attribute_count instead."
    omb_log(OMB_LOG_WARN, function, "this function is deprecated, please use %s instead.",
            replacement);
}

// Picks the context table that maps an IO name to its observed_io_wrapper. It reads core_context
// without testing it, so the caller must know that the context exists: s_io_trampoline tests it
// first and s_observe_io calls core_init_agent beforehand. Both callers hold the model lock while
// they use the table returned.
zhash_t *s_observed_table(omb_io_type_t type)
{
    switch (type) {
    case OMB_INPUT_T:
        return core_context->observed_inputs;
    case OMB_OUTPUT_T:
        return core_context->observed_outputs;
    case OMB_ATTRIBUTE_T:
        return core_context->observed_attributes;
    }
    // Reached for a type that matches none of the cases. s_io_trampoline takes the null table as
    // "no observer" and calls nothing; s_observe_io is only given the three types handled above.
    return nullptr;
}

// Calls the user's IO observer with the agent-level arguments, minus the agent. The wrapper is
// used only while it is still registered for this IO: an earlier observer of the same write may
// have removed the IO (and dropped its wrappers) and created it again.
void s_io_trampoline(ombagent_t *, omb_io_type_t type, const char *name,
                     omb_io_value_type_t value_type, void *value, size_t value_size, void *my_data)
{
    // Callback and data are copied into locals while the lock is held, so the wrapper is no longer
    // needed once the lock is released and may be freed by then. A callback that stays null means
    // that the wrapper is not registered any more.
    omb_io_fn *callback = nullptr;
    void *data = nullptr;
    // The trampoline can be entered with or without the model lock held by this thread. The flag
    // records whether this call has to take it, and so whether this call has to release it: a lock
    // taken by the caller is left exactly as it was.
    const bool lock = !model_lock_held_by_this_thread();
    if (lock)
        model_read_write_lock(__func__, __LINE__);
    // core_context is tested before s_observed_table is called because that function dereferences
    // it. A null name also gives a null table, which keeps it away from the hash lookup below.
    zhash_t *table = core_context && name ? s_observed_table(type) : nullptr;
    auto *observed =
        table ? static_cast<observed_io_wrapper *>(zhash_lookup(table, name)) : nullptr;
    // my_data is only compared with the list items here, it is not dereferenced, so a pointer to a
    // freed wrapper does no harm. For example, with two observers on one input, if the first
    // removes the input, the second wrapper is no longer found in the list and its callback is
    // skipped.
    if (observed && zlist_exists(observed->callbacks, my_data)) {
        auto *w = static_cast<callback_wrapper *>(my_data);
        // The wrapper keeps the function as a plain data pointer. It must be cast back to the type
        // it had in s_observe_io, omb_io_fn, before it is called.
        callback = reinterpret_cast<omb_io_fn *>(w->callback);
        data = w->data;
    }
    // Released before the user's function runs, so that the function can call the API or take its
    // time without this call holding up other threads. If the caller already held the lock, it is
    // still held during the callback.
    if (lock)
        model_read_write_unlock(__func__, __LINE__);
    // The value pointer and size are passed on as received, without a copy. The last argument is
    // the my_data given by the user at registration, not the wrapper that the agent API knows as
    // its my_data.
    if (callback)
        callback(type, name, value_type, value, value_size, data);
}

// The wrapper goes into the context table first, then the trampoline is registered with the
// default agent, so that whatever can reach the trampoline finds its wrapper in place.
void s_observe_io(omb_io_type_t type, const char *name, omb_io_fn cb, void *my_data,
                  void (*observe)(ombagent_t *, const char *, ombagent_io_fn, void *))
{
    // Name and callback are checked before core_init_agent, ahead of any change to the context
    // tables.
    omb_REQUIRE(name);
    omb_REQUIRE(cb);
    // Must come before the table lookup, since the tables belong to core_context, and before
    // observe, which is given core_agent.
    core_init_agent();
    // A name refused by the check ends the call before the lock is taken and before anything is
    // allocated, so there is nothing to undo. The function returns void, so the caller gets no
    // result telling that no observer was added.
    if (!model_check_string(name, OMB_MAX_IO_NAME_LENGTH))
        return;
    // Lookup, creation of the entry and append form one locked section. Otherwise two threads
    // observing the same name for the first time could both find no entry and both create one, and
    // the second zhash_insert would be refused because the key exists.
    model_read_write_lock(__func__, __LINE__);
    zhash_t *table = s_observed_table(type);
    auto *observed = static_cast<observed_io_wrapper *>(zhash_lookup(table, name));
    // One entry per IO name holds the wrappers of all its observers. The first observer of a name
    // creates it, later ones find it and only append to its list.
    if (!observed) {
        observed = static_cast<observed_io_wrapper *>(calloc(1, sizeof(observed_io_wrapper)));
        omb_ASSERT_ALLOC(observed);
        // The entry keeps its own copy of the name, so the caller's string need not outlive this
        // call. The hash table duplicates its key as well, so the key does not depend on this
        // copy.
        observed->name = s_strndup(name, OMB_MAX_IO_NAME_LENGTH);
        observed->callbacks = zlist_new();
        // The list is created before the entry is inserted, so an entry found in the table has a
        // list that the trampoline can search.
        zhash_insert(table, observed->name, observed);
    }
    // A new wrapper is allocated for each call, even when cb and my_data repeat an earlier
    // registration. Observing one input twice with the same function therefore gives two distinct
    // wrappers in the list, each found by its own address.
    auto *w = static_cast<callback_wrapper *>(calloc(1, sizeof(callback_wrapper)));
    omb_ASSERT_ALLOC(w);
    w->callback = reinterpret_cast<void *>(cb);
    w->data = my_data;
    // The list stores the pointer itself, not a copy. The same pointer is handed to observe below,
    // which is what lets the trampoline recognise it by comparing addresses.
    zlist_append(observed->callbacks, w);
    // Copied while the lock is still held: once it is released, another thread may remove the IO
    // and free the entry together with its name.
    const std::string io_name = observed->name;
    model_read_write_unlock(__func__, __LINE__);
    // Called with the lock released by this function. The wrapper takes the place of the user's
    // my_data, and the agent argument that the trampoline receives is dropped there before the
    // user's function is called.
    observe(core_agent, io_name.c_str(), s_io_trampoline, w);
}

} // namespace

// ---- IO values, queries, constraints, descriptions, detailed types ---------------------------

// The forms of one IO kind: each makes sure the default agent exists and forwards to the agent
// function of the same name.
#define OMB_DEFAULT_AGENT_IO_FORMS(kind)                                                       \
    bool omb_##kind##_bool(const char *name)                                                   \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_bool(core_agent, name);                                       \
    }                                                                                          \
    int omb_##kind##_int(const char *name)                                                     \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_int(core_agent, name);                                        \
    }                                                                                          \
    double omb_##kind##_double(const char *name)                                               \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_double(core_agent, name);                                     \
    }                                                                                          \
    char *omb_##kind##_string(const char *name)                                                \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_string(core_agent, name);                                     \
    }                                                                                          \
    omb_result_t omb_##kind##_data(const char *name, void **data, size_t *size)                \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_data(core_agent, name, data, size);                           \
    }                                                                                          \
    omb_result_t omb_##kind##_set_bool(const char *name, bool value)                           \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_set_bool(core_agent, name, value);                            \
    }                                                                                          \
    omb_result_t omb_##kind##_set_int(const char *name, int value)                             \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_set_int(core_agent, name, value);                             \
    }                                                                                          \
    omb_result_t omb_##kind##_set_double(const char *name, double value)                       \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_set_double(core_agent, name, value);                          \
    }                                                                                          \
    omb_result_t omb_##kind##_set_string(const char *name, const char *value)                  \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_set_string(core_agent, name, value);                          \
    }                                                                                          \
    omb_result_t omb_##kind##_set_data(const char *name, void *data, size_t size)              \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_set_data(core_agent, name, data, size);                       \
    }                                                                                          \
    omb_io_value_type_t omb_##kind##_type(const char *name)                                    \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_type(core_agent, name);                                       \
    }                                                                                          \
    size_t omb_##kind##_count(void)                                                            \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_count(core_agent);                                            \
    }                                                                                          \
    char **omb_##kind##_list(size_t *nb_of_elements)                                           \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_list(core_agent, nb_of_elements);                             \
    }                                                                                          \
    bool omb_##kind##_exists(const char *name)                                                 \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_exists(core_agent, name);                                     \
    }                                                                                          \
    void omb_clear_##kind(const char *name)                                                    \
    {                                                                                          \
        core_init_agent();                                                                     \
        ombagent_clear_##kind(core_agent, name);                                               \
    }                                                                                          \
    omb_result_t omb_##kind##_add_constraint(const char *name, const char *constraint)         \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_add_constraint(core_agent, name, constraint);                 \
    }                                                                                          \
    omb_result_t omb_##kind##_set_description(const char *name, const char *description)       \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_set_description(core_agent, name, description);               \
    }                                                                                          \
    char *omb_##kind##_description(const char *name)                                           \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_description(core_agent, name);                                \
    }                                                                                          \
    omb_result_t omb_##kind##_set_detailed_type(const char *name, const char *type_name,       \
                                                const char *specification)                     \
    {                                                                                          \
        core_init_agent();                                                                     \
        return ombagent_##kind##_set_detailed_type(core_agent, name, type_name, specification); \
    }

// Each line expands to the whole set of forms for one kind. With input, omb_input_int(name) calls
// ombagent_input_int(core_agent, name), and the clear form puts the kind last, omb_clear_input. A
// form added to the macro therefore needs an agent function for all three kinds; what exists for
// some kinds only is written out by hand below. Arguments are not checked here but passed on as
// they are, including a null name.
OMB_DEFAULT_AGENT_IO_FORMS(input)
OMB_DEFAULT_AGENT_IO_FORMS(output)
OMB_DEFAULT_AGENT_IO_FORMS(attribute)
#undef OMB_DEFAULT_AGENT_IO_FORMS

omb_result_t omb_input_set_impulsion(const char *name)
{
    // An impulsion carries no value, so the name is the only argument. There is a form for inputs
    // and one for outputs, but none for attributes, which keeps both out of the macro.
    core_init_agent();
    return ombagent_input_set_impulsion(core_agent, name);
}
omb_result_t omb_output_set_impulsion(const char *name)
{
    core_init_agent();
    return ombagent_output_set_impulsion(core_agent, name);
}
// The message is passed on as the pointer received: nothing is copied or destroyed at this level,
// so its ownership is decided by ombagent_output_set_zmsg.
omb_result_t omb_output_set_zmsg(const char *name, zmsg_t *msg)
{
    core_init_agent();
    return ombagent_output_set_zmsg(core_agent, name, msg);
}
// The reading side of the message forms: the result code tells whether the read worked, and the
// message comes back through msg, which is handed to the agent function untouched.
omb_result_t omb_input_zmsg(const char *name, zmsg_t **msg)
{
    core_init_agent();
    return ombagent_input_zmsg(core_agent, name, msg);
}

// Acts on one named output of the default agent. Muting the agent as a whole is a separate
// function that takes no IO name.
void omb_output_mute(const char *name)
{
    core_init_agent();
    ombagent_output_mute(core_agent, name);
}
void omb_output_unmute(const char *name)
{
    core_init_agent();
    ombagent_output_unmute(core_agent, name);
}
// Creates the default agent if needed, like the setters do. Even a simple query therefore has the
// side effect of bringing the agent into existence.
bool omb_output_is_muted(const char *name)
{
    core_init_agent();
    return ombagent_output_is_muted(core_agent, name);
}

// Applies to the default agent as a whole, not to one IO. Unlike its neighbours it forwards to no
// agent function but writes the field itself.
void omb_constraints_enforce(bool enforce)
{
    // Needed before the assignment, which dereferences core_agent: without it, a call made before
    // any other API function would have no agent to write to.
    core_init_agent();
    // A single flag, read by writers under the model mutex: set directly.
    core_agent->enforce_constraints = enforce;
}

// ---- IO observers ----------------------------------------------------------------------------

void omb_observe_input(const char *name, omb_io_fn cb, void *my_data)
{
    // The type and the agent function must name the same kind. The type chooses the table where
    // the wrapper is stored, while the trampoline searches the table of the type it is called
    // with. If they differed, the wrapper would not be found and the user's callback would be
    // silently skipped.
    s_observe_io(OMB_INPUT_T, name, cb, my_data, ombagent_observe_input);
}
void omb_observe_output(const char *name, omb_io_fn cb, void *my_data)
{
    s_observe_io(OMB_OUTPUT_T, name, cb, my_data, ombagent_observe_output);
}
void omb_observe_attribute(const char *name, omb_io_fn cb, void *my_data)
{
    // This is also the path of the deprecated omb_observe_parameter, which ends up here through
    // omb_observe_attribute and so gets the same wrapper and trampoline.
    s_observe_io(OMB_ATTRIBUTE_T, name, cb, my_data, ombagent_observe_attribute);
}

// ---- deprecated "parameter" names of the attribute functions ---------------------------------

omb_result_t ombagent_parameter_create(ombagent_t *agent, const char *name, omb_io_value_type_t value_type, void *value, size_t size)
{
    // The warning does not stop the call: the arguments go unchanged to the replacement and its
    // result is returned, so old callers keep the behaviour of the attribute function. The same
    // holds for the other deprecated forms below.
    s_deprecated(__func__, "ombagent_attribute_create");
    return ombagent_attribute_create(agent, name, value_type, value, size);
}
omb_result_t ombagent_parameter_remove(ombagent_t *agent, const char *name)
{
    s_deprecated(__func__, "ombagent_attribute_remove");
    return ombagent_attribute_remove(agent, name);
}
omb_io_value_type_t ombagent_parameter_type(ombagent_t *agent, const char *name)
{
    s_deprecated(__func__, "ombagent_attribute_type");
    return ombagent_attribute_type(agent, name);
}
size_t ombagent_parameter_count(ombagent_t *agent)
{
    s_deprecated(__func__, "ombagent_attribute_count");
    return ombagent_attribute_count(agent);
}
char **ombagent_parameter_list(ombagent_t *agent, size_t *nb_of_elements)
{
    // The list and the count written through nb_of_elements come straight from the attribute
    // function, so they are to be released in the same way as a list obtained under the current
    // name.
    s_deprecated(__func__, "ombagent_attribute_list");
    return ombagent_attribute_list(agent, nb_of_elements);
}
bool ombagent_parameter_exists(ombagent_t *agent, const char *name)
{
    s_deprecated(__func__, "ombagent_attribute_exists");
    return ombagent_attribute_exists(agent, name);
}
bool ombagent_parameter_bool(ombagent_t *agent, const char *name)
{
    s_deprecated(__func__, "ombagent_attribute_bool");
    return ombagent_attribute_bool(agent, name);
}
int ombagent_parameter_int(ombagent_t *agent, const char *name)
{
    s_deprecated(__func__, "ombagent_attribute_int");
    return ombagent_attribute_int(agent, name);
}
double ombagent_parameter_double(ombagent_t *agent, const char *name)
{
    s_deprecated(__func__, "ombagent_attribute_double");
    return ombagent_attribute_double(agent, name);
}
char *ombagent_parameter_string(ombagent_t *agent, const char *name)
{
    s_deprecated(__func__, "ombagent_attribute_string");
    return ombagent_attribute_string(agent, name);
}
omb_result_t ombagent_parameter_data(ombagent_t *agent, const char *name, void **data, size_t *size)
{
    // The data pointer and size are filled by the attribute function through the caller's two
    // pointers; nothing is copied in between, so the rules on who owns the buffer are those of
    // ombagent_attribute_data.
    s_deprecated(__func__, "ombagent_attribute_data");
    return ombagent_attribute_data(agent, name, data, size);
}
omb_result_t ombagent_parameter_set_bool(ombagent_t *agent, const char *name, bool value)
{
    s_deprecated(__func__, "ombagent_attribute_set_bool");
    return ombagent_attribute_set_bool(agent, name, value);
}
omb_result_t ombagent_parameter_set_int(ombagent_t *agent, const char *name, int value)
{
    s_deprecated(__func__, "ombagent_attribute_set_int");
    return ombagent_attribute_set_int(agent, name, value);
}
omb_result_t ombagent_parameter_set_double(ombagent_t *agent, const char *name, double value)
{
    s_deprecated(__func__, "ombagent_attribute_set_double");
    return ombagent_attribute_set_double(agent, name, value);
}
omb_result_t ombagent_parameter_set_string(ombagent_t *agent, const char *name, const char *value)
{
    s_deprecated(__func__, "ombagent_attribute_set_string");
    return ombagent_attribute_set_string(agent, name, value);
}
omb_result_t ombagent_parameter_set_data(ombagent_t *agent, const char *name, void *data, size_t size)
{
    s_deprecated(__func__, "ombagent_attribute_set_data");
    return ombagent_attribute_set_data(agent, name, data, size);
}
omb_result_t ombagent_parameter_add_constraint(ombagent_t *agent, const char *name, const char *constraint)
{
    s_deprecated(__func__, "ombagent_attribute_add_constraint");
    return ombagent_attribute_add_constraint(agent, name, constraint);
}
omb_result_t ombagent_parameter_set_description(ombagent_t *agent, const char *name, const char *description)
{
    s_deprecated(__func__, "ombagent_attribute_set_description");
    return ombagent_attribute_set_description(agent, name, description);
}
omb_result_t ombagent_parameter_set_detailed_type(ombagent_t *agent, const char *name, const char *type_name, const char *specification)
{
    s_deprecated(__func__, "ombagent_attribute_set_detailed_type");
    return ombagent_attribute_set_detailed_type(agent, name, type_name, specification);
}
// The deprecated name keeps the kind at the end, in the same order as its replacement
// ombagent_clear_attribute.
void ombagent_clear_parameter(ombagent_t *agent, const char *name)
{
    s_deprecated(__func__, "ombagent_clear_attribute");
    ombagent_clear_attribute(agent, name);
}
// The callback here is an ombagent_io_fn, which takes the agent as its first argument. It can be
// registered directly, without the wrapper and trampoline that the form without an agent needs.
void ombagent_observe_parameter(ombagent_t *agent, const char *name, ombagent_io_fn cb,
                                void *my_data)
{
    s_deprecated(__func__, "ombagent_observe_attribute");
    ombagent_observe_attribute(agent, name, cb, my_data);
}

// From here on the forms take no agent. They call the omb_attribute functions and not the
// ombagent_parameter ones, so a single call logs a single warning, and it names the replacement
// that has the same arguments.
omb_result_t omb_parameter_create(const char *name, omb_io_value_type_t value_type, void *value, size_t size)
{
    s_deprecated(__func__, "omb_attribute_create");
    return omb_attribute_create(name, value_type, value, size);
}
omb_result_t omb_parameter_remove(const char *name)
{
    s_deprecated(__func__, "omb_attribute_remove");
    return omb_attribute_remove(name);
}
omb_io_value_type_t omb_parameter_type(const char *name)
{
    s_deprecated(__func__, "omb_attribute_type");
    return omb_attribute_type(name);
}
size_t omb_parameter_count(void)
{
    s_deprecated(__func__, "omb_attribute_count");
    return omb_attribute_count();
}
char **omb_parameter_list(size_t *nb_of_elements)
{
    // No core_init_agent is needed in these forms: the omb_attribute function they forward to
    // makes sure that the default agent exists.
    s_deprecated(__func__, "omb_attribute_list");
    return omb_attribute_list(nb_of_elements);
}
bool omb_parameter_exists(const char *name)
{
    s_deprecated(__func__, "omb_attribute_exists");
    return omb_attribute_exists(name);
}
bool omb_parameter_bool(const char *name)
{
    s_deprecated(__func__, "omb_attribute_bool");
    return omb_attribute_bool(name);
}
int omb_parameter_int(const char *name)
{
    s_deprecated(__func__, "omb_attribute_int");
    return omb_attribute_int(name);
}
double omb_parameter_double(const char *name)
{
    s_deprecated(__func__, "omb_attribute_double");
    return omb_attribute_double(name);
}
char *omb_parameter_string(const char *name)
{
    s_deprecated(__func__, "omb_attribute_string");
    return omb_attribute_string(name);
}
omb_result_t omb_parameter_data(const char *name, void **data, size_t *size)
{
    s_deprecated(__func__, "omb_attribute_data");
    return omb_attribute_data(name, data, size);
}
omb_result_t omb_parameter_set_bool(const char *name, bool value)
{
    s_deprecated(__func__, "omb_attribute_set_bool");
    return omb_attribute_set_bool(name, value);
}
omb_result_t omb_parameter_set_int(const char *name, int value)
{
    s_deprecated(__func__, "omb_attribute_set_int");
    return omb_attribute_set_int(name, value);
}
omb_result_t omb_parameter_set_double(const char *name, double value)
{
    s_deprecated(__func__, "omb_attribute_set_double");
    return omb_attribute_set_double(name, value);
}
omb_result_t omb_parameter_set_string(const char *name, const char *value)
{
    s_deprecated(__func__, "omb_attribute_set_string");
    return omb_attribute_set_string(name, value);
}
omb_result_t omb_parameter_set_data(const char *name, void *data, size_t size)
{
    s_deprecated(__func__, "omb_attribute_set_data");
    return omb_attribute_set_data(name, data, size);
}
omb_result_t omb_parameter_add_constraint(const char *name, const char *constraint)
{
    s_deprecated(__func__, "omb_attribute_add_constraint");
    return omb_attribute_add_constraint(name, constraint);
}
omb_result_t omb_parameter_set_description(const char *name, const char *description)
{
    s_deprecated(__func__, "omb_attribute_set_description");
    return omb_attribute_set_description(name, description);
}
omb_result_t omb_parameter_set_detailed_type(const char *name, const char *type_name, const char *specification)
{
    s_deprecated(__func__, "omb_attribute_set_detailed_type");
    return omb_attribute_set_detailed_type(name, type_name, specification);
}
void omb_clear_parameter(const char *name)
{
    s_deprecated(__func__, "omb_clear_attribute");
    omb_clear_attribute(name);
}
// The callback has the form without an agent, so it has to go through omb_observe_attribute, which
// wraps it. Passing it to the agent-level observer directly would call it with the wrong
// arguments.
void omb_observe_parameter(const char *name, omb_io_fn cb, void *my_data)
{
    s_deprecated(__func__, "omb_observe_attribute");
    omb_observe_attribute(name, cb, my_data);
}
// The one deprecated name here that is not a "parameter" form. It touches no agent: it takes a
// list and its length, and the length must be the one returned with the list.
void omb_free_iop_list(char **list, size_t nb_of_elements)
{
    s_deprecated(__func__, "omb_free_io_list");
    omb_free_io_list(list, nb_of_elements);
}

// ---- services ----------------------------------------------------------------------------------

namespace {

// Calls the user's service callback without the agent argument, while its wrapper is still the
// one registered for the service (a removal may free it while a call is on its way).
void s_service_trampoline(ombagent_t *, const char *sender_agent_name,
                          const char *sender_agent_uuid, const char *service_name,
                          omb_service_arg_t *first_argument, size_t args_nb, const char *token,
                          void *my_data)
{
    // Same scheme as s_io_trampoline: copy the callback and its data under the lock, release it,
    // then call. A service has a single callback, so one table lookup replaces the search in a
    // list of observers.
    omb_service_fn *callback = nullptr;
    void *data = nullptr;
    const bool lock = !model_lock_held_by_this_thread();
    if (lock)
        model_read_write_lock(__func__, __LINE__);
    // The wrapper found under the service name must be the very one this call was registered with.
    // my_data is compared before it is dereferenced, so a wrapper that has been removed is not
    // read. The test relies on my_data not being null, since a missing entry also gives null;
    // omb_service_init passes an allocated wrapper.
    if (core_context && service_name &&
        zhash_lookup(core_context->service_cb_wrappers, service_name) == my_data) {
        auto *w = static_cast<service_cb_wrapper *>(my_data);
        callback = reinterpret_cast<omb_service_fn *>(w->callback);
        data = w->data;
    }
    if (lock)
        model_read_write_unlock(__func__, __LINE__);
    // If the service was removed in the meantime, callback is still null and the call is dropped
    // without a message. Otherwise the arguments and the token are passed on unchanged, followed
    // by the user's own data.
    if (callback)
        callback(sender_agent_name, sender_agent_uuid, service_name, first_argument, args_nb,
                 token, data);
}

// Used both to undo a failed omb_service_init and to finish omb_service_remove. A name without a
// wrapper is accepted and does nothing. The user's data pointer is not freed, as it belongs to the
// user.
void s_free_service_wrapper(const char *name)
{
    model_read_write_lock(__func__, __LINE__);
    auto *w = static_cast<service_cb_wrapper *>(zhash_lookup(core_context->service_cb_wrappers, name));
    if (w) {
        // The entry leaves the table before the memory is freed, all under one lock, so the
        // trampoline cannot find a wrapper that is already gone. The wrapper is freed by hand
        // below, so the table must not have a free function of its own for it, or it would be
        // freed twice.
        zhash_delete(core_context->service_cb_wrappers, name);
        s_free_string(&w->name);
        free(w);
    }
    model_read_write_unlock(__func__, __LINE__);
}

} // namespace

// Registers a service in two steps: the wrapper is stored in the context, then the trampoline is
// registered with the agent. If the second step fails, the first is undone, so a failure leaves no
// trace of the name.
omb_result_t omb_service_init(const char *name, omb_service_fn cb, void *my_data)
{
    // The null test comes first because strlen must not be given a null pointer. An empty name is
    // refused too, as is one that does not pass the check against the maximum length.
    omb_REQUIRE(name && strlen(name) > 0);
    omb_REQUIRE(model_check_string(name, OMB_MAX_SERVICE_NAME_LENGTH));
    omb_REQUIRE(cb);
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    // A service name has at most one callback, and a second registration fails while leaving the
    // first in place. The test and the insertion below share one locked section, so two threads
    // cannot both find the name free.
    if (zhash_lookup(core_context->service_cb_wrappers, name)) {
        model_read_write_unlock(__func__, __LINE__);
        omb_log(OMB_LOG_ERROR, __func__, "service with name %s exists and already has a callback",
                name);
        return OMB_FAILURE;
    }
    auto *w = static_cast<service_cb_wrapper *>(calloc(1, sizeof(service_cb_wrapper)));
    omb_ASSERT_ALLOC(w);
    // The copy belongs to the wrapper and is released with it in s_free_service_wrapper.
    w->name = s_strndup(name, OMB_MAX_SERVICE_NAME_LENGTH);
    w->callback = reinterpret_cast<void *>(cb);
    w->data = my_data;
    zhash_insert(core_context->service_cb_wrappers, w->name, w);
    // A local copy, because after the unlock another thread may remove the service and free the
    // wrapper with its name, while the name is still needed for the registration and for a
    // possible undo.
    const std::string service_name = w->name;
    model_read_write_unlock(__func__, __LINE__);
    // By now the wrapper is in the table, so a call that arrives as soon as the service is
    // registered already finds its callback.
    if (ombagent_service_init(core_agent, service_name.c_str(), s_service_trampoline, w) !=
        OMB_SUCCESS) {
        // Without this the name would stay taken in the wrapper table, and a new attempt with the
        // same name would fail at the duplicate test above although no service exists.
        s_free_service_wrapper(service_name.c_str());
        return OMB_FAILURE;
    }
    return OMB_SUCCESS;
}

omb_result_t omb_service_remove(const char *name)
{
    omb_REQUIRE(name);
    core_init_agent();
    // The agent's service is removed first and the wrapper is freed only when that worked. After a
    // failure the wrapper stays, so a service that still exists keeps its callback. After a
    // success the name can be given to omb_service_init again.
    omb_result_t result = ombagent_service_remove(core_agent, name);
    if (result == OMB_SUCCESS)
        s_free_service_wrapper(name);
    return result;
}

// The default agent is the one making the call, and the first argument selects the agent that is
// called. The argument list is passed as a pointer to the caller's pointer, so the agent function
// is able to change that pointer.
omb_result_t omb_service_call(const char *agent_name_or_uuid, const char *service_name,
                              omb_service_arg_t **list, const char *token)
{
    core_init_agent();
    return ombagent_service_call(core_agent, agent_name_or_uuid, service_name, list, token);
}
omb_result_t omb_service_set_description(const char *name, const char *description)
{
    // Checked here before the default agent is created. The argument and reply functions below
    // make no such check and leave their names to the agent functions.
    omb_REQUIRE(name);
    core_init_agent();
    return ombagent_service_set_description(core_agent, name, description);
}
char *omb_service_description(const char *name)
{
    omb_REQUIRE(name);
    core_init_agent();
    return ombagent_service_description(core_agent, name);
}
// The service is looked up by name on the default agent, so this describes an argument of one of
// its own services, not of a service offered by a remote agent.
omb_result_t omb_service_arg_add(const char *service_name, const char *arg_name,
                                 omb_io_value_type_t type)
{
    core_init_agent();
    return ombagent_service_arg_add(core_agent, service_name, arg_name, type);
}
omb_result_t omb_service_arg_remove(const char *service_name, const char *arg_name)
{
    core_init_agent();
    return ombagent_service_arg_remove(core_agent, service_name, arg_name);
}
omb_result_t omb_service_arg_set_description(const char *service_name, const char *arg_name,
                                             const char *description)
{
    core_init_agent();
    return ombagent_service_arg_set_description(core_agent, service_name, arg_name, description);
}
char *omb_service_arg_description(const char *service_name, const char *arg_name)
{
    core_init_agent();
    return ombagent_service_arg_description(core_agent, service_name, arg_name);
}
// A reply belongs to a service, so it is addressed by the service name and its own name together.
// Its arguments, handled further down, need a third name.
omb_result_t omb_service_reply_add(const char *service_name, const char *reply_name)
{
    core_init_agent();
    return ombagent_service_reply_add(core_agent, service_name, reply_name);
}
omb_result_t omb_service_reply_remove(const char *service_name, const char *reply_name)
{
    core_init_agent();
    return ombagent_service_reply_remove(core_agent, service_name, reply_name);
}
omb_result_t omb_service_reply_set_description(const char *service_name, const char *reply_name,
                                               const char *description)
{
    core_init_agent();
    return ombagent_service_reply_set_description(core_agent, service_name, reply_name,
                                                  description);
}
char *omb_service_reply_description(const char *service_name, const char *reply_name)
{
    core_init_agent();
    return ombagent_service_reply_description(core_agent, service_name, reply_name);
}
// The names go from the outside in: service, reply, argument. All three are strings, so the
// compiler does not notice two that are swapped.
omb_result_t omb_service_reply_arg_add(const char *service_name, const char *reply_name,
                                       const char *arg_name, omb_io_value_type_t type)
{
    core_init_agent();
    return ombagent_service_reply_arg_add(core_agent, service_name, reply_name, arg_name, type);
}
omb_result_t omb_service_reply_arg_remove(const char *service_name, const char *reply_name,
                                          const char *arg_name)
{
    core_init_agent();
    return ombagent_service_reply_arg_remove(core_agent, service_name, reply_name, arg_name);
}
omb_result_t omb_service_reply_arg_set_description(const char *service_name,
                                                   const char *reply_name, const char *arg_name,
                                                   const char *description)
{
    core_init_agent();
    return ombagent_service_reply_arg_set_description(core_agent, service_name, reply_name,
                                                      arg_name, description);
}
char *omb_service_reply_arg_description(const char *service_name, const char *reply_name,
                                        const char *arg_name)
{
    core_init_agent();
    return ombagent_service_reply_arg_description(core_agent, service_name, reply_name, arg_name);
}
size_t omb_service_count(void)
{
    core_init_agent();
    return ombagent_service_count(core_agent);
}
bool omb_service_exists(const char *name)
{
    core_init_agent();
    return ombagent_service_exists(core_agent, name);
}
// The number of names is returned through nb_of_elements, since the array is only useful together
// with its length.
char **omb_service_list(size_t *nb_of_elements)
{
    core_init_agent();
    return ombagent_service_list(core_agent, nb_of_elements);
}
// The pointer returned by the agent function is handed out as it is, without a copy and without a
// lock held by this function.
omb_service_arg_t *omb_service_args_first(const char *service_name)
{
    core_init_agent();
    return ombagent_service_args_first(core_agent, service_name);
}
size_t omb_service_args_count(const char *service_name)
{
    core_init_agent();
    return ombagent_service_args_count(core_agent, service_name);
}
bool omb_service_arg_exists(const char *service_name, const char *arg_name)
{
    core_init_agent();
    return ombagent_service_arg_exists(core_agent, service_name, arg_name);
}
bool omb_service_has_replies(const char *service_name)
{
    core_init_agent();
    return ombagent_service_has_replies(core_agent, service_name);
}
bool omb_service_has_reply(const char *service_name, const char *reply_name)
{
    core_init_agent();
    return ombagent_service_has_reply(core_agent, service_name, reply_name);
}
// The count comes back through the second argument, as in omb_service_list, but it covers the
// replies of the named service only.
char **omb_service_reply_names(const char *service_name, size_t *service_replies_nbr)
{
    core_init_agent();
    return ombagent_service_reply_names(core_agent, service_name, service_replies_nbr);
}
omb_service_arg_t *omb_service_reply_args_first(const char *service_name, const char *reply_name)
{
    core_init_agent();
    return ombagent_service_reply_args_first(core_agent, service_name, reply_name);
}
size_t omb_service_reply_args_count(const char *service_name, const char *reply_name)
{
    core_init_agent();
    return ombagent_service_reply_args_count(core_agent, service_name, reply_name);
}
// Needs the full path of three names, like the functions that add and remove a reply argument,
// because the same argument name may be used in different replies.
bool omb_service_reply_arg_exists(const char *service_name, const char *reply_name,
                                  const char *arg_name)
{
    core_init_agent();
    return ombagent_service_reply_arg_exists(core_agent, service_name, reply_name, arg_name);
}
