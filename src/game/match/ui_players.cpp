/*
 * Recomputes the players panel from the current room on each refresh: the room's players in list
 * order, then the bot when one is named, then placeholders for the slots left. SetupPlayers stores
 * the widgets and ends with a first refresh; UpdatePlayers hands each slot to ShowPlayer, ShowBot
 * or ShowEmpty, which write through the label getters and ShowMark. The name labels set the number
 * of slots, while the lists of points and marks may be shorter. SlotOf must keep to the slot order
 * that UpdatePlayers uses.
 */
#include "game/match/ui_players.h"

#include "game/frame/finish.h"
#include "game/match/online_manager.h"
#include "game/match/player_property.h"
#include "game/match/pun_ex.h"
#include "game/match/room_property.h"
#include "game/match/scene_links.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {

using net::rooms::Player;
using net::rooms::Room;

namespace {

const PunClient* CurrentPun() {
  OnlineManager* online = OnlineManager::I();
  return online ? &online->Pun() : nullptr;
}

// A player as this device knows it best: the local player's own table, the broadcast copy for the others.
const Player& Seen(const PunClient& pun, const Player& player) {
  return pun.IsLocal(player) ? pun.LocalPlayer() : player;
}

// Touches the object only on a real change, because the refresh runs every frame and would
// otherwise set the same state again each time.
void SetActive(engine::Object* object, bool active) {
  if (object && object->ActiveSelf() != active) object->SetActive(active);
}

}  // namespace

void UIPlayers::SetupPlayers(engine::Object* panelPlayers, engine::Object* imageWaiting,
                             std::vector<engine::UiText*> textPlayers, std::vector<engine::UiText*> textPoints,
                             std::vector<engine::UiImage*> imagePlayerOX) {
  panelPlayers_ = panelPlayers;
  imageWaiting_ = imageWaiting;
  textPlayers_ = std::move(textPlayers);
  textPoints_ = std::move(textPoints);
  imagePlayerOX_ = std::move(imagePlayerOX);
  const PunClient* pun = CurrentPun();
  const Room* room = pun ? pun->CurrentRoom() : nullptr;
  // UpdatePlayers never touches this image, so it is decided once per setup; having no room counts
  // as waiting.
  SetActive(imageWaiting, !room || RoomProperty::GetRound(*room) == 0);
  // The refresh below returns early without a room, so points and marks are blanked first or they
  // would keep their earlier content.
  for (engine::UiText* points : textPoints_) {
    if (points) points->text.clear();
  }
  for (engine::UiImage* mark : imagePlayerOX_) {
    if (mark) SetActive(&mark->GetObject(), false);
  }
  UpdatePlayers();
}

// Changes y only, and does nothing until SetupPlayers has stored a panel.
void UIPlayers::SetupPlayersY(bool draw) {
  engine::Object* panel = panelPlayers_.Get();
  if (!panel) return;
  engine::Vec3 p = panel->LocalPosition();
  p.y = draw ? drawerY : guesserY;
  panel->SetLocalPosition(p);
}

// Without a panel or a room it returns before writing to a slot, so what was last shown stays.
void UIPlayers::UpdatePlayers() {
  if (!panelPlayers_.Get()) return;
  const PunClient* pun = CurrentPun();
  const Room* room = pun ? pun->CurrentRoom() : nullptr;
  if (!room) return;
  int slot = 0;
  // Players beyond the last name label are left out. With 4 labels, 2 players and a bot, slots 0
  // and 1 are the players, 2 the bot and 3 empty.
  for (const Player& player : room->players) {
    if (slot >= SlotCount()) break;
    ShowPlayer(slot++, *pun, *room, player);
  }
  std::string botName = RoomProperty::GetBotName(*room).value_or("");
  if (!botName.empty() && slot < SlotCount()) ShowBot(slot++, *pun, *room, botName);
  while (slot < SlotCount()) ShowEmpty(slot++);
}

std::string UIPlayers::MarkText(const Room& room, const Player& player) {
  switch (PlayerProperty::GetFinish(player)) {
    case Finish::Null: return "";
    case Finish::Wrong: return "x";
    case Finish::Right: {
      // In round 0, or without a place, a right answer falls back to the plain circle; place 2 in
      // round 1 gives "2".
      int place = RoomProperty::GetRound(room) > 0 ? RoomProperty::GetPlace(room, player) : 0;
      return place > 0 ? std::to_string(place) : "○";
    }
    case Finish::Finish: return "○";
    case Finish::Entry: return "-";
  }
  return "";
}

