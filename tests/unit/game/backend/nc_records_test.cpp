// The artist and doodle records on the device: initial fields, what a play, a
// like and a report count on which record, and the rates derived before a save.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_doodle.h"
#include "game/canvas/stroke_arrays.h"

namespace quibbo {
namespace {

using net::backend::BackendObject;
using nlohmann::json;

// Makes a record as if loaded from the server, with nothing pending, so whatever PendingBody later
// holds was written by the code under test.
NcObject Stored(const char* className, const std::string& id, json fields) {
  auto o = std::make_shared<BackendObject>(className, id);
  fields["objectId"] = id;
  o->ApplyServerFields(fields);
  return o;
}

// Takes the pending body of a new artist as the server fields of a stored one, so test artists
// have the same fields as real new ones.
json ArtistFields(const std::string& userId) {
  NcObject fresh = NCArtist::Create(BackendObject("_User", userId));
  return fresh->PendingBody();
}

// -999 marks a field that is missing or not an integer, so it can't be mistaken for a count of 0.
std::int32_t Int(const BackendObject& o, const char* key) { return NCExtension::GetInt(o, key).value_or(-999); }

// The local player, another player who drew a doodle, and that doodle.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    me = Stored("Artist", "me", ArtistFields("u1"));
    // The player's record is process-wide state that Play, Like and Report also count on; TearDown
    // clears it.
    NCArtist::SetMyObj(me);
    // This object lives only until SetUp returns. The doodle keeps just a link to it, so tests
    // must reach the author through Author().
    NcObject author = Stored("Artist", "au", ArtistFields("u2"));
    doodle = Stored("Doodle", "d1",
                    {{"artistID", "au"},
                     {"artistObj", author->PointerJson()},
                     {"plays", 0},
                     {"corrects", 0},
                     {"likes", 0},
                     {"hot", 5000},
                     {"reports", 0},
                     {"reportWrite", 0},
                     {"reportNever", 0},
                     {"reportDisgust", 0}});
  }
  void TearDown() override { NCArtist::SetMyObj(nullptr); }

  NcObject Author() { return NCDoodle::GetArtist(doodle); }

  NcObject me;
  NcObject doodle;
};

TEST(NCArtistRecord, CreateWritesEveryFieldWithItsType) {
  json body = ArtistFields("u1");
  EXPECT_EQ(body["_userID"], "u1");
  EXPECT_EQ(body["nickName"], "");
  for (const char* list : {"reportList", "likeList", "playList"}) {
    EXPECT_EQ(body[list], json::array({"0"})) << list;
  }
  for (const char* counter : {"plays", "corrects", "likes", "draws", "artPlays", "artCorrects", "artLiked",
                              "reports", "reported", "reportedWrite", "reportedNever", "reportedDisgust", "ban"}) {
    EXPECT_EQ(body[counter], json(0)) << counter;
    // json treats 0 and 0.0 as equal, so the comparison above would accept a double; this line
    // checks the type.
    EXPECT_TRUE(body[counter].is_number_integer()) << counter;
  }
  for (const char* rate : {"correctRate", "artCorrectRate", "reportedRate"}) {
    EXPECT_TRUE(body[rate].is_number_float()) << rate;
    EXPECT_FLOAT_EQ(body[rate].get<float>(), 0.001f) << rate;
  }
  // The size covers the whole body, the 21 fields checked above and one more, so adding or
  // dropping a field in Create fails here.
  EXPECT_EQ(body.size(), 22u) << body.dump();
}

TEST(NCArtistRecord, ArtistRatesAreClampedToOne) {
  struct Case {
    int reported, artPlays;
    float expected;
  };
  // 5 reports in 2 plays would be 2.5 and become 1; -3 in 2 would be negative and becomes 0. With
  // no plays the result is still a number: 0 without reports, 1 with them.
  const Case cases[] = {{0, 0, 0.0f}, {1, 4, 0.25f}, {5, 2, 1.0f}, {-3, 2, 0.0f}, {3, 0, 1.0f}};
  for (const Case& c : cases) {
    // The stored rate of 0.5 is none of the expected results, so a match proves that the rate was
    // written.
    NcObject a = Stored("Artist", "a", {{"reported", c.reported}, {"artPlays", c.artPlays}, {"reportedRate", 0.5}});
    NCArtist::RenewReportedRate(*a);
    EXPECT_EQ(NCExtension::GetFloat(*a, "reportedRate"), c.expected) << c.reported << "/" << c.artPlays;
  }
}

