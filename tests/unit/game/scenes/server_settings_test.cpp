// One server address for the three clients: what is accepted, and where it goes.
#include "game/scenes/server_settings.h"

#include <gtest/gtest.h>

#include "game/backend/nc_settings.h"
#include "game/match/online_manager.h"

namespace quibbo {
namespace {

class ServerSettingsTest : public ::testing::Test {
 protected:
  // The settings are process-wide and outlive a test, so each test has to leave the defaults
  // behind.
  void TearDown() override {
    ResetNcSettings();
    OnlineManager::serviceSettings = {};
    ASSERT_TRUE(ServerSettings::Apply(ServerSettings::kDefaultUrl, "quibbo").Ok());
    // Apply writes the backend settings as well, so the reset has to come once more after it.
    ResetNcSettings();
  }
};

TEST_F(ServerSettingsTest, OneAddressPointsTheRoomServiceBackendAndConfiguration) {
  // The slash at the end is dropped from the kept address; host and port must reach both settings
  // objects, and the room service gets its own path.
  ASSERT_TRUE(ServerSettings::Apply("http://127.0.0.1:6123/", "party").Ok());
  EXPECT_EQ(ServerSettings::Url(), "http://127.0.0.1:6123");
  EXPECT_EQ(CurrentNcSettings().host, "127.0.0.1");
  EXPECT_EQ(CurrentNcSettings().port, 6123);
  EXPECT_EQ(CurrentNcSettings().appId, "party");
  EXPECT_EQ(OnlineManager::serviceSettings.host, "127.0.0.1");
  EXPECT_EQ(OnlineManager::serviceSettings.port, 6123);
  EXPECT_EQ(OnlineManager::serviceSettings.path, "/rooms");
}

TEST_F(ServerSettingsTest, RefusedAddressesChangeNothing) {
  // A good address comes first, with a host and port that no row below uses, so that even a partly
  // applied row would show.
  ASSERT_TRUE(ServerSettings::Apply("http://localhost:7000", "quibbo").Ok());
  struct Case {
    const char* url;
    const char* appId;
  };
  // 70000 is past the largest port, 65535; 50x5 begins like a number but is none; the last row has
  // a good address and is refused for its empty app id alone.
  for (const Case& c : {Case{"", "quibbo"}, Case{"127.0.0.1:5055", "quibbo"}, Case{"ws://127.0.0.1:5055", "quibbo"},
                        Case{"https://127.0.0.1:5055", "quibbo"}, Case{"http://127.0.0.1:0", "quibbo"},
                        Case{"http://127.0.0.1:70000", "quibbo"}, Case{"http://127.0.0.1:50x5", "quibbo"},
                        Case{"http://127.0.0.1:5055/base", "quibbo"}, Case{"http://:5055", "quibbo"},
                        Case{"http://127.0.0.1:5055", ""}}) {
    EXPECT_FALSE(ServerSettings::Apply(c.url, c.appId).Ok()) << c.url << " app id \"" << c.appId << "\"";
    EXPECT_EQ(ServerSettings::Url(), "http://localhost:7000") << c.url;
    EXPECT_EQ(CurrentNcSettings().port, 7000) << c.url;
    EXPECT_EQ(CurrentNcSettings().appId, "quibbo") << c.url;
    EXPECT_EQ(OnlineManager::serviceSettings.host, "localhost") << c.url;
  }
}

}  // namespace
}  // namespace quibbo
