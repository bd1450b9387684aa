#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Small, fast and good enough for noise; never zero state.
struct XorShift {
  std::uint32_t state;
  explicit XorShift(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
  }
};

float EnvelopeAt(const Envelope& env, float held, float t) {
  auto levelWhileHeld = [&env](float u) {
    if (u < env.attack) return env.attack > 0 ? u / env.attack : 1.0f;
    u -= env.attack;
    if (u < env.decay) return 1.0f + (env.sustain - 1.0f) * (u / env.decay);
    return env.sustain;
  };
  if (t < held) return levelWhileHeld(t);
  float released = t - held;
  if (env.release <= 0 || released >= env.release) return 0;
  return levelWhileHeld(held) * (1.0f - released / env.release);
}

// One period of a sine in a table, read with linear interpolation: far cheaper than
// std::sin per sample and clean to well below what 16 bits can hold.
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
  }
  float operator()(float phase) const {  // phase in [0, 1)
    float at = phase * kSize;
    int i = static_cast<int>(at);
    float frac = at - static_cast<float>(i);
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
  }

 private:
  float table_[kSize + 1];
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

float Wrap01(float x) { return x - std::floor(x); }

// A pulse of any duty with no DC offset and a peak of 1: the levels are shifted by the mean of a
// plus-minus-one pulse (2 * duty - 1) and scaled back. An offset would thump when a sound starts and
// stops and eat the headroom of the mix.
float PulseScale(float duty) { return 1.0f / (1.0f + std::fabs(2.0f * duty - 1.0f)); }
float PulseHigh(float duty) { return (2.0f - 2.0f * duty) * PulseScale(duty); }
float PulseLow(float duty) { return -2.0f * duty * PulseScale(duty); }

float WaveAt(Wave wave, float phase, float duty) {
  switch (wave) {
    case Wave::Sine: return Sine()(phase);
    case Wave::Square: return phase < duty ? PulseHigh(duty) : PulseLow(duty);
    case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Saw: return 2.0f * phase - 1.0f;
    case Wave::Noise: return 0;
  }
  return 0;
}

// Pitch and loudness changes (slide, vibrato, tremolo, envelope) move slowly, so they are
// computed once per block of samples; only the oscillator and filters run per sample.
constexpr int kControlBlock = 32;

float FrequencyAt(const Tone& tone, float t, float total) {
  float f = tone.freq;
  if (tone.freqEnd > 0 && tone.freqEnd != tone.freq && tone.freq > 0) {
    float span = tone.slide > 0 ? tone.slide : total;
    float u = span > 0 ? std::min(t / span, 1.0f) : 1.0f;
    f = tone.freq * std::pow(tone.freqEnd / tone.freq, u);
  }
  if (tone.vibratoHz > 0 && tone.vibratoSemitones != 0) {
    f *= std::exp2(tone.vibratoSemitones / 12.0f * Sine()(Wrap01(tone.vibratoHz * t)));
  }
  return f;
}

float AmplitudeAt(const Tone& tone, float t) {
  float amp = tone.gain * EnvelopeAt(tone.env, tone.length, t);
  if (tone.tremoloHz > 0) amp *= 1.0f - tone.tremoloDepth * (0.5f + 0.5f * Sine()(Wrap01(tone.tremoloHz * t)));
  return amp;
}

float FilterCoefficient(float cutoff, int rate) {
  return 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(rate));
}

struct FilterState {
  float lowA, highA;
  float low = 0, highLow = 0;
  float Apply(float x) {
    low += lowA * (x - low);
    if (highA <= 0) return low;
    highLow += highA * (low - highLow);
    return low - highLow;
  }
};

// The per-sample loop of one control block, specialised per wave shape so the
// compiler keeps the loop free of branches on the shape.
template <Wave kWave>
void RenderBlock(float* out, int n, float step, float amp, float ampStep, float duty, float& phase, float& held,
                 XorShift& noise, FilterState& filter) {
  [[maybe_unused]] const float high = PulseHigh(duty), low = PulseLow(duty);
  for (int i = 0; i < n; ++i, amp += ampStep) {
    phase += step;  // step < 1, so one subtraction wraps it (floor is a library call on plain x86-64)
    const bool wrapped = phase >= 1.0f;
    if (wrapped) phase -= 1.0f;
    float x;
    if constexpr (kWave == Wave::Noise) {
      // Sample-and-hold noise at `freq` gives the pitched hiss of old consoles; 0 is plain white noise.
      if (step <= 0 || wrapped) held = noise.Next();
      x = held;
    } else if constexpr (kWave == Wave::Square) {
      x = phase < duty ? high : low;
    } else {
      x = WaveAt(kWave, phase, duty);
    }
    out[i] = filter.Apply(x) * amp;
  }
}

