// SHA-1 and name-based UUIDs against published test vectors, the UUID text
// forms, and the converter's identifier functions.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>

#include "SysMLUtils.h"
#include "uuid_v5.h"

namespace {

// Writes two lower-case digits for each byte, high half first, so 0xAB gives "ab".
std::string hex(const unsigned char* bytes, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 15]);
  }
  return out;
}

// Hashes the data in one call when `piece` is 0, otherwise in runs of at most `piece` bytes. Zero
// needs its own branch because the loop would never advance. The last run is cut to what is left:
// 56 bytes in pieces of 3 end with a run of 2. Empty data fed in pieces makes no update call at
// all.
std::string sha1(const std::string& data, size_t piece = 0) {
  SHA1 sha;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  if (piece == 0) {
    sha.update(p, data.size());
  } else {
    for (size_t at = 0; at < data.size(); at += piece)
      sha.update(p + at, std::min(piece, data.size() - at));
  }
  unsigned char digest[20];
  sha.final(digest);
  return hex(digest, 20);
}

TEST(Sha1, PublishedVectors) {
  // FIPS 180 examples and the usual extra vectors.
  const struct {
    std::string data;
    const char* digest;
  } rows[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& row : rows) {
    // Cut to 60 characters so that a failure in the million-byte row doesn't flood the output.
    SCOPED_TRACE(row.data.substr(0, 60));
    EXPECT_EQ(sha1(row.data), row.digest);
    // Fed in pieces that straddle the 64-byte blocks, the digest is the same.
    for (size_t piece : {1, 3, 63, 64, 65, 1000})
      EXPECT_EQ(sha1(row.data, piece), row.digest) << piece;
  }
  // Message lengths around the padding boundary (55, 56 and 64 bytes).
  EXPECT_EQ(sha1(std::string(55, 'a')), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
  // Padding needs one marker byte and eight length bytes. With 55 bytes that makes exactly 64, one
  // block; with 56 it no longer fits and a second block is needed. At 64 the data fills a block
  // and the padding has one to itself.
  EXPECT_EQ(sha1(std::string(56, 'a')), "c2db330f6083854c99d4b5bfb6e8f29f201be699");
  EXPECT_EQ(sha1(std::string(64, 'a')), "0098ba824b5c16427bd7a1122a5a442a25ec644d");
  // A reset starts again.
  SHA1 sha;
  sha.update(reinterpret_cast<const unsigned char*>("xyz"), 3);
  // The three bytes of "xyz" don't fill a block, so they are still waiting in the buffer. The
  // digest of "abc" comes out right only if the reset drops them and the length count too.
  sha.reset();
  sha.update(reinterpret_cast<const unsigned char*>("abc"), 3);
  unsigned char digest[20];
  sha.final(digest);
  EXPECT_EQ(hex(digest, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(UuidV5, PublishedVectors) {
  const char* dns = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";
  const char* url = "6ba7b811-9dad-11d1-80b4-00c04fd430c8";
  EXPECT_EQ(uuid_v5(dns, "www.example.com"), "2ed6657d-e927-568b-95e1-2665a8aea6a2");
  EXPECT_EQ(uuid_v5(dns, "python.org"), "886313e1-3b8a-5372-9b90-0c9aee199e5d");
  EXPECT_EQ(uuid_v5(url, "http://python.org/"), "4c565f0d-3f5a-5890-b41b-20cf47701c5e");
  // The namespace text may come in any of the usual forms.
  EXPECT_EQ(uuid_v5("{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}", "python.org"),
            "886313e1-3b8a-5372-9b90-0c9aee199e5d");
  EXPECT_EQ(uuid_v5("6ba7b8109dad11d180b400c04fd430c8", "python.org"),
            "886313e1-3b8a-5372-9b90-0c9aee199e5d");
  // One digit short: the namespace must have all 32 hex digits, or the call throws instead of
  // hashing a partial value.
  EXPECT_THROW(uuid_v5("6ba7b810-9dad-11d1-80b4-00c04fd430c", "x"), std::runtime_error);
  try {
    uuid_v5("not a uuid", "x");
    // Reached only if the call above did not throw.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid namespace UUID string");
  }
  // Version and variant digits, whatever the name.
  for (const char* name : {"", "a", "requirement://::R1", "Ünïcode"}) {
    const std::string u = uuid_v5(ARBELO_NAMESCACE_UUID, name);
    EXPECT_EQ(u.size(), 36u);
    // Index 14 is the first digit of the third group (8 + 1 + 4 + 1) and holds the version. Index
    // 19 starts the fourth group; its top two bits are fixed to 10, which leaves 8, 9, a or b.
    EXPECT_EQ(u[14], '5') << u;
    EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos) << u;
    EXPECT_EQ(u, uuid_v5(ARBELO_NAMESCACE_UUID, name));
  }
}

TEST(UuidText, ParseAndPrint) {
  unsigned char bytes[16];
  // The accepted rows all spell the same identifier. Case, braces and the places of the hyphens
  // don't matter, only that there are 32 hex digits.
  const struct {
    const char* text;
    bool ok;
  } rows[] = {
      {"1f6d29bf-77c7-5b87-8975-1969aa13e3c0", true},
      {"1F6D29BF77C75B8789751969AA13E3C0", true},
      {"{1f6d29bf-77c7-5b87-8975-1969aa13e3c0}", true},
      {"1f-6d29bf77c75b87897519-69aa13e3c0", true},
      {"1f6d29bf-77c7-5b87-8975-1969aa13e3c", false},    // 31 digits
      {"1f6d29bf-77c7-5b87-8975-1969aa13e3c00", false},  // 33 digits
      {"", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    ASSERT_EQ(parse_uuid(row.text, bytes), row.ok);
    // After a refusal the bytes aren't looked at, so nothing here relies on what they hold then.
    if (row.ok) {
      EXPECT_EQ(uuid_to_string(bytes), "1f6d29bf-77c7-5b87-8975-1969aa13e3c0");
    }
  }
  unsigned char zeros[16] = {};
  EXPECT_EQ(uuid_to_string(zeros), "00000000-0000-0000-0000-000000000000");
  unsigned char ff[16];
  std::memset(ff, 0xAB, sizeof ff);
  EXPECT_EQ(uuid_to_string(ff), "abababab-abab-abab-abab-abababababab");
}

TEST(UuidV5, ConverterForms) {
  using SysMLUtils::generateUuidV5;
  // The name hashed is kind, "://", path, "::" and name. An empty path still leaves its "::",
  // while an empty kind drops "://" too. These exact texts decide the identifiers, so changing a
  // separator would change the ids of existing elements.
  EXPECT_EQ(generateUuidV5("requirement", "", "R1"),
            uuid_v5(ARBELO_NAMESCACE_UUID, "requirement://::R1"));
  EXPECT_EQ(generateUuidV5("class", "P::Q", "C"),
            uuid_v5(ARBELO_NAMESCACE_UUID, "class://P::Q::C"));
  EXPECT_EQ(generateUuidV5("", "P", "R1"), uuid_v5(ARBELO_NAMESCACE_UUID, "P::R1"));
  EXPECT_EQ(generateUuidV5("", "", "R1"), uuid_v5(ARBELO_NAMESCACE_UUID, "R1"));
  // The form with two arguments gives the same result as the longer one with an empty kind.
  EXPECT_EQ(generateUuidV5("P", "R1"), uuid_v5(ARBELO_NAMESCACE_UUID, "P::R1"));
  EXPECT_EQ(generateUuidV5("", "R1"), uuid_v5(ARBELO_NAMESCACE_UUID, "R1"));
}

TEST(UuidRandom, FormAndUniqueness) {
  // The fixed 4 marks a random identifier, where the name-based ones above have a 5.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string u = SysMLUtils::generateUuid();
    ASSERT_TRUE(std::regex_match(u, form)) << u;
    // The insert reports false for a text already in the set, so a repeated identifier fails here.
    EXPECT_TRUE(seen.insert(u).second);
  }
}

}  // namespace
