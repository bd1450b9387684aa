// The turn's theme, adjectives and answers, and their derivation from the turn's
// start time. Every peer of a room runs the same shared generator over the same
// lists, so these steps are bit for bit a protocol between devices. Each
// derivation leaves the shared generator as it found it, so that what a device
// draws after it (the answer shuffle) is its own choice.
// The fields are the play scene's static turn fields: ScenePlay derives from
// TurnState and reads them as its own. Main thread only (the shared generator
// must not be drawn from between a reseed and the last draw).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace net::rooms {
struct Room;
}

namespace quibbo {

// The lists and rates a derivation reads: the remote configuration's by default.
struct ThemeInputs {
  const std::vector<std::string>* themes;
  const std::vector<std::string>* adjectives;
  float rateAdjective;
  float themeTheme;

  static ThemeInputs Current();  // FbRemoteConfig's lists and rates
};

class TurnState {
 public:
  static inline int themeID = -1;
  static inline std::string currentTheme;
  static inline std::string correctAnswer;
  static inline int adjectID = -1;
  static inline std::array<std::string, 3> adjects;
  static inline std::array<std::string, 4> answers;
  static inline int turnCount = 0;
  static inline int drawerPunID = -1;

  // The master's choice of theme and adjectives for a new turn, then the answers.
  static void DecideTheme(int prevThemeID, std::int32_t seed, const ThemeInputs& in = ThemeInputs::Current());
  // Three adjectives from the adjective list, the first at `aid`.
  static void RandomAdjects(int aid, std::int32_t seed, const ThemeInputs& in = ThemeInputs::Current());
  // Two adjectives made from themes ("いぬの"), the first from the theme at `aid`; element 2 is kept.
  static void RandomAdjectsThemeX2(int aid, std::int32_t seed, const ThemeInputs& in = ThemeInputs::Current());
  // The four answers; element 0 is the right one.
  static void RandomAnswers(int tid, int aid, std::int32_t seed, const ThemeInputs& in = ThemeInputs::Current());
  // The theme and adjectives of a recorded doodle from its record's fields (the solo quiz).
  static void RecordedDoodleTheme(const std::string& theme, const std::string& title, const std::string& adjective,
                                  std::int32_t seed, const ThemeInputs& in = ThemeInputs::Current());

  // Reads the turn the master published in the room: `timeLimit` from "L",
  // the turn fields from "T", "D", "I", "A", "J", "j", "j2", "j3", then the
  // answers from the start time "S". False, changing nothing, while "S" is 0.
  static bool SetupByRoomProp(const net::rooms::Room& room, int& timeLimit,
                              const ThemeInputs& in = ThemeInputs::Current());

  // Back to the initial values (a new room; tests).
  static void Reset();
};

}  // namespace quibbo
