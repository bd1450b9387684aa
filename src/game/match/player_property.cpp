/*
 * Each writer checks that the player is the local one, fills the shared scratch table and passes
 * it to Send, which hands it over as one update and empties it. Because the table is shared, a
 * writer has to finish with Send before another starts. Readers look only at the given player's
 * own table and so work for any peer. Changes come back through OnPlayersPropertiesUpdateCallback,
 * which looks at the changed entries, not at the player's stored state, so old values do not raise
 * their events again.
 */
#include "game/match/player_property.h"

#include "engine/log.h"
#include "game/frame/util.h"
#include "game/match/match_host.h"
#include "game/match/room_property.h"
#include "game/match/scene_links.h"
#include "game/match/typed_props.h"
#include "game/sound/sound_ids.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {

using net::rooms::FindValue;
using net::rooms::Player;
using net::rooms::Properties;
using net::rooms::Value;

namespace {

// Bytes hold 0 to 255; the cast keeps the low eight bits, so 256 would be sent as 0.
Value ByteValue(int v) { return Value::Byte(static_cast<std::uint8_t>(v)); }

const Properties& Own(const PunClient& pun) { return pun.LocalPlayer().customProperties; }

}  // namespace

// ---- writers ----

void PlayerProperty::InitProp(PunClient& pun, const Player& player) {
  if (!IsLocal(pun, player)) return;
  ResetTurnState(pun);
  hashtable[KeyPoint8] = ByteValue(0);
  hashtable[KeyEarned8] = ByteValue(0);
  hashtable[KeyRound8] = ByteValue(0);
  hashtable[KeyTurn8] = ByteValue(0);
  Send(pun);
}

void PlayerProperty::RestartProp(PunClient& pun, const Player& player, bool syncTurnRound) {
  if (!IsLocal(pun, player)) return;
  ResetTurnState(pun);
  const net::rooms::Room* room = pun.CurrentRoom();
  // Points stay from turn to turn once the match runs; while the room waits they start over.
  if (room && RoomProperty::GetRound(*room) == 0) hashtable[KeyPoint8] = ByteValue(0);
  hashtable[KeyEarned8] = ByteValue(0);
  // Without the sync the player keeps the round and turn it last announced, as an update carries
  // only the entries put into it.
  if (room && syncTurnRound) {
    hashtable[KeyRound8] = ByteValue(RoomProperty::GetRound(*room));
    hashtable[KeyTurn8] = ByteValue(RoomProperty::GetTurn(*room));
  }
  Send(pun);
}

void PlayerProperty::SetLineData(PunClient& pun, const Player& player, int index,
                                 const std::vector<std::int32_t>& lineData) {
  if (!IsLocal(pun, player)) return;
  // The count only grows here: with 3 lines, index 3 raises it to 4 and a rewrite of index 1
  // leaves it alone. Count and line go out in one update, so a peer sees both change together.
  if (TypedProps::Short(Own(pun), KeyLineCount16) < index + 1) {
    hashtable[KeyLineCount16] = Value::Short(static_cast<std::int16_t>(index + 1));
  }
  hashtable[LineKey(index)] = Value::Ints(lineData);
  Send(pun);
}

void PlayerProperty::SetChatMessage(PunClient& pun, const Player& player, int chatID) {
  if (!IsLocal(pun, player)) return;
  // Sending phrase 5 three times writes 5, then 133 (5 with bit 7 set), then 5 again. Ids have to
  // stay within 1 to 127: 0 means no message, and bit 7 is taken.
  int previous = TypedProps::Byte(Own(pun), KeyMessage8);
  // The flip makes a repeated phrase a change that every peer sees.
  hashtable[KeyMessage8] = ByteValue(chatID == previous ? (chatID | chatRepeatBit) : chatID);
  Send(pun);
}

void PlayerProperty::SetFinish(PunClient& pun, const Player& player, Finish finish) {
  if (!IsLocal(pun, player)) return;
  if (TypedProps::Byte(Own(pun), KeyFinish8) != static_cast<int>(Finish::Null)) return;
  hashtable[KeyFinish8] = ByteValue(static_cast<int>(finish));
  Send(pun);
}

void PlayerProperty::SetKick(PunClient& pun, const Player& player, int drawer) {
  if (!IsLocal(pun, player)) return;
  // One report a turn from each player; ResetTurnState opens it again by writing 0.
  if (TypedProps::Byte(Own(pun), KeyKick8) != 0) return;
  hashtable[KeyKick8] = ByteValue(drawer);
  Send(pun);
}

void PlayerProperty::SetDoodleID(PunClient& pun, const Player& player, const std::string& doodleID) {
  if (!IsLocal(pun, player)) return;
  hashtable[KeyDoodleIDS] = Value::String(doodleID);
  Send(pun);
}

void PlayerProperty::SetEarned(PunClient& pun, const Player& player, int earned) {
  if (!IsLocal(pun, player)) return;
  hashtable[KeyEarned8] = ByteValue(earned);
  // The total is built from the player's own table: 12 points and 3 earned give "E" = 3 and "P" =
  // 15 in the same update.
  hashtable[KeyPoint8] = ByteValue(TypedProps::Byte(Own(pun), KeyPoint8) + earned);
  Send(pun);
}

