/*
 * Drives the room service over real loopback sockets and checks both what peers are told and what
 * the server's metrics record. Each test builds its own LoopbackRoomServer, so rooms and actor
 * numbers start afresh. RoomTestClient peers act through the client library and are advanced by
 * PumpUntil and PumpFor, after which the tests read the events, logs and counters they gathered;
 * RawRoomSocket peers send messages or bare bytes by hand, for behaviour the client would not
 * show. Actor numbers are written into the expectations, so the order in which clients enter a
 * room matters throughout.
 */
#include <gtest/gtest.h>

#include "net/rooms/codec.h"
#include "room_service_fixture.h"
#include "support/raw_room_socket.h"
#include "support/room_test_client.h"

namespace server::rooms {
namespace {

using namespace net::rooms;
using quibbo::testing::PumpFor;
using quibbo::testing::ConnectAndWait;
using quibbo::testing::PumpUntil;
using quibbo::testing::RawRoomSocket;
using quibbo::testing::RoomTestClient;

// The game's room-finding loop: random join; when it fails create "room" + n;
// when that fails, n + 1 and random join again.
class RoomFinder : public RoomTestClient {
 public:
  // The base class runs first in all three overrides so that it records the event before the next
  // request goes out; the finding test compares that record entry by entry.
  void OnConnectedToMaster() override {
    RoomTestClient::OnConnectedToMaster();
    Client().JoinRandomRoom();
  }
  // The number is used as it stands, so the first name tried is "room0".
  void OnJoinRandomFailed(ErrorCode code, const std::string& m) override {
    RoomTestClient::OnJoinRandomFailed(code, m);
    Client().CreateRoom("room" + std::to_string(roomNumber), RoomOptions{});
  }
  void OnCreateRoomFailed(ErrorCode code, const std::string& m) override {
    RoomTestClient::OnCreateRoomFailed(code, m);
    // Only a failed create moves the number on, and it must do so before the next random join. If
    // that join fails too, the following create then asks for a new name instead of the one just
    // refused.
    ++roomNumber;
    Client().JoinRandomRoom();
  }
  int roomNumber = 0;
};

// Connects and creates or joins `room` by name.
bool Enter(RoomTestClient& c, std::uint16_t port, const std::string& room) {
  // Expects a client that is not yet connected and has no failures counted, since joinFailures is
  // not cleared here.
  if (!ConnectAndWait(c, port)) return false;
  c->CreateRoom(room, RoomOptions{});
  // Either outcome ends the wait. A refused create counts in joinFailures as well, which is what
  // leads on to the join by name when another client already made the room.
  if (!PumpUntil({&c}, [&] { return c.joined || c.joinFailures > 0; })) return false;
  if (c.joined) return true;
  c->JoinRoom(room);
  // Only success ends this wait, so a refused join shows up as false once PumpUntil gives up.
  return PumpUntil({&c}, [&] { return c.joined; });
}

TEST(RoomService, FindingLoopJoinsRoom0ThenCreatesRoom1WhenRoom0IsClosed) {
  LoopbackRoomServer server;
  RoomFinder first, second, third;
  // Connecting is all the test asks for; the overrides in RoomFinder carry the client on into a
  // room while it is pumped.
  ASSERT_TRUE(first.ConnectTo(server.Port()));
  ASSERT_TRUE(PumpUntil({&first}, [&] { return first.joined; }));
  EXPECT_EQ(first->CurrentRoom()->name, "room0");
  EXPECT_TRUE(first->IsMasterClient());
  EXPECT_EQ(first->LocalActorNumber(), 1);

  ASSERT_TRUE(second.ConnectTo(server.Port()));
  // Waits for both sides, because the newcomer's own join and the notice to the first player
  // arrive on different connections.
  ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return second.joined && first.Saw("entered 2"); }));
  EXPECT_EQ(second->CurrentRoom()->name, "room0");
  EXPECT_EQ(second->LocalActorNumber(), 2);
  EXPECT_FALSE(second->IsMasterClient());

  first->SetRoomOpen(false);
  // The third client must not start until the close has taken effect, or its random join could
  // still land in room0. The second client hearing of it proves that the server has applied it.
  ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return second.Saw("closed"); }));
  EXPECT_FALSE(second->CurrentRoom()->isOpen);

  ASSERT_TRUE(third.ConnectTo(server.Port()));
  ASSERT_TRUE(PumpUntil({&third}, [&] { return third.joined; }));
  EXPECT_EQ(third->CurrentRoom()->name, "room1");
  EXPECT_EQ(third.roomNumber, 1);
  // The whole path is pinned: no open room, "room0" refused because the closed room still holds
  // its name, number raised to 1, no open room again, then "room1" made.
  EXPECT_EQ(third.events,
            (std::vector<std::string>{"connected", "join random failed NoMatchFound", "create failed RoomExists",
                                      "join random failed NoMatchFound", "joined room1"}));
}

