// Definition and mapping documents: writers for the current and legacy forms, readers, loads.
#include "omb_private.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

// Indexed by the numeric value of omb_io_value_type_t, so the order here must match that enum and
// the last entry belongs to OMB_DATA_T. Both conversions use this one table, which keeps written
// names and accepted names the same.
const char *const s_value_type_names[] = {"UNKNOWN", "INTEGER", "DOUBLE", "STRING",
                                          "BOOL",    "IMPULSION", "DATA"};

// Selects the document layout. The current form writes "services", "attributes" and argument
// descriptions. v4 says "parameters" for attributes and leaves out argument descriptions. v3 does
// the same, says "calls" for services, and also drops class, package and every input or output
// detail beyond name and type.
enum class DefinitionForm { current, v4, v3 };

// A null value drops the key as well, so a reader finds the field absent instead of null. An empty
// string is still written.
void s_add_key_value(omb_json_t *json, const char *key, const char *value)
{
    if (!value)
        return;
    omb_json_add_string(json, key);
    omb_json_add_string(json, value);
}

// Turns the stored constraint back into the kind of text that s_read_ios hands to
// model_parse_constraint. Both min and max keep their bound in `low`; `high` counts for ranges
// only. With low 0 and high 10, an integer range gives "[0, 10]" and a double range gives
// "[0.000000, 10.000000]".
void s_write_constraint(omb_json_t *json, const omb_io_t *io)
{
    const omb_constraint_t *c = io->constraint;
    if (!c)
        return;
    // Zero-filled so that an untouched buffer can be told apart below: no branch has to report
    // that it wrote nothing.
    char text[4096] = {0};
    if (c->type == OMB_CONSTRAINT_REGEXP)
        snprintf(text, sizeof(text), "~ %s", c->pattern ? c->pattern : "");
    else if (io->value_type == OMB_INTEGER_T) {
        if (c->type == OMB_CONSTRAINT_MIN)
            snprintf(text, sizeof(text), "min %d", (int)c->low);
        else if (c->type == OMB_CONSTRAINT_MAX)
            snprintf(text, sizeof(text), "max %d", (int)c->low);
        else if (c->type == OMB_CONSTRAINT_RANGE)
            snprintf(text, sizeof(text), "[%d, %d]", (int)c->low, (int)c->high);
    } else if (io->value_type == OMB_DOUBLE_T) {
        // The decimal mark of a plain snprintf depends on the process locale; a comma there would
        // run into the comma that separates the two bounds.
        if (c->type == OMB_CONSTRAINT_MIN)
            omb_c_snprintf(text, sizeof(text), "min %f", c->low);
        else if (c->type == OMB_CONSTRAINT_MAX)
            omb_c_snprintf(text, sizeof(text), "max %f", c->low);
        else if (c->type == OMB_CONSTRAINT_RANGE)
            omb_c_snprintf(text, sizeof(text), "[%f, %f]", c->low, c->high);
    }
    // Still empty when the constraint kind has no text for this value type, for example a minimum
    // on a string. The key is then left out altogether.
    if (text[0] == '\0')
        return;
    omb_json_add_string(json, "constraint");
    omb_json_add_string(json, text);
}

// The name list gives the order and the table gives the content. An empty list still writes the
// key with an empty array. The walk uses the list's own cursor, so a caller must not be in the
// middle of walking the same list.
void s_write_ios(omb_json_t *json, const char *key, zlist_t *names, zhash_t *table,
                 DefinitionForm form)
{
    omb_json_add_string(json, key);
    omb_json_open_array(json);
    for (const char *name = static_cast<const char *>(zlist_first(names)); name;
         name = static_cast<const char *>(zlist_next(names))) {
        auto *io = static_cast<omb_io_t *>(zhash_lookup(table, name));
        // List and table must agree: each listed name needs an entry in the table, as s_read_ios
        // makes sure by adding to both.
        omb_REQUIRE(io);
        omb_json_open_map(json);
        s_add_key_value(json, "name", io->name);
        omb_json_add_string(json, "type");
        omb_json_add_string(json, parser_value_type_to_string(io->value_type));
        if (form != DefinitionForm::v3) {
            s_write_constraint(json, io);
            s_add_key_value(json, "description", io->description);
            s_add_key_value(json, "detailed_type", io->detailed_type);
            s_add_key_value(json, "specification", io->specification);
        }
        omb_json_close_map(json);
    }
    omb_json_close_array(json);
}

// No arguments at all means no "arguments" key, unlike the inputs and outputs, which appear even
// when empty. Arguments without a name are passed over, because the reader would drop them anyway.
void s_write_arguments(omb_json_t *json, const omb_service_arg_t *first, bool with_description)
{
    if (!first)
        return;
    omb_json_add_string(json, "arguments");
    omb_json_open_array(json);
    for (const omb_service_arg_t *arg = first; arg; arg = arg->next) {
        if (!arg->name)
            continue;
        omb_json_open_map(json);
        s_add_key_value(json, "name", arg->name);
        if (with_description)
            s_add_key_value(json, "description", arg->description);
        omb_json_add_string(json, "type");
        omb_json_add_string(json, parser_value_type_to_string(arg->type));
        omb_json_close_map(json);
    }
    omb_json_close_array(json);
}

