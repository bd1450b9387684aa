// The account's waits and failures on the real panels: the loading overlay and
// the backend error panel under the scene's Canvas, whose main button retries.
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "game/backend/nc_host.h"
#include "game/backend/panel_nc_host.h"
#include "game/layouts/service_prefabs.h"
#include "game/panels/loading_panel.h"
#include "game/panels/net_error_panel.h"
#include "game/storage/kv_save_data.h"
#include "records_fixture.h"

namespace quibbo::testing {
namespace {

// Runs the account's sign-up against PanelNcHost and finds the panels as components on the
// Canvas's direct children. SetUp lets the base prepare the world first, then installs the real
// host and registers the prefabs, all before the test calls Launch. The test stops the server,
// waits for the error panel and presses its button once the server is back.
class RecordsOnPanelsTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    NcHostSlot::Install(std::make_shared<PanelNcHost>());  // the real panels
    RegisterServicePrefabs(*world);
    canvas = &world->CreateObject("Canvas");
    canvas->DontDestroyOnLoad();
  }
  void TearDown() override {
    RecordsTest::TearDown();
    engine::AudioDevice::Get().Close();
  }

  template <class T>
  std::vector<T*> Open() const {
    std::vector<T*> found;
    for (engine::Object* child : canvas->Children()) {
      // A destroyed child can still be in the list, so it is skipped and does not count as open.
      if (T* panel = child->GetComponent<T>(); panel && !child->IsDestroyed()) found.push_back(panel);
    }
    return found;
  }

  engine::Object* canvas = nullptr;
};

TEST_F(RecordsOnPanelsTest, ASignUpWithTheServerDownWaitsInTheErrorPanelUntilItsButtonRetries) {
  server.Stop();
  NCUser& user = Launch(folders.File("device"));
  ASSERT_TRUE(FramesUntil([&] { return !Open<NetErrorPanel>().empty(); }));
  NetErrorPanel* panel = Open<NetErrorPanel>().front();
  EXPECT_EQ(panel->textHead->text, "サーバーアクセス");
  EXPECT_EQ(panel->textBody->text, "ゲームサーバーに接続できませんでした");
  EXPECT_EQ(Open<LoadingPanel>().size(), 1u) << "the account's loading panel stays up";

  ASSERT_TRUE(server.Restart());
  // The server has to be up again before the press, or the retry would fail as the first try did.
  panel->OnNext();
  ASSERT_TRUE(FramesUntil([&] { return user.ready; }));
  SomeFrames(2);
  EXPECT_TRUE(Open<NetErrorPanel>().empty());
  EXPECT_TRUE(Open<LoadingPanel>().empty());
  EXPECT_TRUE(KvSaveData::ContainsKey("artistID"));
}

}  // namespace
}  // namespace quibbo::testing
