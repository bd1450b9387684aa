// The game part of a headless frame (pumps, Start, Update, delays, LateUpdate,
// end-of-frame work) with many behaviours, and JPEG encode/decode of a canvas.
#include <benchmark/benchmark.h>

#include "engine/behaviour.h"
#include "engine/jpeg_codec.h"
#include "engine/world.h"

namespace {

// Each frame: a little work, a delayed action now and then, and every 100th
// frame a child object made and destroyed.
class Busy : public engine::Behaviour {
 public:
  int counter = 0;

 protected:
  void Update() override {
    ++counter;
    if (counter % 30 == 0) Delay(0.1f, [this] { ++counter; });
    if (counter % 100 == 0) GetObject().CreateChild("spark").Destroy();
  }
  void LateUpdate() override { benchmark::DoNotOptimize(counter); }
};

void BM_HeadlessFrame(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("o").CreateChild("c").AddComponent<Busy>();
  for (auto _ : state) world.Tick(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(100)->Arg(1000);

// 10 000 frames of an empty world: what a headless test run of that length costs.
void BM_TenThousandFrames(benchmark::State& state) {
  for (auto _ : state) {
    engine::World world;
    world.CreateObject("o").AddComponent<Busy>();
    for (int i = 0; i < 10000; ++i) world.Tick(1.0 / 60.0);
  }
}
BENCHMARK(BM_TenThousandFrames)->Unit(benchmark::kMillisecond);

engine::Image Canvas() {
  engine::Image img(512, 512, {255, 248, 236, 255});
  for (int i = 0; i < 512; ++i) img.Set(i, (i * 7) % 512, {58, 42, 26, 255});
  return img;
}

void BM_JpegEncode512(benchmark::State& state) {
  engine::Image img = Canvas();
  for (auto _ : state) benchmark::DoNotOptimize(engine::EncodeJpeg(img, 75));
}
BENCHMARK(BM_JpegEncode512);

void BM_JpegDecode512(benchmark::State& state) {
  std::string bytes = engine::EncodeJpeg(Canvas(), 75).Value();
  for (auto _ : state) benchmark::DoNotOptimize(engine::DecodeJpeg(bytes));
}
BENCHMARK(BM_JpegDecode512);

}  // namespace

BENCHMARK_MAIN();
