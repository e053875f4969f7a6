// Services declared by agents: records, argument lists, declarations and their queries, calls
// delivered to agents of this process or handed to the network, and the decoding of received
// calls.
#include "omb_private.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// ---- records ---------------------------------------------------------------------------------

omb_service_t *service_new(const char *name)
{
    // The zeroed allocation matters: description, arguments and callback start out null, and both
    // the release code and the "already has a callback" test rely on that. The same record type
    // serves for services and for their replies, so a reply gets its own, normally empty, reply
    // containers.
    auto *service = static_cast<omb_service_t *>(calloc(1, sizeof(omb_service_t)));
    omb_ASSERT_ALLOC(service);
    service->name = s_strndup(name, OMB_MAX_SERVICE_NAME_LENGTH);
    service->replies_names = zlist_new();
    // With autofree the list keeps its own copies of the names appended to it, so it stays valid
    // whatever happens to the reply records. The strcmp comparison lets zlist_remove find an entry
    // by its text, which ombagent_service_reply_remove needs because it passes the caller's string
    // and not the stored pointer.
    zlist_autofree(service->replies_names);
    zlist_comparefn(service->replies_names, (zlist_compare_fn *)strcmp);
    // The table is given no free function, so deleting a key or destroying the table leaves the
    // reply records alive. They have to be released explicitly with service_free_service.
    service->replies_table = zhash_new();
    return service;
}

// Releases the values but keeps the nodes, their names and their types, so a declared list
// survives. Only strings and data blocks own memory; the other types live inside the node itself.
// The value members share a union, so the type must be tested before a pointer is touched.
void service_free_values_in_arguments(omb_service_arg_t *arg)
{
    for (; arg; arg = arg->next) {
        if (arg->type == OMB_STRING_T)
            s_free_string(&arg->as_string);
        else if (arg->type == OMB_DATA_T) {
            // The pointer is cleared because the node stays in use: service_free_arguments would
            // otherwise free the same block a second time when the list is finally destroyed.
            free(arg->as_data);
            arg->as_data = nullptr;
        }
    }
}

// Frees a whole list, from the given node to its end, and leaves the caller's pointer null. A
// second call on the same pointer therefore does nothing, which
// service_LOCKED_handle_received_call relies on in its common cleanup. To free a single node,
// detach it first as s_remove_arg does.
void service_free_arguments(omb_service_arg_t **first)
{
    omb_REQUIRE(first);
    omb_service_arg_t *arg = *first;
    while (arg) {
        // The successor is read before the node is freed, as the node's memory can no longer be
        // used afterwards.
        omb_service_arg_t *next = arg->next;
        s_free_string(&arg->name);
        s_free_string(&arg->description);
        if (arg->type == OMB_STRING_T)
            s_free_string(&arg->as_string);
        else if (arg->type == OMB_DATA_T)
            free(arg->as_data);
        free(arg);
        arg = next;
    }
    *first = nullptr;
}

// Releases a service and, by recursion, its replies, which are records of the same type. It does
// not touch the tables or name lists of the owning definition, so callers take the record out of
// those first.
void service_free_service(omb_service_t **service)
{
    omb_REQUIRE(service);
    omb_service_t *s = *service;
    if (!s)
        return;
    s_free_string(&s->name);
    s_free_string(&s->description);
    service_free_arguments(&s->arguments);
    zlist_destroy(&s->replies_names);
    if (s->replies_table) {
        // Freeing the values while walking the table is possible because zhash keeps its own
        // copies of the keys and does not look into the values. The call clears only the local
        // pointer; the stale entries disappear with zhash_destroy just below.
        for (void *r = zhash_first(s->replies_table); r; r = zhash_next(s->replies_table)) {
            auto *reply = static_cast<omb_service_t *>(r);
            service_free_service(&reply);
        }
        zhash_destroy(&s->replies_table);
    }
    free(s);
    *service = nullptr;
}

size_t service_declared_size(omb_io_value_type_t type) { return model_value_size(type); }

namespace {

// Walks the list on each call, since no length is stored. An empty list gives 0.
size_t s_count(const omb_service_arg_t *arg)
{
    size_t n = 0;
    for (; arg; arg = arg->next)
        ++n;
    return n;
}

void s_append(omb_service_arg_t **list, omb_service_arg_t *arg)
{
    // Working on the link and not on the node makes the empty list an ordinary case: with no node,
    // the link found is the list head itself. Adding at the end keeps declaration order, which
    // matters because call values are matched to declared arguments by position.
    omb_service_arg_t **last = list;
    while (*last)
        last = &(*last)->next;
    *last = arg;
}

omb_service_arg_t *s_new_arg(omb_io_value_type_t type)
{
    // Zeroing leaves name, description, next and the value empty, so a node can be freed at any
    // moment after this, even before its value is set.
    auto *arg = static_cast<omb_service_arg_t *>(calloc(1, sizeof(omb_service_arg_t)));
    omb_ASSERT_ALLOC(arg);
    arg->type = type;
    return arg;
}

const char *s_type_word(omb_io_value_type_t type)
{
    // The fallback word keeps a null pointer out of the %s conversions of the log messages.
    const char *word = parser_value_type_to_string(type);
    return word ? word : "UNKNOWN";
}

} // namespace

// ---- argument lists --------------------------------------------------------------------------

void omb_service_args_add_int(omb_service_arg_t **list, int value)
{
    // Call arguments carry a type, a value and a size but no name: the callee matches them to its
    // declaration by position. The list head may point to null, which starts a new list.
    omb_REQUIRE(list);
    omb_service_arg_t *arg = s_new_arg(OMB_INTEGER_T);
    arg->as_int = value;
    arg->size = sizeof(int);
    s_append(list, arg);
}

void omb_service_args_add_bool(omb_service_arg_t **list, bool value)
{
    omb_REQUIRE(list);
    omb_service_arg_t *arg = s_new_arg(OMB_BOOL_T);
    arg->as_bool = value;
    arg->size = sizeof(bool);
    s_append(list, arg);
}

void omb_service_args_add_double(omb_service_arg_t **list, double value)
{
    omb_REQUIRE(list);
    omb_service_arg_t *arg = s_new_arg(OMB_DOUBLE_T);
    arg->as_double = value;
    arg->size = sizeof(double);
    s_append(list, arg);
}

void omb_service_args_add_string(omb_service_arg_t **list, const char *value)
{
    omb_REQUIRE(list);
    omb_service_arg_t *arg = s_new_arg(OMB_STRING_T);
    // A null string is still added, with size 0, so that the argument count stays right; it
    // travels as an empty frame. Otherwise the size includes the terminating NUL: "abc" gives 4.
    if (value) {
        arg->as_string = s_strdup(value);
        arg->size = strlen(value) + 1;
    }
    s_append(list, arg);
}

void omb_service_args_add_data(omb_service_arg_t **list, void *value, size_t size)
{
    omb_REQUIRE(list);
    omb_service_arg_t *arg = s_new_arg(OMB_DATA_T);
    // The block is copied, so the caller keeps ownership of its buffer and may reuse it at once. A
    // null pointer or a size of 0 adds an argument with no data and size 0, so that pointer and
    // size agree.
    if (value && size > 0) {
        arg->as_data = malloc(size);
        omb_ASSERT_ALLOC(arg->as_data);
        memcpy(arg->as_data, value, size);
        arg->size = size;
    }
    s_append(list, arg);
}

// Makes a deep copy: strings and data blocks are duplicated, so both lists can be changed and
// destroyed independently. Names are copied too, but descriptions are not. The caller owns the
// result and releases it with omb_service_args_destroy.
omb_service_arg_t *omb_service_args_clone(omb_service_arg_t *list)
{
    omb_REQUIRE(list);
    omb_service_arg_t *copy = nullptr;
    // Remembering the last link lets each copy be attached directly, without walking the new list
    // again as s_append would.
    omb_service_arg_t **tail = &copy;
    for (const omb_service_arg_t *arg = list; arg; arg = arg->next) {
        omb_service_arg_t *c = s_new_arg(arg->type);
        c->name = s_strdup(arg->name);
        c->size = arg->size;
        switch (arg->type) {
        case OMB_STRING_T:
            c->as_string = s_strdup(arg->as_string);
            break;
        case OMB_DATA_T:
            // When there is no block to copy, the size of the copy is forced to 0, so a size above
            // 0 on a copied data argument means that its pointer is set.
            if (arg->as_data && arg->size > 0) {
                c->as_data = malloc(arg->size);
                omb_ASSERT_ALLOC(c->as_data);
                memcpy(c->as_data, arg->as_data, arg->size);
            } else
                c->size = 0;
            break;
        default:
            c->as_double = arg->as_double; // the whole value union
            break;
        }
        *tail = c;
        tail = &c->next;
    }
    return copy;
}