// ---- readers ----

int PlayerProperty::GetLineCount(const Player& player) {
  return TypedProps::Short(player.customProperties, KeyLineCount16);
}

const std::vector<std::int32_t>* PlayerProperty::GetLineData(const Player& player, int index) {
  return TypedProps::Ints(player.customProperties, LineKey(index));
}

int PlayerProperty::GetChatMessage(const Player& player) {
  return TypedProps::Byte(player.customProperties, KeyMessage8);
}

Finish PlayerProperty::GetFinish(const Player& player) {
  return static_cast<Finish>(TypedProps::Byte(player.customProperties, KeyFinish8));
}

int PlayerProperty::GetKick(const Player& player) { return TypedProps::Byte(player.customProperties, KeyKick8); }

std::optional<std::string> PlayerProperty::GetDoodleID(const Player& player) {
  return TypedProps::String(player.customProperties, KeyDoodleIDS);
}

std::optional<std::string> PlayerProperty::GetArtistID(const Player& player) {
  return TypedProps::String(player.customProperties, KeyArtistIDS);
}

int PlayerProperty::GetPoint(const Player& player) { return TypedProps::Byte(player.customProperties, KeyPoint8); }
int PlayerProperty::GetEarned(const Player& player) {
  return TypedProps::Byte(player.customProperties, KeyEarned8);
}
int PlayerProperty::GetRound(const Player& player) { return TypedProps::Byte(player.customProperties, KeyRound8); }
int PlayerProperty::GetTurn(const Player& player) { return TypedProps::Byte(player.customProperties, KeyTurn8); }

// ---- change handling ----

void PlayerProperty::OnPlayersPropertiesUpdateCallback(const PunClient& pun, const Player& player,
                                                       const Properties& changedProps) {
  if (FindValue(changedProps, KeyMessage8)) {
    // The mask removes the repeat bit, so 133 shows phrase 5 again. A reset writes 0, which counts
    // as a change but shows nothing.
    int chatID = TypedProps::Byte(changedProps, KeyMessage8) & chatIDMask;
    if (chatID != 0) {
      if (PlaySceneLink* play = MatchScenes::play.Get()) play->ShowChat(player.actorNumber, chatID);
      if (ResultSceneLink* result = MatchScenes::result.Get()) result->ShowChat(player.actorNumber, chatID);
    }
  }
  int kick = TypedProps::Byte(changedProps, KeyKick8);
  // The report carries the drawer's actor number, so of all the peers that receive it only the one
  // named raises its counter, and only while it has a draw manager.
  if (kick != 0 && kick == pun.Client().LocalActorNumber() && MatchScenes::drawManager.Get()) {
    KvSaveData::AddInt(2, kTurnsKey);
    KvSaveData::Save();
    engine::LogInfo("Kicked");
  }
  int earned = TypedProps::Byte(changedProps, KeyEarned8);
  if (earned != 0) {
    if (PlaySceneLink* play = MatchScenes::play.Get()) {
      // Points are kept in hundreds: 3 earned shows as "+300".
      play->ShowChat(player.actorNumber, "+" + std::to_string(earned * 100), static_cast<int>(SE::People8888));
    }
  }
  const net::rooms::Room* room = pun.CurrentRoom();
  // The default -1 lies outside the byte range, so an update without a finish entry cannot pass
  // for a finished drawer.
  bool drawerDone = room && RoomProperty::GetDrawerPunID(*room) == player.actorNumber &&
                    TypedProps::Byte(changedProps, KeyFinish8, -1) == static_cast<int>(Finish::Finish);
  if (drawerDone) {
    if (QuizPanelLink* quiz = MatchScenes::quizManager.GetActive()) quiz->ShowDrawerFinished();
  }
}

// ---- helpers ----

bool PlayerProperty::IsLocal(const PunClient& pun, const Player& player) {
  if (pun.IsLocal(player)) return true;
  engine::LogDebug("PlayerProperty: a write for player " + std::to_string(player.actorNumber) +
                   ", who is not the local player, is ignored");
  return false;
}

// Steps 1 to 3 of a reset: lines, chat, finish, kick, artist and doodle ids.
void PlayerProperty::ResetTurnState(PunClient& pun) {
  // This fills the scratch table without sending it; the caller adds its own entries and calls
  // Send.
  int lines = TypedProps::Short(Own(pun), KeyLineCount16);
  hashtable[KeyLineCount16] = Value::Short(0);
  // With 3 lines drawn, "a0" to "a2" get an empty value, as a count of 0 alone would leave the old
  // strokes in the table.
  for (int i = 0; i < lines; ++i) hashtable[LineKey(i)] = Value();
  hashtable[KeyMessage8] = ByteValue(0);
  hashtable[KeyFinish8] = ByteValue(0);
  hashtable[KeyKick8] = ByteValue(0);
  hashtable[KeyArtistIDS] = Value::String(MatchHostSlot::Current().MyArtistID());
  hashtable[KeyDoodleIDS] = Value::String("");
}

void PlayerProperty::Send(PunClient& pun) {
  if (!pun.SetLocalProperties(hashtable)) {
    Util::Error(true, "player properties not sent: " + TypedProps::Describe(hashtable));
  }
  hashtable.clear();
}

}  // namespace quibbo
