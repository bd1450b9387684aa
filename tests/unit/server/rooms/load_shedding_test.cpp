// Shedding load: past its configured bounds the room service turns newcomers
// away with a clear answer (ServerBusy for joins, HTTP 503 for upgrades), while
// the players already in rooms go on being served. The bounds are forced tiny
// here, so no load is needed to reach them.
#include <gtest/gtest.h>

#include <sched.h>
#include <boost/asio/connect.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <atomic>
#include <boost/asio/post.hpp>
#include <functional>
#include <thread>

#include "room_service_fixture.h"
#include "support/room_test_client.h"

namespace server::rooms {
namespace {

using namespace net::rooms;
using quibbo::testing::ConnectAndWait;
using quibbo::testing::PumpUntil;
using quibbo::testing::RoomTestClient;

bool Enter(RoomTestClient& c, std::uint16_t port, const std::string& room, bool create) {
  if (!ConnectAndWait(c, port)) return false;
  if (create) {
    c->CreateRoom(room, RoomOptions{});
  } else {
    c->JoinRoom(room);
  }
  return PumpUntil({&c}, [&] { return c.joined; });
}

// A server of two seats, both taken in room "r", and a newcomer in the lobby.
struct SeatsTaken {
  static RoomSettings TwoSeats() {
    RoomSettings settings;
    settings.maxPlayersInRooms = 2;
    return settings;
  }
  bool Ready() {
    return Enter(first, server.Port(), "r", /*create=*/true) &&
           Enter(second, server.Port(), "r", /*create=*/false) && ConnectAndWait(newcomer, server.Port());
  }
  LoopbackRoomServer server{TwoSeats()};
  RoomTestClient first, second, newcomer;
};

TEST(RoomLoadShedding, JoinsPastTheSeatBoundAreRefusedWithServerBusyAndTheRoomGoesOn) {
  SeatsTaken house;
  ASSERT_TRUE(house.Ready());
  LoopbackRoomServer& server = house.server;
  RoomTestClient &first = house.first, &second = house.second, &newcomer = house.newcomer;

  struct Case {
    const char* way;
    std::function<void(RoomClient&)> ask;
    std::string refusal;
  };
  const Case cases[] = {
      {"create", [](RoomClient& c) { c.CreateRoom("s", RoomOptions{}); }, "create failed ServerBusy"},
      {"join by name", [](RoomClient& c) { c.JoinRoom("r"); }, "join failed ServerBusy"},
      {"random join", [](RoomClient& c) { c.JoinRandomRoom(); }, "join random failed ServerBusy"},
  };
  for (const Case& c : cases) {
    c.ask(newcomer.Client());
    EXPECT_TRUE(PumpUntil({&newcomer}, [&] { return newcomer.Saw(c.refusal); })) << c.way;
    EXPECT_FALSE(newcomer.joined) << c.way;
  }
  EXPECT_EQ(server.Metrics().busyRefusals.Value(), 3u);
  EXPECT_EQ(server.Metrics().rooms.Value(), 1);

  // The room already in is served as before.
  first->SetRoomProperties({{"T", Value::Byte(2)}});
  ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return !second.propertyLog.empty(); }));
  EXPECT_EQ(second.propertyLog.back(), "1:room.T=byte 2");

  // A seat given up is a seat to take.
  second->LeaveRoom();
  ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return first.Saw("left 2"); }));
  newcomer->JoinRoom("r");
  ASSERT_TRUE(PumpUntil({&first, &newcomer}, [&] { return newcomer.joined; }));
  EXPECT_EQ(newcomer->LocalActorNumber(), 3);
}

