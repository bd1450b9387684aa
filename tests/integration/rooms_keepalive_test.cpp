// The room connection's time-outs against a real server: a client that asks
// for no time-out gets the server's shortest and keeps it by pinging often
// enough; a client whose game stops dispatching stays connected for its
// background keep-alive only, then the server lets it go; a server that stops
// answering is given up by the client.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "support/room_test_client.h"
#include "support/server_process.h"

namespace quibbo {
namespace {

using net::rooms::ClientSettings;
using net::rooms::DisconnectCause;
using testing::PumpUntil;
using testing::RoomTestClient;

class RoomsKeepAliveTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()); }

  ClientSettings Settings(std::uint32_t disconnectTimeoutMs, std::optional<std::uint32_t> keepAliveMs) const {
    ClientSettings settings;
    settings.port = server.Port();
    settings.appVersion = "test";
    settings.disconnectTimeoutMs = disconnectTimeoutMs;
    settings.backgroundKeepAliveMs = keepAliveMs;
    return settings;  // pings at the interval the server suggests
  }

  // Dispatches for `seconds` of wall time; false as soon as the client is disconnected.
  static bool StaysConnected(RoomTestClient& c, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      c->Dispatch();
      if (c.disconnected) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  testing::ServerProcess server;
};

TEST_F(RoomsKeepAliveTest, NoTimeOutAskedGetsTheShortestAndTheClientKeepsIt) {
  RoomTestClient c;
  ASSERT_TRUE(c->Connect(Settings(0, std::nullopt), "1.0.0"));
  ASSERT_TRUE(PumpUntil({&c}, [&] { return c.connected; }));
  // The server's shortest silence is half a second and it suggests pings every second.
  EXPECT_TRUE(StaysConnected(c, 2.0)) << static_cast<int>(c.lastCause);
}

TEST_F(RoomsKeepAliveTest, AGameThatStopsDispatchingIsKeptOnlyForItsKeepAlive) {
  struct Case {
    std::optional<std::uint32_t> keepAliveMs;
    bool kept;
  };
  for (Case k : {Case{300, false}, Case{std::nullopt, true}, Case{10000, true}}) {
    SCOPED_TRACE(k.keepAliveMs ? std::to_string(*k.keepAliveMs) + " ms" : "no bound");
    RoomTestClient c;
    ASSERT_TRUE(c->Connect(Settings(1000, k.keepAliveMs), "1.0.0"));
    ASSERT_TRUE(PumpUntil({&c}, [&] { return c.connected; }));
    // The game's thread does not run (in the background) for longer than the time-out.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    bool kept = StaysConnected(c, 0.5);
    EXPECT_EQ(kept, k.kept);
    if (!kept) {
      EXPECT_EQ(c.lastCause, DisconnectCause::ClientTimeout) << "the server let it go";
    }
  }
}

TEST_F(RoomsKeepAliveTest, AServerThatStopsAnsweringIsGivenUp) {
  RoomTestClient c;
  ASSERT_TRUE(c->Connect(Settings(1000, std::nullopt), "1.0.0"));
  ASSERT_TRUE(PumpUntil({&c}, [&] { return c.connected; }));
  ASSERT_EQ(::kill(server.Pid(), SIGSTOP), 0);
  bool gaveUp = PumpUntil({&c}, [&] { return c.disconnected; });
  ::kill(server.Pid(), SIGCONT);
  ASSERT_TRUE(gaveUp);
  EXPECT_EQ(c.lastCause, DisconnectCause::ServerTimeout);
}

}  // namespace
}  // namespace quibbo
