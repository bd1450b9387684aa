// Mono 16-bit PCM, the form the game's synthesised clips are kept in: turning a
// float mix into samples at a chosen peak, measuring level, and resampling for pitch.
// Pure functions: any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

using Pcm16 = std::vector<std::int16_t>;

// Scales the mix so that its loudest sample reaches `peak` (a fraction of full scale,
// 0..1) and rounds to 16 bits. A silent mix stays silent.
Pcm16 ToPcm16(const std::vector<float>& mix, float peak);

// Peak and root-mean-square level as fractions of full scale (1 = 32767).
struct PcmLevel {
  float peak = 0;
  float rms = 0;
};
PcmLevel MeasureLevel(const Pcm16& pcm);

// Linear-interpolated resampling that plays `pcm` `pitch` times faster (and higher).
Pcm16 Resample(const Pcm16& pcm, float pitch);

}  // namespace engine
