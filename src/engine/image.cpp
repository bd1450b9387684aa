/*
 * Reads and writes pixels by offset into one tightly packed byte buffer, and counts the version up
 * on each write.
 */
#include "engine/image.h"

#include <cstring>

namespace engine {

Image::Image(int width, int height, Color32 fill) { Resize(width, height, fill); }

Color32 Image::Get(int x, int y) const {
  // The caller keeps x and y inside the image. With width 10, pixel (3, 2) starts at byte 4 * (2 *
  // 10 + 3) = 92.
  const std::uint8_t* p = &pixels_[4 * (static_cast<std::size_t>(y) * width_ + x)];
  return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Color32 c) {
  std::uint8_t* p = &pixels_[4 * (static_cast<std::size_t>(y) * width_ + x)];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
  ++version_;
}

void Image::Fill(Color32 c) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
  }
  ++version_;
}

void Image::Resize(int width, int height, Color32 fill) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  pixels_.assign(4 * static_cast<std::size_t>(width_) * height_, 0);
  Fill(fill);
}

void Image::CopyFrom(const Image& other) {
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels_;
  // Counts on from its own version; taking the other image's number could repeat one already
  // uploaded.
  ++version_;
}

}  // namespace engine
