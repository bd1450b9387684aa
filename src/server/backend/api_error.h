// Errors of the backend API in the {"code":N,"error":"text"} convention, carried
// in the base layer's Result, and the HTTP status each code is sent with.
// Plain values; thread-safe.
#pragma once

#include "base/status.h"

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
  kUsernameMissing = 200,
  kPasswordMissing = 201,
  kUsernameTaken = 202,
  kSessionMissing = 206,
  kInvalidSessionToken = 209,
};

// The backend's failures are base errors whose code is one of the numbers above.
using ApiError = base::Error;
template <typename T>
using Result = base::Result<T>;
using Unit = base::Unit;
using Status = base::Status;
using base::Fail;
using base::OkStatus;

unsigned HttpStatusFor(int code);

}  // namespace server::backend
