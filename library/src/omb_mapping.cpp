// Mappings: the record of mapping and split elements of an agent, and the operations on it.
#include "omb_private.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {
// Starts at 1 and goes up whenever a mapping is freed or its JSON is rebuilt, so a caller can keep
// the last number it saw and compare it later to learn whether derived data may be stale.
std::atomic<uint64_t> s_mappings_generation{1};
}

// Relaxed ordering makes the count itself exact but publishes nothing else: a thread that sees the
// new number still needs the model mutex to read the changed lists.
void mapping_note_change(void) { s_mappings_generation.fetch_add(1, std::memory_order_relaxed); }

uint64_t mapping_generation(void) { return s_mappings_generation.load(std::memory_order_relaxed); }

// ---- records ---------------------------------------------------------------------------------

omb_mapping_t *mapping_new(void)
{
    // Zeroed memory leaves both JSON texts null: a new mapping has no text until
    // mapping_update_json runs on it.
    auto *mapping = static_cast<omb_mapping_t *>(calloc(1, sizeof(omb_mapping_t)));
    omb_ASSERT_ALLOC(mapping);
    // The lists get no destructor for their items, so the elements have to be freed one by one, as
    // s_free_elements does.
    mapping->map_elements = zlist_new();
    omb_ASSERT_ALLOC(mapping->map_elements);
    mapping->split_elements = zlist_new();
    omb_ASSERT_ALLOC(mapping->split_elements);
    return mapping;
}

// Null and empty text both give the start value 5381. One letter "a" (97) gives 5381 * 33 + 97 =
// 177670. Long texts wrap modulo 2^64, which is well defined for unsigned arithmetic.
uint64_t mapping_djb2_hash(const char *text)
{
    uint64_t hash = 5381;
    if (text)
        for (const unsigned char *byte = reinterpret_cast<const unsigned char *>(text); *byte;
             ++byte)
            hash = hash * 33 + *byte;
    // The bytes were read as unsigned, so a name with bytes above 0x7F hashes alike whether plain
    // char is signed or not on the platform.
    return hash;
}

// The id depends on nothing but the three names and their order, so the same combination gets the
// same id on any run. That lets elements be found and compared by id without looking at their
// names. None of the pointers may be null, since they go into std::string.
uint64_t mapping_element_id(const char *from_input, const char *to_agent, const char *to_output)
{
    std::string text = std::string(from_input) + "." + to_agent + "." + to_output;
    return mapping_djb2_hash(text.c_str());
}

// The element gets its own copies of the names, and its id stays 0 until mapping_append_element
// sets it. The caller owns the element until it is put in a list.
omb_mapping_element_t *mapping_create_mapping_element(const char *from_input, const char *to_agent,
                                                      const char *to_output)
{
    omb_REQUIRE(from_input);
    omb_REQUIRE(to_agent);
    omb_REQUIRE(to_output);
    auto *element = static_cast<omb_mapping_element_t *>(calloc(1, sizeof(omb_mapping_element_t)));
    omb_ASSERT_ALLOC(element);
    element->from_input = s_strdup(from_input);
    element->to_agent = s_strdup(to_agent);
    element->to_output = s_strdup(to_output);
    return element;
}

// The result is returned without a cast because both element types are the same. This is also why
// freeing, searching and comparing use one set of functions for the two lists.
omb_split_element_t *mapping_create_split_element(const char *from_input, const char *to_agent,
                                                  const char *to_output)
{
    return mapping_create_mapping_element(from_input, to_agent, to_output);
}

// An element that sits in a list must be unlinked first, or the whole list dropped afterwards: the
// list holds the bare pointer and does not notice the release.
void mapping_free_mapping_element(omb_mapping_element_t **element)
{
    omb_REQUIRE(element);
    if (!*element)
        return;
    s_free_string(&(*element)->from_input);
    s_free_string(&(*element)->to_agent);
    s_free_string(&(*element)->to_output);
    free(*element);
    *element = nullptr;
}

