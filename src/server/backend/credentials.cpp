/*
 * Creates and checks the backend's secrets: salted password hashes, session tokens and random
 * object ids, using OpenSSL for randomness and digests. HashPassword writes the iteration count
 * and salt next to the derived key, and VerifyPassword parses them back and repeats the same
 * derivation to compare the keys. Both go through Derive, so a change to its algorithm or key
 * length would make existing hashes fail to verify.
 */
#include "server/backend/credentials.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace server::backend {
namespace {

std::vector<unsigned char> RandomBytes(std::size_t n) {
  std::vector<unsigned char> out(n);
  // Throwing keeps a failed generator from handing out the zero-filled buffer as a salt, token or
  // id.
  if (RAND_bytes(out.data(), static_cast<int>(n)) != 1) throw std::runtime_error("RAND_bytes failed");
  return out;
}

std::string Hex(const unsigned char* data, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

std::string Base64(const std::vector<unsigned char>& data) {
  // The extra byte is for the terminating NUL that EVP_EncodeBlock writes. For a 16-byte salt this
  // reserves 4 * 6 + 1 = 25 characters, and the resize below trims them to 24.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

bool FromBase64(const std::string& text, std::vector<unsigned char>& out) {
  // Besides being what base64 requires, this guarantees the two trailing characters read below
  // exist.
  if (text.empty() || text.size() % 4 != 0) return false;
  out.assign(3 * text.size() / 4, 0);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock counts padding as decoded zero bytes. A 16-byte salt has 24 characters ending
  // in "==", which decode to 18 bytes, and taking off 2 gives 16 again.
  std::size_t pad = (text.end()[-1] == '=') + (text.end()[-2] == '=');
  out.resize(static_cast<std::size_t>(n) - pad);
  return true;
}

std::vector<unsigned char> Derive(const std::string& password, const std::vector<unsigned char>& salt,
                                  int iterations) {
  std::vector<unsigned char> key(32);
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                    iterations, EVP_sha256(), static_cast<int>(key.size()), key.data());
  return key;
}

}  // namespace

std::string HashPassword(const std::string& password, int iterations) {
  auto salt = RandomBytes(16);
  return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + Base64(salt) + "$" +
         Base64(Derive(password, salt, iterations));
}

bool VerifyPassword(const std::string& password, const std::string& stored) {
  const std::string prefix = "pbkdf2-sha256$";
  if (stored.compare(0, prefix.size(), prefix) != 0) return false;
  auto d1 = stored.find('$', prefix.size());
  // If the first separator is missing, npos is carried over, so the single test below covers both.
  auto d2 = d1 == std::string::npos ? d1 : stored.find('$', d1 + 1);
  if (d2 == std::string::npos) return false;
  int iterations = 0;
  try {
    // stoi throws when there is no leading number or it does not fit an int; either way the stored
    // hash is malformed.
    iterations = std::stoi(stored.substr(prefix.size(), d1 - prefix.size()));
  } catch (const std::exception&) {
    return false;
  }
  std::vector<unsigned char> salt, expected;
  if (iterations < 1 || !FromBase64(stored.substr(d1 + 1, d2 - d1 - 1), salt) ||
      !FromBase64(stored.substr(d2 + 1), expected) || expected.size() != 32) {
    return false;
  }
  // The stored iteration count is used, not the current setting, so older hashes still verify
  // after the setting changes.
  auto actual = Derive(password, salt, iterations);
  return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

std::string NewSessionToken() {
  auto bytes = RandomBytes(32);
  return "r:" + Hex(bytes.data(), bytes.size());
}

std::string TokenDigest(const std::string& token) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  // The whole token is hashed, "r:" included, and without a salt, so the same token gives the same
  // digest and can be looked up by it.
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
  return Hex(digest, sizeof digest);
}

std::string NewObjectId() {
  static const char* alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  auto bytes = RandomBytes(10);
  std::string id;
  for (unsigned char b : bytes) id += alphabet[b % 62];
  return id;
}

}  // namespace server::backend
