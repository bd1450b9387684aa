// Feeds outside input to the backend's decoders: the first byte picks the
// decoder (write body, where clause, whole query string), the rest is the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/json_parse.h"
#include "server/backend/field_changes.h"
#include "server/backend/query_decoder.h"
#include "server/backend/sql_query_builder.h"
#include "server/http/url_query.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  using namespace server::backend;
  switch (data[0] % 3) {
    case 0: {
      // As the routes read a body: integers past 64 bits are refused.
      auto parsed = net::ParseJsonExact(input);
      if (!parsed.Ok()) return 0;
      auto changes = DecodeChanges(parsed.value);
      if (!changes) return 0;
      nlohmann::json fields = nlohmann::json::object();
      (void)ApplyChanges(fields, *changes);
      (void)ApplyChanges(fields, *changes);
      break;
    }
    case 1: {
      auto where = DecodeWhere(input);
      if (!where) return 0;
      Query query;
      query.className = "Doodle";
      query.where = *where;
      (void)BuildFind(query, SqlDialect::Sqlite);
      (void)BuildCount(query, SqlDialect::Postgres);
      break;
    }
    default: {
      auto query = DecodeQuery("Doodle", server::http::ParseQueryString("/parse/classes/Doodle?" + input));
      if (query) (void)BuildFind(*query, SqlDialect::Postgres);
      break;
    }
  }
  return 0;
}
