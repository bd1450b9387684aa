// Query strings as clients send them, including broken escapes.
#include "server/http/url_query.h"

#include <gtest/gtest.h>

namespace server::http {
namespace {

TEST(UrlQuery, DecodesParameters) {
  // A bare + becomes a space while %2B becomes a real plus, so p%2Bq+r gives "p+q r". Of the two x
  // values the later one wins.
  auto params = ParseQueryString("/parse/login?username=a%20b&password=p%2Bq+r&&empty=&flag&x=1&x=2");
  EXPECT_EQ(params["username"], "a b");
  EXPECT_EQ(params["password"], "p+q r");
  EXPECT_EQ(params["empty"], "");
  EXPECT_EQ(params["flag"], "");
  EXPECT_EQ(params["x"], "2");
  EXPECT_TRUE(ParseQueryString("/parse/classes/Doodle").empty());
}

TEST(UrlQuery, BrokenEscapesStayAsSent) {
  // A good escape is decoded even beside a broken one: %41% gives "A%". The %00 case builds its
  // string by length, since a plain literal would end at the null.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"%", "%"},
      {"%4", "%4"},
      {"%zz", "%zz"},
      {"a%2", "a%2"},
      {"%41%", "A%"},
      {"%e3%81%82", "あ"},
      {"%00", std::string(1, '\0')},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PercentDecode(in), out) << in;
}

}  // namespace
}  // namespace server::http