TEST(RoomService, JoinByNameFailsWithCodes) {
  RoomSettings settings;
  LoopbackRoomServer server(settings);
  RoomTestClient owner, full1, late;
  ASSERT_TRUE(ConnectAndWait(owner, server.Port()));
  RoomOptions two;
  // The owner and full1 fill both places, so any further join meets a full room.
  two.maxPlayers = 2;
  owner->CreateRoom("pair", two);
  ASSERT_TRUE(PumpUntil({&owner}, [&] { return owner.joined; }));
  // Enter first tries to create "pair", is refused because it exists, and then joins it as actor
  // 2.
  ASSERT_TRUE(Enter(full1, server.Port(), "pair"));

  struct Case {
    std::string room;
    ErrorCode expected;
  };
  ASSERT_TRUE(ConnectAndWait(late, server.Port()));
  // Joining with an empty name is answered like any unknown room, whereas creating with one,
  // further down, gives InvalidName.
  for (const Case& c : {Case{"missing", ErrorCode::RoomNotFound}, Case{"pair", ErrorCode::RoomFull},
                        Case{"", ErrorCode::RoomNotFound}}) {
    // Without this reset the wait below would be met at once by the previous case's failure, and
    // lastFailure would be read too early.
    late.joinFailures = 0;
    late->JoinRoom(c.room);
    ASSERT_TRUE(PumpUntil({&late}, [&] { return late.joinFailures > 0; })) << c.room;
    EXPECT_EQ(late.lastFailure, c.expected) << c.room;
  }
  late.joinFailures = 0;
  late->CreateRoom("", RoomOptions{});
  ASSERT_TRUE(PumpUntil({&late}, [&] { return late.joinFailures > 0; }));
  EXPECT_EQ(late.lastFailure, ErrorCode::InvalidName);

  // Closed beats full in the reply once the room is closed and has space.
  full1->LeaveRoom();
  owner->SetRoomOpen(false);
  // The leave and the close come from two connections and may be handled in either order. The late
  // join has to follow both, so that a free place exists and being closed is the only reason left
  // to refuse.
  ASSERT_TRUE(PumpUntil({&owner, &full1}, [&] { return owner.Saw("left 2") && owner.Saw("closed"); }));
  late.joinFailures = 0;
  late->JoinRoom("pair");
  ASSERT_TRUE(PumpUntil({&late}, [&] { return late.joinFailures > 0; }));
  EXPECT_EQ(late.lastFailure, ErrorCode::RoomClosed);
}

TEST(RoomService, VersionsSeparatePlayers) {
  LoopbackRoomServer server;
  RoomFinder oldVersion, newVersion;
  ASSERT_TRUE(oldVersion.ConnectTo(server.Port(), "1.0.0"));
  ASSERT_TRUE(PumpUntil({&oldVersion}, [&] { return oldVersion.joined; }));
  ASSERT_TRUE(newVersion.ConnectTo(server.Port(), "1.0.1"));
  // This finder also begins at number 0, and its create of "room0" succeeds although that name is
  // taken under 1.0.0, so names need to be unique only within a version.
  ASSERT_TRUE(PumpUntil({&newVersion}, [&] { return newVersion.joined; }));
  // Both made a room0 of their own: neither saw the other's.
  EXPECT_EQ(newVersion->CurrentRoom()->name, "room0");
  EXPECT_EQ(newVersion->CurrentRoom()->PlayerCount(), 1);
  EXPECT_TRUE(newVersion.Saw("join random failed NoMatchFound"));
  // An event that should not happen cannot be waited for, so a stray notice is given 50 ms to turn
  // up.
  PumpFor({&oldVersion, &newVersion}, std::chrono::milliseconds(50));
  EXPECT_FALSE(oldVersion.Saw("entered 2"));
}

