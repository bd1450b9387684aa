/*
 * Decodes a PNG with libpng's simplified API, which converts the file's own pixel format to RGBA.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cstring>

namespace quibbo::testing {

std::optional<engine::Image> ReadPng(const std::string& path) {
  png_image png;
  // libpng expects the structure zeroed, with only the version set, before reading begins.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
  png.format = PNG_FORMAT_RGBA;
  engine::Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  // A row stride of 0 means tightly packed rows.
  if (!png_image_finish_read(&png, nullptr, image.MutableData(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  image.Touch();
  return image;
}

}  // namespace quibbo::testing
