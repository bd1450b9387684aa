// The guessing panel in a room on a real quibbo-server, with the drawer and
// the other guessers as peers on their own connections: points by place with
// two, three and four players and in the final round; the doodle and its
// author loaded for the drawer's name, the drawer's "done", and the play
// counted on the backend; one report and one like per doodle; a recorded
// doodle replayed once its record is in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/backend/nc_artist.h"
#include "game/backend/nc_doodle.h"
#include "game/config/fb_remote_config.h"
#include "game/drawing/draw_tracer.h"
#include "game/match/chat_bubble.h"
#include "net/remote_config/remote_config_client.h"
#include "records_fixture.h"
#include "support/config_fixture.h"
#include "support/match_peer.h"
#include "support/quiz_turn_scene.h"
#include "support/recording_match_host.h"

namespace quibbo::testing {
namespace {

using net::rooms::Value;
using nlohmann::json;

std::int32_t Word(std::uint32_t sec10, std::uint32_t x, std::uint32_t y) {
  return static_cast<std::int32_t>(sec10 << 20 | x << 10 | y);
}

// Two strokes and the end.
const std::vector<std::int32_t> kDrawing = {Word(2, 1002, 17), Word(2, 100, 100), Word(3, 300, 300),
                                            Word(4, 1003, 0),  Word(6, 1002, 33), Word(6, 500, 500),
                                            Word(7, 700, 400), Word(8, 1003, 0),  Word(9, 1023, 0)};
const std::array<std::string, 4> kAnswers = {"ふわふわのねこ", "ふわふわのいぬ", "しかくいねこ", "うさぎ"};
// The shipped configuration's step: the server lets other players raise "hot" only by it.
constexpr int kHotDelta = 10;

class QuizTurnTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    SeedActiveValues(configDir.Path(), {{"TimeLimit", net::remote_config::ConfigValue::Integer(60)},
                                        {"PunTimeout", net::remote_config::ConfigValue::Integer(3)},
                                        {"HotDelta", net::remote_config::ConfigValue::Integer(kHotDelta)}});
    config = std::make_unique<net::remote_config::Client>(
        net::remote_config::Client::Options{"http://127.0.0.1:9", configDir.Path(), std::chrono::seconds(5), {}});
    FbRemoteConfig::SetClient(config.get());
    scene = std::make_unique<QuizTurnScene>(*world);
  }
  void TearDown() override {
    if (OnlineManager* online = OnlineManager::I()) online->Disconnect();
    peers.clear();
    scene.reset();
    RecordsTest::TearDown();
    FbRemoteConfig::SetClient(nullptr);
  }

  // The drawer's account publishes the turn's doodle (its name saved first); returns its id.
  std::string PublishAsDrawer() {
    LaunchReady(folders.File("drawer"));
    NCArtist::SetMyNickName("えかきさん");
    bool saved = false;
    NCArtist::Save(NCArtist::GetMyObj(), true, [&] { saved = true; });
    EXPECT_TRUE(FramesUntil([&] { return saved; }));
    drawerArtistID = NCArtist::GetMyObj()->ObjectId();
    NCDoodle::createdObject = nullptr;
    saved = false;
    NCDoodle::CreateSave("ねこ", "ふわふわの", {}, kDrawing, [&] { saved = true; });
    EXPECT_TRUE(FramesUntil([&] { return saved; }));
    return NCDoodle::createdObject ? NCDoodle::createdObject->ObjectId() : "";
  }

  bool Pump(const std::function<bool()>& done) {
    std::vector<MatchPeer*> all;
    for (auto& p : peers) all.push_back(p.get());
    return PumpPeers(all, done, world.get(), std::chrono::seconds(8));
  }
  MatchPeer& Peer() {
    peers.push_back(std::make_unique<MatchPeer>());
    MatchPeer& peer = *peers.back();
    EXPECT_TRUE(peer.ConnectTo(server.Port()));
    EXPECT_TRUE(Pump([&] { return peer.Saw("connected"); }));
    return peer;
  }
  // The first player makes the room as the game does and becomes its master.
  MatchPeer& Master() {
    MatchPeer& master = Peer();
    EXPECT_TRUE(master.pun.Client().CreateRoom("room0", RoomProperty::CreateRoomOptions("room0")));
    EXPECT_TRUE(Pump([&] { return master.InRoom(); }));
    RoomProperty::SetNextTurn(master.pun);
    return master;
  }
  MatchPeer& Guesser() {
    MatchPeer& peer = Peer();
    EXPECT_TRUE(peer.pun.Client().JoinRandomRoom());
    EXPECT_TRUE(Pump([&] { return peer.InRoom(); }));
    return peer;
  }
  // This device joins the room through the connection manager, which loads the panel's scene.
  void DeviceJoins() {
    scene->ConnectOnline(server.Port());
    ASSERT_TRUE(Pump([&] { return scene->Pun().InRoom() && scene->play != nullptr; }));
    ASSERT_TRUE(Pump([&] { return EveryoneSees(scene->Pun().CurrentRoom()->PlayerCount()); }));
  }
  bool EveryoneSees(int players) {
    for (auto& p : peers) {
      if (p->InRoom() && p->Room().PlayerCount() != players) return false;
    }
    return scene->Pun().CurrentRoom()->PlayerCount() == players;
  }
  int DeviceActor() { return scene->Pun().Client().LocalActorNumber(); }

