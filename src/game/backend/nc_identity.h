// The account identity an installation invents for itself: a user name (a
// random GUID as 32 lowercase hex digits), a random password for new accounts,
// and the password derived from the user name that accounts without a stored
// password log in with. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace quibbo {

// A random version-4 GUID as 32 lowercase hex digits without separators.
std::string NewNcid();
// 32 lowercase hex digits from 128 random bits.
std::string NewNcPassword();
// The six hex digits at positions 3..8 of `ncid`, times `multiplier` plus
// `addend` in wrapping 32-bit arithmetic, as signed decimal text. A name too
// short or not hex there reads those digits as 0.
std::string DerivePassword(const std::string& ncid, std::int32_t multiplier, std::int32_t addend);

}  // namespace quibbo
