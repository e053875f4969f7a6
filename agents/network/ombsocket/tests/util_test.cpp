// The helpers of the socket bridge: endpoint addresses, Base64, texts in received bytes, names.
#include "util.h"

#include <gtest/gtest.h>

using namespace ombsocket;

TEST(SocketUtil, SplitHostPort)
{
    // In rows with ok false, the empty host and port 0 only fill the columns; they are not
    // compared.
    struct Case {
        const char *url;
        const char *scheme;
        bool ok;
        const char *host;
        int port;
    } cases[] = {
        {"udp://127.0.0.1:5000", "udp://", true, "127.0.0.1", 5000},
        {"udp://*:5000", "udp://", true, "*", 5000},
        {"ws://localhost:9000", "ws://", true, "localhost", 9000},
        {"wss://a:b:443", "wss://", true, "a:b", 443},           // the host runs to the last ":"
        {"udp://host:65535", "udp://", true, "host", 65535},
        // a port out of 1-65535 is refused, never wrapped
        {"udp://host:70000", "udp://", false, "", 0},
        {"udp://host:0", "udp://", false, "", 0},
        {"udp://host:99999999999999999999", "udp://", false, "", 0},
        {"udp://:5000", "udp://", true, "", 5000},
        {"ws://localhost", "ws://", false, "", 0},  // no port
        {"ws://localhost:", "ws://", false, "", 0}, // empty port
        {"ws://localhost:90a", "ws://", false, "", 0},
        {"ws://host:-1", "ws://", false, "", 0},
        {"WS://host:1", "ws://", false, "", 0},     // scheme compared exactly
        {"udp://host:1", "ws://", false, "", 0},
    };
    for (const Case &c : cases) {
        std::optional<HostPort> split = splitHostPort(c.url, c.scheme);
        // An ASSERT, because the lines below read through the optional, which must hold a value
        // there.
        ASSERT_EQ(split.has_value(), c.ok) << c.url;
        if (!c.ok)
            continue;
        EXPECT_EQ(split->host, c.host) << c.url;
        if (c.port >= 0) {
            EXPECT_EQ(split->port, c.port) << c.url;
        }
    }
}

TEST(SocketUtil, ListeningAddress)
{
    EXPECT_TRUE(listeningAddress("*")->any);
    EXPECT_TRUE(listeningAddress("")->any);
    EXPECT_TRUE(listeningAddress("0.0.0.0")->any);
    std::optional<BindAddress> loop = listeningAddress("127.0.0.1");
    ASSERT_TRUE(loop);
    EXPECT_FALSE(loop->any);
    EXPECT_EQ(loop->address, "127.0.0.1");
    std::optional<BindAddress> named = listeningAddress("localhost"); // from /etc/hosts
    ASSERT_TRUE(named);
    EXPECT_FALSE(named->any);
    // rfind with position 0 can match only at the start, so this tests a prefix. Any 127.x.x.x
    // passes, since the hosts file decides which one it is.
    EXPECT_EQ(named->address.rfind("127.", 0), 0u) << named->address;
}

TEST(SocketUtil, Base64RoundTrip)
{
    // The bytes are a std::string so that a row can hold zeros. Lengths 1, 2 and 3 cover the
    // padding cases: "f" is 01100110, which splits into 011001 (25, "Z") and 10 filled up to
    // 100000 (32, "g"), then "==".
    struct Case {
        std::string bytes;
        const char *text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\x10", 3), "AP8Q"},
        {"\xfb\xff", "+/8="},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(base64Encode(c.bytes.data(), c.bytes.size()), c.text);
        std::optional<std::string> decoded = base64Decode(c.text);
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(*decoded, c.bytes) << c.text;
    }
    // 768 bytes. As 7 is odd, i * 7 runs through all 256 byte values, three times over.
    std::string all;
    for (int i = 0; i < 256 * 3; ++i)
        all += (char)(i * 7);
    EXPECT_EQ(base64Decode(base64Encode(all.data(), all.size())), all);
    EXPECT_EQ(base64Decode("Zg"), std::string("f")); // padding may be left out
    EXPECT_EQ(base64Decode("Zm8"), std::string("fo"));
}

TEST(SocketUtil, Base64RefusesWhatIsNotBase64)
{
    // The reasons differ: "Z" holds 6 bits, too few for a byte; "Zg=" has half its padding;
    // "Zg==Zg==" goes on after the padding. "Zh==" and "Zm9=" have the right form but set bits
    // that belong to no byte: "h" is 33 (100001), and its last four bits must be zero.
    for (const char *text : {"Z", "Zg=", "Z===", "Zg==Zg==", "Zm9v!", "Zm 9v", "Zm9v\n", "=Zm9", "Zh==", "Zm9=",
                             "-_8="}) // URL-safe alphabet is not the standard one
        EXPECT_FALSE(base64Decode(text)) << text;
}

TEST(SocketUtil, TextPieces)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> pieces;
    } cases[] = {
        {"abc", {"abc"}},
        {std::string("abc\0", 4), {"abc"}},          // a text sent with its terminating zero
        {std::string("\0abc", 4), {"abc"}},          // a leading zero is no connection event
        {std::string("a\0\0b\0c", 6), {"a", "b", "c"}}, // nothing received is dropped
        {std::string("\0\0", 2), {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> pieces;
        // The pieces are views into c.bytes; they are copied into strings to be compared with the
        // expected list.
        for (std::string_view p : textPieces(c.bytes.data(), c.bytes.size()))
            pieces.emplace_back(p);
        EXPECT_EQ(pieces, c.pieces) << c.bytes.size();
    }
}

TEST(SocketUtil, IoNames)
{
    // A space is allowed, unlike the control characters below. 1024 characters is the longest name
    // accepted, and a null pointer is refused like an empty name.
    EXPECT_TRUE(isValidIoName("tcp in"));
    EXPECT_TRUE(isValidIoName(std::string(1024, 'n').c_str()));
    EXPECT_FALSE(isValidIoName(std::string(1025, 'n').c_str()));
    EXPECT_FALSE(isValidIoName(""));
    EXPECT_FALSE(isValidIoName(nullptr));
    for (char c : {'\t', '\n', '\v', '\f', '\r'})
        EXPECT_FALSE(isValidIoName((std::string("a") + c + "b").c_str())) << (int)c;
}
