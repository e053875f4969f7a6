// Mappings of an agent: element ids, adding, removing, clearing, paths, saving and the flags
// that tell the network what changed.
#include "omb_test_support.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Shortens the calls in the tables below and gives back the full 64-bit value.
uint64_t hash(const char *text)
{
    return mapping_djb2_hash(text);
}

// Gives the tests one agent and two views of its mapping: the exported text and the ids in list
// order. Checking both shows whether the lists and the exports still agree after a change.
class Mappings : public OneAgent {
protected:
    std::string json() { return mapping_json(); }
    // Walks the list with its built-in cursor, which zlist_first resets and zlist_next moves on.
    // The list has one cursor, so this must not be called from inside another walk over the same
    // list. An empty list gives an empty vector.
    std::vector<uint64_t> ids(zlist_t *list)
    {
        std::vector<uint64_t> result;
        for (void *e = zlist_first(list); e; e = zlist_next(list))
            result.push_back(static_cast<omb_mapping_element_t *>(e)->id);
        return result;
    }
};

TEST(MappingIds, Djb2Hash)
{
    // The hash starts at 5381, and for each byte it is multiplied by 33 and the byte is added. "a"
    // gives 5381 * 33 + 97 = 177670. The byte 0xff adds 255 and gives 177828; read as a signed
    // char it would subtract 1 and give 177572. These values must not change, since ids are built
    // from them.
    struct Case {
        const char *text;
        uint64_t expected;
    } cases[] = {
        {"", 5381u},
        {"a", 177670u},
        {"\xff", 177828u}, // bytes are read as unsigned
        {"in.A.out", 7572503651834897u},
        {"the_input.some_agent.some_output", 12691605866982678423u}, // wraps modulo 2^64
    };
    for (const Case &c : cases)
        EXPECT_EQ(hash(c.text), c.expected) << c.text;
}

