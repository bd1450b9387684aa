// The game's music and effect identifiers; each value is the index of the clip in
// the sound bank (and of its design), so the two lists follow these enumerations.
// Constants only: any thread.
#pragma once

#include <array>
#include <string_view>

namespace quibbo {

enum class Music : int { LosePower = 0, Rock = 1, Tea = 2, BaseBall = 3 };

enum class SE : int {
  Pi = 0,
  OK = 1,
  Cancel = 2,
  Error = 3,
  Right = 4,
  Wrong = 5,
  TimeOver = 6,
  Shakiin = 7,
  Hyokkori = 8,
  Zukkoke = 9,
  Blink = 10,
  CuteMotion = 11,
  CuteSad = 12,
  DataAnalys = 13,
  Don = 14,
  Extend = 15,
  Hew = 16,
  Tudumi = 17,
  Nyu1 = 18,
  Nyu3 = 19,
  Puyon = 20,
  Scene = 21,
  Shrink = 22,
  Strike = 23,
  Stupid1Tin = 24,
  Stupid5Byowon = 25,
  Fafafarn = 26,
  Pafupafu = 27,
  People8888 = 28,
};

inline constexpr int kMusicCount = 4;
inline constexpr int kEffectCount = 29;

inline constexpr std::array<std::string_view, kMusicCount> kMusicNames = {"LosePower", "Rock", "Tea", "BaseBall"};

inline constexpr std::array<std::string_view, kEffectCount> kEffectNames = {
    "Pi",        "OK",       "Cancel",  "Error",      "Right",         "Wrong",    "TimeOver",
    "Shakiin",   "Hyokkori", "Zukkoke", "Blink",      "CuteMotion",    "CuteSad",  "DataAnalys",
    "Don",       "Extend",   "Hew",     "Tudumi",     "Nyu1",          "Nyu3",     "Puyon",
    "Scene",     "Shrink",   "Strike",  "Stupid1Tin", "Stupid5Byowon", "Fafafarn", "Pafupafu",
    "People8888"};

}  // namespace quibbo
