// The picture slots of the title and the result: slot i shows the i-th newest
// exported doodle (image "SaveID" - i), and a slot whose file is missing is
// hidden; a tap shares that file. Main thread only.
#pragma once

#include <memory>
#include <span>

#include "engine/image.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_raw_image.h"

namespace quibbo {

// The exported image slot `slot` names: "SaveID" - slot.
int DoodleSlotNumber(int slot);
// The slot's image, or null when its file is missing or unreadable.
std::shared_ptr<const engine::Image> LoadDoodleSlot(int slot);
// Fills the slots and hides those without a file; returns how many are shown.
int ShowDoodleSlots(std::span<engine::UiButton* const> frames, std::span<engine::UiRawImage* const> images);
// Shares the slot's file through the share sheet; nothing when it is missing.
void ShareDoodleSlot(int slot);

}  // namespace quibbo
