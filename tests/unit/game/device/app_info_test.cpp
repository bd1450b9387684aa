/*
 * Checks the store addresses AppInfo builds from its settings and the device platform, and that
 * opening one goes through DesktopOpener. Settings, platform and the opener's history are shared
 * by the whole process, so the fixture restores them after each test. Launching is switched off,
 * so a request is recorded in the history without starting a browser.
 */
#include "game/device/app_info.h"

#include <gtest/gtest.h>

#include "engine/device.h"
#include "game/device/desktop_opener.h"

namespace quibbo {
namespace {

class AppInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopOpener::SetLaunching(false);
    DesktopOpener::ClearHistory();
  }
  void TearDown() override {
    engine::Device().platform = engine::Platform::Desktop;
    // Settings() returns a reference to the shared object, so assigning a fresh value undoes
    // whatever IDs and hosts a test put in.
    AppInfo::Settings() = AppInfoSettings{};
    DesktopOpener::ClearHistory();
  }
};

TEST_F(AppInfoTest, StoreUrlPerPlatform) {
  AppInfo::Settings().AppStoreID = "123456789";
  AppInfo::Settings().GooglePlayID = "jp.example.game";
  struct Case {
    engine::Platform platform;
    const char* url;
  } cases[] = {
      {engine::Platform::IPhone, "https://apps.apple.com/app/id123456789"},
      {engine::Platform::Android, "https://play.google.com/store/apps/details?id=jp.example.game"},
      {engine::Platform::Desktop, "https://play.google.com/store/apps/details?id=jp.example.game"},
  };
  // Desktop has no store of its own and is expected to get the Google Play address.
  for (const Case& c : cases) {
    engine::Device().platform = c.platform;
    EXPECT_EQ(AppInfo::GetStoreURL(), c.url) << static_cast<int>(c.platform);
  }
  EXPECT_EQ(AppInfo::GetMarketURL(), "market://details?id=jp.example.game");
}

TEST_F(AppInfoTest, HostsAreSettingsAndIdsCannotBendTheAddress) {
  AppInfo::Settings().googlePlayHost = "store.example";
  // Unescaped, the & would begin a second query parameter and the # would cut the rest off as a
  // fragment. They must come out as %26 and %23, and the = as %3D.
  AppInfo::Settings().GooglePlayID = "a.b&id=evil#x";
  EXPECT_EQ(AppInfo::GetStoreURL(), "https://store.example/store/apps/details?id=a.b%26id%3Devil%23x");
  engine::Device().platform = engine::Platform::IPhone;
  // Here the ID is part of the path, so each slash must become %2F or the ".." would lead to
  // another page.
  AppInfo::Settings().AppStoreID = "1/../x";
  EXPECT_EQ(AppInfo::GetStoreURL(), "https://apps.apple.com/app/id1%2F..%2Fx");
}

TEST_F(AppInfoTest, OpenStoreUrlHandsTheAddressToTheDesktop) {
  AppInfo::OpenStoreURL(false);
  ASSERT_EQ(DesktopOpener::History().size(), 1u);
  EXPECT_EQ(DesktopOpener::History()[0].kind, DesktopOpener::Request::Kind::Url);
  EXPECT_EQ(DesktopOpener::History()[0].target, AppInfo::GetStoreURL());
}

}  // namespace
}  // namespace quibbo
