// Exports a canvas buffer as the next numbered JPEG "QBDoodle<n>.jpg" in the
// persistent data folder, numbered by the save store's counter "SaveID", and
// keeps only the 20 newest images. Main thread only.
#pragma once

#include <string>

#include "engine/image.h"

namespace quibbo {

class SaveImage {
 public:
  static constexpr int kQuality = 25;
  static constexpr int kKept = 20;

  // Exports `texture` as the next image and returns the JPEG bytes (empty when
  // it could not be encoded). A file that cannot be written is logged; the
  // counter has been raised and saved by then.
  static std::string SaveTextureJpg(const engine::Image& texture);

  // The file of image `n` under the data folder.
  static std::string ImagePath(int n);
};

}  // namespace quibbo