static void s_free_elements(zlist_t **list)
{
    if (!*list)
        return;
    // Freeing an element while walking is possible because zlist_next follows the list's own nodes
    // and does not read the items.
    for (void *e = zlist_first(*list); e; e = zlist_next(*list)) {
        auto *element = static_cast<omb_mapping_element_t *>(e);
        mapping_free_mapping_element(&element);
    }
    // Releases the nodes and sets the caller's pointer to null; the elements they pointed to are
    // already gone.
    zlist_destroy(list);
}

void mapping_free_mapping(omb_mapping_t **mapping)
{
    omb_REQUIRE(mapping);
    omb_mapping_t *m = *mapping;
    if (!m)
        return;
    // Counted for temporary mappings too, such as those parsed for a comparison. A new generation
    // therefore means that something may have changed, not that an agent's mapping did.
    mapping_note_change();
    s_free_string(&m->json);
    s_free_string(&m->json_legacy);
    s_free_elements(&m->map_elements);
    s_free_elements(&m->split_elements);
    free(m);
    *mapping = nullptr;
}

// The two texts are a cache of the lists, so this has to follow any change of the elements, with
// the model mutex held when the mapping belongs to an agent. Otherwise ombagent_mapping_json and
// ombagent_mapping_save would give out the old content.
void mapping_update_json(omb_mapping_t *mapping)
{
    omb_REQUIRE(mapping);
    mapping_note_change();
    char *json = parser_export_mapping(mapping);
    char *legacy = parser_export_mapping_legacy(mapping);
    s_free_string(&mapping->json);
    s_free_string(&mapping->json_legacy);
    mapping->json = json;
    mapping->json_legacy = legacy;
}

// A linear search by id that returns the first match, or null for a missing list or an unknown id.
// It moves the list's built-in cursor, so it must not be called from inside a
// zlist_first/zlist_next walk over the same list.
omb_mapping_element_t *mapping_find_element(zlist_t *elements, uint64_t id)
{
    if (!elements)
        return nullptr;
    for (void *e = zlist_first(elements); e; e = zlist_next(elements))
        if (static_cast<omb_mapping_element_t *>(e)->id == id)
            return static_cast<omb_mapping_element_t *>(e);
    return nullptr;
}

// Every id of `first` occurs in `second` and both lists have the same length.
static bool s_same_ids(zlist_t *first, zlist_t *second)
{
    // A missing list counts as an empty one, so null and a list of size 0 compare equal.
    size_t first_size = first ? zlist_size(first) : 0;
    size_t second_size = second ? zlist_size(second) : 0;
    if (first_size != second_size)
        return false;
    // Two empty lists end here, which also keeps a null list out of the walks below.
    if (first_size == 0)
        return true;
    // Order plays no part: ids 7, 9 match 9, 7. Checking one direction is enough when neither list
    // repeats an id, because the sizes are equal; ombagent_mapping_add keeps its ids unique by
    // searching before it appends. The set makes the cost grow with the length, not with its
    // square.
    std::unordered_set<uint64_t> ids;
    for (void *e = zlist_first(second); e; e = zlist_next(second))
        ids.insert(static_cast<omb_mapping_element_t *>(e)->id);
    for (void *e = zlist_first(first); e; e = zlist_next(first))
        if (!ids.count(static_cast<omb_mapping_element_t *>(e)->id))
            return false;
    return true;
}

// Compares mapping elements and split elements separately, by id, and ignores the cached texts.
// Even this comparison moves the cursors of the lists, so an agent's mapping needs the model mutex
// here as well.
bool mapping_have_same_elements(omb_mapping_t *first, omb_mapping_t *second)
{
    omb_REQUIRE(first);
    omb_REQUIRE(second);
    return s_same_ids(first->map_elements, second->map_elements)
           && s_same_ids(first->split_elements, second->split_elements);
}

// Compares what the documents say rather than their characters, so differences in spacing or in
// the order of elements do not count.
bool mapping_is_equal(const char *first_json, const char *second_json)
{
    if (!first_json && !second_json)
        return true;
    if (!first_json || !second_json)
        return false;
    omb_mapping_t *first = parser_load_mapping(first_json);
    omb_mapping_t *second = parser_load_mapping(second_json);
    bool equal;
    // Two texts that both fail to load count as equal; when just one fails, they differ.
    if (!first || !second)
        equal = !first && !second;
    else
        equal = mapping_have_same_elements(first, second);
    // Either pointer may still be null after a failed load, which mapping_free_mapping accepts.
    mapping_free_mapping(&first);
    mapping_free_mapping(&second);
    return equal;
}

