// Turns a sound design into tones and then into a clip's PCM, at start and in the
// sound tool. Pure functions: any thread.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/pcm.h"
#include "game/sound/sound_design.h"

namespace quibbo {

inline constexpr int kSoundRate = 44100;

// Every tone of the design, parts placed and repeated; `error` names a part that could not be read.
std::vector<engine::Tone> ExpandDesign(const SoundDesign& design, std::string& error);

// The design rendered at `rate` and scaled to its peak; empty with `error` set on a broken design.
engine::Pcm16 SynthesizeDesign(const SoundDesign& design, int rate, std::string& error);

// The design of a music track or an effect by its name ("Rock", "Pi"), or null.
const SoundDesign* FindDesign(const std::string& name);

}  // namespace quibbo
