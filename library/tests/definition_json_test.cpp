// Definition and mapping documents: forms, round trips, cleaning and refusals.
#include "omb_test_support.h"

#include <string>

namespace {

// Fixture for the definition tests. Each test gets its own agent named "holder", so a definition
// loaded by one test cannot influence another.
class DefinitionJson : public FreshContext {
protected:
    void SetUp() override
    {
        // The base set-up runs before the agent exists and the base tear-down runs after it is
        // destroyed, so the agent's whole life lies inside that of the base fixture. Keep this
        // nesting when adding members.
        FreshContext::SetUp();
        agent = ombagent_new("holder", false);
    }
    void TearDown() override
    {
        ombagent_destroy(&agent);
        FreshContext::TearDown();
    }
    // Takes a pointer to member so that one helper can read the current text and both legacy texts
    // of the definition. The text is copied while the lock is held, so the result stays usable
    // after a later load replaces the agent's own string.
    std::string exported(char *omb_definition_t::*form)
    {
        model_read_write_lock(__func__, __LINE__);
        // A form that has not been produced is a null pointer, and building a std::string from
        // null is undefined, so it is turned into an empty string here.
        std::string text = agent->definition->*form ? agent->definition->*form : "";
        model_read_write_unlock(__func__, __LINE__);
        return text;
    }
    ombagent_t *agent = nullptr;
};

// Sample shared by several tests. It mixes the value types, the min, max, range and regular
// expression constraints, and services with no arguments or replies, with both, and with an empty
// reply list. LegacyForms relies on its counts (three inputs, one attribute, three services) and
// CurrentFormRoundTrip on its texts, so change them together.
const char *const kFullDefinition = R"({
  "definition": {
    "name": "full", "class": "Full", "package": "p/q", "family": "fam",
    "description": "all kinds", "version": "2.0",
    "inputs": [
      {"name": "i", "type": "INTEGER", "constraint": "min 3", "description": "an int"},
      {"name": "d", "type": "DOUBLE", "constraint": "[1.5, 2]"},
      {"name": "s", "type": "STRING", "constraint": "~ ^a+$", "detailed_type": "letters",
       "specification": "only a"}
    ],
    "outputs": [{"name": "b", "type": "BOOL"}, {"name": "imp", "type": "IMPULSION"},
                {"name": "raw", "type": "DATA"}, {"name": "u", "type": "UNKNOWN"}],
    "attributes": [{"name": "gain", "type": "DOUBLE", "constraint": "max -0.5"}],
    "services": [
      {"name": "bare"},
      {"name": "full", "description": "does things",
       "arguments": [{"name": "x", "type": "INTEGER", "description": "first"},
                     {"name": "y", "type": "DATA"}],
       "replies": [{"name": "done", "description": "answer",
                    "arguments": [{"name": "ok", "type": "BOOL", "description": "status"}]}]},
      {"name": "no_replies", "replies": []}
    ]
  }
})";

// The first export is not compared with the source document, because writing normalises it: the
// range [1.5, 2] comes back as [1.500000, 2.000000]. The stable property is that an export, once
// loaded, produces itself again.
TEST_F(DefinitionJson, CurrentFormRoundTrip)
{
    ASSERT_EQ(ombagent_definition_load_str(agent, kFullDefinition), OMB_SUCCESS);
    std::string first = exported(&omb_definition_t::json);
    // Constraint numbers are printed according to the IO's type: the integer bound stays "min 3",
    // while the double bound -0.5 gains six decimals.
    for (const char *piece : {"\"constraint\": \"min 3\"",
                              "\"constraint\": \"[1.500000, 2.000000]\"",
                              "\"constraint\": \"~ ^a+$\"", "\"constraint\": \"max -0.500000\"",
                              "\"detailed_type\": \"letters\"", "\"specification\": \"only a\"",
                              "\"attributes\"", "\"description\": \"first\"",
                              "\"description\": \"status\"", "\"type\": \"UNKNOWN\""})
        EXPECT_NE(first.find(piece), std::string::npos) << piece;
    // "bare" has no arguments key and an empty reply list.
    size_t bare = first.find("\"name\": \"bare\"");
    // The search starts at "bare" because the definition itself is also named "full" and appears
    // earlier in the text. A search from the beginning would find that one, and next - bare would
    // wrap around as an unsigned value.
    size_t next = first.find("\"name\": \"full\"", bare);
    std::string bare_entry = first.substr(bare, next - bare);
    EXPECT_EQ(bare_entry.find("arguments"), std::string::npos);
    EXPECT_NE(bare_entry.find("\"replies\": ["), std::string::npos);

    // Loading the export gives the same export again.
    ASSERT_EQ(ombagent_definition_load_str(agent, first.c_str()), OMB_SUCCESS);
    EXPECT_EQ(exported(&omb_definition_t::json), first);
    // The getter hands out a string that the caller must free.
    char *name = ombagent_name(agent);
    EXPECT_STREQ(name, "full");
    free(name);
    // Loading renames the agent from "holder" to the name in the document, and the channel name
    // follows it as the name plus "-OMB".
    EXPECT_STREQ(agent->omb_channel, "full-OMB");
}

