// The play scene's turn on a device of a real match: following the master's
// turn, late entry, the quit button, the celebration, the next scene after the
// last round, the lone master's choices, the after-time countdown, a lagging
// turn counter, chat bubbles and the drawer leaving.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/backend/nc_artist.h"
#include "game/backend/nc_doodle.h"
#include "game/canvas/draw_line_data.h"
#include "game/canvas/draw_point_data.h"
#include "game/canvas/stroke_arrays.h"
#include "game/drawing/draw_tracer.h"
#include "game/frame/game.h"
#include "game/match/room_property.h"
#include "game/match/typed_props.h"
#include "game/match/ui_players.h"
#include "game/quiz/quiz_manager.h"
#include "game/script/script_play_view.h"
#include "game/storage/kv_save_data.h"
#include "integration/play_scene_fixture.h"
#include "support/config_fixture.h"
#include "support/log_capture.h"

namespace quibbo {
namespace {

using net::rooms::Value;
using testing::MatchPeer;
using testing::PlaySceneTest;

class PlaySceneFlow : public PlaySceneTest {
 protected:
  // A room made by a peer (the master), joined by this device as a guesser.
  MatchPeer& MasterPeerThenDevice(const std::string& room = "room0") {
    MatchPeer& master = Synced(Creator(room));
    PlayerProperty::InitProp(master.pun, master.pun.LocalPlayer());
    Synced(master);
    Device();
    EXPECT_TRUE(Pump([&] { return EveryoneSees(2); }, &world));
    return master;
  }

  // Everybody leaves and this device's connection goes, so the next case starts afresh.
  void EndCase() {
    if (OnlineManager::I()) {
      online->Disconnect();
      for (auto& p : peers) p->pun.Client().Disconnect();
      Run([&] { return !DevicePun().InRoom(); });
      online->GetObject().Destroy();
    }
    world.LoadScene("SceneTitle");
    Frames(2);
    peers.clear();
  }

