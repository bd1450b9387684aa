// The drawer's records against a real quibbo-server: the online turn's doodle
// record made at the start and its id published, a finish refused below five
// lines and accepted at five with the flattened lines stored and the drawing
// counted once, time-up with three lines saving the record without strokes,
// and a named free drawing published (also after its time is up).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/device.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_doodle.h"
#include "game/canvas/save_image.h"
#include "game/match/turn_state.h"
#include "game/storage/kv_save_data.h"
#include "records_fixture.h"
#include "support/draw_turn_scene.h"
#include "support/recording_match_host.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;
using Words = std::vector<std::int32_t>;

// Plays a drawing turn in a scene and compares what the drawer published with what the server
// stored. Enter launches an account, sets the theme and builds the scene; Strokes then draws
// lines, and the tests press the buttons or move the clock. Uploads finish some frames later, so
// Waited keeps the scene running until a condition holds, and stored records are read only after
// that. Theme, adjectives and the created doodle live in static state shared between turns.
class DrawUploadsTest : public RecordsTest {
 protected:
  // The scene was built on `world`, so it goes before the base class tears down. Resetting
  // TurnState keeps this theme and its adjectives out of the next test.
  void TearDown() override {
    scene.reset();
    TurnState::Reset();
    RecordsTest::TearDown();
  }

  // A ready account, then the drawing turn in `mode`.
  void Enter(Game::Mode mode, const std::string& player = "drawer") {
    LaunchReady(folders.File(player));
    artistID = NCArtist::GetMyObj()->ObjectId();
    // Set before the scene is entered, because its message and theme texts are made from these
    // words.
    TurnState::currentTheme = "ねこ";
    TurnState::adjects = {"ふわふわの", "", ""};
    scene = std::make_unique<DrawTurnScene>(mode, *world);
    scene->Enter();
  }
  void Strokes(int n) {
    // Each stroke starts 0.07 below the one before, so ten reach from 0.1 to 0.73. A later call
    // starts again at the top.
    for (int i = 0; i < n; ++i) scene->Stroke(scene->At(0.1f, 0.1f + 0.07f * static_cast<float>(i)), 3);
  }
  // What the drawer published, flattened as the stored doodle holds it.
  json PublishedFlat() {
    // Joins the lines in the order they were published, the closing Terminate line included.
    json flat = json::array();
    for (const Words& line : scene->Published()) {
      for (std::int32_t w : line) flat.push_back(w);
    }
    return flat;
  }
  Finish LocalFinish() { return PlayerProperty::GetFinish(scene->Pun().LocalPlayer()); }
  // Runs a scene frame before each check; without it the scene would stand still while waiting.
  bool Waited(const std::function<bool()>& done) {
    return FramesUntil([&] {
      scene->Frame();
      return done();
    });
  }

  ScopedMatchHost host;
  std::unique_ptr<DrawTurnScene> scene;
  std::string artistID;
};

TEST_F(DrawUploadsTest, OnlineFinishNeedsFiveLinesAndStoresThem) {
  Enter(Game::Mode::Online);
  // The record is created on the server during the first frames, so its id can be read only after
  // this wait.
  ASSERT_TRUE(Waited([] { return NCDoodle::createdObject != nullptr; }));
  const std::string id = NCDoodle::createdObject->ObjectId();
  EXPECT_EQ(PlayerProperty::GetDoodleID(scene->Pun().LocalPlayer()), id);
  EXPECT_EQ(scene->Manager().panel().textMessage->text, "ふわふわの ねこ\nをかいてね！\nみんなわかるかな？");
  EXPECT_EQ(scene->Manager().panel().textTheme->text, "ふわふわの ねこ");
  scene->Manager().OnMessage();

  Strokes(2);
  scene->Manager().OnUndo();
  scene->Manager().OnClear();
  // Two strokes, one undo and one clear make 4 published lines, one short of the five needed. The
  // single stroke below makes it 5.
  scene->Manager().OnFinish();
  EXPECT_FALSE(scene->Manager().drawFinished()) << "4 lines (undo and clear count) are refused";
  EXPECT_TRUE(scene->play->nextTurnCalls.empty());

  Strokes(1);
  scene->Manager().OnFinish();
  EXPECT_TRUE(scene->Manager().drawFinished());
  ASSERT_EQ(scene->play->nextTurnCalls.size(), 1u);
  EXPECT_EQ(scene->play->nextTurnCalls[0], std::make_pair(std::string("できあがり！"), false));
  ASSERT_EQ(scene->Published().size(), 6u) << "5 lines and the Terminate line";
  EXPECT_EQ(DecodeLine(scene->Published()[5]).front().Code(), CodeX::Terminate);
  ASSERT_TRUE(Waited([&] { return LocalFinish() == Finish::Finish; })) << "set once the upload is done";

  scene->Manager().OnFinish();
  EXPECT_EQ(scene->Published().size(), 6u) << "a second finish sends nothing";
  bool saved = false;
  // Asks for the upload again after the finish has already done it; `draws` below must still be 1.
  scene->Manager().UploadDoodleArtist([&] { saved = true; });
  ASSERT_TRUE(Waited([&] { return saved; }));

  json doodle = Stored("Doodle", id);
  EXPECT_EQ(doodle["dataList"], PublishedFlat());
  // The stored title joins adjective and theme without the space that the panel shows between
  // them.
  EXPECT_EQ(doodle["title"], "ふわふわのねこ");
  EXPECT_EQ(Stored("Artist", artistID)["draws"], 1) << "counted once";
  EXPECT_EQ(KvSaveData::GetInt("SaveID", 0), 1);
  EXPECT_TRUE(std::filesystem::exists(SaveImage::ImagePath(1))) << "the canvas was exported";
}