TEST(RoomService, MasterPassesToLowestRemainingActorAndNumbersAreNeverReused) {
  LoopbackRoomServer server;
  RoomTestClient c1, c2, c3, c4, c5;
  // c5 is left out on purpose: it enters only at the end, after the others have gone.
  std::vector<RoomTestClient*> all{&c1, &c2, &c3, &c4};
  // Entering one after another gives c1 to c4 the actor numbers 1 to 4, which the steps below rely
  // on.
  for (auto* c : all) ASSERT_TRUE(Enter(*c, server.Port(), "room0"));
  ASSERT_TRUE(PumpUntil(all, [&] { return c4->CurrentRoom() && c1->CurrentRoom()->PlayerCount() == 4; }));
  EXPECT_EQ(c4->LocalActorNumber(), 4);
  std::vector<int> actors;
  for (const auto& p : c4->CurrentRoom()->players) actors.push_back(p.actorNumber);
  EXPECT_EQ(actors, (std::vector<int>{1, 2, 3, 4}));

  struct Step {
    RoomTestClient* leaver;
    int expectedMaster;
  };
  std::vector<RoomTestClient*> remaining = all;
  // Covers three situations: the master 1 leaves and 2 takes over; 3 leaves, which is not the
  // master, so 2 stays; then 2 leaves and 4 is the only one left.
  for (Step step : {Step{&c1, 2}, Step{&c3, 2}, Step{&c2, 4}}) {
    // Read before disconnecting, while the client is still in the room and has its number.
    int gone = step.leaver->Client().LocalActorNumber();
    step.leaver->Client().Disconnect();
    std::erase(remaining, step.leaver);
    // The leavers go on being pumped so that their disconnects can complete, but only those who
    // remain must have seen the departure.
    ASSERT_TRUE(PumpUntil(all,
                          [&] {
                            return std::all_of(remaining.begin(), remaining.end(), [&](RoomTestClient* c) {
                              return c->Saw("left " + std::to_string(gone));
                            });
                          }))
        << "actor " << gone;
    for (auto* c : remaining) EXPECT_EQ(c->Client().CurrentRoom()->masterClientId, step.expectedMaster);
  }
  EXPECT_TRUE(c4->IsMasterClient());
  EXPECT_TRUE(c4.Saw("master 4"));

  ASSERT_TRUE(Enter(c5, server.Port(), "room0"));
  // Numbers 1 to 3 belong to nobody by now, yet the newcomer gets 5, so an old number can never
  // come to mean a different player.
  EXPECT_EQ(c5->LocalActorNumber(), 5);
  EXPECT_EQ(c5->CurrentRoom()->masterClientId, 4);
}

TEST(RoomService, RoomGoesAwayWithItsLastPlayer) {
  LoopbackRoomServer server;
  RoomTestClient a, b;
  ASSERT_TRUE(Enter(a, server.Port(), "room0"));
  // Leaves a mark on the room, so that a later room0 which inherited anything would be noticed.
  a->SetRoomProperties({{"T", Value::Byte(7)}});
  // Seeing the change come back shows that the server stored it before the player leaves.
  ASSERT_TRUE(PumpUntil({&a}, [&] { return !a.propertyLog.empty(); }));
  a->LeaveRoom();
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Saw("left room"); }));
  // Read without further waiting: the room must already be gone from the count when its last
  // player is told that it has left.
  EXPECT_EQ(server.Metrics().rooms.Value(), 0);
  // A new room0 starts fresh: actor 1 again, no old properties.
  ASSERT_TRUE(Enter(b, server.Port(), "room0"));
  EXPECT_EQ(b->LocalActorNumber(), 1);
  EXPECT_TRUE(b->CurrentRoom()->customProperties.empty());
}

TEST(RoomService, RefusedWritesChangeNothingAndAreCounted) {
  LoopbackRoomServer server;
  RoomTestClient master, other;
  ASSERT_TRUE(Enter(master, server.Port(), "room0"));
  ASSERT_TRUE(Enter(other, server.Port(), "room0"));

  other->SetRoomProperties({{"T", Value::Byte(9)}});
  other->SetRoomOpen(false);
  // The writer is actor 2, so this aims at another player's properties, which is refused for a
  // different reason than the two room writes.
  other->SetPlayerProperties(1, {{"f", Value::Byte(2)}});
  ASSERT_TRUE(PumpUntil({&master, &other}, [&] { return other.refusals == 3; }));
  // Counted from the end because entering the room has already put events in the list. The
  // refusals must come in the order of the requests.
  EXPECT_EQ(other.events[other.events.size() - 3], "refused SetRoomProps NotMaster");
  EXPECT_EQ(other.events[other.events.size() - 2], "refused SetRoomOpen NotMaster");
  EXPECT_EQ(other.events.back(), "refused SetPlayerProps NotOwnPlayer");
  // Gives a change that was wrongly broadcast time to reach either client before the logs are
  // checked for being empty.
  PumpFor({&master, &other}, std::chrono::milliseconds(50));
  EXPECT_TRUE(master.propertyLog.empty());
  EXPECT_TRUE(other.propertyLog.empty());
  EXPECT_TRUE(master->CurrentRoom()->isOpen);
  EXPECT_EQ(server.Metrics().refusedWrites.Value(), 3u);

  // The player's own write and the master's room write go through.
  other->SetPlayerProperties(2, {{"f", Value::Byte(2)}});
  master->SetRoomProperties({{"T", Value::Byte(2)}});
  // Two entries on each side, one for each accepted write; the writers get their own changes back
  // too.
  ASSERT_TRUE(PumpUntil({&master, &other},
                        [&] { return master.propertyLog.size() == 2 && other.propertyLog.size() == 2; }));
}