// The game asks again as soon as a refusal arrives (a failed join creates a
// room, a failed create joins the next). Refusals are held, so such a client
// asks a few times a second and stays, instead of passing its connection's
// message rate and being dropped.
TEST(RoomLoadShedding, AClientThatAsksAgainAtOnceIsHeldBackNotDropped) {
  SeatsTaken house;
  ASSERT_TRUE(house.Ready());
  RoomTestClient& newcomer = house.newcomer;

  int asked = 0;
  auto ask = [&] {
    if (asked++ % 2 == 0) {
      newcomer->JoinRoom("r");
    } else {
      newcomer->CreateRoom("s", RoomOptions{});
    }
  };
  ask();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < until && !newcomer.disconnected) {
    newcomer.Client().Dispatch();
    if (newcomer.joinFailures == asked) ask();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(newcomer.disconnected) << DisconnectCauseName(newcomer.lastCause);
  EXPECT_FALSE(newcomer.joined);
  EXPECT_GE(newcomer.joinFailures, 1);
  // Each answer is held at least half a second.
  EXPECT_LE(asked, 7);
}

TEST(RoomLoadShedding, UpgradesPastTheConnectionBoundGet503WithRetryAfter) {
  RoomSettings settings;
  settings.maxConnections = 1;
  LoopbackRoomServer server(settings);
  RoomTestClient first;
  ASSERT_TRUE(ConnectAndWait(first, server.Port()));

  boost::asio::io_context io;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws(io);
  boost::beast::error_code ec;
  boost::beast::get_lowest_layer(ws).socket().connect({boost::asio::ip::make_address("127.0.0.1"), server.Port()},
                                                      ec);
  ASSERT_FALSE(ec) << ec.message();
  boost::beast::websocket::response_type response;
  ws.handshake(response, "127.0.0.1", "/rooms", ec);
  EXPECT_EQ(ec, boost::beast::websocket::error::upgrade_declined) << ec.message();
  EXPECT_EQ(response.result_int(), 503u);
  EXPECT_EQ(response[boost::beast::http::field::retry_after], "5");
  EXPECT_NE(response.body().find("room connections"), std::string::npos) << response.body();
  EXPECT_EQ(server.Metrics().busyRefusals.Value(), 1u);

  // The connection already in still gets its room.
  first->CreateRoom("r", RoomOptions{});
  ASSERT_TRUE(PumpUntil({&first}, [&] { return first.joined; }));
}

// An upgrade to /rooms on a plain socket, to see the HTTP answer itself.
boost::beast::websocket::response_type Upgrade(std::uint16_t port, boost::beast::error_code& ec) {
  boost::asio::io_context io;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws(io);
  boost::beast::websocket::response_type response;
  boost::beast::get_lowest_layer(ws).socket().connect({boost::asio::ip::make_address("127.0.0.1"), port}, ec);
  if (!ec) ws.handshake(response, "127.0.0.1", "/rooms", ec);
  return response;
}

