// The derivation of a turn's theme, adjectives and answers (see turn_state.h).
// Integer steps wrap as 32-bit and mod keeps the dividend's sign, as on every peer.
#include <string_view>

#include "engine/log.h"
#include "game/config/fb_remote_config.h"
#include "game/frame/game.h"
#include "game/frame/rand.h"
#include "game/frame/util.h"
#include "game/match/turn_state.h"

namespace quibbo {
namespace {

// A shared derivation reseeds the generator with the turn's start time and
// draws what every peer draws. The device's own choices after it (the answer
// shuffle, sound picks, confetti) go on from the state the device had before:
// continuing from the reseeded state would make every peer's "own" choices the
// same.
class KeepOwnDraws {
 public:
  // Must be constructed before SetSeed, since it copies the generator as it stands. The destructor
  // restores it on every return path, and nested use works too: a callee gives its caller back the
  // caller's own sequence.
  KeepOwnDraws() : own_(Rand::global) {}
  ~KeepOwnDraws() { Rand::global = own_; }
  KeepOwnDraws(const KeepOwnDraws&) = delete;
  KeepOwnDraws& operator=(const KeepOwnDraws&) = delete;

 private:
  Rand own_;
};

// The suffix that makes an adjective of a theme.
std::string Of() { return Util::JpEn("の", "'s"); }

std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The divisor must not be 0, so callers return early on an empty list. A negative dividend gives a
// negative result, -1 % 10 being -1, which At then turns into empty text.
std::int32_t Mod(std::int32_t a, std::int32_t n) { return a % n; }

std::int32_t Size(const std::vector<std::string>& list) { return static_cast<std::int32_t>(list.size()); }

// An element by index; an index outside the list (odd room data, very short
// lists) reads as the empty text with an error line instead of a crash.
const std::string& At(const std::vector<std::string>& list, std::int32_t index, std::string_view what) {
  // Static because the function returns a reference, which has to outlive the call.
  static const std::string empty;
  if (index < 0 || index >= Size(list)) {
    Util::Error(true, "" + std::string(what) + " index " + std::to_string(index) + " is outside the list of " +
                          std::to_string(list.size()));
    return empty;
  }
  return list[static_cast<std::size_t>(index)];
}

// An adjectID of -1 also makes RandomAnswers keep the four plain themes.
void ClearAdjects() {
  TurnState::adjectID = -1;
  TurnState::adjects.fill("");
}

void ClearTheme() {
  TurnState::themeID = -1;
  TurnState::currentTheme.clear();
  TurnState::correctAnswer.clear();
  ClearAdjects();
  TurnState::answers.fill("");
}

// The answer patterns by k: each entry is adjective index, theme index and an
// optional second theme index (-1: none; adjective -1: a plain theme).
struct AnswerPart {
  int adjective;
  int theme;
  int secondTheme;
};
using AnswerPattern = std::array<AnswerPart, 4>;
// The first entry of every pattern is adjective 0 with theme 0, so answers[0] is the right answer
// before the shuffle. Rows 0 and 1 are equal, which gives that pattern two of the eight values of
// k.
constexpr AnswerPattern kPatterns[8] = {
    {{{0, 0, -1}, {1, 1, -1}, {2, 2, -1}, {-1, 3, -1}}}, {{{0, 0, -1}, {1, 1, -1}, {2, 2, -1}, {-1, 3, -1}}},
    {{{0, 0, -1}, {0, 1, -1}, {1, 0, -1}, {1, 1, -1}}},  {{{0, 0, -1}, {0, 2, -1}, {2, 0, -1}, {2, 2, -1}}},
    {{{0, 0, -1}, {0, 3, -1}, {1, 0, -1}, {1, 3, -1}}},  {{{0, 0, -1}, {1, 0, -1}, {2, 1, -1}, {0, 1, -1}}},
    {{{0, 0, -1}, {1, 0, -1}, {2, 1, -1}, {0, 2, -1}}},  {{{0, 0, -1}, {1, 0, -1}, {0, 1, -1}, {2, 2, 3}}},
};

// Joins the parts without a separator. For k = 2, adjectives A, B and themes x, y give Ax, Ay, Bx,
// By. The k = 7 row ends with adjective 2 followed by themes 2 and 3. Requires k in 0..7 and
// filled adjects.
void ApplyPattern(std::int32_t k, const std::array<std::string, 4>& plain) {
  const AnswerPattern& pattern = kPatterns[k];
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const AnswerPart& part = pattern[i];
    std::string text = part.adjective >= 0 ? TurnState::adjects[static_cast<std::size_t>(part.adjective)] : "";
    text += plain[static_cast<std::size_t>(part.theme)];
    if (part.secondTheme >= 0) text += plain[static_cast<std::size_t>(part.secondTheme)];
    TurnState::answers[i] = std::move(text);
  }
}

// Returns the first match when the text occurs twice; -1 doubles as the "not in the list" id in
// themeID.
std::int32_t IndexOf(const std::vector<std::string>& list, const std::string& text) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == text) return static_cast<std::int32_t>(i);
  }
  return -1;
}

}  // namespace