TEST(RoomService, TypedValuesRoundTripNullDeletesAndJoinersGetFullState) {
  LoopbackRoomServer server;
  RoomTestClient master, peer, late;
  ASSERT_TRUE(Enter(master, server.Port(), "room0"));
  ASSERT_TRUE(Enter(peer, server.Port(), "room0"));

  // Mostly edge values: the largest byte, the lowest short and int, text outside ASCII, a zero
  // inside a byte array, and an empty string and array, which must stay distinct from a deleted
  // key. The lowest int is written as a subtraction because 2147483648 does not fit an int
  // literal.
  const Properties values = {
      {"B", Value::Byte(255)},
      {"S", Value::Short(-32768)},
      {"I", Value::Int(-2147483647 - 1)},
      {"N", Value::String("room0 ねこ")},
      {"E", Value::String("")},
      {"P", Value::Bytes({0, 1, 255, 4})},
      {"a0", Value::Ints({2147483647, -1, 0, 53})},
      {"z", Value::Ints({})},
  };
  master->SetRoomProperties(values);
  peer->SetPlayerProperties(2, values);
  // The log holds one entry per key and not per write, so eight values set on the room and on
  // player 2 make 16 entries.
  ASSERT_TRUE(PumpUntil({&master, &peer}, [&] {
    return master.propertyLog.size() == 2 * values.size() && peer.propertyLog.size() == 2 * values.size();
  }));
  for (RoomTestClient* c : {&master, &peer}) {
    EXPECT_EQ(c->Client().CurrentRoom()->customProperties, values);
    EXPECT_EQ(c->Client().CurrentRoom()->GetPlayer(2)->customProperties, values);
  }

  // A default Value is null and deletes its key. Deleting "missing", which was never set, does no
  // harm to the rest of the write: of eight keys, six remain.
  master->SetRoomProperties({{"B", Value()}, {"a0", Value()}, {"missing", Value()}});
  ASSERT_TRUE(PumpUntil({&master, &peer},
                        [&] { return peer->CurrentRoom()->customProperties.size() == values.size() - 2; }));
  EXPECT_EQ(FindValue(peer->CurrentRoom()->customProperties, "B"), nullptr);

  // This client was absent for all the writes, so whatever it knows about the room and player 2
  // must have come with its join.
  ASSERT_TRUE(Enter(late, server.Port(), "room0"));
  EXPECT_EQ(late->CurrentRoom()->customProperties, peer->CurrentRoom()->customProperties);
  EXPECT_EQ(late->CurrentRoom()->GetPlayer(2)->customProperties, values);
  EXPECT_EQ(late->CurrentRoom()->GetPlayer(2)->nickName, "player");
}

// Everybody writes at once: the master to the room, each to itself; the same
// key on the room is written by nobody else, so order is all that differs.
void WriteAtOnceAndCompare(RoomTestClient& a, RoomTestClient& b, RoomTestClient& c) {
  std::vector<RoomTestClient*> all{&a, &b, &c};
  constexpr int kWrites = 40;
  for (int i = 0; i < kWrites; ++i) {
    a->SetRoomProperties({{"T", Value::Byte(static_cast<std::uint8_t>(i))}});
    a->SetPlayerProperties(1, {{"c", Value::Short(static_cast<std::int16_t>(i))}});
    b->SetPlayerProperties(2, {{"c", Value::Short(static_cast<std::int16_t>(i))}});
    c->SetPlayerProperties(3, {{"c", Value::Short(static_cast<std::int16_t>(i))}});
  }
  auto complete = [&] {
    // Each round makes four changes, so every log must reach 4 * 40 = 160 entries.
    return std::all_of(all.begin(), all.end(),
                       [](RoomTestClient* x) { return x->propertyLog.size() == 4 * kWrites; });
  };
  ASSERT_TRUE(PumpUntil(all, complete, std::chrono::seconds(10)));
  // Comparing whole logs checks the order as well as the content: two peers that got the same
  // changes in a different sequence would differ here.
  EXPECT_EQ(a.propertyLog, b.propertyLog);
  EXPECT_EQ(a.propertyLog, c.propertyLog);
  // The writer's own change reaches it through the broadcast, never before.
  EXPECT_EQ(a->CurrentRoom()->GetPlayer(1)->customProperties.at("c"), Value::Short(kWrites - 1));
}

// On the listener's thread, and on the service's own threads, where b and c
// (accepted on other threads than a) move to the room's thread when they join.
TEST(RoomService, EveryPeerAppliesAllChangesInOneOrder) {
  for (int threads : {0, 4}) {
    SCOPED_TRACE("I/O threads " + std::to_string(threads));
    RoomSettings settings;
    settings.ioThreads = threads;
    // a alone sends 80 operations back to back, two in each of the 40 rounds.
    settings.opsBurst = 1000;  // this test writes in one burst; the rate limit has its own test
    LoopbackRoomServer server(settings);
    RoomTestClient a, b, c;
    for (auto* x : {&a, &b, &c}) ASSERT_TRUE(Enter(*x, server.Port(), "room0"));
    WriteAtOnceAndCompare(a, b, c);
    // With several threads b and c count one move each; with none of its own the service has
    // nowhere to move a session.
    EXPECT_EQ(server.Metrics().sessionsMoved.Value(), threads == 0 ? 0u : 2u);
  }
}