  // The master sets a turn up for `drawer` (0 with a recorded doodle), its clock
  // already two seconds in; the device reads it and shows the panel.
  void StartTurn(MatchPeer& master, int drawer, const std::string& traceDoodleID = "") {
    RoomProperty::SetupTurn(master.pun, drawer, traceDoodleID.empty() ? "" : "えかきさん", traceDoodleID,
                            master.pun.ServerTimestamp() - 2000);
    ASSERT_TRUE(Pump([&] { return RoomProperty::GetTime(scene->Pun()) > 1; }));
    scene->SetTurn(kAnswers, "ふわふわの", drawer);
    scene->Show();
    scene->Quiz().OnMessage();
  }
  bool RecordReady() { return scene->Quiz().IsDBReady(); }

  json StoredDoodle(const std::string& id) { return Stored("Doodle", id); }

  TempDir configDir;
  std::unique_ptr<net::remote_config::Client> config;
  ScopedMatchHost host;
  std::vector<std::unique_ptr<MatchPeer>> peers;
  std::unique_ptr<QuizTurnScene> scene;
  std::string drawerArtistID;
};

// Places earn clamp(players - place, 1, 3), twice that in round 8. The other
// guessers answer first, the master places everyone as it sees them right.
TEST_F(QuizTurnTest, PointsByPlaceWithTwoThreeAndFourPlayers) {
  struct Case {
    int players, place, round, earned;
  } cases[] = {
      {4, 1, 1, 3}, {4, 2, 1, 2}, {4, 3, 1, 1}, {4, 1, 8, 6},
      {3, 1, 1, 2}, {3, 2, 1, 1}, {2, 1, 1, 1}, {2, 1, 8, 2},
  };
  LaunchReady(folders.File("guesser"));
  MatchPeer& master = Master();
  std::vector<MatchPeer*> others = {&Guesser(), &Guesser()};
  DeviceJoins();
  int total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("players " + std::to_string(c.players) + ", place " + std::to_string(c.place) + ", round " +
                 std::to_string(c.round));
    while (scene->Pun().CurrentRoom()->PlayerCount() > c.players) {
      others.back()->pun.Client().LeaveRoom();
      others.pop_back();
      ASSERT_TRUE(Pump([&] { return scene->Pun().CurrentRoom()->PlayerCount() == c.players; }));
    }
    ASSERT_TRUE(master.pun.SetRoomProperties({{RoomProperty::KeyRound8, Value::Byte(c.round)}}));
    ASSERT_TRUE(Pump([&] {
      for (MatchPeer* p : others) {
        if (RoomProperty::GetRound(p->Room()) != c.round) return false;
      }
      return RoomProperty::GetRound(*scene->Pun().CurrentRoom()) == c.round;
    }));
    // Every player's state now belongs to this turn and round, as at a turn's start.
    for (MatchPeer* p : others) PlayerProperty::RestartProp(p->pun, p->pun.LocalPlayer(), true);
    scene->Reload();
    StartTurn(master, master.Actor());

    for (int k = 0; k + 1 < c.place; ++k) {
      PlayerProperty::SetFinish(others[k]->pun, others[k]->pun.LocalPlayer(), Finish::Right);
      ASSERT_TRUE(Pump([&] {
        RoomProperty::UpdatePlace(master.pun);
        return RoomProperty::GetPlace(master.Room(), *master.Room().GetPlayer(others[k]->Actor())) == k + 1;
      }));
    }
    scene->Quiz().OnAnswers(scene->Quiz().CorrectAnswerIndex());
    ASSERT_TRUE(Pump([&] {
      RoomProperty::UpdatePlace(master.pun);
      const net::rooms::Player* device = master.Room().GetPlayer(DeviceActor());
      return device && PlayerProperty::GetEarned(*device) != 0;
    }));
    const net::rooms::Player& device = *master.Room().GetPlayer(DeviceActor());
    EXPECT_EQ(RoomProperty::GetPlace(master.Room(), device), c.place);
    EXPECT_EQ(PlayerProperty::GetEarned(device), c.earned);
    EXPECT_EQ(scene->Quiz().resultEarned, c.earned);
    EXPECT_EQ(TurnLog::current.place, c.place);
    EXPECT_EQ(TurnLog::current.earned, c.earned);
    total += c.earned;
    EXPECT_EQ(PlayerProperty::GetPoint(device), total) << "points add up over the match";
    // The master clears the places for the next turn.
    ASSERT_TRUE(master.pun.SetRoomProperties({{RoomProperty::KeyPlace8x4, Value::Bytes({0, 0, 0, 0})}}));
    ASSERT_TRUE(Pump([&] { return RoomProperty::GetPlace(*scene->Pun().CurrentRoom(), device) == 0; }));
    for (MatchPeer* p : others) PlayerProperty::RestartProp(p->pun, p->pun.LocalPlayer(), true);
  }
}

