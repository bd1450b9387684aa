/*
 * Keeps the shared match state in the room's custom properties. Readers decode one key from the
 * room they are given. Most writers pass the master check, fill the static hashtable and hand it
 * to Send, which empties it for the next writer. A turn goes through SetNextTurn, which zeroes the
 * start time and the places, then SetupTurn, which publishes the theme from TurnState with a
 * nonzero start time. In between, the clock reads 0. UpdatePlace adds correct guessers while the
 * turn runs.
 */
#include "game/match/room_property.h"

#include <algorithm>
#include <vector>

#include "game/config/fb_remote_config.h"
#include "game/frame/finish.h"
#include "game/frame/game.h"
#include "game/frame/util.h"
#include "game/match/player_property.h"
#include "game/match/turn_state.h"
#include "game/match/typed_props.h"

namespace quibbo {

using net::rooms::Properties;
using net::rooms::Room;
using net::rooms::Value;

namespace {

using Places = std::vector<std::uint8_t>;

// Subtracts as unsigned because signed overflow is undefined. The difference stays right when the
// millisecond clock wraps: -2147483648 minus 2147483647 gives 1.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The server clock value 0 means "no turn", so a start time that lands on it moves by 1 ms.
std::int32_t NonZero(std::int32_t t) { return t == 0 ? 1 : t; }

// "P" as exactly four places; absent, or of another length (a damaged table), reads padded with free places.
Places ReadPlaces(const Properties& table) {
  Places places(RoomProperty::maxPlayers, 0);
  if (const Places* stored = TypedProps::Bytes(table, RoomProperty::KeyPlace8x4)) {
    // The smaller size bounds the copy on both sides: a 2-byte table leaves two free places, and a
    // 6-byte one loses its last two bytes.
    std::copy_n(stored->begin(), std::min(stored->size(), places.size()), places.begin());
  }
  return places;
}

// Start 5000 and timestamp 7500 give 2.5. A timestamp before the start gives a negative time, so
// callers can't assume zero is the minimum.
float ClockSeconds(std::int32_t startTime, std::int32_t serverTimestamp) {
  if (startTime == 0) return 0.0f;
  return static_cast<float>(WrapSub(serverTimestamp, startTime)) * 0.001f;
}

// The test is a plain function pointer, so the lambdas passed in can't capture anything.
int CountPlayers(const Room& room, bool (*test)(Finish)) {
  return static_cast<int>(std::count_if(room.players.begin(), room.players.end(), [test](const auto& player) {
    return test(PlayerProperty::GetFinish(player));
  }));
}

}  // namespace

// ---- readers ----

std::optional<std::string> RoomProperty::GetRoomName(const Room& room) {
  return TypedProps::String(room.customProperties, KeyRoomNameS);
}

int RoomProperty::GetTimeLimit(const Room& room) {
  return TypedProps::Byte(room.customProperties, KeyTimeLimit8, FbRemoteConfig::TimeLimit());
}

int RoomProperty::GetTurn(const Room& room) { return TypedProps::Byte(room.customProperties, KeyTurn8); }
int RoomProperty::GetRound(const Room& room) { return TypedProps::Byte(room.customProperties, KeyRound8); }
int RoomProperty::GetDrawerPunID(const Room& room) { return TypedProps::Byte(room.customProperties, KeyDrawer8); }

std::optional<std::string> RoomProperty::GetBotName(const Room& room) {
  return TypedProps::String(room.customProperties, KeyBotNameS);
}

std::optional<std::string> RoomProperty::GetTraceDoodleID(const Room& room) {
  return TypedProps::String(room.customProperties, KeyTraceDoodleIDS);
}

// The fallback -1 equals the value CreateRoomOptions writes, so an absent key and a room without a
// theme read the same.
int RoomProperty::GetThemeID(const Room& room) {
  return TypedProps::Short(room.customProperties, KeyThemeID16, -1);
}
int RoomProperty::GetAdjectID(const Room& room) {
  return TypedProps::Short(room.customProperties, KeyAdjectID16, -1);
}

// GetAdjective reads text under whatever key it gets, so it serves the theme too; absent text
// becomes empty.
std::string RoomProperty::GetTheme(const Room& room) { return GetAdjective(room, KeyThemeS); }

std::string RoomProperty::GetAdjective(const Room& room, const char* key) {
  return TypedProps::String(room.customProperties, key).value_or("");
}

std::int32_t RoomProperty::GetStartTime32(const Room& room) {
  return TypedProps::Int(room.customProperties, KeyStartTime32);
}

float RoomProperty::GetTime(const PunClient& pun) {
  const Room* room = pun.CurrentRoom();
  return room ? GetTime(*room, pun.ServerTimestamp()) : 0.0f;
}

float RoomProperty::GetTime(const Room& room, std::int32_t serverTimestamp) {
  return ClockSeconds(GetStartTime32(room), serverTimestamp);
}

// The index in the table is the rank: with {3, 1, 0, 0}, actor 1 gets place 2. Reads the stored
// bytes directly, so the loop is bounded by both the stored length and maxPlayers.
int RoomProperty::GetPlace(const Room& room, const net::rooms::Player& player) {
  const Places* places = TypedProps::Bytes(room.customProperties, KeyPlace8x4);
  if (!places) return 0;
  for (std::size_t i = 0; i < places->size() && i < maxPlayers; ++i) {
    if ((*places)[i] == player.actorNumber) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Any state but Null counts as finished, and a room without players gives true.
bool RoomProperty::IsEveryoneFinished(const Room& room) {
  return CountPlayers(room, [](Finish f) { return f == Finish::Null; }) == 0;
}

// Stricter than IsEveryoneFinished: a player in a state other than Right or Finish has finished
// but still makes this false.
bool RoomProperty::IsEveryoneCorrect(const Room& room) {
  return CountPlayers(room, [](Finish f) { return f != Finish::Right && f != Finish::Finish; }) == 0;
}

int RoomProperty::GetNumberOfRightAnswer(const Room& room) {
  return CountPlayers(room, [](Finish f) { return f == Finish::Right; });
}

// ---- writers ----

net::rooms::RoomOptions RoomProperty::CreateRoomOptions(const std::string& roomName) {
  net::rooms::RoomOptions options;
  options.maxPlayers = maxPlayers;
  options.open = true;
  options.visible = true;
  options.lobbyKeys = {KeyRoomNameS};
  // The time limit is left out, so GetTimeLimit falls back to the reader's own config until
  // SetupTurn publishes one. Turn begins at 1 and round at 0, and SetNextTurn adds to both.
  options.properties = {
      {KeyRoomNameS, Value::String(roomName)},
      {KeyTurn8, Value::Byte(1)},
      {KeyDrawer8, Value::Byte(0)},
      {KeyBotNameS, Value::String("")},
      {KeyTraceDoodleIDS, Value::String("")},
      {KeyThemeID16, Value::Short(-1)},
      {KeyThemeS, Value::String("")},
      {KeyAdjectID16, Value::Short(-1)},
      {KeyAdjective1S, Value::String("")},
      {KeyAdjective2S, Value::String("")},
      {KeyAdjective3S, Value::String("")},
      {KeyRound8, Value::Byte(0)},
      {KeyPlace8x4, Value::Bytes(Places(maxPlayers, 0))},
      {KeyStartTime32, Value::Int(0)},
  };
  return options;
}

// Ends the old turn without choosing the new one: the drawer and theme keys keep their old values
// until SetupTurn overwrites them.
void RoomProperty::SetNextTurn(PunClient& pun) {
  if (!CheckMaster(pun)) return;
  Properties written = pun.WrittenRoomProperties();
  int turn = TypedProps::Byte(written, KeyTurn8);
  int round = TypedProps::Byte(written, KeyRound8);
  // Rounds start counting once enough players are present, and then go on counting even if players
  // leave. With too few players at round 0, turn goes from 1 to 2 while round stays 0 and the room
  // stays open.
  bool counted = round > 0 || pun.CurrentRoom()->PlayerCount() >= Game::minPlayersToStart;
  hashtable[KeyTurn8] = Value::Byte(static_cast<std::uint8_t>(turn + 1));
  if (counted) hashtable[KeyRound8] = Value::Byte(static_cast<std::uint8_t>(round + 1));
  hashtable[KeyPlace8x4] = Value::Bytes(Places(maxPlayers, 0));
  hashtable[KeyStartTime32] = Value::Int(0);
  Send(pun);
  // From the first counted round on, nobody new joins the match.
  if (counted) pun.Client().SetRoomOpen(false);
}

void RoomProperty::SetupTurn(PunClient& pun, int drawerPunID, const std::string& botName,
                             const std::string& traceDoodleID, std::int32_t serverTimestamp) {
  // TurnState must already hold this turn's theme and adjectives, since they are copied from its
  // static fields below.
  if (!CheckMaster(pun)) return;
  // Publishing the limit makes peers use the master's value instead of their own config.
  hashtable[KeyTimeLimit8] = Value::Byte(static_cast<std::uint8_t>(FbRemoteConfig::TimeLimit()));
  hashtable[KeyDrawer8] = Value::Byte(static_cast<std::uint8_t>(drawerPunID));
  hashtable[KeyBotNameS] = Value::String(botName);
  hashtable[KeyTraceDoodleIDS] = Value::String(traceDoodleID);
  hashtable[KeyThemeID16] = Value::Short(static_cast<std::int16_t>(TurnState::themeID));
  hashtable[KeyThemeS] = Value::String(TurnState::currentTheme);
  hashtable[KeyAdjectID16] = Value::Short(static_cast<std::int16_t>(TurnState::adjectID));
  hashtable[KeyAdjective1S] = Value::String(TurnState::adjects[0]);
  hashtable[KeyAdjective2S] = Value::String(TurnState::adjects[1]);
  hashtable[KeyAdjective3S] = Value::String(TurnState::adjects[2]);
  // This value is also the seed that peers pass to RandomAnswers in SetupByRoomProp, not just the
  // clock's origin.
  hashtable[KeyStartTime32] = Value::Int(NonZero(serverTimestamp));
  Send(pun);
}

void RoomProperty::AdjustTimeToFinish(PunClient& pun, int timeLimit) {
  if (!CheckMaster(pun)) return;
  // Moves the start back so that the clock has just passed the limit: for 60 seconds the start
  // lies 60008 ms before now, and GetTime reads about 60.008. The product is unsigned so that it
  // wraps instead of overflowing.
  std::int32_t t = WrapSub(pun.ServerTimestamp(),
                           static_cast<std::int32_t>(static_cast<std::uint32_t>(timeLimit) * 1000u + 8u));
  hashtable[KeyStartTime32] = Value::Int(NonZero(t));
  Send(pun);
}

void RoomProperty::UpdatePlace(PunClient& pun) {
  // Returns without an error line on other peers, unlike the writers that use CheckMaster.
  if (!pun.IsMasterClient()) return;
  Properties written = pun.WrittenRoomProperties();
  int round = TypedProps::Byte(written, KeyRound8);
  std::int32_t startTime = TypedProps::Int(written, KeyStartTime32);
  // Finish states left from the previous turn are still being reset in the first second.
  if (round <= 0 || ClockSeconds(startTime, pun.ServerTimestamp()) < 1.0f) return;

  Places places = ReadPlaces(written);
  bool placed = false;
  for (const net::rooms::Player& listed : pun.CurrentRoom()->players) {
    const net::rooms::Player& player = pun.IsLocal(listed) ? pun.LocalPlayer() : listed;
    auto actor = static_cast<std::uint8_t>(listed.actorNumber);
    // The round must match as well, so a Right kept from an earlier round earns no place in this
    // one.
    if (PlayerProperty::GetFinish(player) != Finish::Right || PlayerProperty::GetRound(player) != round) continue;
    // A place once given is kept, which makes repeated calls harmless. Players found correct in
    // the same call are ranked by their order in the room's list.
    if (std::find(places.begin(), places.end(), actor) != places.end()) continue;
    auto free = std::find(places.begin(), places.end(), 0);
    if (free == places.end()) {
      Util::Error(true, "Cant find place " + std::to_string(-1));
      continue;
    }
    *free = actor;
    placed = true;
  }
  // With no new place there is nothing to publish, so repeated calls cause no traffic.
  if (!placed) return;
  hashtable[KeyPlace8x4] = Value::Bytes(places);
  Send(pun);
}

void RoomProperty::OnRoomPropertiesUpdateCallback(const Room& /*room*/, const Properties& /*changedProps*/) {}

bool RoomProperty::CheckMaster(const PunClient& pun) {
  if (pun.IsMasterClient()) return true;
  Util::Error(true, "Is not Master");
  return false;
}

// The table is emptied even when sending fails. A failed update is therefore not retried, and its
// keys can't leak into the next writer's update.
void RoomProperty::Send(PunClient& pun) {
  if (!pun.SetRoomProperties(hashtable))
    Util::Error(true, "room properties not sent: " + TypedProps::Describe(hashtable));
  hashtable.clear();
}

}  // namespace quibbo
