#include "net/backend/backend_error.h"

#include <nlohmann/json.hpp>

namespace net::backend {

bool IsRefusal(const BackendError& error) {
  switch (error.code) {
    case BackendError::kObjectNotFound:
    case 102:  // invalid query
    case 103:  // invalid class name
    case 104:  // missing object id
    case 105:  // invalid field name
    case 106:  // invalid pointer
    case 107:  // invalid JSON
    case 111:  // incorrect type
    case BackendError::kOperationForbidden:
    case 137:  // duplicate value
      return true;
    default: return false;
  }
}

std::optional<BackendError> ErrorFromAnswer(int status, const std::string& body) {
  if (status >= 200 && status < 300) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_object() && j.contains("code") && j["code"].is_number_integer()) {
    const nlohmann::json& text = j.contains("error") ? j["error"] : nlohmann::json();
    // A code without a text still counts, with an empty message.
    return BackendError{j["code"].get<int>(), text.is_string() ? text.get<std::string>() : ""};
  }
  return BackendError{BackendError::kBadResponse, "unexpected answer (HTTP " + std::to_string(status) + ")"};
}

}  // namespace net::backend
