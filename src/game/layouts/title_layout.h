// The title's look: the logo drawn large in the pen colours, the players
// online, the big entry buttons (online match, free draw, free quiz), the
// name button, a strip of the latest doodles, the contact and inspection
// buttons, the version, one small status line, and the name entry panel
// (built hidden). Builds objects only; the scene's controller wires them.
// Main thread only.
#pragma once

#include <array>

#include "engine/object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_raw_image.h"
#include "engine/ui/ui_text.h"
#include "engine/world.h"

namespace quibbo {

struct TitleParts {
  static constexpr int kDoodleSlots = 5;

  engine::UiButton* buttonOnline = nullptr;
  engine::UiButton* buttonDrawSolo = nullptr;
  engine::UiButton* buttonQuizSolo = nullptr;
  engine::UiButton* buttonName = nullptr;
  engine::UiButton* buttonInspect = nullptr;
  engine::UiButton* buttonContact = nullptr;
  engine::UiText* textButtonName = nullptr;
  engine::UiText* textVer = nullptr;
  engine::UiText* textActives = nullptr;
  engine::Object* activesPill = nullptr;
  engine::UiText* textStatus = nullptr;
  // Slot i holds the i-th newest exported doodle; the strip's hint shows while none is.
  std::array<engine::UiButton*, kDoodleSlots> doodleButtons{};
  std::array<engine::UiRawImage*, kDoodleSlots> doodleImages{};
  engine::UiText* textNoDoodles = nullptr;

  engine::Object* panelNameEntry = nullptr;
  engine::UiInputField* inputName = nullptr;
  engine::UiButton* buttonNameOk = nullptr;
};

// Builds the paper, the camera and the title's UI under `canvas`.
TitleParts BuildTitleLayout(engine::World& world, engine::Object& canvas);

// Shows or hides free draw; alone, free quiz moves to the middle of the row.
void ShowDrawSolo(const TitleParts& parts, bool shown);

// The name button's caption: the saved name, or an invitation to choose one.
std::string TitleNameCaption(const std::string& name);

}  // namespace quibbo
