// The access rules on both storages: what another player's device may change
// on an Artist and a Doodle, and what only a moderator may do.
#include "backend_fixture.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

// An int amount is sent as a JSON integer. That matters for counters: the cases below show likes
// refusing an increment of 1.0.
json Inc(int n) { return {{"__op", "Increment"}, {"amount", n}}; }

// Each test starts with two signed-up players and one Artist and one Doodle created by owner, so
// other is the other player on both records.
class BackendAccess : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function. Without this check the
    // sign-ups would run on a fixture that did not come up.
    if (HasFatalFailure()) return;
    owner = SignUp("owner");
    other = SignUp("other");
    artist = NewArtist();
    doodle = NewDoodle();
  }

  // Records as the game creates them.
  std::string NewArtist() {
    return Create(owner, "Artist",
                  json{{"nickName", "もちぬし"},
                       {"plays", 0},
                       {"artPlays", 0},
                       {"artCorrects", 0},
                       {"artCorrectRate", 0.001},
                       {"artLiked", 0},
                       {"reported", 0},
                       {"reportedNever", 0},
                       {"reportedRate", 0.001},
                       {"playList", {"0"}}});
  }
  std::string NewDoodle() {
    // The zero counters and the hot of 5000 are the starting point of the expected results: the
    // rate limits in the cases follow from them, and one accepted like ends at 5000 plus the step.
    return Create(owner, "Doodle",
                  json{{"title", "ねこ"},
                       {"plays", 0},
                       {"corrects", 0},
                       {"correctRate", 0.001},
                       {"reports", 0},
                       {"reportRate", 0.001},
                       {"reportDisgust", 0},
                       {"likes", 0},
                       {"likeRate", 0.001},
                       {"hot", 5000},
                       {"bestRate", 0.001},
                       {"inspect", 0}});
  }

  // Sends the body as one PUT under the user's session and boils the reply down to a number: 0 for
  // status 200, otherwise the code in the error body. An error without a code gives -1, which
  // matches neither 0 nor 119.
  int Code(TestUser& user, const std::string& className, const std::string& id, const json& body) {
    auto reply = user.http->Put("/parse/classes/" + className + "/" + id, body);
    return reply.status == 200 ? 0 : reply.Json().value("code", -1);
  }

  TestUser owner, other;
  std::string artist, doodle;
};

