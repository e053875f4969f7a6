// An agent of the tests: declares the definition read from a JSON file and joins the network on
// the loopback device until its standard input closes.
//   definition_agent <port> <definition.json>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ruvidevi.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    FILE* file = std::fopen(argv[2], "rb");
    if (!file)
        return 3;
    std::string json;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        json.append(buffer, read);
    std::fclose(file);
    if (omb_definition_load_str(json.c_str()) != OMB_SUCCESS)
        return 4;
    if (omb_start_with_device("lo", unsigned(std::atoi(argv[1]))) != OMB_SUCCESS)
        return 5;
    std::printf("started\n");
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    omb_stop();
    return 0;
}