void omb_service_args_destroy(omb_service_arg_t **list)
{
    omb_REQUIRE(list);
    service_free_arguments(list);
}

// ---- declarations ----------------------------------------------------------------------------

namespace {

// An agent without a definition simply has no services, so callers need no separate test. The
// record returned belongs to the definition and can be freed by a removal, so it is to be used
// only while the model mutex is held.
omb_service_t *s_find_service(ombagent_t *agent, const char *name)
{
    if (!agent->definition || !agent->definition->services_table)
        return nullptr;
    return static_cast<omb_service_t *>(zhash_lookup(agent->definition->services_table, name));
}

omb_service_t *s_find_reply(omb_service_t *service, const char *reply_name)
{
    // Accepts a null service, so a service lookup can be passed in directly, as
    // ombagent_service_has_reply does.
    return service && service->replies_table
               ? static_cast<omb_service_t *>(zhash_lookup(service->replies_table, reply_name))
               : nullptr;
}

// The first argument of that name, as the link that points to it (for removal), or none.
omb_service_arg_t **s_find_arg(omb_service_arg_t **first, const char *name)
{
    // The loop moves a pointer to the link, not to the node. A caller can then unlink the node
    // found by writing through the result, with no special case for the first one. Nodes without a
    // name are passed over.
    for (omb_service_arg_t **link = first; *link; link = &(*link)->next)
        if ((*link)->name && strcmp((*link)->name, name) == 0)
            return link;
    return nullptr;
}

// Called after a change to the declared services, with the model mutex held. It rebuilds the
// definition's JSON and raises the flag asking for the new definition to be sent; a change made
// without this call would stay out of both.
void s_definition_changed(ombagent_t *agent)
{
    if (agent->definition)
        definition_update_json(agent->definition);
    agent->network_need_to_send_definition_update = true;
}

// New names given through the API: refused (logged) when empty, too long or holding a
// character 9 to 13.
bool s_valid_new_name(ombagent_t *agent, const char *name, size_t max, const char *what)
{
    // Testing the first character is enough to detect an empty string. The name itself must not be
    // null, which the public functions require beforehand.
    if (!*name) {
        omb_LOG_ERROR(agent, "%s name cannot be empty", what);
        return false;
    }
    // The limit counts bytes, and a name of exactly max bytes passes. Refusing a longer name
    // matters because the record keeps a bounded copy: a shortened name would no longer be found
    // under the text the caller used. The message shows at most 64 bytes of it.
    if (strlen(name) > max) {
        omb_LOG_ERROR(agent, "%s name '%.64s...' is longer than %zu characters", what, name, max);
        return false;
    }
    return model_check_string(name, (int64_t)max);
}

bool s_argument_type_allowed(ombagent_t *agent, omb_io_value_type_t type)
{
    // The unknown and impulsion types get their own messages before the range test, so they are
    // refused wherever they stand in the enumeration. The range test then catches numbers that are
    // no type at all, and relies on the argument types lying between OMB_INTEGER_T and OMB_DATA_T.
    if (type == OMB_UNKNOWN_T) {
        omb_LOG_ERROR(agent, "unknown type is not allowed as a service argument");
        return false;
    }
    if (type == OMB_IMPULSION_T) {
        omb_LOG_ERROR(agent, "impulsion type is not allowed as a service argument");
        return false;
    }
    if (type < OMB_INTEGER_T || type > OMB_DATA_T) {
        omb_LOG_ERROR(agent, "type %d is not allowed as a service argument", (int)type);
        return false;
    }
    return true;
}

// A declared argument describes what a caller has to pass: it has a name, a type and the size of
// that type, but no value. It is the counterpart of the nodes made by the omb_service_args_add
// functions, which have a value but no name.
omb_service_arg_t *s_new_declared_arg(const char *name, omb_io_value_type_t type)
{
    omb_service_arg_t *arg = s_new_arg(type);
    arg->name = s_strndup(name, OMB_MAX_SERVICE_ARG_NAME_LENGTH);
    arg->size = service_declared_size(type);
    return arg;
}

char **s_copy_names(zlist_t *names, size_t *count)
{
    *count = names ? zlist_size(names) : 0;
    // An empty or absent list gives a null array together with a count of 0, a pair that
    // omb_free_services_list accepts.
    if (*count == 0)
        return nullptr;
    auto **list = static_cast<char **>(calloc(*count, sizeof(char *)));
    omb_ASSERT_ALLOC(list);
    size_t i = 0;
    // Walking a zlist moves a cursor stored in the list itself, so even this reading needs the
    // model mutex. Array and strings are copies owned by the caller, who releases them with
    // omb_free_services_list.
    for (void *n = zlist_first(names); n && i < *count; n = zlist_next(names))
        list[i++] = s_strdup(static_cast<const char *>(n));
    return list;
}

// Runs `work` under the model mutex for a live agent; `fallback` for a destroyed one.
template <typename T, typename Work> T s_locked(ombagent_t *agent, T fallback, Work work)
{
    // The uuid stands for a live agent and is tested twice: first to leave early, then again under
    // the mutex, because the agent may have been destroyed while this thread waited. A return
    // inside `work` leaves only the lambda, so the unlock below still runs.
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return fallback;
    model_read_write_lock(__func__, __LINE__);
    // T is deduced from the fallback, which is why callers write static_cast<char *>(nullptr) and
    // not a bare nullptr. The lambda's result has to convert to that same type.
    T result = agent->uuid ? work() : fallback;
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

// These texts are used as printf formats, each with exactly one %s that receives the service name.
// A new text passed to s_lookup_service must keep to that.
const char *const s_unknown_service_quoted = "service with name '%s' does not exist";
const char *const s_unknown_service = "service with name %s does not exist";
const char *const s_service_not_found = "could not find service with name %s";

// Looks up a service, logging `unknown_service` with its name at `level` for `function` when
// there is none.
omb_service_t *s_lookup_service(ombagent_t *agent, const char *name, omb_log_level_t level,
                                const char *function, const char *unknown_service)
{
    omb_service_t *service = s_find_service(agent, name);
    if (!service)
        admin_log(agent, level, function, unknown_service, name);
    return service;
}
#define S_LOOKUP_SERVICE_ERROR(agent, name, unknown_service)                                      \
    s_lookup_service(agent, name, OMB_LOG_ERROR, __func__, unknown_service)
#define S_LOOKUP_SERVICE_DEBUG(agent, name)                                                        \
    s_lookup_service(agent, name, OMB_LOG_DEBUG, __func__, s_service_not_found)

// Looks up an argument of a declared service or reply, logging `unknown_arg` for `function`
// with the argument name, then `owner_names` as given, when there is none.
template <typename... Names>
omb_service_arg_t **s_lookup_arg(ombagent_t *agent, omb_service_t *owner, const char *arg_name,
                                 const char *function, const char *unknown_arg,
                                 Names... owner_names)
{
    // The format must hold one %s for the argument and then one for each owner name, in that
    // order. For example "no argument named %s for reply %s in service %s" takes the argument,
    // then the reply, then the service.
    omb_service_arg_t **link = s_find_arg(&owner->arguments, arg_name);
    if (!link)
        admin_log(agent, OMB_LOG_ERROR, function, unknown_arg, arg_name, owner_names...);
    return link;
}

// Replaces a declared description.
omb_result_t s_set_description(ombagent_t *agent, char **field, const char *description)
{
    // The field belongs to a service, a reply or an argument, so one function serves all three.
    // The description is stored as a copy bounded by OMB_MAX_DESCRIPTION_LENGTH; unlike names, a
    // long one is not refused, since nothing is looked up by it.
    s_free_string(field);
    *field = s_strndup(description, OMB_MAX_DESCRIPTION_LENGTH);
    s_definition_changed(agent);
    return OMB_SUCCESS;
}

// Unlinks and frees one declared argument.
void s_remove_arg(ombagent_t *agent, omb_service_arg_t **link)
{
    omb_service_arg_t *arg = *link;
    *link = arg->next;
    // The node must be cut off from its successors before it is freed, because
    // service_free_arguments releases everything it can reach. Without this line, removing the
    // first of three arguments would free the other two while the service still points to them.
    arg->next = nullptr;
    service_free_arguments(&arg);
    s_definition_changed(agent);
}

} // namespace

// Declares a service and binds its callback. If the definition already holds a service of that
// name without a callback, the callback is attached to it; if it has one, the call is refused and
// the first callback stays. my_data is only stored and handed back to the callback, so it must
// stay valid as long as the service can be called.
omb_result_t ombagent_service_init(ombagent_t *agent, const char *name, ombagent_service_fn cb,
                                   void *my_data)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    omb_REQUIRE(cb);
    if (!s_valid_new_name(agent, name, OMB_MAX_SERVICE_NAME_LENGTH, "service"))
        return OMB_FAILURE;
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *service = s_find_service(agent, name);
        if (service) {
            if (service->cb) {
                omb_LOG_ERROR(agent, "service with name %s exists and already has a callback",
                              name);
                return OMB_FAILURE;
            }
            // Attaching a callback leaves the declaration as it was, so the JSON is not rebuilt
            // and no definition update is requested.
            service->cb = cb;
            service->cb_data = my_data;
            return OMB_SUCCESS;
        }
        if (!agent->definition)
            return OMB_FAILURE;
        // The lookup above found no such name, so the insertion cannot meet an existing key, which
        // zhash_insert would refuse. The name goes into both containers: the list serves
        // ombagent_service_list, the table serves lookups by name. The two have to be changed
        // together.
        service = service_new(name);
        zlist_append(agent->definition->services_names, service->name);
        zhash_insert(agent->definition->services_table, service->name, service);
        s_definition_changed(agent);
        service->cb = cb;
        service->cb_data = my_data;
        return OMB_SUCCESS;
    });
}

