// A failed backend operation as the error panel reports it: the backend's error
// code and message. Plain value: any thread.
#pragma once

#include <string>

namespace quibbo {

struct BackendError {
  int code = 0;
  std::string message;
};

}  // namespace quibbo
