// Services declared by agents: the service and argument records, the declarations of services,
// their arguments and replies, and the queries about them.
#include "omb_private.h"

#include <cstdlib>
#include <cstring>
#include <string>

// ---- records ---------------------------------------------------------------------------------

omb_service_t *service_new(const char *name)
{
    // calloc leaves the description, the argument list and the callback null, so a new record
    // counts as declared but without a callback until one is set. The same record type serves for
    // replies, which then carry their own reply list and table; these stay empty here, because
    // replies are only added to services found in the agent's table.
    auto *service = static_cast<omb_service_t *>(calloc(1, sizeof(omb_service_t)));
    omb_ASSERT_ALLOC(service);
    service->name = s_strndup(name, OMB_MAX_SERVICE_NAME_LENGTH);
    service->replies_names = zlist_new();
    // With autofree on, the list keeps its own copy of an appended name and frees it on removal,
    // so the names in it do not depend on the lifetime of the reply records.
    zlist_autofree(service->replies_names);
    // Without this comparison zlist_remove would match by pointer. Since the list holds copies,
    // removing a reply by the caller's name string would then find nothing.
    zlist_comparefn(service->replies_names, (zlist_compare_fn *)strcmp);
    // No free function is set on this table, so deleting an entry or destroying the table leaves
    // the reply record alone. Whoever takes a reply out must free it with service_free_service.
    service->replies_table = zhash_new();
    return service;
}

// Releases the heap values held by a list of arguments but keeps the nodes, with their names,
// types and links, so the list can be given new values. A null list is accepted and does nothing.
void service_free_values_in_arguments(omb_service_arg_t *arg)
{
    for (; arg; arg = arg->next) {
        if (arg->type == OMB_STRING_T)
            s_free_string(&arg->as_string);
        else if (arg->type == OMB_DATA_T) {
            // The pointer is cleared after the free because the node lives on: a later
            // service_free_arguments frees as_data again, and free on null does nothing.
            free(arg->as_data);
            arg->as_data = nullptr;
        }
    }
}

// Frees a whole list, from the given node to the end, and sets the caller's head to null. To free
// a single node, it must first be unlinked and its next pointer cleared, as s_remove_arg does.
void service_free_arguments(omb_service_arg_t **first)
{
    omb_REQUIRE(first);
    omb_service_arg_t *arg = *first;
    while (arg) {
        // The link has to be read before the node is freed, since the node can't be touched
        // afterwards.
        omb_service_arg_t *next = arg->next;
        s_free_string(&arg->name);
        s_free_string(&arg->description);
        // The type tells which value owns heap memory. Only strings and data are released; for
        // other types there is nothing to free, so the type of an argument must not change while
        // it holds a value.
        if (arg->type == OMB_STRING_T)
            s_free_string(&arg->as_string);
        else if (arg->type == OMB_DATA_T)
            free(arg->as_data);
        free(arg);
        arg = next;
    }
    *first = nullptr;
}

// Frees a service or a reply with everything it owns and nulls the caller's pointer. It does not
// touch the agent's name list or table, so the record must be taken out of those separately. A
// null record is ignored.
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
        // The table does not own its records, so they are freed one by one before it is destroyed.
        // The recursion takes the address of a local copy, so it nulls that copy and not the
        // table's entry; this is harmless because the entries are not read again, only dropped by
        // zhash_destroy.
        for (void *r = zhash_first(s->replies_table); r; r = zhash_next(s->replies_table)) {
            auto *reply = static_cast<omb_service_t *>(r);
            service_free_service(&reply);
        }
        zhash_destroy(&s->replies_table);
    }
    free(s);
    *service = nullptr;
}


// Gives the size stored in an argument when it is declared, which depends on its type alone
// because no value exists yet.
size_t service_declared_size(omb_io_value_type_t type) { return model_value_size(type); }

// ---- helpers shared with the calls -----------------------------------------------------------

size_t service_count_arguments(const omb_service_arg_t *arg)
{
    size_t n = 0;
    for (; arg; arg = arg->next)
        ++n;
    return n;
}

// Adds the argument at the end, so the list keeps the order of declaration. The list takes over
// the node, and its next pointer must be null unless a whole chain is meant to be added.
void service_append_argument(omb_service_arg_t **list, omb_service_arg_t *arg)
{
    // Walking the links rather than the nodes makes the empty list an ordinary case: last then
    // still points to the caller's head, and the final store sets it.
    omb_service_arg_t **last = list;
    while (*last)
        last = &(*last)->next;
    *last = arg;
}

