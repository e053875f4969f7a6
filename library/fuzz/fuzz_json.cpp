// Fuzzes the JSON layer: the first byte chooses between parsing the rest as a document (tree
// and events, then copy, lookup, insertion and both text forms) and driving the generator with
// the rest as a script of operations.

#include "ruvidevi.h"

#include <cstdlib>
#include <string>

// Runs one input through one of two paths that keep no state between runs: an input starting with
// 'G' has its remaining bytes run as generator operations, any other is parsed whole, first byte
// included. Each path frees all it creates before returning. No output is compared, so a run
// reveals only crashes, hangs and what sanitizers report.
static void s_ignore(omb_json_value_type_t, void *, size_t, void *) {}

static void s_parse(const std::string &text)
{
    omb_json_parse_from_str(text.c_str(), s_ignore, nullptr);
    omb_json_node_t *tree = omb_json_node_parse_from_str(text.c_str());
    if (!tree)
        return;
    omb_json_node_t *copy = omb_json_node_dup(tree);
    const char *path[] = {"a", "0", "", nullptr};
    // Moves the NULL terminator along the path, so lookups go one, two, then three levels deep.
    for (int n = 0; n < 3; n++) {
        const char *saved = path[n + 1];
        path[n + 1] = nullptr;
        omb_json_node_find(copy, path);
        path[n + 1] = saved;
    }
    omb_json_node_insert(copy, "k", tree);
    omb_json_node_t *inserted = omb_json_node_dup(tree);
    // On success the tree takes the node and nulls the pointer; on failure, as when the root is a
    // scalar, the destroy below frees it.
    omb_json_node_insert2(copy, "z", nullptr, &inserted);
    omb_json_node_destroy(&inserted);
    free(omb_json_node_dump(copy));
    omb_json_t *json = omb_json_new();
    omb_json_insert_node(json, tree);
    free(omb_json_compact_dump(json));
    omb_json_destroy(&json);
    omb_json_node_destroy(&copy);
    omb_json_node_destroy(&tree);
}

static void s_generate(const uint8_t *data, size_t size)
{
    omb_json_t *json = omb_json_new();
    for (size_t i = 0; i < size; i++) {
        switch (data[i] % 12) {
        case 0: omb_json_open_map(json); break;
        case 1: omb_json_close_map(json); break;
        case 2: omb_json_open_array(json); break;
        case 3: omb_json_close_array(json); break;
        case 4: omb_json_add_null(json); break;
        case 5: omb_json_add_bool(json, data[i] & 0x80); break;
        // The shift exceeds 32 bits yet cannot overflow: at most 255 << 40.
        case 6: omb_json_add_int(json, static_cast<int64_t>(data[i]) << 40); break;
        case 7: omb_json_add_double(json, data[i] == 7 ? 1.0 / 0.0 : data[i] / 3.0); break;
        case 8: {
            // A short string taken from the script itself, valid UTF-8 or not.
            size_t n = i + 1 < size ? data[i + 1] % 4 : 0;
            // The length byte is also the first character, and these bytes still run as operations
            // afterwards: 8, 65 adds "A" (65 % 4 = 1), then false (65 % 12 = 5).
            std::string s(reinterpret_cast<const char *>(data + i + 1),
                          i + 1 + n <= size ? n : 0);
            omb_json_add_string(json, s.c_str());
            break;
        }
        case 9: omb_json_add_string(json, nullptr); break;
        case 10: free(omb_json_dump(json)); break;
        case 11: free(omb_json_compact_dump(json)); break;
        }
    }
    // An unbalanced script can leave incomplete text and hence a NULL tree, which the destroy
    // accepts.
    omb_json_node_t *tree = omb_json_node_for(json);
    omb_json_node_destroy(&tree);
    omb_json_destroy(&json);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] == 'G')
        s_generate(data + 1, size - 1);
    else
        s_parse(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}