// Writes the services in list order, each with its arguments and replies. Like s_write_ios it
// moves the cursor of the name list and expects every listed name in the table.
void s_write_services(omb_json_t *json, omb_definition_t *def, DefinitionForm form)
{
    omb_json_add_string(json, form == DefinitionForm::v3 ? "calls" : "services");
    omb_json_open_array(json);
    const bool arg_descriptions = form == DefinitionForm::current;
    for (const char *name = static_cast<const char *>(zlist_first(def->services_names)); name;
         name = static_cast<const char *>(zlist_next(def->services_names))) {
        auto *service = static_cast<omb_service_t *>(zhash_lookup(def->services_table, name));
        omb_REQUIRE(service);
        omb_json_open_map(json);
        // A service without a name leaves an empty map in the array; s_read_services skips such an
        // entry.
        if (service->name) {
            s_add_key_value(json, "name", service->name);
            s_add_key_value(json, "description", service->description);
            s_write_arguments(json, service->arguments, arg_descriptions);
            // The current form needs both the reply list and the reply table before it writes
            // "replies". The legacy forms look at the table only, so with a table but no list they
            // write an empty array.
            bool write_replies = form == DefinitionForm::current
                                     ? (service->replies_names && service->replies_table)
                                     : service->replies_table != nullptr;
            if (write_replies) {
                omb_json_add_string(json, "replies");
                omb_json_open_array(json);
                zlist_t *names = service->replies_names;
                // Walk a copy: reply names may repeat and the cursor of the list must not move.
                zlist_t *copy = names ? zlist_dup(names) : nullptr;
                // Without a name list the copy is null, the loop does not run and the array stays
                // empty.
                for (const char *rn = copy ? static_cast<const char *>(zlist_first(copy)) : nullptr;
                     rn; rn = static_cast<const char *>(zlist_next(copy))) {
                    auto *reply = static_cast<omb_service_t *>(zhash_lookup(service->replies_table, rn));
                    // Unlike services and inputs, a reply that is listed but not in the table is
                    // skipped and does not stop the export.
                    if (!reply || !reply->name)
                        continue;
                    omb_json_open_map(json);
                    s_add_key_value(json, "name", reply->name);
                    s_add_key_value(json, "description", reply->description);
                    s_write_arguments(json, reply->arguments, arg_descriptions);
                    omb_json_close_map(json);
                }
                zlist_destroy(&copy);
                omb_json_close_array(json);
            }
        }
        omb_json_close_map(json);
    }
    omb_json_close_array(json);
}

// Common body of the three exports. The outer map has the single key "definition", whose map holds
// everything else; opens and closes must stay paired in this order. The text is taken from the
// writer before the writer is destroyed, and is handed to the caller.
char *s_export_definition(omb_definition_t *def, DefinitionForm form)
{
    omb_REQUIRE(def);
    omb_json_t *json = omb_json_new();
    omb_json_open_map(json);
    omb_json_add_string(json, "definition");
    omb_json_open_map(json);
    s_add_key_value(json, "name", def->name);
    if (form != DefinitionForm::v3) {
        s_add_key_value(json, "class", def->my_class);
        s_add_key_value(json, "package", def->package);
    }
    s_add_key_value(json, "family", def->family);
    s_add_key_value(json, "description", def->description);
    s_add_key_value(json, "version", def->version);
    s_write_ios(json, "inputs", def->inputs_names, def->inputs_table, form);
    s_write_ios(json, "outputs", def->outputs_names, def->outputs_table, form);
    // The reader accepts either key, so a definition written in an older form can be loaded again.
    s_write_ios(json, form == DefinitionForm::current ? "attributes" : "parameters",
                def->attributes_names, def->attributes_table, form);
    s_write_services(json, def, form);
    omb_json_close_map(json);
    omb_json_close_map(json);
    char *result = omb_json_dump(json);
    omb_json_destroy(&json);
    return result;
}

// ---- reading ---------------------------------------------------------------------------------

const omb_json_node_t *s_child(const omb_json_node_t *node, const char *key)
{
    // Null or a node that is not a map gives null, so lookups can be chained without checks in
    // between, as for "mapping" then "mapping_out".
    if (!node || node->type != OMB_JSON_MAP)
        return nullptr;
    const char *path[] = {key, nullptr};
    return omb_json_node_find(node, path);
}

// A value of another type counts as absent: "version": 2 reads as no version, "version": "2" reads
// as text. The pointer returned belongs to the tree and dies with it, so callers copy what they
// keep.
const char *s_string(const omb_json_node_t *node, const char *key)
{
    const omb_json_node_t *child = s_child(node, key);
    return (child && child->type == OMB_JSON_STRING) ? child->u.string : nullptr;
}