// The id names the text "input.agent.output": equal texts, and texts that collide, are one element.
TEST_F(Mappings, IdsAndDuplicates)
{
    // The three names are input, agent and output, in that order. "a.b", "c" and "a", "b.c" both
    // join to "a.b.c.out", so they are one element although no agent or input name matches.
    struct Case {
        const char *label;
        const char *first[3];
        const char *second[3];
        bool same_element;
    } cases[] = {
        {"same names", {"in", "A", "out"}, {"in", "A", "out"}, true},
        {"dots give the same text", {"a.b", "c", "out"}, {"a", "b.c", "out"}, true},
        {"hash collision", {"Aa", "ag", "out"}, {"B@", "ag", "out"}, true},
        {"other output", {"in", "A", "out"}, {"in", "A", "out2"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Starting from an empty mapping makes the count 1 for a duplicate and 2 for a new
        // element.
        ombagent_clear_mappings(agent);
        uint64_t first = ombagent_mapping_add(agent, c.first[0], c.first[1], c.first[2]);
        EXPECT_EQ(first, mapping_element_id(c.first[0], c.first[1], c.first[2]));
        std::string text = json();
        ConsoleCapture capture;
        // Adding a duplicate is not a failure: it returns the id of the element already there, so
        // a return value of 0 stays reserved for refusals.
        uint64_t second = ombagent_mapping_add(agent, c.second[0], c.second[1], c.second[2]);
        std::string log = capture.all();
        EXPECT_EQ(second == first, c.same_element);
        EXPECT_EQ(ombagent_mapping_count(agent), c.same_element ? 1u : 2u);
        if (c.same_element) {
            // On a collision the names added first stay and the second names are not stored, so
            // the export is the same text as before.
            EXPECT_EQ(json(), text);
            EXPECT_NE(log.find("already exists and will not be duplicated"), std::string::npos);
        }
    }
    // Once two hashes are equal they stay equal when the same bytes follow, because each step
    // depends on the value so far and the next byte alone. That is why the collision lasts through
    // ".ag.out".
    EXPECT_EQ(hash("Aa.ag.out"), hash("B@.ag.out"));
    // The same number stands in the hash table above for "in.A.out", which ties the id returned by
    // the library to the hash of the joined text.
    EXPECT_EQ(ombagent_mapping_add(agent, "in", "A", "out"), 7572503651834897u);
}

TEST_F(Mappings, AddRefusesInvalidNames)
{
    // The limit is counted in bytes and is inclusive: 1024 passes and 1025 is refused.
    const std::string longest(1024, 'n'), too_long(1025, 'n');
    struct Case {
        const char *label;
        std::string input, agent_name, output;
        // Refusal shows as an id of 0 and an unchanged count. Tabs and line breaks are refused,
        // while spaces, dots and any complete UTF-8 text are allowed. A sequence cut short, such
        // as a lone 0xc3, is not complete.
        bool accepted;
        const char *log;
    } cases[] = {
        {"longest names", longest, longest, longest, true, nullptr},
        {"empty input", "", "a", "o", false, "cannot be empty"},
        {"empty agent", "i", "", "o", false, "cannot be empty"},
        {"empty output", "i", "a", "", false, "cannot be empty"},
        {"input too long", too_long, "a", "o", false, "cannot be longer than 1024"},
        {"agent too long", "i", too_long, "o", false, "cannot be longer than 1024"},
        {"tab", "i\tj", "a", "o", false, "contains invalid characters"},
        {"line feed", "i", "a\nb", "o", false, "contains invalid characters"},
        {"carriage return", "i", "a", "o\r", false, "contains invalid characters"},
        {"spaces and dots", "my input", "the.agent", "out put", true, nullptr},
        {"UTF-8", "entr\xc3\xa9" "e", "\xe6\x97\xa5", "\xf0\x9f\x98\x80", true, nullptr},
        {"not UTF-8", "in\xff", "a", "o", false, "input name is not valid UTF-8"},
        {"cut UTF-8 sequence", "i", "a\xc3", "o", false, "agent name is not valid UTF-8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The accepted rows pile up in the same mapping, so the count is compared with the one
        // taken just before and not with a fixed number.
        size_t before = ombagent_mapping_count(agent);
        ConsoleCapture capture;
        uint64_t id = ombagent_mapping_add(agent, c.input.c_str(), c.agent_name.c_str(),
                                           c.output.c_str());
        std::string log = capture.all();
        EXPECT_EQ(id != 0, c.accepted);
        EXPECT_EQ(ombagent_mapping_count(agent), before + (c.accepted ? 1 : 0));
        if (c.log) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        }
        // The same refusals hold for removal by names.
        if (!c.accepted) {
            // Names are checked before the search, so a name that could never have been added also
            // fails here.
            EXPECT_EQ(ombagent_mapping_remove_with_name(agent, c.input.c_str(),
                                                        c.agent_name.c_str(), c.output.c_str()),
                      OMB_FAILURE);
        }
    }
}

TEST_F(Mappings, SelfMappingWarnsAndAdds)
{
    ConsoleCapture capture;
    // The fixture's agent goes by the name "tester", which makes this a mapping to itself. It is
    // warned about but still stored, since clones and variants share a name and may need it.
    EXPECT_NE(ombagent_mapping_add(agent, "in", "tester", "out"), 0u);
    EXPECT_NE(capture.all().find("mapping inputs to outputs of the same agent will not work EXCEPT "
                                 "from one clone or variant to others"),
              std::string::npos);
    EXPECT_EQ(ombagent_mapping_count(agent), 1u);
}

TEST_F(Mappings, Removal)
{
    uint64_t first = ombagent_mapping_add(agent, "i1", "a", "o");
    uint64_t second = ombagent_mapping_add(agent, "i2", "a", "o");
    ombagent_mapping_add(agent, "i3", "b", "o");
    {
        ConsoleCapture capture;
        // No element has the id 42. Both failures are logged, and the count below shows that they
        // removed nothing.
        EXPECT_EQ(ombagent_mapping_remove_with_id(agent, 42), OMB_FAILURE);
        EXPECT_EQ(ombagent_mapping_remove_with_name(agent, "i9", "a", "o"), OMB_FAILURE);
        std::string log = capture.all();
        EXPECT_NE(log.find("id 42 is not part of the current mappings"), std::string::npos);
        EXPECT_NE(log.find("mapping combination i9->a.o does NOT exist"), std::string::npos);
    }
    EXPECT_EQ(ombagent_mapping_count(agent), 3u);
    EXPECT_EQ(ombagent_mapping_remove_with_id(agent, first), OMB_SUCCESS);
    // An id is gone after its first removal, so a repeated call fails and does not take another
    // element.
    EXPECT_EQ(ombagent_mapping_remove_with_id(agent, first), OMB_FAILURE);
    EXPECT_EQ(ombagent_mapping_remove_with_name(agent, "i2", "a", "o"), OMB_SUCCESS);
    // The element was removed by its names just above. Its id fails now, so both ways of removing
    // refer to the same element.
    EXPECT_EQ(ombagent_mapping_remove_with_id(agent, second), OMB_FAILURE);
    EXPECT_EQ(ids(agent->mapping->map_elements),
              std::vector<uint64_t>{mapping_element_id("i3", "b", "o")});
    // The exported text is rebuilt along with the list: the removed input is no longer in it and
    // the remaining one is.
    EXPECT_EQ(json().find("i1"), std::string::npos);
    EXPECT_NE(json().find("\"fromInput\": \"i3\""), std::string::npos);
}

TEST_F(Mappings, Clearing)
{
    // Restores the same start for each row: i1->a.o, i2->a.o, i1->b.o and one split i1->a.o. The
    // split goes straight into the list, so its id is set by hand and the exports are refreshed at
    // the end.
    auto fill = [this] {
        ombagent_clear_mappings(agent);
        ombagent_mapping_add(agent, "i1", "a", "o");
        ombagent_mapping_add(agent, "i2", "a", "o");
        ombagent_mapping_add(agent, "i1", "b", "o");
        zlist_append(agent->mapping->split_elements, [] {
            omb_split_element_t *s = mapping_create_split_element("i1", "a", "o");
            s->id = mapping_element_id("i1", "a", "o");
            return s;
        }());
        mapping_update_json(agent->mapping);
    };
    // Clearing agent a takes i1->a.o and i2->a.o and leaves i1->b.o. Clearing input i1 takes
    // i1->a.o and i1->b.o and leaves i2->a.o. The split matches both filters and survives both,
    // since only the full clear touches splits.
    struct Case {
        const char *label;
        std::function<void()> clear;
        std::vector<uint64_t> kept;
        size_t splits;
    } cases[] = {
        {"with agent a", [this] { ombagent_clear_mappings_with_agent(agent, "a"); },
         {mapping_element_id("i1", "b", "o")}, 1},
        {"for input i1", [this] { ombagent_clear_mappings_for_input(agent, "i1"); },
         {mapping_element_id("i2", "a", "o")}, 1},
        {"all", [this] { ombagent_clear_mappings(agent); }, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        fill();
        // Lowered after fill(), which raises the flag by clearing and adding. Otherwise the check
        // after the clear would pass whatever the clear did.
        agent->network_need_to_send_mapping_update = false;
        c.clear();
        EXPECT_TRUE(agent->network_need_to_send_mapping_update);
        EXPECT_EQ(ids(agent->mapping->map_elements), c.kept);
        EXPECT_EQ(zlist_size(agent->mapping->split_elements), c.splits);
        // The exports describe what is left.
        omb_mapping_t *read = parser_load_mapping(agent->mapping->json);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(mapping_have_same_elements(read, agent->mapping));
        mapping_free_mapping(&read);
    }
}

// Clearing what does not exist changes nothing, and regenerates nothing unless an update is
// already pending.
TEST_F(Mappings, ClearingNothing)
{
    ombagent_mapping_add(agent, "i", "a", "o");
    agent->network_need_to_send_mapping_update = false;
    // The pointer is kept, not a copy of the text. The check below compares addresses, so an
    // export rebuilt into another buffer would be noticed even if its text were the same.
    const char *exported = agent->mapping->json;
    ombagent_clear_mappings_for_input(agent, "unknown");
    ombagent_clear_mappings_with_agent(agent, "unknown");
    EXPECT_EQ(agent->mapping->json, exported);
    EXPECT_FALSE(agent->network_need_to_send_mapping_update);
    EXPECT_EQ(ombagent_mapping_count(agent), 1u);
}

// Every change asks the network to send the mapping; reading does not.
TEST_F(Mappings, UpdateFlag)
{
    // The rows run in order and depend on each other. The duplicate and the removal need the
    // element of the first row, and "load of the same" needs the load before it. Moving or
    // removing a row changes what the later ones test.
    struct Case {
        const char *label;
        std::function<void()> operation;
        // The flag follows real changes and not calls: a duplicate, a failed removal and a load of
        // the same content leave it down. The outputs request is a setting beside the mapping and
        // does not raise it either.
        bool sets_flag;
    } cases[] = {
        {"add", [this] { ombagent_mapping_add(agent, "i", "a", "o"); }, true},
        {"duplicate add", [this] { ombagent_mapping_add(agent, "i", "a", "o"); }, false},
        {"count and json", [this] { ombagent_mapping_count(agent); json(); }, false},
        {"failed removal", [this] { ombagent_mapping_remove_with_id(agent, 1); }, false},
        {"removal", [this] { ombagent_mapping_remove_with_name(agent, "i", "a", "o"); }, true},
        {"load", [this] { ombagent_mapping_load_str(agent, R"({"mappings": [{"fromInput": "x", "toAgent": "y", "toOutput": "z"}]})"); }, true},
        {"load of the same", [this] { ombagent_mapping_load_str(agent, R"({"mappings": [{"fromInput": "x", "toAgent": "y", "toOutput": "z"}]})"); }, false},
        {"outputs request", [this] { ombagent_mapping_set_outputs_request(agent, true); }, false},
        {"clear", [this] { ombagent_clear_mappings(agent); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The operations shown here raise the flag but none lowers it, so it has to be reset for
        // each row.
        agent->network_need_to_send_mapping_update = false;
        c.operation();
        EXPECT_EQ(agent->network_need_to_send_mapping_update, c.sets_flag);
    }
}

TEST_F(Mappings, OutputsRequest)
{
    EXPECT_FALSE(ombagent_mapping_outputs_request(agent));
    ombagent_mapping_set_outputs_request(agent, true);
    EXPECT_TRUE(ombagent_mapping_outputs_request(agent));
    // The setter writes the agent's own field, so the getter and code reading the field directly
    // see the same value.
    EXPECT_TRUE(agent->network_request_outputs_from_mapped_agents);
    ombagent_mapping_set_outputs_request(agent, false);
    EXPECT_FALSE(ombagent_mapping_outputs_request(agent));
}

// The hook is a plain function without a user argument, so the messages it receives have to be
// collected in a global list.
std::vector<std::string> s_shouts;
// Joins the group and the frames with bars into one string, so a whole message can be compared at
// once. A group "G" with the frames "x" and "y" is stored as "G|x|y". The frames are read as
// terminated strings.
void s_record_shout(const char *group, const char *const *frames, size_t count)
{
    std::string text = group;
    for (size_t i = 0; i < count; ++i)
        text += std::string("|") + frames[i];
    s_shouts.push_back(text);
}

TEST_F(Mappings, PathIsCutAndAnnouncedWhileStarted)
{
    // A path longer than 4096 characters is cut to that length and not refused.
    ombagent_mapping_set_path(agent, std::string(5000, 'p').c_str());
    EXPECT_EQ(strlen(agent->mapping_path), 4096u);

    // The list lives as long as the program, so entries from an earlier run of this test must be
    // removed first.
    s_shouts.clear();
    core_set_shout_hook(s_record_shout);
    int fake = 0;
    // Two non-null pointers are enough to make the agent look started. They point to a plain int
    // and must never be used as an actor or a node, which works because the hook is there to take
    // the message.
    core_context->network_actor = reinterpret_cast<zactor_t *>(&fake);
    core_context->node = &fake;
    ombagent_mapping_set_path(agent, "/tmp/m.json");
    // The fake pointers are removed before the fixture ends, so that the cleanup does not take
    // them for real objects. From here on the agent counts as stopped.
    core_context->network_actor = nullptr;
    core_context->node = nullptr;
    ombagent_mapping_set_path(agent, "/tmp/n.json");
    core_set_shout_hook(nullptr);
    // Two paths were set after the hook was installed and one message was recorded. The second
    // path was stored without being announced, because the network was no longer running.
    EXPECT_EQ(s_shouts, std::vector<std::string>{std::string("RUVIDEVI_PRIVATE|MAPPING_FILE_PATH|"
                                                             "/tmp/m.json|")
                                                 + agent->uuid});
    EXPECT_STREQ(agent->mapping_path, "/tmp/n.json");
}

TEST_F(Mappings, Saving)
{
    TemporaryHome home;
    {
        ConsoleCapture capture;
        // Without a path the save is reported in the log and nothing is written.
        ombagent_mapping_save(agent);
        EXPECT_NE(capture.all().find("no path configured to save mapping"), std::string::npos);
    }
    std::string path = home.path() + "/mapping.json";
    {
        // An existing longer file is emptied first.
        FILE *f = fopen(path.c_str(), "w");
        // The file begins with 10000 spaces, far more than the saved mapping needs. If the save
        // wrote over them without emptying the file, the rest would remain and the comparison
        // below would fail.
        fputs(std::string(10000, ' ').c_str(), f);
        fclose(f);
    }
    ombagent_mapping_add(agent, "in", "other", "out");
    ombagent_mapping_set_path(agent, path.c_str());
    ombagent_mapping_save(agent);
    // The file holds exactly the exported text, with nothing before or after it.
    EXPECT_EQ(read_file(path), json());

    // What was saved loads back as the same mapping.
    ombagent_t *reader = ombagent_new("reader", false);
    EXPECT_EQ(ombagent_mapping_load_file(reader, path.c_str()), OMB_SUCCESS);
    EXPECT_EQ(ombagent_mapping_count(reader), 1u);
    // Loading also makes the file the reader's own path, so a later save by the reader goes to the
    // same place.
    EXPECT_STREQ(reader->mapping_path, path.c_str());
    ombagent_destroy(&reader);

    // The folder "missing" does not exist and saving does not create it. The failure shows in the
    // log with the full path.
    std::string missing = home.path() + "/missing/mapping.json";
    ombagent_mapping_set_path(agent, missing.c_str());
    ConsoleCapture capture;
    ombagent_mapping_save(agent);
    EXPECT_NE(capture.all().find("Could not open " + missing + " for writing"), std::string::npos);
}

// A destroyed agent answers every operation with its failure or empty value, silently.
TEST_F(Mappings, DestroyedAgent)
{
    // Keeps the handle value beyond the destruction, so that the calls below pass an agent the
    // library no longer has.
    ombagent_t *handle = agent;
    ombagent_mapping_add(agent, "i", "a", "o");
    ombagent_destroy(&agent);
    ConsoleCapture capture;
    // Each kind of call has its own neutral answer: 0 for an id or a count, null for a text,
    // OMB_FAILURE for a result and false for a setting.
    EXPECT_EQ(ombagent_mapping_add(handle, "i", "a", "o2"), 0u);
    EXPECT_EQ(ombagent_mapping_count(handle), 0u);
    EXPECT_EQ(ombagent_mapping_json(handle), nullptr);
    EXPECT_EQ(ombagent_mapping_remove_with_id(handle, 1), OMB_FAILURE);
    EXPECT_EQ(ombagent_mapping_remove_with_name(handle, "i", "a", "o"), OMB_FAILURE);
    EXPECT_EQ(ombagent_mapping_load_str(handle, "{\"mappings\": []}"), OMB_FAILURE);
    EXPECT_EQ(ombagent_mapping_load_file(handle, "/nonexistent"), OMB_FAILURE);
    EXPECT_FALSE(ombagent_mapping_outputs_request(handle));
    // From here on the calls have no result to check. The empty log at the end is what shows that
    // they were turned away quietly.
    ombagent_mapping_set_outputs_request(handle, true);
    ombagent_clear_mappings(handle);
    ombagent_clear_mappings_with_agent(handle, "a");
    ombagent_clear_mappings_for_input(handle, "i");
    ombagent_mapping_set_path(handle, "/tmp/x");
    ombagent_mapping_save(handle);
    EXPECT_EQ(capture.all(), "");
}

// Edits from several threads (the network thread runs the peers' commands) keep the lists and
// their exports in step.
TEST_F(Mappings, ConcurrentEdits)
{
    std::vector<std::thread> threads;
    // Four threads use 20 inputs each, with the thread number in the name, so their names never
    // coincide. In 300 rounds each input comes up 15 times, which mixes new elements with
    // duplicates.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 300; ++i) {
                std::string input = "i" + std::to_string(t) + "_" + std::to_string(i % 20);
                uint64_t id = ombagent_mapping_add(agent, input.c_str(), "a", "o");
                // The element may already be gone, because the loader thread replaces the whole
                // mapping at any moment. Results are not checked in the threads for that reason.
                if (i % 3 == 0)
                    ombagent_mapping_remove_with_id(agent, id);
                if (i % 50 == 0)
                    ombagent_clear_mappings_for_input(agent, input.c_str());
                // The caller gets a text of its own and frees it. Here that matters, since another
                // thread may rebuild the agent's export in the meantime.
                free(ombagent_mapping_json(agent));
            }
        });
    // This thread works on the whole mapping: the load replaces all elements, and the clear then
    // removes those of agent "a", the agent named in all the elements here.
    threads.emplace_back([this] {
        for (int i = 0; i < 50; ++i) {
            ombagent_mapping_load_str(agent, R"({"mappings": [{"fromInput": "x", "toAgent": "a", "toOutput": "o"}]})");
            ombagent_clear_mappings_with_agent(agent, "a");
        }
    });
    // All threads must have ended before the mapping is read, because the lines below use the
    // agent's fields directly.
    for (std::thread &thread : threads)
        thread.join();
    omb_mapping_t *read = parser_load_mapping(agent->mapping->json);
    ASSERT_NE(read, nullptr);
    // Which elements remain depends on how the threads happened to run, so no fixed content can be
    // expected. What must hold in any case is that the export parses and lists the same elements
    // as the mapping.
    EXPECT_TRUE(mapping_have_same_elements(read, agent->mapping));
    mapping_free_mapping(&read);
}

} // namespace