TEST_F(DrawUploadsTest, OnlineTimeUpWithThreeLinesSavesNoStrokes) {
  Enter(Game::Mode::Online);
  ASSERT_TRUE(Waited([] { return NCDoodle::createdObject != nullptr; }));
  const std::string id = NCDoodle::createdObject->ObjectId();
  scene->Manager().OnMessage();
  Strokes(3);
  // Moves the clock past the end of the turn; the frames run by the wait below then notice it.
  scene->play->clock = 61;
  // Three strokes and the Terminate line.
  ASSERT_TRUE(Waited([&] { return scene->Published().size() == 4u; }));
  ASSERT_EQ(scene->play->nextTurnCalls.size(), 1u);
  EXPECT_EQ(scene->play->nextTurnCalls[0], std::make_pair(std::string("できあがり...？"), true));
  EXPECT_EQ(DecodeLine(scene->Published()[3]).front().Code(), CodeX::Terminate) << "sent although too short";
  // The default of 0 covers a record that has no `draws` yet, so the wait can go on.
  ASSERT_TRUE(Waited([&] { return Stored("Artist", artistID).value("draws", 0) == 1; }));
  // Gives a late upload the chance to arrive; otherwise the missing dataList could just mean that
  // it was read too early.
  SomeFrames();
  json doodle = Stored("Doodle", id);
  EXPECT_FALSE(doodle.contains("dataList")) << doodle.dump();
  EXPECT_EQ(KvSaveData::GetInt("SaveID", 0), 1) << "the image is exported all the same";
}

TEST_F(DrawUploadsTest, FreeDrawingIsPublishedWithItsName) {
  for (bool timeUpFirst : {false, true}) {
    SCOPED_TRACE(timeUpFirst ? "after time-up" : "in time");
    // Each pass uses its own player file, so `draws` starts afresh and must be 1 both times.
    Enter(Game::Mode::FreeDraw, timeUpFirst ? "late" : "prompt");
    scene->Manager().OnMessage();
    Strokes(10);
    if (timeUpFirst) {
      scene->play->clock = 61;
      scene->Frame();
      ASSERT_TRUE(scene->Manager().drawFinished());
      scene->Manager().OnMessage();
    }
    // The name is typed after the strokes and, in the second pass, after the time is up, so it
    // must still be accepted then.
    scene->Manager().panel().inputTheme->SetText("ねこ");
    scene->Manager().OnFinishSolo();
    // One call in both passes: running out of time and then finishing must not report the turn
    // twice.
    ASSERT_EQ(scene->play->nextTurnCalls.size(), 1u);
    EXPECT_EQ(scene->play->nextTurnCalls[0], std::make_pair(std::string("できあがり！"), true));
    ASSERT_TRUE(Waited([&] { return LocalFinish() == Finish::Finish; }));
    ASSERT_NE(NCDoodle::createdObject, nullptr);
    json doodle = Stored("Doodle", NCDoodle::createdObject->ObjectId());
    EXPECT_EQ(doodle["title"], "ねこ");
    EXPECT_EQ(doodle["dataList"], PublishedFlat()) << "10 lines and the Terminate line";
    EXPECT_EQ(scene->Published().size(), 11u);
    EXPECT_EQ(Stored("Artist", artistID)["draws"], 1);
    // Ends this scene before the next pass launches another account.
    scene.reset();
  }
}

}  // namespace
}  // namespace quibbo::testing
