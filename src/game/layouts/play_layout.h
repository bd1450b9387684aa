// The play scene's own pieces, in the game's look, for a phone held upright:
// the players panel (four slots with name, points and a mark; the waiting
// pill), the round label and the quit button in the top corners, the two
// round banners, the draw-alone offer, and the chat bubble prefab. The
// drawing panel and the guessing panel keep clear of the top corners and of
// the players panel's band (below). Main thread only.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/world.h"

namespace quibbo {

class UIPlayers;

namespace play_layout {

// The players panel: centred at x 0 and at y 450 (drawer) or -575 (guesser).
inline constexpr float playersWidth = 820;
inline constexpr float playersHeight = 124;
inline constexpr int playerSlots = 4;
// The top corners: the round label on the left, the quit button on the right,
// both centred at this y and at most this tall.
inline constexpr float topRowY = 636;
inline constexpr float topRowHeight = 100;
inline constexpr float topCornerWidth = 170;

struct PlayersPanel {
  engine::Object* panel = nullptr;
  UIPlayers* uiPlayers = nullptr;
  engine::Object* imageWaiting = nullptr;
  std::vector<engine::UiText*> textPlayers;
  std::vector<engine::UiText*> textPoints;
  std::vector<engine::UiImage*> imagePlayerOX;
};

struct PlayHud {
  engine::UiText* textRound = nullptr;
  engine::Object* roundPanel = nullptr;  // "TextRound": the label's card
  engine::UiButton* buttonQuit = nullptr;
  engine::Object* noticePointStart = nullptr;
  engine::Object* noticeFinalDouble = nullptr;
  engine::Object* panelAlone = nullptr;
  engine::UiButton* buttonDrawAlone = nullptr;
};

// "PanelPlayers" under `canvas`, with its UIPlayers component.
PlayersPanel BuildPlayersPanel(engine::Object& canvas);
// "TextRound", "ButtonQuit", the banners (inactive) and "PanelAlone" with
// "ButtonDrawAlone" (inactive) under `canvas`; the buttons are wired by the caller.
PlayHud BuildPlayHud(engine::Object& canvas);
// Registers "Prefab/UI/ChatBubble".
void RegisterPlayPrefabs(engine::World& world);

}  // namespace play_layout
}  // namespace quibbo
