/*
 * Thin wrappers over the engine and file layer: ReadJpg chains the existence check, read and
 * decode and reports failures through Error, and the transform setters read the whole vector,
 * replace part of it and write it back.
 */
#include "game/frame/util.h"

#include <filesystem>

#include "base/file_util.h"
#include "engine/device.h"
#include "engine/jpeg_codec.h"
#include "engine/log.h"

namespace quibbo {

bool Util::Network() { return engine::InternetReachable(); }

void Util::Delay(engine::Behaviour& behaviour, float seconds, std::function<void()> action) {
  behaviour.Delay(seconds, std::move(action));
}

std::optional<engine::Image> Util::ReadJpg(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw; a path whose status cannot be determined yields false
  // and so also ends silently here.
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  auto bytes = base::ReadFile(path);
  if (!bytes) {
    Error(true, "cannot read " + path);
    return std::nullopt;
  }
  auto image = engine::DecodeJpeg(*bytes);
  if (!image) {
    Error(true, "cannot decode " + path + ": " + image.Error().message);
    return std::nullopt;
  }
  return std::move(image).Value();
}

void Util::Error(bool condition, const std::string& message) {
  if (condition) engine::LogError("ERROR! " + message);
}

void Util::Break(bool condition, const std::string& message) {
  if (condition) engine::LogWarning("BREAK! " + message);
}

void Util::SetPX(engine::Object& o, float x) {
  engine::Vec3 p = o.Position();
  o.SetPosition({x, p.y, p.z});
}

void Util::SetPY(engine::Object& o, float y) {
  engine::Vec3 p = o.Position();
  o.SetPosition({p.x, y, p.z});
}

void Util::SetLPY(engine::Object& o, float y) {
  engine::Vec3 p = o.LocalPosition();
  o.SetLocalPosition({p.x, y, p.z});
}

void Util::SetSY(engine::Object& o, float y) {
  engine::Vec3 s = o.LocalScale();
  o.SetLocalScale({s.x, y, s.z});
}

// Reads z back so that a flat resize keeps it, where SetS overwrites all three axes.
void Util::SetS2(engine::Object& o, float sx, float sy) { o.SetLocalScale({sx, sy, o.LocalScale().z}); }

}  // namespace quibbo
