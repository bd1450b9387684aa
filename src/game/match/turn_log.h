// The turn log: one JSON line per turn, appended when the turn ends, holding
// what this device saw of it (the theme and answers it derived, the lines it
// sent or replayed, its guess, place and points). Several devices of one match
// each write their own file (quibbo --turn-log FILE), so tests and bots can
// check that every device agreed. The play scene starts a record when its
// scene starts and appends it at the turn end; the drawing controller, the
// stroke replayer and the guessing panel fill their own fields in between.
// Writing is off until a path is set. Main thread only (one current record).
//
// Line format (keys in this order; absent values as null):
//   turn, round, mode ("Online", "FreeDraw", ...), localActor, master (this
//   device was the room's master when the turn ended),
//   role ("draw", "quiz", "late" for a late entrant, "" when the turn was
//   never read), drawer (actor; 0 for a
//   recorded doodle), botName, seed (the room's "S" when the turn was read),
//   prevThemeID (the room's "I" before this device set the turn up, else null),
//   themeID, theme, adjectID, adjects [3], answers [4, before the shuffle],
//   shown [4, this device's button order], linesSent [[words]...],
//   linesReceived [[words]...], guess (text or null), right (bool), place
//   (1..4, 0 for none), earned (this turn's points as published: guessers and
//   drawer alike), points {actor: total}, doodleId.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quibbo {

struct TurnRecord {
  int turn = 0;
  int round = 0;
  std::string mode;
  int localActor = 0;
  bool master = false;
  std::string role;
  int drawer = 0;
  std::string botName;
  std::int32_t seed = 0;
  std::optional<int> prevThemeID;
  int themeID = -1;
  std::string theme;
  int adjectID = -1;
  std::array<std::string, 3> adjects;
  std::array<std::string, 4> answers;
  std::array<std::string, 4> shown;
  // Filled by the drawing controller: every line it published, as its words.
  std::vector<std::vector<std::int32_t>> linesSent;
  // Filled by the stroke replayer: every line it replayed, in order.
  std::vector<std::vector<std::int32_t>> linesReceived;
  // Filled by the guessing panel.
  std::optional<std::string> guess;
  bool right = false;
  int place = 0;
  int earned = 0;
  // Every player's total points ("P") when the turn ended.
  std::map<int, int> points;
  std::string doodleId;
};

class TurnLog {
 public:
  TurnLog() = delete;

  // The record of the turn running now.
  static inline TurnRecord current;

  // Where lines go; empty switches the log off (the default).
  static void SetPath(std::string path);
  static const std::string& Path();
  static bool Enabled() { return !Path().empty(); }

  // A fresh record for a new turn.
  static void Begin() { current = TurnRecord{}; }
  // The record as one line of JSON, without the line break.
  static std::string ToJsonLine(const TurnRecord& record);
  // Appends `record` as one line when the log is on; true once written, false
  // when the log is off or (with an error line) the file cannot be written.
  static bool Append(const TurnRecord& record);
};

}  // namespace quibbo
