/*
 * Estimates pitch from sign changes, through one template shared by both sample types, and unpacks
 * WAVE bytes after checking the header against a fixed 44-byte layout.
 */
#include "support/pcm_analysis.h"

#include <cstring>

namespace quibbo::testing {
namespace {

// A full cycle changes sign twice, so half the crossings divided by the stretch's length in
// seconds gives Hz: 20 crossings in 1000 samples at 44000 per second give 10 * 44000 / 1000 = 440.
// Zero counts as positive, and fewer than two samples give 0.
template <typename T>
double Crossings(const std::vector<T>& samples, std::size_t from, std::size_t to, int rate) {
  if (to > samples.size()) to = samples.size();
  if (to <= from + 1) return 0;
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  return crossings / 2.0 * rate / static_cast<double>(to - from);
}

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

}  // namespace

double ZeroCrossingHz(const std::vector<float>& samples, std::size_t from, std::size_t to, int rate) {
  return Crossings(samples, from, to, rate);
}
double ZeroCrossingHz(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to, int rate) {
  return Crossings(samples, from, to, rate);
}

std::optional<WavInfo> ParseWav(const std::string& b) {
  // The length test comes first because the reads below use fixed offsets up to byte 43.
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0) return std::nullopt;
  if (U32(b, 4) != b.size() - 8 || U32(b, 16) != 16 || U16(b, 20) != 1) return std::nullopt;
  if (b.compare(36, 4, "data") != 0 || U32(b, 40) != b.size() - 44) return std::nullopt;
  WavInfo info{U16(b, 22), static_cast<int>(U32(b, 24)), U16(b, 34), {}};
  // The byte rate must agree with two bytes per sample: 44100 Hz mono needs 88200.
  if (info.bits != 16 || U32(b, 28) != static_cast<std::uint32_t>(info.rate * info.channels * 2))
    return std::nullopt;
  info.samples.resize((b.size() - 44) / 2);
  for (std::size_t i = 0; i < info.samples.size(); ++i)
    info.samples[i] = static_cast<std::int16_t>(U16(b, 44 + 2 * i));
  return info;
}

}  // namespace quibbo::testing
