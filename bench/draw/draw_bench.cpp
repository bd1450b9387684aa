// The drawing turn's costs: one whole frame (pumps, game code, software
// drawing, present) of a play scene with the drawing panel while a finger
// draws at the largest pen, and with a replay canvas while a live replay
// runs; the bytes a drawer's lines take on the wire per stroke point; the
// frames the inspection-speed replay of a 400-second doodle takes.
// Run pinned to one core: taskset -c N build/bench/bench_draw
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/input/input_system.h"
#include "engine/main_loop.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_canvas.h"
#include "game/canvas/canvas_textures.h"
#include "game/canvas/draw_canvas_size.h"
#include "game/canvas/stroke_arrays.h"
#include "game/drawing/draw_tracer.h"
#include "game/frame/game.h"
#include "game/layouts/draw_panel_layout.h"
#include "game/layouts/quiz_panel_layout.h"
#include "game/layouts/ui_builders.h"
#include "game/layouts/widget_prefabs.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/scenes/scene_play.h"
#include "net/rooms/codec.h"
#include "support/recording_match_host.h"

namespace quibbo {
namespace {

constexpr std::int64_t kFinger = 0x5C42;

// A point on a circle inside the canvas, in canvas rates.
engine::Vec2 Around(float t) { return {0.5f + 0.38f * std::cos(t), 0.5f + 0.38f * std::sin(t)}; }

// A headless game at width x 1.556 width, in an offline room; with SDL's
// software renderer drawing every frame when `draw` (else game code only).
struct Headless {
  Headless(int width, bool draw) : draw(draw) {
    options.headless = true;
    options.width = width;
    options.height = width * 14 / 9;
  }
  std::string Open(engine::SceneBuilder scene) {
    world.RegisterScene("ScenePlay", std::move(scene));
    RegisterWidgetPrefabs(world);
    loop = std::make_unique<engine::MainLoop>(world, options);
    if (base::Status opened = loop->Open(); !opened) return opened.Error().message;
    input = std::make_unique<engine::InputSystem>(world);
    if (draw) {
      auto created = engine::RenderSystem::Create(world, {});
      if (!created) return created.Error().message;
      render = std::move(created).Value();
    }
    OnlineManager::Create(world).ConnectOffline();
    for (int i = 0; i < 40; ++i) loop->Step();  // joined, scene loaded, pop-ins settled
    return "";
  }
  void Finger(Uint32 type, engine::Vec2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = kFinger;
    e.tfinger.x = screen.x / static_cast<float>(options.width);
    e.tfinger.y = 1 - screen.y / static_cast<float>(options.height);
    SDL_PushEvent(&e);
  }

