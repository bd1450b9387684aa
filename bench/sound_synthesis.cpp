// Start-up cost of the game's sounds: the whole bank as the game makes it, and
// single designs on one thread (the longest track sets the bank's wall time).
#include <benchmark/benchmark.h>

#include "game/sound/sound_bank.h"
#include "game/sound/sound_synthesis.h"

namespace {

void BM_SoundBank(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(quibbo::SynthesizeSoundBank());
}
BENCHMARK(BM_SoundBank)->Unit(benchmark::kMillisecond);

void BM_Design(benchmark::State& state, const char* name) {
  const quibbo::SoundDesign* design = quibbo::FindDesign(name);
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(quibbo::SynthesizeDesign(*design, quibbo::kSoundRate, error));
  state.counters["audio_s"] = static_cast<double>(
                                  quibbo::SynthesizeDesign(*design, quibbo::kSoundRate, error).size()) /
                              quibbo::kSoundRate;
}
BENCHMARK_CAPTURE(BM_Design, Rock, "Rock")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Design, Tea, "Tea")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Design, People8888, "People8888")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Design, Pi, "Pi")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
