// Mapping documents through an agent: loads from text and file, comparison, round trips in the
// current and legacy forms, and malformed documents.
#include "omb_test_support.h"

#include <string>
#include <vector>

namespace {

// The reference document: two elements in the order i1, i2 and no splits. Most rows of the
// equality table vary it in a single respect, and the file test writes it out as a document that
// must load.
const char *const kTwoElements = R"({"mappings": [
    {"fromInput": "i1", "toAgent": "a", "toOutput": "o1"},
    {"fromInput": "i2", "toAgent": "a", "toOutput": "o2"}], "splits": []})";

// Gives the tests one agent and the text of its current mapping. The tests take that text before a
// load and compare it afterwards, which shows in one step that a refused or needless load changed
// neither the elements nor their order.
class MappingDocuments : public OneAgent {
protected:
    std::string json() { return mapping_json(); }
};

// This test needs no agent, because mapping_is_equal takes two document texts and does the parsing
// itself.
TEST(MappingEquality, Table)
{
    // Besides the order, this document differs by having no "splits" key at all. It must equal the
    // one with an empty list, so missing and empty splits count as the same.
    const char *reordered = R"({"mappings": [
        {"fromInput": "i2", "toAgent": "a", "toOutput": "o2"},
        {"fromInput": "i1", "toAgent": "a", "toOutput": "o1"}]})";
    const char *legacy = R"({"mapping": {"mapping_out": [
        {"input_name": "i1", "agent_name": "a", "output_name": "o1"},
        {"input_name": "i2", "agent_name": "a", "output_name": "o2"}]}})";
    // The split has the same names as the first mapping. The documents must still differ, so
    // splits are compared as a list of their own.
    const char *with_split = R"({"mappings": [
        {"fromInput": "i1", "toAgent": "a", "toOutput": "o1"},
        {"fromInput": "i2", "toAgent": "a", "toOutput": "o2"}],
        "splits": [{"fromInput": "i1", "toAgent": "a", "toOutput": "o1"}]})";
    const char *one = R"({"mappings": [{"fromInput": "i1", "toAgent": "a", "toOutput": "o1"}]})";
    // The id is a hash that multiplies by 33 and adds the next byte. "Aa" gives 65 * 33 + 97 =
    // 2242 and "B@" gives 66 * 33 + 64 = 2242, and the same text follows both, so the ids are
    // equal though the names are not.
    const char *collision_a = R"({"mappings": [{"fromInput": "Aa", "toAgent": "g", "toOutput": "o"}]})";
    const char *collision_b = R"({"mappings": [{"fromInput": "B@", "toAgent": "g", "toOutput": "o"}]})";
    struct Case {
        const char *label;
        const char *first;
        const char *second;
        // A text that cannot be parsed counts like a missing one: two of them are equal, whatever
        // they contain, and one against a readable document is not.
        bool equal;
    } cases[] = {
        {"both missing", nullptr, nullptr, true},
        {"one missing", kTwoElements, nullptr, false},
        {"other missing", nullptr, kTwoElements, false},
        {"both unparsable", "{", "nope", true},
        {"one unparsable", kTwoElements, "{", false},
        {"itself", kTwoElements, kTwoElements, true},
        {"other order", kTwoElements, reordered, true},
        {"legacy form", kTwoElements, legacy, true},
        {"one split more", kTwoElements, with_split, false},
        {"one element less", kTwoElements, one, false},
        {"one element more", one, kTwoElements, false},
        {"ids compared, not names", collision_a, collision_b, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mapping_is_equal(c.first, c.second), c.equal) << c.label;
}