  // The master peer publishes a turn whose clock reads `clock` seconds now.
  void MasterSetsUpTurn(MatchPeer& master, int drawer, float clock = 0.01f) {
    std::int32_t seed = StartTimeFor(master.pun, clock);
    TurnState::DecideTheme(RoomProperty::GetThemeID(master.Room()), seed);
    RoomProperty::SetupTurn(master.pun, drawer, "", "", seed);
  }
};

TEST_F(PlaySceneFlow, AGuesserPlaysTheMastersTurnAndMovesOnWithTheTurnCounter) {
  MatchPeer& master = MasterPeerThenDevice();
  ASSERT_TRUE(Run([&] { return InState("ready"); })) << State();
  Frames(5);
  EXPECT_EQ(State(), "ready") << "no start time yet";

  MasterSetsUpTurn(master, master.Actor());
  ASSERT_TRUE(Run([&] { return InState("quiz"); })) << State();
  EXPECT_EQ(ScenePlay::drawerPunID, master.Actor());
  EXPECT_EQ(ScenePlay::I()->timeLimit, kTimeLimit);
  EXPECT_EQ(ScenePlay::turnCount, RoomProperty::GetTurn(DeviceRoom()));
  EXPECT_FALSE(ScenePlay::answers[0].empty());

  // What a script or a bot reads of the guessing panel's canvas: the master's lines as they are replayed.
  std::unique_ptr<script::PlayView> view = script::MakeScenePlayView();
  EXPECT_EQ(view->LinesShown(), 0);
  DrawLine line = DrawLineData::Create(1, 0, {0.2f, 0.2f}, 0);
  DrawLineData::AddLastPoint(line, {0.8f, 0.8f}, 0.1f);
  PlayerProperty::SetLineData(master.pun, master.pun.LocalPlayer(), 0, EncodeLine(line));
  EXPECT_TRUE(Run([&] { return view->LinesShown() == 1; })) << view->LinesShown();

  engine::Weak<ScenePlay> before(ScenePlay::I());
  int turn = RoomProperty::GetTurn(master.Room());
  RoomProperty::SetNextTurn(master.pun);
  ASSERT_TRUE(Run([&] { return !before && ScenePlay::I(); })) << "the scene loads afresh";
  EXPECT_EQ(view->LinesShown(), 0) << "the next turn's canvas has shown nothing";
  EXPECT_EQ(PlayerProperty::GetTurn(DevicePun().LocalPlayer()), (turn + 1) & 0xff)
      << "the new scene's first frame resets the player for the new turn";
  EXPECT_TRUE(Run([&] { return InState("ready"); })) << State();
}

// Below 20 seconds left a player who comes to a running turn waits for the next one. The device
// waits in the room before the turn is published, so that only the broadcast (not a connection
// and a join, seconds on a loaded machine) comes between the clock set and the clock read.
TEST_F(PlaySceneFlow, LateEntryWaitsWithLessThanTwentySecondsLeft) {
  struct Case {
    float secondsLeft;
    const char* state;
  };
  for (Case c : {Case{19, "next_turn"}, Case{21, "quiz"}}) {
    SCOPED_TRACE(c.secondsLeft);
    MatchPeer& master = MasterPeerThenDevice("room" + std::to_string(static_cast<int>(c.secondsLeft)));
    ASSERT_TRUE(Run([&] { return InState("ready"); })) << State();
    MasterSetsUpTurn(master, master.Actor(), static_cast<float>(kTimeLimit) - c.secondsLeft);
    ASSERT_TRUE(Run([&] { return InState(c.state); })) << State();
    Frames(3);
    EXPECT_EQ(State(), c.state);
    EndCase();
  }
}

TEST_F(PlaySceneFlow, QuitShowsWhileTheMatchWaitsOrThePlayerIsAlone) {
  MatchPeer& master = MasterPeerThenDevice();
  engine::Object* quit = world.Find("ButtonQuit");
  ASSERT_NE(quit, nullptr);
  struct Case {
    int round;
    bool othersStay;
    bool shown;
  };
  for (Case c : {Case{0, true, true}, Case{3, true, false}, Case{8, true, false}, Case{3, false, true}}) {
    SCOPED_TRACE(::testing::Message() << "round " << c.round << (c.othersStay ? ", two players" : ", alone"));
    if (!c.othersStay) {
      master.pun.Client().Disconnect();
      ASSERT_TRUE(Run([&] { return DeviceRoom().PlayerCount() == 1; }));
    } else {
      ASSERT_TRUE(master.pun.SetRoomProperties({{RoomProperty::KeyRound8, Value::Byte(c.round)}}));
      ASSERT_TRUE(Run([&] { return RoomProperty::GetRound(DeviceRoom()) == c.round; }));
    }
    Frames(2);
    EXPECT_EQ(quit->ActiveSelf(), c.shown);
  }
}

// The round banner shows as the turn's scene starts: in round 1, where points begin, and in
// round 8, where they count double; in no other round.
TEST_F(PlaySceneFlow, TheRoundBannerShowsInTheFirstAndTheLastRound) {
  struct Case {
    int round;
    const char* banner;  // null: none
  };
  for (Case c : {Case{0, nullptr}, Case{1, "NoticePointStart"}, Case{5, nullptr}, Case{8, "NoticeFinalDouble"}}) {
    SCOPED_TRACE(::testing::Message() << "round " << c.round);
    MatchPeer& master = Synced(Creator("roomBanner" + std::to_string(c.round)));
    PlayerProperty::InitProp(master.pun, master.pun.LocalPlayer());
    ASSERT_TRUE(master.pun.SetRoomProperties({{RoomProperty::KeyRound8, Value::Byte(c.round)}}));
    ASSERT_TRUE(Pump([&] { return RoomProperty::GetRound(master.Room()) == c.round; }));
    Synced(master);
    Device();
    ASSERT_TRUE(Run([&] { return InState("ready"); })) << State();
    Frames(2);
    for (std::string name : {"NoticePointStart", "NoticeFinalDouble"}) {
      EXPECT_EQ(world.Find(name) != nullptr, c.banner && name == c.banner) << name;
    }
    EndCase();
  }
}

// With three or more players all right the turn ends with "全員正解！": 48 confetti.
TEST_F(PlaySceneFlow, EveryoneRightWithThreePlayersCelebratesOnce) {
  struct Case {
    int guessers;  // peers besides the drawer
    Finish lastGuesser;
    int confetti;
  };
  for (Case c : {Case{2, Finish::Right, 48}, Case{1, Finish::Right, 0}, Case{2, Finish::Entry, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.guessers << " peers guessing, the last "
                                      << static_cast<int>(c.lastGuesser));
    MatchPeer& drawer = MasterPeerThenDevice("room" + std::to_string(static_cast<int>(c.lastGuesser)) +
                                             std::to_string(c.guessers));
    std::vector<MatchPeer*> guessers;
    for (int i = 1; i < c.guessers; ++i) guessers.push_back(&Synced(Joiner()));
    ASSERT_TRUE(Run([&] { return EveryoneSees(2 + static_cast<int>(guessers.size())); }));
    MasterSetsUpTurn(drawer, drawer.Actor());
    ASSERT_TRUE(Run([&] { return InState("quiz"); })) << State();

    // The drawer's last line ends every guesser's replay.
    PlayerProperty::SetLineData(drawer.pun, drawer.pun.LocalPlayer(), 0,
                                {DrawPointData(0, CodeX::Terminate).GetData32()});
    PlayerProperty::SetFinish(drawer.pun, drawer.pun.LocalPlayer(), Finish::Finish);
    for (std::size_t i = 0; i < guessers.size(); ++i) {
      Finish f = i + 1 == guessers.size() ? c.lastGuesser : Finish::Right;
      PlayerProperty::SetFinish(guessers[i]->pun, guessers[i]->pun.LocalPlayer(), f);
    }
    // This device guesses right, as the guessing panel would report it.
    PlayerProperty::SetFinish(DevicePun(), DevicePun().LocalPlayer(), Finish::Right);
    ScenePlay::I()->SetStateNextTurn("", false);
    ASSERT_TRUE(Run([&] { return RoomProperty::IsEveryoneFinished(DeviceRoom()) && DrawTracer::IsFinished(); }));
    Frames(3);
    EXPECT_EQ(CountObjects("ImageConfetti"), c.confetti);
    EXPECT_TRUE(ScenePlay::I()->flagTimeToFinish) << "the after-time starts once everyone has finished";
    Frames(3);
    EXPECT_EQ(CountObjects("ImageConfetti"), c.confetti) << "once";
    EndCase();
  }
}

TEST_F(PlaySceneFlow, AfterRoundEightTheResultSceneFollowsOrTheTitleWithoutIt) {
  struct Case {
    int roundAfter;
    bool resultRegistered;
    const char* next;
  };
  int resultLoads = 0;
  for (Case c : {Case{9, false, "SceneTitle"}, Case{9, true, "SceneResult"}, Case{5, true, "ScenePlay"}}) {
    SCOPED_TRACE(::testing::Message() << "round " << c.roundAfter
                                      << (c.resultRegistered ? "" : ", no result scene"));
    if (c.resultRegistered) world.RegisterScene("SceneResult", [&](engine::World&) { ++resultLoads; });
    MatchPeer& master = MasterPeerThenDevice("room" + std::to_string(c.roundAfter) +
                                             (c.resultRegistered ? "r" : ""));
    MasterSetsUpTurn(master, master.Actor());
    ASSERT_TRUE(Run([&] { return InState("quiz"); })) << State();
    engine::Weak<ScenePlay> scene(ScenePlay::I());
    ASSERT_TRUE(master.pun.SetRoomProperties({{RoomProperty::KeyRound8, Value::Byte(c.roundAfter - 1)}}));
    ASSERT_TRUE(Pump([&] { return RoomProperty::GetRound(master.Room()) == c.roundAfter - 1; }));
    RoomProperty::SetNextTurn(master.pun);
    ASSERT_TRUE(Run([&] { return !scene && (world.ActiveSceneName() != "ScenePlay" || ScenePlay::I()); }));
    EXPECT_EQ(world.ActiveSceneName(), c.next);
    EndCase();
  }
  EXPECT_EQ(resultLoads, 1);
}

// Alone online, the master guesses a recorded doodle after a turn it drew (or at
// the start, with no bot name) and draws after a recorded-doodle turn.
TEST_F(PlaySceneFlow, TheLoneMasterAlternatesRecordedQuizAndDrawing) {
  struct Case {
    const char* name;
    bool drawerIsLocal;
    const char* botName;
    const char* state;
  };
  for (Case c : {Case{"fresh room", false, "", "quiz_alone"}, Case{"after drawing", true, "ねこ", "quiz_alone"},
                 Case{"after a recorded doodle", false, "ねこ", "draw"}}) {
    SCOPED_TRACE(c.name);
    ScenePlay& scene = Device();
    ASSERT_TRUE(DevicePun().IsMasterClient());
    ASSERT_TRUE(Run([&] { return InState("quiz_alone"); })) << "a fresh room starts with a recorded doodle";
    // The turn that just ended, as the room tells it: its drawer and bot.
    ASSERT_TRUE(
        DevicePun().SetRoomProperties({{RoomProperty::KeyDrawer8, Value::Byte(c.drawerIsLocal ? DeviceActor() : 0)},
                                       {RoomProperty::KeyBotNameS, Value::String(c.botName)}}));
    ASSERT_TRUE(Run([&] { return !DevicePun().RoomWritesPending(); }));
    // The room is set; now the turn's set-up runs as the ready state enters.
    engine::Weak<ScenePlay> first(&scene);
    world.LoadScene("ScenePlay");
    ASSERT_TRUE(Run([&] {
      return !first && ScenePlay::I() && !InState("none") && !InState("matching") && !InState("ready");
    })) << State();
    EXPECT_EQ(State(), c.state);
    if (std::string(c.state) == "draw") {
      EXPECT_EQ(ScenePlay::drawerPunID, DeviceActor());
      EXPECT_EQ(RoomProperty::GetBotName(DeviceRoom()), c.botName) << "the bot name stays in the room";
    }
    EndCase();
  }
}

// With no recorded doodle left the lone master is not stuck asking for one: it draws.
TEST_F(PlaySceneFlow, TheLoneMasterDrawsWhenNoRecordedDoodleIsLeft) {
  // A signed-in player asks the backend, which holds no doodle yet.
  bool signedUp = false;
  NcClient::Get().SignUp("lone", "pw-lone", [&](const auto& error) { signedUp = !error; });
  ASSERT_TRUE(Run([&] { return signedUp; }));
  Device();
  ASSERT_TRUE(Run([&] { return InState("draw"); })) << State();
  EXPECT_EQ(ScenePlay::drawerPunID, DeviceActor());
}

// The lone master's recorded doodle came with its author in the doodle
// source's page: the guessing panel takes both from there instead of fetching
// them again, and the replay is loaded once, not by the panel and the scene.
TEST_F(PlaySceneFlow, TheLoneMastersRecordedDoodleIsLoadedOnce) {
  using net::remote_config::ConfigValue;
  testing::SeedActiveValues(configDir.Path(), {{"TimeLimit", ConfigValue::Integer(kTimeLimit)},
                                               {"PunTimeout", ConfigValue::Integer(2)},
                                               {"Fetcher", ConfigValue::Integer(10)}});
  config = std::make_unique<net::remote_config::Client>(
      net::remote_config::Client::Options{"http://127.0.0.1:9", configDir.Path(), std::chrono::seconds(5), {}});
  FbRemoteConfig::SetClient(config.get());
  // An author's published drawing; then the device plays as a player of its own.
  bool signedUp = false;
  NcClient::Get().SignUp("author", "pw-author", [&](const auto& error) { signedUp = !error; });
  ASSERT_TRUE(Run([&] { return signedUp; }));
  NcObject author = NCArtist::Create(*NcClient::Get().CurrentUser());
  NCExtension::SetString(*author, "nickName", "えかきさん");
  bool saved = false;
  NCArtist::Save(author, true, [&] { saved = true; });
  ASSERT_TRUE(Run([&] { return saved; }));
  NCArtist::SetMyObj(author);
  auto word = [](std::uint32_t sec10, std::uint32_t x, std::uint32_t y) {
    return static_cast<std::int32_t>(sec10 << 20 | x << 10 | y);
  };
  // One stroke and the end.
  const std::vector<std::int32_t> words = {word(2, 1002, 17), word(2, 100, 100), word(3, 300, 300),
                                           word(4, 1003, 0), word(9, 1023, 0)};
  saved = false;
  NCDoodle::CreateSaveOriginal("ねこ", {}, words, [&] { saved = true; });
  ASSERT_TRUE(Run([&] { return saved; }));
  const std::string id = NCDoodle::createdObject->ObjectId();
  NCDoodle::createdObject = nullptr;
  NCArtist::SetMyObj(nullptr);

  testing::LogCapture log;
  Device();
  ASSERT_TRUE(Run([&] { return InState("quiz") && QuizManager::I() && QuizManager::I()->IsDBReady(); })) << State();
  Frames(30);  // past the scene's own start of the replay
  EXPECT_EQ(QuizManager::I()->textDrawer->text, "えかきさん");
  ASSERT_TRUE(DrawTracer::I() && DrawTracer::I()->dpdListList());
  EXPECT_EQ(DrawTracer::I()->dpdListList()->size(), 2u) << "one stroke and the end";
  int loads = 0;
  for (const auto& line : log.Lines()) loads += line.text.find("SetDrawPointData()") != std::string::npos;
  EXPECT_EQ(loads, 1) << "the replay is loaded once";
  const std::string output = server.Output();
  EXPECT_EQ(output.find("GET /parse/classes/Doodle/" + id), std::string::npos) << "no second load of the doodle";
  EXPECT_NE(output.find("GET /parse/classes/Doodle"), std::string::npos) << "the page's query is logged";
  KvSaveData::ResetForTesting();
}

TEST_F(PlaySceneFlow, TheAfterTimeCountsDownFromEightOnceTheLimitIsPassed) {
  MatchPeer& master = MasterPeerThenDevice();
  MasterSetsUpTurn(master, master.Actor());
  ASSERT_TRUE(Run([&] { return InState("quiz"); })) << State();
  ScenePlay& scene = *ScenePlay::I();
  EXPECT_EQ(scene.GetStateNextTurnTimeLeft(), -1) << "outside the next-turn state";
  scene.SetStateNextTurn("", false);
  struct Case {
    float clock;
    float left;
  };
  // The clock is the server's and moves on while the case runs: a tolerance of a quarter second.
  for (Case c : {Case{50, 10}, Case{59.8f, 0.2f}, Case{61, 7}, Case{63, 5}, Case{69, 0}, Case{80, 0}}) {
    SCOPED_TRACE(c.clock);
    ASSERT_TRUE(master.pun.SetRoomProperties(
        {{RoomProperty::KeyStartTime32, Value::Int(StartTimeFor(master.pun, c.clock))}}));
    ASSERT_TRUE(
        Run([&] { return !master.pun.RoomWritesPending() && std::abs(scene.TimeSec() - c.clock) < 0.25f; }));
    EXPECT_NEAR(scene.GetStateNextTurnTimeLeft(), c.left, 0.25f);
  }
}

// A player whose turn counter lags behind the room's resets itself, and only that, in one frame.
TEST_F(PlaySceneFlow, ALaggingTurnCounterIsResetOnceAndTheFrameDoesNothingElse) {
  MatchPeer& master = MasterPeerThenDevice();
  ASSERT_TRUE(Run([&] { return InState("ready"); })) << State();
  auto turnWrites = [&] {
    return std::count(master.playerKeys.begin(), master.playerKeys.end(), std::to_string(DeviceActor()) + ":T");
  };
  // A reset from joining may still be on its way to the master: count from once the master sees the device
  // in step with the room.
  ASSERT_TRUE(Pump([&] {
    const net::rooms::Player* device = master.Room().GetPlayer(DeviceActor());
    return device && PlayerProperty::GetTurn(*device) == RoomProperty::GetTurn(master.Room());
  }));
  Frames(5);
  auto writesBefore = turnWrites();
  // The master moves the turn on by hand; this device's own "T" now lags.
  int turn = RoomProperty::GetTurn(master.Room());
  ASSERT_TRUE(master.pun.SetRoomProperties({{RoomProperty::KeyTurn8, Value::Byte(turn + 1)}}));
  // The frame that sees the new counter resets the player, and the state stays where it was.
  ASSERT_TRUE(Run([&] { return RoomProperty::GetTurn(DeviceRoom()) == turn + 1; }));
  EXPECT_EQ(PlayerProperty::GetTurn(DevicePun().LocalPlayer()), turn + 1) << "reset in that frame";
  EXPECT_EQ(State(), "ready");
  Frames(5);  // before the echo: the device's own table already holds the new turn, so no second reset
  ASSERT_TRUE(Pump([&] { return turnWrites() > writesBefore; }));
  Frames(5);
  EXPECT_EQ(turnWrites() - writesBefore, 1) << "the reset went out once, not every frame until its echo";
}

TEST_F(PlaySceneFlow, EqualChatPhrasesInARowShowTwoBubbles) {
  MatchPeer& master = MasterPeerThenDevice();
  ASSERT_TRUE(Run([&] { return InState("ready"); })) << State();
  for (int i = 0; i < 2; ++i) PlayerProperty::SetChatMessage(master.pun, master.pun.LocalPlayer(), 2);
  ASSERT_TRUE(Run([&] { return CountObjects("ChatBubble") == 2; })) << CountObjects("ChatBubble");
  // The bubble rises from above the sender's name.
  engine::Object* name = world.Find("Canvas/PanelPlayers/TextPlayer0");
  ASSERT_NE(name, nullptr);
  for (engine::Object* child : world.Find("Canvas")->Children()) {
    if (child->Name() != "ChatBubble") continue;
    // (The panel may still be popping in, which moves its labels by a few units.)
    EXPECT_NEAR(child->Position().y, name->Position().y + 35, 8);
    EXPECT_NEAR(child->Position().x, name->Position().x, 8);
  }
  Frames(200);
  EXPECT_TRUE(Run([&] { return CountObjects("ChatBubble") == 0; })) << "they close by themselves";
}

TEST_F(PlaySceneFlow, TheDrawerLeavingEndsTheTurnForTheGuessers) {
  MatchPeer& master = MasterPeerThenDevice();
  MatchPeer& drawer = Synced(Joiner());
  MasterSetsUpTurn(master, drawer.Actor());
  ASSERT_TRUE(Run([&] { return InState("quiz"); })) << State();
  drawer.pun.Client().Disconnect();
  ASSERT_TRUE(Run([&] { return InState("next_turn"); })) << State();
  EXPECT_TRUE(ScenePlay::I()->flagTimeToFinish) << "the after-time starts at once";
}

// The players panel: players in actor order, the bot in the slot after them, "-" for the rest; the local
// player shows its own saved name.
TEST_F(PlaySceneFlow, ThePanelShowsPlayersThenTheBotThenEmptySlots) {
  KvSaveData::SetString("name", "わたし");
  MatchPeer& master = MasterPeerThenDevice();
  master.pun.Client().SetNickName("ますたー");
  ASSERT_TRUE(master.pun.SetRoomProperties({{RoomProperty::KeyBotNameS, Value::String("ねこ画伯")}}));
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i) {
      engine::Object* o = world.Find("Canvas/PanelPlayers/TextPlayer" + std::to_string(i));
      out.push_back(o ? o->GetComponent<engine::UiText>()->text : "?");
    }
    return out;
  };
  const std::vector<std::string> expected = {"ますたー", "わたし", "ねこ画伯", "-"};
  ASSERT_TRUE(Run([&] { return names() == expected; })) << ::testing::PrintToString(names());
  // A chat from the bot's slot shows over it; the bot has no points label of its own.
  ScenePlay::I()->ShowChat(0, 1);
  EXPECT_EQ(CountObjects("ChatBubble"), 1);
  EXPECT_EQ(world.Find("Canvas/PanelPlayers/TextPoint2")->GetComponent<engine::UiText>()->text, "");
  EXPECT_EQ(world.Find("Canvas/PanelPlayers/TextPoint1")->GetComponent<engine::UiText>()->text, "0点");
}

}  // namespace
}  // namespace quibbo
