// The inspection scene in this process with the real services, against a
// real quibbo-server on loopback: another player's doodles are judged by a
// moderator, a reject counts though the moderator reported the doodle before,
// and doodles too short to replay are passed over and deleted only once a
// day old.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_canvas.h"
#include "engine/world.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_doodle.h"
#include "game/backend/nc_settings.h"
#include "game/backend/nc_user.h"
#include "game/frame/game.h"
#include "game/layouts/service_prefabs.h"
#include "game/match/online_manager.h"
#include "game/scenes/scene_inspect.h"
#include "game/scenes/server_settings.h"
#include "game/scenes/service_objects.h"
#include "game/storage/kv_save_data.h"
#include "net/backend/iso_time.h"
#include "support/game_hosts.h"
#include "support/http_client.h"
#include "support/pump.h"
#include "support/run_program.h"
#include "support/sample_drawing.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace quibbo {
namespace {

using nlohmann::json;

using testing::FiveShortLines;

// Each test runs its own server and drives the scene in this process as the moderator, while the
// author exists only as HTTP requests. A test posts its doodles first, then calls LaunchModerator
// and then Visit. Verdicts go through the game's own client, and Stored reads them back over a
// separate connection, so the checks see what the server holds and not what the scene remembers.
class InspectSceneTest : public ::testing::Test {
 protected:
  // The order matters: the server must be running before its port can go into the settings, and
  // SignUpAuthor comes last because Http reads both that port and the current application id.
  void SetUp() override {
    KvSaveData::ResetForTesting();
    ResetNcSettings();
    NcClient::Reset();
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(ServerSettings::Apply("http://127.0.0.1:" + std::to_string(server.Port()), "quibbo").Ok());
    world = std::make_unique<engine::World>();
    RegisterServicePrefabs(*world);
    world->RegisterScene(SceneInspect::kSceneName, BuildSceneInspect);
    // A bare title with the canvas and the service objects is enough here: loading it gets the
    // moderator's account ready, and its name shows that the scene has gone back.
    world->RegisterScene("SceneTitle", [](engine::World& w) {
      engine::UiCanvas::Ensure(w);
      EnsureServiceObjects(w);
    });
    SignUpAuthor();
  }

  // The world goes first, so its objects are destroyed while the statics they may use are still
  // set.
  void TearDown() override {
    world.reset();
    // The clock set by a test holds references to that test's locals, so it is dropped before a
    // later test could call it.
    SceneInspect::clock = nullptr;
    NcClient::Reset();
    NCArtist::SetMyObj(nullptr);
    ResetNcSettings();
    OnlineManager::serviceSettings = {};
    Game::mode = Game::Mode::None;
    // Settings are shared by the whole process; without this a later test would inherit this
    // test's loopback port.
    ASSERT_TRUE(ServerSettings::Apply(ServerSettings::kDefaultUrl, "quibbo").Ok());
    KvSaveData::ResetForTesting();
  }

  // An empty token leaves the session header out, as signing up needs. Each call makes a new
  // client, so no session carries over from one request to the next.
  std::unique_ptr<testing::HttpClient> Http(const std::string& token) {
    auto http = std::make_unique<testing::HttpClient>(server.Port());
    http->SetHeader("X-Parse-Application-Id", CurrentNcSettings().appId);
    if (!token.empty()) http->SetHeader("X-Parse-Session-Token", token);
    return http;
  }

  // Another player, who drew the doodles: a user and its artist record, made over HTTP.
  void SignUpAuthor() {
    auto user = Http("")->Post("/parse/users", json{{"username", "author"}, {"password", "author-pw"}});
    ASSERT_EQ(user.status, 201) << user.body;
    authorToken = user.Json().value("sessionToken", "");
    auto artist = Http(authorToken)->Post("/parse/classes/Artist", json{{"nickName", "かきて"}, {"reported", 0}});
    ASSERT_EQ(artist.status, 201) << artist.body;
    authorId = artist.Json().value("objectId", "");
  }