// Holds pointers to the config's lists, not copies, so the lists must outlive the inputs.
ThemeInputs ThemeInputs::Current() {
  return {&FbRemoteConfig::ThemeList(), &FbRemoteConfig::AdjectiveList(), FbRemoteConfig::RateAdjective(),
          FbRemoteConfig::ThemeTheme()};
}

// Derives the whole turn from the seed. The order of the draws is part of the result: adding,
// removing or moving one changes those after it.
void TurnState::DecideTheme(int prevThemeID, std::int32_t seed, const ThemeInputs& in) {
  const auto& themes = *in.themes;
  const std::int32_t n = Size(themes);
  const std::int32_t m = Size(*in.adjectives);
  KeepOwnDraws own;
  Rand::global.SetSeed(seed, 30);
  bool withAdjective = Rand::Bool(in.rateAdjective);
  if (n == 0) {
    Util::Error(true, "DecideTheme: the theme list is empty; the turn has no theme");
    ClearTheme();
    return;
  }
  if (prevThemeID < 0) {
    themeID = Rand::I(0, n);
  } else {
    // Moves a short way on from the previous theme. With 80 themes the bound is 10; from theme 75
    // a step of 8 gives 83 mod 80 = 3.
    std::int32_t d = Rand::I(1, n / 8);
    themeID = Mod(WrapAdd(prevThemeID, d), n);
  }
  currentTheme = At(themes, themeID, "DecideTheme theme");
  correctAnswer = Game::GetHiraganaString(currentTheme);

  if (!withAdjective) {
    ClearAdjects();
  } else if (Rand::Bool(in.themeTheme)) {
    // The index is drawn from this function's sequence, before the callee reseeds the generator.
    RandomAdjectsThemeX2(Rand::I(0, n), seed, in);
  } else if (m == 0) {
    Util::Error(true, "DecideTheme: the adjective list is empty; the turn has no adjective");
    ClearAdjects();
  } else {
    RandomAdjects(Rand::I(0, m), seed, in);
  }
  // Has to come last, because the answer patterns combine the adjectives chosen above.
  RandomAnswers(themeID, adjectID, seed, in);
}

void TurnState::RandomAdjects(int aid, std::int32_t seed, const ThemeInputs& in) {
  const auto& list = *in.adjectives;
  const std::int32_t m = Size(list);
  KeepOwnDraws own;
  Rand::global.SetSeed(seed, 2);
  adjectID = aid;
  if (m == 0) {
    Util::Error(true, "RandomAdjects: the adjective list is empty");
    ClearAdjects();
    return;
  }
  // One offset comes from the lower half and one from the upper, which spreads the picks over the
  // list. With m = 20, aid = 15, a = 4 and b = 12, the indexes are 15, 19 and 27 mod 20 = 7.
  std::int32_t a = Rand::I(1, m / 2);
  std::int32_t b = Rand::I(m / 2, m);
  adjects[0] = At(list, aid, "RandomAdjects adjective");
  adjects[1] = At(list, Mod(WrapAdd(aid, a), m), "RandomAdjects adjective");
  adjects[2] = At(list, Mod(WrapAdd(aid, b), m), "RandomAdjects adjective");
}