// A copy of `text` cut to `max`, control characters removed; logs when it had to change it.
char *s_clean(const char *text, size_t max, const char *function, const char *message)
{
    // Works on a copy because the text belongs to the JSON tree. The caller owns the result and
    // frees it or stores it. `message` is used as a format and must take two strings, the text
    // before and the text after.
    char *copy = s_strndup(text, max);
    if (model_clean_string(copy, (int64_t)max) != 0)
        omb_log(OMB_LOG_WARN, function, message, text, copy);
    return copy;
}

// Passed to the log by the helpers below, so their lines carry the name of the reader they work
// for.
const char *const s_definition_reader = "parser_parse_definition_from_node";

// Builds a linked list in document order and returns its head, or null when there is no array or
// no entry with a name. `message` is the two-string format that s_clean logs with, so that service
// and reply arguments can be told apart.
omb_service_arg_t *s_read_arguments(const omb_json_node_t *array, const char *message)
{
    if (!array || array->type != OMB_JSON_ARRAY)
        return nullptr;
    omb_service_arg_t *first = nullptr, *last = nullptr;
    for (size_t i = 0; i < array->u.array.len; ++i) {
        const omb_json_node_t *entry = array->u.array.values[i];
        const char *name = s_string(entry, "name");
        if (!name)
            continue;
        auto *arg = static_cast<omb_service_arg_t *>(calloc(1, sizeof(omb_service_arg_t)));
        omb_ASSERT_ALLOC(arg);
        arg->name = s_clean(name, OMB_MAX_SERVICE_ARG_NAME_LENGTH, s_definition_reader, message);
        // Without a type the argument keeps the zero left by calloc, which is the value named
        // "UNKNOWN" in the type table.
        const char *type = s_string(entry, "type");
        if (type)
            arg->type = parser_string_to_value_type(type);
        // Only the types of fixed width get a size here; text, data, impulsion and unknown types
        // start at 0.
        switch (arg->type) {
        case OMB_INTEGER_T:
            arg->size = sizeof(int);
            break;
        case OMB_DOUBLE_T:
            arg->size = sizeof(double);
            break;
        case OMB_BOOL_T:
            arg->size = sizeof(bool);
            break;
        default:
            arg->size = 0;
        }
        arg->description = s_strndup(s_string(entry, "description"), OMB_MAX_DESCRIPTION_LENGTH);
        // The tail pointer keeps document order without walking the list for each argument. The
        // first argument sets the head instead.
        if (last)
            last->next = arg;
        else
            first = arg;
        last = arg;
    }
    return first;
}

// Log texts for one kind of input or output, so that s_read_ios can serve all three. `renamed` and
// `detailed_type` are formats taking the old and the new text, `duplicate` takes the name, and
// `not_array` is printed as it is.
struct IoMessages {
    const char *not_array;
    const char *renamed;
    const char *duplicate;
    const char *detailed_type;
};

// Reads one array into the list and table that match `type`. A missing array is fine and adds
// nothing; a value that is not an array is logged and ignored, and the rest of the definition is
// still read. Entries without a text name are skipped.
void s_read_ios(omb_definition_t *def, const omb_json_node_t *array, omb_io_type_t type,
                const IoMessages &messages)
{
    if (!array)
        return;
    if (array->type != OMB_JSON_ARRAY) {
        omb_log(OMB_LOG_ERROR, s_definition_reader, "%s", messages.not_array);
        return;
    }
    zlist_t *names = definition_io_names(def, type);
    zhash_t *table = definition_io_table(def, type);
    for (size_t i = 0; i < array->u.array.len; ++i) {
        const omb_json_node_t *entry = array->u.array.values[i];
        const char *raw_name = s_string(entry, "name");
        if (!raw_name)
            continue;
        char *name = s_clean(raw_name, OMB_MAX_IO_NAME_LENGTH, s_definition_reader, messages.renamed);
        // The check comes after cleaning, so two raw names that differ only in what cleaning
        // removes count as duplicates. The first one stays; the later one is logged and its name
        // freed.
        if (zhash_lookup(table, name)) {
            omb_log(OMB_LOG_WARN, s_definition_reader, messages.duplicate, name);
            free(name);
            continue;
        }
        auto *io = static_cast<omb_io_t *>(calloc(1, sizeof(omb_io_t)));
        omb_ASSERT_ALLOC(io);
        // The cleaned name passes to the new io and is not freed here, unlike the service names
        // below.
        io->name = name;
        io->type = type;
        io->callbacks = zlist_new();
        const char *value_type = s_string(entry, "type");
        io->value_type = value_type ? parser_string_to_value_type(value_type) : OMB_UNKNOWN_T;
        const char *constraint = s_string(entry, "constraint");
        if (constraint) {
            char *error = nullptr;
            // The value type has to be set before this, since the same text is parsed according to
            // it. A constraint that fails is logged and removed, while the input or output itself
            // is kept without one.
            io->constraint = model_parse_constraint(io->value_type, constraint, &error);
            if (error) {
                omb_log(OMB_LOG_ERROR, s_definition_reader, "%s", error);
                free(error);
                definition_free_constraint(&io->constraint);
            }
        }
        // Descriptions and specifications are only cut to their limit; they do not go through
        // s_clean as names and detailed types do.
        io->description = s_strndup(s_string(entry, "description"), OMB_MAX_DESCRIPTION_LENGTH);
        const char *detailed_type = s_string(entry, "detailed_type");
        if (detailed_type)
            io->detailed_type = s_clean(detailed_type, OMB_MAX_DETAILED_TYPE_LENGTH,
                                        s_definition_reader, messages.detailed_type);
        io->specification = s_strndup(s_string(entry, "specification"), OMB_MAX_DESCRIPTION_LENGTH);
        // Both are needed: the export walks the list and looks each name up in the table.
        zlist_append(names, io->name);
        zhash_insert(table, io->name, io);
    }
}

