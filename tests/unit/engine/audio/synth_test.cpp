/*
 * Checks sound making from text to samples. Note names become frequencies, melody and step texts
 * become lists of tones with start times, and RenderTones mixes such lists into float samples,
 * which are judged by zero crossings, peaks and summed squares. The last tests cover turning a
 * loop to a quiet starting point and the 16-bit side: scaling, level and resampling. The tests
 * share only the sample rate, so each can run alone.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/pcm.h"
#include "engine/audio/synth_score.h"
#include "support/pcm_analysis.h"

namespace engine {
namespace {

using quibbo::testing::ZeroCrossingHz;

// At this rate a 441 Hz tone has a period of exactly 100 samples, which the sample windows below
// rely on.
constexpr int kRate = 44100;

TEST(NoteFrequency, NamesToHertz) {
  struct Case {
    const char* name;
    float hz;
  } cases[] = {{"A4", 440.0f},    {"C4", 261.626f}, {"C#5", 554.365f},
               {"Bb3", 233.082f}, {"B1", 61.735f},  {"G7", 3135.96f}};
  for (const Case& c : cases) {
    // Starts at 0 so that a frequency left unwritten cannot pass the comparison.
    float hz = 0;
    ASSERT_TRUE(NoteFrequency(c.name, hz)) << c.name;
    EXPECT_NEAR(hz, c.hz, 0.01f) << c.name;
  }
  // Refused in turn: no text, a letter outside A to G, no octave, a two-digit octave, lower case,
  // two accidentals, and a trailing space.
  for (const char* bad : {"", "H4", "C", "C10", "c4", "A#b4", "A4 "}) {
    float hz = 0;
    EXPECT_FALSE(NoteFrequency(bad, hz)) << "'" << bad << "'";
  }
}

TEST(Melody, NotesRestsAndChordsAtTheTempo) {
  // Only the ratio of the two pitches matters here, 50 / 100: E5 at 659.255 Hz must slide down to
  // about 329.6 Hz.
  Tone voice{.wave = Wave::Square, .freq = 100, .freqEnd = 50};
  // A beat lasts 60 / 120 = 0.5 s and the melody begins at 0.25 s. C5 takes 0.25 to 0.75, the rest
  // lasts until 1.25, and the two-beat chord fills 1.25 to 2.25.
  ScoreResult score = Melody("C5:1 r:1 E5+G5:2", 120, voice, 0.25f, 0.5f);
  ASSERT_EQ(score.error, "");
  // The rest yields no tone and the chord yields one per note. A wrong count has to stop the test
  // before the indexing below.
  ASSERT_EQ(score.tones.size(), 3u);
  EXPECT_FLOAT_EQ(score.tones[0].start, 0.25f);
  EXPECT_FLOAT_EQ(score.tones[0].length, 0.25f);  // one beat at 120 bpm, half held
  EXPECT_FLOAT_EQ(score.tones[1].start, 1.25f);   // after the rest
  EXPECT_FLOAT_EQ(score.tones[2].start, 1.25f);   // the chord's notes start together
  EXPECT_FLOAT_EQ(score.tones[2].length, 0.5f);
  EXPECT_NEAR(score.tones[1].freq, 659.255f, 0.01f);
  EXPECT_NEAR(score.tones[1].freqEnd, score.tones[1].freq / 2, 0.01f);  // the voice's slide ratio is kept
  EXPECT_EQ(score.tones[1].wave, Wave::Square);
  // The length counts whole beats from time zero, start offset included; the chord itself is held
  // only until 1.75.
  EXPECT_FLOAT_EQ(score.seconds, 2.25f);
}

TEST(Melody, BrokenTextNamesTheWord) {
  // Refused words: no length, a length that is no number, zero or negative, an unknown note
  // letter, and a '+' with no note after it.
  for (const char* text : {"C5", "C5:x", "C5:0", "Q5:1", "C5+:1 D5:-1"}) {
    ScoreResult score = Melody(text, 120, Tone{});
    EXPECT_NE(score.error, "") << text;
  }
}

TEST(Pattern, StepsAccentsAndBarLines) {
  Tone hit{.gain = 0.5f};
  // Each step lasts 0.1 s and the bar line takes no time, so the last X is step 6 and starts at
  // 1.0 + 6 * 0.1 = 1.6. Eight steps end at 1.8.
  ScoreResult score = Pattern("X.x.|..X.", 0.1f, hit, 1.0f);
  ASSERT_EQ(score.error, "");
  ASSERT_EQ(score.tones.size(), 3u);
  EXPECT_FLOAT_EQ(score.tones[0].start, 1.0f);
  EXPECT_FLOAT_EQ(score.tones[0].gain, 0.5f);
  EXPECT_NEAR(score.tones[1].start, 1.2f, 1e-6f);
  // A small x plays at 0.6 of the hit's gain: 0.5 * 0.6 = 0.3.
  EXPECT_FLOAT_EQ(score.tones[1].gain, 0.3f);
  EXPECT_NEAR(score.tones[2].start, 1.6f, 1e-6f);
  EXPECT_NEAR(score.seconds, 1.8f, 1e-6f);
  EXPECT_NE(Pattern("X.o.", 0.1f, hit).error, "");
}

TEST(Scatter, SameSeedSameCrowdWithinTheRanges) {
  ScatterSpec spec{.count = 50, .t0 = 1, .t1 = 2, .f0 = 200, .f1 = 800, .g0 = 0.5f, .g1 = 1, .seed = 7};
  std::vector<Tone> a = Scatter(Tone{.gain = 2}, spec), b = Scatter(Tone{.gain = 2}, spec);
  ASSERT_EQ(a.size(), 50u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Compared exactly, since one seed must give the same numbers on each call.
    EXPECT_EQ(a[i].start, b[i].start);
    EXPECT_GE(a[i].start, 1.0f);
    EXPECT_LT(a[i].start, 2.0f);
    EXPECT_GE(a[i].freq, 200.0f);
    EXPECT_LE(a[i].freq, 800.0f);
    // The gain range multiplies the base tone's gain: 2 * 0.5 = 1 up to 2 * 1 = 2.
    EXPECT_GE(a[i].gain, 1.0f);
    EXPECT_LE(a[i].gain, 2.0f);
  }
  spec.seed = 8;
  EXPECT_NE(Scatter(Tone{}, spec)[0].start, a[0].start);
}

TEST(RenderTones, EachWaveSoundsAtItsPitch) {
  for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
    Tone tone{.wave = wave,
              .length = 0.5f,
              .freq = 441,
              .env = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}};
    // With 0 seconds asked for, the mix is as long as its tone: 0.5 s gives 22050 samples.
    std::vector<float> mix = RenderTones({tone}, kRate, 0, false);
    ASSERT_EQ(mix.size(), static_cast<std::size_t>(kRate / 2)) << static_cast<int>(wave);
    EXPECT_NEAR(ZeroCrossingHz(mix, 0, mix.size(), kRate), 441, 5) << static_cast<int>(wave);
  }
}

TEST(RenderTones, SlideMovesThePitchBothWays) {
  struct Case {
    float from, to;
  } cases[] = {{300, 1200}, {1200, 300}};
  for (const Case& c : cases) {
    Tone tone{.length = 1, .freq = c.from, .freqEnd = c.to, .env = {.attack = 0, .decay = 0, .sustain = 1}};
    // The mix is as long as the tone, so a tenth of the samples is a tenth of the slide.
    std::vector<float> mix = RenderTones({tone}, kRate, 1, false);
    const std::size_t tenth = mix.size() / 10;
    // The average pitch of the first tenth is close to the pitch 0.05 of the way along. The slide
    // moves by equal ratios: 300 * 4^0.05 is about 321.5 Hz.
    EXPECT_NEAR(ZeroCrossingHz(mix, 0, tenth, kRate), c.from * std::pow(c.to / c.from, 0.05f), c.from * 0.1f)
        << c.from << " -> " << c.to;
    EXPECT_NEAR(ZeroCrossingHz(mix, mix.size() - tenth, mix.size(), kRate), c.to * std::pow(c.from / c.to, 0.05f),
                c.to * 0.1f)
        << c.from << " -> " << c.to;
  }
}

TEST(RenderTones, EnvelopeShapesTheLevel) {
  // Attack runs to 0.1 s, decay to 0.2 s, where the length ends, and the release adds 0.1 s after
  // it, hence the 0.3 s mix. At 0.19 s the level is 1 - 0.9 * 0.5 = 0.55.
  Tone tone{.length = 0.2f, .freq = 441, .env = {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.1f}};
  std::vector<float> mix = RenderTones({tone}, kRate, 0, false);
  ASSERT_EQ(mix.size(), static_cast<std::size_t>(0.3 * kRate + 0.5));
  auto peakAround = [&](float sec) {
    float peak = 0;
    auto at = static_cast<std::size_t>(sec * kRate);
    // 200 samples span two periods at 441 Hz, so the window holds a crest wherever the phase
    // stands. The time must lie at least 100 samples from either end of the mix.
    for (std::size_t i = at - 100; i < at + 100; ++i) peak = std::max(peak, std::fabs(mix[i]));
    return peak;
  };
  EXPECT_NEAR(peakAround(0.05f), 0.5f, 0.05f);   // half way up the attack
  EXPECT_NEAR(peakAround(0.1f), 1.0f, 0.05f);    // the top
  EXPECT_NEAR(peakAround(0.19f), 0.55f, 0.05f);  // decayed towards the sustain
  EXPECT_NEAR(peakAround(0.25f), 0.25f, 0.05f);  // half way through the release
  EXPECT_LT(std::fabs(mix.back()), 0.01f);
}

TEST(RenderTones, LoopTailsWrapToTheStartAndOthersAreCut) {
  // Sounds from 0.9 to 1.1 s, so in a mix of 1 s its last 0.1 s either wraps to the start or is
  // dropped.
  Tone late{.start = 0.9f,
            .length = 0.2f,
            .freq = 441,
            .env = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}};
  std::vector<float> looped = RenderTones({late}, kRate, 1, true);
  std::vector<float> cut = RenderTones({late}, kRate, 1, false);
  ASSERT_EQ(looped.size(), static_cast<std::size_t>(kRate));
  ASSERT_EQ(cut.size(), looped.size());
  auto energy = [](const std::vector<float>& mix, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += mix[i] * mix[i];
    return sum;
  };
  const std::size_t tenth = kRate / 10;
  EXPECT_GT(energy(looped, 0, tenth - 100), 100.0);  // the tail sounds at the start
  EXPECT_EQ(energy(cut, 0, tenth), 0.0);
  // The 50-sample margins allow the tone's edges to fall slightly off the exact tenths.
  EXPECT_EQ(energy(looped, tenth + 50, 9 * tenth - 50), 0.0);
  EXPECT_NEAR(energy(looped, 9 * tenth, looped.size()), energy(cut, 9 * tenth, cut.size()), 1e-6);
}

// A pulse of any duty averages to zero, so a sound made of it neither thumps nor loses headroom.
TEST(RenderTones, PulsesOfEveryDutyHaveNoOffset) {
  for (float duty : {0.125f, 0.25f, 0.5f, 0.75f}) {
    Tone pulse{.wave = Wave::Square,
               .length = 1,
               .freq = 441,
               .env = {.attack = 0, .decay = 0, .sustain = 1, .release = 0},
               .duty = duty};
    std::vector<float> mix = RenderTones({pulse}, kRate, 1, false);
    double sum = 0;
    float peak = 0;
    for (float v : mix) {
      sum += v;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_NEAR(sum / static_cast<double>(mix.size()), 0.0, 0.02)
        << "duty " << duty;  // a plain pulse: 2 * duty - 1
    // With zero mean and a peak of 1, a two-level pulse of duty 0.125 sits at 1 and -1/7, since
    // 0.125 * 1 = 0.875 / 7.
    EXPECT_NEAR(peak, 1.0f, 1e-4f) << "duty " << duty;
  }
}

TEST(StartLoopAtZeroCrossing, TurnsTheLoopToItsFirstCrossingAndKeepsEverySample) {
  struct Case {
    std::vector<float> loop;
    std::vector<float> turned;
  };
  // The result is a rotation, so the order around the loop is kept. In the second case the sign
  // changes between 0.3 and -0.9; 0.3 is nearer zero and becomes the first sample, and 0.7 moves
  // to the end.
  const Case cases[] = {
      {{0.5f, 0.8f, -0.1f, -0.6f, 0.2f}, {-0.1f, -0.6f, 0.2f, 0.5f, 0.8f}},  // the smaller side of the crossing
      {{0.7f, 0.3f, -0.9f, 0.4f}, {0.3f, -0.9f, 0.4f, 0.7f}},
      {{-0.2f, 0.6f, 0.9f}, {-0.2f, 0.6f, 0.9f}},  // the seam itself crosses
      {{0.4f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.4f}},
      {{0.3f, 0.4f}, {0.3f, 0.4f}},  // no crossing: left as it is
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<float> loop = c.loop;
    StartLoopAtZeroCrossing(loop);
    EXPECT_EQ(loop, c.turned) << ::testing::PrintToString(c.loop);
  }
}

TEST(Pcm, ScalesToThePeakAndKeepsSilenceAndBrokenSamplesQuiet) {
  EXPECT_EQ(MeasureLevel(ToPcm16({0.0f, 2.0f, -4.0f, 1.0f}, 0.5f)).peak, 16384.0f / 32767.0f);
  Pcm16 pcm = ToPcm16({0.0f, 2.0f, -4.0f, 1.0f}, 0.5f);
  // The largest magnitude, 4, maps to 0.5 * 32767 = 16383.5 and rounds to 16384; 2 gives 8191.75
  // and rounds to 8192.
  EXPECT_EQ(pcm, (Pcm16{0, 8192, -16384, 4096}));
  EXPECT_EQ(ToPcm16({0.0f, 0.0f}, 1.0f), (Pcm16{0, 0}));
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Broken samples become 0 and are left out of the peak, otherwise 1.0 would not reach full
  // scale.
  EXPECT_EQ(ToPcm16({nan, 1.0f, inf, -1.0f}, 1.0f), (Pcm16{0, 32767, 0, -32767}));
}

TEST(Pcm, LevelOfAFullScaleSquare) {
  // Levels are relative to 32767, so this wave measures exactly 1.
  PcmLevel level = MeasureLevel(Pcm16{32767, -32767, 32767, -32767});
  EXPECT_FLOAT_EQ(level.peak, 1.0f);
  EXPECT_FLOAT_EQ(level.rms, 1.0f);
  EXPECT_EQ(MeasureLevel({}).peak, 0.0f);
}

TEST(Pcm, ResampleChangesLengthAndInterpolates) {
  Pcm16 ramp = {0, 100, 200, 300, 400, 500, 600, 700};
  EXPECT_EQ(Resample(ramp, 2.0f), (Pcm16{0, 200, 400, 600}));
  EXPECT_EQ(Resample(ramp, 0.5f).size(), 16u);
  // Output sample 3 reads position 3 * 0.5 = 1.5, halfway between 100 and 200.
  EXPECT_EQ(Resample(ramp, 0.5f)[3], 150);
  EXPECT_EQ(Resample(ramp, 1.0f), ramp);
  EXPECT_EQ(Resample(ramp, 0.0f), ramp);  // a broken pitch plays as recorded
}

}  // namespace
}  // namespace engine
