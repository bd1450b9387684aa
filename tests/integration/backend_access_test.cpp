// The access rules on both storages: what another player's device may change
// on an Artist and a Doodle, and what only a moderator may do.
#include "backend_fixture.h"

namespace quibbo::testing {
namespace {

using nlohmann::json;

// Builds the increment operation that counters need when another player changes them; a plain
// number in its place is refused, as the artPlays case below shows.
json Inc(int n) { return {{"__op", "Increment"}, {"amount", n}}; }

// Gives each test a fresh pair of players and two records, both created by the owner, so that
// "other" always acts on someone else's data.
class BackendAccess : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // sign-ups would go on without a working server.
    if (HasFatalFailure()) return;
    owner = SignUp("owner");
    other = SignUp("other");
    artist = Create(owner, "Artist",
                    json{{"nickName", "もちぬし"}, {"artPlays", 0}, {"artCorrectRate", 0.001}, {"plays", 0},
                         {"playList", {"0"}}});
    doodle = Create(owner, "Doodle",
                    json{{"title", "ねこ"}, {"plays", 0}, {"likes", 0}, {"hot", 5000}, {"inspect", 0},
                         {"likeRate", 0.001}});
  }

  // Reduces a reply to one number: 0 for status 200, otherwise the error code in the body. A
  // failure without a code gives -1, which matches neither 0 nor the 119 expected for a refusal.
  int Code(TestUser& user, const std::string& className, const std::string& id, const json& body) {
    auto reply = user.http->Put("/parse/classes/" + className + "/" + id, body);
    return reply.status == 200 ? 0 : reply.Json().value("code", -1);
  }

  TestUser owner, other;
  std::string artist, doodle;
};

TEST_P(BackendAccess, OtherPlayersCountButDoNotEdit) {
  struct Case {
    std::string className;
    json body;
    int code;  // 0: allowed
  };
  // The cases run in order on the same two records, so the allowed changes add up and the checks
  // after the loop depend on them. A new allowed case that touches plays, hot or artPlays changes
  // those totals.
  const std::vector<Case> cases = {
      {"Doodle", {{"plays", Inc(1)}}, 0},
      {"Doodle", {{"likes", Inc(1)}, {"hot", Inc(30)}, {"likeRate", 1.0}}, 0},
      {"Doodle", {{"reports", Inc(1)}, {"reportDisgust", Inc(1)}, {"reportRate", 0.5}, {"bestRate", 0.01}}, 0},
      {"Artist", {{"artPlays", Inc(1)}, {"artCorrectRate", 1.0}}, 0},
      {"Artist", {{"reported", Inc(1)}, {"reportedNever", Inc(1)}, {"reportedRate", 0.2}}, 0},
      {"Artist", {{"nickName", "のっとり"}}, 119},
      {"Artist", {{"plays", Inc(1)}}, 119},  // the owner's own statistics
      {"Artist", {{"playList", {{"__op", "AddUnique"}, {"objects", {"x"}}}}}, 119},
      {"Artist", {{"artPlays", 100}}, 119},  // counters only through increments
      {"Artist", {{"artPlays", {{"__op", "Delete"}}}}, 119},
      {"Doodle", {{"title", "いぬ"}}, 119},
      {"Doodle", {{"inspect", 3}}, 119},
      {"Doodle", {{"correctRate", "oops"}}, 119},  // a rate others may set is still a number
      {"Doodle", {{"plays", Inc(1)}, {"title", "いぬ"}}, 119},  // one bad field refuses all
  };
  // EXPECT lets the loop go on after a mismatch, so one run shows each case that fails.
  for (const auto& c : cases) {
    const std::string& id = c.className == "Artist" ? artist : doodle;
    EXPECT_EQ(Code(other, c.className, id, c.body), c.code) << c.className << " " << c.body.dump();
  }
  auto d = Fetch(owner, "Doodle", doodle);
  // Two cases increment plays, but the second also sets the title and is refused. A value of 1,
  // not 2, shows that the refused request stored none of its fields.
  EXPECT_EQ(d["plays"], 1);  // only the allowed ones counted
  EXPECT_EQ(d["title"], "ねこ");
  EXPECT_EQ(d["inspect"], 0);
  // The starting 5000 plus the one allowed Inc(30).
  EXPECT_EQ(d["hot"], 5030);
  EXPECT_EQ(Fetch(owner, "Artist", artist)["nickName"], "もちぬし");
  // Anyone signed in may read them.
  EXPECT_EQ(Fetch(other, "Artist", artist)["artPlays"], 1);
  // Deleting another player's record is refused with the same code as editing it.
  EXPECT_EQ(other.http->Delete("/parse/classes/Doodle/" + doodle).Json()["code"], 119);
  EXPECT_EQ(other.http->Delete("/parse/classes/Artist/" + artist).Json()["code"], 119);
}

