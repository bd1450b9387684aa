// How one of the game's sounds is made: parts of synthesiser tones (a single tone,
// a melody, a drum line or a scattered crowd), each placed in time and repeatable.
// The designs themselves are data in sound_designs.cpp. Plain values: any thread.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/audio/synth_score.h"

namespace quibbo {

struct SoundPart {
  engine::Tone voice{};  // the tone itself, or the voice of the melody, steps or scatter
  std::string melody{};  // note text for engine::Melody at `bpm`
  std::string steps{};   // drum steps for engine::Pattern, `stepSec` each
  float bpm = 120;
  float stepSec = 0.125f;
  float legato = 0.9f;
  engine::ScatterSpec scatter{};  // count > 0: scattered copies of the voice
  float at = 0;                   // seconds into the sound
  int repeat = 1;                 // how many times the part sounds, `every` seconds apart
  float every = 0;
};

struct SoundDesign {
  std::string name{};
  float seconds = 0;  // the clip's length; 0 fits the last tone
  bool loop = false;  // a loop's tails wrap around to its start
  float peak = 0.8f;  // loudest sample as a fraction of full scale
  std::vector<SoundPart> parts{};
};

// In the order of Music and SE (sound_ids.h).
const std::vector<SoundDesign>& MusicDesigns();
const std::vector<SoundDesign>& EffectDesigns();

}  // namespace quibbo
