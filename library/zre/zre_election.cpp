// Elections in groups: echo waves, the lowest contender wins.
#include "zre_engine_private.h"

#include <algorithm>

namespace ombzre {

// Echo waves among the members of a group; the contender with the lowest id text wins. A
// change of the group's members ends the running wave everywhere and the contenders start
// again after a short settling delay, so that late comers and leavers are counted right.
//
// The winner sends LEADER to every member. A member that learns the leader passes LEADER on
// once to every member, the one it heard it from included, and reports it; the winner reports
// itself once LEADER has come back from every member. Other ZRE nodes finish their elections
// the same way, so mixed groups complete whoever wins.

namespace {

// Forgets the running round (its wave, the echoes counted and the leader found).
void clearRound(Election& e)
{
    e.wave.clear();
    e.father.clear();
    e.count = 0;
    e.echoed = false;
    e.leader.clear();
    e.confirmed.clear();
    e.complete = false;
}

} // namespace

void Engine::membershipChanged(const std::string& group)
{
    auto it = elections_.find(group);
    if (it == elections_.end() || !ownGroups_.count(group))
        return;
    Election& e = it->second;
    clearRound(e);
    if (e.contest)
        scheduleElection(group);
}

void Engine::scheduleElection(const std::string& group)
{
    if (started_)
        elections_[group].restartAt = zclock_mono() + settleDelay();
}

void Engine::startWave(const std::string& group)
{
    Election& e = elections_[group];
    if (!e.contest || !started_ || !ownGroups_.count(group))
        return;
    if (!e.wave.empty() && e.wave < id_)
        return; // a better contender runs its wave already
    clearRound(e);
    e.wave = id_;
    e.waveSince = zclock_mono();
    ZRE_DEBUG("%s starts a wave in %s", id_.c_str(), group.c_str());
    sendToMembers(Command::Elect, group, id_);
    checkWave(group);
}

void Engine::onElect(Peer& peer, const std::string& group, const std::string& challenger)
{
    if (!ownGroups_.count(group) || !peer.groups.count(group))
        return;
    Election& e = elections_[group];
    // The originator sends ELECT with its own id only when it starts a wave: from it, that
    // always opens a new round, whatever is left of an earlier one.
    bool fromOriginator = challenger == peer.id;
    ZRE_DEBUG("%s: ELECT %s in %s from %s (wave %s, count %zu)", id_.c_str(), challenger.c_str(), group.c_str(),
        peer.id.c_str(), e.wave.c_str(), e.count);
    if (!present(group, challenger)) {
        // the wave of a contender that has gone: let it die out
        return;
    }
    if (e.wave.empty() || challenger < e.wave || (challenger == e.wave && challenger != id_ && fromOriginator)) {
        // a better wave, or a new round of the current one
        clearRound(e);
        e.wave = challenger;
        e.father = peer.id;
        e.count = 1;
        if (challenger < id_)
            e.restartAt = 0; // a better contender runs: ours would be swallowed
        e.waveSince = zclock_mono();
        sendToMembers(Command::Elect, group, challenger, &peer);
    } else if (challenger == e.wave) {
        ++e.count;
    } else {
        // a worse wave: tell the sender who leads when we know it
        if (!e.leader.empty() && present(group, e.leader))
            sendTo(peer, groupMessage(Command::Leader, group, e.leader));
        return;
    }
    checkWave(group);
}

void Engine::checkWave(const std::string& group)
{
    Election& e = elections_[group];
    if (e.wave.empty() || e.echoed || !e.leader.empty())
        return;
    auto members = groupPeers(group);
    if (e.count < members.size())
        return;
    ZRE_DEBUG("%s: wave %s complete in %s", id_.c_str(), e.wave.c_str(), group.c_str());
    e.echoed = true;
    if (!e.father.empty()) {
        if (Peer* father = findPeer(e.father))
            sendTo(*father, groupMessage(Command::Elect, group, e.wave));
    } else if (e.wave == id_) {
        e.leader = id_;
        sendToMembers(Command::Leader, group, id_);
        checkConfirmed(group); // at once when alone in the group
    }
}

void Engine::checkConfirmed(const std::string& group)
{
    Election& e = elections_[group];
    if (e.leader != id_ || e.complete)
        return;
    for (Peer* member : groupPeers(group))
        if (!e.confirmed.count(member->id))
            return;
    e.complete = true;
    reportLeader(group, e);
}

void Engine::onLeader(Peer& peer, const std::string& group, const std::string& leader)
{
    if (!ownGroups_.count(group) || !peer.groups.count(group) || leader.size() != 32)
        return;
    Election& e = elections_[group];
    if (leader == id_) {
        // a member passing our win back: counted while our wave runs or has won (older news
        // is left to the wave that runs next)
        if (e.wave == id_) {
            e.confirmed.insert(peer.id);
            checkConfirmed(group);
        }
        return;
    }
    if (leader == e.leader)
        return;
    if (!present(group, leader)) {
        // news of a leader that has gone already (it left before the sender noticed)
        ZRE_DEBUG("LEADER %s in %s from %s ignored: not a member", leader.c_str(), group.c_str(), peer.id.c_str());
        return;
    }
    if (e.contest && id_ < leader) {
        // a worse contender won where we were not counted: run our own wave, which wins
        if (!e.restartAt && (e.wave.empty() || e.wave >= id_))
            scheduleElection(group);
        return;
    }
    if (!e.wave.empty() && leader > e.wave) {
        if (!e.leader.empty() && present(group, e.leader))
            sendTo(peer, groupMessage(Command::Leader, group, e.leader));
        return;
    }
    e.wave = leader;
    e.leader = leader;
    e.echoed = true;
    e.father.clear();
    if (leader < id_)
        e.restartAt = 0;
    sendToMembers(Command::Leader, group, leader);
    reportLeader(group, e);
}

void Engine::reportLeader(const std::string& group, Election& e)
{
    if (e.leader == e.reported)
        return;
    e.reported = e.leader;
    ZRE_DEBUG("%s: %s leads %s", id_.c_str(), e.leader.c_str(), group.c_str());
    emit(EventType::Leader, e.leader, nameOf(e.leader), {group});
}

void Engine::runElectionTimers(int64_t now)
{
    for (auto& [group, election] : elections_) {
        if (election.restartAt && now >= election.restartAt) {
            election.restartAt = 0;
            startWave(group);
        } else if (election.contest && (election.leader.empty() || (election.leader == id_ && !election.complete))
            && !election.restartAt && election.waveSince && now - election.waveSince > 5 * settleDelay()) {
            // a wave that never came back, or a win that not every member passed back (members
            // changed under it): start over
            ZRE_DEBUG("election in %s stalled: starting again", group.c_str());
            clearRound(election);
            election.waveSince = 0;
            scheduleElection(group);
        }
    }
}

} // namespace ombzre
