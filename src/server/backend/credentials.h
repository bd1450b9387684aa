// Password hashes (PBKDF2-HMAC-SHA256 with a random 16-byte salt, stored as
// "pbkdf2-sha256$ITERATIONS$SALT$HASH" in base64) and session tokens (32
// random bytes; only their SHA-256 digest is stored). Thread-safe.
#pragma once

#include <string>

namespace server::backend {

inline constexpr int kDefaultPasswordIterations = 100000;

std::string HashPassword(const std::string& password, int iterations);
// Compares in constant time; false for a malformed stored hash.
bool VerifyPassword(const std::string& password, const std::string& stored);

std::string NewSessionToken();                      // "r:" + 64 hex digits
std::string TokenDigest(const std::string& token);  // hex SHA-256, what the storage keeps
std::string NewObjectId();                          // 10 random alphanumerics

}  // namespace server::backend
