// The look of the placeholder title: the game's name, a row of pen colours,
// a card with one row per service (a coloured dot, what it is, how it
// stands), the count of active players, the server and the version.
// Main thread only.
#pragma once

#include <array>

#include "engine/object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/scenes/title_status.h"

namespace quibbo {

struct TitleStatusRow {
  engine::UiImage* dot = nullptr;
  engine::UiText* value = nullptr;
};

struct TitlePlaceholderParts {
  engine::UiText* version = nullptr;
  engine::UiText* server = nullptr;
  // Remote configuration, backend account, room service.
  std::array<TitleStatusRow, 3> rows{};
  engine::UiText* actives = nullptr;
};

// Builds the title's UI under `canvas`.
TitlePlaceholderParts BuildTitlePlaceholderLayout(engine::Object& canvas);
// Shows `status` on the parts.
void ShowTitleStatus(const TitlePlaceholderParts& parts, const TitleStatus& status);

}  // namespace quibbo
