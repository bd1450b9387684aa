// The shared set-up of the match integration tests: a real quibbo-server on
// loopback, a throwaway data folder (save store included), remote configuration
// values from a seeded cache (time limit, room time-out), a recording match host
// and match peers that connect, create and join the way the game does.
// Main test thread only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/config/fb_remote_config.h"
#include "game/frame/game.h"
#include "game/match/room_property.h"
#include "game/match/scene_links.h"
#include "game/match/turn_state.h"
#include "game/storage/kv_save_data.h"
#include "net/remote_config/remote_config_client.h"
#include "support/config_fixture.h"
#include "support/match_peer.h"
#include "support/recording_match_host.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace quibbo::testing {

class MatchServerTest : public ::testing::Test {
 protected:
  static constexpr int kTimeLimit = 60;

  void SetUp() override {
    ASSERT_TRUE(server.Start());
    KvSaveData::ResetForTesting();
    SeedActiveValues(configDir.Path(), {{"TimeLimit", net::remote_config::ConfigValue::Integer(kTimeLimit)},
                                        {"PunTimeout", net::remote_config::ConfigValue::Integer(2)}});
    config = std::make_unique<net::remote_config::Client>(
        net::remote_config::Client::Options{"http://127.0.0.1:9", configDir.Path(), std::chrono::seconds(5), {}});
    FbRemoteConfig::SetClient(config.get());
    MatchScenes::ClearAll();
    TurnState::Reset();
    Game::mode = Game::Mode::Online;
  }

  void TearDown() override {
    Game::mode = Game::Mode::None;
    MatchScenes::ClearAll();
    TurnState::Reset();
    FbRemoteConfig::SetClient(nullptr);
    KvSaveData::ResetForTesting();
  }

  std::vector<MatchPeer*> All() {
    std::vector<MatchPeer*> all;
    for (auto& p : peers) all.push_back(p.get());
    return all;
  }

  // A new peer, connected to the server.
  MatchPeer& Connected() {
    peers.push_back(std::make_unique<MatchPeer>());
    MatchPeer& peer = *peers.back();
    EXPECT_TRUE(peer.ConnectTo(server.Port()));
    EXPECT_TRUE(Pump([&] { return peer.Saw("connected"); })) << "connect";
    return peer;
  }

  // A connected peer that created `name` with the game's creation options.
  MatchPeer& Creator(const std::string& name = "room0") {
    MatchPeer& peer = Connected();
    EXPECT_TRUE(peer.pun.Client().CreateRoom(name, RoomProperty::CreateRoomOptions(name)));
    EXPECT_TRUE(Pump([&] { return peer.InRoom(); })) << "create " << name;
    return peer;
  }

  // A connected peer that joined a random room, once every peer in that room sees it.
  MatchPeer& Joiner() {
    MatchPeer& peer = Connected();
    EXPECT_TRUE(peer.pun.Client().JoinRandomRoom());
    EXPECT_TRUE(Pump([&] { return peer.InRoom(); })) << "random join";
    EXPECT_TRUE(Pump([&] { return EveryoneSees(peer.Room().PlayerCount()); }));
    return peer;
  }

  bool EveryoneSees(int players) {
    for (auto& p : peers) {
      if (p->InRoom() && p->Room().PlayerCount() != players) return false;
    }
    return true;
  }

  bool Pump(const std::function<bool()>& done, engine::World* world = nullptr) {
    return PumpPeers(All(), done, world);
  }

  TempDir dataDir;
  ScopedDataDir scopedDataDir{dataDir.Path()};
  TempDir configDir;
  ServerProcess server;
  std::unique_ptr<net::remote_config::Client> config;
  ScopedMatchHost host;
  std::vector<std::unique_ptr<MatchPeer>> peers;
};

}  // namespace quibbo::testing
