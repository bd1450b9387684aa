// Exports a canvas buffer as the next numbered JPEG "QBDoodle<n>.jpg" in the
// persistent data folder, numbered by the save store's counter "SaveID", and
// keeps only the 20 newest images. Main thread only.
#pragma once

#include <string>

#include "engine/image.h"

namespace quibbo {

// Where the export keeps its counter: the save store in the game.
class ExportCounterStore {
 public:
  virtual ~ExportCounterStore() = default;
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  // Stores the value and writes the store at once.
  virtual void SetIntAndSave(const std::string& key, int value) = 0;
};

class SaveImage {
 public:
  static constexpr int kQuality = 25;
  static constexpr int kKept = 20;

  // The store SaveTextureJpg numbers images with; set once at start.
  static void SetCounterStore(ExportCounterStore* store);

  // Exports `texture` as the next image and returns the JPEG bytes (empty when
  // it could not be encoded). A file that cannot be written is logged; the
  // counter has been raised and saved by then.
  static std::string SaveTextureJpg(const engine::Image& texture);

  // The file of image `n` under the data folder.
  static std::string ImagePath(int n);
};

}  // namespace quibbo