// Returns a zeroed node that belongs to no list. Name, description and value start as null, so the
// caller fills in what it needs and either links the node or frees it.
omb_service_arg_t *service_new_argument(omb_io_value_type_t type)
{
    auto *arg = static_cast<omb_service_arg_t *>(calloc(1, sizeof(omb_service_arg_t)));
    omb_ASSERT_ALLOC(arg);
    arg->type = type;
    return arg;
}

// Returns the record held by the agent's table, not a copy, or null when there is no such service
// or no definition. The calls in these operations are made with the model mutex held, and the
// pointer should not be kept past the unlock, because a removal frees the record.
omb_service_t *service_find(ombagent_t *agent, const char *name)
{
    if (!agent->definition || !agent->definition->services_table)
        return nullptr;
    return static_cast<omb_service_t *>(zhash_lookup(agent->definition->services_table, name));
}

// ---- declarations ----------------------------------------------------------------------------

namespace {

// Accepts a null service and returns null for it, which lets ombagent_service_has_reply pass the
// result of service_find straight in.
omb_service_t *s_find_reply(omb_service_t *service, const char *reply_name)
{
    return service && service->replies_table
               ? static_cast<omb_service_t *>(zhash_lookup(service->replies_table, reply_name))
               : nullptr;
}

// The first argument of that name, as the link that points to it (for removal), or none.
omb_service_arg_t **s_find_arg(omb_service_arg_t **first, const char *name)
{
    // Returning the link spares a special case for the head. In a list a, b, c, looking for b
    // returns the address of a's next pointer, and storing c there drops b. Nodes without a name
    // are skipped. When a name was declared twice, the earlier argument is the one found.
    for (omb_service_arg_t **link = first; *link; link = &(*link)->next)
        if ((*link)->name && strcmp((*link)->name, name) == 0)
            return link;
    return nullptr;
}

// Decides whether a type may be used for an argument of a service or a reply, and logs the reason
// under the given public name when it may not. It reads only its parameters, so it can run with or
// without the mutex.
bool s_argument_type_allowed(ombagent_t *agent, const char *function, omb_io_value_type_t type)
{
    if (type == OMB_UNKNOWN_T) {
        admin_log(agent, OMB_LOG_ERROR, function,
                  "unknown type is not allowed as a service argument");
        return false;
    }
    if (type == OMB_IMPULSION_T) {
        admin_log(agent, OMB_LOG_ERROR, function,
                  "impulsion type is not allowed as a service argument");
        return false;
    }
    // This test relies on the order of the enum: the types from OMB_INTEGER_T to OMB_DATA_T pass.
    // The two refusals above come first so that they get a message of their own. A type added
    // between the two bounds would be accepted here without further change.
    if (type < OMB_INTEGER_T || type > OMB_DATA_T) {
        admin_log(agent, OMB_LOG_ERROR, function, "type %d is not allowed as a service argument",
                  (int)type);
        return false;
    }
    return true;
}

// Builds an unlinked argument with a bounded copy of the name, so the caller's string may go away
// after the call. It does not look for an existing argument of that name.
omb_service_arg_t *s_new_declared_arg(const char *name, omb_io_value_type_t type)
{
    omb_service_arg_t *arg = service_new_argument(type);
    arg->name = s_strndup(name, OMB_MAX_SERVICE_ARG_NAME_LENGTH);
    arg->size = service_declared_size(type);
    return arg;
}

// Copies the names into a new array and stores their number in count. An empty or null list gives
// null and 0. The caller owns the array and its strings, and can release both with
// omb_free_services_list, passing the same count.
char **s_copy_names(zlist_t *names, size_t *count)
{
    *count = names ? zlist_size(names) : 0;
    if (*count == 0)
        return nullptr;
    auto **list = static_cast<char **>(calloc(*count, sizeof(char *)));
    omb_ASSERT_ALLOC(list);
    size_t i = 0;
    // zlist_first and zlist_next move a cursor stored in the list itself, so even this read needs
    // the mutex. Two threads walking the same list at once would disturb each other. The bound on
    // i keeps the writes inside the array.
    for (void *n = zlist_first(names); n && i < *count; n = zlist_next(names))
        list[i++] = s_strdup(static_cast<const char *>(n));
    return list;
}

// Runs `work` under the model mutex for a live agent; `fallback` for a destroyed one.
// `work` gets the name of the public operation that called, under which its lines are logged (a
// lambda's own __func__ would be "operator()").
template <typename T, typename Work>
T s_locked(ombagent_t *agent, T fallback, Work work, const char *function = __builtin_FUNCTION())
{
    // The result type comes from the fallback, which is why callers cast nullptr and 0 to the
    // exact type. The default argument is evaluated at the call site, so function holds the name
    // of the public operation that calls s_locked.
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return fallback;
    model_read_write_lock(__func__, __LINE__);
    // The uuid is tested again because the agent may have been destroyed while this thread waited
    // for the mutex; the test above only avoids taking the lock needlessly. The unlock is a plain
    // call, so work must come back by returning and not by throwing.
    T result = agent->uuid ? work(function) : fallback;
    model_read_write_unlock(__func__, __LINE__);
    return result;
}

// These are format strings for s_lookup_service, which supplies one value, the service name. A
// replacement must therefore keep exactly one %s.
const char *const s_unknown_service_quoted = "service with name '%s' does not exist";
const char *const s_unknown_service = "service with name %s does not exist";
const char *const s_service_not_found = "could not find service with name %s";

// Looks up a service, logging `unknown_service` with its name at `level` for `function` when
// there is none.
omb_service_t *s_lookup_service(ombagent_t *agent, const char *name, omb_log_level_t level,
                                const char *function, const char *unknown_service)
{
    // The agent's table is searched first and the log is written only on a miss, so a successful
    // lookup leaves no trace.
    omb_service_t *service = service_find(agent, name);
    if (!service)
        admin_log(agent, level, function, unknown_service, name);
    return service;
}
// Inside the work of s_locked, whose `fn` names the public operation.
#define S_LOOKUP_SERVICE_ERROR(agent, name, unknown_service)                                       \
    s_lookup_service(agent, name, OMB_LOG_ERROR, fn, unknown_service)
// The variant for queries: a missing service is logged at debug level and the query then answers
// with null or 0. The macro needs a variable called fn in scope, so it only works in a lambda that
// names its parameter.
#define S_LOOKUP_SERVICE_DEBUG(agent, name)                                                        \
    s_lookup_service(agent, name, OMB_LOG_DEBUG, fn, s_service_not_found)

// Looks up an argument of a declared service or reply, logging `unknown_arg` for `function`
// with the argument name, then `owner_names` as given, when there is none.
template <typename... Names>
omb_service_arg_t **s_lookup_arg(ombagent_t *agent, omb_service_t *owner, const char *arg_name,
                                 const char *function, const char *unknown_arg,
                                 Names... owner_names)
{
    // The argument name always fills the first %s of unknown_arg and the owner names fill the rest
    // in the order given. For a service that is one name; for a reply it is two, the reply and
    // then its service. The format must have as many %s as there are names.
    omb_service_arg_t **link = s_find_arg(&owner->arguments, arg_name);
    if (!link)
        admin_log(agent, OMB_LOG_ERROR, function, unknown_arg, arg_name, owner_names...);
    return link;
}

// Replaces a declared description.
omb_result_t s_set_description(ombagent_t *agent, char **field, const char *description)
{
    // The old text is released before the field gets its bounded copy of the new one. The field is
    // the address of a description inside a service, reply or argument record, so one function
    // serves them all.
    s_free_string(field);
    *field = s_strndup(description, OMB_MAX_DESCRIPTION_LENGTH);
    // Called after the edit and still under the mutex, as the other edits of declarations here do.
    // A new operation that alters a declaration should do the same.
    definition_changed(agent);
    return OMB_SUCCESS;
}

// Unlinks and frees one declared argument.
void s_remove_arg(ombagent_t *agent, omb_service_arg_t **link)
{
    omb_service_arg_t *arg = *link;
    *link = arg->next;
    // service_free_arguments frees to the end of the list. Without this cut, removing b from a, b,
    // c would also free c, which a now points to.
    arg->next = nullptr;
    service_free_arguments(&arg);
    definition_changed(agent);
}

} // namespace