// Same rules as s_read_ios: a missing array adds nothing, a wrong type is logged and ignored, and
// the first of two services with the same cleaned name wins.
void s_read_services(omb_definition_t *def, const omb_json_node_t *array)
{
    if (!array)
        return;
    if (array->type != OMB_JSON_ARRAY) {
        omb_log(OMB_LOG_ERROR, s_definition_reader, "services are not an array : ignoring");
        return;
    }
    for (size_t i = 0; i < array->u.array.len; ++i) {
        const omb_json_node_t *entry = array->u.array.values[i];
        const char *raw_name = s_string(entry, "name");
        if (!raw_name)
            continue;
        char *name = s_clean(raw_name, OMB_MAX_SERVICE_NAME_LENGTH, s_definition_reader,
                             "service name '%s' has been changed to '%s'");
        if (zhash_lookup(def->services_table, name)) {
            omb_log(OMB_LOG_WARN, s_definition_reader,
                    "service with name '%s' already exists : ignoring new one", name);
            free(name);
            continue;
        }
        omb_service_t *service = service_new(name);
        // service_new works from its own copy of the name, so the cleaned text is released here;
        // from now on service->name is the one to use.
        free(name);
        service->description = s_strndup(s_string(entry, "description"), OMB_MAX_DESCRIPTION_LENGTH);
        service->arguments = s_read_arguments(s_child(entry, "arguments"),
                                              "argument name '%s' has been changed to '%s'");
        const omb_json_node_t *replies = s_child(entry, "replies");
        // Replies that are missing or not an array are skipped without a log line, and the service
        // is kept.
        if (replies && replies->type == OMB_JSON_ARRAY) {
            for (size_t r = 0; r < replies->u.array.len; ++r) {
                const omb_json_node_t *reply_entry = replies->u.array.values[r];
                const char *raw_reply = s_string(reply_entry, "name");
                if (!raw_reply)
                    continue;
                char *reply_name = s_clean(raw_reply, OMB_MAX_SERVICE_NAME_LENGTH,
                                           s_definition_reader,
                                           "reply name '%s' has been changed to '%s'");
                // A repeated reply name keeps its first declaration only.
                if (zhash_lookup(service->replies_table, reply_name)) {
                    free(reply_name);
                    continue;
                }
                // A reply is an omb_service_t too, with a name, a description and arguments;
                // replies nested inside a reply are not read.
                omb_service_t *reply = service_new(reply_name);
                free(reply_name);
                reply->description =
                    s_strndup(s_string(reply_entry, "description"), OMB_MAX_DESCRIPTION_LENGTH);
                reply->arguments = s_read_arguments(s_child(reply_entry, "arguments"),
                                                    "reply argument name '%s' has been changed to '%s'");
                zlist_append(service->replies_names, reply->name);
                zhash_insert(service->replies_table, reply->name, reply);
            }
        }
        // The service joins the definition once it is complete. List and table are filled
        // together, as s_write_services relies on finding each listed name.
        zlist_append(def->services_names, service->name);
        zhash_insert(def->services_table, service->name, service);
    }
}

} // namespace

// ---- value types -----------------------------------------------------------------------------

const char *parser_value_type_to_string(omb_io_value_type_t type)
{
    // The cast to unsigned checks both ends at once: -1 becomes a huge number and is refused like
    // any value above OMB_DATA_T. The result is then an empty string, not null, so the writers can
    // add it without a check.
    if ((unsigned)type > OMB_DATA_T) {
        omb_log(OMB_LOG_ERROR, "s_value_type_to_string", "unknown omb_io_value_type_t %d to convert",
                (int)type);
        return "";
    }
    return s_value_type_names[type];
}