omb_result_t ombagent_service_remove(ombagent_t *agent, const char *name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, name, s_unknown_service_quoted);
        if (!service)
            return OMB_FAILURE;
        // The record is taken out of the table and the name list before it is freed, so no lookup
        // can reach freed memory. All of this happens under one hold of the mutex.
        zhash_delete(agent->definition->services_table, name);
        zlist_remove(agent->definition->services_names, (void *)name);
        service_free_service(&service);
        s_definition_changed(agent);
        return OMB_SUCCESS;
    });
}

omb_result_t ombagent_service_set_description(ombagent_t *agent, const char *name,
                                              const char *description)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    omb_REQUIRE(description);
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, name, s_unknown_service_quoted);
        return service ? s_set_description(agent, &service->description, description) : OMB_FAILURE;
    });
}

// Returns a copy made under the mutex, so it stays valid if the description is replaced or the
// service removed later. The caller frees it. Null means a destroyed agent, an unknown service or
// no text to copy.
char *ombagent_service_description(ombagent_t *agent, const char *name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    omb_REQUIRE(name);
    return s_locked(agent, static_cast<char *>(nullptr), [&]() -> char * {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, name, s_unknown_service_quoted);
        return service ? s_strdup(service->description) : nullptr;
    });
}

omb_result_t ombagent_service_arg_add(ombagent_t *agent, const char *service_name,
                                      const char *arg_name, omb_io_value_type_t type)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(service_name);
    omb_REQUIRE(arg_name);
    if (!s_valid_new_name(agent, arg_name, OMB_MAX_SERVICE_ARG_NAME_LENGTH, "argument"))
        return OMB_FAILURE;
    // Name and type depend only on the parameters, so they are checked before the mutex is taken
    // and a refused call never waits for it.
    if (!s_argument_type_allowed(agent, type))
        return OMB_FAILURE;
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, service_name, s_unknown_service);
        if (!service)
            return OMB_FAILURE;
        // The new argument goes last. Callers pass values by position, so the order of these calls
        // is the order in which arguments must be given, and adding one changes the count that a
        // call has to match.
        s_append(&service->arguments, s_new_declared_arg(arg_name, type));
        s_definition_changed(agent);
        return OMB_SUCCESS;
    });
}

omb_result_t ombagent_service_arg_remove(ombagent_t *agent, const char *service_name,
                                         const char *arg_name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(service_name);
    omb_REQUIRE(arg_name);
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, service_name, s_unknown_service);
        if (!service)
            return OMB_FAILURE;
        omb_service_arg_t **link = s_find_arg(&service->arguments, arg_name);
        // Removing an argument that is not declared counts as success: the wanted state is already
        // there, so the definition is left alone and no update is requested.
        if (!link) {
            omb_LOG_DEBUG(agent, "no argument named %s for service %s", arg_name, service_name);
            return OMB_SUCCESS;
        }
        s_remove_arg(agent, link);
        return OMB_SUCCESS;
    });
}

omb_result_t ombagent_service_arg_set_description(ombagent_t *agent, const char *service_name,
                                                  const char *arg_name, const char *description)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(service_name);
    omb_REQUIRE(arg_name);
    omb_REQUIRE(description);
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, service_name, s_unknown_service);
        if (!service)
            return OMB_FAILURE;
        omb_service_arg_t **link = s_lookup_arg(agent, service, arg_name, __func__,
                                                "no argument named %s for service %s",
                                                service_name);
        if (!link)
            return OMB_FAILURE;
        // The stored description is replaced in place through the link found. A pointer to the old
        // text would dangle from here on, which is why the query functions hand out copies.
        return s_set_description(agent, &(*link)->description, description);
    });
}

char *ombagent_service_arg_description(ombagent_t *agent, const char *service_name,
                                       const char *arg_name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    omb_REQUIRE(service_name);
    omb_REQUIRE(arg_name);
    return s_locked(agent, static_cast<char *>(nullptr), [&]() -> char * {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, service_name, s_unknown_service);
        if (!service)
            return nullptr;
        omb_service_arg_t **link = s_lookup_arg(agent, service, arg_name, __func__,
                                                "no argument named %s for service %s",
                                                service_name);
        if (!link)
            return nullptr;
        return s_strdup((*link)->description);
    });
}

omb_result_t ombagent_service_reply_add(ombagent_t *agent, const char *service_name,
                                        const char *reply_name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    if (!s_valid_new_name(agent, reply_name, OMB_MAX_SERVICE_NAME_LENGTH, "reply"))
        return OMB_FAILURE;
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, service_name, s_unknown_service);
        if (!service)
            return OMB_FAILURE;
        // Duplicates are refused explicitly. zhash_insert would reject the second record anyway,
        // but by then its name would already be in the list, leaving list and table in
        // disagreement.
        if (s_find_reply(service, reply_name)) {
            omb_LOG_ERROR(agent, "service reply with name %s already exists", reply_name);
            return OMB_FAILURE;
        }
        // A reply is built with service_new and filled through the same argument functions as a
        // service. Its callback stays null, because ombagent_service_init is what binds callbacks
        // and it works on the definition's own services.
        omb_service_t *reply = service_new(reply_name);
        zlist_append(service->replies_names, reply->name);
        zhash_insert(service->replies_table, reply->name, reply);
        s_definition_changed(agent);
        return OMB_SUCCESS;
    });
}

namespace {

// Looks up a service and one of its replies, logging what is missing at `level`.
omb_service_t *s_lookup_reply(ombagent_t *agent, const char *service_name, const char *reply_name,
                              omb_log_level_t level, const char *unknown_service,
                              const char *unknown_reply)
{
    // Both formats are logged at the same level, but with different parameters: the first receives
    // only the service name, the second the service name and then the reply name. Each missing
    // item gives a single log line, since the function stops at the first one.
    omb_service_t *service =
        s_lookup_service(agent, service_name, level, "s_lookup_reply", unknown_service);
    if (!service)
        return nullptr;
    omb_service_t *reply = s_find_reply(service, reply_name);
    if (!reply)
        admin_log(agent, level, "s_lookup_reply", unknown_reply, service_name, reply_name);
    return reply;
}
#define S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name)                                      \
    s_lookup_reply(agent, service_name, reply_name, OMB_LOG_ERROR, s_unknown_service,             \
                   "service with name %s has no reply named %s")

} // namespace

