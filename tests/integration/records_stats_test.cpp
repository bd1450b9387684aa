// The artist and doodle records against a real quibbo-server: what a doodle is
// stored with, its strokes read back, plays, likes and reports counted by
// another player's device with the rates derived from them, counters that
// several devices change, and saves and fetches while the server is down.
#include <gtest/gtest.h>

#include "game/backend/nc_artist.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_doodle.h"
#include "game/canvas/stroke_arrays.h"
#include "game/config/fb_remote_config.h"
#include "net/remote_config/remote_config_client.h"
#include "records_fixture.h"
#include "support/fault_proxy.h"
#include "support/log_capture.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

// Checks the records by changing them through NCDoodle and NCArtist, saving, and reading the
// stored JSON apart from the game's own objects. Several tests use two players: a launch with the
// folder "author" publishes a doodle, then one with "guesser" fetches and changes it. Changes stay
// on the local object until a save, and SaveAll runs the frames that bring the saves' callbacks.
// Word packs one entry of a drawing: tenths of a second from bit 20 up, x in the next ten bits, y
// in the lowest ten.
std::int32_t Word(std::uint32_t sec10, std::uint32_t x, std::uint32_t y) {
  return static_cast<std::int32_t>(sec10 << 20 | x << 10 | y);
}

// Five lines: two strokes, an undo, a clear and the end, the last after 204.8 s
// so that its stored word is negative.
std::vector<std::int32_t> FiveLines() {
  // x and y must stay below 1024, or they spill into the field above. 2100 shifted by 20 is
  // 2202009600, past the int32 limit of 2147483647, so together with x 1023 the last word becomes
  // -2091910144.
  return {Word(25, 1002, 49), Word(25, 499, 249), Word(27, 999, 0),  Word(27, 1003, 0),
          Word(30, 1002, 18), Word(30, 10, 20),   Word(31, 30, 40),  Word(32, 50, 60),
          Word(32, 1003, 0),  Word(40, 1004, 0),  Word(50, 1005, 0), Word(2100, 1023, 0)};
}

class RecordsStatsTest : public RecordsTest {
 protected:
  // Player "author" publishes a free drawing; returns its object id.
  std::string PublishAsAuthor(const std::vector<std::int32_t>& words) {
    LaunchReady(folders.File("author"));
    // Kept now, because after a launch as another player GetMyObj() returns that player's record.
    authorArtistID = NCArtist::GetMyObj()->ObjectId();
    bool saved = false;
    NCDoodle::CreateSaveOriginal("ねこ", {}, words, [&] { saved = true; });
    EXPECT_TRUE(FramesUntil([&] { return saved; }));
    // ASSERT macros need a void function, so a failed publication is reported by EXPECT and gives
    // an empty id.
    return NCDoodle::createdObject ? NCDoodle::createdObject->ObjectId() : "";
  }

  // The doodle and its author fetched as the game fetches them.
  NcObject FetchDoodle(const std::string& id) {
    // A new object with only the class and id, so the fields read from it afterwards came with the
    // fetch and not from the publishing launch.
    auto doodle = std::make_shared<net::backend::BackendObject>("Doodle", id);
    bool fetched = false;
    NCDoodle::LoadFetch(doodle, true, [&] { fetched = true; });
    EXPECT_TRUE(FramesUntil([&] { return fetched; }));
    return doodle;
  }

  // Starts every save before running a frame, so they are under way together. The count shows only
  // that each callback came: a refused or dropped save calls back too, so callers check the stored
  // record for the outcome.
  void SaveAll(const std::vector<std::function<void(std::function<void()>)>>& saves) {
    int done = 0;
    for (const auto& save : saves) save([&] { ++done; });
    EXPECT_TRUE(FramesUntil([&] { return done == static_cast<int>(saves.size()); }));
  }

  std::string authorArtistID;
};

