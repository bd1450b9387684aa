/*
 * Claims the next image number, deletes the image that drops out of the kept range, then encodes
 * and writes the new one. The number is saved before encoding or writing can fail, so a failed
 * export leaves a gap in the numbering. The bytes go back to the caller even when the file could
 * not be written.
 */
#include "game/canvas/save_image.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/device.h"
#include "engine/jpeg_codec.h"
#include "engine/log.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {
namespace {

// Temporary file and rename, so a reader never sees half an image; no fsync:
// a lost thumbnail after a power cut costs less than a stall on every export.
std::string WriteImageFile(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot create " + temp;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out write errors that the stream's destructor would swallow.
    if (!out.flush()) return "cannot write " + temp;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return "cannot replace " + path;
  }
  return {};
}

}  // namespace

std::string SaveImage::ImagePath(int n) { return engine::DataDir() + "/QBDoodle" + std::to_string(n) + ".jpg"; }

std::string SaveImage::SaveTextureJpg(const engine::Image& texture) {
  const int n = KvSaveData::GetInt("SaveID", 0) + 1;
  KvSaveData::SetInt("SaveID", n);
  KvSaveData::Save();

  std::error_code ec;
  // The number rises by one per export, so one removal each time is enough: image 21 deletes image
  // 1, image 20 deletes nothing.
  if (n - kKept >= 1) std::filesystem::remove(ImagePath(n - kKept), ec);

  base::Result<std::string> encoded = engine::EncodeJpeg(texture, kQuality);
  if (!encoded) {
    engine::LogError("ERROR! SaveTextureJpg: image " + std::to_string(n) + ": " + encoded.Error().message);
    return {};
  }
  std::string bytes = std::move(encoded).Value();
  std::string reason = WriteImageFile(ImagePath(n), bytes);
  if (!reason.empty()) engine::LogError("ERROR! SaveTextureJpg: " + ImagePath(n) + ": " + reason);
  return bytes;
}

}  // namespace quibbo
