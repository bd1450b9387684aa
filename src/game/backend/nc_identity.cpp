/*
 * Makes new ids and passwords as 32 lowercase hex digits from 16 random bytes, and computes a
 * decimal password from an existing id.
 */
#include "game/backend/nc_identity.h"

#include <openssl/rand.h>

#include <charconv>
#include <random>

namespace quibbo {

namespace {

constexpr std::size_t kDigitsStart = 3;
constexpr std::size_t kDigitsLength = 6;

void RandomBytes(unsigned char* bytes, int count) {
  // RAND_bytes returns 1 on success; any other result falls back to random_device, drawn once per
  // byte.
  if (RAND_bytes(bytes, count) == 1) return;
  std::random_device device;
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(device());
}

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

}  // namespace

std::string NewNcid() {
  unsigned char bytes[16];
  RandomBytes(bytes, sizeof bytes);
  // Sets the version 4 and variant bits of a UUID: 0x9C becomes 0x4C here, and 0xFF in byte 8
  // becomes 0xBF.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  return Hex(bytes, sizeof bytes);
}

std::string NewNcPassword() {
  unsigned char bytes[16];
  RandomBytes(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

// Reads characters 3 to 8 of the id as hex. "abc00001f" gives 31, and with multiplier 3 and addend
// 4 the result is "97". A short or non-hex id counts as 0.
std::string DerivePassword(const std::string& ncid, std::int32_t multiplier, std::int32_t addend) {
  std::uint32_t digits = 0;
  if (ncid.size() >= kDigitsStart + kDigitsLength) {
    const char* first = ncid.data() + kDigitsStart;
    const char* last = first + kDigitsLength;
    auto res = std::from_chars(first, last, digits, 16);
    if (res.ec != std::errc() || res.ptr != last) digits = 0;
  }
  // Unsigned arithmetic wraps where signed overflow would be undefined; the cast back can give a
  // negative number, so 4294967295 prints as "-1".
  std::uint32_t value = digits * static_cast<std::uint32_t>(multiplier) + static_cast<std::uint32_t>(addend);
  return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace quibbo