// ---- operations on an agent's mapping --------------------------------------------------------

namespace {

// Whether the text is made of whole UTF-8 sequences, as the JSON writer requires of strings.
bool s_is_utf8(const char *text)
{
    for (auto *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        // The leading bits of the first byte tell how many bytes must follow: 0x41 needs none,
        // 0xC3 (0xC3 >> 5 is 6) one, 0xE2 (>> 4 is 0x0E) two, 0xF0 (>> 3 is 0x1E) three. A byte
        // such as 0x80, which can only continue a sequence, gives -1.
        int continuations = *p <= 0x7F           ? 0
                            : (*p >> 5) == 0x06 ? 1
                            : (*p >> 4) == 0x0E ? 2
                            : (*p >> 3) == 0x1E ? 3
                                                : -1;
        if (continuations < 0)
            return false;
        // Following bytes must start with the bits 10: in C3 A9, A9 >> 6 is 2 and passes. The loop
        // leaves p on the last byte of the sequence, and the outer ++p then goes to the next first
        // byte.
        for (; continuations > 0; --continuations)
            if ((*++p >> 6) != 0x02) // also stops at the terminating NUL
                return false;
    }
    return true;
}

// Names given to the mapping and split operations: not empty, at most 1024 characters, no
// characters 9-13, and text that the mapping documents can carry.
bool s_valid_name(ombagent_t *agent, const char *function, const char *argument,
                  const char *value, size_t max)
{
    if (value[0] == '\0') {
        admin_log(agent, OMB_LOG_ERROR, function, "%s cannot be empty", argument);
        return false;
    }
    // The check can fail for the length or for the characters, and strlen tells which, so that the
    // length message appears just for names that are too long. It counts bytes: an accented letter
    // stored as two bytes counts as two.
    if (!model_check_string(value, (int64_t)max)) {
        if (strlen(value) > max)
            admin_log(agent, OMB_LOG_ERROR, function, "%s cannot be longer than %zu characters",
                      argument, max);
        return false;
    }
    if (!s_is_utf8(value)) {
        admin_log(agent, OMB_LOG_ERROR, function, "%s is not valid UTF-8", argument);
        return false;
    }
    return true;
}

} // namespace

// The names given to the mapping and split operations, each logged when refused.
bool mapping_check_element_names(ombagent_t *agent, const char *function, const char *input,
                                 const char *agent_name, const char *output)
{
    // Stops at the first refused name, so the names after it are not examined.
    return s_valid_name(agent, function, "input name", input, OMB_MAX_IO_NAME_LENGTH)
           && s_valid_name(agent, function, "agent name", agent_name, OMB_MAX_AGENT_NAME_LENGTH)
           && s_valid_name(agent, function, "output name", output, OMB_MAX_IO_NAME_LENGTH);
}

// On true the model mutex is held and the caller must release it on each of its paths; on false it
// is not held. The names are checked before locking, so refusals are logged without this
// function's lock. Passing on the caller's name makes the lock calls carry the public function's
// name.
bool mapping_lock_for_element(ombagent_t *agent, const char *function, const char *input,
                              const char *agent_name, const char *output)
{
    if (!mapping_check_element_names(agent, function, input, agent_name, output))
        return false;
    model_read_write_lock(function, __LINE__);
    if (agent->uuid) // not destroyed meanwhile
        return true;
    model_read_write_unlock(function, __LINE__);
    return false;
}

// Called with the model mutex held, after checking that the id is not in the list yet. The list
// takes over the element, and it must be one of the lists of agent->mapping, since that is the
// mapping whose JSON is rebuilt.
void mapping_append_element(ombagent_t *agent, zlist_t *list, omb_mapping_element_t *element,
                            uint64_t id)
{
    element->id = id;
    zlist_append(list, element);
    // Has to come after the append, because the texts are exported from the lists as they are now.
    mapping_update_json(agent->mapping);
    agent->network_need_to_send_mapping_update = true;
}