TEST_F(RecordsStatsTest, AFreeDrawingIsStoredWithItsStrokesAndReadsBackAsLines) {
  const std::vector<std::int32_t> words = FiveLines();
  std::string id = PublishAsAuthor(words);
  ASSERT_FALSE(id.empty());
  EXPECT_TRUE(panels->loading.empty());

  json stored = Stored("Doodle", id);
  EXPECT_EQ(stored["dataList"], json(words)) << stored.dump();
  EXPECT_EQ(stored["title"], "ねこ");
  EXPECT_EQ(stored["theme"], "");
  EXPECT_EQ(stored["hot"], 5000);
  EXPECT_EQ(stored["inspect"], 0);
  EXPECT_EQ(stored["lang"], 0);
  EXPECT_EQ(stored["artistID"], authorArtistID);
  EXPECT_EQ(stored["artistObj"].value("objectId", ""), authorArtistID);
  EXPECT_DOUBLE_EQ(stored["ver"].get<double>(), NCDoodle::AppVersionNumber());
  for (const char* rate : {"correctRate", "reportRate", "likeRate", "bestRate"}) {
    // The type is checked apart from the value because an integer 0 in the JSON would also compare
    // equal to 0.0.
    EXPECT_TRUE(stored[rate].is_number_float()) << rate << " " << stored.dump();
    EXPECT_EQ(stored[rate].get<double>(), 0.0) << rate;
  }

  NcObject fetched = FetchDoodle(id);
  Drawing drawing = NCDoodle::GetDrawPointData(*fetched);
  // The twelve packed words come back grouped into five lines, the last of them holding only the
  // end word.
  ASSERT_EQ(drawing.size(), 5u);
  EXPECT_EQ(drawing, SplitFlatStrokes(words));
  EXPECT_EQ(drawing[4][0].sec10, 2100) << "the negative word keeps its time";
  EXPECT_EQ(NCArtist::GetNickName(*NCDoodle::GetArtist(fetched)), "") << "the author came with the fetch";
  // An empty nickname proves little by itself; a counter on the author's record shows that its
  // fields really arrived.
  EXPECT_TRUE(NCDoodle::GetArtist(fetched)->Has("artPlays"));
}

TEST_F(RecordsStatsTest, AnOnlineTurnsDoodleGetsItsStrokesWhenTheTurnEnds) {
  LaunchReady(folders.File("drawer"));
  bool created = false;
  // With no strokes given, the record is created first and has no dataList at all, not an empty
  // one. FinishSave adds it to the same object later.
  NCDoodle::CreateSave("ねこ", "おおきな", {}, std::nullopt, [&] { created = true; });
  ASSERT_TRUE(FramesUntil([&] { return created; }));
  ASSERT_TRUE(NCDoodle::createdObject);
  std::string id = NCDoodle::createdObject->ObjectId();
  json before = Stored("Doodle", id);
  EXPECT_EQ(before["title"], "おおきなねこ");
  EXPECT_FALSE(before.contains("dataList")) << before.dump();
  // The search text is the full title and then the plain word, each followed by a space.
  EXPECT_EQ(before["matchText"], "おおきなねこ ねこ ");

  bool finished = false;
  NCDoodle::FinishSave(NCDoodle::createdObject, FiveLines(), [&] { finished = true; });
  ASSERT_TRUE(FramesUntil([&] { return finished; }));
  EXPECT_EQ(Stored("Doodle", id)["dataList"], json(FiveLines()));
}