// Checks what each legacy form keeps and drops, then feeds both back to the reader. The v4 text
// writes attributes as "parameters" and drops argument descriptions but keeps those of replies.
// The v3 text also writes services as "calls" and loses class, package, constraints, detailed
// types and IO descriptions.
TEST_F(DefinitionJson, LegacyForms)
{
    ASSERT_EQ(ombagent_definition_load_str(agent, kFullDefinition), OMB_SUCCESS);
    std::string v4 = exported(&omb_definition_t::json_legacy_v4);
    std::string v3 = exported(&omb_definition_t::json_legacy_v3);
    struct Case {
        // Points at v4 or v3 themselves, so the address also tells the failure message which form
        // was searched.
        const std::string *text;
        const char *piece;
        bool present;
    } cases[] = {
        {&v4, "\"parameters\"", true},         {&v4, "\"attributes\"", false},
        {&v4, "\"class\": \"Full\"", true},    {&v4, "\"description\": \"first\"", false},
        {&v4, "\"description\": \"status\"", false}, {&v4, "\"description\": \"answer\"", true},
        {&v4, "\"constraint\"", true},         {&v4, "\"services\"", true},
        {&v3, "\"parameters\"", true},         {&v3, "\"calls\"", true},
        {&v3, "\"services\"", false},          {&v3, "\"class\"", false},
        {&v3, "\"package\"", false},           {&v3, "\"constraint\"", false},
        {&v3, "\"detailed_type\"", false},     {&v3, "\"description\": \"an int\"", false},
        {&v3, "\"description\": \"answer\"", true}, {&v3, "\"family\": \"fam\"", true},
    };
    // Comparing the search result with the expected flag lets one check cover both pieces that
    // must appear and pieces that must not.
    for (const Case &c : cases)
        EXPECT_EQ(c.text->find(c.piece) != std::string::npos, c.present)
            << (c.text == &v4 ? "v4 " : "v3 ") << c.piece;

    // Both legacy forms read back into the same IOs and services.
    for (const std::string *legacy : {&v4, &v3}) {
        // A separate agent is used because the fixture's agent already holds the full definition,
        // which would satisfy the counts below even if the legacy text had been read badly.
        ombagent_t *other = ombagent_new("other", false);
        ASSERT_EQ(ombagent_definition_load_str(other, legacy->c_str()), OMB_SUCCESS);
        EXPECT_EQ(zlist_size(other->definition->inputs_names), 3u);
        // The single attribute is "gain", which arrives through the "parameters" key in both
        // forms.
        EXPECT_EQ(zlist_size(other->definition->attributes_names), 1u);
        EXPECT_EQ(zlist_size(other->definition->services_names), 3u);
        auto *full = static_cast<omb_service_t *>(zhash_lookup(other->definition->services_table, "full"));
        ASSERT_NE(full, nullptr);
        ASSERT_NE(full->arguments, nullptr);
        // The head of the argument list is x, the INTEGER one. Finding it first shows that the
        // order of arguments survives, since y is DATA.
        EXPECT_EQ(full->arguments->type, OMB_INTEGER_T);
        EXPECT_EQ(zlist_size(full->replies_names), 1u);
        ombagent_destroy(&other);
    }
}

