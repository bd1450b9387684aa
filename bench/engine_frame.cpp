// The game part of a headless frame (pumps, Start, Update, delays, LateUpdate,
// end-of-frame work) with many behaviours; a whole play-scene frame drawn with
// SDL's software renderer (the goal: 4 ms at the default window, 450 x 700);
// and JPEG encode/decode of a canvas.
#include <benchmark/benchmark.h>

#include "engine/behaviour.h"
#include "engine/jpeg_codec.h"
#include "engine/render/render_system.h"
#include "engine/world.h"
#include "game/layouts/panel_previews.h"
#include "game/layouts/play_previews.h"
#include "game/layouts/service_prefabs.h"
#include "game/layouts/widget_prefabs.h"
#include "game/scenes/quiz_preview.h"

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

// The play scene as a guesser and as the drawer sees it, settled (pop-ins done).
const char* const kPlayScenes[] = {"ScenePreviewQuiz", "ScenePreviewDraw"};

// One frame of the scene: the game's part, the picture drawn, presented.
// Argument 0 picks the scene, argument 1 the window's width (height 1400/900 of it).
void BM_PlaySceneFrameSoftware(benchmark::State& state) {
  engine::World world;
  world.Screen().width = static_cast<int>(state.range(1));
  world.Screen().height = static_cast<int>(state.range(1) * 1400 / 900);
  quibbo::RegisterWidgetPrefabs(world);
  quibbo::RegisterServicePrefabs(world);
  quibbo::RegisterPanelPreviews(world);
  quibbo::RegisterPlayPreviews(world);
  quibbo::RegisterQuizPreviews(world);
  engine::RenderOptions options;
  options.software = true;
  auto system = engine::RenderSystem::Create(world, options);
  if (!system.Ok()) return state.SkipWithError(system.Message().c_str());
  const char* scene = kPlayScenes[state.range(0)];
  world.LoadScene(scene);
  auto frame = [&] {
    world.Tick(1.0 / 60.0);
    system.Value()->Render();
    system.Value()->Present();
  };
  for (int i = 0; i < 60; ++i) frame();
  for (auto _ : state) frame();
  state.SetLabel(scene);
}
BENCHMARK(BM_PlaySceneFrameSoftware)->ArgsProduct({{0, 1}, {450, 900}})->Unit(benchmark::kMillisecond);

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
