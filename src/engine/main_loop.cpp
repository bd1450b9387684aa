/*
 * Runs the game frame by frame: Step lets the hooks begin, hands them the SDL events, ticks the
 * world, then renders, presents and waits. Open comes before Run, as it starts SDL, fills in the
 * world's screen and starts the frame clocks. Step returns false once a quit was asked for or the
 * frame limit is reached, and Run ends there.
 */
#include "engine/main_loop.h"

#include <SDL.h>

#include <thread>

#include "engine/log.h"

namespace engine {

MainLoop::MainLoop(World& world, LoopOptions options) : world_(world), options_(std::move(options)) {}

MainLoop::~MainLoop() {
  // The world must not keep a pointer to the window that is destroyed next.
  world_.Screen().window = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  if (opened_) SDL_QuitSubSystem(sdlFlags_);
}

base::Status MainLoop::Open() {
  // Headless needs only the event queue (tests may push events into it).
  sdlFlags_ = options_.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  if (SDL_InitSubSystem(sdlFlags_) != 0) return base::Fail(std::string("cannot start SDL: ") + SDL_GetError());
  // Set before the window is made, so that the destructor still shuts SDL down when opening the
  // window fails.
  opened_ = true;
  world_.Screen() = {nullptr, options_.width, options_.height};
  if (!options_.headless) {
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return base::Fail(std::string("cannot open the window: ") + SDL_GetError());
    world_.Screen().window = window_;
    // On a high-DPI display the size in pixels can exceed the size asked for, so it is read back
    // from the window.
    SDL_GetWindowSizeInPixels(window_, &world_.Screen().width, &world_.Screen().height);
  }
  lastFrameStart_ = nextDeadline_ = std::chrono::steady_clock::now();
  return base::OkStatus();
}

void MainLoop::Run() {
  while (Step()) {
  }
}

bool MainLoop::Step() {
  world_.Hooks().ForEach([](FrameHooks& h) { h.BeginFrame(); });
  // A quit event ends the loop here, and this frame is neither ticked nor drawn.
  if (!PollEvents()) return false;
  world_.Tick(NextFrameSeconds());
  world_.Hooks().ForEach([](FrameHooks& h) { h.Render(); });
  world_.Hooks().ForEach([](FrameHooks& h) { h.Present(); });
  ++framesRun_;
  if (world_.QuitRequested()) return false;
  if (options_.maxFrames > 0 && framesRun_ >= options_.maxFrames) return false;
  Pace();
  return true;
}

bool MainLoop::PollEvents() {
  // The queue is drained even after a quit, so the hooks still see the remaining events.
  bool keepGoing = true;
  SDL_Event event;
  while (opened_ && SDL_PollEvent(&event)) {
    world_.Hooks().ForEach([&](FrameHooks& h) { h.OnEvent(event); });
    if (event.type == SDL_QUIT) keepGoing = false;
    if (event.type == SDL_WINDOWEVENT && window_ && event.window.windowID == SDL_GetWindowID(window_)) {
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) keepGoing = false;
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SDL_GetWindowSizeInPixels(window_, &world_.Screen().width, &world_.Screen().height);
      }
    }
  }
  return keepGoing;
}

double MainLoop::NextFrameSeconds() {
  int fps = world_.Time().TargetFrameRate();
  double frame = fps > 0 ? 1.0 / fps : 1.0 / 60.0;
  // Headless frames take a set length instead of a measured one: at 50 fps each counts as 0.02 s,
  // unless fixedFrameTime is given.
  if (options_.headless) return options_.fixedFrameTime > 0 ? options_.fixedFrameTime : frame;
  auto now = std::chrono::steady_clock::now();
  double measured = std::chrono::duration<double>(now - lastFrameStart_).count();
  lastFrameStart_ = now;
  // The first frame has nothing to measure.
  return framesRun_ == 0 ? frame : measured;
}

void MainLoop::Pace() {
  int fps = world_.Time().TargetFrameRate();
  if ((options_.headless && !options_.paceHeadless) || fps <= 0) return;
  auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / fps));
  auto now = std::chrono::steady_clock::now();
  // Counts from the last deadline rather than from now, so a late frame shortens the next wait. At
  // 50 fps with the last deadline at 100 ms, the next is 120: a frame done at 110 sleeps 10 ms,
  // one done at 150 does not sleep and resets the deadline to 150.
  nextDeadline_ += frame;
  // Far behind (a stall): start counting afresh rather than racing to catch up.
  if (nextDeadline_ + frame < now) nextDeadline_ = now;
  if (nextDeadline_ > now) std::this_thread::sleep_until(nextDeadline_);
}

}  // namespace engine
