// The network side of service calls: the agents of other processes that a call reaches, and
// the monitoring shout and the whisper that carry it, through the discovery node.
#include "omb_private.h"

#include "zre_node.h"

#include <string>
#include <vector>

namespace {

// Appends to found without clearing it, and goes through the whole table because several agents
// can share one name.
void s_find_remote_agents(const char *name_or_uuid, std::vector<service_remote_callee> &found)
{
    if (!core_context || !core_context->remote_agents)
        return;
    for (void *r = zhash_first(core_context->remote_agents); r;
         r = zhash_next(core_context->remote_agents)) {
        auto *remote = static_cast<omb_remote_agent_t *>(r);
        if (!remote->uuid)
            continue;
        const char *name = remote->definition ? remote->definition->name : nullptr;
        // An agent whose definition has not given a name can still match by uuid, since name is
        // null then and the first test fails.
        if (!(name && streq(name, name_or_uuid)) && !streq(remote->uuid, name_or_uuid))
            continue;
        const char *protocol = remote->peer ? remote->peer->protocol : nullptr;
        // Missing names and peer ids become empty strings. The last value is true just for
        // protocols "v2" and "v3", so an agent without a known protocol gets false.
        found.push_back({remote->uuid, name ? name : "",
                         remote->peer && remote->peer->peer_id ? remote->peer->peer_id : "",
                         protocol && (streq(protocol, "v2") || streq(protocol, "v3"))});
    }
}

// On false, name is left as it was. A known agent without a definition name still returns true,
// with the default agent name.
bool s_remote_agent_name(const char *uuid, std::string &name)
{
    if (!core_context || !core_context->remote_agents || !uuid)
        return false;
    auto *remote = static_cast<omb_remote_agent_t *>(zhash_lookup(core_context->remote_agents, uuid));
    if (!remote)
        return false;
    name = remote->definition && remote->definition->name ? remote->definition->name
                                                          : OMB_DEFAULT_AGENT_NAME;
    return true;
}

void s_shout_and_whisper(const char *group, const char *text, const char *peer_uuid, zmsg_t **msg)
{
    s_lock_zyre_peer(__func__, __LINE__);
    if (ombzre::Node *node = network_node()) {
        if (group && *group && text)
            node->shoutString(group, text);
        if (msg && *msg && peer_uuid && *peer_uuid)
            node->whisper(peer_uuid, msg);
    }
    s_unlock_zyre_peer(__func__, __LINE__);
    // The message is consumed in every case, even with no node or no peer uuid, so a caller must
    // not use or free it afterwards.
    if (msg)
        zmsg_destroy(msg);
}

} // namespace

void service_install_network_hooks(void)
{
    const service_network_hooks hooks = {s_find_remote_agents, s_remote_agent_name,
                                         s_shout_and_whisper};
    service_set_network_hooks(&hooks);
}
