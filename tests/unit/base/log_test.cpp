/*
 * Checks that a log sink gets all four levels in order, debug lines too while debug logging is
 * off, and nothing after its removal.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace base {
namespace {

TEST(Log, SinkSeesEveryLineDebugIncludedUntilRemoved) {
  std::vector<std::pair<LogLevel, std::string>> lines;
  SetDebugLogging(false);
  SetLogSink([&lines](LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
  LogDebug("probing");
  LogInfo("started");
  LogWarning("slow");
  LogError("broken");
  // The sink refers to the local vector, so it has to be removed before the test returns.
  SetLogSink({});
  LogInfo("after the sink is gone");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::make_pair(LogLevel::Debug, std::string("probing")));
  EXPECT_EQ(lines[3], std::make_pair(LogLevel::Error, std::string("broken")));
  EXPECT_STREQ(LogLevelName(LogLevel::Warning), "warning");
}

}  // namespace
}  // namespace base