TEST_F(MappingDocuments, LoadFromText)
{
    ASSERT_EQ(ombagent_mapping_load_str(agent, kTwoElements), OMB_SUCCESS);
    EXPECT_EQ(ombagent_mapping_count(agent), 2u);
    // Taken after the first load, as the state that the reordered document below must leave
    // untouched.
    const std::string loaded = json();

    // The same elements in another order: nothing to do.
    agent->network_need_to_send_mapping_update = false;
    {
        ConsoleCapture capture;
        // The call reports success although it changes nothing, so callers cannot tell from the
        // result whether the mapping was replaced. The log line and the update flag are what show
        // it.
        EXPECT_EQ(ombagent_mapping_load_str(agent, R"({"mappings": [
            {"fromInput": "i2", "toAgent": "a", "toOutput": "o2"},
            {"fromInput": "i1", "toAgent": "a", "toOutput": "o1"}]})"),
                  OMB_SUCCESS);
        EXPECT_NE(capture.all().find("new mapping is the same as the current one : nothing to do"),
                  std::string::npos);
    }
    // The export still lists i1 before i2. Had the document been applied, its own order, i2 first,
    // would show here.
    EXPECT_EQ(json(), loaded);
    EXPECT_FALSE(agent->network_need_to_send_mapping_update);

    // A legacy document replaces the mapping, and the agent writes it in both forms.
    ASSERT_EQ(ombagent_mapping_load_str(agent, R"({"mapping": {"mapping_out": [
        {"input_name": "x", "agent_name": "y", "output_name": "z"}]}})"),
              OMB_SUCCESS);
    // The layout is pinned to the character, including the four-space indent and the empty line
    // inside an empty "splits" list. The elements i1 and i2 are gone, so a load replaces the
    // mapping and does not add to it.
    EXPECT_EQ(json(), "{\n"
                      "    \"mappings\": [\n"
                      "        {\n"
                      "            \"fromInput\": \"x\",\n"
                      "            \"toAgent\": \"y\",\n"
                      "            \"toOutput\": \"z\"\n"
                      "        }\n"
                      "    ],\n"
                      "    \"splits\": [\n\n    ]\n"
                      "}\n");
    // The legacy text is kept beside the current one and holds the same element under the older
    // keys. It has no place for splits.
    EXPECT_EQ(std::string(agent->mapping->json_legacy), "{\n"
                                                        "    \"mapping\": {\n"
                                                        "        \"mapping_out\": [\n"
                                                        "            {\n"
                                                        "                \"input_name\": \"x\",\n"
                                                        "                \"agent_name\": \"y\",\n"
                                                        "                \"output_name\": \"z\"\n"
                                                        "            }\n"
                                                        "        ]\n"
                                                        "    }\n"
                                                        "}\n");
}

// Which containers and keys a document is read from.
TEST_F(MappingDocuments, ContainersAndKeys)
{
    // The first row has two splits, but the one with legacy keys is skipped, which leaves 1 and 1.
    // In the second, an empty "mappings" list is enough to hide the legacy container, so the
    // result is 0 and 0. In the last, a split and a mapping share all names and both are kept.
    struct Case {
        const char *label;
        const char *document;
        size_t mappings, splits;
    } cases[] = {
        {"legacy with splits in the current keys", R"({"mapping": {"mapping_out": [
            {"input_name": "i", "agent_name": "a", "output_name": "o"}]},
            "splits": [{"fromInput": "s", "toAgent": "a", "toOutput": "o"},
                       {"input_name": "t", "agent_name": "a", "output_name": "o"}]})", 1, 1},
        {"current keys win over the legacy container", R"({"mappings": [],
            "mapping": {"mapping_out": [{"input_name": "i", "agent_name": "a", "output_name": "o"}]}})",
         0, 0},
        {"legacy keys ignored in the current container", R"({"mappings": [
            {"input_name": "i", "agent_name": "a", "output_name": "o"}]})", 0, 0},
        {"a split and a mapping with the same names", R"({
            "mappings": [{"fromInput": "i", "toAgent": "a", "toOutput": "o"}],
            "splits": [{"fromInput": "i", "toAgent": "a", "toOutput": "o"}]})", 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // This extra element makes a result of 0 meaningful: it shows that the document was
        // applied and emptied the mapping, not that the load was passed over.
        ombagent_mapping_add(agent, "before", "a", "o");
        ASSERT_EQ(ombagent_mapping_load_str(agent, c.document), OMB_SUCCESS);
        EXPECT_EQ(ombagent_mapping_count(agent), c.mappings);
        EXPECT_EQ(zlist_size(agent->mapping->split_elements), c.splits);
    }
    // These lines look at what the last row left behind, so that row has to stay last. Its split
    // and its mapping have the same three names and must therefore have the same id.
    auto *split = static_cast<omb_split_element_t *>(zlist_first(agent->mapping->split_elements));
    auto *element = static_cast<omb_mapping_element_t *>(zlist_first(agent->mapping->map_elements));
    EXPECT_EQ(split->id, element->id);
}

