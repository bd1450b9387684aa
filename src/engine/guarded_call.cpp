/*
 * Logs a caught exception as a single error line.
 */
#include "engine/guarded_call.h"

#include "engine/log.h"

namespace engine {

void ReportThrow(const std::string& what, std::string_view reason) {
  LogError(what + " threw " + std::string(reason));
}

}  // namespace engine
