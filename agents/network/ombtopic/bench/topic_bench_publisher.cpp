// The publishing agent of the topic store's benchmark: one output of each value type ("o_int",
// "o_dbl", "o_str", "o_bool", "o_imp", "o_dat"); on "go <types>" read from standard input it
// writes <count> rounds as fast as it can, one value on each output named by the types ("int":
// the INTEGER one, "nodata": all but DATA, "mixed": all six), then says "DONE".
#include <ruvidevi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: %s <device> <port> <name> <count>\n", argv[0]);
        return 2;
    }
    const int count = atoi(argv[4]);
    omb_agent_set_name(argv[3]);
    omb_log_set_console(false);
    omb_net_set_high_water_marks(0);   // no limit: the benchmark counts what is lost elsewhere
    omb_output_create("o_int", OMB_INTEGER_T, nullptr, 0);
    omb_output_create("o_dbl", OMB_DOUBLE_T, nullptr, 0);
    omb_output_create("o_str", OMB_STRING_T, nullptr, 0);
    omb_output_create("o_bool", OMB_BOOL_T, nullptr, 0);
    omb_output_create("o_imp", OMB_IMPULSION_T, nullptr, 0);
    omb_output_create("o_dat", OMB_DATA_T, nullptr, 0);
    if (omb_start_with_device(argv[1], static_cast<unsigned>(atoi(argv[2]))) != OMB_SUCCESS) {
        printf("START_FAILED\n");
        return 1;
    }
    printf("READY\n");
    fflush(stdout);
    unsigned char bytes[64];
    for (size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    for (std::string line; std::getline(std::cin, line);) {
        if (line.rfind("go ", 0) == 0) {
            const bool types = line != "go int", data = line == "go mixed";
            for (int i = 1; i <= count; ++i) {
                omb_output_set_int("o_int", i);
                if (!types)
                    continue;
                omb_output_set_double("o_dbl", i * 0.5);
                omb_output_set_string("o_str", ("value " + std::to_string(i)).c_str());
                omb_output_set_bool("o_bool", i % 2);
                omb_output_set_impulsion("o_imp");
                if (!data)
                    continue;
                bytes[0] = static_cast<unsigned char>(i);
                omb_output_set_data("o_dat", bytes, sizeof bytes);
            }
            printf("DONE\n");
            fflush(stdout);
        } else if (line == "exit") {
            break;
        }
    }
    omb_stop();
    return 0;
}
