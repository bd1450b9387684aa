// The room service inside the real quibbo-server process, as the game meets
// it: matchmaking and a master hand-over, its options, its counters on
// /metrics, players that stop or die, and a clean stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "net/rooms/codec.h"
#include "support/http_client.h"
#include "support/raw_room_socket.h"
#include "support/room_test_client.h"
#include "support/server_process.h"

namespace quibbo::testing {
namespace {

using namespace net::rooms;

bool Enter(RoomTestClient& c, std::uint16_t port, const std::string& room, std::uint32_t timeoutMs = 5000) {
  if (!c.ConnectTo(port, "1.0.0", "player", timeoutMs) || !PumpUntil({&c}, [&] { return c.connected; }))
    return false;
  c->JoinRoom(room);
  if (!PumpUntil({&c}, [&] { return c.joined || c.joinFailures > 0; })) return false;
  if (c.joined) return true;
  c->CreateRoom(room, RoomOptions{});
  return PumpUntil({&c}, [&] { return c.joined; });
}

// The players enter one after another, so `a` creates the room and is its master, and `b` is actor
// 2.
TEST(RoomsServer, PlayersMeetWriteInOneOrderAndTheMasterPassesOn) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  RoomTestClient a, b, c;
  for (auto* x : {&a, &b, &c}) ASSERT_TRUE(Enter(*x, server.Port(), "room0"));
  // Nobody writes before all three are in, so each client sees every write and the logs can be
  // compared whole.
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a->CurrentRoom()->PlayerCount() == 3; }));

  a->SetRoomProperties({{"T", Value::Byte(2)}, {"P", Value::Bytes({0, 0, 0, 0})}});
  b->SetPlayerProperties(2, {{"a0", Value::Ints({1, 2, 3})}, {"c", Value::Short(1)}});
  c->SetRoomProperties({{"T", Value::Byte(99)}});  // not the master: refused
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] {
    // Four entries are T and P from the first write and a0 and c from the second; the refused
    // write adds none.
    return c.refusals == 1 && a.propertyLog.size() == 4 && b.propertyLog.size() == 4 && c.propertyLog.size() == 4;
  }));
  EXPECT_EQ(a.propertyLog, b.propertyLog);
  EXPECT_EQ(a.propertyLog, c.propertyLog);
  EXPECT_EQ(c->CurrentRoom()->customProperties.at("T"), Value::Byte(2));

  a->Disconnect();
  // `a` is still pumped so that its disconnect is carried out; the role then passes to actor 2.
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return b->IsMasterClient() && c.Saw("master 2"); }));
  b->SetRoomProperties({{"T", Value::Byte(3)}});
  ASSERT_TRUE(PumpUntil({&b, &c}, [&] { return c->CurrentRoom()->customProperties.at("T") == Value::Byte(3); }));
}