TEST(NCArtistRecord, ARateIsWrittenOnlyWhenItChanges) {
  NcObject a = Stored("Artist", "a", {{"corrects", 1}, {"plays", 2}, {"correctRate", 0.5}});
  // 1 correct in 2 plays is the 0.5 already stored, so nothing becomes pending and no save is
  // needed for it.
  NCArtist::RenewCorrectRate(*a);
  EXPECT_FALSE(a->HasPendingChanges()) << a->PendingBody().dump();
  NCExtension::IncInt(*a, "plays", 2);
  // The pending increment counts: plays are now 2 + 2, and 1 / 4 gives 0.25.
  NCArtist::RenewCorrectRate(*a);
  EXPECT_DOUBLE_EQ(a->PendingBody()["correctRate"].get<double>(), 0.25);
}

TEST_F(RecordsTest, NickNameHistoryKeepsEveryNameNewestFirst) {
  NCArtist::SetMyNickName("たろう");
  NCArtist::SetMyNickName("はなこ");
  EXPECT_EQ(NCArtist::GetMyNickName(), "はなこ");
  // A new name goes in front, followed by a comma, which is why the text also ends with one.
  EXPECT_EQ(NCExtension::GetString(*me, "nickNameHistory"), "はなこ,たろう,");
}

TEST_F(RecordsTest, MuchPlayForReviewNeedsDrawsCorrectsAndNoReport) {
  struct Case {
    int draws, corrects, reported;
    bool expected;
  };
  // Three draws and three corrects are enough, two of either are not, and a single report rules
  // the player out whatever the other counts.
  const Case cases[] = {{3, 3, 0, true}, {10, 10, 1, false}, {2, 5, 0, false}, {5, 2, 0, false}};
  for (const Case& c : cases) {
    NCArtist::SetMyObj(
        Stored("Artist", "me", {{"draws", c.draws}, {"corrects", c.corrects}, {"reported", c.reported}}));
    EXPECT_EQ(NCArtist::IsMuchPlayForReview(), c.expected) << c.draws << " " << c.corrects << " " << c.reported;
  }
}

TEST_F(RecordsTest, PlayCountsOnTheDoodleItsAuthorAndThePlayer) {
  // The first play is wrong and the second correct, so plays rise by two on all three records and
  // corrects by one.
  NCDoodle::Play(doodle, false);
  NCDoodle::Play(doodle, true);
  NcObject author = Author();
  // The same object has to come back every time, because the increments wait on it until a save. A
  // fresh object for each call would split them.
  EXPECT_EQ(author, Author()) << "one author object per doodle object";
  EXPECT_EQ(Int(*doodle, "plays"), 2);
  EXPECT_EQ(Int(*doodle, "corrects"), 1);
  EXPECT_EQ(Int(*author, "artPlays"), 2);
  EXPECT_EQ(Int(*author, "artCorrects"), 1);
  EXPECT_EQ(Int(*me, "plays"), 2);
  EXPECT_EQ(Int(*me, "corrects"), 1);
  EXPECT_TRUE(NCArtist::HasPlayed(*me, "d1"));
  EXPECT_EQ(author->PendingBody()["artPlays"], json({{"__op", "Increment"}, {"amount", 2}}));
}

TEST_F(RecordsTest, LikeIsRefusedForTheOwnDoodleAndASecondTimeUnlessForced) {
  NCDoodle::Like(doodle, false);
  NCDoodle::Like(doodle, false);  // refused: liked before
  EXPECT_EQ(Int(*doodle, "likes"), 1);
  EXPECT_EQ(Int(*Author(), "artLiked"), 1);
  // The index is 1 because the list begins with the entry "0".
  EXPECT_EQ(NCArtist::GetLikeListIndex(*me, "d1"), 1);

  NCDoodle::Like(doodle, true);  // an inspector's forced like counts again
  EXPECT_EQ(Int(*doodle, "likes"), 2);
  EXPECT_EQ(Int(*me, "likes"), 2);
  // The forced like raised the counters again, but the list is a set of ids and still holds d1
  // once.
  EXPECT_EQ(NCArtist::GetLikeList(*me), (std::vector<std::string>{"0", "d1"}));

  // The doodle is the player's own because its artistID equals the id of the current artist.
  // Forcing does not lift this refusal, and nothing is left to save.
  NcObject mine = Stored("Doodle", "d2", {{"artistID", "me"}, {"artistObj", me->PointerJson()}, {"likes", 0}});
  NCDoodle::Like(mine, true);
  EXPECT_EQ(Int(*mine, "likes"), 0);
  EXPECT_FALSE(mine->HasPendingChanges());
}

