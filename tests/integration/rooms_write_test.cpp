// The room service's output path: what queues up for a player while a write
// is out leaves together in one write, and must still arrive as the same
// messages, whole and in order, for every player of the room, even with the
// WebSocket layer's own pongs going out in between.
#include <gtest/gtest.h>

#include "support/raw_room_socket.h"
#include "support/server_process.h"

namespace quibbo::testing {
namespace {

using namespace net::rooms;

Value Filled(std::int32_t value) { return Value::Ints(std::vector<std::int32_t>(4096, value)); }

TEST(RoomsWrite, QueuedFramesReachEveryPlayerWholeAndInOrder) {
  ServerProcess server({"--threads", "1"});  // sessions without strand or queue lock
  ASSERT_TRUE(server.Start());
  RawRoomSocket writer, early, late;
  ASSERT_TRUE(writer.Connect(server.Port()) && writer.Hello());
  ASSERT_TRUE(writer.Send(CreateRoom{"r", RoomOptions{}}));
  auto joined = writer.ReadUntil<Joined>();
  ASSERT_TRUE(joined);
  const std::int32_t actor = joined->localActor;

  // Over 64 KiB of properties, so the late player's Joined needs the longest frame header.
  for (int k = 0; k < 5; ++k)
    ASSERT_TRUE(writer.Send(SetPlayerProps{actor, {{"k" + std::to_string(k), Filled(k)}}}));
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(writer.ReadUntil<PlayerPropsChanged>());
  ASSERT_TRUE(early.Connect(server.Port()) && early.Hello());
  ASSERT_TRUE(early.Send(JoinRoom{"r"}));
  ASSERT_TRUE(early.ReadUntil<Joined>());

  // Big and small changes alternate, faster than the players read, so their
  // frames queue up behind each other (and behind the pongs).
  std::vector<Properties> sent;
  for (int i = 0; i < 50; ++i) {
    sent.push_back(i % 2 == 0 ? Properties{{"big", Filled(i)}} : Properties{{"n", Value::Int(i)}});
    ASSERT_TRUE(writer.Send(SetPlayerProps{actor, sent.back()}));
    if (i % 10 == 0) {
      ASSERT_TRUE(early.Ping());
    }
  }
  ASSERT_TRUE(late.Connect(server.Port()) && late.Hello());
  ASSERT_TRUE(late.Send(JoinRoom{"r"}));
  auto lateJoined = late.ReadUntil<Joined>();
  ASSERT_TRUE(lateJoined);
  ASSERT_EQ(lateJoined->players.size(), 3u);
  EXPECT_EQ(lateJoined->players[0].properties.at("k4"), Filled(4));

  for (RawRoomSocket* player : {&early, &writer}) {
    for (std::size_t i = 0; i < sent.size(); ++i) {
      auto changed = player->ReadUntil<PlayerPropsChanged>();
      ASSERT_TRUE(changed) << "change " << i;
      EXPECT_EQ(changed->changes, sent[i]) << "change " << i;
    }
  }
}

}  // namespace
}  // namespace quibbo::testing