TEST_F(RecordsStatsTest, PlayLikeAndReportByAnotherPlayerReachTheServerWithTheirRates) {
  net::remote_config::Client config(
      {"http://127.0.0.1:" + std::to_string(server.Port()), folders.File("config"), std::chrono::seconds(3), {}});
  bool configured = false;
  config.Fetch(std::chrono::seconds(0), [&](net::remote_config::TaskState) { configured = true; });
  ASSERT_TRUE(FramesUntil([&] {
    // The callback of this local client arrives through its own Dispatch(), so the wait calls it
    // on each pass beside the world's frames.
    config.Dispatch();
    return configured;
  }));
  config.Activate();
  FbRemoteConfig::SetClient(&config);
  const int hotDelta = FbRemoteConfig::HotDelta();
  // A delta of 0 would let the later check of hot pass even if nothing had been added to it.
  EXPECT_GT(hotDelta, 0) << "the shipped configuration has a HotDelta";

  std::string id = PublishAsAuthor(FiveLines());
  LaunchReady(folders.File("guesser"));
  NcObject me = NCArtist::GetMyObj();
  NcObject doodle = FetchDoodle(id);
  NcObject author = NCDoodle::GetArtist(doodle);
  ASSERT_TRUE(author);

  // One correct play counts on three records: plays and corrects on the doodle, artPlays and
  // artCorrects on its author, plays and corrects on the guesser. That is why three saves follow.
  NCDoodle::Play(doodle, true);
  NCDoodle::Like(doodle, false);
  EXPECT_TRUE(NCDoodle::Report(doodle, 2, false));
  SaveAll({[&](auto done) { NCDoodle::Save(doodle, false, done); },
           [&](auto done) { NCArtist::Save(author, false, done); },
           [&](auto done) { NCArtist::Save(me, false, done); }});
  // The configuration client is a local of this test, so the global pointer to it is cleared once
  // the counting is done.
  FbRemoteConfig::SetClient(nullptr);
  EXPECT_EQ(panels->errorsShown, 0);

  json d = Stored("Doodle", id);
  for (const auto& [key, expected] : std::vector<std::pair<const char*, int>>{
           {"plays", 1}, {"corrects", 1}, {"likes", 1}, {"reports", 1}, {"reportNever", 1}, {"reportWrite", 0}}) {
    EXPECT_EQ(d[key], expected) << key << " " << d.dump();
  }
  // The play, the like and the report together raise hot by a single delta.
  EXPECT_EQ(d["hot"], 5000 + hotDelta);
  EXPECT_EQ(d["correctRate"], 1.0);
  EXPECT_EQ(d["likeRate"], 1.0);
  EXPECT_EQ(d["reportRate"], 1.0);
  // With the three rates at 1 this is 0.5 * 1 * 0.01 = 0.005. It is compared as a float because
  // 0.005 has no exact binary form.
  EXPECT_FLOAT_EQ(d["bestRate"].get<float>(), 0.5f * (1.0f + 1.0f - 1.0f) * 0.01f);

  json a = Stored("Artist", authorArtistID);
  for (const char* key : {"artPlays", "artCorrects", "artLiked", "reported", "reportedNever"}) {
    EXPECT_EQ(a[key], 1) << key << " " << a.dump();
  }
  EXPECT_EQ(a["artCorrectRate"], 1.0);
  EXPECT_EQ(a["reportedRate"], 1.0);
  EXPECT_EQ(a["plays"], 0) << "the author's own play count is untouched";

  json g = Stored("Artist", me->ObjectId());
  for (const char* key : {"plays", "corrects", "likes", "reports"}) EXPECT_EQ(g[key], 1) << key << " " << g.dump();
  // The lists start with the entry "0", and the doodle's id is appended after it.
  for (const char* list : {"playList", "likeList", "reportList"}) EXPECT_EQ(g[list], json({"0", id})) << list;
  EXPECT_EQ(g["correctRate"], 1.0);

  // A second like or report of the same doodle is refused on the device.
  NCDoodle::Like(doodle, false);
  EXPECT_FALSE(NCDoodle::Report(doodle, 1, false));
  // Like returns nothing to check, so the lack of pending changes shows that neither refused call
  // touched the record.
  EXPECT_FALSE(doodle->HasPendingChanges()) << doodle->PendingBody().dump();
}

TEST_F(RecordsStatsTest, TheOwnersSavesKeepOtherDevicesCountsAndTheNameHistory) {
  LaunchReady(folders.File("owner"));
  NcObject owner = NCArtist::GetMyObj();
  NCArtist::SetMyNickName("たろう");
  SaveAll({[&](auto done) { NCArtist::Save(owner, true, done); }});

  // Meanwhile other devices count two plays of the owner's doodles, one each.
  for (int i = 0; i < 2; ++i) {
    // Sent as an increment of one per request, so the server adds to the count it holds and two
    // requests make 2.
    auto counted = ObserverPut("Artist", owner->ObjectId(), {{"artPlays", {{"__op", "Increment"}, {"amount", 1}}}});
    ASSERT_EQ(counted.status, 200) << counted.body;
  }

  // The owner, still holding artPlays 0, renames and draws; the other device's count stays.
  NCArtist::SetMyNickName("はなこ");
  NCArtist::IncDraws(*owner);
  SaveAll({[&](auto done) { NCArtist::Save(owner, true, done); }});

  json stored = Stored("Artist", owner->ObjectId());
  EXPECT_EQ(stored["nickName"], "はなこ");
  // The newest name comes first and each name is followed by a comma; the empty name from before
  // the first rename leaves no entry.
  EXPECT_EQ(stored["nickNameHistory"], "はなこ,たろう,");
  EXPECT_EQ(stored["draws"], 1);
  // A save that wrote back the owner's whole local record would put the stale 0 here.
  EXPECT_EQ(stored["artPlays"], 2) << stored.dump();
  EXPECT_EQ(stored["reportedRate"], 0.0);
}

