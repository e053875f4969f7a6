// Wire codec of the ZRE peer protocol: UDP beacons and the first frame of mailbox messages.
// Pure functions without sockets, so that every decoder can be exercised on arbitrary bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ombzre {

using Uuid = std::array<uint8_t, 16>;
using CurveKey = std::array<uint8_t, 32>;

// Text form of a UUID: 32 upper-case hexadecimal characters.
std::string uuidToText(const Uuid& uuid);
// Parses 32 hexadecimal characters (either case); nullopt for anything else.
std::optional<Uuid> uuidFromText(const std::string& text);
Uuid randomUuid();

// Z85 text of a CURVE key (40 characters) and back (nullopt when malformed).
std::string keyToZ85(const CurveKey& key);
std::optional<CurveKey> keyFromZ85(const std::string& text);

// ---------------------------------------------------------------- beacons
struct Beacon {
    uint8_t version = 1;           // 1 = plain, 3 = carries a CURVE public key
    Uuid uuid{};
    uint16_t port = 0;             // mailbox TCP port; 0 = the sender is leaving
    std::optional<CurveKey> publicKey;
};

constexpr size_t kBeaconSizeV1 = 22;
constexpr size_t kBeaconSizeV3 = 54;

std::vector<uint8_t> encodeBeacon(const Beacon& beacon);
// Decodes one datagram. Refuses a wrong prefix, an unknown version or a size that does not
// match the version; `error` then tells why.
std::optional<Beacon> decodeBeacon(const uint8_t* data, size_t size, std::string* error = nullptr);

// ---------------------------------------------------------------- mailbox messages
enum class Command : uint8_t {
    Hello = 1,
    Whisper = 2,
    Shout = 3,
    Join = 4,
    Leave = 5,
    Ping = 6,
    PingOk = 7,
    Elect = 8,
    Leader = 9,
    Goodbye = 10,
};

const char* commandName(Command command);

constexpr uint8_t kProtocolVersion = 2;

struct Message {
    Command command = Command::Ping;
    uint16_t sequence = 0;
    // HELLO
    std::string endpoint;
    std::vector<std::string> groups;
    uint8_t status = 0;
    std::string name;
    std::vector<std::pair<std::string, std::string>> headers;
    // SHOUT, JOIN, LEAVE, ELECT, LEADER
    std::string group;
    // ELECT (challenger id), LEADER (leader id)
    std::string candidate;
};

// Encodes the first frame. Fails (nullopt) when a "string" field is longer than 255 bytes.
std::optional<std::vector<uint8_t>> encodeMessage(const Message& message);
// Decodes the first frame of a mailbox message. Refuses a short frame, a wrong signature or
// version, an unknown command and any length that runs past the end of the frame.
std::optional<Message> decodeMessage(const uint8_t* data, size_t size, std::string* error = nullptr);

// ---------------------------------------------------------------- gossip messages
// The ZGOSSIP protocol spoken by CZMQ's zgossip actor: signature 0xAA 0xA0, command id,
// version 1, then for PUBLISH a key (string), a value (longstr) and a time to live (number-4).
enum class GossipCommand : uint8_t { Hello = 1, Publish = 2, Ping = 3, Pong = 4, Invalid = 5 };

struct GossipMessage {
    GossipCommand command = GossipCommand::Hello;
    std::string key;
    std::string value;
    uint32_t ttl = 0;
};

std::optional<std::vector<uint8_t>> encodeGossip(const GossipMessage& message);
std::optional<GossipMessage> decodeGossip(const uint8_t* data, size_t size, std::string* error = nullptr);

} // namespace ombzre
