// The result's look: a heading, the local player's own place as a big badge,
// the ranking as four rows that stand in rank order with medal-coloured place
// labels (hidden until revealed), the match's doodles as a strip, the four
// closing chat phrases, and the retry and quit buttons. Builds objects only;
// the scene's controller fills and wires them. Main thread only.
#pragma once

#include <array>
#include <string>

#include "engine/object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_raw_image.h"
#include "engine/ui/ui_text.h"
#include "engine/world.h"

namespace quibbo {

struct ResultRow {
  engine::Object* row = nullptr;
  engine::UiImage* card = nullptr;
  engine::UiImage* medal = nullptr;
  engine::UiText* textPlayer = nullptr;
  engine::UiText* textPoint = nullptr;
  engine::UiText* textPlace = nullptr;
  // Where the row's chat bubbles stand (ChatBubble::Create lifts them by 35 from here): inside the
  // row, between the name and the points, since the rows stack too tightly for a bubble above.
  engine::Object* chatAnchor = nullptr;
};

struct ResultParts {
  static constexpr int kRows = 4;
  static constexpr int kDoodleSlots = 5;
  static constexpr int kChats = 4;

  std::array<ResultRow, kRows> rows{};
  engine::Object* placeBadge = nullptr;  // holds textPlace
  engine::UiText* textPlace = nullptr;
  engine::Object* doodleCard = nullptr;
  engine::UiText* textNoDoodles = nullptr;  // in the card, shown when no image is
  std::array<engine::UiButton*, kDoodleSlots> doodleButtons{};
  std::array<engine::UiRawImage*, kDoodleSlots> doodleImages{};
  std::array<engine::UiButton*, kChats> chatButtons{};
  engine::UiButton* buttonRetry = nullptr;
  engine::UiButton* buttonQuit = nullptr;
};

// Builds the paper, the camera and the result's UI under `canvas`; `chatTexts` are the phrases' captions.
ResultParts BuildResultLayout(engine::World& world, engine::Object& canvas,
                              const std::array<std::string, ResultParts::kChats>& chatTexts);
// Moves row `row` to the place of rank index `rank` and gives its place label that rank's size and medal.
void PlaceResultRow(const ResultParts& parts, int row, int rank);
// Tints the local player's row so it is found at a glance.
void MarkOwnResultRow(const ResultParts& parts, int row);

}  // namespace quibbo
