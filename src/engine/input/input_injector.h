// Puts input into SDL's event queue as the platform would: a finger pressed,
// moved and lifted at screen positions, text committed by the keyboard, keys
// pressed and released. The frame loop polls these like any other event, so
// the input layer, the UI, touch areas and input fields see exactly what a
// person's input gives them. For headless scripts and bots; the game itself
// never calls it. Main thread only (SDL must be started, as MainLoop::Open does).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/vector_math.h"
#include "engine/world.h"

namespace engine {

class InputInjector {
 public:
  // Positions are turned into SDL's normalised touch coordinates with the world's screen size.
  explicit InputInjector(const World& world) : world_(world) {}

  // Screen pixels, origin bottom-left, y up (as Touch::position). False (with Error()) when SDL refused.
  bool FingerDown(std::int64_t finger, Vec2 screen);
  bool FingerMove(std::int64_t finger, Vec2 screen, Vec2 delta);
  bool FingerUp(std::int64_t finger, Vec2 screen);
  // Committed text, split into SDL's event size at character boundaries. Dropped by SDL (false)
  // while no field takes text input.
  bool Text(std::string_view utf8);
  // A key pressed and released.
  bool Key(SDL_Keycode key);

  const std::string& Error() const { return error_; }

 private:
  bool Finger(Uint32 type, std::int64_t finger, Vec2 screen, Vec2 delta);
  bool Push(SDL_Event& event);

  const World& world_;
  std::string error_;
};

}  // namespace engine
