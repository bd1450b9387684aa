/*
 * Checks the value-or-error types through two small helpers that fail in known ways. The cases
 * cover reading either outcome, moving a value out, an error that comes from a nested call, and
 * the code used when none is given.
 */
#include "base/status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace base {
namespace {

Result<int> Half(int n) {
  if (n % 2 != 0) return Fail(kInvalidArgument, std::to_string(n) + " is odd");
  return n / 2;
}

Status Check(bool good) {
  if (!good) return Fail("not good");
  return OkStatus();
}

TEST(Result, CarriesTheValueOrTheError) {
  Result<int> half = Half(8);
  ASSERT_TRUE(half.Ok());
  EXPECT_TRUE(static_cast<bool>(half));
  EXPECT_EQ(*half, 4);
  EXPECT_EQ(half.Message(), "");

  Result<int> odd = Half(7);
  ASSERT_FALSE(odd.Ok());
  EXPECT_FALSE(static_cast<bool>(odd));
  EXPECT_EQ(odd.Error().code, kInvalidArgument);
  EXPECT_EQ(odd.Error().message, "7 is odd");
  EXPECT_EQ(odd.Message(), "7 is odd");
}

TEST(Result, MovesOutAValueThatCannotBeCopied) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
  ASSERT_TRUE(made.Ok());
  // The result is cast to an rvalue so that Value() can give the pointer away; a unique_ptr cannot
  // be copied out.
  std::unique_ptr<int> owned = std::move(made).Value();
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(*owned, 5);
}

TEST(Result, AnErrorPassesThroughAnotherResultType) {
  auto quarter = [](int n) -> Result<int> {
    Result<int> half = Half(n);
    if (!half) return half.Error();
    return Half(*half);
  };
  // 8 halves to 4 and then to 2. 6 halves to 3, so the second step fails and its message names 3,
  // not 6.
  EXPECT_EQ(*quarter(8), 2);
  EXPECT_EQ(quarter(6).Error().message, "3 is odd");
  EXPECT_EQ(quarter(6).Error().code, kInvalidArgument);
}

TEST(Status, OkOrFailedWithTheDefaultCode) {
  EXPECT_TRUE(Check(true).Ok());
  Status bad = Check(false);
  ASSERT_FALSE(bad.Ok());
  EXPECT_EQ(bad.Error().code, kFailed);
  EXPECT_EQ(bad.Error().message, "not good");
}

}  // namespace
}  // namespace base