// The rate bounds: the burst is let in, the next newcomer is turned away the
// same way as by the other bounds. The rates are so low that no token comes
// back during a test, however slow the machine.
TEST(RoomLoadShedding, NewcomersPastTheRateBoundsAreTurnedAway) {
  struct Case {
    const char* bound;
    double RoomSettings::*rate;
    double RoomSettings::*burst;
    bool refusedAtUpgrade;  // else at the join
    const char* why;        // in the 503 body
  };
  const Case cases[] = {
      {"joins", &RoomSettings::joinsPerSecond, &RoomSettings::joinsBurst, false, "joins come faster"},
      {"upgrades", &RoomSettings::upgradesPerSecond, &RoomSettings::upgradesBurst, true, "connections come faster"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    RoomSettings settings;
    settings.*c.rate = 0.001;
    settings.*c.burst = 2;
    LoopbackRoomServer server(settings);
    RoomTestClient first, second;
    ASSERT_TRUE(Enter(first, server.Port(), "r", /*create=*/true));
    ASSERT_TRUE(Enter(second, server.Port(), "r", /*create=*/false));

    if (c.refusedAtUpgrade) {
      boost::beast::error_code ec;
      auto response = Upgrade(server.Port(), ec);
      EXPECT_EQ(ec, boost::beast::websocket::error::upgrade_declined) << ec.message();
      EXPECT_EQ(response.result_int(), 503u);
      EXPECT_EQ(response[boost::beast::http::field::retry_after], "5");
      EXPECT_NE(response.body().find(c.why), std::string::npos) << response.body();
    } else {
      RoomTestClient newcomer;
      ASSERT_TRUE(ConnectAndWait(newcomer, server.Port()));
      newcomer->JoinRoom("r");
      EXPECT_TRUE(PumpUntil({&newcomer}, [&] { return newcomer.Saw("join failed ServerBusy"); }));
      EXPECT_FALSE(newcomer.joined);
    }
    EXPECT_EQ(server.Metrics().busyRefusals.Value(), 1u);

    // The room already in is served as before.
    first->SetRoomProperties({{"T", Value::Byte(2)}});
    ASSERT_TRUE(PumpUntil({&first, &second}, [&] { return !second.propertyLog.empty(); }));
    EXPECT_EQ(second.propertyLog.back(), "1:room.T=byte 2");
  }
}

// Runs `fn` with the whole process on the one core it is on now, so that the
// service's I/O threads, the clients and a spinning thread share it.
class OneCore {
 public:
  OneCore() {
    ::sched_getaffinity(0, sizeof all_, &all_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    ::sched_setaffinity(0, sizeof one, &one);
  }
  ~OneCore() { ::sched_setaffinity(0, sizeof all_, &all_); }

 private:
  cpu_set_t all_;
};

// Keeps every thread of `io` busy in short turns (so its probe still runs)
// while another thread on the same core competes for it, as a process
// sharing the server's core does. Ends once the turns under way are done.
class Saturation {
 public:
  explicit Saturation(boost::asio::io_context& io) : io_(io), rival_([this] { Spin(); }) {
    for (int i = 0; i < kTurns; ++i) Turn();
  }
  ~Saturation() {
    stop_ = true;
    rival_.join();
    while (ended_ < kTurns) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

 private:
  static constexpr int kTurns = 2;  // one per listener thread
  void Spin() {
    while (!stop_) {
    }
  }
  void Turn() {
    boost::asio::post(io_, [this] {
      auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
      while (std::chrono::steady_clock::now() < until) {
      }
      if (stop_) {
        ++ended_;
      } else {
        Turn();
      }
    });
  }
  boost::asio::io_context& io_;
  std::atomic<bool> stop_{false};
  std::atomic<int> ended_{0};
  std::thread rival_;
};

// Sharing its core and saturated, the server refuses joins (later, with
// ServerBusy) but still takes connections; once it is idle again, joins are
// taken again.
TEST(RoomsLoadShedding, ASaturatedSharedCoreRefusesJoinsButTakesConnections) {
  OneCore oneCore;
  RoomSettings settings;
  settings.maxLagMs = 0;  // the saturation signal alone
  LoopbackRoomServer server(settings);
  RoomTestClient first, newcomer;
  ASSERT_TRUE(Enter(first, server.Port(), "r", /*create=*/true));
  {
    Saturation saturation(server.Context());
    // The door closes within a few probes; joins until then may be taken.
    bool refused = false;
    for (int attempt = 0; attempt < 20 && !refused; ++attempt) {
      RoomTestClient probe;
      ASSERT_TRUE(ConnectAndWait(probe, server.Port())) << "connections are still taken";
      probe->JoinRoom("r");
      ASSERT_TRUE(PumpUntil(
          {&probe}, [&] { return probe.joined || probe.Saw("join failed ServerBusy"); }, std::chrono::seconds(30)));
      refused = !probe.joined;
    }
    EXPECT_TRUE(refused);
    EXPECT_GE(server.Metrics().busyRefusals.Value(), 1u);
  }
  // Idle again: the door opens after a second of quiet readings.
  ASSERT_TRUE(ConnectAndWait(newcomer, server.Port()));
  bool joined = false;
  for (int attempt = 0; attempt < 30 && !joined; ++attempt) {
    newcomer.events.clear();
    newcomer->JoinRoom("r");
    ASSERT_TRUE(PumpUntil(
        {&newcomer}, [&] { return newcomer.joined || newcomer.Saw("join failed ServerBusy"); },
        std::chrono::seconds(30)));
    joined = newcomer.joined;
  }
  EXPECT_TRUE(joined);
}

}  // namespace
}  // namespace server::rooms
