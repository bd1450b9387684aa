// A value or the reason there is none: how engine calls report failures across
// module boundaries without exceptions. A plain value type with no threading rule.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

template <class T>
class [[nodiscard]] Result {
 public:
  static Result Ok(T value) { return Result(std::move(value), {}); }
  static Result Fail(std::string reason) { return Result(std::nullopt, std::move(reason)); }

  bool IsOk() const { return value_.has_value(); }
  explicit operator bool() const { return IsOk(); }

  // Only on success.
  T& Value() & { return *value_; }
  const T& Value() const& { return *value_; }
  T&& Value() && { return std::move(*value_); }
  // Empty on success.
  const std::string& Error() const { return error_; }

 private:
  Result(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}

  std::optional<T> value_;
  std::string error_;
};

}  // namespace engine