TEST(RoomService, ServerTimeAgreesBetweenClientsAcrossTheWrap) {
  RoomSettings settings;
  settings.serverTimeOrigin = 2147483647 - 1500;  // wraps 1.5 s after start
  LoopbackRoomServer server(settings);
  RoomTestClient a, b;
  ASSERT_TRUE(ConnectAndWait(a, server.Port()));
  ASSERT_TRUE(ConnectAndWait(b, server.Port()));
  // Also carries the clock about half a second past the wrap before the first comparison.
  PumpFor({&a, &b}, std::chrono::milliseconds(2000));  // pings every 100 ms settle the estimate
  for (int i = 0; i < 5; ++i) {
    std::int32_t ta = a->ServerTimestamp();
    std::int32_t tb = b->ServerTimestamp();
    // Subtracting as unsigned keeps the result right across the wrap, where signed subtraction
    // would overflow: -2147483648 and 2147483647 are one millisecond apart and give 1.
    auto diff = static_cast<std::int32_t>(static_cast<std::uint32_t>(ta) - static_cast<std::uint32_t>(tb));
    EXPECT_LE(std::abs(diff), 20) << ta << " vs " << tb;
    PumpFor({&a, &b}, std::chrono::milliseconds(100));
  }
  EXPECT_LT(a->ServerTimestamp(), 0) << "the clock should have wrapped to negative values";
}

TEST(RoomService, PlayersOnlineAtConnectAndWhileItChanges) {
  RoomSettings settings;
  // A short interval, so that the update a receives while it is idle comes soon.
  settings.playersOnlineIntervalMs = 100;
  LoopbackRoomServer server(settings);
  RoomTestClient a, b;
  ASSERT_TRUE(ConnectAndWait(a, server.Port()));
  // Checked straight after connecting, with no pumping between: the figure is there from the start
  // and includes the client itself.
  EXPECT_EQ(a->PlayersOnline(), 1);
  ASSERT_TRUE(ConnectAndWait(b, server.Port()));
  EXPECT_EQ(b->PlayersOnline(), 2);
  // a sends no request for this; the new count has to be pushed to it.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a->PlayersOnline() == 2; }));
  b->Disconnect();
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a->PlayersOnline() == 1; }));
}

TEST(RoomService, SilentClientIsDroppedAfterItsTimeOutAndSeenLeaving) {
  LoopbackRoomServer server;
  RoomTestClient master;
  ASSERT_TRUE(Enter(master, server.Port(), "room0"));
  RawRoomSocket hung;
  ASSERT_TRUE(hung.Connect(server.Port()));
  // Asks for a time-out of 600 ms, which keeps the test short.
  ASSERT_TRUE(hung.Hello(600));
  ASSERT_TRUE(hung.Send(JoinRoom{"room0"}));
  ASSERT_TRUE(hung.ReadUntil<Joined>().has_value());
  ASSERT_TRUE(PumpUntil({&master}, [&] { return master.Saw("entered 2"); }));
  // The raw socket now says nothing more (no pings): after 600 ms it is gone.
  ASSERT_TRUE(PumpUntil({&master}, [&] { return master.Saw("left 2"); }));
  // The server sends the cause even to a client that has gone silent, so it can still be read
  // after the master has seen the player leave.
  auto bye = hung.ReadUntil<Disconnect>();
  ASSERT_TRUE(bye.has_value());
  EXPECT_EQ(bye->cause, DisconnectCause::ClientTimeout);
  EXPECT_EQ(server.Metrics().Disconnects(DisconnectCause::ClientTimeout), 1u);
}

TEST(RoomService, TheClientStatesItsTimeOutWithinTheServerBounds) {
  RoomSettings settings;
  settings.minDisconnectTimeoutMs = 500;
  settings.maxDisconnectTimeoutMs = 60000;
  LoopbackRoomServer server(settings);
  struct Case {
    std::uint32_t asked, granted;
  };
  // 600 lies within the bounds and is kept. 1 and 0 are raised to 500, so zero does not switch the
  // time-out off. 4000000000 is cut to 60000; it exceeds a signed 32-bit integer, so treating it
  // as negative would wrongly give the lower bound.
  for (Case c : {Case{600, 600}, Case{1, 500}, Case{0, 500}, Case{4000000000u, 60000}}) {
    RawRoomSocket s;
    ASSERT_TRUE(s.Connect(server.Port()));
    // Built by hand so that the test can read the Welcome and the granted value in it.
    Hello hello;
    hello.disconnectTimeoutMs = c.asked;
    ASSERT_TRUE(s.Send(hello));
    auto welcome = s.ReadUntil<Welcome>();
    ASSERT_TRUE(welcome.has_value()) << c.asked;
    EXPECT_EQ(welcome->disconnectTimeoutMs, c.granted) << c.asked;
    EXPECT_EQ(welcome->pingIntervalMs, settings.pingIntervalMs);
  }
}