using BlockFn = void (*)(float*, int, float, float, float, float, float&, float&, XorShift&, FilterState&);

BlockFn BlockFor(Wave wave) {
  switch (wave) {
    case Wave::Sine: return RenderBlock<Wave::Sine>;
    case Wave::Square: return RenderBlock<Wave::Square>;
    case Wave::Triangle: return RenderBlock<Wave::Triangle>;
    case Wave::Saw: return RenderBlock<Wave::Saw>;
    case Wave::Noise: return RenderBlock<Wave::Noise>;
  }
  return RenderBlock<Wave::Sine>;
}

// Renders one tone into `out` (resized to the tone's samples).
void RenderTone(const Tone& tone, int rate, std::vector<float>& out) {
  const float total = tone.length + tone.env.release;
  const auto count = static_cast<std::int64_t>(std::ceil(std::max(total, 0.0f) * static_cast<float>(rate)));
  out.resize(static_cast<std::size_t>(count));
  const float dt = 1.0f / static_cast<float>(rate);
  FilterState filter{tone.lowPass > 0 ? FilterCoefficient(tone.lowPass, rate) : 1.0f,
                     tone.highPass > 0 ? FilterCoefficient(tone.highPass, rate) : 0.0f};
  XorShift noise(tone.seed);
  float phase = 0, held = noise.Next();
  const BlockFn block = BlockFor(tone.wave);
  for (std::int64_t at = 0; at < count; at += kControlBlock) {
    const float t0 = static_cast<float>(at) * dt;
    const float t1 = static_cast<float>(at + kControlBlock) * dt;
    const float amp = AmplitudeAt(tone, t0);
    const float ampStep = (AmplitudeAt(tone, t1) - amp) / kControlBlock;
    const int n = static_cast<int>(std::min<std::int64_t>(kControlBlock, count - at));
    const float step = std::clamp(FrequencyAt(tone, t0, total) * dt, 0.0f, 0.5f);  // at most the Nyquist rate
    block(out.data() + at, n, step, amp, ampStep, tone.duty, phase, held, noise, filter);
  }
}

}  // namespace

float ToneEnd(const Tone& tone) { return tone.start + tone.length + tone.env.release; }

std::vector<float> RenderTones(const std::vector<Tone>& tones, int rate, float lengthSec, bool wrap) {
  if (lengthSec <= 0) {
    for (const Tone& tone : tones) lengthSec = std::max(lengthSec, ToneEnd(tone));
  }
  const auto total = static_cast<std::int64_t>(std::lround(lengthSec * static_cast<float>(rate)));
  std::vector<float> mix(static_cast<std::size_t>(std::max<std::int64_t>(total, 0)), 0.0f);
  if (mix.empty()) return mix;
  std::vector<float> voice;
  for (const Tone& tone : tones) {
    RenderTone(tone, rate, voice);
    std::int64_t at = std::lround(tone.start * static_cast<float>(rate));
    std::size_t from = 0;
    if (at < 0) {
      from = static_cast<std::size_t>(-at);
      at = 0;
    }
    // Copy in spans up to the end of the mix; a loop's tail goes on from its start.
    while (from < voice.size() && at < total) {
      const auto n = std::min<std::size_t>(voice.size() - from, static_cast<std::size_t>(total - at));
      float* dst = mix.data() + at;
      const float* src = voice.data() + from;
      for (std::size_t i = 0; i < n; ++i) dst[i] += src[i];
      from += n;
      at = wrap ? 0 : total;
    }
  }
  return mix;
}

// A loop is seamless wherever it starts; starting it where the wave crosses zero keeps its very
// first sample from jumping out of silence. The shift is a fraction of a period.
void StartLoopAtZeroCrossing(std::vector<float>& loop) {
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float before = loop[(i + n - 1) % n], here = loop[i];
    if (here == 0.0f || (before < 0.0f) != (here < 0.0f)) {
      std::size_t at = (here == 0.0f || std::fabs(here) <= std::fabs(before)) ? i : (i + n - 1) % n;
      std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(at), loop.end());
      return;
    }
  }
}

}  // namespace engine
