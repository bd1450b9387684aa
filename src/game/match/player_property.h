// Every player's own match state in its custom properties, and every read and
// write of it: the drawer's stroke lines, the last chat phrase, the finish state,
// the report against the drawer, the artist and doodle records, the points and
// the turn and round the state belongs to. Keys and value types are the protocol
// between peers. Writers act only on the local player, each as one update built
// in the scratch table; the change handler turns chat, earned points, reports
// and the drawer's "done" into events on every peer.
// Main thread only (the scratch table is shared by all writers).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/frame/finish.h"
#include "game/match/pun_client.h"
#include "net/rooms/room_state.h"

namespace quibbo {

class PlayerProperty {
 public:
  PlayerProperty() = delete;

  static constexpr const char* KeyLineCount16 = "c";
  static constexpr const char* KeyLineDataA32 = "a";  // + line index in decimal
  static constexpr const char* KeyMessage8 = "m";
  static constexpr const char* KeyFinish8 = "f";
  static constexpr const char* KeyKick8 = "k";
  static constexpr const char* KeyArtistIDS = "A";
  static constexpr const char* KeyDoodleIDS = "S";
  static constexpr const char* KeyPoint8 = "P";
  static constexpr const char* KeyEarned8 = "E";
  static constexpr const char* KeyRound8 = "R";
  static constexpr const char* KeyTurn8 = "T";

  // Bit 7 of "m" flips when the same phrase is sent twice in a row.
  static constexpr int chatRepeatBit = 0x80;
  static constexpr int chatIDMask = 0x7f;
  // The saved counter a report against the local drawer raises.
  static constexpr const char* kTurnsKey = "turns";

  // Filled by each writer, sent as one update, emptied again.
  static inline net::rooms::Properties hashtable;

  static std::string LineKey(int index) { return KeyLineDataA32 + std::to_string(index); }

  // ---- writers: nothing happens unless `player` is the local player of `pun` ----
  static void InitProp(PunClient& pun, const net::rooms::Player& player);
  static void RestartProp(PunClient& pun, const net::rooms::Player& player, bool syncTurnRound);
  static void SetLineData(PunClient& pun, const net::rooms::Player& player, int index,
                          const std::vector<std::int32_t>& lineData);
  static void SetChatMessage(PunClient& pun, const net::rooms::Player& player, int chatID);
  static void SetFinish(PunClient& pun, const net::rooms::Player& player, Finish finish);
  static void SetKick(PunClient& pun, const net::rooms::Player& player, int drawer);
  static void SetDoodleID(PunClient& pun, const net::rooms::Player& player, const std::string& doodleID);
  static void SetEarned(PunClient& pun, const net::rooms::Player& player, int earned);

  // ---- readers: 0 for an absent byte or short, none or null for an absent string or array ----
  static int GetLineCount(const net::rooms::Player& player);
  static const std::vector<std::int32_t>* GetLineData(const net::rooms::Player& player, int index);
  static int GetChatMessage(const net::rooms::Player& player);
  static Finish GetFinish(const net::rooms::Player& player);
  static int GetKick(const net::rooms::Player& player);
  static std::optional<std::string> GetDoodleID(const net::rooms::Player& player);
  static std::optional<std::string> GetArtistID(const net::rooms::Player& player);
  static int GetPoint(const net::rooms::Player& player);
  static int GetEarned(const net::rooms::Player& player);
  static int GetRound(const net::rooms::Player& player);
  static int GetTurn(const net::rooms::Player& player);

  // On every peer, for every change of any player's properties (the local one included).
  static void OnPlayersPropertiesUpdateCallback(const PunClient& pun, const net::rooms::Player& player,
                                                const net::rooms::Properties& changedProps);

 private:
  static bool IsLocal(const PunClient& pun, const net::rooms::Player& player);
  static void ResetTurnState(PunClient& pun);
  static void Send(PunClient& pun);
};

}  // namespace quibbo