omb_result_t ombagent_service_reply_remove(ombagent_t *agent, const char *service_name,
                                           const char *reply_name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *reply = S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name);
        if (!reply)
            return OMB_FAILURE;
        // The service cannot be missing here: the reply was just found through it and the mutex
        // has been held since.
        omb_service_t *service = s_find_service(agent, service_name);
        zhash_delete(service->replies_table, reply_name);
        // The list compares by text, so the caller's own string matches the stored copy. As with
        // services, the record is freed only after both containers have let go of it.
        zlist_remove(service->replies_names, (void *)reply_name);
        service_free_service(&reply);
        s_definition_changed(agent);
        return OMB_SUCCESS;
    });
}

omb_result_t ombagent_service_reply_set_description(ombagent_t *agent, const char *service_name,
                                                    const char *reply_name,
                                                    const char *description)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    omb_REQUIRE(description);
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *reply = S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name);
        return reply ? s_set_description(agent, &reply->description, description) : OMB_FAILURE;
    });
}

char *ombagent_service_reply_description(ombagent_t *agent, const char *service_name,
                                         const char *reply_name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    return s_locked(agent, static_cast<char *>(nullptr), [&]() -> char * {
        omb_service_t *reply = S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name);
        return reply ? s_strdup(reply->description) : nullptr;
    });
}

omb_result_t ombagent_service_reply_arg_add(ombagent_t *agent, const char *service_name,
                                            const char *reply_name, const char *arg_name,
                                            omb_io_value_type_t type)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    omb_REQUIRE(arg_name);
    if (!s_valid_new_name(agent, arg_name, OMB_MAX_SERVICE_ARG_NAME_LENGTH, "argument"))
        return OMB_FAILURE;
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *reply = S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name);
        // The reply is looked up first, so with an unknown reply and a bad type only the missing
        // reply is logged.
        if (!reply || !s_argument_type_allowed(agent, type))
            return OMB_FAILURE;
        s_append(&reply->arguments, s_new_declared_arg(arg_name, type));
        s_definition_changed(agent);
        return OMB_SUCCESS;
    });
}

omb_result_t ombagent_service_reply_arg_remove(ombagent_t *agent, const char *service_name,
                                               const char *reply_name, const char *arg_name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    omb_REQUIRE(arg_name);
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *reply =
            s_lookup_reply(agent, service_name, reply_name, OMB_LOG_ERROR, s_unknown_service,
                           "service with name %s  has no reply named %s");
        if (!reply)
            return OMB_FAILURE;
        omb_service_arg_t **link = s_find_arg(&reply->arguments, arg_name);
        // Here an argument that is not declared gives OMB_FAILURE, whereas
        // ombagent_service_arg_remove returns success in the same situation. Callers cannot treat
        // the two results alike.
        if (!link) {
            omb_LOG_DEBUG(agent, "no argument named %s for reply %s in service %s", arg_name,
                          reply_name, service_name);
            return OMB_FAILURE;
        }
        s_remove_arg(agent, link);
        return OMB_SUCCESS;
    });
}

omb_result_t ombagent_service_reply_arg_set_description(ombagent_t *agent,
                                                        const char *service_name,
                                                        const char *reply_name,
                                                        const char *arg_name,
                                                        const char *description)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    omb_REQUIRE(arg_name);
    omb_REQUIRE(description);
    return s_locked(agent, OMB_FAILURE, [&] {
        omb_service_t *reply = S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name);
        if (!reply)
            return OMB_FAILURE;
        // The argument is searched in the reply's own list. A service argument of the same name is
        // a separate node and is not affected.
        omb_service_arg_t **link =
            s_lookup_arg(agent, reply, arg_name, __func__,
                         "no argument named %s for reply %s in service %s", reply_name,
                         service_name);
        if (!link)
            return OMB_FAILURE;
        return s_set_description(agent, &(*link)->description, description);
    });
}

char *ombagent_service_reply_arg_description(ombagent_t *agent, const char *service_name,
                                             const char *reply_name, const char *arg_name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    omb_REQUIRE(arg_name);
    return s_locked(agent, static_cast<char *>(nullptr), [&]() -> char * {
        omb_service_t *reply = S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name);
        if (!reply)
            return nullptr;
        omb_service_arg_t **link =
            s_lookup_arg(agent, reply, arg_name, __func__,
                         "no argument named %s for reply %s in service %s", reply_name,
                         service_name);
        if (!link)
            return nullptr;
        return s_strdup((*link)->description);
    });
}

// ---- queries ---------------------------------------------------------------------------------

size_t ombagent_service_count(ombagent_t *agent)
{
    // The explicit return type is needed because the conditional mixes a size_t with the literal 0
    // of a default case that must convert to the fallback's type. A destroyed agent counts 0
    // services, like an agent without a definition.
    return s_locked(agent, static_cast<size_t>(0), [&]() -> size_t {
        return agent->definition && agent->definition->services_table
                   ? zhash_size(agent->definition->services_table)
                   : 0;
    });
}

bool ombagent_service_exists(ombagent_t *agent, const char *name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(name);
    // Uses the silent lookup: a missing service is a normal answer to this question and is not
    // logged.
    return s_locked(agent, false, [&] { return s_find_service(agent, name) != nullptr; });
}

// Returns the names from the definition's name list and not from the table, whose order would
// follow the hashing. Array and strings are copies that outlive later removals; release them with
// omb_free_services_list and the count given here.
char **ombagent_service_list(ombagent_t *agent, size_t *nb_of_elements)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(nb_of_elements);
    *nb_of_elements = 0;
    return s_locked(agent, static_cast<char **>(nullptr), [&] {
        return s_copy_names(agent->definition ? agent->definition->services_names : nullptr,
                            nb_of_elements);
    });
}

// The result is the first node of the declaration itself, not a copy. It still belongs to the
// service, so the caller must not free it. Null means either an unknown service or one without
// arguments; ombagent_service_exists tells them apart.
omb_service_arg_t *ombagent_service_args_first(ombagent_t *agent, const char *service_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    return s_locked(agent, static_cast<omb_service_arg_t *>(nullptr),
                    [&]() -> omb_service_arg_t * {
                        omb_service_t *service = S_LOOKUP_SERVICE_DEBUG(agent, service_name);
                        return service ? service->arguments : nullptr;
                    });
}

size_t ombagent_service_args_count(ombagent_t *agent, const char *service_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    return s_locked(agent, static_cast<size_t>(0), [&]() -> size_t {
        omb_service_t *service = S_LOOKUP_SERVICE_DEBUG(agent, service_name);
        return service ? s_count(service->arguments) : 0;
    });
}

bool ombagent_service_arg_exists(ombagent_t *agent, const char *service_name, const char *arg_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(arg_name);
    return s_locked(agent, false, [&] {
        omb_service_t *service = s_find_service(agent, service_name);
        // The && keeps s_find_arg from being given an address inside a null service when the
        // lookup fails.
        return service && s_find_arg(&service->arguments, arg_name) != nullptr;
    });
}

bool ombagent_service_has_replies(ombagent_t *agent, const char *service_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    return s_locked(agent, false, [&] {
        omb_service_t *service = s_find_service(agent, service_name);
        return service && service->replies_names && zlist_size(service->replies_names) > 0;
    });
}

bool ombagent_service_has_reply(ombagent_t *agent, const char *service_name,
                                const char *reply_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    return s_locked(agent, false, [&] {
        return s_find_reply(s_find_service(agent, service_name), reply_name) != nullptr;
    });
}

// The count is set to 0 before the lookup, so it is defined on every return, including for a
// destroyed agent or an unknown service.
char **ombagent_service_reply_names(ombagent_t *agent, const char *service_name,
                                    size_t *service_replies_nbr)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(service_replies_nbr);
    *service_replies_nbr = 0;
    return s_locked(agent, static_cast<char **>(nullptr), [&]() -> char ** {
        omb_service_t *service = S_LOOKUP_SERVICE_DEBUG(agent, service_name);
        return service ? s_copy_names(service->replies_names, service_replies_nbr) : nullptr;
    });
}

