// ISO times as clients send them in Date values: exact round trips, and
// refusal of anything that is not the one accepted form.
#include "net/backend/iso_time.h"

#include <gtest/gtest.h>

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