// The pointer to member picks the list to count, so one function serves mapping elements and split
// elements, for example with &omb_mapping_t::map_elements.
size_t mapping_count_elements(ombagent_t *agent, zlist_t *omb_mapping_t::*list)
{
    // A quick exit without the mutex. The agent may be destroyed right after it, so the same test
    // under the mutex is the one that counts.
    if (!agent->uuid)
        return 0;
    model_read_write_lock(__func__, __LINE__);
    size_t count = agent->uuid && agent->mapping && agent->mapping->*list
                       ? zlist_size(agent->mapping->*list)
                       : 0;
    model_read_write_unlock(__func__, __LINE__);
    return count;
}

namespace {

// Removes and frees the first mapping element with this id; the caller holds the model mutex.
bool s_remove_mapping_element(ombagent_t *agent, uint64_t id)
{
    // The agent must have a mapping here; both callers test that before calling. An unknown id
    // changes nothing: no new JSON and no update to send.
    omb_mapping_element_t *element = mapping_find_element(agent->mapping->map_elements, id);
    if (!element)
        return false;
    // Unlinked before it is freed, so that the list is not left with a pointer to released memory.
    zlist_remove(agent->mapping->map_elements, element);
    mapping_free_mapping_element(&element);
    mapping_update_json(agent->mapping);
    agent->network_need_to_send_mapping_update = true;
    return true;
}

// Removes every mapping element whose field equals `name`; the caller holds the model mutex.
void s_remove_elements_matching(ombagent_t *agent, char *omb_mapping_element_t::*field,
                                const char *name)
{
    // The kept elements move to a new list in their order: one pass, whatever the length.
    zlist_t *kept = zlist_new();
    omb_ASSERT_ALLOC(kept);
    zlist_t *elements = agent->mapping->map_elements;
    for (void *e = zlist_first(elements); e; e = zlist_next(elements)) {
        auto *element = static_cast<omb_mapping_element_t *>(e);
        // The field is chosen by the caller: to_agent when clearing by agent, from_input when
        // clearing by input. The match is exact, including case.
        const char *value = element->*field;
        if (value && strcmp(value, name) == 0) {
            mapping_free_mapping_element(&element);
            agent->network_need_to_send_mapping_update = true;
        } else
            zlist_append(kept, element);
    }
    // Drops the old nodes but not the kept elements, which now belong to the new list. With a->X,
    // b->Y, c->X and the name X, the new list holds b->Y alone.
    zlist_destroy(&agent->mapping->map_elements);
    agent->mapping->map_elements = kept;
    // The flag may still be set from an earlier change that was not sent. The JSON is then rebuilt
    // although nothing matched, which costs time but gives the same content. With the flag clear
    // and no match, the texts and the generation stay as they were.
    if (agent->network_need_to_send_mapping_update)
        mapping_update_json(agent->mapping);
}

// Replaces the agent's mapping by `mapping`; the caller holds the model mutex.
void s_install_mapping(ombagent_t *agent, omb_mapping_t *mapping)
{
    // Ownership of the new mapping passes to the agent, so the caller must not free it afterwards.
    // It must not be the agent's current mapping either, since that one is released first.
    mapping_free_mapping(&agent->mapping);
    agent->mapping = mapping;
    mapping_update_json(agent->mapping);
    agent->network_need_to_send_mapping_update = true;
}

} // namespace