// Faults inside a definition cost only the faulty part: each document here still loads with
// OMB_SUCCESS. All cases use the same agent, so each load must also replace what the previous one
// left.
TEST_F(DefinitionJson, ReaderCleansAndSkips)
{
    struct Case {
        const char *label;
        // Documents are raw strings, so \t in one is a JSON escape for the parser to decode,
        // whereas \t in the log column is already a tab character.
        const char *document;
        // Null means that the case makes no claim about the log.
        const char *log;
        const char *check_name; // an input that must exist afterwards, or none
    } cases[] = {
        {"control characters in the agent name",
         R"({"definition": {"name": "a\tb\nc"}})",
         "definition name 'a\tb\nc' has been changed to 'abc'", nullptr},
        {"duplicate inputs",
         R"({"definition": {"name": "n", "inputs": [{"name": "x", "type": "INTEGER"},
             {"name": "x", "type": "STRING"}]}})",
         "input with name 'x' already exists : ignoring new one", "x"},
        {"inputs not an array", R"({"definition": {"name": "n", "inputs": {"a": 1}}})",
         "inputs are not an array : ignoring", nullptr},
        {"lower-case type", R"({"definition": {"name": "n", "inputs": [{"name": "l", "type": "integer"}]}})",
         "unknown value type \"integer\" to convert, returned OMB_UNKNOWN_T", "l"},
        {"max on a string", R"({"definition": {"name": "n", "inputs": [{"name": "s", "type": "STRING", "constraint": "max 3"}]}})",
         "max constraint is allowed on integer and double IOPs only", "s"},
        {"bad regexp", R"({"definition": {"name": "n", "inputs": [{"name": "r", "type": "STRING", "constraint": "~ (("}]}})",
         "regular expression '((' is invalid", "r"},
        {"entries that are not maps or have no name",
         R"({"definition": {"name": "n", "inputs": [3, "x", {"type": "BOOL"}, {"name": 4}, {"name": "ok"}]}})",
         nullptr, "ok"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each case keeps a message logged by an earlier document from
        // satisfying a later check.
        ConsoleCapture capture;
        EXPECT_EQ(ombagent_definition_load_str(agent, c.document), OMB_SUCCESS);
        std::string text = capture.all();
        if (c.log) {
            EXPECT_NE(text.find(c.log), std::string::npos) << text;
        }
        if (c.check_name) {
            model_read_write_lock(__func__, __LINE__);
            omb_io_t *io = model_find_io_by_name(agent, c.check_name, OMB_INPUT_T);
            model_read_write_unlock(__func__, __LINE__);
            ASSERT_NE(io, nullptr);
            // A constraint that cannot apply, such as "max 3" on a STRING or the broken pattern
            // "((", is dropped while its input is kept without one.
            EXPECT_EQ(io->constraint, nullptr);
            // Exactly one input must remain. In the last case five entries are given: a number, a
            // string, a map without a name, a map whose name is 4, and "ok"; only "ok" survives.
            // In the duplicate case two entries become one.
            EXPECT_EQ(zhash_size(agent->definition->inputs_table), 1u);
        }
    }
    omb_io_t *x = nullptr;
    // The duplicate document is loaded again because later cases have replaced it, and the loop
    // checked only that "x" exists, not which of the two definitions won.
    ASSERT_EQ(ombagent_definition_load_str(agent, R"({"definition": {"name": "n", "inputs": [{"name": "x", "type": "INTEGER"}, {"name": "x", "type": "STRING"}]}})"), OMB_SUCCESS);
    x = model_find_io_by_name(agent, "x", OMB_INPUT_T);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->value_type, OMB_INTEGER_T); // the first one is kept
}

