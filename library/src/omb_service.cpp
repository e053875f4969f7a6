// Services declared by agents: records and their release.
#include "omb_private.h"

#include <cstdlib>
#include <cstring>

omb_service_t *service_new(const char *name)
{
    auto *service = static_cast<omb_service_t *>(calloc(1, sizeof(omb_service_t)));
    omb_ASSERT_ALLOC(service);
    service->name = s_strndup(name, OMB_MAX_SERVICE_NAME_LENGTH);
    service->replies_names = zlist_new();
    zlist_autofree(service->replies_names);
    zlist_comparefn(service->replies_names, (zlist_compare_fn *)strcmp);
    service->replies_table = zhash_new();
    return service;
}

void service_free_values_in_arguments(omb_service_arg_t *arg)
{
    for (; arg; arg = arg->next) {
        if (arg->type == OMB_STRING_T)
            s_free_string(&arg->c);
        else if (arg->type == OMB_DATA_T) {
            free(arg->data);
            arg->data = nullptr;
        }
    }
}

void service_free_arguments(omb_service_arg_t **first)
{
    omb_REQUIRE(first);
    omb_service_arg_t *arg = *first;
    while (arg) {
        omb_service_arg_t *next = arg->next;
        s_free_string(&arg->name);
        s_free_string(&arg->description);
        if (arg->type == OMB_STRING_T)
            s_free_string(&arg->c);
        else if (arg->type == OMB_DATA_T)
            free(arg->data);
        free(arg);
        arg = next;
    }
    *first = nullptr;
}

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
        for (void *r = zhash_first(s->replies_table); r; r = zhash_next(s->replies_table)) {
            auto *reply = static_cast<omb_service_t *>(r);
            service_free_service(&reply);
        }
        zhash_destroy(&s->replies_table);
    }
    free(s);
    *service = nullptr;
}
