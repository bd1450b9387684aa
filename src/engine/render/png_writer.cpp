/*
 * Writes an image through libpng's simplified API and turns its failure message into a Status.
 */
#include "engine/render/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace engine {

base::Status WritePng(const std::string& path, const Image& image) {
  if (image.Empty()) return base::Fail("empty image");
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.Width());
  png.height = static_cast<png_uint_32>(image.Height());
  png.format = PNG_FORMAT_RGBA;
  // The stride is one row of four 8-bit channels, so rows must be tightly packed. The 0 asks for
  // no conversion to 8 bits.
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.Data(), image.Width() * 4, nullptr)) {
    std::string reason = png.message[0] ? png.message : "cannot write";
    png_image_free(&png);
    return base::Fail(base::kIoError, path + ": " + reason);
  }
  return base::OkStatus();
}

}  // namespace engine
