// Reading a published turn from the room's properties (see turn_state.h).
#include "game/frame/game.h"
#include "game/match/room_property.h"
#include "game/match/turn_state.h"

namespace quibbo {

// Returns false while the start time is 0, leaving timeLimit and the earlier turn state untouched.
bool TurnState::SetupByRoomProp(const net::rooms::Room& room, int& timeLimit, const ThemeInputs& in) {
  std::int32_t s = RoomProperty::GetStartTime32(room);
  if (s == 0) return false;
  timeLimit = RoomProperty::GetTimeLimit(room);
  turnCount = RoomProperty::GetTurn(room);
  drawerPunID = RoomProperty::GetDrawerPunID(room);
  themeID = RoomProperty::GetThemeID(room);
  currentTheme = RoomProperty::GetTheme(room);
  correctAnswer = Game::GetHiraganaString(currentTheme);
  adjectID = RoomProperty::GetAdjectID(room);
  adjects = {RoomProperty::GetAdjective1(room), RoomProperty::GetAdjective2(room),
             RoomProperty::GetAdjective3(room)};
  // Runs last because it uses the theme and adjectives just read. The shared start time as seed
  // gives peers with equal theme lists equal answers.
  RandomAnswers(themeID, adjectID, s, in);
  return true;
}

}  // namespace quibbo
