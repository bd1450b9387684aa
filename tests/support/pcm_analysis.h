// Measurements on rendered sound for tests: the pitch of a stretch of samples by
// counting zero crossings, and reading back a mono 16-bit WAVE file.
// Pure functions: any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quibbo::testing {

// The frequency of samples [from, to) of a roughly periodic signal, in Hz.
double ZeroCrossingHz(const std::vector<float>& samples, std::size_t from, std::size_t to, int rate);
double ZeroCrossingHz(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to, int rate);

struct WavInfo {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};
// None unless `bytes` is a canonical PCM WAVE of 16-bit samples.
std::optional<WavInfo> ParseWav(const std::string& bytes);

}  // namespace quibbo::testing