TEST_P(BackendAccess, OtherPlayersCountButDoNotEdit) {
  // The hot step a like adds is the served configuration's.
  auto config = Anonymous()->Get("/config");
  ASSERT_EQ(config.status, 200) << config.body;
  // Read from the server rather than written down here, so the accepted Inc(step) and the refused
  // Inc(step * 3) and Inc(-step) follow the configuration when it changes.
  const int step = config.Json()["entries"]["HotDelta"]["value"];
  struct Case {
    std::string className;
    json body;
    int code;  // 0: allowed
  };
  // Each case is one PUT by the other player on a new record, so rates are judged from zero
  // counters plus the increments in the same body. A likeRate of 1.0 passes along with one like,
  // 2.0 with the same like does not, and a reportRate of 0.5 without a report is refused.
  const std::vector<Case> cases = {
      // What the game's devices send after a play, a like, a report or an inspection.
      {"Doodle", {{"plays", Inc(1)}, {"corrects", Inc(1)}, {"correctRate", 1.0}}, 0},
      {"Doodle", {{"likes", Inc(1)}, {"hot", Inc(step)}, {"likeRate", 1.0}, {"bestRate", 0.01}}, 0},
      {"Doodle", {{"reports", Inc(1)}, {"reportDisgust", Inc(1)}, {"reportRate", 1.0}}, 0},
      {"Doodle", {{"plays", Inc(1)}, {"correctRate", 0}, {"likeRate", 0}, {"reportRate", 0}, {"bestRate", 0}}, 0},
      {"Artist", {{"artPlays", Inc(1)}, {"artCorrects", Inc(1)}, {"artCorrectRate", 1.0}}, 0},
      {"Artist", {{"reported", Inc(1)}, {"reportedNever", Inc(1)}, {"reportedRate", 0.2}}, 0},
      // Counters move by one, the hot score by its step, nothing else.
      {"Doodle", {{"hot", {{"__op", "Increment"}, {"amount", -1e15}}}}, 119},
      {"Doodle", {{"hot", Inc(step * 3)}}, 119},
      {"Doodle", {{"hot", Inc(-step)}}, 119},
      {"Doodle", {{"plays", Inc(2)}}, 119},
      {"Doodle", {{"plays", Inc(-1)}}, 119},
      {"Doodle", {{"plays", Inc(0)}}, 119},
      {"Doodle", {{"likes", {{"__op", "Increment"}, {"amount", 1.0}}}}, 119},
      {"Artist", {{"artLiked", Inc(1000000)}}, 119},
      {"Doodle", {{"plays", {{"__op", "AddUnique"}, {"objects", {1}}}}}, 119},
      // Rates within what their counters allow.
      {"Doodle", {{"correctRate", 1e308}}, 119},
      {"Doodle", {{"correctRate", -0.5}}, 119},
      {"Doodle", {{"correctRate", 1.5}}, 119},
      {"Doodle", {{"likeRate", 2.0}, {"likes", Inc(1)}}, 119},  // one like: at most 1
      {"Doodle", {{"reportRate", 0.5}}, 119},                   // no report yet
      {"Doodle", {{"bestRate", 50.0}}, 119},
      {"Artist", {{"artCorrectRate", 1.01}}, 119},
      {"Artist", {{"reportedRate", -1}}, 119},
      // Fields that are the owner's alone.
      {"Artist", {{"nickName", "のっとり"}}, 119},
      {"Artist", {{"plays", Inc(1)}}, 119},  // the owner's own statistics
      {"Artist", {{"playList", {{"__op", "AddUnique"}, {"objects", {"x"}}}}}, 119},
      {"Artist", {{"artPlays", 100}}, 119},  // counters only through increments
      {"Artist", {{"artPlays", {{"__op", "Delete"}}}}, 119},
      {"Doodle", {{"title", "いぬ"}}, 119},
      {"Doodle", {{"inspect", 3}}, 119},
      {"Doodle", {{"correctRate", "oops"}}, 119},
      {"Doodle", {{"plays", Inc(1)}, {"title", "いぬ"}}, 119},  // one bad field refuses all
  };
  for (const auto& c : cases) {
    // A record shared between cases would carry counts over: after an accepted report, for
    // instance, the reportRate case that expects no report yet would no longer test that.
    std::string id = c.className == "Artist" ? NewArtist() : NewDoodle();
    // Read as the owner before and after, and compared as a whole, so a refused write that touched
    // a field outside its body would show too.
    json before = Fetch(owner, c.className, id);
    EXPECT_EQ(Code(other, c.className, id, c.body), c.code) << c.className << " " << c.body.dump();
    json after = Fetch(owner, c.className, id);
    if (c.code != 0) {
      EXPECT_EQ(after, before) << "a refused write changed " << c.className << ": " << c.body.dump();
    } else {
      // Only plain numbers can be compared with the stored value. Increments are objects and are
      // passed over here; the like after the loop checks the sum of one.
      for (const auto& [field, value] : c.body.items()) {
        if (value.is_number()) {
          EXPECT_EQ(after[field].get<double>(), value.get<double>()) << field;
        }
      }
    }
  }
  // The loop worked on records of its own, so this doodle still has the hot of 5000 it was created
  // with.
  EXPECT_EQ(Code(other, "Doodle", doodle, {{"likes", Inc(1)}, {"hot", Inc(step)}}), 0);
  EXPECT_EQ(Fetch(owner, "Doodle", doodle)["hot"], 5000 + step);
  // Anyone signed in may read them.
  EXPECT_EQ(Fetch(other, "Artist", artist)["nickName"], "もちぬし");
  // Being allowed to count on a record does not extend to deleting it.
  EXPECT_EQ(other.http->Delete("/parse/classes/Doodle/" + doodle).Json()["code"], 119);
  EXPECT_EQ(other.http->Delete("/parse/classes/Artist/" + artist).Json()["code"], 119);
}

