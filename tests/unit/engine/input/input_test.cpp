/*
 * Feeds hand-made SDL events to Input and reads back touches, key presses and typed text. A frame
 * opens with BeginFrame, which ages what the previous one left: finished touches vanish, held ones
 * turn stationary, and key presses and text are cleared. OnEvent then applies the new events. The
 * screen size has to be set before touches arrive, because it is used to flip y and to scale
 * finger positions.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
// for moves, button for presses and releases.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(Input, MouseIsOneFingerThroughEveryPhaseWithYUp) {
  Input input;
  input.SetScreenSize(450, 700);
  input.BeginFrame();
  input.OnEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // The event's y counts down from the top, so 600 on a 700 high screen becomes 100.
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{100, 100}));
  EXPECT_TRUE(input.PrimaryButtonHeld());

  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  input.BeginFrame();
  input.OnEvent(Mouse(SDL_MOUSEMOTION, 110, 590));
  // Moves within a frame add up: from (100, 600) to (120, 580) is 20 right and 20 up.
  input.OnEvent(Mouse(SDL_MOUSEMOTION, 120, 580));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{20, 20})) << "movement since the last frame";

  input.BeginFrame();
  // The release carries a position too, and its last 5 pixels count as movement.
  input.OnEvent(Mouse(SDL_MOUSEBUTTONUP, 125, 580));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{5, 0}));
  EXPECT_FALSE(input.PrimaryButtonHeld());
  input.BeginFrame();
  // An ended touch can be read for the rest of its frame and is gone after the next BeginFrame.
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, FingersAreSeparateAndATapWithinOneFrameStillBegins) {
  Input input;
  input.SetScreenSize(400, 800);
  input.BeginFrame();
  input.OnEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  input.OnEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.3f));
  input.OnEvent(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.9f));
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began) << "moved in the frame it began";
  // The later move sets the position: 0.5 * 400 = 200 across, and 800 - 0.3 * 800 = 560 up.
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{200, 560}));
  EXPECT_EQ(input.GetTouch(1).position, (Vec2{40, 80}));

  input.BeginFrame();
  // Once focus is lost the releases may never arrive, so touches still down are cancelled instead
  // of staying held.
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.OnEvent(lost);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
  input.OnEvent(Finger(SDL_FINGERMOTION, 7, 0.9f, 0.9f));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled) << "a cancelled touch stays cancelled";
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, KeysDownAndTextLastOneFrame) {
  Input input;
  input.BeginFrame();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  input.OnEvent(key);
  key.key.repeat = 1;
  key.key.keysym.sym = SDLK_a;
  input.OnEvent(key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds a fixed character array, so the UTF-8 text is copied with a bound and a
  // closing zero.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "ねこ");
  input.OnEvent(text);
  EXPECT_TRUE(input.GetKeyDown(SDLK_ESCAPE));
  EXPECT_FALSE(input.GetKeyDown(SDLK_a)) << "key repeat is not a new press";
  EXPECT_EQ(input.TypedText(), "ねこ");
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(SDLK_ESCAPE));
  EXPECT_EQ(input.TypedText(), "");
}

}  // namespace
}  // namespace engine