TEST_F(RecordsTest, ReportCountsItsReason) {
  struct Case {
    int reason;
    const char* doodleCounter;  // null: no reason counter
    const char* authorCounter;
  };
  // Reason 0 still counts as a report on the doodle, its author and the player, but raises none of
  // the reason counters.
  const Case cases[] = {{1, "reportWrite", "reportedWrite"},
                        {2, "reportNever", "reportedNever"},
                        {3, "reportDisgust", "reportedDisgust"},
                        {0, nullptr, nullptr}};
  for (const Case& c : cases) {
    // Called by hand to get fresh records for each reason. With the old ones the player would
    // already have reported d1 and the next case would be refused.
    SetUp();
    EXPECT_TRUE(NCDoodle::Report(doodle, c.reason, false)) << c.reason;
    EXPECT_FALSE(NCDoodle::Report(doodle, c.reason, false)) << "a second report is refused: " << c.reason;
    NcObject author = Author();
    EXPECT_EQ(Int(*doodle, "reports"), 1) << c.reason;
    EXPECT_EQ(Int(*author, "reported"), 1) << c.reason;
    EXPECT_EQ(Int(*me, "reports"), 1) << c.reason;
    EXPECT_TRUE(NCArtist::HasReported("d1"));
    for (const char* counter : {"reportWrite", "reportNever", "reportDisgust"}) {
      bool counted = c.doodleCounter && std::string(counter) == c.doodleCounter;
      EXPECT_EQ(Int(*doodle, counter), counted ? 1 : 0) << c.reason << " " << counter;
    }
    for (const char* counter : {"reportedWrite", "reportedNever", "reportedDisgust"}) {
      bool counted = c.authorCounter && std::string(counter) == c.authorCounter;
      // The author is built from the doodle's link, so a counter that was not raised may be
      // absent, where Int would give -999.
      EXPECT_EQ(author->Has(counter) ? Int(*author, counter) : 0, counted ? 1 : 0) << c.reason << " " << counter;
    }
  }
}

TEST(NCDoodleRecord, RatesAndBestRate) {
  struct Case {
    int plays, corrects, likes, reports;
    float correctRate, likeRate, reportRate, bestRate;
  };
  // The best rate is scaled down for few plays: by 0.01 after one play and 0.02 after two, but not
  // at 200. Reports lower it: in the third case 20 reports in 200 plays take 0.1 from the sum,
  // which gives 0.5 * 1.4 = 0.7. A doodle without plays gets 0 for all four rates.
  const Case cases[] = {
      {0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f},
      {1, 1, 1, 0, 1.0f, 1.0f, 0.0f, 0.5f * 2.0f * 0.01f},
      {200, 50, 100, 20, 0.25f, 0.5f, 0.1f, 0.5f * (0.5f + 1.0f - 0.1f)},
      {2, 3, 4, 0, 1.5f, 2.0f, 0.0f, 0.5f * 3.0f * 0.02f},  // doodle rates are not clamped
  };
  for (const Case& c : cases) {
    NcObject d = Stored("Doodle", "d",
                        {{"plays", c.plays}, {"corrects", c.corrects}, {"likes", c.likes}, {"reports", c.reports}});
    NCDoodle::RenewCorrectRate(*d);
    NCDoodle::RenewReportRate(*d);
    NCDoodle::RenewLikeRate(*d);
    NCDoodle::RenewBestRate(*d);
    std::string input = std::to_string(c.plays) + " plays";
    EXPECT_EQ(NCExtension::GetFloat(*d, "correctRate"), c.correctRate) << input;
    EXPECT_EQ(NCExtension::GetFloat(*d, "likeRate"), c.likeRate) << input;
    EXPECT_EQ(NCExtension::GetFloat(*d, "reportRate"), c.reportRate) << input;
    EXPECT_FLOAT_EQ(*NCExtension::GetFloat(*d, "bestRate"), c.bestRate) << input;
  }
}

