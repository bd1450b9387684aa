/*
 * Turns short text, or a seeded scatter, into lists of Tone values for the synthesiser. Melody and
 * Pattern move a time cursor through their text, copy a template tone for each sound and return
 * the final cursor as the score's end, so one score's end can be the next one's start. The first
 * malformed word or step stops them with an error; tones read before it stay in the result, while
 * seconds stays 0.
 */
#include "engine/audio/synth_score.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Runs of separators give no empty words. The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitWords(std::string_view text, char sep) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(sep, pos);
    if (end == std::string_view::npos) end = text.size();
    if (end > pos) words.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return words;
}

// The number must fill the whole text, so "1x" fails, as do infinities and NaN. A failed call may
// still have changed `value`.
bool ParseFloat(std::string_view text, float& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Linear congruential steps are enough to place claps; this is not the game's shared generator.
float Uniform(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

bool NoteFrequency(std::string_view name, float& hz) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name.size() > 3) return false;
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kSemitone[letter - 'A'];
  std::size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') {
    semitone += name[at] == '#' ? 1 : -1;
    ++at;
  }
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return false;
  int octave = name[at] - '0';
  // MIDI numbering, where A4 is 69. For "Bb3", 11 - 1 = 10 and 12 * 4 + 10 = 58, about 233 Hz;
  // "Cb4" gives 59, the same as B3.
  int midi = 12 * (octave + 1) + semitone;
  hz = 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
  return true;
}

ScoreResult Melody(std::string_view notes, float bpm, const Tone& voice, float startSec, float legato) {
  ScoreResult result;
  const float beatSec = 60.0f / bpm;
  float at = startSec;
  for (std::string_view word : SplitWords(notes, ' ')) {
    std::size_t colon = word.find(':');
    float beats = 0;
    if (colon == std::string_view::npos || !ParseFloat(word.substr(colon + 1), beats) || beats <= 0) {
      result.error = "bad note length in '" + std::string(word) + "'";
      return result;
    }
    std::string_view pitch = word.substr(0, colon);
    if (pitch != "r") {
      for (std::string_view name : SplitWords(pitch, '+')) {
        Tone tone = voice;
        if (!NoteFrequency(name, tone.freq)) {
          result.error = "bad note name '" + std::string(name) + "'";
          return result;
        }
        // Keeps the slide's interval: a voice going from 200 to 100 Hz makes a 440 Hz note end at
        // 220.
        if (voice.freqEnd > 0 && voice.freq > 0) tone.freqEnd = tone.freq * (voice.freqEnd / voice.freq);
        tone.start = at;
        tone.length = beats * beatSec * legato;
        result.tones.push_back(tone);
      }
    }
    // Moves by the full beats, not the legato length, so legato changes the gaps and never the
    // timing.
    at += beats * beatSec;
  }
  result.seconds = at;
  return result;
}

ScoreResult Pattern(std::string_view steps, float stepSec, const Tone& hit, float startSec) {
  ScoreResult result;
  float at = startSec;
  for (char c : steps) {
    // Skipped before the time advance, so these characters take up no step.
    if (c == '|' || c == ' ') continue;
    if (c == 'X' || c == 'x') {
      Tone tone = hit;
      tone.start = at;
      if (c == 'x') tone.gain *= 0.6f;
      result.tones.push_back(tone);
    } else if (c != '.') {
      result.error = std::string("bad step '") + c + "'";
      return result;
    }
    at += stepSec;
  }
  result.seconds = at;
  return result;
}

std::vector<Tone> Scatter(const Tone& base, const ScatterSpec& spec) {
  std::vector<Tone> tones;
  tones.reserve(static_cast<std::size_t>(std::max(spec.count, 0)));
  std::uint32_t state = spec.seed;
  for (int i = 0; i < spec.count; ++i) {
    Tone tone = base;
    tone.start = spec.t0 + (spec.t1 - spec.t0) * Uniform(state);
    if (spec.f0 > 0 && spec.f1 > 0) {
      float ratio = tone.freqEnd > 0 && tone.freq > 0 ? tone.freqEnd / tone.freq : 0;
      // Equal draws give equal ratios: from 200 to 800 Hz, a draw of 0.5 lands on 400.
      tone.freq = spec.f0 * std::pow(spec.f1 / spec.f0, Uniform(state));
      if (ratio > 0) tone.freqEnd = tone.freq * ratio;
    }
    tone.gain = base.gain * (spec.g0 + (spec.g1 - spec.g0) * Uniform(state));
    tone.seed = state | 1u;
    tones.push_back(tone);
  }
  return tones;
}

}  // namespace engine