// Round trips: what an agent writes, another reads with the same ids, in both forms; the
// legacy form carries no splits.
TEST_F(MappingDocuments, RoundTrips)
{
    // The dot and the space check that names come back unchanged. The id of this element is taken
    // over "in.put.some agent.out".
    ombagent_mapping_add(agent, "in.put", "some agent", "out");
    ombagent_mapping_add(agent, "i2", "b", "o");
    // The split is put straight into the list, so nothing else fills in its id or refreshes the
    // exports. The lambda sets the id from the same three names, and mapping_update_json has to
    // follow.
    zlist_append(agent->mapping->split_elements, [] {
        omb_split_element_t *s = mapping_create_split_element("s", "b", "o");
        s->id = mapping_element_id("s", "b", "o");
        return s;
    }());
    // Without this call the exported texts would still describe the mapping before the split was
    // appended, and the reader would never see it.
    mapping_update_json(agent->mapping);

    ombagent_t *reader = ombagent_new("reader", false);
    ASSERT_EQ(ombagent_mapping_load_str(reader, agent->mapping->json), OMB_SUCCESS);
    EXPECT_TRUE(mapping_have_same_elements(reader->mapping, agent->mapping));
    // The text is compared after the elements because it also fixes their order and layout, which
    // the comparison by elements does not promise.
    EXPECT_EQ(std::string(reader->mapping->json), agent->mapping->json);

    // The legacy text lacks the split, so it differs from what the reader holds and is really
    // loaded. The reader keeps its two mappings and loses the split.
    ASSERT_EQ(ombagent_mapping_load_str(reader, agent->mapping->json_legacy), OMB_SUCCESS);
    EXPECT_EQ(ombagent_mapping_count(reader), 2u);
    EXPECT_EQ(zlist_size(reader->mapping->split_elements), 0u);
    auto *first = static_cast<omb_mapping_element_t *>(zlist_first(reader->mapping->map_elements));
    // The documents carry names and no ids, so the reader has worked this id out again from the
    // names.
    EXPECT_EQ(first->id, mapping_element_id("in.put", "some agent", "out"));
    EXPECT_STREQ(first->to_agent, "some agent");
    ombagent_destroy(&reader);
}

