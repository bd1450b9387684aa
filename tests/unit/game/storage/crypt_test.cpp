/*
 * Pins down the Base64 helpers and the AES-128-CBC text cipher with known answers, padding
 * lengths, key changes, refused input, log lines and environment overrides. Encrypt returns Base64
 * text, and Decrypt gives the plaintext back with its zero padding still attached. The cipher key
 * and the save settings are state shared by the whole process, so the fixture resets both before
 * and after a test. Tests that set environment variables must reset the settings afterwards for
 * the new values to count.
 */
#include "game/storage/crypt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/storage/base64.h"
#include "game/storage/save_settings.h"
#include "support/log_capture.h"

namespace quibbo {
namespace {

using quibbo::testing::LogCapture;

class CryptTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // The variables go first, so that settings read during or after the reset cannot pick up this
  // test's values.
  void TearDown() override {
    unsetenv("QUIBBO_SAVE_IV");
    unsetenv("QUIBBO_SAVE_KEY_SUFFIX");
    Reset();
  }
  static void Reset() {
    ResetSaveSettings();
    Crypt::ResetKey();
  }
};

TEST(Base64, StandardAlphabetWithPadding) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // One leftover byte gives two '=' signs, two give one, and a multiple of three gives none. The
  // last case yields both '+' and '/' and holds a NUL, hence the explicit length 3.
  const Case cases[] = {{"", ""},
                        {"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"},
                        {std::string("\xFB\xFF\x00", 3), "+/8A"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
  }
  // Whitespace around the text is skipped, but inside it is refused, as "Zm 9v" shows below.
  EXPECT_EQ(Base64Decode("  Zm9v\r\n"), "foo");
  for (const char* bad : {"Zm9", "Zm9v!", "Z===", "Zg=a", "=Zg=", "Zm 9v", "Zm9v===="}) {
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
  }
}

// Known answers from an independent AES-128-CBC run with the built-in key
// "QuibboSaveKey16!" and IV "qB4w9Lm2Zr7Tx0Ke", zero padding applied by hand.
TEST_F(CryptTest, MatchesIndependentCipher) {
  EXPECT_EQ(Crypt::AesKey(), "QuibboSaveKey16!");
  EXPECT_EQ(Crypt::AesIV(), "qB4w9Lm2Zr7Tx0Ke");
  EXPECT_EQ(Crypt::Encrypt("0123456789abcdef"), "iRY+AMCdhgSt904jm2bOQw==");  // 16 bytes: no padding block
  EXPECT_EQ(Crypt::Encrypt("{\"keys\":[],\"values\":[]}"), "d4jegGZf8E8tVD+wtSVAxGe9zjE0obOA3KKWaNAQZzs=");
  EXPECT_EQ(Crypt::Decrypt("iRY+AMCdhgSt904jm2bOQw=="), "0123456789abcdef");
}

TEST_F(CryptTest, ZeroPadsToWholeBlocksOnly) {
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 48u, 49u}) {
    std::string text(length, 'x');
    auto base64 = Crypt::Encrypt(text);
    ASSERT_TRUE(base64.has_value());
    // Rounds up to a multiple of 16: 17 gives 32 / 16 * 16 = 32, while 16 gives 31 / 16 * 16 = 16
    // and 0 stays 0.
    std::size_t whole = (length + 15) / 16 * 16;
    EXPECT_EQ(Base64Decode(*base64)->size(), whole) << "length " << length;
    EXPECT_EQ(Crypt::Decrypt(*base64), text + std::string(whole - length, '\0')) << "length " << length;
  }
}

TEST_F(CryptTest, KeyChangesTheCipherAndShortKeysAreRefused) {
  auto withDefault = Crypt::Encrypt("same text");
  // Only the first 16 bytes become the key; "EXTRA" is dropped.
  EXPECT_TRUE(Crypt::SetKey16("456789abcdeQb5FnEXTRA"));
  EXPECT_EQ(Crypt::AesKey(), "456789abcdeQb5Fn");
  EXPECT_NE(Crypt::Encrypt("same text"), withDefault);
  EXPECT_NE(Crypt::Decrypt(*withDefault), std::string("same text") + std::string(7, '\0'));
  LogCapture log;
  EXPECT_FALSE(Crypt::SetKey16("short"));
  // A refused key leaves the previous one in force.
  EXPECT_EQ(Crypt::AesKey(), "456789abcdeQb5Fn");
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "too short"));
}

TEST_F(CryptTest, RejectsTextThatIsNotWholeCipherBlocks) {
  EXPECT_FALSE(Crypt::Decrypt("not base64!").has_value());
  EXPECT_FALSE(Crypt::Decrypt(Base64Encode("fifteen bytes!!")).has_value());
  EXPECT_EQ(Crypt::Decrypt(""), "");
}

TEST_F(CryptTest, LogsEachCallAsDebugLine) {
  LogCapture log;
  auto text = Crypt::Encrypt("x");
  Crypt::Decrypt(*text);
  EXPECT_TRUE(log.Has(engine::LogLevel::Debug, "Encrypt"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Debug, "Decrypt"));
}

TEST_F(CryptTest, EnvironmentReplacesIVAndSuffixWhenWellFormed) {
  struct Case {
    const char* iv;
    const char* suffix;
    std::string expectIV;
    std::string expectSuffix;
    bool errorLine;
  };
  // The two variables are judged separately: a bad IV falls back to the default while the good
  // suffix beside it still applies, and the other way round.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOP", "vwxyz", "ABCDEFGHIJKLMNOP", "vwxyz", false},
      {"too short", "vwxyz", "qB4w9Lm2Zr7Tx0Ke", "vwxyz", true},
      {"ABCDEFGHIJKLMNOP", "toolong", "ABCDEFGHIJKLMNOP", "Qb5Fn", true},
      {"ABCDEFGHIJKLMNO\xC3", "vwxyz", "qB4w9Lm2Zr7Tx0Ke", "vwxyz", true},  // 16 bytes, not ASCII
  };
  for (const auto& c : cases) {
    setenv("QUIBBO_SAVE_IV", c.iv, 1);
    setenv("QUIBBO_SAVE_KEY_SUFFIX", c.suffix, 1);
    ResetSaveSettings();
    // The capture starts after the reset, so an error line must come from the reads below.
    LogCapture log;
    EXPECT_EQ(CurrentSaveSettings().aesIV, c.expectIV) << c.iv;
    EXPECT_EQ(CurrentSaveSettings().keySuffix, c.expectSuffix) << c.suffix;
    EXPECT_EQ(log.Has(engine::LogLevel::Error, "QUIBBO_SAVE_"), c.errorLine) << c.iv << " " << c.suffix;
    EXPECT_FALSE(log.Mentions(c.iv)) << "a rejected value is not logged";
  }
  setenv("QUIBBO_SAVE_IV", "ABCDEFGHIJKLMNOP", 1);
  ResetSaveSettings();
  // CBC mixes the IV into the first block, so even a one-block text changes with it.
  EXPECT_NE(Crypt::Encrypt("0123456789abcdef"), "iRY+AMCdhgSt904jm2bOQw==");
}

}  // namespace
}  // namespace quibbo