// However much the players of a room hold, a joiner is always sent the whole
// state: the room's properties and its players' together are bounded within
// the send queue, and a write past that bound is PropertiesTooLarge.
TEST(RoomsServer, ARoomsWholeStateAlwaysFitsAJoiner) {
  ServerProcess server({"--rooms-max-message-bytes", "8192", "--rooms-max-player-property-bytes", "40000",
                        "--rooms-max-room-state-bytes", "60000", "--rooms-max-queued-bytes", "70000"});
  ASSERT_TRUE(server.Start());
  struct Case {
    int players;
    int keysEach;  // 4000-byte values
  };
  const std::vector<Case> cases = {{2, 5}, {5, 10}, {7, 3}};
  int round = 0;
  for (const auto& c : cases) {
    std::string room = "big" + std::to_string(round++);
    std::vector<std::unique_ptr<RawRoomSocket>> players;
    int refused = 0, accepted = 0;
    for (int p = 0; p < c.players; ++p) {
      auto s = std::make_unique<RawRoomSocket>();
      ASSERT_TRUE(s->Connect(server.Port()) && s->Hello());
      if (p == 0) {
        RoomOptions options;
        options.maxPlayers = 8;
        ASSERT_TRUE(s->Send(CreateRoom{room, options}));
      } else {
        ASSERT_TRUE(s->Send(JoinRoom{room}));
      }
      auto joined = s->ReadUntil<Joined>();
      ASSERT_TRUE(joined) << room << " player " << p;
      for (int k = 0; k < c.keysEach; ++k) {
        ASSERT_TRUE(
            s->Send(SetPlayerProps{joined->localActor,
                                   {{"k" + std::to_string(k), Value::Bytes(std::vector<std::uint8_t>(4000, 7))}}}));
      }
      // Requests are answered in order: the Pong comes after every write's outcome.
      ASSERT_TRUE(s->Send(Ping{1}));
      for (;;) {
        auto m = s->Read();
        ASSERT_TRUE(m) << room << " player " << p << " lost its connection";
        if (auto* e = std::get_if<Error>(&*m)) {
          EXPECT_EQ(e->code, ErrorCode::PropertiesTooLarge) << e->message;
          ++refused;
        }
        if (auto* changed = std::get_if<PlayerPropsChanged>(&*m); changed && changed->actor == joined->localActor) {
          ++accepted;
        }
        if (std::holds_alternative<Pong>(*m)) break;
      }
      players.push_back(std::move(s));
    }
    EXPECT_EQ(accepted + refused, c.players * c.keysEach) << room;
    if (c.players * c.keysEach * 4000 > 60000) {
      EXPECT_GT(refused, 0) << room;
    }
    RawRoomSocket joiner;
    ASSERT_TRUE(joiner.Connect(server.Port()) && joiner.Hello());
    ASSERT_TRUE(joiner.Send(JoinRoom{room}));
    auto joined = joiner.ReadUntil<Joined>(std::chrono::seconds(10));
    ASSERT_TRUE(joined) << room << ": the joiner was not sent the state";
    std::size_t held = 0;
    for (const auto& player : joined->players) held += player.properties.size();
    EXPECT_EQ(held, static_cast<std::size_t>(accepted)) << room;
    EXPECT_LE(Encode(*joined).size(), 60000u) << room;
  }
}

// A player's change reaches its callback with the player as of that change,
// even when later changes wait in the same dispatch, and a callback that
// disconnects still holds its player.
class TableWatcher : public RoomTestClient {
 public:
  void OnPlayerPropertiesUpdate(const Player& player, const Properties& changed) override {
    RoomTestClient::OnPlayerPropertiesUpdate(player, changed);
    std::string keys;
    for (const auto& [key, value] : player.customProperties) keys += key + " ";
    seen.push_back(keys);
    if (changed.count("a2") == 0) return;
    Client().Disconnect();
    seen.push_back(player.customProperties.count("a2") ? "a2 kept" : "a2 gone");
  }
  std::vector<std::string> seen;
};

TEST(RoomsServer, APlayersChangeIsSeenAsOfItselfEvenByACallbackThatDisconnects) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  RoomTestClient drawer;
  TableWatcher watcher;
  ASSERT_TRUE(Enter(drawer, server.Port(), "room0"));
  ASSERT_TRUE(Enter(watcher, server.Port(), "room0"));
  for (int i = 0; i < 3; ++i) {
    drawer->SetPlayerProperties(drawer->LocalActorNumber(), {{"a" + std::to_string(i), Value::Ints({i})}});
  }
  ASSERT_TRUE(PumpUntil({&drawer}, [&] { return drawer.propertyLog.size() == 3; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let all three wait for one dispatch
  ASSERT_TRUE(PumpUntil({&watcher}, [&] { return watcher.disconnected; }));
  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"a0 ", "a0 a1 ", "a0 a1 a2 ", "a2 kept"}));
}

