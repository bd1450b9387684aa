// Ways to write many tones at once for the synthesiser: melodies in note names,
// drum patterns in steps, and scattered hits (claps, crowd voices) from a seed.
// Pure functions: any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/synth.h"

namespace engine {

// "A4" = 440 Hz, "C#5", "Bb3"; octaves 0..9. None for a malformed name.
bool NoteFrequency(std::string_view name, float& hz);

struct ScoreResult {
  std::vector<Tone> tones;
  float seconds = 0;  // where the score ends (the start of the next one)
  std::string error;  // empty when the text was read in full
};

// A melody such as "C5:1 E5:0.5 r:0.5 C4+E4+G4:2": note names (or "r" for a rest) with a
// length in beats, "+" joining a chord. Each note is a copy of `voice` with its start,
// frequency and length (the beats times `legato`) set; slides keep their ratio to the note.
ScoreResult Melody(std::string_view notes, float bpm, const Tone& voice, float startSec = 0, float legato = 0.9f);

// A drum line of steps, each `stepSec` long: 'X' a hit at full gain, 'x' a softer one,
// '.' nothing; '|' and spaces are only for reading.
ScoreResult Pattern(std::string_view steps, float stepSec, const Tone& hit, float startSec = 0);

// `count` copies of `base` at random starts in [t0, t1), frequencies on a
// log scale, random in [f0, f1], and gains in [g0, g1]: the same seed gives the same crowd.
struct ScatterSpec {
  int count = 0;
  float t0 = 0, t1 = 0;
  float f0 = 0, f1 = 0;
  float g0 = 1, g1 = 1;
  std::uint32_t seed = 1;
};
std::vector<Tone> Scatter(const Tone& base, const ScatterSpec& spec);

}  // namespace engine
