#include "server/backend/api_error.h"

namespace server::backend {

unsigned HttpStatusFor(int code) {
  switch (code) {
    case kInternalError: return 500;
    case kObjectNotFound: return 404;
    case kOperationForbidden: return 403;
    case 405: return 405;  // an unknown method, outside the backend's own codes
    case kRequestLimitExceeded: return 429;
    default: return 400;
  }
}

}  // namespace server::backend
