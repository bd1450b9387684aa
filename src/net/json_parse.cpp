#include "net/json_parse.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace net {
namespace {

using nlohmann::json;

// The library's own tree builder, with the integers checked on the way.
class ExactSax : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<json>;
  explicit ExactSax(json& out) : Base(out, false) {}

  bool key(std::string& k) {
    if (!keys_.empty()) keys_.back() = k;
    return Base::key(k);
  }
  bool start_object(std::size_t n) {
    keys_.emplace_back();
    return Base::start_object(n);
  }
  bool end_object() {
    keys_.pop_back();
    return Base::end_object();
  }
  bool number_unsigned(json::number_unsigned_t v) {
    if (v > static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
      return OutOfRange(std::to_string(v));
    }
    return Base::number_unsigned(v);
  }
  bool number_float(json::number_float_t v, const std::string& raw) {
    // The parser reads an integer literal too large for 64 bits as a double.
    if (raw.find_first_of(".eE") == std::string::npos) return OutOfRange(raw);
    return Base::number_float(v, raw);
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    if (result.fault == ParsedJson::Fault::None) {
      result.fault = ParsedJson::Fault::Syntax;
      result.message = e.what();
    }
    return Base::parse_error(position, token, e);
  }

  ParsedJson result;

 private:
  bool OutOfRange(const std::string& literal) {
    result.fault = ParsedJson::Fault::IntegerOutOfRange;
    result.key = keys_.empty() ? "" : keys_.back();
    result.message = "integer " + literal.substr(0, 40) + " does not fit 64 bits";
    return false;
  }

  std::vector<std::string> keys_;
};

}  // namespace

ParsedJson ParseJsonExact(std::string_view text) {
  json value;
  ExactSax sax(value);
  bool ok = json::sax_parse(text, &sax);
  ParsedJson out = std::move(sax.result);
  if (ok && out.fault == ParsedJson::Fault::None) {
    out.value = std::move(value);
    return out;
  }
  if (out.fault == ParsedJson::Fault::None) {
    out.fault = ParsedJson::Fault::Syntax;
    out.message = "invalid JSON";
  }
  out.value = json(json::value_t::discarded);
  return out;
}

}  // namespace net
