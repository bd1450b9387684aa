// Failures as values across module boundaries: an Error (a code and a message),
// Result<T> (a value or an Error) and Status (success or an Error). Nothing
// throws across a module's API; exceptions stay inside it.
// Plain value types with no threading rule.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace base {

// Codes every layer may use. A layer with a published set of its own (the
// backend API's numbers, say) passes those through the same field.
enum ErrorCode : int {
  kFailed = 1,
  kInvalidArgument = 2,
  kIoError = 3,
};

struct Error {
  int code = kFailed;
  std::string message;
};

inline Error Fail(int code, std::string message) { return Error{code, std::move(message)}; }
inline Error Fail(std::string message) { return Error{kFailed, std::move(message)}; }

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}            // NOLINT: implicit, so `return value;` works
  Result(base::Error error) : v_(std::move(error)) {}  // NOLINT: implicit, so `return Fail(...);` works

  bool Ok() const { return v_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // Only on success.
  T& Value() & { return std::get<0>(v_); }
  const T& Value() const& { return std::get<0>(v_); }
  T&& Value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return Value(); }
  const T& operator*() const& { return Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }

  // Only on failure.
  const base::Error& Error() const { return std::get<1>(v_); }
  // The failure's message, empty on success: for logs and test output.
  std::string Message() const { return Ok() ? std::string() : Error().message; }

 private:
  std::variant<T, base::Error> v_;
};

struct Unit {};
using Status = Result<Unit>;
inline Status OkStatus() { return Unit{}; }

}  // namespace base
