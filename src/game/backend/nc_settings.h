// Settings of the game's backend client and account, in one place: where the
// backend listens, the application id it expects, the request time-out, and
// the two constants of the password derivation used by accounts that have no
// stored password. The derivation constants must stay the same in every build
// that is to log in to such accounts.
// QUIBBO_BACKEND_URL ("http://host:port") replaces the address.
// Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace quibbo {

struct NcSettings {
  std::string host = "127.0.0.1";
  unsigned short port = 5055;
  std::string appId = "quibbo";
  std::chrono::milliseconds timeout{10000};
  std::int32_t passMultiplier = 48271;
  std::int32_t passAddend = 11939;
};

// Read once from the defaults and the environment; callers (the program's
// flags, tests) may change it before the backend client is first used.
NcSettings& CurrentNcSettings();
// Forgets the settings so the next call reads them afresh (tests).
void ResetNcSettings();

}  // namespace quibbo