// Malformed documents: refused ones leave the mapping as it was; readable ones keep what can be
// read; nothing crashes.
TEST_F(MappingDocuments, MalformedDocuments)
{
    // One hundred thousand arrays inside each other would exhaust the stack of a parser that
    // recurses without a limit. The expected outcome is an ordinary parse error.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // A document is refused when it cannot be parsed, when its root is not a map, or when it has
    // no usable container. Inside an accepted one, unfit entries are skipped one by one: of the
    // eight "entries of every kind" just the last has three string names, so one mapping remains.
    struct Case {
        const char *label;
        std::string text;
        omb_result_t result;
        size_t mappings;
        // A null means that the row expects no particular message. For refused rows the general
        // failure message is checked below in any case.
        const char *log;
    } cases[] = {
        {"empty", "", OMB_FAILURE, 0, "could not parse JSON string"},
        {"truncated", R"({"mappings": [{"fromInput": "i")", OMB_FAILURE, 0, "could not parse JSON string"},
        {"array root", "[]", OMB_FAILURE, 0, "parsed JSON is not a map"},
        {"number root", "3", OMB_FAILURE, 0, "parsed JSON is not a map"},
        {"no container", R"({"other": []})", OMB_FAILURE, 0, nullptr},
        {"legacy not an array", R"({"mapping": {"mapping_out": 5}})", OMB_FAILURE, 0, nullptr},
        {"legacy not a map", R"({"mapping": 5})", OMB_FAILURE, 0, nullptr},
        {"deep nesting", deep, OMB_FAILURE, 0, "could not parse JSON string"},
        {"bad utf-8", "{\"mappings\": [{\"fromInput\": \"\xff\xfe\", \"toAgent\": \"a\", \"toOutput\": \"o\"}]}",
         OMB_FAILURE, 0, "could not parse JSON string"},
        {"mappings not an array", R"({"mappings": {"fromInput": "i"}})", OMB_SUCCESS, 0, nullptr},
        {"entries of every kind", R"({"mappings": [1, "s", null, [], {},
            {"fromInput": 3, "toAgent": "a", "toOutput": "o"},
            {"fromInput": "i", "toAgent": "a"},
            {"fromInput": "i", "toAgent": "a", "toOutput": "o"}]})", OMB_SUCCESS, 1, nullptr},
        {"duplicate elements", R"({"mappings": [{"fromInput": "i", "toAgent": "a", "toOutput": "o"},
            {"fromInput": "i", "toAgent": "a", "toOutput": "o"}]})", OMB_SUCCESS, 1,
         "mapping hash already exists for i->a.o"},
        {"control characters cleaned", "{\"mappings\": [{\"fromInput\": \"i\\tn\", \"toAgent\": \"a\", \"toOutput\": \"o\"}]}",
         OMB_SUCCESS, 1, "mapping input name 'i\tn' has been changed to 'in'"},
        {"overlong name cut", "{\"mappings\": [{\"fromInput\": \"" + std::string(3000, 'x') +
         "\", \"toAgent\": \"a\", \"toOutput\": \"o\"}]}", OMB_SUCCESS, 1, "has been changed to"},
        {"cut between whole characters", "{\"mappings\": [{\"fromInput\": \"" + std::string(1023, 'x') +
         "\xc3\xa9\", \"toAgent\": \"a\", \"toOutput\": \"o\"}]}", OMB_SUCCESS, 1,
         "' has been changed to '"},
        {"only splits", R"({"splits": [{"fromInput": "i", "toAgent": "a", "toOutput": "o"}]})",
         OMB_SUCCESS, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Clearing and adding one known element gives each row the same start. A refused document
        // must leave exactly that element, and an accepted one must replace it.
        ombagent_clear_mappings(agent);
        ombagent_mapping_add(agent, "before", "a", "o");
        const std::string before = json();
        // The flag is lowered after the element was added, because adding raises it.
        agent->network_need_to_send_mapping_update = false;
        // The threshold hides lines below WARN, so the messages expected in the table have to be
        // logged as warnings or errors.
        ConsoleCapture capture(OMB_LOG_WARN);
        EXPECT_EQ(ombagent_mapping_load_str(agent, c.text.c_str()), c.result);
        std::string log = capture.all();
        if (c.log) {
            // Rows with names of thousands of characters log them in full, so the text shown on a
            // failure is limited to its first 2000.
            EXPECT_NE(log.find(c.log), std::string::npos) << log.substr(0, 2000);
        }
        if (c.result == OMB_FAILURE) {
            EXPECT_NE(log.find("mapping could not be loaded from json string"), std::string::npos);
            EXPECT_EQ(json(), before);
            EXPECT_FALSE(agent->network_need_to_send_mapping_update);
        } else {
            EXPECT_EQ(ombagent_mapping_count(agent), c.mappings);
            // Raised even when no mapping was read, because the element "before" is gone and peers
            // have to learn of it.
            EXPECT_TRUE(agent->network_need_to_send_mapping_update);
            // What was read is written again whole.
            omb_mapping_t *again = parser_load_mapping(agent->mapping->json);
            ASSERT_NE(again, nullptr);
            // This also guards the cutting of names. 1023 letters and a two-byte character make
            // 1025 bytes, one over the limit of 1024. A cut at 1024 would leave half a character,
            // and the export would then be refused as bad UTF-8.
            EXPECT_TRUE(mapping_have_same_elements(again, agent->mapping));
            // The second mapping was parsed for this check and does not belong to the agent, so it
            // is freed here.
            mapping_free_mapping(&again);
        }
    }
    // The list still holds the split of the "only splits" row, which must stay last in the table.
    // It shows that a document without a "mappings" key is accepted and that its split gets the
    // usual id.
    auto *element = static_cast<omb_mapping_element_t *>(zlist_first(agent->mapping->split_elements));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->id, mapping_element_id("i", "a", "o"));
}

