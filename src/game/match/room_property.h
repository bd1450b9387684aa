// The room's shared match state in its custom properties, and every read and
// write of it: drawer, turn and round counters, theme and adjectives, start time
// on the server clock, time limit, substitute bot, replayed doodle and places.
// Keys, value types and the special values 0 and -1 are the protocol between
// peers. Readers work on any peer's copy of the room; writers act only on the
// master client, each as one property update built in the scratch table.
// Main thread only (the scratch table is shared by all writers).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/match/pun_client.h"
#include "net/rooms/messages.h"
#include "net/rooms/room_state.h"

namespace quibbo {

class RoomProperty {
 public:
  RoomProperty() = delete;

  static constexpr const char* KeyRoomNameS = "N";
  static constexpr const char* KeyTimeLimit8 = "L";
  static constexpr const char* KeyTurn8 = "T";
  static constexpr const char* KeyDrawer8 = "D";
  static constexpr const char* KeyBotNameS = "BN";
  static constexpr const char* KeyTraceDoodleIDS = "TD";
  static constexpr const char* KeyThemeID16 = "I";
  static constexpr const char* KeyThemeS = "A";
  static constexpr const char* KeyAdjectID16 = "J";
  static constexpr const char* KeyAdjective1S = "j";
  static constexpr const char* KeyAdjective2S = "j2";
  static constexpr const char* KeyAdjective3S = "j3";
  static constexpr const char* KeyRound8 = "R";
  static constexpr const char* KeyPlace8x4 = "P";
  static constexpr const char* KeyStartTime32 = "S";

  static constexpr int maxPlayers = 4;

  // Filled by each writer, sent as one update, emptied again.
  static inline net::rooms::Properties hashtable;

  // ---- readers ----
  static std::optional<std::string> GetRoomName(const net::rooms::Room& room);
  // "L", or FbRemoteConfig.TimeLimit when absent.
  static int GetTimeLimit(const net::rooms::Room& room);
  static int GetTurn(const net::rooms::Room& room);
  static int GetRound(const net::rooms::Room& room);
  static int GetDrawerPunID(const net::rooms::Room& room);
  static std::optional<std::string> GetBotName(const net::rooms::Room& room);
  static std::optional<std::string> GetTraceDoodleID(const net::rooms::Room& room);
  static int GetThemeID(const net::rooms::Room& room);
  static int GetAdjectID(const net::rooms::Room& room);
  static std::string GetTheme(const net::rooms::Room& room);
  static std::string GetAdjective(const net::rooms::Room& room, const char* key);
  static std::string GetAdjective1(const net::rooms::Room& room) { return GetAdjective(room, KeyAdjective1S); }
  static std::string GetAdjective2(const net::rooms::Room& room) { return GetAdjective(room, KeyAdjective2S); }
  static std::string GetAdjective3(const net::rooms::Room& room) { return GetAdjective(room, KeyAdjective3S); }
  static std::int32_t GetStartTime32(const net::rooms::Room& room);
  // The match clock in seconds since the turn's start; 0 while no turn runs.
  static float GetTime(const PunClient& pun);
  static float GetTime(const net::rooms::Room& room, std::int32_t serverTimestamp);
  // 1..4, or 0 when the player holds no place.
  static int GetPlace(const net::rooms::Room& room, const net::rooms::Player& player);
  static bool IsEveryoneFinished(const net::rooms::Room& room);
  static bool IsEveryoneCorrect(const net::rooms::Room& room);
  static int GetNumberOfRightAnswer(const net::rooms::Room& room);

  // ---- writers (master client only) ----
  static net::rooms::RoomOptions CreateRoomOptions(const std::string& roomName);
  static void SetNextTurn(PunClient& pun);
  static void SetupTurn(PunClient& pun, int drawerPunID, const std::string& botName,
                        const std::string& traceDoodleID, std::int32_t serverTimestamp);
  static void AdjustTimeToFinish(PunClient& pun, int timeLimit);
  static void UpdatePlace(PunClient& pun);

  // Peers read the properties when they need them; a change is no event.
  static void OnRoomPropertiesUpdateCallback(const net::rooms::Room& room,
                                             const net::rooms::Properties& changedProps);

 private:
  static bool CheckMaster(const PunClient& pun);
  static void Send(PunClient& pun);
};

}  // namespace quibbo