// Loading a document equal to the current mapping succeeds without replacing anything, so no
// update is flagged for the network.
omb_result_t ombagent_mapping_load_str(ombagent_t *agent, const char *json_str)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(json_str);
    model_read_write_lock(__func__, __LINE__);
    // The first test ran without the mutex, and a null uuid marks a destroyed agent, so it is
    // repeated now that the state cannot change.
    if (!agent->uuid) { // destroyed meanwhile
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    omb_REQUIRE(agent->mapping);
    // One parse serves both the comparison with the current mapping and the replacement.
    omb_mapping_t *mapping = parser_load_mapping(json_str);
    // A document that cannot be parsed leaves the current mapping in place.
    if (!mapping) {
        model_read_write_unlock(__func__, __LINE__);
        omb_LOG_ERROR(agent, "mapping could not be loaded from json string '%s'", json_str);
        return OMB_FAILURE;
    }
    if (mapping_have_same_elements(mapping, agent->mapping)) {
        model_read_write_unlock(__func__, __LINE__);
        // The parsed copy was never given to the agent, so it can be freed after the mutex is
        // released.
        mapping_free_mapping(&mapping);
        omb_log(OMB_LOG_INFO, __func__, "new mapping is the same as the current one : nothing to do");
        return OMB_SUCCESS;
    }
    s_install_mapping(agent, mapping);
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

// Unlike ombagent_mapping_load_str, this does not compare first: a file with the same elements
// still replaces the mapping and flags an update.
omb_result_t ombagent_mapping_load_file(ombagent_t *agent, const char *file_path)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(file_path);
    model_read_write_lock(__func__, __LINE__);
    if (!agent->uuid) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    // Parsed before the agent is touched, so a failed load keeps both the old mapping and the old
    // path.
    omb_mapping_t *mapping = parser_load_mapping_from_path(file_path);
    if (!mapping) {
        model_read_write_unlock(__func__, __LINE__);
        omb_LOG_ERROR(agent, "mapping could not be loaded from path '%s'", file_path);
        return OMB_FAILURE;
    }
    s_free_string(&agent->mapping_path);
    // Remembered so that a later ombagent_mapping_save writes back to the file that was loaded.
    agent->mapping_path = s_strndup(file_path, OMB_MAX_PATH_LENGTH - 1);
    s_install_mapping(agent, mapping);
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

char *ombagent_mapping_json(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return nullptr;
    model_read_write_lock(__func__, __LINE__);
    // Copied under the mutex because mapping_update_json frees the cached text when the mapping
    // changes. The copy belongs to the caller; a destroyed agent gives null.
    char *json = (agent->uuid && agent->mapping) ? s_strdup(agent->mapping->json) : nullptr;
    model_read_write_unlock(__func__, __LINE__);
    return json;
}

size_t ombagent_mapping_count(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    return mapping_count_elements(agent, &omb_mapping_t::map_elements);
}

void ombagent_clear_mappings(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    model_read_write_lock(__func__, __LINE__);
    // The whole mapping is replaced by an empty one, so the split elements go as well as the
    // mapping elements, and an update is flagged even if there was nothing to clear.
    if (agent->uuid)
        s_install_mapping(agent, mapping_new());
    model_read_write_unlock(__func__, __LINE__);
}

void ombagent_clear_mappings_with_agent(ombagent_t *agent, const char *agent_name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(agent_name);
    model_read_write_lock(__func__, __LINE__);
    if (agent->uuid) {
        omb_REQUIRE(agent->mapping);
        // Works on the mapping elements alone; split elements towards the same agent stay.
        s_remove_elements_matching(agent, &omb_mapping_element_t::to_agent, agent_name);
    }
    model_read_write_unlock(__func__, __LINE__);
}

void ombagent_clear_mappings_for_input(ombagent_t *agent, const char *input_name)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(input_name);
    model_read_write_lock(__func__, __LINE__);
    if (agent->uuid) {
        omb_REQUIRE(agent->mapping);
        s_remove_elements_matching(agent, &omb_mapping_element_t::from_input, input_name);
    }
    model_read_write_unlock(__func__, __LINE__);
}