// Documents from peers can be large: every element is read, and the same document loads again.
// How the time grows with the size is measured by ombbench_documents, not here.
TEST_F(MappingDocuments, LargeDocument)
{
    // The names run from i0 to i99999. Comparing each element of one list with each of the other
    // would take up to 10,000,000,000 steps on the second load.
    const size_t n = 100000;
    std::string doc = "{\"mappings\": [";
    // The comma goes in front of all entries but the first, which keeps the document valid without
    // trimming it at the end.
    for (size_t i = 0; i < n; ++i)
        doc += (i ? ",{\"fromInput\": \"i" : "{\"fromInput\": \"i") + std::to_string(i)
               + "\", \"toAgent\": \"a\", \"toOutput\": \"o\"}";
    doc += "]}";
    ASSERT_EQ(ombagent_mapping_load_str(agent, doc.c_str()), OMB_SUCCESS);
    EXPECT_EQ(ombagent_mapping_load_str(agent, doc.c_str()), OMB_SUCCESS); // same: compared
    // The exact count shows that no entry was dropped and that none was taken for a duplicate of
    // another.
    EXPECT_EQ(ombagent_mapping_count(agent), n);
}

TEST_F(MappingDocuments, LoadFromFile)
{
    TemporaryHome home;
    ombagent_mapping_add(agent, "keep", "a", "o");
    // This path is never opened. It is a marker that shows whether a refused load has overwritten
    // the agent's own path.
    ombagent_mapping_set_path(agent, "/kept/path.json");
    const std::string before = json();
    struct Case {
        const char *label;
        std::string path;
        // The folder row has no content either: its path exists but cannot be read as a document.
        const char *content; // none: no file is written
    } refused[] = {
        {"missing file", home.path() + "/missing.json", nullptr},
        {"folder", home.path(), nullptr},
        {"not JSON", home.path() + "/text.json", "mappings: none"},
        {"not a map", home.path() + "/array.json", "[1, 2]"},
        {"no container", home.path() + "/empty.json", "{}"},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.label);
        if (c.content) {
            FILE *f = fopen(c.path.c_str(), "w");
            fputs(c.content, f);
            fclose(f);
        }
        ConsoleCapture capture;
        EXPECT_EQ(ombagent_mapping_load_file(agent, c.path.c_str()), OMB_FAILURE);
        // The log names the path that was tried, so the five kinds of failure can be told apart by
        // file even though they share one result.
        EXPECT_NE(capture.all().find("mapping could not be loaded from path '" + c.path + "'"),
                  std::string::npos);
        EXPECT_EQ(json(), before);
        // The path changes only with a successful load. Otherwise the next save would go to the
        // file that had just been refused.
        EXPECT_STREQ(agent->mapping_path, "/kept/path.json");
    }

    // A file is loaded without comparison and becomes the mapping path.
    std::string path = home.path() + "/good.json";
    FILE *f = fopen(path.c_str(), "w");
    fputs(kTwoElements, f);
    fclose(f);
    EXPECT_EQ(ombagent_mapping_load_file(agent, path.c_str()), OMB_SUCCESS);
    EXPECT_EQ(ombagent_mapping_count(agent), 2u);
    EXPECT_STREQ(agent->mapping_path, path.c_str());
    agent->network_need_to_send_mapping_update = false;
    // Loading the same file again raises the flag, where loading the same text again does not. A
    // caller that reloads a file therefore always asks for an update to be sent.
    EXPECT_EQ(ombagent_mapping_load_file(agent, path.c_str()), OMB_SUCCESS);
    EXPECT_TRUE(agent->network_need_to_send_mapping_update);
}

} // namespace
