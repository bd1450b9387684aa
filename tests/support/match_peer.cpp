/*
 * Records what a room client reports, so that tests can wait for it and compare it. The callbacks
 * append short texts to events or raise counters, and PumpPeers drives one or more peers, with a
 * world if given, until a condition holds or time runs out.
 */
#include "support/match_peer.h"

#include <algorithm>
#include <thread>

#include "game/match/player_property.h"

namespace quibbo::testing {

using namespace net::rooms;

MatchPeer::MatchPeer() { pun.SetCallbacks(this); }

bool MatchPeer::ConnectTo(std::uint16_t port, const std::string& version) {
  ClientSettings settings;
  settings.port = port;
  settings.appVersion = version;
  settings.disconnectTimeoutMs = 3000;
  settings.pingIntervalMs = 100;
  return pun.Client().Connect(settings, version);
}

// Matches the whole text, so a failure has to be given with its error code name, and a departure
// as, say, "left 2".
bool MatchPeer::Saw(const std::string& event) const {
  return std::find(events.begin(), events.end(), event) != events.end();
}

void MatchPeer::OnConnectedToMaster() { events.push_back("connected"); }

void MatchPeer::OnJoinRandomFailed(ErrorCode code, const std::string&) {
  events.push_back(std::string("join random failed ") + ErrorCodeName(code));
}

void MatchPeer::OnCreateRoomFailed(ErrorCode code, const std::string&) {
  events.push_back(std::string("create failed ") + ErrorCodeName(code));
}

void MatchPeer::OnJoinedRoom() { events.push_back("joined " + pun.CurrentRoom()->name); }

void MatchPeer::OnPlayerLeftRoom(const Player& player) {
  events.push_back("left " + std::to_string(player.actorNumber));
}

void MatchPeer::OnRoomPropertiesUpdate(const Properties&, int) { ++roomUpdates; }

void MatchPeer::OnPlayerPropertiesUpdate(const Player& player, const Properties& changed) {
  ++playerUpdates;
  // One entry per changed key, in the form actor:key; actor 2 changing "a" and "b" adds "2:a" and
  // "2:b".
  for (const auto& [key, value] : changed) playerKeys.push_back(std::to_string(player.actorNumber) + ":" + key);
  if (handleChanges) PlayerProperty::OnPlayersPropertiesUpdateCallback(pun, player, changed);
}

void MatchPeer::OnRequestRefused(MessageType, ErrorCode code, const std::string&) {
  events.push_back(std::string("refused ") + ErrorCodeName(code));
}

void MatchPeer::OnDisconnected(DisconnectCause cause) {
  events.push_back(std::string("disconnected ") + DisconnectCauseName(cause));
}

bool PumpPeers(const std::vector<MatchPeer*>& peers, const std::function<bool()>& done, engine::World* world,
               std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    for (MatchPeer* peer : peers) peer->pun.Dispatch();
    // Each pass advances the world by 1/60 s however little real time went by, so game time can
    // run ahead of the clock that bounds the loop.
    if (world) world->Tick(1.0 / 60.0);
    // Tested before the deadline, so even a zero timeout gives one full pass and a last chance to
    // succeed.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace quibbo::testing