// Uses themes as adjectives by adding the suffix. Here adjectID is an index into the theme list,
// so it can't be looked up in the adjective list.
void TurnState::RandomAdjectsThemeX2(int aid, std::int32_t seed, const ThemeInputs& in) {
  const auto& list = *in.themes;
  const std::int32_t n = Size(list);
  KeepOwnDraws own;
  Rand::global.SetSeed(seed, 5);
  adjectID = aid;
  if (n == 0) {
    Util::Error(true, "RandomAdjectsThemeX2: the theme list is empty");
    ClearAdjects();
    return;
  }
  std::int32_t a = Rand::I(1, n / 2);
  adjects[0] = At(list, aid, "RandomAdjectsThemeX2 theme") + Of();
  adjects[1] = At(list, Mod(WrapAdd(aid, a), n), "RandomAdjectsThemeX2 theme") + Of();
}

// Expects currentTheme and adjects to be set already. Without an adjective the four plain themes
// are the answers.
void TurnState::RandomAnswers(int tid, int aid, std::int32_t seed, const ThemeInputs& in) {
  const auto& list = *in.themes;
  const std::int32_t n = Size(list);
  KeepOwnDraws own;
  Rand::global.SetSeed(seed, 9);
  themeID = tid;
  adjectID = aid;
  if (n == 0) {
    Util::Error(true, "RandomAnswers: the theme list is empty; the turn has no answers");
    answers.fill("");
    return;
  }
  // Each decoy offset comes from its own third of the list. With n = 30, tid = 25 and offsets 4,
  // 12 and 21, the decoys are themes 29, 7 and 16.
  std::int32_t r1 = Rand::I(1, n / 3);
  std::int32_t r2 = Rand::I(n / 3, (2 * n) / 3);
  std::int32_t r3 = Rand::I((2 * n) / 3, n);
  std::array<std::string, 4> plain;
  if (tid >= 0) {
    plain[0] = At(list, tid, "RandomAnswers theme");
  } else {
    // A theme missing from the list has no index, so its text is used directly. The decoys still
    // get valid indexes, since an offset of at least 1 plus -1 is not negative.
    plain[0] = currentTheme;
    Util::Break(true, "RandomAnswers() tid<0 " + std::to_string(tid) + " " + currentTheme);
  }
  plain[1] = At(list, Mod(WrapAdd(r1, tid), n), "RandomAnswers decoy");
  plain[2] = At(list, Mod(WrapAdd(r2, tid), n), "RandomAnswers decoy");
  plain[3] = At(list, Mod(WrapAdd(r3, tid), n), "RandomAnswers decoy");
  answers = plain;
  if (aid >= 0) {
    std::int32_t k = Rand::I(0, 8);
    engine::LogDebug("switchRandom=" + std::to_string(k));
    ApplyPattern(k, plain);
  }
}

void TurnState::RecordedDoodleTheme(const std::string& theme, const std::string& title,
                                    const std::string& adjective, std::int32_t seed, const ThemeInputs& in) {
  // The title stands in when the recording has no theme. This method leaves answers untouched.
  currentTheme = theme.empty() ? title : theme;
  correctAnswer = Game::GetHiraganaString(currentTheme);
  themeID = IndexOf(*in.themes, currentTheme);
  adjectID = -1;
  // An adjective found in neither list stays as the only one, with adjectID -1.
  adjects = {adjective, "", ""};
  if (adjective.empty()) return;
  // The adjective list is searched first, so a word in both lists counts as an adjective.
  if (std::int32_t inAdjectives = IndexOf(*in.adjectives, adjective); inAdjectives >= 0) {
    RandomAdjects(inAdjectives, seed, in);
  } else if (std::int32_t inThemes = IndexOf(*in.themes, adjective); inThemes >= 0) {
    RandomAdjectsThemeX2(inThemes, seed, in);
  }
}

// Unlike ClearTheme, also forgets the turn count and the drawer.
void TurnState::Reset() {
  themeID = -1;
  currentTheme.clear();
  correctAnswer.clear();
  adjectID = -1;
  adjects.fill("");
  answers.fill("");
  turnCount = 0;
  drawerPunID = -1;
}

}  // namespace quibbo