// A final binary frame's header from a client (the shortest length form, as
// the protocol requires) with a zero mask.
std::string MaskedFrameHeader(std::uint64_t length) {
  // 0x82 marks a final frame with the binary opcode.
  std::string h = {'\x82'};
  int bytes = length < 126 ? 0 : length <= 0xFFFF ? 2 : 8;
  // The high bit says that a mask follows. Lengths below 126 sit in this byte; 126 announces two
  // length bytes and 127 eight. A length of 5000 gives FE 13 88.
  h += static_cast<char>(0x80 | (bytes == 0 ? length : bytes == 2 ? 126 : 127));
  // Writes the length with its highest byte first. With no extra bytes the shift starts at -8 and
  // the loop does not run.
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) h += static_cast<char>((length >> shift) & 0xFF);
  // Masking is an XOR, so with a zero mask callers can append the payload unchanged.
  return h + std::string(4, '\0');
}

// The peer that misbehaves is dropped with its cause; a match in another
// room goes on unharmed.
TEST(RoomService, OffendersAreDroppedWithTheirCauseAndOthersAreServed) {
  RoomSettings settings;
  settings.maxMessageBytes = 4096;
  // Matches the three undecodable messages of the "garbage" case, the last of which brings the
  // drop.
  settings.maxBadMessages = 3;
  LoopbackRoomServer server(settings);
  RoomTestClient player;
  ASSERT_TRUE(Enter(player, server.Port(), "room0"));

  struct Case {
    const char* name;
    std::function<void(RawRoomSocket&)> misbehave;
    DisconnectCause expected;
  };
  // The two "announces" cases send only eight payload bytes, so the drop must follow from the
  // length in the header and not from a body that has arrived. Their "\x09" is a literal of its
  // own because the letters after it would otherwise be read as more hex digits.
  const std::vector<Case> cases = {
      {"garbage",
       [](RawRoomSocket& s) {
         for (int i = 0; i < 3; ++i) s.SendBytes("\x63garbage");
       },
       DisconnectCause::ProtocolViolation},
      {"oversized", [](RawRoomSocket& s) { s.SendBytes(Encode(SetNickName{std::string(5000, 'x')})); },
       DisconnectCause::MessageTooLarge},
      // A frame header that announces more than the limit, with only a few bytes after it.
      {"announces 5 kB",
       [](RawRoomSocket& s) { s.SendTcpBytes(MaskedFrameHeader(5000) + std::string("\x09") + "abcdefg"); },
       DisconnectCause::MessageTooLarge},
      {"announces 10 MB",
       [](RawRoomSocket& s) { s.SendTcpBytes(MaskedFrameHeader(10000000) + std::string("\x09") + "abcdefg"); },
       DisconnectCause::MessageTooLarge},
      {"flood",
       [](RawRoomSocket& s) {
         // The results of the sends are ignored, since the server may close the connection part of
         // the way through.
         for (int i = 0; i < 200; ++i) s.Send(Ping{static_cast<std::uint32_t>(i)});
       },
       DisconnectCause::RateLimitExceeded},
  };
  for (const Case& c : cases) {
    RawRoomSocket offender;
    // Several cases share MessageTooLarge, so the counter is compared with its value before this
    // case and not with 1.
    auto counted = server.Metrics().Disconnects(c.expected);
    ASSERT_TRUE(offender.Connect(server.Port())) << c.name;
    ASSERT_TRUE(offender.Hello()) << c.name;
    c.misbehave(offender);
    auto bye = offender.ReadUntil<Disconnect>();
    ASSERT_TRUE(bye.has_value()) << c.name;
    EXPECT_EQ(bye->cause, c.expected) << c.name;
    EXPECT_EQ(server.Metrics().Disconnects(c.expected), counted + 1) << c.name;

    // After each offender the player writes once and must get the change back, which shows that
    // its own room is still served.
    std::size_t before = player.propertyLog.size();
    player->SetPlayerProperties(1, {{"f", Value::Byte(1)}});
    ASSERT_TRUE(PumpUntil({&player}, [&] { return player.propertyLog.size() == before + 1; })) << c.name;
  }
  EXPECT_FALSE(player.disconnected);
}