omb_io_value_type_t parser_string_to_value_type(const char *text)
{
    omb_REQUIRE(text);
    // The match is exact and case-sensitive: "INTEGER" is found at index 1, while "integer" falls
    // through, is logged and becomes unknown. The text "UNKNOWN" matches at index 0 and is not
    // logged.
    for (int i = 0; i <= OMB_DATA_T; ++i)
        if (strcmp(text, s_value_type_names[i]) == 0)
            return (omb_io_value_type_t)i;
    omb_log(OMB_LOG_ERROR, "s_string_to_value_type",
            "unknown value type \"%s\" to convert, returned OMB_UNKNOWN_T", text);
    return OMB_UNKNOWN_T;
}

// ---- definitions -----------------------------------------------------------------------------

char *parser_export_definition(omb_definition_t *def)
{
    return s_export_definition(def, DefinitionForm::current);
}
char *parser_export_definition_legacy_v4(omb_definition_t *def)
{
    return s_export_definition(def, DefinitionForm::v4);
}
char *parser_export_definition_legacy_v3(omb_definition_t *def)
{
    return s_export_definition(def, DefinitionForm::v3);
}

// Takes over the tree: it is destroyed on success and on failure, so the caller must not use it
// afterwards. Only a missing "definition" map or a missing text name makes it return null; other
// bad parts are skipped and the rest is kept.
omb_definition_t *parser_parse_definition_from_node(omb_json_node_t **json)
{
    omb_REQUIRE(json);
    omb_REQUIRE(*json);
    const omb_json_node_t *root = s_child(*json, "definition");
    const char *raw_name = s_string(root, "name");
    if (!raw_name) {
        omb_json_node_destroy(json);
        return nullptr;
    }
    char *name = s_clean(raw_name, OMB_MAX_AGENT_NAME_LENGTH, s_definition_reader,
                         "definition name '%s' has been changed to '%s'");
    omb_definition_t *def = definition_new(name);
    free(name);
    // Pairs a JSON key with a pointer to the member it fills, its length limit and its log format,
    // so that one loop handles all the short text fields. A new field of this kind needs one more
    // row.
    struct Field {
        const char *key;
        char *omb_definition_t::*field;
        size_t max;
        const char *message;
    };
    const Field fields[] = {
        {"class", &omb_definition_t::my_class, OMB_MAX_AGENT_CLASS_LENGTH,
         "definition class '%s' has been changed to '%s'"},
        {"package", &omb_definition_t::package, OMB_MAX_AGENT_PACKAGE_LENGTH,
         "definition package '%s' has been changed to '%s'"},
        {"family", &omb_definition_t::family, OMB_MAX_FAMILY_LENGTH,
         "definition family '%s' has been changed to '%s'"},
        {"version", &omb_definition_t::version, OMB_MAX_VERSION_LENGTH,
         "definition version '%s' has been changed to '%s'"},
    };
    for (const Field &f : fields) {
        const char *value = s_string(root, f.key);
        // An absent key leaves the member as definition_new set it.
        if (value)
            def->*f.field = s_clean(value, f.max, s_definition_reader, f.message);
    }
    // Kept out of the table above because descriptions are cut but not cleaned.
    def->description = s_strndup(s_string(root, "description"), OMB_MAX_DESCRIPTION_LENGTH);

    s_read_ios(def, s_child(root, "inputs"), OMB_INPUT_T,
               {"inputs are not an array : ignoring", "input name '%s' has been changed to '%s'",
                "input with name '%s' already exists : ignoring new one",
                "input detailed type '%s' has been changed to '%s'"});
    s_read_ios(def, s_child(root, "outputs"), OMB_OUTPUT_T,
               {"outputs are not an array : ignoring", "output name '%s' has been changed to '%s'",
                "output with name '%s' already exists : ignoring new one",
                "output detailed type '%s' has been changed to '%s'"});
    // The older key is looked at only when the newer one is absent. If "attributes" is there but
    // is not an array, "parameters" is not tried and s_read_ios logs the problem.
    const omb_json_node_t *attributes = s_child(root, "attributes");
    if (!attributes)
        attributes = s_child(root, "parameters");
    s_read_ios(def, attributes, OMB_ATTRIBUTE_T,
               {"attributes are not an array : ignoring",
                "attribute name '%s' has been changed to '%s'",
                "attribute with name '%s' already exists : ignoring new one",
                "attribute detailed type '%s' has been changed to '%s'"});
    // Same fallback for the name that the v3 form uses.
    const omb_json_node_t *services = s_child(root, "services");
    if (!services)
        services = s_child(root, "calls");
    s_read_services(def, services);
    // Everything kept was copied out by now; the nodes and strings read above are gone after this.
    omb_json_node_destroy(json);
    return def;
}

// Returns null both for text that does not parse and for a document with no usable definition; the
// second case is not logged here. On success the caller owns the definition.
omb_definition_t *parser_load_definition(const char *json_str)
{
    omb_REQUIRE(json_str);
    omb_json_node_t *tree = omb_json_node_parse_from_str(json_str);
    if (!tree) {
        omb_log(OMB_LOG_ERROR, "parser_load_definition", "could not parse JSON string : '%s'",
                json_str);
        return nullptr;
    }
    // The reader would refuse such a tree as well, but without saying why. The tree is released
    // here because it was not handed on.
    if (tree->type != OMB_JSON_MAP) {
        omb_json_node_destroy(&tree);
        omb_log(OMB_LOG_ERROR, "parser_load_definition", "parsed JSON is not a map : '%s'",
                json_str);
        return nullptr;
    }
    return parser_parse_definition_from_node(&tree);
}

