// Time as the game reads it: frame time (scaled and unscaled), frame count,
// game time, time since the scene was loaded, real time since start, the time
// scale and the target frame rate. The World advances it once per frame.
// Main thread only.
#pragma once

#include <chrono>

namespace engine {

class FrameTime {
 public:
  FrameTime();

  // Seconds of game time that the current frame covers (unscaled * scale).
  float DeltaTime() const { return static_cast<float>(delta_); }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  // Game time since start: the sum of DeltaTime.
  float Time() const { return static_cast<float>(time_); }
  double TimePrecise() const { return time_; }
  float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
  float TimeSinceLevelLoad() const { return static_cast<float>(time_ - sceneLoadTime_); }
  // Frames begun so far: 1 during the first frame.
  long FrameCount() const { return frameCount_; }
  // Wall-clock seconds since this clock was made, headless or not.
  double RealtimeSinceStartup() const;

  float TimeScale() const { return timeScale_; }
  // Negative scales count as 0 (paused).
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
  // Frames per second the loop paces to; 0 or less: as fast as possible.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // A longer frame (a stall, a debugger) counts as this long.
  float MaximumDeltaTime() const { return maximumDelta_; }
  void SetMaximumDeltaTime(float seconds) { maximumDelta_ = seconds; }

  // Called by the World at the start of each frame, and when a scene is loaded.
  void BeginFrame(double unscaledSeconds);
  void MarkSceneLoaded() { sceneLoadTime_ = time_; }

 private:
  std::chrono::steady_clock::time_point start_;
  double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0, sceneLoadTime_ = 0;
  long frameCount_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = 60;
  float maximumDelta_ = 1.0f / 3.0f;
};

}  // namespace engine
