/*
 * Copies an exported image into the shared folder, writes a text file beside it and opens the
 * folder, stopping at the first step that fails.
 */
#include "game/device/social_share.h"

#include <filesystem>

#include "base/file_util.h"
#include "engine/device.h"
#include "engine/log.h"
#include "game/device/app_info.h"
#include "game/device/desktop_opener.h"
#include "game/frame/game.h"

namespace quibbo {

const char* const kShareText = "これなんだ？\n|\u0451_\u0451)？\n#ミルボオンライン";

std::string SharedFolder() { return engine::DataDir() + "/shared"; }

void Game::Social(const std::string& imagePath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (imagePath.empty() || !fs::is_regular_file(imagePath, ec)) return;
  const fs::path folder = SharedFolder();
  // A failure here is not tested separately: copy_file resets `ec` and fails itself when the
  // folder is missing.
  fs::create_directories(folder, ec);
  // Only the file's own name is kept, so the copy always lands inside the shared folder.
  const fs::path name = fs::path(imagePath).filename();
  const fs::path image = folder / name;
  fs::copy_file(imagePath, image, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    engine::LogError("share: cannot copy " + imagePath + " to " + image.string() + ": " + ec.message());
    return;
  }
  fs::path text = image;
  // "doodle.jpg" gets "doodle.txt" beside it, so sharing the same name again replaces both.
  text.replace_extension(".txt");
  std::string body = std::string(kShareText) + "\n" + AppInfo::Settings().WebSiteURL + "\n";
  if (base::Status written = base::WriteFileAtomic(text.string(), body); !written) {
    engine::LogError("share: cannot write " + text.string() + ": " + written.Error().message);
    return;
  }
  DesktopOpener::OpenFolder(folder.string());
}

}  // namespace quibbo
