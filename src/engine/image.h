// An RGBA8 image in memory: what the engine uses for canvas buffers, render
// targets, decoded JPEGs and generated textures. Row 0 is the top row; pixel
// (x, y) starts at byte 4 * (y * width + x). `version` changes on every write
// through the mutating calls so a renderer uploads only changed images.
// Not thread-safe: one owner (the main thread).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color32 fill = {0, 0, 0, 0});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  Color32 Get(int x, int y) const;
  void Set(int x, int y, Color32 c);
  void Fill(Color32 c);
  void Resize(int width, int height, Color32 fill = {0, 0, 0, 0});
  // Copies all pixels of `other` (same size, or this image takes its size).
  void CopyFrom(const Image& other);

  const std::uint8_t* Data() const { return pixels_.data(); }
  // Direct access for bulk writers; call Touch() after writing.
  std::uint8_t* MutableData() { return pixels_.data(); }
  void Touch() { ++version_; }
  std::uint64_t Version() const { return version_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