// Returns the element's id whether it was added now or existed before, and 0 when a name is
// refused or the agent is destroyed. Adding the same three names twice gives the same id twice and
// leaves one element.
uint64_t ombagent_mapping_add(ombagent_t *agent, const char *from_our_input, const char *to_agent,
                              const char *with_output)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return 0;
    omb_REQUIRE(from_our_input);
    omb_REQUIRE(to_agent);
    omb_REQUIRE(with_output);
    // The mutex is held from here to the unlock at the end, so a return added in between would
    // have to release it.
    if (!mapping_lock_for_element(agent, __func__, from_our_input, to_agent, with_output))
        return 0;
    omb_REQUIRE(agent->mapping);
    // This is a warning and not a refusal: the element is still added, since clones and variants
    // share the definition name.
    if (agent->definition && agent->definition->name
        && strcmp(agent->definition->name, to_agent) == 0)
        omb_LOG_WARN(agent, "mapping inputs to outputs of the same agent will not work EXCEPT from "
                            "one clone or variant to others");
    uint64_t id = mapping_element_id(from_our_input, to_agent, with_output);
    // An existing combination is left alone, with no JSON rebuilt and no update flagged.
    if (mapping_find_element(agent->mapping->map_elements, id))
        omb_LOG_DEBUG(agent, "mapping combination %s->%s.%s already exists and will not be duplicated",
                      from_our_input, to_agent, with_output);
    else {
        omb_mapping_element_t *element =
            mapping_create_mapping_element(from_our_input, to_agent, with_output);
        mapping_append_element(agent, agent->mapping->map_elements, element, id);
    }
    model_read_write_unlock(__func__, __LINE__);
    return id;
}

omb_result_t ombagent_mapping_remove_with_id(ombagent_t *agent, uint64_t id)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    model_read_write_lock(__func__, __LINE__);
    // Both results are taken while the mutex is held, so that the answer and the log line below do
    // not depend on what other threads do after the unlock.
    bool removed = agent->uuid && agent->mapping && s_remove_mapping_element(agent, id);
    bool alive = agent->uuid != nullptr;
    model_read_write_unlock(__func__, __LINE__);
    // A destroyed agent fails silently; an unknown id on a living agent is logged as an error.
    if (!alive)
        return OMB_FAILURE;
    if (!removed) {
        omb_LOG_ERROR(agent, "id %llu is not part of the current mappings", (unsigned long long)id);
        return OMB_FAILURE;
    }
    return OMB_SUCCESS;
}

omb_result_t ombagent_mapping_remove_with_name(ombagent_t *agent, const char *from_our_input,
                                               const char *to_agent, const char *with_output)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return OMB_FAILURE;
    omb_REQUIRE(from_our_input);
    omb_REQUIRE(to_agent);
    omb_REQUIRE(with_output);
    if (!mapping_lock_for_element(agent, __func__, from_our_input, to_agent, with_output))
        return OMB_FAILURE;
    if (!agent->mapping || !agent->mapping->map_elements) {
        model_read_write_unlock(__func__, __LINE__);
        omb_LOG_ERROR(agent, "no mapping elements defined yet");
        return OMB_FAILURE;
    }
    // The id is computed again from the names, exactly as ombagent_mapping_add did, so the caller
    // need not have kept it.
    bool removed = s_remove_mapping_element(agent, mapping_element_id(from_our_input, to_agent, with_output));
    model_read_write_unlock(__func__, __LINE__);
    if (!removed) {
        omb_LOG_DEBUG(agent, "mapping combination %s->%s.%s does NOT exist", from_our_input,
                      to_agent, with_output);
        return OMB_FAILURE;
    }
    return OMB_SUCCESS;
}

void ombagent_mapping_set_outputs_request(ombagent_t *agent, bool notify)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    model_read_write_lock(__func__, __LINE__);
    // Read without the mutex by the network thread.
    __atomic_store_n(&agent->network_request_outputs_from_mapped_agents, notify, __ATOMIC_RELEASE);
    model_read_write_unlock(__func__, __LINE__);
}

bool ombagent_mapping_outputs_request(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return false;
    // Pairs with the release store in ombagent_mapping_set_outputs_request, so the flag can be
    // read without waiting for the model mutex.
    return __atomic_load_n(&agent->network_request_outputs_from_mapped_agents, __ATOMIC_ACQUIRE);
}

// Sets where ombagent_mapping_save will write, without reading or writing the file now.
void ombagent_mapping_set_path(ombagent_t *agent, const char *path)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    omb_REQUIRE(path);
    model_read_write_lock(__func__, __LINE__);
    if (agent->uuid) {
        s_free_string(&agent->mapping_path);
        agent->mapping_path = s_strndup(path, OMB_MAX_PATH_LENGTH);
        // The new path is announced to peers once the network runs; before that it is just stored.
        if (core_network_started())
            core_shout_private("MAPPING_FILE_PATH", agent->mapping_path, agent->uuid);
    }
    model_read_write_unlock(__func__, __LINE__);
}