// Same steps as parser_load_definition with the tree read from a file; the logs name the path
// instead of the content.
omb_definition_t *parser_load_definition_from_path(const char *path)
{
    omb_REQUIRE(path);
    omb_json_node_t *tree = omb_json_node_parse_from_file(path);
    if (!tree) {
        omb_log(OMB_LOG_ERROR, "parser_load_definition_from_path", "could not parse JSON file '%s'",
                path);
        return nullptr;
    }
    if (tree->type != OMB_JSON_MAP) {
        omb_json_node_destroy(&tree);
        omb_log(OMB_LOG_ERROR, "parser_load_definition_from_path", "parsed JSON at '%s' is not a map",
                path);
        return nullptr;
    }
    return parser_parse_definition_from_node(&tree);
}

// Replaces the agent's definition under the model lock: parse, swap, free the old one, flag the
// change, move the agent's group, then unlock and set the name. When parsing fails nothing of the
// agent has been changed.
static omb_result_t s_install_definition(ombagent_t *agent, const char *text, bool is_file)
{
    omb_REQUIRE(agent);
    // An agent without a uuid is refused before the text is even looked at.
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(text);
    model_read_write_lock(__func__, __LINE__);
    omb_definition_t *def = is_file ? parser_load_definition_from_path(text)
                                    : parser_load_definition(text);
    if (!def) {
        model_read_write_unlock(__func__, __LINE__);
        if (is_file)
            omb_LOG_ERROR(agent, "json file content at '%s' caused an error and was ignored", text);
        else
            omb_LOG_ERROR(agent, "json string caused an error and was ignored");
        return OMB_FAILURE;
    }
    // Only the pointer swap needs the identity lock. The old definition is freed after the swap,
    // so whoever takes that lock finds either the old definition while it is alive or the new one,
    // and never a freed one.
    omb_definition_t *old = agent->definition;
    core_lock_agent_identity();
    agent->definition = def;
    core_unlock_agent_identity();
    definition_free_definition(&old);
    // Loading from a string leaves an earlier path in place; only a file load records a new one.
    if (is_file) {
        s_free_string(&agent->definition_path);
        agent->definition_path = s_strndup(text, OMB_MAX_PATH_LENGTH);
    }
    definition_update_json(def);
    // Only raises the flag; nothing is sent from here.
    agent->network_need_to_send_definition_update = true;
    // Copied while the lock is held. After the unlock another load may replace and free `def`, and
    // the name is still needed then.
    std::string name = def->name;
    // The agent's own group follows the loaded name.
    char *channel = zsys_sprintf("%s%s", name.c_str(), OMB_CHANNEL_SUFFIX);
    omb_ASSERT_ALLOC(channel);
    // Nothing moves when the channel is unchanged. The groups are switched only for an activated
    // agent that already had a channel; otherwise the new channel is just stored.
    if (!agent->omb_channel || strcmp(agent->omb_channel, channel) != 0) {
        if (agent->omb_channel && core_agent_is_activated_nolock(agent)) {
            core_node_group(agent->omb_channel, false);
            core_node_group(channel, true);
        }
        zstr_free(&agent->omb_channel);
        // The agent takes over the string; in the other branch it is not needed and is freed.
        // Exactly one of the two must happen.
        agent->omb_channel = channel;
    } else
        zstr_free(&channel);
    model_read_write_unlock(__func__, __LINE__);
    // Called with the model lock released, and with the copy of the name instead of a pointer into
    // the definition.
    ombagent_set_name(agent, name.c_str());
    return OMB_SUCCESS;
}

omb_result_t ombagent_definition_load_str(ombagent_t *agent, const char *json_str)
{
    return s_install_definition(agent, json_str, false);
}

// Unlike the string variant, this also records the path in the agent when the load succeeds.
omb_result_t ombagent_definition_load_file(ombagent_t *agent, const char *file_path)
{
    return s_install_definition(agent, file_path, true);
}

omb_result_t omb_definition_load_str(const char *json_str)
{
    // Must come first: core_agent is read as an argument on the next line, after this call has had
    // the chance to set it.
    core_init_agent();
    return ombagent_definition_load_str(core_agent, json_str);
}

omb_result_t omb_definition_load_file(const char *file_path)
{
    core_init_agent();
    return ombagent_definition_load_file(core_agent, file_path);
}

// ---- mappings --------------------------------------------------------------------------------

