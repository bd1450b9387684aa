// The players panel of the play scene: one slot per player of the room (name,
// points, and a mark for how the player has answered this turn), a slot for
// the substitute bot when the room names one, "-" for the empty slots, and an
// image that says the room still waits for players. Everything it shows is
// recomputed from the room's and the players' properties every frame; the
// panel keeps nothing but its widgets. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "net/rooms/room_state.h"

namespace quibbo {

class PunClient;

class UIPlayers : public engine::Behaviour {
 public:
  // The mark's colour for a wrong answer, a right one (or the drawer done), a
  // place, and a late entrant; set by the layout.
  std::array<engine::ColorF, 4> markColors{{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}};

  // The panel's local y in the drawer's layout and in the guesser's.
  static constexpr float drawerY = 450;
  static constexpr float guesserY = -575;

  // Stores the widgets (the slots are the length of the label lists; each mark
  // image has a child label named "Text"), shows `imageWaiting` while the match
  // has not started, empties the points, hides the marks, then refreshes.
  void SetupPlayers(engine::Object* panelPlayers, engine::Object* imageWaiting,
                    std::vector<engine::UiText*> textPlayers, std::vector<engine::UiText*> textPoints,
                    std::vector<engine::UiImage*> imagePlayerOX);
  // The drawer's layout (true) or the guesser's (false).
  void SetupPlayersY(bool draw);
  // The refresh; runs every frame while the panel is set up.
  void UpdatePlayers();

  // What a mark shows for a player whose state belongs to this turn: the text
  // ("x", "○", "-" or a place), or empty for a hidden mark.
  static std::string MarkText(const net::rooms::Room& room, const net::rooms::Player& player);
  // The slot of actor `actorNumber` (0: the bot's slot after the players), or -1 when it has none.
  int SlotOf(int actorNumber) const;
  int SlotCount() const { return static_cast<int>(textPlayers_.size()); }
  engine::UiText* NameLabel(int slot) const;
  engine::UiText* PointsLabel(int slot) const;
  engine::UiImage* Mark(int slot) const;
  engine::Object* Panel() const { return panelPlayers_.Get(); }
  // Shows slot's mark with `text` in the colour of its kind; empty hides it.
  void ShowMark(int slot, const std::string& text);

 protected:
  void Update() override { UpdatePlayers(); }

 private:
  void ShowPlayer(int slot, const PunClient& pun, const net::rooms::Room& room, const net::rooms::Player& player);
  void ShowBot(int slot, const PunClient& pun, const net::rooms::Room& room, const std::string& botName);
  void ShowEmpty(int slot);

  engine::Weak<engine::Object> panelPlayers_;
  engine::Weak<engine::Object> imageWaiting_;
  std::vector<engine::UiText*> textPlayers_;
  std::vector<engine::UiText*> textPoints_;
  std::vector<engine::UiImage*> imagePlayerOX_;
};

}  // namespace quibbo
