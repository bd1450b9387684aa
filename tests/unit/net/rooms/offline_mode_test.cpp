/*
 * Runs the room client without a server: in offline mode, against a port that refuses it, and
 * before it is connected at all. Requests change the client's state at once, while events wait for
 * the next dispatch, so the tests look at state right after a call and at the event log only after
 * dispatching.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/room_test_client.h"

namespace net::rooms {
namespace {

using quibbo::testing::RoomTestClient;

TEST(RoomClientOffline, ConnectsAtOnceAndMakesALocalRoomWithTheLocalPlayerAsMaster) {
  RoomTestClient c;
  c->SetNickName("ひとり");
  c->ConnectOffline();
  EXPECT_TRUE(c->OfflineMode());
  EXPECT_TRUE(c->IsConnectedToMaster());
  c->Dispatch();
  EXPECT_EQ(c.events, std::vector<std::string>{"connected"});

  RoomOptions options;
  options.properties = {{"N", Value::String("room0")}, {"T", Value::Byte(1)}};
  ASSERT_TRUE(c->CreateRoom("room0", options));
  // Applied at once: the room exists before the next dispatch.
  ASSERT_NE(c->CurrentRoom(), nullptr);
  EXPECT_TRUE(c->IsMasterClient());
  EXPECT_EQ(c->LocalPlayer()->actorNumber, 1);
  EXPECT_EQ(c->LocalPlayer()->nickName, "ひとり");
  EXPECT_EQ(c->CurrentRoom()->PlayerCount(), 1);
  EXPECT_EQ(c->CurrentRoom()->customProperties, options.properties);

  // The null takes "N" out of the room, so only "T" is left below.
  ASSERT_TRUE(c->SetRoomProperties({{"T", Value::Byte(2)}, {"N", Value()}}));
  ASSERT_TRUE(c->SetPlayerProperties(1, {{"f", Value::Byte(3)}}));
  EXPECT_EQ(c->CurrentRoom()->customProperties, (Properties{{"T", Value::Byte(2)}}));
  EXPECT_EQ(c->LocalPlayer()->customProperties.at("f"), Value::Byte(3));
  EXPECT_FALSE(c->SetPlayerProperties(2, {{"f", Value::Byte(3)}})) << "nobody else is in an offline room";
  ASSERT_TRUE(c->SetRoomOpen(false));
  EXPECT_FALSE(c->CurrentRoom()->isOpen);

  // The callbacks come in the next dispatch, in order.
  c->Dispatch();
  EXPECT_EQ(c.events, (std::vector<std::string>{"connected", "joined room0", "closed"}));
  // "N" is reported before "T" although the call listed "T" first.
  EXPECT_EQ(c.propertyLog, (std::vector<std::string>{"1:room.N=null", "1:room.T=byte 2", "1:player.f=byte 3"}));

  c->Disconnect();
  c->Dispatch();
  EXPECT_FALSE(c->InRoom());
  EXPECT_EQ(c.events.back(), "disconnected None");
}

TEST(RoomClientOffline, RandomJoinCreatesTheLocalRoomAndTheClockRuns) {
  RoomTestClient c;
  c->ConnectOffline();
  c->Dispatch();
  ASSERT_TRUE(c->JoinRandomRoom());
  c->Dispatch();
  EXPECT_TRUE(c.joined);
  std::int32_t t0 = c->ServerTimestamp();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Subtracting as unsigned keeps the difference right when the 32-bit clock wraps: from
  // 2147483643 to -2147483633 is still 20. Signed subtraction would overflow there.
  EXPECT_GE(static_cast<std::int32_t>(static_cast<std::uint32_t>(c->ServerTimestamp()) -
                                      static_cast<std::uint32_t>(t0)),
            20);
}

TEST(RoomClient, ConnectFailureIsReportedWithItsCause) {
  RoomTestClient c;
  // Port 1 on loopback: nobody listens there.
  ASSERT_TRUE(c.ConnectTo(1));
  // Starting the connection succeeds; the failure arrives later, while the client is pumped.
  ASSERT_TRUE(quibbo::testing::PumpUntil({&c}, [&] { return c.disconnected; }));
  EXPECT_EQ(c.lastCause, DisconnectCause::ConnectFailed);
  EXPECT_FALSE(c->IsConnectedToMaster());
}

TEST(RoomClient, RequestsOutsideTheirStateAreRefusedLocally) {
  RoomTestClient c;
  EXPECT_FALSE(c->JoinRandomRoom());
  EXPECT_FALSE(c->SetRoomProperties({{"T", Value::Byte(1)}}));
  c->ConnectOffline();
  EXPECT_FALSE(c->SetRoomProperties({{"T", Value::Byte(1)}})) << "not in a room yet";
  // Accepted without a dispatch after connecting, because the offline state is already in place.
  ASSERT_TRUE(c->JoinRandomRoom());
  // The client is in a room by now, so the key alone causes the refusal: 300 bytes do not fit a
  // one-byte length.
  EXPECT_FALSE(c->SetRoomProperties({{std::string(300, 'k'), Value::Byte(1)}})) << "a key the format cannot carry";
}

}  // namespace
}  // namespace net::rooms