void ombagent_mapping_save(ombagent_t *agent)
{
    omb_REQUIRE(agent);
    if (!agent->uuid)
        return;
    model_read_write_lock(__func__, __LINE__);
    if (!agent->uuid) {
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    if (!agent->mapping_path) {
        model_read_write_unlock(__func__, __LINE__);
        omb_LOG_ERROR(agent, "no path configured to save mapping");
        return;
    }
    // A private copy, because the path is still used in an error message after the unlock, when
    // another thread may have replaced agent->mapping_path.
    std::string path = agent->mapping_path;
    // Opening with "w+" empties an existing file at once, so an agent without JSON text leaves an
    // empty file.
    FILE *file = network_open_file(path.c_str(), "w+");
    if (!file) {
        model_read_write_unlock(__func__, __LINE__);
        omb_LOG_ERROR(agent, "Could not open %s for writing", path.c_str());
        return;
    }
    omb_LOG_INFO(agent, "save to path %s", path.c_str());
    // Writes the cached text as mapping_update_json last built it; nothing is exported here.
    if (agent->mapping && agent->mapping->json)
        fputs(agent->mapping->json, file);
    fclose(file);
    model_read_write_unlock(__func__, __LINE__);
}

// ---- default agent ---------------------------------------------------------------------------

omb_result_t omb_mapping_load_str(const char *json_str)
{
    // The default agent is created on first use, so this call has to come before core_agent is
    // read. The other functions of this section follow the same pattern and then act as their
    // ombagent_ counterparts.
    core_init_agent();
    return ombagent_mapping_load_str(core_agent, json_str);
}

omb_result_t omb_mapping_load_file(const char *file_path)
{
    core_init_agent();
    return ombagent_mapping_load_file(core_agent, file_path);
}

char *omb_mapping_json(void)
{
    core_init_agent();
    // The returned text is a copy that the caller has to free.
    return ombagent_mapping_json(core_agent);
}

size_t omb_mapping_count(void)
{
    core_init_agent();
    return ombagent_mapping_count(core_agent);
}

void omb_clear_mappings(void)
{
    core_init_agent();
    // Clears the default agent's split elements too, as ombagent_clear_mappings replaces the whole
    // mapping.
    ombagent_clear_mappings(core_agent);
}

void omb_clear_mappings_with_agent(const char *agent_name)
{
    core_init_agent();
    ombagent_clear_mappings_with_agent(core_agent, agent_name);
}

void omb_clear_mappings_for_input(const char *input_name)
{
    core_init_agent();
    ombagent_clear_mappings_for_input(core_agent, input_name);
}

uint64_t omb_mapping_add(const char *from_our_input, const char *to_agent, const char *with_output)
{
    core_init_agent();
    return ombagent_mapping_add(core_agent, from_our_input, to_agent, with_output);
}

omb_result_t omb_mapping_remove_with_id(uint64_t id)
{
    core_init_agent();
    return ombagent_mapping_remove_with_id(core_agent, id);
}

omb_result_t omb_mapping_remove_with_name(const char *from_our_input, const char *to_agent,
                                          const char *with_output)
{
    core_init_agent();
    return ombagent_mapping_remove_with_name(core_agent, from_our_input, to_agent, with_output);
}

void omb_mapping_set_outputs_request(bool notify)
{
    core_init_agent();
    ombagent_mapping_set_outputs_request(core_agent, notify);
}

bool omb_mapping_outputs_request(void)
{
    core_init_agent();
    return ombagent_mapping_outputs_request(core_agent);
}

void omb_mapping_set_path(const char *path)
{
    core_init_agent();
    ombagent_mapping_set_path(core_agent, path);
}

void omb_mapping_save(void)
{
    core_init_agent();
    // Needs a path from an earlier omb_mapping_load_file or omb_mapping_set_path; without one, an
    // error is logged and nothing is written.
    ombagent_mapping_save(core_agent);
}
