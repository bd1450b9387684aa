// The game's clips, synthesised once from their designs the first time they are
// asked for and shared from then on: music indexed by Music, effects by SE.
// Main thread only.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/sound/sound_ids.h"

namespace quibbo {

struct SoundBank {
  std::vector<engine::ClipRef> music;    // kMusicCount clips
  std::vector<engine::ClipRef> effects;  // kEffectCount clips
};

// Synthesises every design; a broken design logs an error and leaves an empty clip.
SoundBank SynthesizeSoundBank();

// The process's bank, made on first use.
const SoundBank& GameSounds();

}  // namespace quibbo
