// Gossip service with CURVE, speaking the ZGOSSIP protocol of CZMQ's zgossip actor.
//
// CZMQ 4.2's stable zgossip binds and connects without security only, so a node with a
// certificate runs this actor instead. It takes the same pipe commands as zgossip:
//   "BIND" endpoint            (then "PORT" answers "PORT" <number>, -1 when the bind failed)
//   "CONNECT" endpoint [server public key, Z85]
//   "PUBLISH" key value
//   "VERBOSE", "$TERM"
// and sends "DELIVER" key value for each new or changed tuple.
#pragma once

#include "zre_codec.h"

#include <czmq.h>

#include <memory>
#include <optional>
#include <string>

namespace ombzre {

struct LogSink;

struct GossipArgs {
    std::string name;
    // Key pair of this service: the bound socket is a CURVE server and connections are CURVE
    // clients when set; plain otherwise.
    std::optional<CurveKey> publicKey;
    std::optional<CurveKey> secretKey;
    std::string zapDomain = "global";
    std::shared_ptr<LogSink> log; // may be null
};

// Limits on what remote services may make us store.
constexpr size_t kGossipMaxTuples = 10000;
constexpr size_t kGossipMaxValue = 4096;

void runGossip(zsock_t* pipe, void* args); // args: GossipArgs*

} // namespace ombzre
