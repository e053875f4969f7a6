/*
 * A C program written against the library's documented names, compiled as C11 with
 * incompatible pointer types as errors: the records and functions that callers and callbacks
 * use must keep these names and types. Run as: public_names_test --say "a b"
 */
#include "ruvidevi.h"
#include "ruvidevi_internal.h"

#include <czmq.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counts failed checks for the whole run; main turns a non-zero count into exit status 1. */
static int failures = 0;

/* The do/while (0) makes the macro a single statement, so it can stand in an unbraced if. A failed
   check only prints and counts: the calling function carries on, so later statements run in
   whatever state the failure left. */
#define CHECK(condition)                                                                       \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);      \
            ++failures;                                                                        \
        }                                                                                      \
    } while (0)

/* The wire types of timestamped publications follow the value types they carry. */
_Static_assert(OMB_TIMESTAMPED_INTEGER_T == 7, "timestamped integer");
_Static_assert(OMB_TIMESTAMPED_DOUBLE_T == 8, "timestamped double");
_Static_assert(OMB_TIMESTAMPED_STRING_T == 9, "timestamped string");
_Static_assert(OMB_TIMESTAMPED_BOOL_T == 10, "timestamped bool");
_Static_assert(OMB_TIMESTAMPED_IMPULSION_T == 11, "timestamped impulsion");
_Static_assert(OMB_TIMESTAMPED_DATA_T == 12, "timestamped data");
/* Together with the line above, which fixes the left side at 12, this pins OMB_DATA_T itself to 6.
   A mismatch stops the build instead of adding to the failure count. */
_Static_assert(OMB_TIMESTAMPED_DATA_T == OMB_DATA_T + 6, "timestamped data is data + 6");

/* What a service callback read from its arguments. */
typedef struct {
    int calls;
    bool as_bool;
    int as_int;
    double as_double;
    char as_string[64];
    unsigned char as_data[4];
    size_t data_size;
} received_t;

/* Passed to ombagent_service_init without a cast, so a changed callback type breaks the build. It
   copies the values into the record behind my_data, because the argument list is gone by the time
   the caller checks them. */
static void on_call(ombagent_t *agent, const char *sender_agent_name,
                    const char *sender_agent_uuid, const char *service_name,
                    omb_service_arg_t *first_argument, size_t args_nb, const char *token,
                    void *my_data)
{
    (void)agent;
    (void)sender_agent_name;
    (void)sender_agent_uuid;
    (void)service_name;
    (void)token;
    received_t *received = my_data;
    /* Counted before the argument check, so a call with the wrong number of arguments shows as one
       call whose other fields are still zero. */
    received->calls++;
    if (args_nb != 5)
        return;
    /* Arguments are read by position, so this walk must follow the order in which
       check_service_arguments declares and adds them: bool, int, double, string, data. */
    omb_service_arg_t *arg = first_argument;
    received->as_bool = arg->as_bool;
    arg = arg->next;
    received->as_int = arg->as_int;
    arg = arg->next;
    received->as_double = arg->as_double;
    arg = arg->next;
    snprintf(received->as_string, sizeof received->as_string, "%s",
             arg->as_string ? arg->as_string : "");
    arg = arg->next;
    /* The size is recorded even when it is not 4 and no bytes are copied, so a wrong length is
       visible to the caller. */
    received->data_size = arg->size;
    if (arg->as_data && arg->size == sizeof received->as_data)
        memcpy(received->as_data, arg->as_data, arg->size);
}

static void check_service_arguments(void)
{
    ombagent_t *callee = ombagent_new("callee", true);
    ombagent_t *caller = ombagent_new("caller", true);
    /* The callback writes here through a pointer to this stack variable, so the callee must be
       destroyed before the function returns. */
    received_t received = {0};
    CHECK(ombagent_service_init(callee, "take", on_call, &received) == OMB_SUCCESS);
    ombagent_service_arg_add(callee, "take", "flag", OMB_BOOL_T);
    ombagent_service_arg_add(callee, "take", "count", OMB_INTEGER_T);
    ombagent_service_arg_add(callee, "take", "ratio", OMB_DOUBLE_T);
    ombagent_service_arg_add(callee, "take", "label", OMB_STRING_T);
    ombagent_service_arg_add(callee, "take", "blob", OMB_DATA_T);

    /* The zero byte in the middle shows up any handling of the data as text, which would stop
       after two bytes. */
    const unsigned char blob[4] = {0xde, 0xad, 0x00, 0xef};
    omb_service_arg_t *list = NULL;
    omb_service_args_add_bool(&list, true);
    /* The lowest int, written as a subtraction because 2147483648 does not fit in an int. */
    omb_service_args_add_int(&list, -2147483647 - 1);
    omb_service_args_add_double(&list, 0.1);
    omb_service_args_add_string(&list, "a text");
    omb_service_args_add_data(&list, (void *)blob, sizeof blob);
    /* The list as built: each value in its member. */
    CHECK(list->type == OMB_BOOL_T && list->as_bool && list->size == 1);
    CHECK(list->next->as_int == -2147483647 - 1 && list->next->size == 4);
    CHECK(list->next->next->as_double == 0.1 && list->next->next->size == 8);
    CHECK(strcmp(list->next->next->next->as_string, "a text") == 0);
    /* String sizes include the terminating NUL: 6 characters give 7. */
    CHECK(list->next->next->next->size == strlen("a text") + 1);
    CHECK(memcmp(list->next->next->next->next->as_data, blob, sizeof blob) == 0);

    /* The call takes the list by address and leaves it NULL. The results are read right after it
       returns, so the callback must have run by then, without any network start. */
    CHECK(ombagent_service_call(caller, "callee", "take", &list, "token") == OMB_SUCCESS);
    CHECK(list == NULL);
    CHECK(received.calls == 1);
    CHECK(received.as_bool);
    CHECK(received.as_int == -2147483647 - 1);
    CHECK(received.as_double == 0.1);
    CHECK(strcmp(received.as_string, "a text") == 0);
    CHECK(received.data_size == sizeof blob && memcmp(received.as_data, blob, sizeof blob) == 0);

    /* The declarations read through the same record. */
    omb_service_arg_t *declared = ombagent_service_args_first(callee, "take");
    CHECK(declared && strcmp(declared->name, "flag") == 0 && declared->type == OMB_BOOL_T);
    ombagent_destroy(&caller);
    ombagent_destroy(&callee);
}

