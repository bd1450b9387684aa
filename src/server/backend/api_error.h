// Errors of the backend API in the {"code":N,"error":"text"} convention, the
// result type that carries them, and the HTTP status each code is sent with.
// Plain values; thread-safe.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace server::backend {

enum ErrorCode : int {
  kInternalError = 1,
  kObjectNotFound = 101,
  kInvalidQuery = 102,
  kInvalidClassName = 103,
  kMissingObjectId = 104,
  kInvalidKeyName = 105,
  kInvalidPointer = 106,
  kInvalidJson = 107,
  kIncorrectType = 111,
  kOperationForbidden = 119,
  kDuplicateValue = 137,
  kRequestLimitExceeded = 155,
  kUsernameMissing = 200,
  kPasswordMissing = 201,
  kUsernameTaken = 202,
  kSessionMissing = 206,
  kInvalidSessionToken = 209,
};

struct ApiError {
  int code = kInternalError;
  std::string message;
};

unsigned HttpStatusFor(int code);

// A value or an ApiError; failures across the backend's units are values.
template <typename T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}  // NOLINT: implicit by design
  Result(ApiError error) : v_(std::move(error)) {}  // NOLINT
  bool Ok() const { return v_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& Value() { return std::get<0>(v_); }
  const T& Value() const { return std::get<0>(v_); }
  T& operator*() { return Value(); }
  T* operator->() { return &Value(); }
  const ApiError& Error() const { return std::get<1>(v_); }

 private:
  std::variant<T, ApiError> v_;
};

struct Unit {};
using Status = Result<Unit>;
inline Status OkStatus() { return Unit{}; }

inline ApiError Fail(int code, std::string message) { return ApiError{code, std::move(message)}; }

}  // namespace server::backend