TEST_F(RecordsStatsTest, WithTheServerDownASaveWithRepeatWaitsInThePanelAndOneWithoutIsDropped) {
  std::string id = PublishAsAuthor(FiveLines());
  NcObject me = NCArtist::GetMyObj();
  server.Stop();

  NCArtist::SetMyNickName("たろう");
  bool saved = false;
  NCArtist::Save(me, true, [&] { saved = true; });
  ASSERT_TRUE(FramesUntil([&] { return !panels->errors.empty(); }));
  // The callback is held back while the error panel is open; it runs only after a retry has
  // succeeded.
  EXPECT_FALSE(saved);
  EXPECT_TRUE(panels->loading.empty()) << "the loading panel goes when the save ends, failed or not";
  ASSERT_TRUE(server.Restart());
  ASSERT_TRUE(panels->PressRetry());
  ASSERT_TRUE(FramesUntil([&] { return saved; }));
  EXPECT_EQ(Stored("Artist", me->ObjectId())["nickName"], "たろう");

  server.Stop();
  NcObject doodle = NCDoodle::createdObject;
  NCExtension::SetString(*doodle, "title", "いぬ");
  bool dropped = false;
  // Without repeat the callback comes even though the save failed, so the game goes on and the new
  // title never reaches the server.
  NCDoodle::Save(doodle, false, [&] { dropped = true; });
  ASSERT_TRUE(FramesUntil([&] { return dropped; }));
  EXPECT_TRUE(panels->errors.empty()) << "no panel for a save without repeat";
  EXPECT_TRUE(panels->loading.empty());
  ASSERT_TRUE(server.Restart());
  // Gives a late resend the time to arrive before the title is read; without these frames the
  // check could pass too early.
  SomeFrames();
  EXPECT_EQ(Stored("Doodle", id)["title"], "ねこ") << "the game does not try it again";

  // A fetch waits in the panel until the server answers.
  server.Stop();
  auto again = std::make_shared<net::backend::BackendObject>("Doodle", id);
  bool fetched = false;
  NCDoodle::LoadFetch(again, false, [&] { fetched = true; });
  ASSERT_TRUE(FramesUntil([&] { return !panels->errors.empty(); }));
  ASSERT_TRUE(server.Restart());
  ASSERT_TRUE(panels->PressRetry());
  ASSERT_TRUE(FramesUntil([&] { return fetched; }));
  EXPECT_EQ(NCExtension::GetString(*again, "title"), "ねこ");
}

// Another player's counters may go up only by one per request: a count whose
// save failed on the way is sent again as its own +1, never summed with the
// count made after it, and the saves after it still go through.
TEST_F(RecordsStatsTest, ACountWhoseSaveFailedGoesAgainAsItselfWithTheNextSave) {
  std::string id = PublishAsAuthor(FiveLines());
  FaultProxy proxy(server.Port());
  // Set after the publication and before the launch, so the author's requests go straight to the
  // server and the guesser's go through the proxy.
  UseBackendPort(proxy.Port());
  LaunchReady(folders.File("guesser"));
  NcObject doodle = FetchDoodle(id);
  NcObject author = NCDoodle::GetArtist(doodle);
  ASSERT_TRUE(author);
  auto saveBoth = [&] {
    SaveAll({[&](auto done) { NCDoodle::Save(doodle, false, done); },
             [&](auto done) { NCArtist::Save(author, false, done); }});
  };

  struct Step {
    const char* what;
    int faults;  // requests the proxy answers with a server error
    int plays;   // stored afterwards
  };
  // The stored plays go 0, 2, 3: both saves of the first step fail, the second step sends the held
  // +1 and its own +1 as separate requests, and the third adds one more.
  for (Step step : {Step{"the first play fails to save", 2, 0}, Step{"the second play goes with the first", 0, 2},
                    Step{"a third play after that", 0, 3}}) {
    SCOPED_TRACE(step.what);
    if (step.faults > 0) {
      // Two faults cover one save of the doodle and one of the author, so both records miss the
      // first play.
      proxy.FailNext("/parse/classes/", step.faults, 500, R"({"code":1,"error":"internal server error"})");
    }
    NCDoodle::Play(doodle, true);
    saveBoth();
    EXPECT_EQ(Stored("Doodle", id)["plays"], step.plays);
    EXPECT_EQ(Stored("Doodle", id)["corrects"], step.plays);
    EXPECT_EQ(Stored("Artist", authorArtistID)["artPlays"], step.plays);
    EXPECT_EQ(Stored("Artist", authorArtistID)["artCorrects"], step.plays);
  }
  EXPECT_FALSE(doodle->HasPendingChanges()) << doodle->PendingBody().dump();
  EXPECT_FALSE(author->HasPendingChanges()) << author->PendingBody().dump();
  EXPECT_EQ(panels->errorsShown, 0) << "statistics saves open no panel";
}