// Attaches a callback to a service, creating the service when it is not declared yet. A callback
// can be attached this way only once: a second call for the same name fails and leaves the first
// callback and its data in place.
omb_result_t ombagent_service_init(ombagent_t *agent, const char *name, ombagent_service_fn cb,
                                   void *my_data)
{
    omb_REQUIRE(agent);
    // The destroyed agent is tested before the other parameters are checked, so such a call fails
    // quietly whatever they hold. s_locked repeats the test under the mutex.
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name && strlen(name) > 0);
    omb_REQUIRE(model_check_string(name, OMB_MAX_SERVICE_NAME_LENGTH));
    omb_REQUIRE(cb);
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *service = service_find(agent, name);
        if (service) {
            if (service->cb) {
                admin_log(agent, OMB_LOG_ERROR, fn,
                          "service with name %s exists and already has a callback", name);
                return OMB_FAILURE;
            }
            // The service was declared without a callback. Its name and arguments stay as they
            // are, so definition_changed is not called on this path.
            service->cb = cb;
            service->cb_data = my_data;
            return OMB_SUCCESS;
        }
        // service_find returns null both for an unknown name and for an agent without a
        // definition. The second case has to stop here, before the definition's list and table are
        // used.
        if (!agent->definition)
            return OMB_FAILURE;
        service = service_new(name);
        // The list and the table must hold the same services: ombagent_service_list reads the
        // list, while lookups and ombagent_service_count read the table. Adding to one alone would
        // make them disagree.
        zlist_append(agent->definition->services_names, service->name);
        zhash_insert(agent->definition->services_table, service->name, service);
        definition_changed(agent);
        // The callback is set after the service is already in the table, but the mutex is still
        // held, so another operation that takes it sees the service with its callback.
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
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, name, s_unknown_service_quoted);
        if (!service)
            return OMB_FAILURE;
        // The entry leaves the table and the list before the record is freed, so neither is left
        // naming a freed service. The local pointer from the lookup is what keeps the record
        // reachable for service_free_service, which also frees its arguments and replies.
        zhash_delete(agent->definition->services_table, name);
        zlist_remove(agent->definition->services_names, (void *)name);
        service_free_service(&service);
        definition_changed(agent);
        return OMB_SUCCESS;
    });
}

