// How loading mapping and definition documents grows with their size: each size is loaded into a
// fresh agent, then the same document again (compared with what is loaded), and the time per
// thousand entries is printed; it stays flat when loading is linear.
//   ombbench_documents [--max N] [--runs R]
#include "ruvidevi.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Separators go before every entry but the first, so n = 2 gives i0 and i1 with one comma, and n =
// 0 an empty array. Each entry's input name is distinct, which lets measure expect a count of
// exactly n.
std::string mapping_document(size_t n)
{
    std::string doc = "{\"mappings\": [";
    for (size_t i = 0; i < n; ++i)
        doc += std::string(i ? "," : "") + "{\"fromInput\": \"i" + std::to_string(i) +
               "\", \"toAgent\": \"a\", \"toOutput\": \"o\"}";
    return doc + "]}";
}

std::string definition_document(size_t n)
{
    std::string doc = "{\"definition\": {\"name\": \"big\", \"inputs\": [";
    for (size_t i = 0; i < n; ++i)
        doc += std::string(i ? "," : "") + "{\"name\": \"i" + std::to_string(i) +
               "\", \"type\": \"INTEGER\"}";
    return doc + "]}}";
}

// One kind of document to measure. The generator, loader and counter of a row belong together:
// count must report what load read from the text that document built.
struct Kind {
    const char *name;
    std::string (*document)(size_t);
    omb_result_t (*load)(ombagent_t *, const char *);
    size_t (*count)(ombagent_t *);
};

// Milliseconds of the first load and of the second (same document), the median of `runs`.
std::pair<double, double> measure(const Kind &kind, size_t n, int runs)
{
    const std::string doc = kind.document(n);
    std::vector<double> first, again;
    for (int r = 0; r < runs; ++r) {
        // A new agent for each run, so that the first load starts from nothing and the second
        // meets exactly what the first left.
        ombagent_t *agent = ombagent_new("bench", false);
        auto t0 = Clock::now();
        omb_result_t loaded = kind.load(agent, doc.c_str());
        auto t1 = Clock::now();
        omb_result_t reloaded = kind.load(agent, doc.c_str());
        auto t2 = Clock::now();
        // Checked after the last clock reading, so counting is not timed. Loading the same
        // document again must leave n entries, not 2n.
        if (loaded != OMB_SUCCESS || reloaded != OMB_SUCCESS || kind.count(agent) != n) {
            fprintf(stderr, "%s: %zu entries did not load\n", kind.name, n);
            exit(1);
        }
        ombagent_destroy(&agent);
        first.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        again.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    auto median = [](std::vector<double> &v) {
        std::sort(v.begin(), v.end());
        // The upper middle for an even number of runs: with 4 runs, index 2, the third smallest.
        // main keeps runs at 1 or more, so there is an element.
        return v[v.size() / 2];
    };
    return {median(first), median(again)};
}

} // namespace

int main(int argc, char *argv[])
{
    size_t max = 200000;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--max") && i + 1 < argc)
            max = strtoul(argv[++i], nullptr, 10);
        else if (!strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, atoi(argv[++i]));
        else {
            printf("usage: %s [--max N] [--runs R]\n", argv[0]);
            // Asking for help exits with 0, anything else that is not understood with 2, including
            // an option given last without its value.
            return strcmp(argv[i], "-h") && strcmp(argv[i], "--help") ? 2 : 0;
        }
    }
    const Kind kinds[] = {
        {"mappings", mapping_document, ombagent_mapping_load_str, ombagent_mapping_count},
        {"definition inputs", definition_document, ombagent_definition_load_str,
         ombagent_input_count},
    };
    for (const Kind &kind : kinds) {
        printf("== %s: median of %d runs\n", kind.name, runs);
        printf("%12s %14s %14s %16s\n", "entries", "load ms", "again ms", "load ms / 1000");
        // Sizes double up to the limit: 200000 gives 12500, 25000, 50000, 100000 and 200000; 5000
        // gives just the one size.
        for (size_t n = std::min<size_t>(max, 12500); n <= max; n *= 2) {
            auto [first, again] = measure(kind, n, runs);
            // A first load of 50 ms for 200000 entries prints as 0.250 per thousand.
            printf("%12zu %14.1f %14.1f %16.3f\n", n, first, again, first * 1000.0 / (double)n);
            fflush(stdout);
        }
    }
    return 0;
}
