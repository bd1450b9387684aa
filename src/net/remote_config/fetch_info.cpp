/*
 * Turns a dependency status into its fixed text; a value outside the four enumerators falls to the
 * last return and reads as "UnavailableOther".
 */
#include "net/remote_config/fetch_info.h"

namespace net::remote_config {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

}  // namespace net::remote_config