// Replaces the description of a declared service. An unknown service is logged as an error and
// nothing changes.
omb_result_t ombagent_service_set_description(ombagent_t *agent, const char *name,
                                              const char *description)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(name);
    omb_REQUIRE(description);
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, name, s_unknown_service_quoted);
        return service ? s_set_description(agent, &service->description, description) : OMB_FAILURE;
    });
}

char *ombagent_service_description(ombagent_t *agent, const char *name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    omb_REQUIRE(name);
    // The copy is made while the mutex is held, because another thread could replace or free the
    // description right after the unlock. The caller owns the returned string and must free it.
    return s_locked(agent, static_cast<char *>(nullptr), [&](const char *fn) -> char * {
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
    omb_REQUIRE(arg_name && strlen(arg_name) > 0);
    omb_REQUIRE(model_check_string(arg_name, OMB_MAX_SERVICE_ARG_NAME_LENGTH));
    // The type is checked before the mutex is taken. As this is still outside the lambda, __func__
    // names the public operation correctly.
    if (!s_argument_type_allowed(agent, __func__, type))
        return OMB_FAILURE;
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, service_name, s_unknown_service);
        if (!service)
            return OMB_FAILURE;
        // Arguments are not compared with those already present, so the same name can be added
        // twice. Lookups by name then reach the earlier one, and the later one becomes reachable
        // once the earlier is removed.
        service_append_argument(&service->arguments, s_new_declared_arg(arg_name, type));
        definition_changed(agent);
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
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, service_name, s_unknown_service);
        if (!service)
            return OMB_FAILURE;
        omb_service_arg_t **link = s_find_arg(&service->arguments, arg_name);
        // A missing argument counts as success here, with only a debug line, while a missing
        // service is an error. ombagent_service_reply_arg_remove differs: it returns a failure in
        // the same case.
        if (!link) {
            admin_log(agent, OMB_LOG_DEBUG, fn, "no argument named %s for service %s", arg_name,
                      service_name);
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
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, service_name, s_unknown_service);
        if (!service)
            return OMB_FAILURE;
        omb_service_arg_t **link = s_lookup_arg(
            agent, service, arg_name, fn, "no argument named %s for service %s", service_name);
        if (!link)
            return OMB_FAILURE;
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
    // The return type is written out because the body returns both nullptr and char *, from which
    // the compiler could not deduce a single type.
    return s_locked(agent, static_cast<char *>(nullptr), [&](const char *fn) -> char * {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, service_name, s_unknown_service);
        if (!service)
            return nullptr;
        omb_service_arg_t **link = s_lookup_arg(
            agent, service, arg_name, fn, "no argument named %s for service %s", service_name);
        if (!link)
            return nullptr;
        // As with the service description, the caller gets its own copy and frees it.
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
    omb_REQUIRE(model_check_string(reply_name, OMB_MAX_SERVICE_NAME_LENGTH));
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *service = S_LOOKUP_SERVICE_ERROR(agent, service_name, s_unknown_service);
        if (!service)
            return OMB_FAILURE;
        // A duplicate must be refused before anything is stored. zhash_insert keeps the existing
        // entry when the key is present, so a second reply of the same name would appear twice in
        // the list and once in the table, with its record owned by nobody.
        if (s_find_reply(service, reply_name)) {
            admin_log(agent, OMB_LOG_ERROR, fn, "service reply with name %s already exists",
                      reply_name);
            return OMB_FAILURE;
        }
        omb_service_t *reply = service_new(reply_name);
        // The reply's name goes into the list and its record into the table, and the two must stay
        // in step: ombagent_service_has_replies and ombagent_service_reply_names read the list,
        // ombagent_service_has_reply reads the table.
        zlist_append(service->replies_names, reply->name);
        zhash_insert(service->replies_table, reply->name, reply);
        definition_changed(agent);
        return OMB_SUCCESS;
    });
}

