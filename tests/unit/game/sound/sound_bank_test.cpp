/*
 * Checks the game's synthesized sounds by measuring their samples, since nobody listens during a
 * test. Samples finds a clip by name in the one bank that GameSounds shares between the tests;
 * kLengths then drives the checks of length, level and offset, while the design tables tell which
 * sounds loop and which must end quietly. Pitch is judged from zero crossings, early against late
 * or one sound against a limit. The last two tests run the synthesis itself, once for a second
 * bank and once with a broken design.
 */
#include "game/sound/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/pcm.h"
#include "game/sound/sound_design.h"
#include "game/sound/sound_synthesis.h"
#include "support/pcm_analysis.h"

namespace quibbo {
namespace {

using quibbo::testing::ZeroCrossingHz;

// Music is searched before effects. An unknown name fails the test but doesn't stop it: the caller
// gets an empty buffer and goes on to its own checks.
const engine::Pcm16& Samples(const std::string& name) {
  const SoundBank& bank = GameSounds();
  for (const auto* list : {&bank.music, &bank.effects}) {
    for (const auto& clip : *list) {
      if (clip->Name() == name) return clip->Samples();
    }
  }
  // Static because a reference to it is returned.
  static const engine::Pcm16 none;
  ADD_FAILURE() << "no clip " << name;
  return none;
}

// Clips have one channel, so the number of samples over the rate is the time: kSoundRate samples
// last one second.
double Seconds(const engine::Pcm16& pcm) { return static_cast<double>(pcm.size()) / kSoundRate; }

TEST(SoundBank, ClipsFollowTheEnumerations) {
  const SoundBank& bank = GameSounds();
  ASSERT_EQ(bank.music.size(), static_cast<std::size_t>(kMusicCount));
  ASSERT_EQ(bank.effects.size(), static_cast<std::size_t>(kEffectCount));
  for (int i = 0; i < kMusicCount; ++i) EXPECT_EQ(bank.music[i]->Name(), kMusicNames[i]) << i;
  for (int i = 0; i < kEffectCount; ++i) EXPECT_EQ(bank.effects[i]->Name(), kEffectNames[i]) << i;
  // The loops above only compare the clips with the name tables. These three tie an enumerator to
  // its name, and would catch an entry put into one list but not the other.
  EXPECT_EQ(bank.music[static_cast<int>(Music::Tea)]->Name(), "Tea");
  EXPECT_EQ(bank.effects[static_cast<int>(SE::People8888)]->Name(), "People8888");
  EXPECT_EQ(bank.effects[static_cast<int>(SE::Stupid5Byowon)]->Name(), "Stupid5Byowon");
}

// Length bounds per sound: blips are short, jingles a few seconds, the match tunes at least 20 s.
struct Expected {
  const char* name;
  double minSec, maxSec;
};
constexpr Expected kLengths[] = {
    {"LosePower", 3, 8},       {"Rock", 20, 40},       {"Tea", 20, 40},
    {"BaseBall", 2.5, 8},      {"Pi", 0.03, 0.15},     {"OK", 0.15, 0.8},
    {"Cancel", 0.15, 0.8},     {"Error", 0.2, 0.8},    {"Right", 0.5, 2},
    {"Wrong", 0.3, 1.2},       {"TimeOver", 0.4, 1.5}, {"Shakiin", 0.3, 1.5},
    {"Hyokkori", 0.1, 0.6},    {"Zukkoke", 0.4, 1.5},  {"Blink", 0.2, 1},
    {"CuteMotion", 0.15, 0.8}, {"CuteSad", 0.4, 2},    {"DataAnalys", 0.6, 2.5},
    {"Don", 0.2, 1},           {"Extend", 0.3, 1.2},   {"Hew", 0.3, 1.5},
    {"Tudumi", 0.15, 0.8},     {"Nyu1", 0.05, 0.4},    {"Nyu3", 0.2, 1},
    {"Puyon", 0.15, 0.8},      {"Scene", 0.3, 1.2},    {"Shrink", 0.2, 1},
    {"Strike", 0.1, 0.8},      {"Stupid1Tin", 1, 3},   {"Stupid5Byowon", 0.4, 1.5},
    {"Fafafarn", 0.6, 2.5},    {"Pafupafu", 0.2, 1},   {"People8888", 1.5, 4},
};

TEST(SoundBank, EverySoundHasItsLengthAndAHealthyLevel) {
  // With the counts equal, a sound added to the game without a row here fails.
  ASSERT_EQ(std::size(kLengths), static_cast<std::size_t>(kMusicCount + kEffectCount));
  for (const Expected& e : kLengths) {
    const engine::Pcm16& pcm = Samples(e.name);
    EXPECT_GE(Seconds(pcm), e.minSec) << e.name;
    EXPECT_LE(Seconds(pcm), e.maxSec) << e.name;
    // Peak and rms are fractions of full scale, so 0.95 leaves a little room below the largest
    // sample.
    engine::PcmLevel level = engine::MeasureLevel(pcm);
    EXPECT_GE(level.peak, 0.5f) << e.name << " is too quiet";
    EXPECT_LE(level.peak, 0.95f) << e.name << " comes too close to clipping";
    EXPECT_GE(level.rms, 0.03f) << e.name << " is nearly silent";
  }
}

TEST(SoundBank, OneShotsEndInSilenceSoTheyDoNotClick) {
  for (const auto* list : {&MusicDesigns(), &EffectDesigns()}) {
    for (const SoundDesign& design : *list) {
      // A loop has no end to fade; its seam is checked in LoopsStartAtAZeroCrossing.
      if (design.loop) continue;
      const engine::Pcm16& pcm = Samples(design.name);
      ASSERT_FALSE(pcm.empty()) << design.name;
      // 330 is about one percent of the 16-bit range of 32767, too small a step to be heard as a
      // click.
      EXPECT_LT(std::abs(pcm.back()), 330) << design.name << " ends on a cut";
    }
  }
}

TEST(SoundBank, MatchTunesLoopAndNeverFallSilent) {
  for (Music music : {Music::Rock, Music::Tea}) {
    const SoundDesign& design = MusicDesigns()[static_cast<int>(music)];
    EXPECT_TRUE(design.loop) << design.name;
    const engine::Pcm16& pcm = Samples(design.name);
    // Windows of one second start every half second, so each overlaps the next by half and a short
    // gap can't hide at a border. A rest of less than a second at the end is not measured.
    for (std::size_t at = 0; at + kSoundRate <= pcm.size(); at += kSoundRate / 2) {
      engine::Pcm16 window(pcm.begin() + static_cast<std::ptrdiff_t>(at),
                           pcm.begin() + static_cast<std::ptrdiff_t>(at + kSoundRate));
      EXPECT_GT(engine::MeasureLevel(window).rms, 0.05f) << design.name << " at " << at / kSoundRate << " s";
    }
  }
}

// The pulse-wave effects once carried a mean of -3000 to -7500; no sound may lean to one side.
TEST(SoundBank, NoSoundCarriesADcOffset) {
  for (const Expected& e : kLengths) {
    const engine::Pcm16& pcm = Samples(e.name);
    double sum = 0;
    for (std::int16_t v : pcm) sum += v;
    // Again about one percent of full scale.
    EXPECT_LT(std::fabs(sum / static_cast<double>(pcm.size())), 300.0) << e.name;
  }
}

TEST(SoundBank, LoopsStartAtAZeroCrossing) {
  for (const auto* list : {&MusicDesigns(), &EffectDesigns()}) {
    for (const SoundDesign& design : *list) {
      if (!design.loop) continue;
      const engine::Pcm16& pcm = Samples(design.name);
      ASSERT_GE(pcm.size(), 2u) << design.name;
      EXPECT_LT(std::abs(pcm.front()), 330) << design.name << " starts with a jump";
      // In a loop the last sample is followed by the first, so their difference is the jump heard
      // at the seam.
      EXPECT_LT(std::abs(pcm.front() - pcm.back()), 3000) << design.name << " does not close its seam";
    }
  }
}

// The sounds named after a movement move that way: pitch early against pitch later.
TEST(SoundBank, RisingAndFallingSoundsMoveTheirWay) {
  struct Case {
    const char* name;
    double earlyFrom, earlyTo, lateFrom, lateTo;  // seconds
    bool rises;
  } cases[] = {
      {"OK", 0.0, 0.11, 0.2, 0.33, true},        {"Cancel", 0.0, 0.11, 0.2, 0.33, false},
      {"Hew", 0.0, 0.15, 0.4, 0.55, true},       {"Shrink", 0.0, 0.1, 0.3, 0.4, false},
      {"Hyokkori", 0.0, 0.04, 0.07, 0.11, true}, {"Zukkoke", 0.0, 0.1, 0.3, 0.45, false},
      {"Extend", 0.0, 0.07, 0.3, 0.4, true},     {"CuteSad", 0.0, 0.2, 0.6, 1.0, false},
  };
  for (const Case& c : cases) {
    const engine::Pcm16& pcm = Samples(c.name);
    // Turns seconds into an index into the samples.
    auto at = [](double sec) { return static_cast<std::size_t>(sec * kSoundRate); };
    double early = ZeroCrossingHz(pcm, at(c.earlyFrom), at(c.earlyTo), kSoundRate);
    double late = ZeroCrossingHz(pcm, at(c.lateFrom), at(c.lateTo), kSoundRate);
    if (c.rises) {
      // The pitch has to change by a fifth to count: from 500 Hz a rising sound must pass 600 Hz,
      // a falling one must get below about 417 Hz.
      EXPECT_GT(late, early * 1.2) << c.name << " should rise: " << early << " Hz then " << late << " Hz";
    } else {
      EXPECT_LT(late, early / 1.2) << c.name << " should fall: " << early << " Hz then " << late << " Hz";
    }
  }
}

TEST(SoundBank, RightIsBrighterThanWrong) {
  auto pitch = [](const char* name) {
    const engine::Pcm16& pcm = Samples(name);
    // Only the first third is measured, where the sound is still strong.
    return ZeroCrossingHz(pcm, 0, pcm.size() / 3, kSoundRate);
  };
  EXPECT_GT(pitch("Right"), 800);  // a chime
  EXPECT_LT(pitch("Wrong"), 400);  // a buzzer
  EXPECT_LT(pitch("Error"), 400);
}

TEST(SoundBank, SynthesisIsRepeatable) {
  // Compared sample by sample with the shared bank, so any randomness that differs between two
  // runs of the synthesis would fail here.
  SoundBank again = SynthesizeSoundBank();
  const SoundBank& bank = GameSounds();
  for (int i = 0; i < kMusicCount; ++i) EXPECT_EQ(again.music[i]->Samples(), bank.music[i]->Samples()) << i;
  for (int i = 0; i < kEffectCount; ++i) EXPECT_EQ(again.effects[i]->Samples(), bank.effects[i]->Samples()) << i;
}

TEST(SoundDesigns, BrokenDesignReportsItsPart) {
  // The first note is good and Z9 is no note: one bad note empties the whole result, and the error
  // names the design and its part, counted from 0.
  SoundDesign broken{.name = "Broken", .parts = {SoundPart{.melody = "C5:1 Z9:1"}}};
  std::string error;
  EXPECT_TRUE(SynthesizeDesign(broken, kSoundRate, error).empty());
  EXPECT_NE(error.find("Broken part 0"), std::string::npos) << error;
  // The addresses are compared, so FindDesign has to return the table's own entry and not a copy.
  // Names are matched with their case.
  EXPECT_EQ(FindDesign("Rock"), &MusicDesigns()[1]);
  EXPECT_EQ(FindDesign("Pi"), &EffectDesigns()[0]);
  EXPECT_EQ(FindDesign("pi"), nullptr);
}

}  // namespace
}  // namespace quibbo
