// Own groups of a node and messages to the members of a group.
#include "zre_engine_private.h"

namespace ombzre {

// Leaves sequence and status at their defaults: sendTo numbers each copy for its peer, and
// announceMembership fills in the status.
Message groupMessage(Command command, const std::string& group, const std::string& candidate)
{
    Message m;
    m.command = command;
    m.group = group;
    m.candidate = candidate;
    return m;
}

// Peers that have not said HELLO yet are left out. The pointers lead into peers_, so use them
// before a peer is removed.
std::vector<Peer*> Engine::groupPeers(const std::string& group)
{
    std::vector<Peer*> out;
    for (auto& [id, peer] : peers_)
        if (peer.ready && peer.groups.count(group))
            out.push_back(&peer);
    return out;
}

void Engine::joinGroup(const std::string& group)
{
    // insert reports a group we are already in, so a repeated join neither raises the status nor
    // announces it again.
    if (group.empty() || group.size() > 255 || !ownGroups_.insert(group).second)
        return;
    announceMembership(Command::Join, group);
    ZRE_DEBUG("%s joined %s", id_.c_str(), group.c_str());
    membershipChanged(group);
}

void Engine::leaveGroup(const std::string& group)
{
    if (!ownGroups_.erase(group))
        return;
    announceMembership(Command::Leave, group);
    elections_.erase(group);
    ZRE_DEBUG("%s left %s", id_.c_str(), group.c_str());
}

void Engine::announceMembership(Command command, const std::string& group)
{
    // Raised once per change, not per peer: a receiver expects exactly its last known status plus
    // one and drops us otherwise.
    ++status_;
    Message m = groupMessage(command, group);
    m.status = status_;
    for (auto& [id, peer] : peers_)
        sendTo(peer, m);
}

void Engine::sendToMembers(Command command, const std::string& group, const std::string& candidate, const Peer* except)
{
    Message m = groupMessage(command, group, candidate);
    for (Peer* peer : groupPeers(group))
        if (!except || peer->id != except->id)
            sendTo(*peer, m);
}

} // namespace ombzre
