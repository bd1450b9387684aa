// ISO times as clients send them in Date values: exact round trips, and
// refusal of anything that is not the one accepted form.
#include "net/backend/iso_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

namespace net::backend {
namespace {

TEST(IsoTime, RoundTripsWithMilliseconds) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "1970-01-01T00:00:00.000Z"},
      {1714566896789, "2024-05-01T12:34:56.789Z"},
      {951782400000, "2000-02-29T00:00:00.000Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
      {253402300799999, "9999-12-31T23:59:59.999Z"},
  };
  for (const auto& [millis, text] : cases) {
    EXPECT_EQ(net::backend::FormatIsoTime(millis), text) << millis;
    EXPECT_EQ(net::backend::ParseIsoTime(text), millis) << text;
  }
  EXPECT_EQ(net::backend::ParseIsoTime("2024-05-01T12:34:56Z"), 1714566896000);
  EXPECT_EQ(net::backend::ParseIsoTime("2024-05-01T12:34:56.7Z"), 1714566896700);
}

// The calendar arithmetic against the C library's, ten days and a few hours at
// a time across the years the form can spell, century and leap days included.
TEST(IsoTime, FormatsAsTheCLibraryDoes) {
  const std::int64_t first = -62167219200000;  // 0000-01-01T00:00:00.000Z
  const std::int64_t last = 253402300799999;   // 9999-12-31T23:59:59.999Z
  for (std::int64_t millis = first; millis <= last; millis += 86400000LL * 10 + 3600000LL * 7 + 61001) {
    std::time_t seconds = static_cast<std::time_t>(millis >= 0 ? millis / 1000 : (millis - 999) / 1000);
    std::tm utc{};
    ASSERT_NE(gmtime_r(&seconds, &utc), nullptr);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis - static_cast<std::int64_t>(seconds) * 1000));
    ASSERT_EQ(net::backend::FormatIsoTime(millis), expected) << millis;
  }
  EXPECT_EQ(net::backend::FormatIsoTime(first - 1), "-001-12-31T23:59:59.999Z");
  EXPECT_EQ(net::backend::FormatIsoTime(last + 1), "10000-01-01T00:00:00.000Z");
}

TEST(IsoTime, RefusesOtherForms) {
  for (const char* text : {"", "2024-05-01", "2024-05-01T12:34:56.789", "2024-05-01 12:34:56.789Z",
                           "2024-13-01T00:00:00.000Z", "2024-05-01T24:00:00.000Z", "2024-05-01T12:34:56.Z",
                           "2024-05-01T12:34:56.789+09:00", "2024-05-01T12:34:56.7890000000Z", "yesterday",
                           "2024-05-01T12:34:56.789Zjunk", "+024-05-01T12:34:56.789Z"}) {
    EXPECT_FALSE(net::backend::ParseIsoTime(text)) << text;
  }
}

}  // namespace
}  // namespace net::backend