  // All counters start at 0, so a test reads the effect of one verdict directly, such as likes 0 +
  // 1 = 1. `hot` decides the order in which the scene shows the doodles. A failed post is recorded
  // but does not stop the test.
  std::string Doodle(const std::string& title, int hot, const std::vector<std::int32_t>& words) {
    json body = {{"title", title},
                 {"artistName", "かきて"},
                 {"artistID", authorId},
                 {"inspect", 0},
                 {"hot", hot},
                 {"plays", 0},
                 {"likes", 0},
                 {"reports", 0},
                 {"reportRate", 0.001},
                 {"likeRate", 0.001},
                 {"artistObj", {{"__type", "Pointer"}, {"className", "Artist"}, {"objectId", authorId}}},
                 {"dataList", words}};
    auto reply = Http(authorToken)->Post("/parse/classes/Doodle", body);
    EXPECT_EQ(reply.status, 201) << reply.body;
    return reply.Json().value("objectId", "");
  }

  // Null stands for every status but 200, which is how a deleted doodle is recognised. Call
  // value() on the result only where the record must exist, because the json library throws for
  // null.
  json Stored(const std::string& className, const std::string& id) {
    auto reply = Http(authorToken)->Get("/parse/classes/" + className + "/" + id);
    return reply.status == 200 ? reply.Json() : json();
  }

  void Frame() { world->Tick(1.0 / 60); }
  // Waiting has to run frames: the world moves on only through Tick.
  bool RunUntil(const std::function<bool()>& done) {
    return testing::PumpUntil([&] { Frame(); }, done, 3000);
  }

  // The moderator's game: signed up, granted the role, its account ready.
  void LaunchModerator() {
    world->LoadScene("SceneTitle");
    // The grant below needs an account that exists on the server and its id in the save store, so
    // it waits for `ready` first.
    ASSERT_TRUE(RunUntil([] { return NCUser::I && NCUser::I->ready; }));
    // The role is granted by a second run of the server program on the running server's data
    // folder, not by a request.
    auto granted = testing::RunProgram(QUIBBO_SERVER_BIN, {"--grant-moderator", KvSaveData::GetString("ncid", ""),
                                                           "--data-dir", server.DataDir()});
    ASSERT_EQ(granted.exitCode, 0) << granted.err;
  }

  // Opens the scene and waits until it shows a doodle (or has gone back to the title).
  SceneInspect* Visit() {
    // Going back to the title also ends the wait, so the result can be null and callers check it
    // before use.
    world->LoadScene(SceneInspect::kSceneName);
    EXPECT_TRUE(RunUntil([&] {
      return (SceneInspect::I() && SceneInspect::I()->fetched()) || world->ActiveSceneName() == "SceneTitle";
    }));
    return SceneInspect::I();
  }

  std::string ShownTitle() const {
    SceneInspect* scene = SceneInspect::I();
    return scene && scene->doodle() ? scene->doodle()->GetString("title").value_or("") : "";
  }