namespace {
// Variant for the queries: a missing service or reply is logged at debug level, while the
// functions that change declarations log it as an error.
omb_service_t *s_lookup_reply_debug(ombagent_t *agent, const char *service_name,
                                    const char *reply_name, const char *unknown_reply)
{
    return s_lookup_reply(agent, service_name, reply_name, OMB_LOG_DEBUG, s_service_not_found,
                          unknown_reply);
}
} // namespace

// As with ombagent_service_args_first, the list remains the property of the reply and is not to be
// freed by the caller. A reply without arguments also gives null.
omb_service_arg_t *ombagent_service_reply_args_first(ombagent_t *agent, const char *service_name,
                                                     const char *reply_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    return s_locked(agent, static_cast<omb_service_arg_t *>(nullptr),
                    [&]() -> omb_service_arg_t * {
                        omb_service_t *reply = s_lookup_reply_debug(
                            agent, service_name, reply_name,
                            "could not find service with name %s and reply %s");
                        return reply ? reply->arguments : nullptr;
                    });
}

size_t ombagent_service_reply_args_count(ombagent_t *agent, const char *service_name,
                                         const char *reply_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    return s_locked(agent, static_cast<size_t>(0), [&]() -> size_t {
        omb_service_t *reply = s_lookup_reply_debug(
            agent, service_name, reply_name, "could not find service with name %s and reply %s");
        return reply ? s_count(reply->arguments) : 0;
    });
}

bool ombagent_service_reply_arg_exists(ombagent_t *agent, const char *service_name,
                                       const char *reply_name, const char *arg_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    omb_REQUIRE(arg_name);
    return s_locked(agent, false, [&] {
        omb_service_t *reply =
            s_lookup_reply_debug(agent, service_name, reply_name,
                                 "could not find service with name %s and reply named %s");
        return reply && s_find_arg(&reply->arguments, arg_name) != nullptr;
    });
}

// Releases the arrays made by s_copy_names. The count must be the one returned with the array: a
// smaller one would leak the remaining strings, a larger one would read past its end. A null array
// is accepted only with a count of 0.
void omb_free_services_list(char **list, size_t nb_of_elements)
{
    omb_REQUIRE(list || nb_of_elements == 0);
    if (!list)
        return;
    for (size_t i = 0; i < nb_of_elements; ++i)
        free(list[i]);
    free(list);
}

// ---- encoding and logging of calls -----------------------------------------------------------

zframe_t *service_encode_argument(const omb_service_arg_t *arg)
{
    // Turns one value into exactly one frame, even when there is nothing to send. The receiver
    // takes one frame per declared argument, so a skipped frame would shift all later values by
    // one position.
    omb_REQUIRE(arg);
    switch (arg->type) {
    case OMB_INTEGER_T:
        // Integers and doubles are sent as their raw bytes in this machine's representation, and
        // the decoder copies them back the same way.
        return zframe_new(&arg->as_int, sizeof(int));
    case OMB_BOOL_T: {
        // A boolean fills four bytes with the value in the first: true is sent as 01 00 00 00. The
        // decoder asks for at least one byte and reads only that one, so a one-byte frame would be
        // understood as well.
        const unsigned char bytes[4] = {static_cast<unsigned char>(arg->as_bool ? 1 : 0), 0, 0, 0};
        return zframe_new(bytes, sizeof bytes);
    }
    case OMB_DOUBLE_T:
        return zframe_new(&arg->as_double, sizeof(double));
    case OMB_STRING_T:
        // The size serves only to detect an empty value. The frame's length comes from the text
        // itself and includes the NUL, so "abc" makes a frame of 4 bytes.
        if (!arg->as_string || arg->size == 0)
            return zframe_new(nullptr, 0);
        return zframe_new(arg->as_string, strlen(arg->as_string) + 1);
    case OMB_DATA_T:
        if (!arg->as_data || arg->size == 0)
            return zframe_new(nullptr, 0);
        return zframe_new(arg->as_data, arg->size);
    default:
        // Lists built with the argument-list functions never hold other types; lists rebuilt
        // from a peer's definition (an impulsion argument read from its document) may, and
        // must not end a relaying process: such an argument travels as an empty frame.
        return zframe_new(nullptr, 0);
    }
}

// Builds the message that service_LOCKED_handle_received_call takes apart, so frame order must
// change in both places together: title, caller, callee, service, token, one frame per argument,
// then an optional timestamp. A call with two arguments and a timestamp has 5 + 2 + 1 = 8 frames.
// The argument list is only read; the caller owns the message.
zmsg_t *service_build_call_message(const char *title, const char *caller_uuid,
                                   const char *callee_uuid, const char *service_name,
                                   const omb_service_arg_t *args, const char *token,
                                   int64_t timestamp)
{
    zmsg_t *msg = zmsg_new();
    omb_ASSERT_ALLOC(msg);
    zmsg_addstr(msg, title);
    zmsg_addstr(msg, caller_uuid);
    zmsg_addstr(msg, callee_uuid);
    zmsg_addstr(msg, service_name);
    // A missing token is sent as an empty string because the receiver rejects a message without a
    // token frame. The callback of a remote agent therefore sees "" where that of a local agent
    // gets the null pointer itself.
    zmsg_addstr(msg, token ? token : "");
    for (const omb_service_arg_t *arg = args; arg; arg = arg->next) {
        zframe_t *frame = service_encode_argument(arg);
        zmsg_append(msg, &frame);
    }
    // The timestamp has no marker of its own: the receiver recognises it as the single 8-byte
    // frame left after the declared arguments. It must stay last, and nothing may be added behind
    // it.
    if (timestamp != OMB_RT_UNSET)
        zmsg_addmem(msg, &timestamp, sizeof timestamp);
    return msg;
}

namespace {

// A log line cut to the room of a 4096-byte buffer.
class s_log_line {
public:
    void add(const char *text, size_t length)
    {
        // Since the appended part is cut to what is left, the text can reach kRoom but not exceed
        // it. That keeps the subtraction in room() from wrapping around.
        if (text_.size() < kRoom)
            text_.append(text, std::min(length, kRoom - text_.size()));
    }
    void add(const std::string &text) { add(text.data(), text.size()); }
    bool has_room() const { return text_.size() < kRoom; }
    size_t room() const { return kRoom - text_.size(); }
    const char *c_str() const { return text_.c_str(); }

private:
    // One less than the maximum line length, which leaves a place for the terminating NUL.
    static constexpr size_t kRoom = OMB_MAX_LOG_LINE_LENGTH - 1;
    std::string text_;
};

void s_add_arguments(s_log_line &line, const omb_service_arg_t *args, int64_t timestamp)
{
    char buffer[64];
    // Stops as soon as the line is full, so a long list costs no formatting that would be thrown
    // away.
    for (const omb_service_arg_t *arg = args; arg && line.has_room(); arg = arg->next) {
        switch (arg->type) {
        case OMB_INTEGER_T:
            snprintf(buffer, sizeof buffer, " %d", arg->as_int);
            line.add(buffer);
            break;
        case OMB_DOUBLE_T:
            // snprintf cuts what does not fit: printed with %f, a value such as 1e300 has over 300
            // characters, of which the 63 that fit in the buffer are kept.
            snprintf(buffer, sizeof buffer, " %f", arg->as_double);
            line.add(buffer, strlen(buffer));
            break;
        case OMB_STRING_T:
            line.add(" ");
            if (arg->as_string)
                line.add(arg->as_string, strlen(arg->as_string));
            break;
        case OMB_BOOL_T:
            snprintf(buffer, sizeof buffer, " %d", arg->as_bool ? 1 : 0);
            line.add(buffer);
            break;
        case OMB_DATA_T: {
            std::string hex = " ";
            const auto *bytes = static_cast<const unsigned char *>(arg->as_data);
            // Two digits are added per byte, so bytes 0x01 and 0xAB appear as " 01AB". The
            // comparison with the line's room ends the loop early for large blocks: without it, a
            // block of several megabytes would be converted in full only to be cut afterwards.
            for (size_t i = 0; bytes && i < arg->size && hex.size() < line.room(); ++i) {
                snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
                hex += buffer;
            }
            line.add(hex);
            break;
        }
        default:
            break;
        }
    }
    if (timestamp != OMB_RT_UNSET && line.has_room()) {
        snprintf(buffer, sizeof buffer, " with timestamp %lld", (long long)timestamp);
        line.add(buffer);
    }
}

} // namespace

