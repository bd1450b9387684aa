#include "server/backend/object_text.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "net/backend/iso_time.h"

namespace server::backend {

using nlohmann::json;

namespace {

constexpr std::size_t kBad = std::string_view::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t SkipSpace(std::string_view t, std::size_t i) {
  while (i < t.size() && IsSpace(t[i])) ++i;
  return i;
}

// Past the closing quote of the string opening at t[i].
std::size_t SkipString(std::string_view t, std::size_t i) {
  for (++i; i < t.size(); ++i) {
    if (t[i] == '\\') {
      ++i;
    } else if (t[i] == '"') {
      return i + 1;
    }
  }
  return kBad;
}

// Past a list of plain values (numbers, the stroke words) that closes at the
// first ']', or kBad when the list holds strings or nested values.
std::size_t SkipFlatList(std::string_view t, std::size_t i) {
  const char* begin = t.data() + i;
  const void* close = std::memchr(begin, ']', t.size() - i);
  if (close == nullptr) return kBad;
  std::size_t n = static_cast<std::size_t>(static_cast<const char*>(close) - begin);
  for (char c : {'"', '[', '{'}) {
    if (std::memchr(begin + 1, c, n - 1) != nullptr) return kBad;
  }
  return i + n + 1;
}

// Past the value starting at t[i]; the nesting of an object or list is
// followed by depth alone, as the text comes from a JSON writer.
std::size_t SkipValue(std::string_view t, std::size_t i) {
  if (i >= t.size()) return kBad;
  if (t[i] == '"') return SkipString(t, i);
  if (t[i] == '[') {
    if (std::size_t end = SkipFlatList(t, i); end != kBad) return end;
  }
  if (t[i] == '{' || t[i] == '[') {
    int depth = 0;
    for (; i < t.size(); ++i) {
      char c = t[i];
      if (c == '"') {
        i = SkipString(t, i);
        if (i == kBad) return kBad;
        --i;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if ((c == '}' || c == ']') && --depth == 0) {
        return i + 1;
      }
    }
    return kBad;
  }
  std::size_t start = i;  // a number, true, false or null
  while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && !IsSpace(t[i])) ++i;
  return i == start ? kBad : i;
}

}  // namespace

bool ScanMembers(std::string_view t, std::vector<MemberSpan>& members) {
  members.clear();
  std::size_t i = SkipSpace(t, 0);
  if (i >= t.size() || t[i] != '{') return false;
  i = SkipSpace(t, i + 1);
  if (i < t.size() && t[i] == '}') return SkipSpace(t, i + 1) == t.size();
  while (i < t.size() && t[i] == '"') {
    std::size_t keyEnd = SkipString(t, i);
    if (keyEnd == kBad) return false;
    std::string_view key = t.substr(i + 1, keyEnd - i - 2);
    i = SkipSpace(t, keyEnd);
    if (i >= t.size() || t[i] != ':') return false;
    i = SkipSpace(t, i + 1);
    std::size_t valueEnd = SkipValue(t, i);
    if (valueEnd == kBad) return false;
    members.push_back({key, t.substr(i, valueEnd - i)});
    i = SkipSpace(t, valueEnd);
    if (i < t.size() && t[i] == '}') return SkipSpace(t, i + 1) == t.size();
    if (i >= t.size() || t[i] != ',') return false;
    i = SkipSpace(t, i + 1);
  }
  return false;
}

namespace {

using ObjectKey = std::pair<std::string, std::string>;  // class name, object id

struct Scanned {
  bool scanned = false;  // false: the stored members are written whole
  bool ok = false;
  std::vector<MemberSpan> members;
  std::vector<std::pair<std::size_t, ObjectKey>> pointers;  // member index, what it points at
};

// What one object's answer holds besides its stored fields.
struct Shape {
  std::string_view className;                                 // an included object's class; empty otherwise
  bool storedFields = true;                                   // false: only the bookkeeping fields
  const std::vector<std::string>* keys = nullptr;             // the stored fields kept; empty or null: all
  const std::map<ObjectKey, std::string>* targets = nullptr;  // included objects' text
};

// Ids, class names and times are plain ASCII: quoted as they are, without
// the JSON writer and its copies; anything else goes through the writer.
std::string Quoted(std::string_view text) {
  bool plain = std::all_of(text.begin(), text.end(),
                           [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
  if (!plain) return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

std::optional<ObjectKey> PointerIn(std::string_view value) {
  if (value.empty() || value.front() != '{') return std::nullopt;
  json v = json::parse(value, nullptr, false);
  if (!v.is_object() || v.value("__type", "") != "Pointer") return std::nullopt;
  auto c = v.find("className"), id = v.find("objectId");
  if (c == v.end() || !c->is_string() || id == v.end() || !id->is_string()) return std::nullopt;
  return ObjectKey{c->get<std::string>(), id->get<std::string>()};
}

bool Written(std::string_view key, const Shape& shape) {
  if (!shape.storedFields) return false;
  // Set from the row or the class, whatever the stored text holds.
  if (key == "objectId" || key == "createdAt" || key == "updatedAt") return false;
  if (!shape.className.empty() && (key == "__type" || key == "className")) return false;
  if (shape.keys == nullptr || shape.keys->empty()) return true;
  return std::find(shape.keys->begin(), shape.keys->end(), key) != shape.keys->end();
}

// The stored members' text between the braces (maybe empty), when the
// object is written whole: nothing to leave out or replace.
std::optional<std::string_view> WholeMembers(std::string_view t) {
  std::size_t open = SkipSpace(t, 0);
  std::size_t close = t.find_last_not_of(" \t\n\r");
  if (open >= t.size() || t[open] != '{' || close == std::string_view::npos || close <= open || t[close] != '}') {
    return std::nullopt;
  }
  std::string_view inner = t.substr(open + 1, close - open - 1);
  return SkipSpace(inner, 0) == inner.size() ? std::string_view() : inner;
}

void AppendObject(std::string& out, const StoredText& object, const Scanned& scanned, const Shape& shape) {
  bool first = true;
  auto member = [&](std::string_view key, std::string_view value) {
    out += first ? "{\"" : ",\"";
    first = false;
    out += key;
    out += "\":";
    out += value;
  };
  if (!shape.className.empty()) {
    member("__type", "\"Object\"");
    member("className", Quoted(shape.className));
  }
  if (!scanned.scanned) {
    if (auto inner = WholeMembers(object.data); inner && !inner->empty()) {
      out += '{';
      out += *inner;
      first = false;
    }
  } else if (scanned.ok) {
    auto pointer = scanned.pointers.begin();
    for (std::size_t m = 0; m < scanned.members.size(); ++m) {
      const MemberSpan& span = scanned.members[m];
      while (pointer != scanned.pointers.end() && pointer->first < m) ++pointer;
      if (!Written(span.key, shape)) continue;
      std::string_view value = span.value;
      if (pointer != scanned.pointers.end() && pointer->first == m && shape.targets != nullptr) {
        auto target = shape.targets->find(pointer->second);
        if (target != shape.targets->end()) value = target->second;
      }
      member(span.key, value);
    }
  }
  member("objectId", Quoted(object.objectId));
  member("createdAt", Quoted(net::backend::FormatIsoTime(object.createdAt)));
  member("updatedAt", Quoted(net::backend::FormatIsoTime(object.updatedAt)));
  out += '}';
}

// The objects the pointers of `scanned` lead to, as included objects' text.
Status FetchTargets(Storage& storage, const Actor& reader, const std::vector<Scanned>& scanned,
                    std::map<ObjectKey, std::string>& targets) {
  // One look-up per class rather than one per object: a page of doodles often has few authors.
  std::map<std::string, std::vector<std::string>> idsByClass;
  for (const auto& s : scanned) {
    for (const auto& [member, key] : s.pointers) idsByClass[key.first].push_back(key.second);
  }
  for (auto& [className, ids] : idsByClass) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    auto many = storage.GetManyText(className, ids);
    if (!many) return many.Error();
    for (const auto& target : *many) {
      Scanned own;
      own.scanned = true;
      own.ok = ScanMembers(target.data, own.members);
      Shape shape;
      shape.className = className;
      // Another user's record shows only its bookkeeping fields (VisibleUser).
      shape.storedFields = className != kUserClass || (!reader.userId.empty() && reader.userId == target.objectId);
      std::string text;
      AppendObject(text, target, own, shape);
      targets[{className, target.objectId}] = std::move(text);
    }
  }
  return OkStatus();
}

}  // namespace

Status AppendObjectsText(Storage& storage, const Actor& reader, const std::vector<std::string>& include,
                         const std::vector<std::string>& keys, const std::vector<StoredText>& objects,
                         std::string& out) {
  std::vector<Scanned> scanned(objects.size());
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    Scanned& s = scanned[i];
    bytes += objects[i].data.size() + 128;
    s.scanned = !include.empty() || !keys.empty();
    if (!s.scanned) continue;
    s.ok = ScanMembers(objects[i].data, s.members);
    if (!s.ok) continue;
    for (std::size_t m = 0; m < s.members.size(); ++m) {
      if (std::find(include.begin(), include.end(), s.members[m].key) == include.end()) continue;
      if (auto key = PointerIn(s.members[m].value)) s.pointers.emplace_back(m, std::move(*key));
    }
  }
  std::map<ObjectKey, std::string> targets;
  if (!include.empty()) {
    if (auto status = FetchTargets(storage, reader, scanned, targets); !status) return status;
    for (const auto& [key, text] : targets) bytes += text.size();
  }
  out.reserve(out.size() + bytes);
  Shape shape;
  shape.keys = &keys;
  shape.targets = &targets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (i > 0) out += ',';
    AppendObject(out, objects[i], scanned[i], shape);
  }
  return OkStatus();
}

}  // namespace server::backend
