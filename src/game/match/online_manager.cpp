/*
 * Drives a chain of callbacks from connection to play scene. Connect or ConnectOffline starts it,
 * OnConnectedToMaster prepares the local player and asks for a room, and OnJoinedRoom loads the
 * play scene; the failure callbacks lead back into CreateRoom or JoinRoom until a join succeeds.
 * The callbacks arrive through the pump registered in Awake, which dispatches the room client. The
 * flag disconnectRequested_ links Disconnect to OnDisconnected, which uses it to tell an ending
 * the game asked for from a lost connection.
 */
#include "game/match/online_manager.h"

#include <algorithm>

#include "engine/device.h"
#include "engine/lifetime.h"
#include "engine/log.h"
#include "engine/object.h"
#include "game/config/fb_remote_config.h"
#include "game/frame/game.h"
#include "game/frame/util.h"
#include "game/match/match_host.h"
#include "game/match/player_property.h"
#include "game/match/room_property.h"
#include "game/match/scene_links.h"
#include "game/match/typed_props.h"

namespace quibbo {

using net::rooms::DisconnectCause;
using net::rooms::ErrorCode;

OnlineManager::OnlineManager(std::shared_ptr<net::rooms::ClientNetwork> network) : pun_(std::move(network)) {
  pun_.SetCallbacks(this);
}

OnlineManager::~OnlineManager() {
  if (instance_ == this) instance_ = nullptr;
}

OnlineManager& OnlineManager::Create(engine::World& world, std::shared_ptr<net::rooms::ClientNetwork> network) {
  return world.CreateObject("OnlineManager").AddComponent<OnlineManager>(std::move(network));
}

void OnlineManager::Awake() {
  if (instance_ && instance_ != this) instance_->GetObject().Destroy();
  instance_ = this;
  GetObject().DontDestroyOnLoad();
  MatchHostSlot::Current().CreateSoundService();
  // An instance replaced in this frame stays in the registry until its OnDestroy; it must not dispatch.
  pump_ = GetWorld().Pumps().Add("room client", [this] {
    if (!IsDestroyed()) pun_.Dispatch();
  });
}

void OnlineManager::OnDestroy() {
  // The pump's callback holds a bare `this`, so it has to go before the manager does.
  pump_.Remove();
  if (instance_ == this) instance_ = nullptr;
}

// ---- operations ----

void OnlineManager::Connect() {
  // A request left over from an earlier connection must not hide the loss of this one.
  disconnectRequested_ = false;
  if (Game::mode != Game::Mode::None) MatchHostSlot::Current().PlayConnecting();
  // A copy, so the values filled in below do not change the shared serviceSettings.
  net::rooms::ClientSettings settings = serviceSettings;
  // Only players of the same version meet.
  settings.appVersion = engine::Device().appVersion;
  // One setting for both: the silence the server allows (it bounds the value, so
  // 0 asks for its shortest) and how long the game stays connected while its
  // frames do not run (in the background).
  std::uint32_t timeoutMs = static_cast<std::uint32_t>(std::max(FbRemoteConfig::PunTimeout(), 0)) * 1000u;
  // A setting of 30 becomes 30000 ms; a negative one was raised to 0 first, as the unsigned cast
  // would turn it into a huge time-out.
  settings.disconnectTimeoutMs = timeoutMs;
  settings.backgroundKeepAliveMs = timeoutMs;
  engine::LogInfo("room service: WebSocket ws://" + settings.host + ":" + std::to_string(settings.port) +
                  settings.path + ", version " + settings.appVersion);
  if (!pun_.Client().Connect(settings, settings.appVersion)) {
    Util::Error(true, "room service connection not started: version \"" + settings.appVersion + "\"");
  }
}

void OnlineManager::ConnectOffline() {
  disconnectRequested_ = false;
  pun_.Client().ConnectOffline();
}

void OnlineManager::Disconnect() {
  // Set before the call, so the flag already stands if the report comes from within Disconnect.
  disconnectRequested_ = true;
  pun_.Client().Disconnect();
}

void OnlineManager::JoinRoom() {
  // Offline there is no room to find: create one, so the solo room holds every
  // creation key as an online creator's room does.
  if (pun_.Client().OfflineMode()) return CreateRoom();
  if (!pun_.Client().JoinRandomRoom()) Util::Error(true, "random join not sent");
}

void OnlineManager::CreateRoom() {
  std::string name = kRoomNamePrefix + std::to_string(roomNumber);
  if (!pun_.Client().CreateRoom(name, RoomProperty::CreateRoomOptions(name))) {
    Util::Error(true, "create of " + name + " not sent");
  }
}

// ---- room service callbacks ----

void OnlineManager::OnConnectedToMaster() {
  engine::LogInfo("connected to the room service");
  // Outside a room this only fills the local table; the join sends it, so peers get a complete set
  // of properties from the start.
  PlayerProperty::InitProp(pun_, pun_.LocalPlayer());
  pun_.Client().SetNickName(MatchHostSlot::Current().MyNickName());
  // Without a game mode the connection is only kept open; no room is wanted.
  if (Game::mode == Game::Mode::None) return;
  roomNumber = 0;
  JoinRoom();
}

void OnlineManager::OnJoinRandomFailed(ErrorCode code, const std::string& message) {
  engine::LogDebug(std::string("random join failed: ") + net::rooms::ErrorCodeName(code) + " " + message);
  CreateRoom();
}

void OnlineManager::OnJoinRoomFailed(ErrorCode code, const std::string& message) {
  engine::LogDebug(std::string("join failed: ") + net::rooms::ErrorCodeName(code) + " " + message);
  CreateRoom();
}

void OnlineManager::OnCreateRoomFailed(ErrorCode code, const std::string& message) {
  engine::LogDebug(std::string("create failed: ") + net::rooms::ErrorCodeName(code) + " " + message);
  // After "room0" fails, an online client tries a random join once more and only then creates
  // "room1".
  roomNumber += 1;
  JoinRoom();
}

void OnlineManager::OnJoinedRoom() {
  const net::rooms::Room* room = pun_.CurrentRoom();
  engine::LogInfo("joined " + (room ? room->name : std::string("?")) + " as actor " +
                  std::to_string(pun_.Client().LocalActorNumber()));
  // Only the master prepares the turn, since every member runs this callback on its own join.
  if (pun_.IsMasterClient()) RoomProperty::SetNextTurn(pun_);
  MatchHostSlot::Current().StopSoundEffects();
  GetWorld().LoadScene(kPlayScene);
}

void OnlineManager::OnPlayerEnteredRoom(const net::rooms::Player& player) {
  if (MatchScenes::play.Get() && !pun_.IsLocal(player)) MatchHostSlot::Current().PlayPlayerEntered();
}

void OnlineManager::OnRoomPropertiesUpdate(const net::rooms::Properties& changed, int byActor) {
  engine::LogDebug("room properties by " + std::to_string(byActor) + ": " + TypedProps::Describe(changed));
  if (const net::rooms::Room* room = pun_.CurrentRoom())
    RoomProperty::OnRoomPropertiesUpdateCallback(*room, changed);
}

void OnlineManager::OnPlayerPropertiesUpdate(const net::rooms::Player& player,
                                             const net::rooms::Properties& changed) {
  engine::LogDebug("player " + std::to_string(player.actorNumber) +
                   " properties: " + TypedProps::Describe(changed));
  PlayerProperty::OnPlayersPropertiesUpdateCallback(pun_, player, changed);
}

void OnlineManager::OnDisconnected(DisconnectCause cause) {
  engine::LogInfo(std::string("disconnected from the room service: ") + net::rooms::DisconnectCauseName(cause));
  // Reading the flag also clears it, so one request silences one report. It is tested besides the
  // cause because a requested ending may be reported with another cause.
  bool requested = std::exchange(disconnectRequested_, false);
  if (cause == DisconnectCause::ClientDisconnect || requested) return;
  // A report without a cause is quiet in free drawing; other modes still show the panel.
  if (cause == DisconnectCause::None && Game::mode == Game::Mode::FreeDraw) return;
  MatchHostSlot::Current().StopSoundEffects();
  MatchHostSlot::Current().ShowRoomError(cause,
                                         engine::IfAlive(*this, [this] { GetWorld().LoadScene(kTitleScene); }));
}

}  // namespace quibbo
