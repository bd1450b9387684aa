/*
 * Checks how a configuration value made as one type reads as the others, how a JSON document
 * becomes a map of typed values, and how two kinds of body come back after encoding. The body
 * tests run encoder and decoder against each other, then feed the decoder broken text. Failures
 * are results to inspect rather than exceptions, and a refused document must also carry a message
 * that helps find the fault.
 */
#include "net/remote_config/config_value.h"

#include <gtest/gtest.h>

namespace net::remote_config {
namespace {

TEST(ConfigValueTest, ViewsOfEachType) {
  struct Case {
    ConfigValue value;
    std::int64_t asLong;
    double asDouble;
    std::string asString;
  };
  // Doubles lose their fraction toward zero (-2.75 gives -2), and 1e300, far beyond 64 bits, reads
  // as 0. Text is read by its leading number, so "1.0.0" gives 1 and "60s" gives 60. "inf" must
  // give 0 although the C library's number parsing would accept it.
  const Case cases[] = {
      {ConfigValue(), 0, 0.0, ""},
      {ConfigValue::Integer(60), 60, 60.0, "60"},
      {ConfigValue::Integer(-5000000000), -5000000000, -5e9, "-5000000000"},
      {ConfigValue::Double(0.3), 0, 0.3, "0.3"},
      {ConfigValue::Double(-2.75), -2, -2.75, "-2.75"},
      {ConfigValue::Double(1e300), 0, 1e300, "1e+300"},
      {ConfigValue::Text("1.0.0"), 1, 1.0, "1.0.0"},
      {ConfigValue::Text("60s"), 60, 60.0, "60s"},
      {ConfigValue::Text("ネコ,いぬ"), 0, 0.0, "ネコ,いぬ"},
      {ConfigValue::Text("inf"), 0, 0.0, "inf"},
      {ConfigValue::Text(""), 0, 0.0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asString);
    EXPECT_EQ(c.value.AsLong(), c.asLong);
    EXPECT_EQ(c.value.AsDouble(), c.asDouble);
    EXPECT_EQ(c.value.AsString(), c.asString);
  }
}

TEST(ConfigDocumentTest, TypesFollowTheJsonNumberForm) {
  auto parsed = ParseConfigDocument(
      R"({"TimeLimit": 60, "RateAdjective": 0.3, "Big": 1e3, "Whole": 60.0, "ThemeList": "ネコ,でんしゃ"})");
  ASSERT_TRUE(parsed.Ok()) << parsed.Message();
  EXPECT_EQ(parsed->at("TimeLimit").Type(), ValueType::Integer);
  EXPECT_EQ(parsed->at("RateAdjective").Type(), ValueType::Double);
  // 1e3 and 60.0 are whole numbers, but an exponent or a fraction makes them Double; plain digits
  // such as 60 make an Integer.
  EXPECT_EQ(parsed->at("Big").Type(), ValueType::Double);
  EXPECT_EQ(parsed->at("Whole").Type(), ValueType::Double);
  EXPECT_EQ(parsed->at("ThemeList").AsString(), "ネコ,でんしゃ");
}

TEST(ConfigDocumentTest, RefusesWhatIsNotAFlatObjectOfValues) {
  struct Case {
    const char* text;
    const char* errorMentions;
  };
  // 18446744073709551615 is 2^64 - 1: it fits an unsigned 64-bit integer but not a signed one, so
  // it must be refused rather than wrap to -1.
  const Case cases[] = {
      {"", "parse"},
      {R"({"TimeLimit": 60,})", "parse"},
      {R"([1, 2])", "not a JSON object"},
      {R"({"Flag": true})", "\"Flag\""},
      {R"({"List": ["a"]})", "\"List\""},
      {R"({"Nothing": null})", "\"Nothing\""},
      {R"({"Huge": 18446744073709551615})", "\"Huge\""},
      {R"({"Infinite": 1e400})", "overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = ParseConfigDocument(c.text);
    EXPECT_NE(parsed.Message().find(c.errorMentions), std::string::npos) << parsed.Message();
    EXPECT_FALSE(parsed.Ok());
  }
}

TEST(FetchBodyTest, RoundTripKeepsTypes) {
  ConfigValues values{{"TimeLimit", ConfigValue::Integer(60)},
                      {"Whole", ConfigValue::Double(2.0)},
                      {"Version", ConfigValue::Text("1.0.0")}};
  // The etag includes its own quotes, so the encoder has to escape them.
  auto decoded = DecodeFetchBody(EncodeFetchBody(values, "\"abc\""));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->etag, "\"abc\"");
  EXPECT_EQ(decoded->values, values);
  // A whole double such as 2.0 must not come back as Integer.
  EXPECT_EQ(decoded->values.at("Whole").Type(), ValueType::Double);
}

TEST(FetchBodyTest, RejectsMalformedBodies) {
  const char* bodies[] = {
      "",
      "{}",
      R"({"entries": []})",
      R"({"entries": {"A": 1}})",
      R"({"entries": {"A": {"type": "integer"}}})",
      R"({"entries": {"A": {"type": "integer", "value": "x"}}})",
      R"({"entries": {"A": {"type": "string", "value": 3}}})",
      R"({"entries": {"A": {"type": "bool", "value": true}}})",
  };
  for (const char* body : bodies) {
    EXPECT_FALSE(DecodeFetchBody(body)) << body;
  }
}

TEST(ThrottledBodyTest, RoundTripAndMalformed) {
  // The time needs more than 32 bits, so a narrower field on the way would change it.
  EXPECT_EQ(DecodeThrottledBody(EncodeThrottledBody(1700000000123)), 1700000000123);
  EXPECT_FALSE(DecodeThrottledBody(R"({"throttledUntil": "soon"})"));
  EXPECT_FALSE(DecodeThrottledBody("nonsense"));
}

}  // namespace
}  // namespace net::remote_config