static void s_write_elements(omb_json_t *json, zlist_t *elements, const char *input_key,
                             const char *agent_key, const char *output_key)
{
    // The keys are parameters so that current and legacy mappings share this writer. A null part
    // leaves its key out, and s_read_elements later skips an element that lacks any of the three.
    omb_json_open_array(json);
    for (void *e = zlist_first(elements); e; e = zlist_next(elements)) {
        auto *element = static_cast<omb_mapping_element_t *>(e);
        omb_json_open_map(json);
        s_add_key_value(json, input_key, element->from_input);
        s_add_key_value(json, agent_key, element->to_agent);
        s_add_key_value(json, output_key, element->to_output);
        omb_json_close_map(json);
    }
    omb_json_close_array(json);
}

// Gives two arrays side by side, "mappings" and "splits", with the same element keys, for example
// {"fromInput": "in", "toAgent": "other", "toOutput": "out"}. Both keys are written even when the
// lists are empty.
char *parser_export_mapping(omb_mapping_t *mapping)
{
    omb_REQUIRE(mapping);
    omb_json_t *json = omb_json_new();
    omb_json_open_map(json);
    omb_json_add_string(json, "mappings");
    s_write_elements(json, mapping->map_elements, "fromInput", "toAgent", "toOutput");
    omb_json_add_string(json, "splits");
    s_write_elements(json, mapping->split_elements, "fromInput", "toAgent", "toOutput");
    omb_json_close_map(json);
    char *result = omb_json_dump(json);
    omb_json_destroy(&json);
    return result;
}

// The legacy layout nests the array as "mapping" then "mapping_out" and uses the older element
// keys. Splits have no place in it and are not written.
char *parser_export_mapping_legacy(omb_mapping_t *mapping)
{
    omb_REQUIRE(mapping);
    omb_json_t *json = omb_json_new();
    omb_json_open_map(json);
    omb_json_add_string(json, "mapping");
    omb_json_open_map(json);
    omb_json_add_string(json, "mapping_out");
    s_write_elements(json, mapping->map_elements, "input_name", "agent_name", "output_name");
    omb_json_close_map(json);
    omb_json_close_map(json);
    char *result = omb_json_dump(json);
    omb_json_destroy(&json);
    return result;
}

// A name read from a mapping document: cleaned with its limit like every name read from a
// document, and never ending inside a UTF-8 sequence, so that what was read can be written again.
static char *s_clean_mapping_name(const char *text, size_t max, const char *message)
{
    // The limit counts bytes, so this cut can fall in the middle of a character; the steps below
    // remove such a remainder.
    char *copy = s_strndup(text, max);
    size_t changed = model_clean_string(copy, (int64_t)max);
    size_t length = strlen(copy);
    size_t lead = length;
    // Steps back over continuation bytes (10xxxxxx), four at most, so that copy[lead - 1] is the
    // byte that should begin the last character. Empty text leaves lead at 0 and skips the check.
    while (lead > 0 && length - lead < 4 && ((unsigned char)copy[lead - 1] & 0xC0) == 0x80)
        --lead;
    if (lead > 0) {
        unsigned char c = (unsigned char)copy[lead - 1];
        // The high bits of the first byte tell how long the sequence should be. If "café" is cut
        // after 4 bytes, the last byte is 0xC3: 2 bytes are expected, 1 is there, and the text
        // ends as "caf". With all 5 bytes, 2 are there and nothing is cut.
        size_t expected = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        if (expected > 1 && length - (lead - 1) < expected)
            copy[lead - 1] = '\0';
    }
    if (changed != 0)
        omb_log(OMB_LOG_WARN, "parser_parse_mapping_from_node", message, text, copy);
    return copy;
}

