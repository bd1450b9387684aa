// The error of a backend call as the game sees it: the server's code and
// text, or one of the client's own codes for a failed connection or a
// time-out. A plain value.
#pragma once

#include <optional>
#include <string>

namespace net::backend {

struct BackendError {
  static constexpr int kConnectionFailed = 100;
  static constexpr int kTimeout = 124;
  static constexpr int kInvalidSessionToken = 209;  // also the "incorrect header" answer
  static constexpr int kObjectNotFound = 101;
  static constexpr int kOperationForbidden = 119;
  static constexpr int kBadResponse = 1;

  int code = 0;
  std::string message;
};

// The server looked at the request and refused what it asks (a field, type or
// right it does not allow, or an object that is gone): sending it again cannot
// succeed. Connection failures, time-outs, sessions and limits are not refusals.
bool IsRefusal(const BackendError& error);

// The error an HTTP answer carries: none for a 2xx status, else the server's
// code and text, or kBadResponse for a body of any other shape.
std::optional<BackendError> ErrorFromAnswer(int status, const std::string& body);

}  // namespace net::backend
