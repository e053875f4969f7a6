// Elections: agents of this process join and leave named elections, held in discovery groups;
// the outcome reaches them as agent events (raised by the peer events).
#include "omb_private.h"

#include "zre_node.h"

#include <string>

namespace {

constexpr const char *kElectionPrefix = "\\o/ ";

// The group of an election, or "" (logged on the agent) when the name is too long.
std::string s_election_group(ombagent_t *agent, const char *election_name)
{
    std::string group = std::string(kElectionPrefix) + election_name;
    if (group.size() > 255) {
        omb_LOG_ERROR(agent, "election name is limited to %lu characters",
                      (unsigned long)OMB_MAX_ELECTION_NAME_LENGTH);
        return "";
    }
    return group;
}

} // namespace

omb_result_t ombagent_election_join(ombagent_t *agent, const char *election_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(election_name);
    if (streq(election_name, OMB_PRIVATE_CHANNEL)) {
        omb_LOG_ERROR(agent, "this name is reserved and not allowed for an election name");
        return OMB_FAILURE;
    }
    std::string group = s_election_group(agent, election_name);
    if (group.empty())
        return OMB_FAILURE;
    model_read_write_lock(__func__, __LINE__);
    if (!agent->uuid) {
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    auto *voters = static_cast<zlist_t *>(zhash_lookup(core_context->elections, group.c_str()));
    if (!voters) {
        voters = zlist_new();
        omb_ASSERT_ALLOC(voters);
        zlist_autofree(voters);
        zhash_insert(core_context->elections, group.c_str(), voters);
        if (ombzre::Node *node = network_lock_node()) {
            node->contest(group);
            node->join(group);
            network_unlock_node();
        }
    } else {
        for (char *u = (char *)zlist_first(voters); u; u = (char *)zlist_next(voters))
            if (streq(u, agent->uuid)) {
                std::string name = network_agent_name(agent);
                omb_LOG_DEBUG(agent, "agent %s(%s) already participates in election '%s'",
                              name.c_str(), agent->uuid, group.c_str());
                model_read_write_unlock(__func__, __LINE__);
                return OMB_FAILURE;
            }
    }
    zlist_append(voters, agent->uuid);
    if (!agent->elections) {
        agent->elections = zlist_new();
        omb_ASSERT_ALLOC(agent->elections);
        zlist_autofree(agent->elections);
    }
    zlist_append(agent->elections, (void *)group.c_str());
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

omb_result_t ombagent_election_leave(ombagent_t *agent, const char *election_name)
{
    omb_REQUIRE(agent);
    omb_REQUIRE(election_name);
    model_read_write_lock(__func__, __LINE__);
    bool none = !agent->uuid || !agent->elections || zlist_size(agent->elections) == 0;
    model_read_write_unlock(__func__, __LINE__);
    if (none) {
        std::string name = agent->uuid ? network_agent_name(agent) : "";
        omb_LOG_DEBUG(agent, "%s(%s) does not participate in any election", name.c_str(),
                      agent->uuid ? agent->uuid : "");
        return OMB_SUCCESS;
    }
    std::string group = s_election_group(agent, election_name);
    if (group.empty())
        return OMB_FAILURE;
    model_read_write_lock(__func__, __LINE__);
    auto *voters = static_cast<zlist_t *>(zhash_lookup(core_context->elections, group.c_str()));
    if (!voters || !agent->uuid) {
        omb_LOG_ERROR(agent, "election '%s' has no attendee", group.c_str());
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    for (char *u = (char *)zlist_first(voters); u; u = (char *)zlist_next(voters))
        if (streq(u, agent->uuid)) {
            zlist_remove(voters, u); // autofree list: frees the copy
            break;
        }
    if (zlist_size(voters) == 0) {
        zhash_delete(core_context->elections, group.c_str());
        zlist_destroy(&voters);
        if (ombzre::Node *node = network_lock_node()) {
            node->leave(group);
            network_unlock_node();
        }
    }
    if (agent->elections) {
        for (char *g = (char *)zlist_first(agent->elections); g;
             g = (char *)zlist_next(agent->elections))
            if (group == g) {
                zlist_remove(agent->elections, g);
                break;
            }
        if (zlist_size(agent->elections) == 0)
            zlist_destroy(&agent->elections);
    }
    model_read_write_unlock(__func__, __LINE__);
    return OMB_SUCCESS;
}

omb_result_t omb_election_join(const char *election_name)
{
    core_init_agent();
    return ombagent_election_join(core_agent, election_name);
}

omb_result_t omb_election_leave(const char *election_name)
{
    core_init_agent();
    return ombagent_election_leave(core_agent, election_name);
}