namespace {

// Looks up a service and one of its replies, logging what is missing at `level` for `function`.
omb_service_t *s_lookup_reply(ombagent_t *agent, const char *function, const char *service_name,
                              const char *reply_name, omb_log_level_t level,
                              const char *unknown_service, const char *unknown_reply)
{
    // The service is resolved first, so a miss logs one line only: either the service or the
    // reply. The reply is not looked for when the service is unknown.
    omb_service_t *service =
        s_lookup_service(agent, service_name, level, function, unknown_service);
    if (!service)
        return nullptr;
    omb_service_t *reply = s_find_reply(service, reply_name);
    // The service name comes before the reply name, so unknown_reply needs two %s in that order.
    // This is the reverse of the argument messages, where the innermost name comes first.
    if (!reply)
        admin_log(agent, level, function, unknown_reply, service_name, reply_name);
    return reply;
}
// The variant for operations that change or describe a reply. Like the service macros, it takes fn
// from the enclosing lambda.
#define S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name)                                      \
    s_lookup_reply(agent, fn, service_name, reply_name, OMB_LOG_ERROR, s_unknown_service,          \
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
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *reply = S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name);
        if (!reply)
            return OMB_FAILURE;
        // The service is fetched again because the lookup returned only the reply. It can't be
        // null here: the reply was found through it and the mutex has been held since.
        omb_service_t *service = service_find(agent, service_name);
        zhash_delete(service->replies_table, reply_name);
        // The name is matched by content through the comparison set in service_new, and the list
        // frees its own copy. The cast only satisfies the parameter type.
        zlist_remove(service->replies_names, (void *)reply_name);
        // The record comes last, once neither container refers to it. Its arguments are freed with
        // it.
        service_free_service(&reply);
        definition_changed(agent);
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
    omb_REQUIRE(model_check_string(reply_name, OMB_MAX_SERVICE_NAME_LENGTH));
    omb_REQUIRE(description);
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *reply = S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name);
        // The description belongs to the reply's own record, so the description of the service is
        // not affected.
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
    omb_REQUIRE(model_check_string(reply_name, OMB_MAX_SERVICE_NAME_LENGTH));
    // A missing service or reply gives null and an error line; otherwise the caller receives a
    // copy to free.
    return s_locked(agent, static_cast<char *>(nullptr), [&](const char *fn) -> char * {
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
    omb_REQUIRE(arg_name && strlen(arg_name) > 0);
    omb_REQUIRE(model_check_string(arg_name, OMB_MAX_SERVICE_ARG_NAME_LENGTH));
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *reply = S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name);
        // Here the type is checked under the mutex and after the lookup, so when the reply is
        // unknown and the type is wrong, only the missing reply is logged. The check gets fn, as
        // __func__ inside a lambda would not name the public operation.
        if (!reply || !s_argument_type_allowed(agent, fn, type))
            return OMB_FAILURE;
        // Replies keep arguments in the same kind of list as services do, in order of declaration
        // and without a check for duplicate names.
        service_append_argument(&reply->arguments, s_new_declared_arg(arg_name, type));
        definition_changed(agent);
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
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *reply =
            s_lookup_reply(agent, fn, service_name, reply_name, OMB_LOG_ERROR, s_unknown_service,
                           "service with name %s  has no reply named %s");
        if (!reply)
            return OMB_FAILURE;
        omb_service_arg_t **link = s_find_arg(&reply->arguments, arg_name);
        // The missing argument is logged at debug level, yet the caller gets a failure. Code that
        // removes arguments from both services and replies has to allow for this difference.
        if (!link) {
            admin_log(agent, OMB_LOG_DEBUG, fn, "no argument named %s for reply %s in service %s",
                      arg_name, reply_name, service_name);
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
    return s_locked(agent, OMB_FAILURE, [&](const char *fn) {
        omb_service_t *reply = S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name);
        if (!reply)
            return OMB_FAILURE;
        // The names follow the order of the message: argument, reply, service. Swapping the last
        // two would still compile but log them in the wrong places.
        omb_service_arg_t **link = s_lookup_arg(agent, reply, arg_name, fn,
                                                "no argument named %s for reply %s in service %s",
                                                reply_name, service_name);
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
    return s_locked(agent, static_cast<char *>(nullptr), [&](const char *fn) -> char * {
        omb_service_t *reply = S_LOOKUP_REPLY_ERROR(agent, service_name, reply_name);
        if (!reply)
            return nullptr;
        omb_service_arg_t **link = s_lookup_arg(agent, reply, arg_name, fn,
                                                "no argument named %s for reply %s in service %s",
                                                reply_name, service_name);
        if (!link)
            return nullptr;
        return s_strdup((*link)->description);
    });
}

// ---- queries ---------------------------------------------------------------------------------

size_t ombagent_service_count(ombagent_t *agent)
{
    // The agent is checked by s_locked itself. A destroyed agent, or one without a definition or
    // table, counts 0 services.
    return s_locked(agent, static_cast<size_t>(0), [&](const char *) -> size_t {
        return agent->definition && agent->definition->services_table
                   ? zhash_size(agent->definition->services_table)
                   : 0;
    });
}

bool ombagent_service_exists(ombagent_t *agent, const char *name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(name);
    // Uses service_find directly, so asking for an unknown service writes no log line.
    return s_locked(agent, false,
                    [&](const char *) { return service_find(agent, name) != nullptr; });
}

char **ombagent_service_list(ombagent_t *agent, size_t *nb_of_elements)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(nb_of_elements);
    *nb_of_elements = 0;
    // The count was set to 0 beforehand, since s_locked may return the fallback without running
    // this work. The caller thus sees null with 0 for a destroyed agent, and the same for one
    // without services.
    return s_locked(agent, static_cast<char **>(nullptr), [&](const char *) {
        return s_copy_names(agent->definition ? agent->definition->services_names : nullptr,
                            nb_of_elements);
    });
}

// Gives access to the declared arguments themselves, not to a copy. The list still belongs to the
// service, so the caller must not free it, and a pointer into it ends with the removal of that
// argument or of the service. Null means no service or no arguments.
omb_service_arg_t *ombagent_service_args_first(ombagent_t *agent, const char *service_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    return s_locked(agent, static_cast<omb_service_arg_t *>(nullptr),
                    [&](const char *fn) -> omb_service_arg_t * {
                        omb_service_t *service = S_LOOKUP_SERVICE_DEBUG(agent, service_name);
                        return service ? service->arguments : nullptr;
                    });
}

size_t ombagent_service_args_count(ombagent_t *agent, const char *service_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    return s_locked(agent, static_cast<size_t>(0), [&](const char *fn) -> size_t {
        omb_service_t *service = S_LOOKUP_SERVICE_DEBUG(agent, service_name);
        // An unknown service and one without arguments both give 0. Where the difference matters,
        // ombagent_service_exists tells them apart.
        return service ? service_count_arguments(service->arguments) : 0;
    });
}

bool ombagent_service_arg_exists(ombagent_t *agent, const char *service_name, const char *arg_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(arg_name);
    return s_locked(agent, false, [&](const char *) {
        omb_service_t *service = service_find(agent, service_name);
        // s_find_arg needs the address of the list head, so the service has to be tested for null
        // first.
        return service && s_find_arg(&service->arguments, arg_name) != nullptr;
    });
}

bool ombagent_service_has_replies(ombagent_t *agent, const char *service_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    return s_locked(agent, false, [&](const char *) {
        omb_service_t *service = service_find(agent, service_name);
        return service && service->replies_names && zlist_size(service->replies_names) > 0;
    });
}

bool ombagent_service_has_reply(ombagent_t *agent, const char *service_name,
                                const char *reply_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    return s_locked(agent, false, [&](const char *) {
        // A missing service needs no test of its own: s_find_reply turns it into null, which reads
        // as no such reply. Nothing is logged.
        return s_find_reply(service_find(agent, service_name), reply_name) != nullptr;
    });
}

char **ombagent_service_reply_names(ombagent_t *agent, const char *service_name,
                                    size_t *service_replies_nbr)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(service_replies_nbr);
    *service_replies_nbr = 0;
    // The result follows the rules of ombagent_service_list: an array the caller owns, or null
    // with a count of 0 when the service is unknown or has no replies.
    return s_locked(agent, static_cast<char **>(nullptr), [&](const char *fn) -> char ** {
        omb_service_t *service = S_LOOKUP_SERVICE_DEBUG(agent, service_name);
        return service ? s_copy_names(service->replies_names, service_replies_nbr) : nullptr;
    });
}

