// Demonstration of what the agent library can do.
#include "ruvidevi.h"
#include <cstdio>

int main()
{
    std::printf("libruvidevi demonstration\n");
    return 0;
}
