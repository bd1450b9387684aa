/*
 * Builds SDL events from screen positions, text and keys, and queues them through Push, which
 * stamps the time and stores the reason in error_ when SDL does not take one. Finger applies the
 * reverse of the conversion Input does, so positions survive the trip as long as both use the same
 * screen size. Text and Key may send several events and stop at the first failure; those already
 * pushed stay queued.
 */
#include "engine/input/input_injector.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// A touch device id of our own, so injected fingers never share ids with a real screen's.
constexpr SDL_TouchID kInjectedTouch = 0x51B0;

// The longest prefix of `text` that fits `limit` bytes without cutting a UTF-8 sequence.
std::size_t PieceLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  // Steps back from the limit to the start of a character. With limit 4 and "abc" followed by a
  // three-byte character, byte 4 is a continuation byte and byte 3 is not, so the piece is "abc".
  std::size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  // A run of continuation bytes alone is not valid UTF-8; cutting at the limit keeps the loop in
  // Text moving forward.
  return n > 0 ? n : limit;
}

}  // namespace

bool InputInjector::Push(SDL_Event& event) {
  event.common.timestamp = SDL_GetTicks();
  // SDL returns 1 when the event was queued, 0 when it was filtered out and a negative number on
  // an error.
  int pushed = SDL_PushEvent(&event);
  if (pushed == 1) return true;
  error_ = pushed < 0 ? std::string("SDL refused the event: ") + SDL_GetError() : "SDL dropped the event";
  return false;
}

bool InputInjector::Finger(Uint32 type, std::int64_t finger, Vec2 screen, Vec2 delta) {
  const float w = static_cast<float>(std::max(world_.Screen().width, 1));
  const float h = static_cast<float>(std::max(world_.Screen().height, 1));
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = kInjectedTouch;
  e.tfinger.fingerId = finger;
  // SDL's touch coordinates run 0..1 from the top-left.
  e.tfinger.x = screen.x / w;
  e.tfinger.y = 1 - screen.y / h;
  e.tfinger.dx = delta.x / w;
  // Screen y points up and SDL's points down, so the sign flips.
  e.tfinger.dy = -delta.y / h;
  e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
  return Push(e);
}

bool InputInjector::FingerDown(std::int64_t finger, Vec2 screen) {
  return Finger(SDL_FINGERDOWN, finger, screen, {});
}

bool InputInjector::FingerMove(std::int64_t finger, Vec2 screen, Vec2 delta) {
  return Finger(SDL_FINGERMOTION, finger, screen, delta);
}

bool InputInjector::FingerUp(std::int64_t finger, Vec2 screen) { return Finger(SDL_FINGERUP, finger, screen, {}); }

bool InputInjector::Text(std::string_view utf8) {
  constexpr std::size_t kLimit = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
  while (!utf8.empty()) {
    std::size_t n = PieceLength(utf8, kLimit);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, utf8.data(), n);
    e.text.text[n] = '\0';
    if (!Push(e)) return false;
    utf8.remove_prefix(n);
  }
  return true;
}

bool InputInjector::Key(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    if (!Push(e)) return false;
  }
  return true;
}

}  // namespace engine