TEST(NCDoodleRecord, SetInspectStoresEveryVerdict) {
  // Verdict 0 equals the stored value and must still become pending, unlike an unchanged artist
  // rate, which is not written.
  for (int verdict : {0, 1, 4, 7}) {
    NcObject d = Stored("Doodle", "d", {{"inspect", 0}});
    NCDoodle::SetInspect(*d, verdict);
    EXPECT_EQ(d->PendingBody()["inspect"], json(verdict)) << verdict;
  }
}

TEST(NCDoodleRecord, SearchWordsAreLowerCaseWithoutMetaCharacters) {
  NcObject d = Stored("Doodle", "d",
                      {{"title", "Big.ネコ"}, {"theme", "ネコ"}, {"artistName", "ＴＡＲＯ-Ä\u3000x"}});
  // Title, theme and artist name are joined with spaces, and a meta character becomes a space too,
  // so "Big.ネコ" turns into two words. Lower case reaches beyond ASCII, to full-width letters and
  // Ä.
  EXPECT_EQ(NCDoodle::GetSearchWords(*d), "big ネコ ネコ ｔａｒｏ ä x");
}

TEST(NCDoodleRecord, DrawPointDataSplitsTheStrokeArray) {
  // One word packs a point: the time in tenths of a second from bit 20 up, then 10 bits each for x
  // and y. An x of 1000 or more is used as a code, not a position.
  auto word = [](std::uint32_t sec10, std::uint32_t x, std::uint32_t y) {
    return static_cast<std::int32_t>(sec10 << 20 | x << 10 | y);
  };
  // Code 1002 opens a line and 1003 closes it, so these four words form one stroke. The words 1004
  // and 1023 added below become strokes of one point each, which makes three in all.
  const std::vector<std::int32_t> line = {word(25, 1002, 49), word(25, 499, 249), word(27, 999, 0),
                                          word(27, 1003, 0)};
  std::vector<std::int32_t> words = line;
  words.push_back(word(40, 1004, 0));
  words.push_back(word(3000, 1023, 0));  // a time above 204.8 s: a negative stored word
  ASSERT_LT(words.back(), 0);

  Drawing drawing = NCDoodle::GetDrawPointData(*Stored("Doodle", "d", {{"dataList", words}}));
  ASSERT_EQ(drawing.size(), 3u);
  EXPECT_EQ(drawing[0].size(), 4u);
  EXPECT_EQ(drawing[2][0].Code(), CodeX::Terminate);
  // The time must be read back as unsigned bits; a signed shift of this negative word would give
  // -1096.
  EXPECT_EQ(drawing[2][0].sec10, 3000);

  // Without the closing 1003 the result is an empty drawing, not a partial one.
  std::vector<std::int32_t> unclosed(line.begin(), line.begin() + 3);
  EXPECT_TRUE(NCDoodle::GetDrawPointData(*Stored("Doodle", "d", {{"dataList", unclosed}})).empty());
  EXPECT_TRUE(NCDoodle::GetDrawPointData(*Stored("Doodle", "d", {{"dataList", json::array()}})).empty());

  // A missing field differs from an empty array: it gives one stroke holding a single Terminate
  // point at time 0, so code that looks for the end still finds it.
  Drawing missing = NCDoodle::GetDrawPointData(*Stored("Doodle", "d", json::object()));
  ASSERT_EQ(missing.size(), 1u);
  ASSERT_EQ(missing[0].size(), 1u);
  EXPECT_EQ(missing[0][0], DrawPointData(0.0f, CodeX::Terminate));
}

TEST(NCDoodleRecord, VersionNumberIsTheLeadingDecimalOfTheAppVersion) {
  // The device data is shared by the process, so the version is put back at the end.
  std::string saved = engine::Device().appVersion;
  // Reading stops at the first character that can't continue the number, so "1.0.0" gives 1.0, and
  // text without a leading number gives 0.
  const std::pair<const char*, double> cases[] = {{"1.0.0", 1.0}, {"1.23", 1.23}, {"2", 2.0}, {"beta", 0.0}};
  for (const auto& [version, expected] : cases) {
    engine::Device().appVersion = version;
    EXPECT_DOUBLE_EQ(NCDoodle::AppVersionNumber(), expected) << version;
  }
  engine::Device().appVersion = saved;
}

}  // namespace
}  // namespace quibbo