// The reader accepts "parameters" for attributes and "calls" for services, but only as a fallback
// when the newer key is missing.
TEST_F(DefinitionJson, OlderKeysOnlyWhenNewerAreAbsent)
{
    ASSERT_EQ(ombagent_definition_load_str(agent, R"({"definition": {"name": "n",
        "parameters": [{"name": "p", "type": "INTEGER"}], "calls": [{"name": "c"}]}})"),
              OMB_SUCCESS);
    EXPECT_NE(zhash_lookup(agent->definition->attributes_table, "p"), nullptr);
    EXPECT_NE(zhash_lookup(agent->definition->services_table, "c"), nullptr);
    // The presence of the newer key decides, not its content: "services" is an empty array here,
    // yet "calls" is still ignored and no service is created.
    ASSERT_EQ(ombagent_definition_load_str(agent, R"({"definition": {"name": "n",
        "attributes": [{"name": "a", "type": "INTEGER", "value": 12}],
        "parameters": [{"name": "p", "type": "INTEGER"}],
        "services": [], "calls": [{"name": "c"}]}})"),
              OMB_SUCCESS);
    EXPECT_EQ(zhash_lookup(agent->definition->attributes_table, "p"), nullptr);
    auto *a = static_cast<omb_io_t *>(zhash_lookup(agent->definition->attributes_table, "a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value.i, 0); // values are not part of a definition
    EXPECT_EQ(zhash_size(agent->definition->services_table), 0u);
}

// A refused document must leave no trace. The export taken after each failure is compared with the
// one from before, so a reader that cleared or partly filled the agent's definition before finding
// the error would fail here.
TEST_F(DefinitionJson, BadDocumentsKeepThePreviousDefinition)
{
    ASSERT_EQ(ombagent_definition_load_str(agent, kFullDefinition), OMB_SUCCESS);
    const std::string before = exported(&omb_definition_t::json);
    // The brackets balance, so no syntax error stops the parser early. Nesting this deep would
    // exhaust the stack of a parser that recurses once per level without a limit; an ordinary
    // failure is expected instead.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string deep_map;
    for (int i = 0; i < 50000; ++i)
        deep_map += "{\"definition\":";
    // The same depth built from maps: 50000 opening pieces, the innermost value 1, then 50000
    // closing braces. It begins with the "definition" key the reader looks for, unlike the array
    // version.
    deep_map += "1" + std::string(50000, '}');
    // The cases go from text that is not JSON, through valid JSON without a usable "definition"
    // map, to definitions whose name is missing or not a string. The bytes ff and fe can never
    // occur in UTF-8.
    const std::string cases[] = {
        "",
        "not json",
        "{\"definition\": {\"name\": \"unterminated",
        "[1, 2]",
        "{}",
        "{\"definition\": 3}",
        "{\"definition\": {}}",
        "{\"definition\": {\"name\": 12}}",
        "{\"definition\": {\"name\": null}}",
        "{\"definition\": {\"name\": \"bad \xff\xfe utf8\"}}",
        deep,
        deep_map,
    };
    for (const std::string &doc : cases) {
        // Only the first 40 characters label the case, since the bracket document alone is 200000
        // characters long.
        SCOPED_TRACE(doc.substr(0, 40));
        ConsoleCapture capture;
        EXPECT_EQ(ombagent_definition_load_str(agent, doc.c_str()), OMB_FAILURE);
        EXPECT_NE(capture.all().find("json string caused an error and was ignored"),
                  std::string::npos);
        EXPECT_EQ(exported(&omb_definition_t::json), before);
    }
}

// Loading from a file records its path in the agent, but only when the load succeeds: the last
// check shows that the failed loads left the earlier path in place.
TEST_F(DefinitionJson, Files)
{
    TemporaryHome home;
    std::string path = home.path() + "/agent.json";
    FILE *f = fopen(path.c_str(), "w");
    fputs(kFullDefinition, f);
    // Closing flushes the buffered text to disk, which must happen before the library opens the
    // file.
    fclose(f);
    ASSERT_EQ(ombagent_definition_load_file(agent, path.c_str()), OMB_SUCCESS);
    EXPECT_STREQ(agent->definition_path, path.c_str());

    ConsoleCapture capture;
    std::string missing = home.path() + "/none.json";
    EXPECT_EQ(ombagent_definition_load_file(agent, missing.c_str()), OMB_FAILURE);
    // A directory stands for a path that exists but cannot be read as a document.
    EXPECT_EQ(ombagent_definition_load_file(agent, home.path().c_str()), OMB_FAILURE);
    std::string text = capture.all();
    // One failed load logs twice, once for the parsing of the file and once for the load that gave
    // up; both messages carry the path.
    EXPECT_NE(text.find("could not parse JSON file '" + missing + "'"), std::string::npos);
    EXPECT_NE(text.find("json file content at '" + missing + "' caused an error and was ignored"),
              std::string::npos);
    EXPECT_STREQ(agent->definition_path, path.c_str());
}

// Covers the accepted layouts of a mapping document. No agent is needed: the parser returns a
// mapping on its own, which the test owns and must free.
TEST(MappingJson, Readers)
{
    struct Case {
        const char *label;
        const char *document;
        // False means a null result. That happens when no known key is present, as in {"other":
        // 1}; a known key with a wrong value, as in {"mappings": 3}, still gives a mapping, only
        // an empty one.
        bool parsed;
        size_t mappings;
        size_t splits;
    } cases[] = {
        {"current", R"({"mappings": [{"fromInput": "i", "toAgent": "a", "toOutput": "o"}],
                        "splits": [{"fromInput": "i", "toAgent": "a", "toOutput": "o"}]})",
         true, 1, 1},
        {"only splits", R"({"splits": [{"fromInput": "i", "toAgent": "a", "toOutput": "o"}]})",
         true, 0, 1},
        {"nothing", R"({"other": 1})", false, 0, 0},
        {"legacy", R"({"mapping": {"mapping_out": [{"input_name": "i", "agent_name": "a",
                        "output_name": "o"}, {"input_name": "j"}]}})",
         true, 1, 0},
        {"duplicates", R"({"mappings": [{"fromInput": "i", "toAgent": "a", "toOutput": "o"},
                           {"fromInput": "i", "toAgent": "a", "toOutput": "o"}]})",
         true, 1, 0},
        {"not an array", R"({"mappings": 3})", true, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        omb_mapping_t *mapping = parser_load_mapping(c.document);
        ASSERT_EQ(mapping != nullptr, c.parsed);
        if (!mapping)
            continue;
        // Incomplete and repeated entries are not counted: the legacy case lists two entries, but
        // the one with only an input name is dropped, and the two identical entries of the
        // duplicates case become one.
        EXPECT_EQ(zlist_size(mapping->map_elements), c.mappings);
        EXPECT_EQ(zlist_size(mapping->split_elements), c.splits);
        mapping_free_mapping(&mapping);
    }
    // There is no fixture here to tear anything down, so the test clears the library's context
    // itself.
    omb_clear_context();
}