int UIPlayers::SlotOf(int actorNumber) const {
  const PunClient* pun = CurrentPun();
  const Room* room = pun ? pun->CurrentRoom() : nullptr;
  if (!room) return -1;
  // The bot sits just after the players: with 2 players and 4 labels it is slot 2, while with 4
  // players index 4 is out of range and gives -1.
  int slot = actorNumber == 0 ? room->PlayerCount() : PunEx::GetPlayerIndexOfList(actorNumber, room->players);
  return slot >= 0 && slot < SlotCount() ? slot : -1;
}

engine::UiText* UIPlayers::NameLabel(int slot) const {
  return slot >= 0 && slot < SlotCount() ? textPlayers_[static_cast<std::size_t>(slot)] : nullptr;
}

// Checked against its own list, since a slot valid for the names may have no points label.
engine::UiText* UIPlayers::PointsLabel(int slot) const {
  return slot >= 0 && slot < static_cast<int>(textPoints_.size()) ? textPoints_[static_cast<std::size_t>(slot)]
                                                                  : nullptr;
}

engine::UiImage* UIPlayers::Mark(int slot) const {
  return slot >= 0 && slot < static_cast<int>(imagePlayerOX_.size())
             ? imagePlayerOX_[static_cast<std::size_t>(slot)]
             : nullptr;
}

void UIPlayers::ShowPlayer(int slot, const PunClient& pun, const Room& room, const Player& listed) {
  const Player& player = Seen(pun, listed);
  if (engine::UiText* name = NameLabel(slot)) {
    name->text = pun.IsLocal(listed) ? KvSaveData::GetString("name", std::string()) : listed.nickName;
  }
  if (engine::UiText* points = PointsLabel(slot)) {
    // Points are kept in hundreds: a stored 3 is shown as "300点".
    points->text = std::to_string(PlayerProperty::GetPoint(player) * 100) + "点";
  }
  // A state left from another turn keeps the mark it had.
  if (!imagePlayerOX_.empty() && PlayerProperty::GetTurn(player) == RoomProperty::GetTurn(room)) {
    ShowMark(slot, MarkText(room, player));
  }
}

// The bot's progress is derived from the others. When a human draws, its mark appears once that
// drawer has any finish state; otherwise it appears once the local replay has ended. A drawer who
// is not found, or a scene without a replay, counts as not done.
void UIPlayers::ShowBot(int slot, const PunClient& pun, const Room& room, const std::string& botName) {
  if (engine::UiText* name = NameLabel(slot)) name->text = botName;
  int drawer = RoomProperty::GetDrawerPunID(room);
  bool done = false;
  if (drawer > 0) {
    const Player* human = PunEx::GetPlayer(pun, drawer);
    done = human && PlayerProperty::GetFinish(Seen(pun, *human)) != Finish::Null;
  } else {
    ReplayLink* replay = MatchScenes::drawTracer.Get();
    done = replay && replay->ReplayFinished();
  }
  ShowMark(slot, done ? "○" : "");
}

void UIPlayers::ShowEmpty(int slot) {
  // Copied from a string: GCC 12 warns falsely (restrict) when a short literal is assigned here.
  static const std::string kNobody = "-";
  if (engine::UiText* name = NameLabel(slot)) name->text = kNobody;
  // A slot a player has left keeps no points of theirs.
  if (engine::UiText* points = PointsLabel(slot)) points->text.clear();
  ShowMark(slot, "");
}

void UIPlayers::ShowMark(int slot, const std::string& text) {
  engine::UiImage* mark = Mark(slot);
  if (!mark) return;
  SetActive(&mark->GetObject(), !text.empty());
  if (text.empty()) return;
  // The text itself selects the colour, and whatever is not one of the three signs counts as a
  // place, so "2" takes index 2. A new sign in MarkText needs its own case here.
  std::size_t kind = text == "x" ? 0 : text == "○" ? 1 : text == "-" ? 3 : 2;
  mark->color = markColors[kind];
  if (engine::Object* child = mark->GetObject().Find("Text")) {
    if (auto* label = child->GetComponent<engine::UiText>()) label->text = text;
  }
}

}  // namespace quibbo