  bool draw;
  testing::ScopedMatchHost host;
  engine::World world;
  engine::LoopOptions options;
  std::unique_ptr<engine::MainLoop> loop;
  std::unique_ptr<engine::InputSystem> input;
  std::unique_ptr<engine::RenderSystem> render;
};

void Paper(engine::World& w) {
  auto& paper = w.CreateObject("Paper").AddComponent<engine::SpriteRenderer>();
  paper.size = engine::kDesignSize;
  paper.image = MakePaperGrain(450, 700, {255, 248, 236, 255});
}

// A finger going round the canvas at about 60 design units a frame, with the
// largest pen, through SDL's event queue and the drawing controller.
void BM_PlayFrameDrawingLargestPen(benchmark::State& state) {
  Game::mode = Game::Mode::FreeDraw;
  Headless game(static_cast<int>(state.range(0)), state.range(1) != 0);
  DrawManager* manager = nullptr;
  std::string error = game.Open([&](engine::World& w) {
    Paper(w);
    manager = BuildDrawPanel(engine::UiCanvas::Ensure(w).GetObject()).drawManager;
    manager->GetObject().SetActive(true);
  });
  if (!error.empty() || manager == nullptr) return state.SkipWithError(error.c_str());
  manager->OnMessage();
  manager->OnSelectPen();
  manager->OnSelectPen();
  game.loop->Step();
  SimpleDrawingTool& tool = manager->panel().simpleDraw->Tool();
  auto screen = [&](float t) {
    engine::Vec2 p;
    tool.ConvertCanvasRatetoScreenP(Around(t), p);
    return p;
  };
  float t = 0;
  game.Finger(SDL_FINGERDOWN, screen(t));
  game.loop->Step();
  const std::uint64_t stampsBefore = tool.StampCount();
  for (auto _ : state) {
    t += 60.0f / 310.0f;
    game.Finger(SDL_FINGERMOTION, screen(t));
    game.loop->Step();
  }
  state.counters["stamps/frame"] = static_cast<double>(tool.StampCount() - stampsBefore) /
                                   static_cast<double>(state.iterations());
  state.counters["lines"] = static_cast<double>(manager->GetDPDListList().size());
  Game::mode = Game::Mode::None;
}
// Args: screen width (450: the game's default window), render (1) or game code only (0).
BENCHMARK(BM_PlayFrameDrawingLargestPen)
    ->Args({450, 1})
    ->Args({900, 1})
    ->Args({450, 0})
    ->Unit(benchmark::kMillisecond);

// A drawing as the drawer's controller records it: strokes of `points`
// points one frame apart at the largest pen, one every `everySec` seconds.
Drawing RecordedDrawing(float seconds, float everySec, int points) {
  Drawing d;
  for (float start = 0.5f; start + points / 60.0f < seconds; start += everySec) {
    float t = start * 3;
    DrawLine line = DrawLineData::Create(static_cast<int>(start) % 13, 2, Around(t), start);
    for (int k = 1; k < points; ++k) {
      DrawLineData::AddNewPoint(line, Around(t + 0.19f * k), start + k / 60.0f);
      if (line.size() > 50) {
        DrawLineData::AddLastPoint(line, Around(t + 0.19f * k), start + k / 60.0f);
        d.push_back(line);
        line = DrawLineData::Create(static_cast<int>(start) % 13, 2, Around(t + 0.19f * k), start + k / 60.0f);
      }
    }
    DrawLineData::AddLastPoint(line, Around(t + 0.19f * points), start + points / 60.0f);
    d.push_back(line);
  }
  d.push_back({DrawPointData(seconds, CodeX::Terminate)});
  return d;
}

// A guesser's frame: the replay canvas follows the drawer's published lines
// (the local player of the offline room plays the drawer) in their timing;
// on its own or inside the whole guessing panel (answers, chat, overlays).
void BM_PlayFrameLiveReplay(benchmark::State& state) {
  Game::mode = Game::Mode::FreeDraw;
  Headless game(static_cast<int>(state.range(0)), state.range(1) != 0);
  const bool wholePanel = state.range(2) != 0;
  DrawTracer* tracer = nullptr;
  std::string error = game.Open([&](engine::World& w) {
    Paper(w);
    engine::Object& canvas = engine::UiCanvas::Ensure(w).GetObject();
    if (wholePanel) {
      QuizPanelParts quiz = BuildQuizPanel(canvas, ScenePlay::chatListJp);
      quiz.panel->SetActive(true);
      tracer = quiz.canvas->GetObject().GetComponent<DrawTracer>();
    } else {
      ui::Card(canvas, "CanvasCard", {0, 8}, {kDrawCanvasWidth + 24, kDrawCanvasHeight + 24});
      engine::Object& o = canvas.CreateChild("QuizCanvas");
      o.SetLocalPosition({0, 8, 0});
      auto& view = o.AddComponent<DrawingCanvasView>(kDrawCanvasWidth, kDrawCanvasHeight);
      tracer = &o.AddComponent<DrawTracer>(view.Tool());
    }
    if (tracer) tracer->exportOnFinish = false;
  });
  if (!error.empty() || tracer == nullptr) return state.SkipWithError(error.c_str());
  PunClient& pun = OnlineManager::I()->Pun();
  Drawing drawing = RecordedDrawing(400, 1.0f, 50);
  for (std::size_t n = 0; n < drawing.size(); ++n) {
    PlayerProperty::SetLineData(pun, pun.LocalPlayer(), static_cast<int>(n), EncodeLine(drawing[n]));
  }
  tracer->SetDrawerID(pun.LocalPlayer().actorNumber);
  const std::uint64_t stampsBefore = tracer->simpleDraw().StampCount();
  for (auto _ : state) game.loop->Step();
  state.counters["stamps/frame"] = static_cast<double>(tracer->simpleDraw().StampCount() - stampsBefore) /
                                   static_cast<double>(state.iterations());
  state.counters["lines"] = static_cast<double>(tracer->dpdListList()->size());
  Game::mode = Game::Mode::None;
}
// Args: screen width, render (1) or game code only (0), the whole guessing panel (1) or the canvas alone (0).
BENCHMARK(BM_PlayFrameLiveReplay)
    ->Args({450, 1, 0})
    ->Args({900, 1, 0})
    ->Args({450, 0, 0})
    ->Args({450, 1, 1})
    ->Args({900, 1, 1})
    ->Unit(benchmark::kMillisecond);

// Bytes a drawer sends per stroke point: each line is one SetPlayerProps
// message ("c" and "a" + index, as PlayerProperty.SetLineData sends it) in a
// masked client WebSocket frame; with_tcp adds 40 bytes of TCP/IPv4 headers
// per message.
void BM_WireBytesPerStrokePoint(benchmark::State& state) {
  Drawing drawing = RecordedDrawing(60, 1.0f, 50);
  double bytes = 0, points = 0, messages = 0;
  for (auto _ : state) {
    bytes = points = messages = 0;
    for (std::size_t n = 0; n < drawing.size(); ++n) {
      net::rooms::SetPlayerProps message;
      message.actor = 1;
      message.changes[PlayerProperty::KeyLineCount16] = net::rooms::Value::Short(static_cast<std::int16_t>(n + 1));
      message.changes[PlayerProperty::LineKey(static_cast<int>(n))] = net::rooms::Value::Ints(
          EncodeLine(drawing[n]));
      const std::size_t payload = net::rooms::Encode(net::rooms::Message(message)).size();
      const std::size_t frameHeader = (payload < 126 ? 2 : payload < 65536 ? 4 : 10) + 4;  // + mask key
      bytes += static_cast<double>(payload + frameHeader);
      messages += 1;
      for (const DrawPointData& w : drawing[n]) points += w.Code() == CodeX::None ? 1 : 0;
    }
  }
  state.counters["bytes/point"] = bytes / points;
  state.counters["bytes/point_with_tcp"] = (bytes + 40 * messages) / points;
  state.counters["points/line"] = points / messages;
}
BENCHMARK(BM_WireBytesPerStrokePoint)->Iterations(1);

// The inspection scene's replay (every word due at once, 20 a frame) of a
// 400-second doodle, counted in frames; the time is per whole replay.
void BM_InspectionReplay400s(benchmark::State& state) {
  engine::World world;
  SimpleDrawingTool tool(kDrawCanvasWidth, kDrawCanvasHeight,
                         ScreenRect{{0, 0}, {kDrawCanvasWidth, kDrawCanvasHeight}});
  auto& tracer = world.CreateObject("Tracer").AddComponent<DrawTracer>(tool);
  tracer.exportOnFinish = false;
  Drawing drawing = RecordedDrawing(400, 2.0f, 90);
  std::size_t words = 0;
  for (const DrawLine& line : drawing) words += line.size();
  int frames = 0;
  for (auto _ : state) {
    tracer.SetDrawPointData(drawing, 1, 86400);
    frames = 0;
    while (!tracer.finished()) {
      tracer.Step(1.0f / 60.0f);
      ++frames;
    }
  }
  state.counters["frames"] = frames;
  state.counters["words"] = static_cast<double>(words);
  state.counters["seconds_at_60fps"] = frames / 60.0;
}
BENCHMARK(BM_InspectionReplay400s)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quibbo

BENCHMARK_MAIN();
