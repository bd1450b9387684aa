/*
 * Counts a failed storage operation under its operation label, logs the detail, and returns a
 * fixed message that leaves the detail out.
 */
#include "server/backend/storage_failure.h"

#include "server/log.h"
#include "server/metrics.h"

namespace server::backend {

ApiError StorageFailure(const std::string& operation, const std::string& detail) {
  static auto& errors = Metrics().Counter("quibbo_backend_storage_errors_total", "Failed storage operations.");
  errors.With({{"operation", operation}}).Inc();
  LogError("storage " + operation + " failed: " + detail);
  return Fail(kInternalError, "storage error");
}

}  // namespace server::backend