namespace {
// The lookup for queries on replies, logging at debug level. The wording for a missing reply is
// left to the caller and must take the service name and then the reply name.
omb_service_t *s_lookup_reply_debug(ombagent_t *agent, const char *function,
                                    const char *service_name, const char *reply_name,
                                    const char *unknown_reply)
{
    return s_lookup_reply(agent, function, service_name, reply_name, OMB_LOG_DEBUG,
                          s_service_not_found, unknown_reply);
}
} // namespace

omb_service_arg_t *ombagent_service_reply_args_first(ombagent_t *agent, const char *service_name,
                                                     const char *reply_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    return s_locked(agent, static_cast<omb_service_arg_t *>(nullptr),
                    [&](const char *fn) -> omb_service_arg_t * {
                        omb_service_t *reply = s_lookup_reply_debug(
                            agent, fn, service_name, reply_name,
                            "could not find service with name %s and reply %s");
                        // This is the reply's own list, as in ombagent_service_args_first: it must
                        // not be freed by the caller and does not outlive the reply.
                        return reply ? reply->arguments : nullptr;
                    });
}

size_t ombagent_service_reply_args_count(ombagent_t *agent, const char *service_name,
                                         const char *reply_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    return s_locked(agent, static_cast<size_t>(0), [&](const char *fn) -> size_t {
        omb_service_t *reply =
            s_lookup_reply_debug(agent, fn, service_name, reply_name,
                                 "could not find service with name %s and reply %s");
        // 0 stands for a missing service, a missing reply or a reply without arguments.
        return reply ? service_count_arguments(reply->arguments) : 0;
    });
}

bool ombagent_service_reply_arg_exists(ombagent_t *agent, const char *service_name,
                                       const char *reply_name, const char *arg_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(service_name);
    omb_REQUIRE(reply_name);
    omb_REQUIRE(arg_name);
    return s_locked(agent, false, [&](const char *fn) {
        omb_service_t *reply =
            s_lookup_reply_debug(agent, fn, service_name, reply_name,
                                 "could not find service with name %s and reply named %s");
        // Only a missing service or reply is logged; a missing argument simply gives false.
        return reply && s_find_arg(&reply->arguments, arg_name) != nullptr;
    });
}

// Releases the arrays returned by ombagent_service_list and ombagent_service_reply_names. The
// count must be the one they reported: a smaller one would leave strings behind, a larger one
// would read past the array.
void omb_free_services_list(char **list, size_t nb_of_elements)
{
    // Null with a count of 0 is what those functions return when there are no names, so it is
    // accepted and nothing is freed.
    omb_REQUIRE(list || nb_of_elements == 0);
    if (!list)
        return;
    for (size_t i = 0; i < nb_of_elements; ++i)
        free(list[i]);
    free(list);
}

