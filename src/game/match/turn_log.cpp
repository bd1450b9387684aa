/*
 * Turns a TurnRecord into one line of JSON and appends it to the configured file. The path is the
 * on/off switch: Append returns early while it is empty, and otherwise opens the file anew for
 * each record.
 */
#include "game/match/turn_log.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/log.h"

namespace quibbo {
namespace {

// A function-local static is built on first use, so it is ready even for calls made during static
// initialization.
std::string& PathSetting() {
  static std::string path;
  return path;
}

template <typename T>
nlohmann::ordered_json OrNull(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::json Lines(const std::vector<std::vector<std::int32_t>>& lines) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& line : lines) out.push_back(line);
  return out;
}

}  // namespace

void TurnLog::SetPath(std::string path) { PathSetting() = std::move(path); }

const std::string& TurnLog::Path() { return PathSetting(); }

std::string TurnLog::ToJsonLine(const TurnRecord& r) {
  // The ordered type keeps insertion order, so the order of these assignments is the key order of
  // the line.
  nlohmann::ordered_json j;
  j["turn"] = r.turn;
  j["round"] = r.round;
  j["mode"] = r.mode;
  j["localActor"] = r.localActor;
  j["master"] = r.master;
  j["role"] = r.role;
  j["drawer"] = r.drawer;
  j["botName"] = r.botName;
  j["seed"] = r.seed;
  j["prevThemeID"] = OrNull(r.prevThemeID);
  j["themeID"] = r.themeID;
  j["theme"] = r.theme;
  j["adjectID"] = r.adjectID;
  j["adjects"] = r.adjects;
  j["answers"] = r.answers;
  j["shown"] = r.shown;
  j["linesSent"] = Lines(r.linesSent);
  j["linesReceived"] = Lines(r.linesReceived);
  j["guess"] = OrNull(r.guess);
  j["right"] = r.right;
  j["place"] = r.place;
  j["earned"] = r.earned;
  nlohmann::ordered_json points = nlohmann::ordered_json::object();
  // JSON object keys must be strings; the map yields the actors in ascending order.
  for (const auto& [actor, total] : r.points) points[std::to_string(actor)] = total;
  j["points"] = points;
  j["doodleId"] = r.doodleId;
  // Texts come from the network and the backend; invalid UTF-8 is replaced, never thrown on.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool TurnLog::Append(const TurnRecord& record) {
  if (!Enabled()) return false;
  std::ofstream out(Path(), std::ios::app | std::ios::binary);
  out << ToJsonLine(record) << '\n';
  // Flushing first brings buffered write errors to light, so the test below covers opening and
  // writing alike.
  out.flush();
  if (!out) {
    engine::LogError("turn log: cannot write " + Path());
    return false;
  }
  return true;
}

}  // namespace quibbo