/* The constraint of an input, read under the model mutex as the suite's programs do. */
static omb_constraint_t *constraint_of(ombagent_t *agent, const char *input)
{
    /* The result points into the agent's definition, so use it only while the lock is held. NULL
       means either an unknown input or one without a constraint. */
    omb_io_t *io = zhash_lookup(agent->definition->inputs_table, input);
    return io ? io->constraint : NULL;
}

static void check_constraints(void)
{
    ombagent_t *agent = ombagent_new("constrained", false);
    ombagent_input_create(agent, "count", OMB_INTEGER_T, NULL, 0);
    ombagent_input_create(agent, "big", OMB_INTEGER_T, NULL, 0);
    ombagent_input_create(agent, "ratio", OMB_DOUBLE_T, NULL, 0);
    ombagent_input_create(agent, "label", OMB_STRING_T, NULL, 0);
    CHECK(ombagent_input_add_constraint(agent, "count", "[-3, 7]") == OMB_SUCCESS);
    /* The low bound is one above the lowest int, which leaves exactly one int value outside the
       range for the refusal tested below. */
    CHECK(ombagent_input_add_constraint(agent, "big", "[-2147483647, 2147483647]") ==
          OMB_SUCCESS);
    CHECK(ombagent_input_add_constraint(agent, "ratio", "[0.1, 2.675]") == OMB_SUCCESS);
    /* The leading "~ " selects a regular expression and is not part of the stored pattern. */
    CHECK(ombagent_input_add_constraint(agent, "label", "~ ^[a-z]+$") == OMB_SUCCESS);

    model_read_write_lock(__func__, __LINE__);
    const omb_constraint_t *c = constraint_of(agent, "count");
    CHECK(c && c->type == OMB_CONSTRAINT_RANGE && c->low == -3 && c->high == 7);
    c = constraint_of(agent, "big");
    CHECK(c && (int)c->low == -2147483647 && (int)c->high == 2147483647);
    c = constraint_of(agent, "ratio");
    CHECK(c && c->type == OMB_CONSTRAINT_RANGE && c->low == 0.1 && c->high == 2.675);
    c = constraint_of(agent, "label");
    CHECK(c && c->type == OMB_CONSTRAINT_REGEXP && c->regexp != NULL &&
          strcmp(c->pattern, "^[a-z]+$") == 0);
    model_read_write_unlock(__func__, __LINE__);

    /* The bounds are the ones enforced. */
    ombagent_constraints_enforce(agent, true);
    CHECK(ombagent_input_set_int(agent, "big", 2147483647) == OMB_SUCCESS);
    CHECK(ombagent_input_set_int(agent, "big", -2147483647 - 1) == OMB_FAILURE);
    CHECK(ombagent_input_set_double(agent, "ratio", 2.675) == OMB_SUCCESS);
    /* The excess is 1e-10, too small for single precision to tell apart, so the bound has to be
       compared as a double. */
    CHECK(ombagent_input_set_double(agent, "ratio", 2.6750000001) == OMB_FAILURE);
    ombagent_destroy(&agent);
}

static void check_mapping_ids(void)
{
    ombagent_t *agent = ombagent_new("mapper", false);
    ombagent_input_create(agent, "in", OMB_INTEGER_T, NULL, 0);
    uint64_t id = ombagent_mapping_add(agent, "in", "other", "out");
    /* The id is the hash of input, agent and output names joined by dots. */
    CHECK(id != 0 && id == mapping_djb2_hash("in.other.out"));
    /* Bytes are read as unsigned: 5381 * 33 + 0xe9. */
    CHECK(mapping_djb2_hash("\xe9") == 5381u * 33u + 0xe9u);
    CHECK(mapping_djb2_hash("") == 5381u);
    ombagent_destroy(&agent);
}

static void check_command_line(int argc, char **argv)
{
    omb_set_command_line_from_args(argc, argv);
    char *line = omb_command_line();
    CHECK(line != NULL);
    /* The program's absolute path, then the arguments, quoted where needed. */
    CHECK(line && line[0] == '/');
    /* Searched for as a substring because the folder before the program name depends on where it
       was built. The argument holding a space must come back in quotes. */
    CHECK(line && strstr(line, "public_names_test --say \"a b\"") != NULL);
    free(line);
}

int main(int argc, char **argv)
{
    /* The arguments are compulsory because check_command_line looks for exactly these. Status 2
       keeps a wrong call apart from failed checks. */
    if (argc != 3 || strcmp(argv[1], "--say") != 0 || strcmp(argv[2], "a b") != 0) {
        fprintf(stderr, "usage: %s --say \"a b\"\n", argv[0]);
        return 2;
    }
    check_service_arguments();
    check_constraints();
    check_mapping_ids();
    check_command_line(argc, argv);
    omb_clear_context();
    if (failures)
        fprintf(stderr, "%d checks failed\n", failures);
    /* Reduced to 0 or 1, since an exit status keeps only eight bits and 256 failures would
       otherwise read as success. */
    return failures ? 1 : 0;
}
