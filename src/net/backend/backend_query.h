// Builds a class query for the backend: conditions, order, limit, skip and
// include, turned into the request target. A plain value; any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace net::backend {

class BackendQuery {
 public:
  explicit BackendQuery(std::string className) : className_(std::move(className)) {}

  // Sets the whole condition of a field, replacing earlier comparisons on it.
  BackendQuery& EqualTo(const std::string& key, nlohmann::json value);
  // The comparisons from here on can be combined on one field; repeating the same one keeps the
  // last value.
  BackendQuery& NotEqualTo(const std::string& key, nlohmann::json value);
  BackendQuery& LessThan(const std::string& key, nlohmann::json value);
  BackendQuery& LessThanOrEqualTo(const std::string& key, nlohmann::json value);
  BackendQuery& GreaterThan(const std::string& key, nlohmann::json value);
  BackendQuery& GreaterThanOrEqualTo(const std::string& key, nlohmann::json value);
  // Each call adds a further sort key, and the keys are sent in call order.
  BackendQuery& OrderByAscending(const std::string& key);
  BackendQuery& OrderByDescending(const std::string& key);
  BackendQuery& Limit(int n);
  // Zero or less sends no skip.
  BackendQuery& Skip(int n);
  BackendQuery& Include(const std::string& key);
  BackendQuery& Count();

  const std::string& ClassName() const { return className_; }
  // "/parse/classes/C?where=...&order=...".
  std::string Target() const;

 private:
  // The operator is given as its JSON key, such as $lt.
  BackendQuery& Constrain(const std::string& key, const char* op, nlohmann::json value);

  std::string className_;
  nlohmann::json where_ = nlohmann::json::object();
  std::vector<std::string> order_;
  std::vector<std::string> include_;
  // Negative means that no limit is sent.
  int limit_ = -1;
  int skip_ = 0;
  bool count_ = false;
};

// Leaves ASCII letters, digits and - _ . ~ as they are and writes other bytes as %XX.
std::string UrlEncode(const std::string& text);

}  // namespace net::backend
