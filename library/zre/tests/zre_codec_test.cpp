// Wire codec: round trips of every command, and the refusal of malformed frames and beacons.
#include "zre_codec.h"

#include <gtest/gtest.h>

using namespace ombzre;

namespace {

// Takes ints so that numbers and characters can be mixed in one list. Each value is cut to its low
// eight bits.
std::vector<uint8_t> bytes(std::initializer_list<int> list)
{
    std::vector<uint8_t> out;
    for (int v : list)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Builds ten messages: a HELLO, four commands without a group and five with one. Each is encoded,
// its fixed header is checked byte by byte, and the decoded copy is compared field by field.
TEST(ZreCodec, EveryCommandSurvivesARoundTrip)
{
    std::vector<Message> cases;
    Message hello;
    hello.command = Command::Hello;
    hello.sequence = 1;
    hello.endpoint = "tcp://127.0.0.1:5555";
    // The explicit length 7 keeps the zero byte and what follows; built from the bare literal, the
    // string would end after "bin". Group names must survive as binary data.
    hello.groups = {"G", std::string("bin\0ary", 7)};
    hello.status = 200;
    hello.name = "node";
    // The empty value checks that a header without content is kept and not dropped.
    hello.headers = {{"X-A", "1"}, {"X-EMPTY", ""}};
    cases.push_back(hello);
    for (Command c : {Command::Whisper, Command::Ping, Command::PingOk, Command::Goodbye}) {
        Message m;
        m.command = c;
        // The largest number that fits the two sequence bytes.
        m.sequence = 65535;
        cases.push_back(m);
    }
    // All five get the same fields, though not each command is checked for all of them. The
    // conditions in the loop below pick what is compared.
    for (Command c : {Command::Shout, Command::Join, Command::Leave, Command::Elect, Command::Leader}) {
        Message m;
        m.command = c;
        m.sequence = 7;
        m.group = "group";
        m.status = 3;
        m.candidate = "0123456789ABCDEF0123456789ABCDEF";
        cases.push_back(m);
    }
    for (const auto& m : cases) {
        auto frame = encodeMessage(m);
        // ASSERT and not EXPECT, because the lines that follow dereference the frame.
        ASSERT_TRUE(frame) << commandName(m.command);
        // The header is two signature bytes, the command, and the version, which is 2. The
        // sequence number follows it.
        EXPECT_EQ((*frame)[0], 0xAA);
        EXPECT_EQ((*frame)[1], 0xA1);
        EXPECT_EQ((*frame)[2], static_cast<uint8_t>(m.command));
        EXPECT_EQ((*frame)[3], 2);
        auto back = decodeMessage(frame->data(), frame->size());
        ASSERT_TRUE(back) << commandName(m.command);
        EXPECT_EQ(back->command, m.command);
        EXPECT_EQ(back->sequence, m.sequence);
        if (m.command == Command::Hello) {
            EXPECT_EQ(back->endpoint, m.endpoint);
            EXPECT_EQ(back->groups, m.groups);
            EXPECT_EQ(back->status, m.status);
            EXPECT_EQ(back->name, m.name);
            EXPECT_EQ(back->headers, m.headers);
        }
        if (m.command == Command::Join || m.command == Command::Leave) {
            EXPECT_EQ(back->status, m.status);
        }
        if (m.command == Command::Elect || m.command == Command::Leader) {
            EXPECT_EQ(back->candidate, m.candidate);
        }
        // What is left after these exclusions is SHOUT, JOIN, LEAVE, ELECT and LEADER, the
        // commands built with a group above.
        if (m.command != Command::Hello && m.command != Command::Whisper && m.command != Command::Ping
            && m.command != Command::PingOk && m.command != Command::Goodbye) {
            EXPECT_EQ(back->group, m.group);
        }
    }
}

// Fixes the bytes themselves. A round trip alone would still pass if encoder and decoder changed
// the layout in the same way.
TEST(ZreCodec, KnownLayoutOfJoin)
{
    Message m;
    m.command = Command::Join;
    // Two different bytes, so a swapped byte order shows: 0x0102 must appear as 1, 2.
    m.sequence = 0x0102;
    m.group = "AB";
    m.status = 9;
    // Signature, command 4, version 2, sequence 1 2, then the group as length 2 with 'A' 'B', and
    // the status 9 last.
    EXPECT_EQ(*encodeMessage(m), bytes({0xAA, 0xA1, 4, 2, 1, 2, 2, 'A', 'B', 9}));
}

// The length of such a string is sent in one byte, so 255 is the longest that fits. Encoding 256
// must fail instead of wrapping to 0 or cutting the text.
TEST(ZreCodec, StringFieldsLongerThan255AreNotEncoded)
{
    Message m;
    m.command = Command::Shout;
    m.group = std::string(256, 'g');
    EXPECT_FALSE(encodeMessage(m));
    m.group = std::string(255, 'g');
    EXPECT_TRUE(encodeMessage(m));
}

TEST(ZreCodec, MalformedFramesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
    };
    // Each frame breaks one rule. In "group runs past the end" the length says 5 but one byte
    // follows. In "hello with a header value past the end" the four length bytes 0 0 1 0 announce
    // 256 bytes and none follow. The huge counts must be refused although hardly any data is
    // there.
    const Case cases[] = {
        {"empty", {}},
        {"short header", bytes({0xAA, 0xA1, 6, 2, 0})},
        {"wrong signature", bytes({0xAA, 0xA0, 6, 2, 0, 1})},
        {"wrong version", bytes({0xAA, 0xA1, 6, 1, 0, 1})},
        {"command 0", bytes({0xAA, 0xA1, 0, 2, 0, 1})},
        {"command 11", bytes({0xAA, 0xA1, 11, 2, 0, 1})},
        {"shout without group", bytes({0xAA, 0xA1, 3, 2, 0, 1})},
        {"group runs past the end", bytes({0xAA, 0xA1, 3, 2, 0, 1, 5, 'a'})},
        {"join without status", bytes({0xAA, 0xA1, 4, 2, 0, 1, 1, 'g'})},
        {"elect without challenger", bytes({0xAA, 0xA1, 8, 2, 0, 1, 1, 'g'})},
        {"hello cut in the endpoint", bytes({0xAA, 0xA1, 1, 2, 0, 1, 10, 't', 'c'})},
        {"hello with a huge group count", bytes({0xAA, 0xA1, 1, 2, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
        {"hello with a group longer than the frame", bytes({0xAA, 0xA1, 1, 2, 0, 1, 0, 0, 0, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF})},
        {"hello without headers", bytes({0xAA, 0xA1, 1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
        {"hello with a huge header count", bytes({0xAA, 0xA1, 1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"hello with a header value past the end", bytes({0xAA, 0xA1, 1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 'k', 0, 0, 1, 0})},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by an earlier case can't satisfy the
        // check that a refusal gives a reason.
        std::string error;
        EXPECT_FALSE(decodeMessage(c.frame.data(), c.frame.size(), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // the smallest valid HELLO: empty endpoint, no groups, no name, no headers
    auto minimal = bytes({0xAA, 0xA1, 1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(decodeMessage(minimal.data(), minimal.size()));
}

TEST(ZreCodec, Beacons)
{
    Beacon plain;
    // Setting the first and the last byte of the id shows an offset or a copy that is wrong at
    // either end.
    plain.uuid[0] = 0x12;
    plain.uuid[15] = 0x34;
    plain.port = 0xC0DE;
    auto v1 = encodeBeacon(plain);
    ASSERT_EQ(v1.size(), kBeaconSizeV1);
    // The id takes bytes 4 to 19, after the prefix and the version, which puts the port at 20 and
    // 21 with its high byte first: 0xC0, then 0xDE.
    EXPECT_EQ(std::vector<uint8_t>(v1.begin(), v1.begin() + 4), bytes({'Z', 'R', 'E', 1}));
    EXPECT_EQ(v1[20], 0xC0);
    EXPECT_EQ(v1[21], 0xDE);
    auto back = decodeBeacon(v1.data(), v1.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uuid, plain.uuid);
    EXPECT_EQ(back->port, 0xC0DE);
    EXPECT_FALSE(back->publicKey);

    Beacon secure = plain;
    // A beacon with a key needs both the version and publicKey set. The key's last byte is made
    // non-zero so that a key cut short would be noticed.
    secure.version = 3;
    secure.publicKey = CurveKey{};
    (*secure.publicKey)[31] = 0x55;
    auto v3 = encodeBeacon(secure);
    ASSERT_EQ(v3.size(), kBeaconSizeV3);
    back = decodeBeacon(v3.data(), v3.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->version, 3);
    EXPECT_EQ(back->publicKey, secure.publicKey);

    // Variants that each spoil one thing in a good beacon. The length must match exactly, so one
    // byte less or more is refused. v1AsV3 has the length of version 1 but claims version 3, so
    // length and version must agree.
    auto truncated = v3;
    truncated.pop_back();
    auto padded = v1;
    padded.push_back(0);
    auto wrongPrefix = v1;
    wrongPrefix[0] = 'X';
    auto version2 = v1;
    version2[3] = 2;
    auto v1AsV3 = v1;
    v1AsV3[3] = 3;
    for (const auto& bad : {std::vector<uint8_t>{}, bytes({'Z', 'R'}), truncated, padded, wrongPrefix, version2, v1AsV3})
        EXPECT_FALSE(decodeBeacon(bad.data(), bad.size()));
}

// Ids are written in upper case but read in either case. The refused ids differ in one way each:
// one is a digit short, the other has a character that isn't hexadecimal.
TEST(ZreCodec, UuidAndKeyTexts)
{
    Uuid u{};
    u[0] = 0xAB;
    u[15] = 0x01;
    std::string text = uuidToText(u);
    EXPECT_EQ(text, "AB000000000000000000000000000001");
    EXPECT_EQ(uuidFromText(text), u);
    EXPECT_EQ(uuidFromText("ab000000000000000000000000000001"), u);
    EXPECT_FALSE(uuidFromText("AB00000000000000000000000000001"));
    EXPECT_FALSE(uuidFromText("XB000000000000000000000000000001"));
    // Two random ids must differ; a generator that returned a constant would fail here.
    EXPECT_NE(uuidToText(randomUuid()), uuidToText(randomUuid()));

    CurveKey key{};
    key[3] = 200;
    auto z85 = keyToZ85(key);
    // Z85 turns every 4 bytes into 5 characters, so a 32-byte key becomes 40.
    EXPECT_EQ(z85.size(), 40u);
    EXPECT_EQ(keyFromZ85(z85), key);
    // A text of 39 characters fails by its length. The next one has the right length but uses '~',
    // which is outside the Z85 alphabet.
    EXPECT_FALSE(keyFromZ85(z85.substr(1)));
    EXPECT_FALSE(keyFromZ85(std::string(40, '~')));
}

} // namespace
