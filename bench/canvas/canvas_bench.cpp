// Canvas speed: stamps per second per pen, one frame of fast continuous
// drawing with its upload copy, and the JPEG export of a full canvas.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/device.h"
#include "engine/input/input_system.h"
#include "engine/main_loop.h"
#include "engine/render/render_system.h"
#include "game/canvas/pen_palette.h"
#include "game/canvas/save_image.h"
#include "game/canvas/simple_drawing_tool.h"
#include "game/layouts/widget_prefabs.h"
#include "game/scenes/scene_gallery.h"

namespace quibbo {
namespace {

constexpr float kSide = 860;

std::unique_ptr<SimpleDrawingTool> MakeCanvas(int pen) {
  auto tool = std::make_unique<SimpleDrawingTool>(kSide, kSide, ScreenRect{{0, 0}, {kSide, kSide}});
  tool->SetColor(colorList[2], false);
  tool->SetBrushSize(GetPenWidth(pen));
  return tool;
}

// A point on a circle of the canvas, so strokes keep crossing fresh pixels.
engine::Vec2 Around(float t) { return {430 + 330 * std::cos(t), 430 + 330 * std::sin(t)}; }

void BM_StampsPerPen(benchmark::State& state) {
  auto canvas = MakeCanvas(static_cast<int>(state.range(0)));
  SimpleDrawingTool& tool = *canvas;
  tool.StartDraw(Around(0), true);
  float t = 0;
  std::uint64_t before = tool.StampCount();
  for (auto _ : state) {
    t += 0.05f;
    tool.MoveDraw(Around(t), true);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(tool.StampCount() - before));
  state.counters["stamps/s"] = benchmark::Counter(static_cast<double>(tool.StampCount() - before),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StampsPerPen)->Arg(0)->Arg(1)->Arg(2);

// One 1/60 s frame of a finger moving 4000 px/s, sampled at 240 Hz (4 moves a
// frame), then the changed pixels copied into an upload buffer as a texture
// upload would.
void BM_DrawingFrame(benchmark::State& state) {
  auto canvas = MakeCanvas(static_cast<int>(state.range(0)));
  SimpleDrawingTool& tool = *canvas;
  engine::Image staging(static_cast<int>(kSide), static_cast<int>(kSide));
  const float step = (4000.0f / 240.0f) / 330.0f;  // radians per move on the circle
  float t = 0;
  tool.StartDraw(Around(t), false);
  tool.TakeDirtyRect();
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) {
      t += step;
      tool.MoveDraw(Around(t), false);
    }
    PixelRect r = tool.TakeDirtyRect();
    const engine::Image& src = tool.GetCurrentBuffer();
    for (int y = r.y0; y < r.y1; ++y) {
      std::size_t off = 4 * (static_cast<std::size_t>(y) * src.Width() + r.x0);
      std::memcpy(staging.MutableData() + off, src.Data() + off, 4 * static_cast<std::size_t>(r.x1 - r.x0));
    }
    benchmark::DoNotOptimize(staging.MutableData());
  }
}
BENCHMARK(BM_DrawingFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// A new stroke takes an undo snapshot of the whole canvas.
void BM_StrokeStart(benchmark::State& state) {
  auto canvas = MakeCanvas(2);
  SimpleDrawingTool& tool = *canvas;
  for (auto _ : state) {
    tool.StartDraw({100, 100}, false);
    tool.EndDraw({101, 100});
  }
}
BENCHMARK(BM_StrokeStart)->Unit(benchmark::kMicrosecond);

void BM_SaveTextureJpg(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "quibbo_bench_canvas").string();
  std::filesystem::create_directories(dir);
  engine::Device().dataDir = dir;
  engine::ResetDataDir();
  auto canvas = MakeCanvas(1);
  SimpleDrawingTool& tool = *canvas;
  tool.StartDraw(Around(0), true);
  for (float t = 0; t < 40; t += 0.1f) tool.MoveDraw(Around(t) * (0.5f + t / 80), true);
  tool.EndDraw({430, 430});
  for (auto _ : state) benchmark::DoNotOptimize(SaveImage::SaveTextureJpg(tool.GetCurrentBuffer()));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveTextureJpg)->Unit(benchmark::kMillisecond);

// One whole frame of the gallery scene through the real loop (input, game
// code, software drawing at 450 x 700, present), after its pop-ins settle.
void BM_GalleryFrame(benchmark::State& state) {
  engine::World world;
  world.RegisterScene(kSceneGallery, BuildSceneGallery);
  RegisterWidgetPrefabs(world);
  engine::LoopOptions options;
  options.headless = true;
  options.width = 450;
  options.height = 700;
  engine::MainLoop loop(world, options);
  if (base::Status opened = loop.Open(); !opened) return state.SkipWithError(opened.Error().message.c_str());
  engine::InputSystem input(world);
  auto render = engine::RenderSystem::Create(world, {});
  if (!render) return state.SkipWithError(render.Error().message.c_str());
  world.LoadScene(kSceneGallery);
  for (int i = 0; i < 30; ++i) loop.Step();
  for (auto _ : state) loop.Step();
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quibbo

BENCHMARK_MAIN();