// Describes an outgoing call. Argument values are formatted only when service logging is switched
// on; otherwise a short line names the two ends. Only that short line distinguishes network from
// local calls through `remote`.
void service_log_sent_service(ombagent_t *caller, const char *callee_name, const char *callee_uuid,
                              const char *service_name, const omb_service_arg_t *args,
                              int64_t timestamp, bool remote)
{
    if (!core_context || !core_context->log_include_services) {
        if (remote)
            omb_LOG_DEBUG(caller, "calling %s(%s).%s on the network", callee_name, callee_uuid,
                          service_name);
        else
            omb_LOG_DEBUG(caller, "calling %s.%s(%s) locally", callee_name, service_name,
                          callee_uuid);
        return;
    }
    s_log_line line;
    line.add(std::string("send service ") + callee_name + "(" + callee_uuid + ")." + service_name);
    s_add_arguments(line, args, timestamp);
    // The text goes through "%s" because it contains names and argument values: a percent sign in
    // them must not be taken for a conversion.
    admin_log(caller, OMB_LOG_DEBUG, "s_service_log_sent_service", "%s", line.c_str());
}

// Does not test log_include_services itself. Both callers, for local and for received calls, do so
// before calling, which spares the formatting when the option is off.
void service_log_received_service(ombagent_t *callee, const char *caller_name,
                                  const char *caller_uuid, const char *service_name,
                                  const omb_service_arg_t *args, int64_t timestamp)
{
    s_log_line line;
    line.add(std::string("received service ") + service_name + " from " + caller_name + "(" +
             caller_uuid + ") ");
    s_add_arguments(line, args, timestamp);
    admin_log(callee, OMB_LOG_DEBUG, "service_log_received_service", "%s", line.c_str());
}

std::string service_call_shout_text(const char *caller_name, const char *caller_uuid,
                                    const char *callee_name, const char *service_name,
                                    const char *callee_uuid)
{
    // The strings must not be null, as std::string cannot be built from or joined with a null
    // pointer. Callers pass names from s_name_of, which falls back to a default name, or the uuid
    // when a remote agent has no name.
    return std::string("SERVICE ") + caller_name + "(" + caller_uuid + ") called " +
           callee_name + "." + service_name + "(" + callee_uuid + ")";
}

// ---- decoding of received arguments ----------------------------------------------------------

omb_result_t service_make_values_to_arguments_from_message(omb_service_arg_t **args,
                                                           omb_service_t *service, zmsg_t *msg)
{
    omb_REQUIRE(args);
    // The list is built directly behind *args and freed through it on failure, so an existing list
    // would be lost. After a failure *args is null again.
    omb_REQUIRE(*args == nullptr);
    omb_REQUIRE(service);
    omb_REQUIRE(msg);
    const char *function = "service_make_values_to_arguments_from_message";
    omb_service_arg_t **tail = args;
    // The declaration drives the decoding: one frame is taken from the message per declared
    // argument, and its type decides how the bytes are read. Frames left over stay in the message,
    // where the caller looks for the timestamp.
    for (const omb_service_arg_t *declared = service->arguments; declared;
         declared = declared->next) {
        omb_service_arg_t *arg = s_new_arg(declared->type);
        arg->name = s_strdup(declared->name);
        *tail = arg;
        // The node is linked in before its value is read. If a frame is missing or too short,
        // freeing the list then releases this node together with the earlier ones.
        tail = &arg->next;
        zframe_t *frame = zmsg_pop(msg);
        if (!frame) {
            omb_log(OMB_LOG_ERROR, function,
                      "passed message misses elements to match with the expected args for "
                      "service %s (stopped at %s)",
                      service->name, declared->name ? declared->name : "");
            service_free_arguments(args);
            return OMB_FAILURE;
        }
        const size_t size = zframe_size(frame);
        const byte *bytes = zframe_data(frame);
        // Fixed-size values are read only from frames that hold them whole.
        const size_t width = declared->type == OMB_INTEGER_T  ? sizeof(int)
                             : declared->type == OMB_DOUBLE_T ? sizeof(double)
                             : declared->type == OMB_BOOL_T   ? 1
                                                              : 0;
        // Only a lower limit is enforced: a boolean in four bytes is fine, an integer in two is
        // refused. Strings, data and other types have width 0, so an empty frame is accepted and
        // leaves their value null.
        if (size < width) {
            omb_log(OMB_LOG_ERROR, function,
                      "argument %s of service %s holds %zu bytes, too few for its type %s",
                      declared->name ? declared->name : "", service->name, size,
                      s_type_word(declared->type));
            zframe_destroy(&frame);
            service_free_arguments(args);
            return OMB_FAILURE;
        }
        // This is the length of the frame, not that of the type: a boolean sent in four bytes has
        // size 4 here.
        arg->size = size;
        switch (declared->type) {
        case OMB_INTEGER_T:
            memcpy(&arg->as_int, bytes, sizeof(int));
            break;
        case OMB_DOUBLE_T:
            memcpy(&arg->as_double, bytes, sizeof(double));
            break;
        case OMB_BOOL_T:
            arg->as_bool = bytes[0] != 0;
            break;
        case OMB_STRING_T:
            if (size > 0) {
                // A text sent without its terminating NUL gets one.
                const bool terminated = bytes[size - 1] == '\0';
                // Room for a NUL is added only when the text lacks one. The three bytes "abc" give
                // a block of 4 and a size of 4; the four bytes "abc" plus NUL give exactly the
                // same result.
                arg->as_string = static_cast<char *>(malloc(size + (terminated ? 0 : 1)));
                omb_ASSERT_ALLOC(arg->as_string);
                memcpy(arg->as_string, bytes, size);
                if (!terminated) {
                    arg->as_string[size] = '\0';
                    arg->size = size + 1;
                }
            }
            break;
        case OMB_DATA_T:
            if (size > 0) {
                arg->as_data = malloc(size);
                omb_ASSERT_ALLOC(arg->as_data);
                memcpy(arg->as_data, bytes, size);
            }
            break;
        // An impulsion argument, for example, carries no value: its frame is used up to keep the
        // following ones aligned, and the node stays empty.
        default:
            break;
        }
        zframe_destroy(&frame);
    }
    return OMB_SUCCESS;
}

// ---- calls -----------------------------------------------------------------------------------

namespace {

// The link to the network code, replaced as a whole by service_set_network_hooks. Each entry is
// tested before use, so with none installed calls still reach agents of this process.
service_network_hooks s_hooks = {nullptr, nullptr, nullptr};

std::string s_name_of(const ombagent_t *agent)
{
    // Gives a name that is usable even when the agent has no definition or an unnamed one, so
    // callers can build strings without testing for null.
    return agent->definition && agent->definition->name ? agent->definition->name
                                                        : OMB_DEFAULT_AGENT_NAME;
}

bool s_node_exists() { return core_context && core_context->node; }

void s_shout(const char *group, const std::string &text)
{
    // Sends only the text to a group: no peer is named and no message attached, so it merely
    // informs listeners. It does nothing when there is no group or no node, which lets callers
    // pass an agent's channel without testing it.
    if (group && s_node_exists() && s_hooks.shout_and_whisper)
        s_hooks.shout_and_whisper(group, text.c_str(), nullptr, nullptr);
}

int64_t s_real_time_us()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Combines seconds and nanoseconds into microseconds: 2 s and 500000 ns give 2000000 + 500 =
    // 2000500. The cast comes first so that the multiplication is done in 64 bits.
    return (int64_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

// The arguments of a local call must have the declared types, as received arguments are read
// with them. Logs the first mismatch.
bool s_local_types_match(ombagent_t *caller, const omb_service_t *service,
                         const omb_service_arg_t *args)
{
    // The index serves only the message, which counts from 1. The loop ends with the shorter list,
    // so a difference in length is not noticed here; ombagent_service_call compares the counts
    // beforehand.
    size_t index = 0;
    const omb_service_arg_t *declared = service->arguments;
    for (const omb_service_arg_t *arg = args; arg && declared;
         arg = arg->next, declared = declared->next, ++index) {
        if (arg->type != declared->type) {
            omb_LOG_ERROR(caller,
                          "argument %zu (%s) of service %s has type %s instead of %s : service "
                          "will not be called",
                          index + 1, declared->name ? declared->name : "", service->name,
                          s_type_word(arg->type), s_type_word(declared->type));
            return false;
        }
    }
    return true;
}

} // namespace

service_network_hooks service_set_network_hooks(const service_network_hooks *hooks)
{
    // Returns the hooks that were in place, so a caller can put them back later by passing them in
    // again. A null argument removes all hooks.
    const service_network_hooks previous = s_hooks;
    s_hooks = hooks ? *hooks : service_network_hooks{nullptr, nullptr, nullptr};
    return previous;
}

// Calls a service on all agents whose name or uuid matches, first in other processes, then in this
// one. Once the mutex is taken, the argument list is consumed whatever the outcome, and the
// caller's pointer is set to null. To use the values again, pass a copy from
// omb_service_args_clone.
omb_result_t ombagent_service_call(ombagent_t *agent, const char *agent_name_or_uuid,
                                   const char *service_name, omb_service_arg_t **list,
                                   const char *token)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(agent_name_or_uuid);
    omb_REQUIRE(service_name);
    // An empty list is a call without arguments.
    omb_service_arg_t *no_args = nullptr;
    omb_service_arg_t **args = list ? list : &no_args;

