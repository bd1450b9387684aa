// Shared helpers of the game: design constants, the language choice, the
// network test, delayed actions, JPEG file loading, the diagnostic log lines
// and one-line transform setters. No state of its own. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/image.h"
#include "engine/object.h"

namespace quibbo {

class Util {
 public:
  Util() = delete;

  // Design size of the screen layout, in layout units, and its halves.
  static constexpr int wide = 900;
  static constexpr int high = 1400;
  static constexpr int wide05 = 450;
  static constexpr int high05 = 700;
  // The target frame rate and the length of one frame at it (0.016666668f).
  static constexpr int fps = 60;
  static constexpr float _fps = 1.0f / 60.0f;

  // The game shows Japanese everywhere it chooses through these two.
  static bool IsJapanese() { return true; }
  static std::string JpEn(std::string japanese, const std::string& /*english*/) { return japanese; }

  // True unless the device reports the internet as unreachable.
  static bool Network();

  // Runs `action` once after `seconds` of game time, unless `behaviour` is
  // disabled, deactivated or destroyed first.
  static void Delay(engine::Behaviour& behaviour, float seconds, std::function<void()> action);

  // The image in the JPEG file at `path`: none, silently, when there is no such
  // file; none with an error line when it cannot be read or decoded.
  static std::optional<engine::Image> ReadJpg(const std::string& path);

  // When `condition` holds: an error line "ERROR! " + message / a warning line
  // "BREAK! " + message. The caller goes on either way.
  static void Error(bool condition, const std::string& message);
  static void Break(bool condition, const std::string& message);

  // Position is the world position, local position relative to the parent,
  // scale the local scale.
  static float PY(const engine::Object& o) { return o.Position().y; }
  static float SX(const engine::Object& o) { return o.LocalScale().x; }
  static void SetPX(engine::Object& o, float x);
  static void SetPY(engine::Object& o, float y);
  static void SetLPY(engine::Object& o, float y);
  static void SetSY(engine::Object& o, float y);
  static void SetS(engine::Object& o, float s) { o.SetLocalScale({s, s, s}); }
  static void SetS2(engine::Object& o, float sx, float sy);
};

}  // namespace quibbo
