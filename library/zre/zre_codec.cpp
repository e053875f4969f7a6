// Wire codec of the ZRE peer protocol.
#include "zre_codec.h"

#include <czmq.h>

#include <cstring>

namespace ombzre {

// Turns beacons, mailbox messages and gossip messages into octets and back, and converts UUIDs and
// curve keys to and from text. Message encoders append fields through Writer and the decoders take
// them in the same order through Reader, so a change on one side needs the same change on the
// other. For mailbox and gossip messages, checkHeader must pass before the command id is used or
// any field is read. Numbers travel high octet first. Encoding or parsing that fails gives
// nullopt, with a reason where the function takes an error pointer.
std::string uuidToText(const Uuid& uuid)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text(32, '0');
    for (size_t i = 0; i < uuid.size(); ++i) {
        text[2 * i] = digits[uuid[i] >> 4];
        text[2 * i + 1] = digits[uuid[i] & 0x0F];
    }
    return text;
}

// Returns 0 to 15, or -1 for a character that is not a hex digit. Both cases are accepted: 'b' and
// 'B' give 11.
static int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reverses uuidToText, and takes lower case as well. The length test comes first, so the loop can
// index all 32 characters.
std::optional<Uuid> uuidFromText(const std::string& text)
{
    if (text.size() != 32)
        return std::nullopt;
    Uuid uuid{};
    for (size_t i = 0; i < uuid.size(); ++i) {
        int hi = hexValue(text[2 * i]);
        int lo = hexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // The first digit is the high half: "3C" gives 3 << 4 | 12, which is 60 or 0x3C.
        uuid[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return uuid;
}

Uuid randomUuid()
{
    Uuid uuid{};
    zuuid_t* generated = zuuid_new();
    // The octets are copied out because zuuid_destroy frees the memory they are in.
    memcpy(uuid.data(), zuuid_data(generated), uuid.size());
    zuuid_destroy(&generated);
    return uuid;
}

std::string keyToZ85(const CurveKey& key)
{
    // Z85 writes five characters for four octets, so a 32-octet key takes 40 characters plus the
    // closing zero.
    char text[41] = {};
    zmq_z85_encode(text, key.data(), key.size());
    return text;
}

std::optional<CurveKey> keyFromZ85(const std::string& text)
{
    if (text.size() != 40)
        return std::nullopt;
    static const char alphabet[] =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
    // strchr also finds the zero that ends the alphabet, so a zero character inside the text needs
    // its own test. Left in, it would cut short what the decoder sees through c_str.
    for (char c : text)
        if (c == '\0' || strchr(alphabet, c) == nullptr)
            return std::nullopt;
    CurveKey key{};
    if (zmq_z85_decode(key.data(), text.c_str()) == nullptr)
        return std::nullopt;
    return key;
}

// ---------------------------------------------------------------- beacons

std::vector<uint8_t> encodeBeacon(const Beacon& beacon)
{
    std::vector<uint8_t> out = {'Z', 'R', 'E', beacon.version};
    out.insert(out.end(), beacon.uuid.begin(), beacon.uuid.end());
    // High octet first: port 5670 is 0x1626 and goes out as 0x16, 0x26.
    out.push_back(static_cast<uint8_t>(beacon.port >> 8));
    out.push_back(static_cast<uint8_t>(beacon.port & 0xFF));
    // Only version 3 carries a key; one set on a version 1 beacon is not written.
    if (beacon.version == 3 && beacon.publicKey)
        out.insert(out.end(), beacon.publicKey->begin(), beacon.publicKey->end());
    return out;
}

static void setError(std::string* error, const char* text)
{
    if (error)
        *error = text;
}

// Checks run from the outside in: the four octets needed to read prefix and version, then the
// prefix, then the exact size for that version. The fixed offsets below rely on that last check.
// On failure the reason goes to error, which may be null.
std::optional<Beacon> decodeBeacon(const uint8_t* data, size_t size, std::string* error)
{
    if (data == nullptr || size < 4) {
        setError(error, "beacon too short");
        return std::nullopt;
    }
    if (data[0] != 'Z' || data[1] != 'R' || data[2] != 'E') {
        setError(error, "beacon without ZRE prefix");
        return std::nullopt;
    }
    Beacon beacon;
    beacon.version = data[3];
    size_t expected = 0;
    if (beacon.version == 1)
        expected = kBeaconSizeV1;
    else if (beacon.version == 3)
        expected = kBeaconSizeV3;
    else {
        setError(error, "beacon of unknown version");
        return std::nullopt;
    }
    if (size != expected) {
        setError(error, "beacon size does not match its version");
        return std::nullopt;
    }
    // The layout is prefix and version in octets 0 to 3, UUID in 4 to 19, port in 20 and 21, and
    // the version 3 key from 22.
    memcpy(beacon.uuid.data(), data + 4, 16);
    beacon.port = static_cast<uint16_t>(data[20] << 8 | data[21]);
    if (beacon.version == 3) {
        CurveKey key{};
        memcpy(key.data(), data + 22, key.size());
        beacon.publicKey = key;
    }
    return beacon;
}

// ---------------------------------------------------------------- mailbox messages

const char* commandName(Command command)
{
    switch (command) {
    case Command::Hello: return "HELLO";
    case Command::Whisper: return "WHISPER";
    case Command::Shout: return "SHOUT";
    case Command::Join: return "JOIN";
    case Command::Leave: return "LEAVE";
    case Command::Ping: return "PING";
    case Command::PingOk: return "PING-OK";
    case Command::Elect: return "ELECT";
    case Command::Leader: return "LEADER";
    case Command::Goodbye: return "GOODBYE";
    }
    // Reached when the value matches none of the cases, since an enum can hold a number without a
    // name.
    return "UNKNOWN";
}

namespace {

// Builds a frame by appending to out_. Fields carry no tags, so the order of the calls is the wire
// format.
class Writer {
public:
    void number1(uint8_t v) { out_.push_back(v); }
    void number2(uint16_t v)
    {
        out_.push_back(static_cast<uint8_t>(v >> 8));
        out_.push_back(static_cast<uint8_t>(v));
    }
    void number4(uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out_.push_back(static_cast<uint8_t>(v >> shift));
    }
    // The length takes one octet, hence the limit of 255. A longer text is refused before anything
    // is written, and the encoders then give up the whole message.
    bool string(const std::string& s)
    {
        if (s.size() > 255)
            return false;
        number1(static_cast<uint8_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
        return true;
    }
    // Like string, but with a four-octet length in front: "abc" becomes 0, 0, 0, 3, 'a', 'b', 'c'.
    void longstr(const std::string& s)
    {
        number4(static_cast<uint32_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    // Moves the buffer out, so it is the last call on a writer.
    std::vector<uint8_t> take() { return std::move(out_); }

private:
    std::vector<uint8_t> out_;
};

// Walks over a frame it does not own, so the data must outlive the reader. Each read checks
// remaining() before it touches data_ and moves pos_ only when it succeeds, so pos_ never passes
// size_ and the subtraction in remaining() cannot wrap.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t remaining() const { return size_ - pos_; }
    bool number1(uint8_t& v)
    {
        if (remaining() < 1)
            return false;
        v = data_[pos_++];
        return true;
    }
    bool number2(uint16_t& v)
    {
        if (remaining() < 2)
            return false;
        v = static_cast<uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
        pos_ += 2;
        return true;
    }
    bool number4(uint32_t& v)
    {
        if (remaining() < 4)
            return false;
        // The octets are widened to uint32_t before the shift, because an octet of 0x80 or more
        // shifted by 24 would not fit a signed int. Octets 0, 0, 1, 2 give 258.
        v = static_cast<uint32_t>(data_[pos_]) << 24 | static_cast<uint32_t>(data_[pos_ + 1]) << 16
            | static_cast<uint32_t>(data_[pos_ + 2]) << 8 | data_[pos_ + 3];
        pos_ += 4;
        return true;
    }
    bool bytes(size_t n, std::string& s)
    {
        // Comparing n with what is left, rather than adding it to pos_, keeps a huge length from
        // the wire from overflowing the sum.
        if (remaining() < n)
            return false;
        s.assign(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return true;
    }
    bool string(std::string& s)
    {
        uint8_t n = 0;
        // If the length can be read but the text is cut short, pos_ stays after the length. The
        // decoders stop at the first failed read, so nobody reads on from there.
        return number1(n) && bytes(n, s);
    }
    bool longstr(std::string& s)
    {
        uint32_t n = 0;
        return number4(n) && bytes(n, s);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The four octets a mailbox or gossip message starts with (0xAA, signature, command id,
// version) and the texts for what is wrong with them.
struct FrameHeader {
    size_t minSize;
    uint8_t signature;
    // Highest command id accepted; the lowest is 1 for both kinds.
    uint8_t lastCommand;
    uint8_t version;
    const char* tooShort;
    const char* wrongSignature;
    const char* unknownCommand;
    const char* wrongVersion;
};

// The minimum of 6 is the four header octets plus the two-octet sequence, which gossip messages do
// not have.
constexpr FrameHeader kMessageHeader{6, 0xA1, 10, kProtocolVersion, "message too short",
    "wrong message signature", "unknown command id", "wrong protocol version"};
constexpr FrameHeader kGossipHeader{4, 0xA0, 5, 1, "gossip message too short", "wrong gossip signature",
    "unknown gossip command id", "wrong gossip version"};

// The size test must stay first, as the later ones read octets 0 to 3. The signature differs
// between the two kinds, so a gossip frame given to decodeMessage is refused here, and the other
// way round.
bool checkHeader(const FrameHeader& h, const uint8_t* data, size_t size, std::string* error)
{
    if (data == nullptr || size < h.minSize) {
        setError(error, h.tooShort);
        return false;
    }
    if (data[0] != 0xAA || data[1] != h.signature) {
        setError(error, h.wrongSignature);
        return false;
    }
    if (data[2] < 1 || data[2] > h.lastCommand) {
        setError(error, h.unknownCommand);
        return false;
    }
    if (data[3] != h.version) {
        setError(error, h.wrongVersion);
        return false;
    }
    return true;
}

} // namespace

// Writes header and sequence for every command, then the fields that command has. A Shout to group
// "CHAT" takes 6 octets, one for the length and 4 for the name, 11 in all. An endpoint, name,
// group, candidate or header key over 255 octets gives nullopt.
std::optional<std::vector<uint8_t>> encodeMessage(const Message& m)
{
    Writer w;
    w.number1(0xAA);
    w.number1(0xA1);
    w.number1(static_cast<uint8_t>(m.command));
    w.number1(kProtocolVersion);
    w.number2(m.sequence);
    switch (m.command) {
    case Command::Hello:
        if (!w.string(m.endpoint))
            return std::nullopt;
        // The count goes ahead of the entries, as decodeMessage needs it to know where the groups
        // end and the status begins.
        w.number4(static_cast<uint32_t>(m.groups.size()));
        for (const auto& g : m.groups)
            w.longstr(g);
        w.number1(m.status);
        if (!w.string(m.name))
            return std::nullopt;
        w.number4(static_cast<uint32_t>(m.headers.size()));
        for (const auto& [key, value] : m.headers) {
            if (!w.string(key))
                return std::nullopt;
            w.longstr(value);
        }
        break;
    case Command::Shout:
        if (!w.string(m.group))
            return std::nullopt;
        break;
    case Command::Join:
    case Command::Leave:
        if (!w.string(m.group))
            return std::nullopt;
        w.number1(m.status);
        break;
    case Command::Elect:
    case Command::Leader:
        if (!w.string(m.group) || !w.string(m.candidate))
            return std::nullopt;
        break;
    case Command::Whisper:
    case Command::Ping:
    case Command::PingOk:
    case Command::Goodbye:
        break;
    }
    return w.take();
}

std::optional<Message> decodeMessage(const uint8_t* data, size_t size, std::string* error)
{
    if (!checkHeader(kMessageHeader, data, size, error))
        return std::nullopt;
    Reader r(data + 4, size - 4);
    Message m;
    m.command = static_cast<Command>(data[2]);
    // The result can be ignored because checkHeader has already made sure of six octets.
    r.number2(m.sequence);
    // Once ok turns false, the && chains and loop conditions skip all further reads, and the
    // single test after the switch reports it.
    bool ok = true;
    switch (m.command) {
    case Command::Hello: {
        ok = r.string(m.endpoint);
        uint32_t count = 0;
        ok = ok && r.number4(count);
        // every entry takes at least four octets: refuse counts the frame cannot hold
        ok = ok && count <= r.remaining() / 4;
        for (uint32_t i = 0; ok && i < count; ++i) {
            std::string g;
            ok = r.longstr(g);
            if (ok)
                m.groups.push_back(std::move(g));
        }
        // count is reused here for the number of headers.
        ok = ok && r.number1(m.status) && r.string(m.name) && r.number4(count);
        // A header takes at least five octets, one for the key length and four for the value
        // length. With 20 octets left, a count of 4 passes and 5 is refused.
        ok = ok && count <= r.remaining() / 5;
        for (uint32_t i = 0; ok && i < count; ++i) {
            std::string key, value;
            ok = r.string(key) && r.longstr(value);
            if (ok)
                m.headers.emplace_back(std::move(key), std::move(value));
        }
        break;
    }
    case Command::Shout:
        ok = r.string(m.group);
        break;
    case Command::Join:
    case Command::Leave:
        ok = r.string(m.group) && r.number1(m.status);
        break;
    case Command::Elect:
    case Command::Leader:
        ok = r.string(m.group) && r.string(m.candidate);
        break;
    case Command::Whisper:
    case Command::Ping:
    case Command::PingOk:
    case Command::Goodbye:
        break;
    }
    if (!ok) {
        setError(error, "field runs past the end of the frame");
        return std::nullopt;
    }
    return m;
}

// ---------------------------------------------------------------- gossip messages

std::optional<std::vector<uint8_t>> encodeGossip(const GossipMessage& m)
{
    Writer w;
    w.number1(0xAA);
    w.number1(0xA0);
    w.number1(static_cast<uint8_t>(m.command));
    w.number1(1);
    // Only Publish has fields; the other commands are just the four header octets. With key "a"
    // and value "b" the frame is 4 + 2 + 5 + 4 = 15 octets, the last four being the ttl.
    if (m.command == GossipCommand::Publish) {
        if (!w.string(m.key))
            return std::nullopt;
        w.longstr(m.value);
        w.number4(m.ttl);
    }
    return w.take();
}

std::optional<GossipMessage> decodeGossip(const uint8_t* data, size_t size, std::string* error)
{
    if (!checkHeader(kGossipHeader, data, size, error))
        return std::nullopt;
    GossipMessage m;
    m.command = static_cast<GossipCommand>(data[2]);
    if (m.command == GossipCommand::Publish) {
        Reader r(data + 4, size - 4);
        // The reads run left to right and stop at the first failure, so this order has to match
        // encodeGossip.
        if (!r.string(m.key) || !r.longstr(m.value) || !r.number4(m.ttl)) {
            setError(error, "field runs past the end of the frame");
            return std::nullopt;
        }
    }
    return m;
}

} // namespace ombzre
