// The room service on its own I/O threads: a player accepted on one thread
// moves to its room's thread when it joins. What it sent behind its join, what
// the room sent it meanwhile and its leaving must all come through the move.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "room_service_fixture.h"
#include "support/raw_room_socket.h"

namespace server::rooms {
namespace {

using namespace net::rooms;
using quibbo::testing::RawRoomSocket;

constexpr int kThreads = 4;

RoomSettings ThreadedSettings() {
  RoomSettings settings;
  settings.ioThreads = kThreads;
  settings.opsPerSecond = 10000;  // the busy room below writes fast; the rate limit has its own test
  settings.opsBurst = 10000;
  return settings;
}

bool Create(RawRoomSocket& s, std::uint16_t port, const std::string& room, std::uint8_t maxPlayers = 4) {
  RoomOptions options;
  options.maxPlayers = maxPlayers;
  return s.Connect(port) && s.Hello() && s.Send(CreateRoom{room, options}) && s.ReadUntil<Joined>();
}

// Sessions go to the threads in turn, so a creator and the next connection
// are on two threads; every case's joiner moves (the metric says so), and the
// messages it sent in the same TCP write as its join are read after the move.
TEST(RoomThreads, WhatAJoinerSentBehindItsJoinIsServedAfterTheMove) {
  struct Case {
    const char* name;
    std::vector<Message> behindJoin;
    // What the joiner then reads, and what the creator reads (after PlayerEntered).
    std::vector<MessageType> joinerReads;
    std::vector<MessageType> creatorReads;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, {}, {}},
      {"its own change",
       {SetPlayerProps{2, {{"x", Value::Int(1)}}}},
       {MessageType::PlayerPropsChanged},
       {MessageType::PlayerPropsChanged}},
      {"a ping", {Ping{7}}, {MessageType::Pong}, {}},
      {"a change, then it leaves",
       {SetPlayerProps{2, {{"x", Value::Int(1)}}}, LeaveRoom{}},
       {MessageType::PlayerPropsChanged, MessageType::Left},
       {MessageType::PlayerPropsChanged, MessageType::PlayerLeft}},
  };
  LoopbackRoomServer server(ThreadedSettings());
  std::uint64_t moved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawRoomSocket creator, joiner;
    ASSERT_TRUE(Create(creator, server.Port(), c.name));
    ASSERT_TRUE(joiner.Connect(server.Port()) && joiner.Hello());
    std::vector<Message> sent = {JoinRoom{c.name}};
    sent.insert(sent.end(), c.behindJoin.begin(), c.behindJoin.end());
    ASSERT_TRUE(joiner.SendTogether(sent));

    auto joined = joiner.Read();
    ASSERT_TRUE(joined && std::holds_alternative<Joined>(*joined));
    EXPECT_EQ(std::get<Joined>(*joined).localActor, 2);
    for (MessageType type : c.joinerReads) {
      auto m = joiner.Read();
      ASSERT_TRUE(m) << "waiting for type " << int(type);
      EXPECT_EQ(TypeOf(*m), type);
    }
    auto entered = creator.Read();
    ASSERT_TRUE(entered && std::holds_alternative<PlayerEntered>(*entered));
    for (MessageType type : c.creatorReads) {
      auto m = creator.Read();
      ASSERT_TRUE(m) << "waiting for type " << int(type);
      EXPECT_EQ(TypeOf(*m), type);
    }
    EXPECT_EQ(server.Metrics().sessionsMoved.Value(), ++moved);
  }
}

// A joiner that hangs up at once, its join and close in flight together: the
// room still sees it enter and leave, and the service counts it gone.
TEST(RoomThreads, AJoinerThatHangsUpAtOnceIsSeenLeaving) {
  LoopbackRoomServer server(ThreadedSettings());
  RawRoomSocket creator;
  ASSERT_TRUE(Create(creator, server.Port(), "r"));
  {
    RawRoomSocket joiner;
    ASSERT_TRUE(joiner.Connect(server.Port()) && joiner.Hello());
    ASSERT_TRUE(joiner.SendTogether({JoinRoom{"r"}, SetPlayerProps{2, {{"x", Value::Int(1)}}}}));
  }  // closed here, without the closing handshake
  ASSERT_TRUE(creator.ReadUntil<PlayerEntered>());
  auto left = creator.ReadUntil<PlayerLeft>(std::chrono::seconds(10));
  ASSERT_TRUE(left);
  EXPECT_EQ(left->actor, 2);
  EXPECT_EQ(server.Metrics().Disconnects(DisconnectCause::ConnectionLost), 1u);
}

// Players join a room while its master writes without a pause, so that frames
// are queued for them and broadcast from other threads around their moves:
// each must get every change after the state it joined with, in order.
TEST(RoomThreads, AJoinerOfABusyRoomGetsEveryLaterChangeInOrder) {
  LoopbackRoomServer server(ThreadedSettings());
  RawRoomSocket master;
  constexpr int kJoiners = 6;
  ASSERT_TRUE(Create(master, server.Port(), "busy", 1 + kJoiners));
  constexpr int kChanges = 600;
  std::atomic<int> written{0};
  std::jthread writer([&] {
    for (int i = 0; i < kChanges; ++i) {
      if (!master.Send(SetPlayerProps{1, {{"n", Value::Int(i)}}})) return;
      written = i + 1;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  std::vector<std::unique_ptr<RawRoomSocket>> joiners;
  std::vector<int> firstSeen;  // the value of "n" in each joiner's Joined (-1: none yet)
  for (int j = 0; j < kJoiners; ++j) {
    // Spread over the writing.
    while (written.load() < (j + 1) * kChanges / (kJoiners + 2)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto joiner = std::make_unique<RawRoomSocket>();
    ASSERT_TRUE(joiner->Connect(server.Port()) && joiner->Hello());
    ASSERT_TRUE(joiner->Send(JoinRoom{"busy"}));
    auto joined = joiner->ReadUntil<Joined>();
    ASSERT_TRUE(joined) << "joiner " << j;
    const auto& props = joined->players.at(0).properties;
    firstSeen.push_back(props.count("n") ? *props.at("n").AsInt() : -1);
    joiners.push_back(std::move(joiner));
  }
  writer.join();
  ASSERT_EQ(written.load(), kChanges);
  for (int j = 0; j < kJoiners; ++j) {
    for (int expected = firstSeen[j] + 1; expected < kChanges; ++expected) {
      auto changed = joiners[j]->ReadUntil<PlayerPropsChanged>(std::chrono::seconds(10));
      ASSERT_TRUE(changed) << "joiner " << j << " waiting for " << expected;
      ASSERT_EQ(*changed->changes.at("n").AsInt(), expected) << "joiner " << j;
    }
  }
  EXPECT_GE(server.Metrics().sessionsMoved.Value(), 1u);
}

}  // namespace
}  // namespace server::rooms
