/*
 * Runs a table of labelled byte strings through the validity check, mostly at or near the limits
 * of what UTF-8 allows.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

TEST(Utf8, AcceptsWellFormedAndRefusesTheRest) {
  struct Case {
    // Filled from a plain literal, which ends at the first zero byte; a case with a zero inside
    // would need an explicit length.
    std::string bytes;
    bool valid;
    const char* what;
  };
  const Case cases[] = {
      {"", true, "empty"},
      {"plain ascii", true, "ASCII"},
      {"\xE3\x81\xAD\xE3\x81\x93", true, "kana"},
      {"\xC2\x80", true, "smallest two-byte"},
      {"\xED\x9F\xBF", true, "U+D7FF, below the surrogates"},
      {"\xF4\x8F\xBF\xBF", true, "U+10FFFF"},
      {"\xC0\xAF", false, "overlong slash"},
      {"\xE0\x80\xAF", false, "overlong three-byte"},
      {"\xF0\x80\x80\xAF", false, "overlong four-byte"},
      {"\xED\xA0\x80", false, "surrogate U+D800"},
      {"\xF4\x90\x80\x80", false, "above U+10FFFF"},
      {"\xF5\x80\x80\x80", false, "lead byte F5"},
      {"\x80", false, "stray continuation"},
      {"\xE3\x81", false, "cut short"},
      {"a\xE3\x81", false, "cut short at the end"},
      {"\xE3\x41\xAD", false, "continuation missing"},
  };
  // EXPECT lets the remaining cases run after a mismatch, and the label says which one failed.
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
}

}  // namespace
}  // namespace base
