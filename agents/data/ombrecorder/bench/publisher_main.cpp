// The publishing agent of the recorder's benchmark: one INTEGER output "value"; on "go" read from
// standard input it writes 1..count as fast as it can, then an impulsion on "end", and says "DONE".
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
    omb_output_create("value", OMB_INTEGER_T, nullptr, 0);
    omb_output_create("end", OMB_IMPULSION_T, nullptr, 0);
    if (omb_start_with_device(argv[1], static_cast<unsigned>(atoi(argv[2]))) != OMB_SUCCESS) {
        printf("START_FAILED\n");
        return 1;
    }
    printf("READY\n");
    fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "go") {
            for (int i = 1; i <= count; ++i)
                omb_output_set_int("value", i);
            omb_output_set_impulsion("end");
            printf("DONE\n");
            fflush(stdout);
        } else if (line == "exit") {
            break;
        }
    }
    omb_stop();
    return 0;
}