// The drawer's record and its author arrive for the name; the drawer's "done"
// shows the like button with a bubble; the guess is counted on the backend.
TEST_F(QuizTurnTest, ALiveTurnLoadsTheRecordAndCountsTheGuess) {
  const std::string doodleID = PublishAsDrawer();
  LaunchReady(folders.File("guesser"));
  const std::string myArtistID = NCArtist::GetMyObj()->ObjectId();
  MatchPeer& drawer = Master();
  PlayerProperty::SetDoodleID(drawer.pun, drawer.pun.LocalPlayer(), doodleID);
  DeviceJoins();
  StartTurn(drawer, drawer.Actor());

  ASSERT_TRUE(Pump([&] { return RecordReady(); }));
  QuizManager& quiz = scene->Quiz();
  EXPECT_EQ(quiz.doodleObj->ObjectId(), doodleID);
  EXPECT_EQ(quiz.textDrawer->text, "えかきさん");
  EXPECT_TRUE(scene->Visible(quiz.buttonKick));
  EXPECT_FALSE(scene->Visible(quiz.buttonLike)) << "like waits for the drawer's done";
  EXPECT_EQ(DrawTracer::I()->drawerID(), drawer.Actor()) << "a live turn replays the drawer's lines";

  PlayerProperty::SetFinish(drawer.pun, drawer.pun.LocalPlayer(), Finish::Finish);
  ASSERT_TRUE(Pump([&] { return scene->Visible(quiz.buttonLike); }));
  bool bubble = false;
  for (engine::Object* child : world->Find("Canvas")->Children()) {
    if (ChatBubble* b = child->GetComponent<ChatBubble>(); b && b->text && b->text->text == "できた！")
      bubble = true;
  }
  EXPECT_TRUE(bubble) << "a \"done\" bubble under the drawer's name";

  quiz.OnAnswers(quiz.CorrectAnswerIndex());
  bool uploaded = false;
  quiz.UploadDoodleArtist([&] { uploaded = true; });
  EXPECT_TRUE(uploaded) << "the continuation runs at once; the saves go on by themselves";
  ASSERT_TRUE(Pump([&] { return StoredDoodle(doodleID).value("plays", 0) == 1; }));
  json doodle = StoredDoodle(doodleID);
  EXPECT_EQ(doodle.value("corrects", 0), 1) << doodle.dump();
  EXPECT_FLOAT_EQ(doodle.value("correctRate", 0.0), 1.0);
  ASSERT_TRUE(Pump([&] { return Stored("Artist", myArtistID).value("plays", 0) == 1; }));
  json me = Stored("Artist", myArtistID);
  EXPECT_EQ(me.value("corrects", 0), 1);
  EXPECT_NE(std::find(me["playList"].begin(), me["playList"].end(), doodleID), me["playList"].end()) << me.dump();
  ASSERT_TRUE(Pump([&] { return Stored("Artist", drawerArtistID).value("artPlays", 0) == 1; }));
  EXPECT_EQ(Stored("Artist", drawerArtistID).value("artCorrects", 0), 1);
}

