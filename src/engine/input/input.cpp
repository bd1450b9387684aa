/*
 * Turns a frame's SDL events into touches, keys and text that stay readable until the next
 * BeginFrame. Mouse and finger events share FingerDown, FingerMove and FingerUp, which look a
 * touch up by its id and update it in place. BeginFrame has to run before the frame's events,
 * since it drops finished touches and zeroes the movement that the events then add up.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {
namespace {

Input* current = nullptr;

}  // namespace

Input* Input::Current() { return current; }
void Input::SetCurrent(Input* input) { current = input; }

void Input::SetScreenSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void Input::BeginFrame() {
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // composition_ is kept, because an IME composition can last over many frames until SDL sends new
  // text or a new edit.
  keysDown_.clear();
  typed_.clear();
}

Touch* Input::Find(std::int64_t id) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
  return it == touches_.end() ? nullptr : &*it;
}

void Input::FingerDown(std::int64_t id, Vec2 screen) {
  if (Touch* t = Find(id)) {
    // A press without a release (a lost event): end the old touch's movement here.
    t->deltaPosition = t->deltaPosition + (screen - t->position);
    t->position = screen;
    t->phase = TouchPhase::Began;
    return;
  }
  touches_.push_back(Touch{id, screen, {}, TouchPhase::Began});
}

void Input::FingerMove(std::int64_t id, Vec2 screen) {
  Touch* t = Find(id);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  // Moves within one frame add up: x going from 10 to 14 and then to 20 gives a delta of 10, not
  // 6.
  t->deltaPosition = t->deltaPosition + (screen - t->position);
  t->position = screen;
  // A touch that begins and moves in the same frame stays Began, so the game still sees the press.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::FingerUp(std::int64_t id, Vec2 screen, bool cancelled) {
  Touch* t = Find(id);
  if (!t) return;
  t->deltaPosition = t->deltaPosition + (screen - t->position);
  t->position = screen;
  t->phase = cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void Input::OnEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a finger as a mouse; taking that copy too would turn one finger into
      // two touches.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      primaryHeld_ = true;
      FingerDown(kMouseFinger, FromSdl(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !primaryHeld_) break;
      FingerMove(kMouseFinger, FromSdl(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      primaryHeld_ = false;
      FingerUp(kMouseFinger, FromSdl(float(e.button.x), float(e.button.y)));
      break;
    case SDL_FINGERDOWN:
      // SDL gives finger positions as fractions of the window with y down. With a height of 800, y
      // 0.25 becomes 200 and FromSdl turns that into 600.
      FingerDown(e.tfinger.fingerId, FromSdl(e.tfinger.x * width_, e.tfinger.y * height_));
      break;
    case SDL_FINGERMOTION:
      FingerMove(e.tfinger.fingerId, FromSdl(e.tfinger.x * width_, e.tfinger.y * height_));
      break;
    case SDL_FINGERUP: FingerUp(e.tfinger.fingerId, FromSdl(e.tfinger.x * width_, e.tfinger.y * height_)); break;
    case SDL_WINDOWEVENT:
      // Focus lost mid-press: the system took the finger away.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
        primaryHeld_ = false;
      }
      break;
    case SDL_KEYDOWN:
      // Repeats are skipped, so a key held down counts as one press.
      if (!e.key.repeat) keysDown_.insert(e.key.keysym.sym);
      break;
    case SDL_TEXTINPUT:
      typed_ += e.text.text;
      composition_.clear();
      break;
    case SDL_TEXTEDITING: composition_ = e.edit.text; break;
    default: break;
  }
}

}  // namespace engine