TEST_P(BackendAccess, TheOwnerEditsButInspectionIsAModeratorsCall) {
  // The same kinds of change, nickName and AddUnique on playList, are refused to the other player
  // in the test above.
  EXPECT_EQ(Code(owner, "Artist", artist, {{"nickName", "あたらしい"}, {"playList", {{"__op", "AddUnique"}, {"objects", {"d1"}}}}}), 0);
  EXPECT_EQ(Code(owner, "Doodle", doodle, {{"title", "いぬ"}}), 0);
  // Owning the doodle is not enough to set inspect: before the grant, owner and stranger get the
  // same refusal.
  EXPECT_EQ(Code(owner, "Doodle", doodle, {{"inspect", 4}}), 119);
  EXPECT_EQ(Code(other, "Doodle", doodle, {{"inspect", 1}}), 119);

  // Granted while the server runs, effective at once.
  ASSERT_EQ(GrantModerator("other"), 0);
  // The user's existing session is used without a new login, which shows that the role takes
  // effect on sessions already open.
  EXPECT_EQ(other.http->Get("/parse/users/me").Json()["roles"], json({"moderator"}));
  // Combines the moderator's field with a counter open to other players, so both rights must hold
  // within one request.
  EXPECT_EQ(Code(other, "Doodle", doodle, {{"inspect", 3}, {"plays", Inc(1)}}), 0);
  EXPECT_EQ(Fetch(owner, "Doodle", doodle)["inspect"], 3);
  EXPECT_EQ(Code(other, "Artist", artist, {{"nickName", "x"}}), 119);  // a moderator judges doodles only
  EXPECT_EQ(other.http->Delete("/parse/classes/Artist/" + artist).Json()["code"], 119);
  // Has to come after the inspect check above, since the doodle is gone from here on.
  EXPECT_EQ(other.http->Delete("/parse/classes/Doodle/" + doodle).status, 200);

  // Granting to an unknown user name must report failure.
  EXPECT_NE(GrantModerator("nobody-by-that-name"), 0);
  // The owner deletes its own records.
  EXPECT_EQ(owner.http->Delete("/parse/classes/Artist/" + artist).status, 200);
}

#ifdef QUIBBO_TOOL_BIN
// Runs the real tool as a separate process on the storage the running server is using. The refused
// delete comes first, so the later success can be put down to the grant.
TEST_P(BackendAccess, TheOperatorsToolGrantsTheRoleToo) {
  EXPECT_EQ(other.http->Delete("/parse/classes/Doodle/" + doodle).Json()["code"], 119);
  // With an empty dbUri the --db option is left out and the tool falls back to its default in the
  // data folder; otherwise it gets the same database address as the test.
  std::string cmd = std::string(QUIBBO_TOOL_BIN) + " moderator grant --data-dir " + server->DataDir() +
                    (dbUri.empty() ? "" : " --db " + dbUri) + " other >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(other.http->Delete("/parse/classes/Doodle/" + doodle).status, 200);
}
#endif

// Runs each test above once per storage, so both must enforce the same rules.
INSTANTIATE_TEST_SUITE_P(Storages, BackendAccess, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         StorageName);

}  // namespace
}  // namespace quibbo::testing
