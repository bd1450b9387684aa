// The account identity: new user names and passwords, and the password that
// accounts without a stored one are derived with.
#include "game/backend/nc_identity.h"

#include <gtest/gtest.h>

#include <set>

#include "game/backend/nc_settings.h"
#include "game/backend/nc_user.h"

namespace quibbo {
namespace {

// Also true for empty text, so the length is checked before this.
bool IsLowerHex(const std::string& text) { return text.find_first_not_of("0123456789abcdef") == std::string::npos; }

TEST(NcIdentity, NewNamesAndPasswordsAre32RandomHexDigits) {
  // Names and passwords share one set, so all 100 values must differ, including a name from its
  // own password.
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string ncid = NewNcid();
    std::string password = NewNcPassword();
    for (const std::string& text : {ncid, password}) {
      ASSERT_EQ(text.size(), 32u) << text;
      ASSERT_TRUE(IsLowerHex(text)) << text;
      EXPECT_TRUE(seen.insert(text).second) << "repeated: " << text;
    }
    // Without dashes, the version digit follows the first groups of 8 and 4 digits, at index 12.
    EXPECT_EQ(ncid[12], '4') << "a version-4 GUID: " << ncid;
  }
}

TEST(NcIdentity, DerivedPasswordWrapsIn32Bits) {
  struct Case {
    std::string ncid;
    std::int32_t multiplier, addend;
    std::string expected;
  };
  // The six characters from index 3 are read as a hex number. In the first case 0x123456 is
  // 1193046; times 48271 plus 11939 gives 57589535405, and its low 32 bits are 1754960557. If
  // those characters are missing or not hex, the number is 0 and the addend alone remains. Any
  // change to these results would give existing accounts a different password.
  const Case cases[] = {
      {"abc123456def0000000000000000000000", 48271, 11939, "1754960557"},
      {"abc123456def0000000000000000000000", 10007, 12345, "-946078221"},
      {"xyz000000", 48271, 11939, "11939"},
      {"000ffffff", 48271, 11939, "-1895861740"},
      {"000ABCDEF", 48271, 11939, "-1959544028"},  // hex digits in either case
      {"000abcdef00", 10007, 12345, "1003428274"},
      {"short", 48271, 11939, "11939"},  // too short: the digits read as 0
      {"000zz0000", 48271, 11939, "11939"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DerivePassword(c.ncid, c.multiplier, c.addend), c.expected)
        << c.ncid << " * " << c.multiplier << " + " << c.addend;
  }
}

TEST(NcIdentity, GetPassByNCIDUsesTheSettings) {
  // The settings are shared by the process, so they are reset before the test and again after it.
  ResetNcSettings();
  EXPECT_EQ(NCUser::GetPassByNCID("abc123456def"), "1754960557") << "the shipped constants";
  CurrentNcSettings().passMultiplier = 10007;
  CurrentNcSettings().passAddend = 12345;
  EXPECT_EQ(NCUser::GetPassByNCID("abc123456def"), "-946078221");
  ResetNcSettings();
}

}  // namespace
}  // namespace quibbo