TEST_P(BackendAccess, TheOwnerEditsButInspectionIsAModeratorsCall) {
  EXPECT_EQ(Code(owner, "Artist", artist,
                 {{"nickName", "あたらしい"}, {"playList", {{"__op", "AddUnique"}, {"objects", {"d1"}}}}}),
            0);
  EXPECT_EQ(Code(owner, "Doodle", doodle, {{"title", "いぬ"}}), 0);
  // Owning the doodle does not help: inspect is refused to its owner and, before the grant, to the
  // other player as well. The same player passes after the grant, so the role alone makes the
  // difference.
  EXPECT_EQ(Code(owner, "Doodle", doodle, {{"inspect", 4}}), 119);
  EXPECT_EQ(Code(other, "Doodle", doodle, {{"inspect", 1}}), 119);

  // Granted while the server runs, effective at once.
  ASSERT_EQ(GrantModerator("other"), 0);
  // The session from SetUp is used on purpose. The role has to show without a new login.
  EXPECT_EQ(other.http->Get("/parse/users/me").Json()["roles"], json({"moderator"}));
  // A verdict and an ordinary play count may travel in one body. The role adds to what any other
  // player may change.
  EXPECT_EQ(Code(other, "Doodle", doodle, {{"inspect", 3}, {"plays", Inc(1)}}), 0);
  EXPECT_EQ(Fetch(owner, "Doodle", doodle)["inspect"], 3);
  // The role does not lift the check on the value: a verdict must be an integer in range. 0, which
  // a new doodle starts with, cannot be set again, 5 and -1 are out of range, 2.5 is no integer
  // and "3" is a string.
  for (const json& verdict : {json(0), json(5), json(-1), json(2.5), json("3")}) {
    EXPECT_EQ(Code(other, "Doodle", doodle, {{"inspect", verdict}}), 119) << verdict;
  }
  EXPECT_EQ(Code(other, "Artist", artist, {{"nickName", "x"}}), 119);  // a moderator judges doodles only
  EXPECT_EQ(other.http->Delete("/parse/classes/Artist/" + artist).Json()["code"], 119);
  // Removes the fixture's doodle for good, so checks that need it have to come before this line.
  EXPECT_EQ(other.http->Delete("/parse/classes/Doodle/" + doodle).status, 200);

  // An unknown user name must make the grant report failure instead of passing silently.
  EXPECT_NE(GrantModerator("nobody-by-that-name"), 0);
  // The owner deletes its own records.
  EXPECT_EQ(owner.http->Delete("/parse/classes/Artist/" + artist).status, 200);
}

#ifdef QUIBBO_TOOL_BIN
TEST_P(BackendAccess, TheOperatorsToolGrantsTheRoleToo) {
  // The refusal beforehand proves that the later success comes from the grant.
  EXPECT_EQ(other.http->Delete("/parse/classes/Doodle/" + doodle).Json()["code"], 119);
  // The tool works on the data directory of the running server and gets --db only when the fixture
  // has a database URI. Its output is discarded, so the exit status is the only sign of failure.
  std::string cmd = std::string(QUIBBO_TOOL_BIN) + " moderator grant --data-dir " + server->DataDir() +
                    (dbUri.empty() ? "" : " --db " + dbUri) + " other >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Same session and same request as the refused one; only the role has changed in between.
  EXPECT_EQ(other.http->Delete("/parse/classes/Doodle/" + doodle).status, 200);
}
#endif

// Runs each test above once per storage, so a rule that holds on only one of them fails under that
// storage's name.
INSTANTIATE_TEST_SUITE_P(Storages, BackendAccess, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         StorageName);

}  // namespace
}  // namespace quibbo::testing
