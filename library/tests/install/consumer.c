/* A program built against an installed libruvidevi: one agent, one input written and read. */
#include <ruvidevi.h>

#include <stdio.h>

int main(void)
{
    ombagent_t *agent = ombagent_new("installed", false);
    if (!agent || ombagent_input_create(agent, "count", OMB_INTEGER_T, NULL, 0) != OMB_SUCCESS
        || ombagent_input_set_int(agent, "count", 42) != OMB_SUCCESS)
        return 1;
    printf("installed library %d: count %d\n", omb_version(), ombagent_input_int(agent, "count"));
    ombagent_destroy(&agent);
    return 0;
}