  testing::TempDir dataDir;
  // Members are built in this order and destroyed in reverse, so the folder exists before its path
  // is taken and outlasts what is declared below it.
  testing::ScopedDataDir scopedDataDir{dataDir.Path()};
  testing::ScopedGameHosts hosts;
  testing::ServerProcess server;
  std::unique_ptr<engine::World> world;
  std::string authorToken;
  std::string authorId;
};

TEST_F(InspectSceneTest, VerdictsAreStoredAndCountedAndTheLastOneLeadsBackToTheTitle) {
  std::string liked = Doodle("ねこ", 30, FiveShortLines());
  std::string rejected = Doodle("いぬ", 20, FiveShortLines());
  std::string accepted = Doodle("うま", 10, FiveShortLines());
  LaunchModerator();
  // The moderator reported this one as a player before: the reject counts all the same.
  NCArtist::GetMyObj()->AddUnique("reportList", rejected);

  SceneInspect* scene = Visit();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(ShownTitle(), "ねこ") << "most popular first";
  // Here an argument of 2 is stored as inspect 4 with one like, and the 0 given to the last doodle
  // as inspect 2 with no like.
  scene->OnLike(2);
  // No frame runs between the verdict and this check: the scene moves on at once without waiting
  // for the server.
  EXPECT_EQ(ShownTitle(), "いぬ");
  scene->OnKick(1);
  EXPECT_EQ(ShownTitle(), "うま");
  scene->OnLike(0);
  EXPECT_TRUE(RunUntil([&] { return world->ActiveSceneName() == "SceneTitle"; })) << "after the last doodle";

  // Verdicts reach the server while frames run, so this polls for the last one given before the
  // other two are read.
  ASSERT_TRUE(RunUntil([&] { return Stored("Doodle", accepted).value("inspect", 0) == 2; }));
  json l = Stored("Doodle", liked), r = Stored("Doodle", rejected), a = Stored("Doodle", accepted);
  EXPECT_EQ(l.value("inspect", 0), 4);
  EXPECT_EQ(l.value("likes", 0), 1);
  EXPECT_EQ(r.value("inspect", 0), 1);
  EXPECT_EQ(r.value("reports", 0), 1) << "forced, though reported before";
  EXPECT_EQ(a.value("likes", 0), 0);
  for (const json& d : {l, r, a}) EXPECT_EQ(d.value("plays", 0), 1) << d.dump();
  // The author's record is written apart from the doodle, so it gets its own wait. One reject out
  // of three verdicts takes `reported` from 0 to 1.
  EXPECT_TRUE(RunUntil([&] { return Stored("Artist", authorId).value("reported", 0) == 1; }))
      << Stored("Artist", authorId).dump();
}

// The short doodle has the higher `hot` (40 against 10), so the scene meets it first and must step
// over it to index 1.
TEST_F(InspectSceneTest, ShortDoodlesArePassedOverAndDeletedOnlyOnceADayOld) {
  std::string shortOne = Doodle("みじかい", 40, {1003, 5});
  std::string good = Doodle("ながい", 10, FiveShortLines());
  // Ages are counted from the server's own creation time, so the test does not depend on how long
  // the set-up took.
  std::int64_t created = *net::backend::ParseIsoTime(Stored("Doodle", shortOne).value("createdAt", ""));
  LaunchModerator();

  struct Case {
    const char* what;
    std::int64_t age;
    bool kept;
  };
  // The two ages lie an hour either side of a day: 82,800,000 ms and 90,000,000 ms against
  // 86,400,000 ms. The kept case must run first, because the other one removes the doodle.
  const Case cases[] = {
      {"23 hours old: kept", 23LL * 3600 * 1000, true},
      {"25 hours old: deleted", 25LL * 3600 * 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the visit, since the scene decides about the short doodle while it looks for one
    // to show.
    SceneInspect::clock = [&] { return created + c.age; };
    SceneInspect* scene = Visit();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(ShownTitle(), "ながい") << "the short one is passed over";
    EXPECT_EQ(scene->index(), 1);
    if (c.kept) {
      // A deletion that must not happen cannot be waited for, so 30 frames give a wrong one time
      // to show.
      for (int i = 0; i < 30; ++i) Frame();
      EXPECT_FALSE(Stored("Doodle", shortOne).is_null());
    } else {
      EXPECT_TRUE(RunUntil([&] { return Stored("Doodle", shortOne).is_null(); }));
    }
    scene->OnSkip();  // no verdict: it stays for a later visit
    EXPECT_TRUE(RunUntil([&] { return world->ActiveSceneName() == "SceneTitle"; }));
  }
  // The default of -1 tells a missing field from a stored 0, so this proves that two skipped
  // visits left the doodle unjudged.
  EXPECT_EQ(Stored("Doodle", good).value("inspect", -1), 0);
}

}  // namespace
}  // namespace quibbo