// A change the server refuses is refused again every time it is sent: it is
// reported and dropped, its counts are taken back on the device, and it does
// not hold up the changes made after it.
TEST_F(RecordsStatsTest, AChangeTheServerRefusesIsDroppedAndHoldsNothingUp) {
  std::string id = PublishAsAuthor(FiveLines());
  LaunchReady(folders.File("guesser"));
  NcObject doodle = FetchDoodle(id);
  // Must exist before the save, since the refusal is logged while SaveAll runs the frames.
  LogCapture log;
  // Only the author may retitle a doodle; the play in the same save goes with it.
  NCExtension::SetString(*doodle, "title", "いぬ");
  NCDoodle::Play(doodle, false);
  SaveAll({[&](auto done) { NCDoodle::Save(doodle, false, done); }});
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "refused")) << "the drop is reported";
  EXPECT_EQ(NCExtension::GetInt(*doodle, "plays"), 0) << "the refused play is taken back on the device";
  EXPECT_FALSE(doodle->HasPendingChanges()) << doodle->PendingBody().dump();

  NCDoodle::Play(doodle, true);
  EXPECT_TRUE(NCDoodle::Report(doodle, 1, false));
  SaveAll({[&](auto done) { NCDoodle::Save(doodle, false, done); }});
  json stored = Stored("Doodle", id);
  EXPECT_EQ(stored["title"], "ねこ");
  // Had the refused play been kept and sent again, this would be 2.
  EXPECT_EQ(stored["plays"], 1) << stored.dump();
  EXPECT_EQ(stored["corrects"], 1);
  EXPECT_EQ(stored["reports"], 1);
  EXPECT_EQ(stored["reportRate"], 1.0);
}

// Reading a missing rate is not a pure read: GetFloat puts 0.001 into the record as a pending
// change, and the next save sends it.
TEST_F(RecordsStatsTest, GetFloatCreatesAMissingRateThatTheNextSaveStores) {
  LaunchReady(folders.File("device"));
  NcObject me = NCArtist::GetMyObj();
  me->DeleteField("correctRate");
  // Saves through the client directly; the lambda drops the result it is handed, because SaveAll's
  // callback takes no argument.
  SaveAll({[&](auto done) { NcClient::Get().Save(me, [done](const auto&) { done(); }); }});
  // Read into a second object, so the field's absence is the server's answer and not just the
  // local deletion on me.
  auto fresh = std::make_shared<net::backend::BackendObject>("Artist", me->ObjectId());
  SaveAll({[&](auto done) { NCArtist::LoadFetch(fresh, false, done); }});
  ASSERT_FALSE(fresh->Has("correctRate")) << "the record really lacks the rate";

  EXPECT_EQ(NCExtension::GetFloat(*fresh, "correctRate"), 0.001f);
  SaveAll({[&](auto done) { NcClient::Get().Save(fresh, [done](const auto&) { done(); }); }});
  json stored = Stored("Artist", me->ObjectId());
  EXPECT_TRUE(stored["correctRate"].is_number_float()) << stored.dump();
  // The stored number is the decimal 0.001. The float 0.001f widened to double is about
  // 0.00100000005, too far off for this comparison.
  EXPECT_DOUBLE_EQ(stored["correctRate"].get<double>(), 0.001);
}

}  // namespace
}  // namespace quibbo::testing
