// The frame loop around a World: SDL set-up, the window (portrait, resizable)
// or none when headless, and per frame: BeginFrame hooks, poll events into the
// OnEvent hooks, the World's tick (pumps, Start, Update, delayed actions,
// LateUpdate, destroy, scene load), Render and Present hooks, then pacing to the
// target frame rate. Headless frames have a fixed length and never sleep.
// Main thread only.
#pragma once

#include <chrono>
#include <string>

#include "base/status.h"
#include "engine/world.h"

namespace engine {

struct LoopOptions {
  bool headless = false;
  long maxFrames = 0;  // 0: until the window closes or the game quits
  std::string title = "Quibbo";
  int width = 450;
  int height = 700;
  // Seconds per headless frame; 0: one frame of the target rate (1/60 when unset).
  double fixedFrameTime = 0;
  // Headless frames keep their fixed length but wait for the wall clock, so
  // several local headless clients play against a server in real time.
  bool paceHeadless = false;
};

class MainLoop {
 public:
  MainLoop(World& world, LoopOptions options);
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  // Starts SDL and opens the window (none when headless).
  base::Status Open();
  // Runs frames until the window closes, the game quits or maxFrames is reached.
  void Run();
  // One frame; false when the loop should stop.
  bool Step();
  long FramesRun() const { return framesRun_; }

 private:
  bool PollEvents();
  double NextFrameSeconds();
  void Pace();

  World& world_;
  LoopOptions options_;
  unsigned sdlFlags_ = 0;
  SDL_Window* window_ = nullptr;
  long framesRun_ = 0;
  bool opened_ = false;
  std::chrono::steady_clock::time_point lastFrameStart_;
  std::chrono::steady_clock::time_point nextDeadline_;
};

}  // namespace engine
