/*
 * Turns a namespace and a name into a repeatable UUID: both are hashed with SHA-1, and the first
 * 16 of the 20 digest bytes, with version and variant bits set, become the text. The hash is
 * incremental: update() keeps an incomplete block in buffer and passes full ones to
 * process_block(), which folds them into h, and final() pads what is left. final() leaves h and
 * length used up, so reset() must come before another message.
 */
#include "uuid_v5.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// n must stay within 1 to 31, since a shift by 32 is undefined.
uint32_t rotl(uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void SHA1::reset() {
  h[0] = 0x67452301u;
  h[1] = 0xEFCDAB89u;
  h[2] = 0x98BADCFEu;
  h[3] = 0x10325476u;
  h[4] = 0xC3D2E1F0u;
  length = 0;
  std::memset(buffer, 0, sizeof buffer);
}

void SHA1::process_block(const unsigned char block[64]) {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i) {
    w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
           uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
  }
  for (int i = 16; i < 80; ++i)
    w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    const uint32_t t = rotl(a, 5) + f + e + k + w[i];
    // Runs from e up to a so that each value is copied before it is overwritten.
    e = d;
    d = c;
    c = rotl(b, 30);
    b = a;
    a = t;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
}

void SHA1::update(const unsigned char* data, size_t size) {
  // The buffer's fill is derived from length, so it is read before length grows.
  size_t used = size_t(length % 64);
  length += size;
  if (used != 0) {
    const size_t take = std::min(size, 64 - used);
    std::memcpy(buffer + used, data, take);
    data += take;
    size -= take;
    // With 16 bytes waiting and 10 more given, 26 are buffered and no block is processed yet.
    if (used + take < 64) return;
    process_block(buffer);
  }
  while (size >= 64) {
    process_block(data);
    data += 64;
    size -= 64;
  }
  if (size != 0) std::memcpy(buffer, data, size);
}

void SHA1::final(unsigned char digest[20]) {
  const uint64_t bits = length * 8;
  size_t used = size_t(length % 64);
  buffer[used++] = 0x80;
  // The bit count needs bytes 56 to 63. With 55 bytes waiting, used is 56 and it still fits; with
  // 56, used is 57 and a second block is needed.
  if (used > 56) {
    std::memset(buffer + used, 0, 64 - used);
    process_block(buffer);
    used = 0;
  }
  std::memset(buffer + used, 0, 56 - used);
  for (int i = 0; i < 8; ++i)
    buffer[56 + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  process_block(buffer);
  for (int i = 0; i < 5; ++i) {
    digest[4 * i] = static_cast<unsigned char>(h[i] >> 24);
    digest[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
    digest[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
    digest[4 * i + 3] = static_cast<unsigned char>(h[i]);
  }
}

bool parse_uuid(std::string_view text, unsigned char out[16]) {
  unsigned char bytes[16];
  size_t digits = 0;
  for (char c : text) {
    const int v = hexValue(c);
    if (v < 0) continue;
    // A 33rd digit is refused before it could be written past bytes.
    if (digits == 32) return false;
    if (digits % 2 == 0) {
      bytes[digits / 2] = static_cast<unsigned char>(v << 4);
    } else {
      bytes[digits / 2] |= static_cast<unsigned char>(v);
    }
    ++digits;
  }
  if (digits != 32) return false;
  // out is written only on success.
  std::memcpy(out, bytes, 16);
  return true;
}

std::string uuid_to_string(const unsigned char uuid[16]) {
  static const char kDigits[] = "0123456789abcdef";
  char out[36];
  size_t n = 0;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out[n++] = '-';
    out[n++] = kDigits[uuid[i] >> 4];
    out[n++] = kDigits[uuid[i] & 0x0F];
  }
  return std::string(out, n);
}

std::string uuid_v5(std::string_view namespaceText, const std::string& name) {
  unsigned char ns[16];
  if (!parse_uuid(namespaceText, ns)) throw std::runtime_error("Invalid namespace UUID string");
  return uuid_v5(ns, name);
}

std::string uuid_v5(const unsigned char namespaceBytes[16], std::string_view name) {
  SHA1 sha;
  sha.update(namespaceBytes, 16);
  sha.update(reinterpret_cast<const unsigned char*>(name.data()), name.size());
  unsigned char digest[20];
  sha.final(digest);
  // A byte 6 of 0xFF becomes 0x5F (version 5), and a byte 8 of 0xFF becomes 0xBF (variant bits
  // 10).
  digest[6] = static_cast<unsigned char>((digest[6] & 0x0F) | 0x50);
  digest[8] = static_cast<unsigned char>((digest[8] & 0x3F) | 0x80);
  return uuid_to_string(digest);
}