// A connection that never reads holds its unsent output in the server: before
// it joins a room at most maxLobbyQueuedBytes, so idle newcomers cost little;
// in a room up to maxQueuedBytes, so a joiner can always be sent the room.
TEST(RoomService, AReaderThatNeverReadsIsDroppedSoonerBeforeItJoins) {
  RoomSettings settings;
  settings.opsPerSecond = 1e6;
  settings.opsBurst = 1e6;
  // Room for the replies below even if the socket buffers on the way take none.
  settings.maxQueuedBytes = 32 * 1024 * 1024;
  // The lobby case keeps the service's thread busy on purpose; on a loaded
  // machine the load gate would then refuse the room case's create.
  settings.maxBusyPercent = 0;
  settings.maxLagMs = 0;
  LoopbackRoomServer server(settings);
  // 8 MiB of replies: past the lobby's 64 KiB by far, after the few MiB that
  // loopback socket buffers can hold.
  const std::size_t pings = 8 * 1024 * 1024 / Encode(Pong{0}).size();
  // Many small frames go out in one write, which saves a system call for each ping.
  constexpr std::size_t kFramesPerWrite = 4096;
  struct Case {
    const char* name;
    bool inRoom;
    bool dropped;
  };
  const std::vector<Case> cases = {{"in the lobby", false, true}, {"in a room", true, false}};
  // There is no RoomTestClient to pump here; the waits below only watch the server's counters.
  const std::vector<RoomTestClient*> none;
  for (const Case& c : cases) {
    RawRoomSocket reader;
    // Asks for a long time-out, so that a slow run does not end in ClientTimeout instead of the
    // outcome under test.
    ASSERT_TRUE(reader.Connect(server.Port()) && reader.Hello(60000)) << c.name;
    if (c.inRoom) {
      ASSERT_TRUE(reader.Send(CreateRoom{"slow", RoomOptions{}})) << c.name;
      ASSERT_TRUE(reader.ReadUntil<Joined>()) << c.name;
    }
    auto overflows = server.Metrics().Disconnects(DisconnectCause::SendQueueOverflow);
    // Taken after the hello and any create have been answered, so the pings alone account for the
    // rise awaited below.
    auto received = server.Metrics().messagesIn.Value();
    std::size_t sent = 0;
    bool open = true;
    // A failed write means that the server has closed the connection. The lobby case may therefore
    // stop well before all pings are sent.
    while (open && sent < pings) {
      std::string frames;
      for (std::size_t i = 0; i < kFramesPerWrite && sent < pings; ++i, ++sent) {
        std::string ping = Encode(Ping{static_cast<std::uint32_t>(sent)});
        frames += MaskedFrameHeader(ping.size()) + ping;
      }
      open = reader.SendTcpBytes(frames);
    }
    if (c.dropped) {
      // The drop may be counted only after the last write has returned, so it is waited for
      // whether or not the loop ended early.
      EXPECT_TRUE(PumpUntil(
          none, [&] { return server.Metrics().Disconnects(DisconnectCause::SendQueueOverflow) == overflows + 1; },
          std::chrono::seconds(30)))
          << c.name << ": still connected after " << sent << " unread replies";
    } else {
      ASSERT_TRUE(open) << c.name;
      // Until the server has taken in every ping, an unchanged overflow count would prove nothing.
      ASSERT_TRUE(PumpUntil(
          none, [&] { return server.Metrics().messagesIn.Value() >= received + pings; }, std::chrono::seconds(30)))
          << c.name;
      EXPECT_EQ(server.Metrics().Disconnects(DisconnectCause::SendQueueOverflow), overflows) << c.name;
      // One connection: the lobby reader is gone and this one is still held.
      EXPECT_EQ(server.Metrics().connections.Value(), 1) << c.name;
    }
  }
}

TEST(RoomService, MalformedMessagesGetAnErrorNamingTheField) {
  LoopbackRoomServer server;
  RawRoomSocket s;
  ASSERT_TRUE(s.Connect(server.Port()));
  // Before Hello only Hello is accepted.
  ASSERT_TRUE(s.Send(JoinRandom{}));
  // The refusal does not end the connection; the same socket goes on to say hello below.
  auto early = s.ReadUntil<Error>();
  ASSERT_TRUE(early.has_value());
  EXPECT_EQ(early->code, ErrorCode::HelloRequired);
  ASSERT_TRUE(s.Hello());
  std::string truncated = Encode(SetPlayerProps{1, {{"key", Value::Int(5)}}});
  // Only the tail is lost, so the server can still tell which request it was and name it in the
  // error.
  truncated.pop_back();
  ASSERT_TRUE(s.SendBytes(truncated));
  auto error = s.ReadUntil<Error>();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, ErrorCode::BadMessage);
  EXPECT_EQ(error->request, static_cast<std::uint8_t>(MessageType::SetPlayerProps));
  EXPECT_NE(error->message.find("truncated"), std::string::npos) << error->message;
  // Still connected and served after one bad message.
  ASSERT_TRUE(s.Send(Ping{77}));
  auto pong = s.ReadUntil<Pong>();
  ASSERT_TRUE(pong.has_value());
  EXPECT_EQ(pong->clientTime, 77u);
}