TEST(RoomsServer, OptionsSetTheLimitsAndMetricsCountWhatHappened) {
  ServerProcess server({"--rooms-max-message-bytes", "1024", "--rooms-max-room-properties", "2"});
  ASSERT_TRUE(server.Start());
  RoomTestClient master;
  ASSERT_TRUE(Enter(master, server.Port(), "room0"));
  master->SetRoomProperties({{"1", Value::Byte(1)}, {"2", Value::Byte(2)}, {"3", Value::Byte(3)}});
  ASSERT_TRUE(PumpUntil({&master}, [&] { return master.refusals == 1; }));
  EXPECT_EQ(master.lastFailure, ErrorCode::TooManyProperties);

  RawRoomSocket big;
  ASSERT_TRUE(big.Connect(server.Port()));
  ASSERT_TRUE(big.Hello());
  ASSERT_TRUE(big.SendBytes(Encode(SetNickName{std::string(2000, 'n')})));
  auto bye = big.ReadUntil<Disconnect>();
  ASSERT_TRUE(bye.has_value());
  EXPECT_EQ(bye->cause, DisconnectCause::MessageTooLarge);

  HttpClient http(server.Port());
  // The offender's socket closes after its closing handshake or the grace time.
  ASSERT_TRUE(PumpUntil({&master}, [&] {
    return http.Get("/metrics").body.find("quibbo_rooms_connections 1\n") != std::string::npos;
  }));
  std::string metrics = http.Get("/metrics").body;
  for (const char* line :
       {"quibbo_rooms_rooms 1", "quibbo_rooms_refused_writes_total 1", "quibbo_rooms_players_online 1",
        "quibbo_rooms_disconnects_total{cause=\"MessageTooLarge\"} 1"}) {
    EXPECT_NE(metrics.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << metrics;
  }
}

// A player in its own process that joins room0 and then does nothing but
// stay alive (its client keeps pinging) until it is stopped or killed.
pid_t StartPlayerProcess(std::uint16_t port, int readyPipe) {
  // Taken before the fork so that the child can compare it below.
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl took effect, no death signal would come; a changed parent id
  // reveals that case.
  if (::getppid() != parent) ::_exit(1);
  {
    // The inner scope destroys the client before _exit, which runs no destructors. Leaving through
    // _exit also keeps the child out of the test runner's own shutdown.
    RoomTestClient player;
    bool ok = Enter(player, port, "room0", 800);
    char byte = ok ? 1 : 0;
    // Sends 0 as well as 1, so the waiting parent learns of a failed entry too.
    if (::write(readyPipe, &byte, 1) != 1) ::_exit(1);
    // An upper bound on the child's life in case nothing ends it sooner.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      player->Dispatch();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ::_exit(0);
}

TEST(RoomsServer, AStoppedOrKilledPlayerIsSeenLeaving) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  struct Case {
    const char* name;
    int signal;
    DisconnectCause serverCause;
  };
  // A stopped process keeps its socket open: only its time-out (800 ms,
  // asked for by the test client) ends it. A killed one closes at once.
  const std::vector<Case> cases = {
      {"stopped", SIGSTOP, DisconnectCause::ClientTimeout},
      {"killed", SIGKILL, DisconnectCause::ConnectionLost},
  };
  // Both cases share one server. Each cause occurs once and has its own series, so both expect the
  // value 1.
  for (const Case& c : cases) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Forked before this test makes any thread of its own.
    pid_t child = StartPlayerProcess(server.Port(), fds[1]);
    char ready = 0;
    // Blocks until the child has reported, so it is in the room before the watcher enters.
    ASSERT_EQ(::read(fds[0], &ready, 1), 1) << c.name;
    ::close(fds[0]);
    ::close(fds[1]);
    ASSERT_EQ(ready, 1) << c.name;
    {
      RoomTestClient watcher;
      ASSERT_TRUE(Enter(watcher, server.Port(), "room0")) << c.name;
      // The child entered first and should be listed first; the next check makes sure that this is
      // not the watcher itself.
      int other = watcher->CurrentRoom()->players.front().actorNumber;
      ASSERT_NE(other, watcher->LocalActorNumber());
      ::kill(child, c.signal);
      // In the stopped case nothing arrives until the server's time-out for the child has run out.
      ASSERT_TRUE(PumpUntil({&watcher}, [&] { return watcher.Saw("left " + std::to_string(other)); })) << c.name;
      EXPECT_TRUE(watcher->IsMasterClient()) << c.name;
      HttpClient http(server.Port());
      std::string series = std::string("quibbo_rooms_disconnects_total{cause=\"") +
                           DisconnectCauseName(c.serverCause) + "\"} 1";
      std::string metrics = http.Get("/metrics").body;
      EXPECT_NE(metrics.find(series), std::string::npos) << c.name << "\n" << metrics;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
}

TEST(RoomsServer, StoppingTheServerTellsPlayersWhy) {
  ServerProcess server;
  ASSERT_TRUE(server.Start());
  RoomTestClient a;
  ASSERT_TRUE(Enter(a, server.Port(), "room0"));
  // 0 is the result of a clean stop. `a` is pumped only afterwards, so the reason must have been
  // sent before the server went away.
  EXPECT_EQ(server.Stop(), 0);
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.disconnected; }));
  EXPECT_EQ(a.lastCause, DisconnectCause::ServerShutdown);
}

}  // namespace
}  // namespace quibbo::testing
