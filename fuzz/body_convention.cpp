// Bodies in the client SDK's convention, as the backend decodes them before
// routing: any body either is refused and leaves the request as sent, or
// becomes a header request whose own body is a JSON object (or none).
#include "server/backend/body_convention.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace beast_http = boost::beast::http;
  server::http::Request req{beast_http::verb::post, "/parse/classes/Doodle", 11};
  req.set(beast_http::field::content_type, "text/plain");
  req.set("X-Parse-Session-Token", "r:1");
  req.body().assign(reinterpret_cast<const char*>(data), size);
  req.prepare_payload();
  server::http::Request before = req;
  auto decoded = server::backend::DecodeBodyConvention(req);
  if (!decoded) {
    Require(req.body() == before.body() && req.target() == before.target() && req.method() == before.method());
    return 0;
  }
  Require(req.find("Content-Type") == req.end() || req["Content-Type"] == "application/json");
  if (!req.body().empty()) Require(nlohmann::json::parse(req.body(), nullptr, false).is_object());
  if (req.method() == beast_http::verb::get) {
    Require(req.target().starts_with("/parse/classes/Doodle"));
    Require(req.body().empty());
  }
  return 0;
}