TEST(RoomService, LimitsRefuseWritesWithNamedCodes) {
  RoomSettings settings;
  settings.maxKeyLength = 4;
  settings.maxStringLength = 8;
  settings.maxArrayLength = 16;
  settings.maxPropertiesPerRoom = 3;
  settings.maxPropertiesPerPlayer = 3;
  settings.maxBadMessages = 100;
  LoopbackRoomServer server(settings);
  RoomTestClient master;
  ASSERT_TRUE(Enter(master, server.Port(), "room0"));

  struct Case {
    const char* name;
    Properties changes;
    ErrorCode expected;
  };
  // Each case breaks a single limit: a key of 7 characters against 4, a string of 9 against 8,
  // arrays of 17 against 16, and four properties against three. An empty change has a code of its
  // own.
  const std::vector<Case> cases = {
      {"key", {{"toolong", Value::Byte(1)}}, ErrorCode::KeyTooLong},
      {"string", {{"s", Value::String("123456789")}}, ErrorCode::StringTooLong},
      {"bytes", {{"b", Value::Bytes(std::vector<std::uint8_t>(17))}}, ErrorCode::ArrayTooLong},
      {"ints", {{"i", Value::Ints(std::vector<std::int32_t>(17))}}, ErrorCode::ArrayTooLong},
      {"count",
       {{"1", Value::Byte(1)}, {"2", Value::Byte(1)}, {"3", Value::Byte(1)}, {"4", Value::Byte(1)}},
       ErrorCode::TooManyProperties},
      {"empty", {}, ErrorCode::EmptyChange},
  };
  for (const Case& c : cases) {
    for (bool room : {true, false}) {
      // Cleared each time, so that the wait below sees this write's refusal and not an earlier
      // one.
      master.refusals = 0;
      if (room) {
        master->SetRoomProperties(c.changes);
      } else {
        master->SetPlayerProperties(1, c.changes);
      }
      ASSERT_TRUE(PumpUntil({&master}, [&] { return master.refusals == 1; })) << c.name << " room=" << room;
      EXPECT_EQ(master.lastFailure, c.expected) << c.name << " room=" << room;
    }
  }
  // At the limits exactly, writes go through; a delete makes room for a new key.
  master.refusals = 0;
  master->SetRoomProperties({{"1", Value::String("12345678")},
                             {"2", Value::Ints(std::vector<std::int32_t>(16))},
                             {"abcd", Value::Byte(1)}});
  // The room is full with three keys, so "5" fits only because the same write removes "abcd": 3 -
  // 1 + 1 = 3.
  master->SetRoomProperties({{"abcd", Value()}, {"5", Value::Byte(5)}});
  // Three entries from the first write and two from the second, as the delete is logged too.
  // Anything kept from the refused writes would raise the number.
  ASSERT_TRUE(PumpUntil({&master}, [&] { return master.propertyLog.size() == 5; }));
  EXPECT_EQ(master->CurrentRoom()->customProperties.size(), 3u);
  EXPECT_EQ(master.refusals, 0);
}

// Also on the service's own threads, where b has moved to the room's thread.
TEST(RoomService, ShutdownTellsEveryClientItsCause) {
  for (int threads : {0, 4}) {
    SCOPED_TRACE("I/O threads " + std::to_string(threads));
    RoomSettings settings;
    settings.ioThreads = threads;
    LoopbackRoomServer server(settings);
    RoomTestClient a, b;
    ASSERT_TRUE(Enter(a, server.Port(), "room0"));
    ASSERT_TRUE(Enter(b, server.Port(), "room0"));
    // Called from the test's thread while both clients are connected and in a room.
    server.Service().Shutdown();
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.disconnected && b.disconnected; }));
    EXPECT_EQ(a.lastCause, DisconnectCause::ServerShutdown);
    EXPECT_EQ(b.lastCause, DisconnectCause::ServerShutdown);
  }
}

TEST(RoomService, MetricsCountConnectionsRoomsAndMessages) {
  LoopbackRoomServer server;
  RoomTestClient a;
  ASSERT_TRUE(Enter(a, server.Port(), "room0"));
  EXPECT_EQ(server.Metrics().connections.Value(), 1);
  EXPECT_EQ(server.Metrics().rooms.Value(), 1);
  // This is the process-wide registry and not the fixture's metrics. The local variable of the
  // same name does not hide the namespace, because a name before :: is looked up only among
  // namespaces, types and templates.
  std::string text = server::Metrics().RenderText();
  // Other tests in this process add to the same registry: look for the series, not exact values.
  for (const char* series :
       {"quibbo_rooms_connections ", "quibbo_rooms_rooms ", "quibbo_rooms_messages_in_total ",
        "quibbo_rooms_refused_writes_total ", "quibbo_rooms_disconnects_total{cause=\"ClientTimeout\"} "}) {
    EXPECT_NE(text.find(series), std::string::npos) << series << "\n" << text;
  }
  // At least the hello and the create went in, and a reply to each came out.
  EXPECT_GE(server.Metrics().messagesIn.Value(), 2u);
  EXPECT_GE(server.Metrics().messagesOut.Value(), 2u);
  a->Disconnect();
  // Waits on the server's own count, because the client can finish its side before the server has
  // noticed.
  ASSERT_TRUE(PumpUntil({&a}, [&] { return server.Metrics().connections.Value() == 0; }));
  EXPECT_EQ(server.Metrics().rooms.Value(), 0);
  EXPECT_EQ(server.Metrics().Disconnects(DisconnectCause::ClientDisconnect), 1u);
}

}  // namespace
}  // namespace server::rooms
