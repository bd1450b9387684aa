/*
 * Maps a slot to an exported picture by counting back from the saved "SaveID", then loads, shows
 * or shares that file, checking at each call whether it is there.
 */
#include "game/scenes/doodle_slots.h"

#include <filesystem>

#include "game/canvas/save_image.h"
#include "game/frame/game.h"
#include "game/frame/util.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {

// With "SaveID" at 12, slot 0 is picture 12 and slot 2 is picture 10.
int DoodleSlotNumber(int slot) { return KvSaveData::GetInt("SaveID", 0) - slot; }

std::shared_ptr<const engine::Image> LoadDoodleSlot(int slot) {
  auto image = Util::ReadJpg(SaveImage::ImagePath(DoodleSlotNumber(slot)));
  if (!image) return nullptr;
  return std::make_shared<const engine::Image>(std::move(*image));
}

int ShowDoodleSlots(std::span<engine::UiButton* const> frames, std::span<engine::UiRawImage* const> images) {
  int shown = 0;
  // The shorter span sets the limit; frames past it keep their state.
  for (std::size_t i = 0; i < frames.size() && i < images.size(); ++i) {
    auto image = LoadDoodleSlot(static_cast<int>(i));
    frames[i]->GetObject().SetActive(image != nullptr);
    if (!image) continue;
    images[i]->SetImage(std::move(image));
    ++shown;
  }
  return shown;
}

void ShareDoodleSlot(int slot) {
  std::string path = SaveImage::ImagePath(DoodleSlotNumber(slot));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  Game::Social(path);
}

}  // namespace quibbo
