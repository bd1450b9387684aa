// A small synthesiser of our own for the game's effects and music: tones with an
// envelope, a wave shape, a pitch slide, vibrato, tremolo and simple filters, mixed
// into a float buffer. Sound designs are plain data built from these tones.
// Pure functions on values: any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack and decay in seconds, sustain as a level 0..1, release in seconds after the note is let go.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

// One voice sounding once: a note, a drum hit, a burst of noise.
struct Tone {
  Wave wave = Wave::Sine;
  float start = 0;      // seconds into the sound
  float length = 0.1f;  // seconds held before the release starts
  float freq = 440;     // Hz at the start; for noise, the sample-and-hold rate (0: white)
  float freqEnd = 0;    // Hz reached by the slide; 0 keeps `freq`
  float slide = 0;      // seconds the slide takes; 0: the whole tone
  float gain = 1;
  Envelope env{};
  float duty = 0.5f;  // square wave's high share; any duty averages to zero
  float vibratoHz = 0;
  float vibratoSemitones = 0;
  float tremoloHz = 0;
  float tremoloDepth = 0;  // 0..1
  float lowPass = 0;       // Hz, one-pole; 0: off
  float highPass = 0;      // Hz, one-pole; 0: off
  std::uint32_t seed = 1;  // noise generator seed
};

// End of the tone's release, in seconds from the start of the sound.
float ToneEnd(const Tone& tone);

// Adds every tone into a buffer of `lengthSec` seconds at `rate` samples per second.
// With `wrap`, what sounds past the end continues at the start, so a looping track has
// no gap and no click at its seam. A length of 0 or less fits the last tone's end.
std::vector<float> RenderTones(const std::vector<Tone>& tones, int rate, float lengthSec, bool wrap);

// Turns a looping buffer (rendered with wrap) to begin where its wave crosses zero, so
// its first sample does not jump out of silence; the seam stays where the loop closes.
void StartLoopAtZeroCrossing(std::vector<float>& loop);

}  // namespace engine