// Appends the elements of one array to the map list or the split list, chosen by `splits`, which
// also picks the log texts. Anything that is not an array adds nothing and is not logged.
static void s_read_elements(omb_mapping_t *mapping, const omb_json_node_t *array, bool splits,
                            bool legacy_keys)
{
    if (!array || array->type != OMB_JSON_ARRAY)
        return;
    const char *const function = "parser_parse_mapping_from_node";
    const char *input_key = legacy_keys ? "input_name" : "fromInput";
    const char *agent_key = legacy_keys ? "agent_name" : "toAgent";
    const char *output_key = legacy_keys ? "output_name" : "toOutput";
    zlist_t *list = splits ? mapping->split_elements : mapping->map_elements;
    // Ids already in the list, so that large documents are read in linear time.
    std::unordered_set<uint64_t> ids;
    // Starts from what the list already holds, so an entry is also checked against earlier
    // elements and not only against this document.
    for (void *e = zlist_first(list); e; e = zlist_next(list))
        ids.insert(static_cast<omb_mapping_element_t *>(e)->id);
    for (size_t i = 0; i < array->u.array.len; ++i) {
        const omb_json_node_t *entry = array->u.array.values[i];
        if (!entry || entry->type != OMB_JSON_MAP)
            continue;
        const char *raw_input = s_string(entry, input_key);
        const char *raw_agent = s_string(entry, agent_key);
        const char *raw_output = s_string(entry, output_key);
        char *input = raw_input ? s_clean_mapping_name(raw_input, OMB_MAX_IO_NAME_LENGTH,
                                          splits ? "split input name '%s' has been changed to '%s'"
                                                 : "mapping input name '%s' has been changed to '%s'")
                                : nullptr;
        char *agent = raw_agent ? s_clean_mapping_name(raw_agent, OMB_MAX_AGENT_NAME_LENGTH,
                                          splits ? "split agent name '%s' has been changed to '%s'"
                                                 : "mapping agent name '%s' has been changed to '%s'")
                                : nullptr;
        char *output = raw_output ? s_clean_mapping_name(raw_output, OMB_MAX_IO_NAME_LENGTH,
                                            splits ? "split output name '%s' has been changed to '%s'"
                                                   : "mapping output name '%s' has been changed to '%s'")
                                  : nullptr;
        // All three names are required; an entry lacking one is dropped without a log line.
        if (input && agent && output) {
            // The id is computed from the cleaned names, so entries that become equal through
            // cleaning count as the same element.
            uint64_t id = mapping_element_id(input, agent, output);
            // insert reports false in `second` when the id was already present. The earlier
            // element stays and the new one is only logged.
            if (!ids.insert(id).second)
                omb_log(OMB_LOG_ERROR, function,
                        splits ? "split hash already exists for %s->%s.%s"
                               : "mapping hash already exists for %s->%s.%s",
                        input, agent, output);
            else {
                omb_mapping_element_t *element =
                    splits ? mapping_create_split_element(input, agent, output)
                           : mapping_create_mapping_element(input, agent, output);
                // Stores the same id that went into the set, so that a later read seeding its set
                // from this list recognises the element.
                element->id = id;
                zlist_append(list, element);
            }
        }
        // Reached for kept, duplicate and incomplete entries alike; free accepts the null of a
        // missing name. The element created above must therefore not depend on these three
        // strings.
        free(input);
        free(agent);
        free(output);
    }
}

// Takes over the tree and destroys it on every way out. The current layout is preferred; the
// legacy one is tried only when "mappings" is absent.
omb_mapping_t *parser_parse_mapping_from_node(omb_json_node_t **json)
{
    omb_REQUIRE(json);
    omb_REQUIRE(*json);
    const omb_json_node_t *mappings = s_child(*json, "mappings");
    const omb_json_node_t *splits = s_child(*json, "splits");
    bool legacy = false;
    if (!mappings) {
        mappings = s_child(s_child(*json, "mapping"), "mapping_out");
        legacy = mappings != nullptr;
        // Null is returned only when there is neither "mappings" nor a legacy array nor "splits".
        // So {} gives null, {"splits": []} gives an empty mapping, and so does {"mappings": 5},
        // because the element reader ignores what is not an array.
        if ((!mappings || mappings->type != OMB_JSON_ARRAY) && !splits) {
            omb_json_node_destroy(json);
            return nullptr;
        }
    }
    omb_mapping_t *mapping = mapping_new();
    s_read_elements(mapping, mappings, false, legacy);
    // Splits are read with the current keys even next to a legacy mapping, since the legacy layout
    // has none of its own.
    s_read_elements(mapping, splits, true, false);
    omb_json_node_destroy(json);
    return mapping;
}

// Common end of both loaders. It owns `tree` from the call on; a null tree means the parse failed.
// `function` and `source` serve only the log lines, and `is_file` chooses whether `source` is
// described as a path or as the JSON text.
static omb_mapping_t *s_load_mapping(omb_json_node_t *tree, const char *function,
                                     const char *source, bool is_file)
{
    if (!tree) {
        if (is_file)
            omb_log(OMB_LOG_ERROR, function, "could not parse JSON file '%s'", source);
        else
            omb_log(OMB_LOG_ERROR, function, "could not parse JSON string : '%s'", source);
        return nullptr;
    }
    if (tree->type != OMB_JSON_MAP) {
        omb_json_node_destroy(&tree);
        if (is_file)
            omb_log(OMB_LOG_ERROR, function, "parsed JSON at '%s' is not a map", source);
        else
            omb_log(OMB_LOG_ERROR, function, "parsed JSON is not a map : '%s'", source);
        return nullptr;
    }
    return parser_parse_mapping_from_node(&tree);
}

// Returns null when the text does not parse, is not a map or holds no mapping; otherwise the
// caller owns the result.
omb_mapping_t *parser_load_mapping(const char *json_str)
{
    omb_REQUIRE(json_str);
    return s_load_mapping(omb_json_node_parse_from_str(json_str), "parser_load_mapping", json_str,
                          false);
}

omb_mapping_t *parser_load_mapping_from_path(const char *path)
{
    omb_REQUIRE(path);
    // The parse result goes straight in without a check, because s_load_mapping handles a null
    // tree and logs the path.
    return s_load_mapping(omb_json_node_parse_from_file(path), "parser_load_mapping_from_path",
                          path, true);
}
