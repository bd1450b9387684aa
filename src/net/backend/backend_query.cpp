#include "net/backend/backend_query.h"

#include <cctype>

namespace net::backend {

using nlohmann::json;

// Works on bytes: a comma becomes %2C and a two-byte UTF-8 letter becomes two escapes. The
// unsigned type keeps bytes above 127 valid for isalnum and for the table index.
std::string UrlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

BackendQuery& BackendQuery::EqualTo(const std::string& key, json value) {
  where_[key] = std::move(value);
  return *this;
}

BackendQuery& BackendQuery::Constrain(const std::string& key, const char* op, json value) {
  json& slot = where_[key];
  // Operators on one field add up: above 5 and below 10 gives {"$gt":5,"$lt":10}. An earlier plain
  // value, or one with a __type, is discarded instead.
  if (!slot.is_object() || slot.contains("__type")) slot = json::object();
  slot[op] = std::move(value);
  return *this;
}

BackendQuery& BackendQuery::NotEqualTo(const std::string& key, json v) {
  return Constrain(key, "$ne", std::move(v));
}
BackendQuery& BackendQuery::LessThan(const std::string& key, json v) { return Constrain(key, "$lt", std::move(v)); }
BackendQuery& BackendQuery::LessThanOrEqualTo(const std::string& key, json v) {
  return Constrain(key, "$lte", std::move(v));
}
BackendQuery& BackendQuery::GreaterThan(const std::string& key, json v) {
  return Constrain(key, "$gt", std::move(v));
}
BackendQuery& BackendQuery::GreaterThanOrEqualTo(const std::string& key, json v) {
  return Constrain(key, "$gte", std::move(v));
}

BackendQuery& BackendQuery::OrderByAscending(const std::string& key) {
  order_.push_back(key);
  return *this;
}

BackendQuery& BackendQuery::OrderByDescending(const std::string& key) {
  order_.push_back("-" + key);
  return *this;
}

BackendQuery& BackendQuery::Limit(int n) {
  limit_ = n;
  return *this;
}

BackendQuery& BackendQuery::Skip(int n) {
  skip_ = n;
  return *this;
}

BackendQuery& BackendQuery::Include(const std::string& key) {
  include_.push_back(key);
  return *this;
}

BackendQuery& BackendQuery::Count() {
  count_ = true;
  return *this;
}

std::string BackendQuery::Target() const {
  auto joined = [](const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
  };
  // The where part is always sent, as {} without conditions, so each later part can start with &.
  std::string target = "/parse/classes/" + UrlEncode(className_) + "?where=" + UrlEncode(where_.dump());
  if (!order_.empty()) target += "&order=" + UrlEncode(joined(order_));
  if (!include_.empty()) target += "&include=" + UrlEncode(joined(include_));
  // A limit of 0 is sent; a negative one leaves the parameter out.
  if (limit_ >= 0) target += "&limit=" + std::to_string(limit_);
  if (skip_ > 0) target += "&skip=" + std::to_string(skip_);
  if (count_) target += "&count=1";
  return target;
}

}  // namespace net::backend