TEST(MappingJson, RoundTripAndIdentifiers)
{
    omb_mapping_t *mapping = parser_load_mapping(
        R"({"mappings": [{"fromInput": "in", "toAgent": "ag", "toOutput": "out"}],
            "splits": [{"fromInput": "in2", "toAgent": "ag", "toOutput": "out"}]})");
    ASSERT_NE(mapping, nullptr);
    auto *element = static_cast<omb_mapping_element_t *>(zlist_first(mapping->map_elements));
    // The identifier is the hash of input, agent and output names joined by dots, so it depends on
    // the names alone and not on position or load order.
    EXPECT_EQ(element->id, mapping_djb2_hash("in.ag.out"));
    // djb2 over "a": 5381 * 33 + 97
    EXPECT_EQ(mapping_djb2_hash("a"), 177670u);
    // Refreshes the json and json_legacy texts of the mapping, which are read below.
    mapping_update_json(mapping);
    omb_mapping_t *again = parser_load_mapping(mapping->json);
    ASSERT_NE(again, nullptr);
    // The reloaded element gets the same identifier because it is computed again from the same
    // names. The element pointer belongs to the first mapping, which therefore has to stay alive
    // until this comparison.
    EXPECT_EQ(static_cast<omb_mapping_element_t *>(zlist_first(again->map_elements))->id, element->id);
    EXPECT_EQ(zlist_size(again->split_elements), 1u);
    EXPECT_NE(std::string(mapping->json_legacy).find("\"input_name\": \"in\""), std::string::npos);
    // The legacy text carries mappings only, so the split from "in2" must not show up in it.
    EXPECT_EQ(std::string(mapping->json_legacy).find("in2"), std::string::npos);
    mapping_free_mapping(&again);
    mapping_free_mapping(&mapping);
    omb_clear_context();
}

} // namespace
