// The frame's input as the game reads it: touches from SDL touch events and
// from the mouse (the left button is one finger) with the phases began,
// moved, stationary, ended and cancelled, positions in screen pixels (origin
// bottom-left, y up) and movement since the last frame; keys that went down
// this frame; whether the primary button is held; text typed this frame and
// the IME's composition. Feed it BeginFrame() then every event of the frame.
// Main thread only.
#pragma once

#include <SDL.h>

#include <set>
#include <string>
#include <vector>

#include "engine/input/touch.h"

namespace engine {

class Input {
 public:
  // The finger id the mouse's left button uses.
  static constexpr std::int64_t kMouseFinger = -1;

  // The input of the running game (null when none).
  static Input* Current();
  static void SetCurrent(Input* input);

  // Screen size in pixels, to turn SDL's y-down and normalised coordinates into ours.
  void SetScreenSize(int width, int height);
  // Ended and cancelled touches go, the others become stationary, per-frame keys clear.
  void BeginFrame();
  void OnEvent(const SDL_Event& event);

  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  bool GetKeyDown(SDL_Keycode key) const { return keysDown_.count(key) > 0; }
  bool AnyKeyDown() const { return !keysDown_.empty(); }
  bool PrimaryButtonHeld() const { return primaryHeld_; }
  const std::string& TypedText() const { return typed_; }
  const std::string& Composition() const { return composition_; }

  // Test and bot entry points: the same state changes as the SDL events.
  void FingerDown(std::int64_t id, Vec2 screen);
  void FingerMove(std::int64_t id, Vec2 screen);
  void FingerUp(std::int64_t id, Vec2 screen, bool cancelled = false);

 private:
  Touch* Find(std::int64_t id);
  Vec2 FromSdl(float x, float y) const { return {x, static_cast<float>(height_) - y}; }

  std::vector<Touch> touches_;
  std::set<SDL_Keycode> keysDown_;
  bool primaryHeld_ = false;
  std::string typed_;
  std::string composition_;
  int width_ = 1, height_ = 1;
};

}  // namespace engine
