// Name-based identifiers: the SHA-1 digest and UUIDs of version 5 (RFC 4122,
// section 4.3), so that the same element gets the same identifier from one
// conversion to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One SHA-1 computation (FIPS 180-1).
struct SHA1 {
  uint32_t h[5];
  uint64_t length;  // bytes taken so far
  unsigned char buffer[64];

  SHA1() { reset(); }
  void reset();
  void process_block(const unsigned char block[64]);
  void update(const unsigned char* data, size_t size);
  void final(unsigned char digest[20]);
};

// Reads the 32 hexadecimal digits of a UUID text, whatever else stands among
// them (dashes, braces, blanks); false unless there are exactly 32.
bool parse_uuid(std::string_view text, unsigned char out[16]);

// The 36-character lowercase form with dashes (8-4-4-4-12 digits).
std::string uuid_to_string(const unsigned char uuid[16]);

// The version 5 UUID of `name` in the namespace written `namespaceText`;
// throws std::runtime_error("Invalid namespace UUID string") when that is no
// UUID.
std::string uuid_v5(std::string_view namespaceText, const std::string& name);
// The same in a namespace already read.
std::string uuid_v5(const unsigned char namespaceBytes[16], std::string_view name);
