// Per-frame costs of the shared generator and the cost of reading a stored
// doodle back into lines.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/canvas/stroke_arrays.h"
#include "game/frame/rand.h"

namespace {

void BM_RandDraws(benchmark::State& state) {
  quibbo::Rand rand(12345);
  for (auto _ : state) {
    benchmark::DoNotOptimize(rand.i(0, 100));
    benchmark::DoNotOptimize(rand.fs());
    benchmark::DoNotOptimize(rand.uv3());
  }
}
BENCHMARK(BM_RandDraws);

// A doodle of `lines` stroke lines of 53 words each (the longest a line gets).
std::vector<std::int32_t> FlatDoodle(int lines) {
  quibbo::Drawing drawing;
  for (int n = 0; n < lines; ++n) {
    float t = static_cast<float>(n) * 0.5f;
    auto line = quibbo::DrawLineData::Create(n % 13, n % 3, {0.1f, 0.2f}, t);
    for (int p = 0; p < 50; ++p) quibbo::DrawLineData::AddNewPoint(line, {0.3f, 0.4f}, t + 0.01f * p);
    quibbo::DrawLineData::AddLastPoint(line, {0.5f, 0.6f}, t + 0.5f);
    drawing.push_back(line);
  }
  return quibbo::FlattenDrawing(drawing);
}

void BM_SplitFlatStrokes(benchmark::State& state) {
  auto flat = FlatDoodle(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(quibbo::SplitFlatStrokes(flat));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(flat.size()));
}
BENCHMARK(BM_SplitFlatStrokes)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