    // The mutex is held for the whole function except during each local callback. The activation
    // test is therefore the variant that does not lock.
    model_read_write_lock(__func__, __LINE__);
    const bool activated = agent->context && core_agent_is_activated_nolock(agent);
    int64_t timestamp = OMB_RT_UNSET;
    // Without timestamps the value stays OMB_RT_UNSET and no timestamp frame is sent. With them,
    // the current time set in the context has priority over the system clock. The context is read
    // only after `activated` is found true.
    if (agent->rt_timestamps_enabled)
        timestamp = activated && core_context->rt_current_time != OMB_RT_UNSET
                        ? core_context->rt_current_time
                        : s_real_time_us();
    bool reached = false;
    if (activated) {
        // Copies are taken because a callback may rename or destroy the calling agent while later
        // callees still have to be told who called.
        const std::string caller_uuid = agent->uuid;
        const std::string caller_name = s_name_of(agent);
        const std::string caller_channel = agent->omb_channel ? agent->omb_channel : "";

        // Agents of other processes.
        if (!s_node_exists())
            omb_LOG_DEBUG(agent, "peer is not started, service was not called on the network");
        else if (s_hooks.find_remote_agents) {
            std::vector<service_remote_callee> callees;
            s_hooks.find_remote_agents(agent_name_or_uuid, callees);
            for (const service_remote_callee &callee : callees) {
                const char *name = callee.name.empty() ? callee.uuid.c_str() : callee.name.c_str();
                if (callee.old_protocol)
                    omb_log(OMB_LOG_WARN, __func__,
                            "Remote agent %s(%s) uses an older version of Ruvidevi with "
                            "deprecated protocol. Please upgrade this agent.",
                            name, callee.uuid.c_str());
                // One message is built per callee, since the callee's uuid is part of it and the
                // title depends on the protocol it speaks. The argument list is only read, so it
                // remains available for the next callee and for the local ones.
                zmsg_t *msg = service_build_call_message(
                    callee.old_protocol ? "CALL" : "SERVICE", caller_uuid.c_str(),
                    callee.uuid.c_str(), service_name, *args, token, timestamp);
                const std::string text =
                    service_call_shout_text(caller_name.c_str(), caller_uuid.c_str(), name,
                                            service_name, callee.uuid.c_str());
                if (s_hooks.shout_and_whisper)
                    s_hooks.shout_and_whisper(caller_channel.c_str(), text.c_str(),
                                              callee.peer_uuid.c_str(), &msg);
                // Clears up whatever is left of the message. If the hook has taken it and nulled
                // the pointer, zmsg_destroy does nothing.
                zmsg_destroy(&msg);
                service_log_sent_service(agent, name, callee.uuid.c_str(), service_name, *args,
                                         timestamp, true);
                reached = true;
            }
        }

        // Agents of this process, from a snapshot: callbacks run with the mutex released.
        std::vector<std::pair<std::string, ombagent_t *>> locals;
        // For a virtual agent the snapshot stays empty, so its calls go only to agents of other
        // processes. The key returned by zhash_cursor is copied into the pair, because it has to
        // survive the removal of the agent from the table.
        if (!agent->is_virtual)
            for (void *a = zhash_first(core_context->agents); a;
                 a = zhash_next(core_context->agents))
                locals.emplace_back(zhash_cursor(core_context->agents),
                                    static_cast<ombagent_t *>(a));
        for (auto &[uuid, callee] : locals) {
            if (!agent->uuid || !core_agent_is_created(caller_uuid.c_str()))
                break;
            if (!core_agent_is_created(uuid.c_str()) || !callee->uuid)
                break;
            const std::string callee_name = s_name_of(callee);
            // Several agents may share a name, and one call then reaches each of them in turn. A
            // uuid singles out one.
            if (callee_name != agent_name_or_uuid && uuid != agent_name_or_uuid)
                continue;
            // Set as soon as an agent matches, before its service is examined. An unknown service
            // or wrong arguments are logged, but the call still returns OMB_SUCCESS; failure is
            // kept for an inactive caller or for no matching agent.
            reached = true;
            omb_service_t *service = s_find_service(callee, service_name);
            if (!service) {
                omb_LOG_ERROR(agent,
                              "could not find service named %s for %s (%s) : service will not "
                              "be called",
                              service_name, callee_name.c_str(), uuid.c_str());
                continue;
            }
            // The count must match exactly, since the callback receives the list as given and
            // reads it by position. A call with one argument to a service declaring two is dropped
            // for this callee, and the loop goes on with the next.
            const size_t given = s_count(*args), expected = s_count(service->arguments);
            if (given != expected) {
                omb_LOG_ERROR(agent,
                              "passed number of arguments is not correct (received: %zu / "
                              "expected: %zu) : service will not be called",
                              given, expected);
                continue;
            }
            if (!s_local_types_match(agent, service, *args))
                continue;
            // Stored on the callee for the duration of the callback, and set back to OMB_RT_UNSET
            // afterwards so that later work is not given the time of this call.
            callee->rt_current_timestamp = timestamp;
            if (core_context->log_include_services)
                service_log_received_service(callee, caller_name.c_str(), caller_uuid.c_str(),
                                             service_name, *args, timestamp);
            s_shout(caller_channel.c_str(),
                    service_call_shout_text(caller_name.c_str(), caller_uuid.c_str(),
                                            callee_name.c_str(), service_name, uuid.c_str()));
            service_log_sent_service(agent, callee_name.c_str(), uuid.c_str(), service_name,
                                     *args, timestamp, false);
            // Callback and data are copied while the mutex is held. Once it is released, another
            // thread or the callback itself may remove the service, so `service` is not used again
            // after this.
            ombagent_service_fn *cb = service->cb;
            void *cb_data = service->cb_data;
            const bool call = cb && agent->uuid && callee->uuid;
            // Releasing the mutex lets the callback use this API, including calls to further
            // services, and lets other threads work on the model meanwhile. The list is lent to
            // the callback, not given: it is freed once, after the loop.
            model_read_write_unlock(__func__, __LINE__);
            if (call)
                cb(callee, caller_name.c_str(), caller_uuid.c_str(), service_name, *args, given,
                   token, cb_data);
            model_read_write_lock(__func__, __LINE__);
            // The uuid copy is checked against the existing agents before the callee pointer is
            // used, because the callback may have destroyed that agent. Reversing the two tests
            // could read freed memory.
            if (core_agent_is_created(uuid.c_str()) && callee->uuid)
                callee->rt_current_timestamp = OMB_RT_UNSET;
        }
    }
    // Also reached when the agent is not activated or nobody matched, so the caller has nothing to
    // free in those cases. When no list was given, this acts on the local null pointer and does
    // nothing.
    service_free_arguments(args);
    omb_result_t result = OMB_SUCCESS;
    if (!activated) {
        omb_LOG_DEBUG(agent, "agent is not activated, service was not called");
        result = OMB_FAILURE;
    } else if (!reached) {
        omb_LOG_DEBUG(agent,
                      "could not find an agent with name or UUID %s. Agent is missing or "
                      "deactivated.",
                      agent_name_or_uuid);
        result = OMB_FAILURE;
    }
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

// ---- received calls --------------------------------------------------------------------------

omb_result_t service_LOCKED_handle_received_call(const char *title, const char *peer_name,
                                                 const char *peer_uuid, zmsg_t *msg)
{
    omb_REQUIRE(title);
    omb_REQUIRE(peer_name);
    omb_REQUIRE(peer_uuid);
    omb_REQUIRE(msg);
    if (!core_context)
        return OMB_FAILURE;
    // Works on a duplicate, since reading pops the frames; the caller's message stays intact and
    // remains the caller's to destroy. The title frame is expected to be gone already, so the
    // first frame is the caller's uuid.
    zmsg_t *frames = zmsg_dup(msg);
    omb_ASSERT_ALLOC(frames);
    // zmsg_popstr returns null only when no frame is left. An empty frame gives an empty string,
    // so an empty token passes the tests below while a missing one is rejected.
    char *caller_uuid = zmsg_popstr(frames);
    if (!caller_uuid) {
        omb_log(OMB_LOG_ERROR, __func__,
                "no valid caller_uuid in %s message received from %s(%s): rejecting", title,
                peer_name, peer_uuid);
        zmsg_destroy(&frames);
        return OMB_FAILURE;
    }
    char *callee_uuid = zmsg_popstr(frames);
    if (!callee_uuid) {
        omb_log(OMB_LOG_ERROR, __func__,
                "no valid callee_uuid in %s message received from %s(%s): rejecting", title,
                peer_name, peer_uuid);
        free(caller_uuid);
        zmsg_destroy(&frames);
        return OMB_FAILURE;
    }
    // Everything the cleanup at the end releases is declared here with a null value, so leaving
    // the block early at any stage frees just what exists.
    omb_result_t result = OMB_SUCCESS;
    char *service_name = nullptr;
    char *token = nullptr;
    omb_service_arg_t *args = nullptr;
    ombagent_service_fn *cb = nullptr;
    void *cb_data = nullptr;
    size_t declared = 0;
    ombagent_t *callee = nullptr;
    std::string caller_name = peer_name;

    model_read_write_lock(__func__, __LINE__);
    // The loop body runs once; it exists so that `break` leads to the one place that unlocks and
    // frees. A plain return inside it would leave the mutex locked.
    do {
        if (strcmp(title, "CALL") == 0)
            omb_log(OMB_LOG_WARN, __func__,
                    "Remote agent %s(%s) uses an older version of Ruvidevi with deprecated "
                    "messages. Please upgrade this agent.",
                    peer_name, caller_uuid);
        // The name of the calling agent is looked up by its uuid, because a peer may not have the
        // same name as the agent calling through it. Without a hook or an answer, the peer's name
        // is used.
        std::string remote_name;
        if (s_hooks.remote_agent_name && s_hooks.remote_agent_name(caller_uuid, remote_name))
            caller_name = remote_name;
        callee = core_context->agents
                     ? static_cast<ombagent_t *>(zhash_lookup(core_context->agents, callee_uuid))
                     : nullptr;
        if (!callee || !callee->uuid) {
            omb_log(OMB_LOG_ERROR, __func__,
                    "no callee agent with uuid '%s' in %s message received from %s(%s): "
                    "rejecting",
                    callee_uuid, title, peer_name, peer_uuid);
            callee = nullptr;
            result = OMB_FAILURE;
            break;
        }
        service_name = zmsg_popstr(frames);
        if (!service_name) {
            omb_log(OMB_LOG_ERROR, __func__,
                    "no service name in %s message received from %s(%s): rejecting", title,
                    peer_name, peer_uuid);
            result = OMB_FAILURE;
            break;
        }
        token = zmsg_popstr(frames);
        if (!token) {
            omb_log(OMB_LOG_ERROR, __func__, "no token in %s message received from %s(%s): rejecting",
                    title, peer_name, peer_uuid);
            result = OMB_FAILURE;
            break;
        }
        const std::string callee_name = s_name_of(callee);
        omb_service_t *service = s_find_service(callee, service_name);
        // From here on a call that cannot be carried out is logged, if at all, and dropped with
        // the result still OMB_SUCCESS. OMB_FAILURE stands for an incomplete header, an unknown
        // callee or no context.
        if (!service) {
            if (!core_context->log_no_warning_if_undefined_service)
                omb_LOG_WARN(callee, "agent %s(%s) has no service named %s", callee_name.c_str(),
                             callee->uuid, service_name);
            break;
        }
        s_shout(callee->omb_channel, std::string("CALLED ") + service_name + " from " +
                                         caller_name + " (" + caller_uuid + ")");
        declared = s_count(service->arguments);
        const size_t left = zmsg_size(frames);
        // Only too few frames are refused here, as one more than declared may be the timestamp.
        // With two declared arguments, one frame is refused, while two or three go on to decoding.
        if (left < declared) {
            omb_LOG_ERROR(callee,
                          "arguments count do not match in received message for service %s "
                          "(%zu vs. %zu expected)",
                          service_name, left, declared);
            break;
        }
        if (service_make_values_to_arguments_from_message(&args, service, frames) != OMB_SUCCESS)
            break;
        // Cleared before looking for a timestamp, so a call that carries none does not inherit a
        // value left on the agent.
        callee->rt_current_timestamp = OMB_RT_UNSET;
        // At most one frame may follow the arguments: the caller's 8-byte timestamp.
        const size_t trailing = zmsg_size(frames);
        if (trailing > 0) {
            // zmsg_first only looks at the frame and leaves it in the message, which frees it at
            // the end.
            zframe_t *last = zmsg_first(frames);
            if (trailing > 1 || zframe_size(last) != sizeof(int64_t)) {
                omb_LOG_ERROR(callee,
                              "received data is corrupted and will be ignored for service %s "
                              "called from %s(%s)",
                              service_name, caller_name.c_str(), caller_uuid);
                service_free_arguments(&args);
                break;
            }
            int64_t timestamp = 0;
            // The bytes are copied because a frame's data need not be aligned for a 64-bit
            // integer. They are taken as they stand, matching how service_build_call_message wrote
            // them.
            memcpy(&timestamp, zframe_data(last), sizeof timestamp);
            callee->rt_current_timestamp = timestamp;
        }
        if (core_context->log_include_services)
            service_log_received_service(callee, caller_name.c_str(), caller_uuid, service_name,
                                         args, callee->rt_current_timestamp);
        // Copied under the mutex for the same reason as in a local call: the service may be
        // removed while its callback runs.
        cb = service->cb;
        cb_data = service->cb_data;
        if (!cb) {
            service_free_arguments(&args);
            callee->rt_current_timestamp = OMB_RT_UNSET;
            break;
        }
        // The callback runs below, with the mutex released.
        const std::string uuid = callee->uuid;
        // What the callback receives is independent of the model: names, token and arguments are
        // held by this function and live until it has returned. They are freed afterwards, so a
        // callback that wants to keep a value must copy it.
        model_read_write_unlock(__func__, __LINE__);
        cb(callee, caller_name.c_str(), caller_uuid, service_name, args, declared, token,
               cb_data);
        // The mutex is taken again because the unlock after the block runs on every path, and
        // because the callee is examined and changed below.
        model_read_write_lock(__func__, __LINE__);
        service_free_arguments(&args);
        if (core_agent_is_created(uuid.c_str()) && callee->uuid)
            callee->rt_current_timestamp = OMB_RT_UNSET;
    } while (false);
    model_read_write_unlock(__func__, __LINE__);
    // Does nothing when the list was already freed inside the block, since service_free_arguments
    // left the pointer null.
    service_free_arguments(&args);
    free(caller_uuid);
    free(callee_uuid);
    free(service_name);
    free(token);
    zmsg_destroy(&frames);
    return result;
}