// A doodle is reported once and liked once by a player, whatever is tapped
// again; the next turn on the same doodle offers neither again.
TEST_F(QuizTurnTest, OneReportAndOneLikePerDoodle) {
  const std::string doodleID = PublishAsDrawer();
  LaunchReady(folders.File("guesser"));
  const std::string myArtistID = NCArtist::GetMyObj()->ObjectId();
  MatchPeer& drawer = Master();
  PlayerProperty::SetDoodleID(drawer.pun, drawer.pun.LocalPlayer(), doodleID);
  DeviceJoins();
  StartTurn(drawer, drawer.Actor());
  QuizManager& before = scene->Quiz();
  before.OnLike();
  EXPECT_EQ(before.textLike->text, "♡") << "no like before the record is in";
  ASSERT_TRUE(Pump([&] { return RecordReady(); }));

  QuizManager& quiz = scene->Quiz();
  quiz.OnKick(QuizManager::kickOpen);
  EXPECT_TRUE(scene->Visible(quiz.panelKick));
  quiz.OnKick(2);
  EXPECT_FALSE(scene->Visible(quiz.panelKick));
  EXPECT_FALSE(scene->Visible(quiz.buttonKick));
  ASSERT_TRUE(
      Pump([&] { return PlayerProperty::GetKick(*drawer.Room().GetPlayer(DeviceActor())) == drawer.Actor(); }));
  quiz.OnKick(3);  // a second reason, as if the panel had been opened again
  quiz.OnLike();
  EXPECT_EQ(quiz.textLike->text, "♥");
  quiz.OnLike();
  quiz.UploadDoodleArtist();

  ASSERT_TRUE(Pump([&] { return StoredDoodle(doodleID).value("likes", 0) == 1; }));
  json doodle = StoredDoodle(doodleID);
  EXPECT_EQ(doodle.value("reports", 0), 1) << doodle.dump();
  EXPECT_EQ(doodle.value("reportNever", 0), 1);
  EXPECT_EQ(doodle.value("reportDisgust", 0), 0);
  EXPECT_EQ(doodle.value("hot", 0), 5000 + kHotDelta);
  EXPECT_TRUE(Pump([&] { return Stored("Artist", drawerArtistID).value("artLiked", 0) == 1; }));
  json author = Stored("Artist", drawerArtistID);
  EXPECT_EQ(author.value("reported", 0), 1) << author.dump();
  EXPECT_EQ(author.value("reportedNever", 0), 1);
  EXPECT_EQ(author.value("artLiked", 0), 1);
  // Each record is its own save, so the artists' may land after the doodle's.
  EXPECT_TRUE(Pump([&] { return Stored("Artist", myArtistID).value("likes", 0) == 1; }));
  json me = Stored("Artist", myArtistID);
  EXPECT_EQ(me.value("reports", 0), 1) << me.dump();
  EXPECT_EQ(me.value("likes", 0), 1);
  EXPECT_EQ(PlayerProperty::GetKick(scene->Pun().LocalPlayer()), drawer.Actor()) << "the first report stands";

  // The next turn shows the same doodle: no report button, and like leaves its label.
  scene->Reload();
  StartTurn(drawer, drawer.Actor());
  ASSERT_TRUE(Pump([&] { return RecordReady(); }));
  EXPECT_FALSE(scene->Visible(scene->Quiz().buttonKick));
  scene->Quiz().OnLike();
  EXPECT_EQ(scene->Quiz().textLike->text, "♡");
}

// A turn that replays a recorded doodle ("TD") loads it and then replays its
// lines, sped up to end within the turn.
TEST_F(QuizTurnTest, ARecordedDoodleIsReplayedOnceItsRecordIsIn) {
  const std::string doodleID = PublishAsDrawer();
  LaunchReady(folders.File("guesser"));
  MatchPeer& master = Master();
  DeviceJoins();
  StartTurn(master, 0, doodleID);
  ASSERT_TRUE(Pump([&] { return RecordReady(); }));
  scene->Frames(1);
  DrawTracer* tracer = DrawTracer::I();
  ASSERT_TRUE(tracer && tracer->dpdListList());
  EXPECT_EQ(tracer->dpdListList()->size(), 3u) << "two strokes and the end";
  EXPECT_EQ(tracer->drawerID(), 0);
  EXPECT_FLOAT_EQ(tracer->speed(), 1.2f) << "a short drawing runs a little faster than drawn";
  EXPECT_EQ(scene->Quiz().textDrawer->text, "えかきさん");
}

}  // namespace
}  // namespace quibbo::testing
