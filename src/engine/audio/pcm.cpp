/*
 * Helpers for mono 16-bit samples: one scales a float mix to a chosen peak, one measures loudness,
 * one changes speed and pitch together by linear interpolation. They keep no state, and empty
 * input gives empty samples or a default level.
 */
#include "engine/audio/pcm.h"

#include <algorithm>
#include <cmath>

namespace engine {

Pcm16 ToPcm16(const std::vector<float>& mix, float peak) {
  // A broken sample (NaN or infinite) is taken as silence rather than spoiling the whole clip.
  auto sample = [](float v) { return std::isfinite(v) ? v : 0.0f; };
  float loudest = 0;
  for (float v : mix) loudest = std::max(loudest, std::fabs(sample(v)));
  Pcm16 pcm(mix.size(), 0);
  if (loudest <= 0) return pcm;
  // With a loudest sample of 0.5 and a peak of 0.8 the scale is 52427.2, so 0.25 becomes 13106.8
  // and is stored as 13107.
  const float scale = std::clamp(peak, 0.0f, 1.0f) * 32767.0f / loudest;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    float v = std::clamp(sample(mix[i]) * scale, -32767.0f, 32767.0f);
    pcm[i] = static_cast<std::int16_t>(v + (v >= 0 ? 0.5f : -0.5f));  // round half away, without a libm call
  }
  return pcm;
}

PcmLevel MeasureLevel(const Pcm16& pcm) {
  PcmLevel level;
  if (pcm.empty()) return level;
  double sum = 0;
  int loudest = 0;
  for (std::int16_t s : pcm) {
    // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
    loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    sum += static_cast<double>(s) * s;
  }
  level.peak = static_cast<float>(loudest) / 32767.0f;
  level.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(pcm.size())) / 32767.0);
  return level;
}

Pcm16 Resample(const Pcm16& pcm, float pitch) {
  // Written as !(pitch > 0) so that NaN also returns the samples unchanged.
  if (pcm.empty() || !(pitch > 0) || pitch == 1.0f) return pcm;
  // Pitch 2 turns 100 samples into 50, and pitch 0.5 into 200.
  const auto count = static_cast<std::size_t>(static_cast<double>(pcm.size()) / pitch);
  Pcm16 out(std::max<std::size_t>(count, 1));
  for (std::size_t i = 0; i < out.size(); ++i) {
    double at = static_cast<double>(i) * pitch;
    auto k = static_cast<std::size_t>(at);
    double frac = at - static_cast<double>(k);
    // Both indexes stop at the last sample, so reading near the end repeats it. At pitch 1.5,
    // output 1 lies at 1.5, halfway between samples 1 and 2.
    double a = pcm[std::min(k, pcm.size() - 1)];
    double b = pcm[std::min(k + 1, pcm.size() - 1)];
    out[i] = static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
  }
  return out;
}

}  // namespace engine
