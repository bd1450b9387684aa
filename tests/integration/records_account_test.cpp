// The player's account against a real quibbo-server: sign-up on the first
// start, log-in on later ones, accounts made before passwords were stored, the
// one silent retry of an invalid-session answer, and the panels of failures.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_client.h"
#include "game/storage/kv_save_data.h"
#include "records_fixture.h"
#include "support/fault_proxy.h"
#include "support/log_capture.h"

namespace quibbo::testing {
namespace {

// Parse's answer to a dead session. The retry test expects code 209 to arrive as
// BackendError::kInvalidSessionToken.
const char* kInvalidSession = R"({"code":209,"error":"invalid session token"})";

TEST_F(RecordsTest, FirstStartSignsUpAndTheNextStartLogsInToTheSameAccount) {
  // Made before the first launch, so the search at the end covers the sign-up as well as the later
  // log-in.
  LogCapture log;
  LaunchReady(folders.File("device"));
  std::string ncid = KvSaveData::GetString("ncid", "");
  std::string artistID = KvSaveData::GetString("artistID", "");
  std::string password = KvSaveData::GetString("ncpass", "");
  EXPECT_EQ(ncid.size(), 32u) << ncid;
  EXPECT_EQ(password.size(), 32u);
  EXPECT_NE(password, NCUser::GetPassByNCID(ncid)) << "new accounts get a random password";
  ASSERT_FALSE(artistID.empty());
  EXPECT_TRUE(panels->loading.empty()) << "the loading panel is removed";
  EXPECT_EQ(panels->errorsShown, 0);

  // The artist record is the user's, linked both ways.
  auto user = NcClient::Get().CurrentUser();
  ASSERT_TRUE(user);
  ASSERT_TRUE(user->GetObject("_artistObj"));
  EXPECT_EQ(user->GetObject("_artistObj")->ObjectId(), artistID);
  nlohmann::json artist = Stored("Artist", artistID);
  EXPECT_EQ(artist.value("_userID", ""), user->ObjectId()) << artist.dump();
  EXPECT_EQ(artist["playList"], nlohmann::json::array({"0"}));
  // Checks the JSON type itself, because value() with a 0.0 default would accept a stored integer
  // as well.
  EXPECT_TRUE(artist["reportedRate"].is_number_float()) << artist.dump();

  // A later start: log-in, the same artist record fetched, nothing new made.
  NCUser& second = LaunchReady(folders.File("device"));
  EXPECT_TRUE(second.ready);
  // Launch clears the static artist first, so a non-null one here was set by this second start.
  ASSERT_TRUE(NCArtist::GetMyObj());
  EXPECT_EQ(NCArtist::GetMyObj()->ObjectId(), artistID);
  EXPECT_EQ(NCArtist::GetPlayList(*NCArtist::GetMyObj()), std::vector<std::string>{"0"}) << "fetched fields";
  EXPECT_EQ(KvSaveData::GetString("ncid", ""), ncid);
  EXPECT_EQ(Count("Artist"), 1);

  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(password), std::string::npos) << "the password reached the log: " << line.text;
  }
}

// The account is built with plain HTTP in three steps: the user, its artist, then the link between
// them. The link comes last because it needs both object ids.
TEST_F(RecordsTest, AnAccountWithoutAStoredPasswordLogsInWithTheDerivedOne) {
  // An account as the first releases made it: the password derived from the name.
  const std::string ncid = "0123456789abcdef0123456789abcdef";
  HttpClient http(server.Port());
  http.SetHeader("X-Parse-Application-Id", "quibbo");
  auto signUp = http.Post("/parse/users",
                          nlohmann::json{{"username", ncid}, {"password", NCUser::GetPassByNCID(ncid)}});
  ASSERT_EQ(signUp.status, 201) << signUp.body;
  // From here on the requests act as the new user, which Parse requires for changing that user's
  // own record.
  http.SetHeader("X-Parse-Session-Token", signUp.Json().value("sessionToken", ""));
  auto artist = http.Post("/parse/classes/Artist",
                          NCArtist::Create(net::backend::BackendObject("_User", ""))->PendingBody());
  ASSERT_EQ(artist.status, 201) << artist.body;
  std::string artistID = artist.Json().value("objectId", "");
  auto link = http.Put("/parse/users/" + signUp.Json().value("objectId", ""),
                       nlohmann::json{{"_artistObj",
                                       {{"__type", "Pointer"}, {"className", "Artist"}, {"objectId", artistID}}}});
  ASSERT_EQ(link.status, 200) << link.body;

  {
    // The inner scope gives the folder back before the launch opens it again. It stores "ncid" and
    // "artistID" but no "ncpass", which is the case under test. Save() matters, since Launch
    // resets KvSaveData and only what reached the folder can be read afterwards.
    ScopedDataDir dir(folders.File("old-device"));
    KvSaveData::ResetForTesting();
    KvSaveData::SetString("ncid", ncid);
    KvSaveData::SetString("artistID", artistID);
    ASSERT_TRUE(KvSaveData::Save());
  }
  LaunchReady(folders.File("old-device"));
  ASSERT_TRUE(NCArtist::GetMyObj());
  EXPECT_EQ(NCArtist::GetMyObj()->ObjectId(), artistID);
  // Still one artist: the start found the old account instead of signing up a new one.
  EXPECT_EQ(Count("Artist"), 1);
}

// The first launch goes straight to the server to make the account. The proxy is put between only
// afterwards, so the later launches log in through it.
TEST_F(RecordsTest, InvalidSessionOnLogInIsRetriedOnceWithoutAPanel) {
  LaunchReady(folders.File("device"));
  FaultProxy proxy(server.Port());
  UseBackendPort(proxy.Port());

  proxy.FailNext("/parse/login", 1, 400, kInvalidSession);
  NCUser& once = LaunchReady(folders.File("device"));
  EXPECT_TRUE(once.ready);
  EXPECT_EQ(proxy.Faults(), 1);
  EXPECT_EQ(panels->errorsShown, 0);
  // The flag is static and outlives each NCUser. Left set, it would make the next launch treat its
  // first invalid session as the second.
  EXPECT_FALSE(NCUser::loginRetry) << "cleared by the successful log-in";

  // Twice in a row: the second opens the error panel, whose button logs in.
  proxy.FailNext("/parse/login", 2, 400, kInvalidSession);
  // Launch rather than LaunchReady, which would wait for an account that cannot become ready
  // before the button is pressed.
  NCUser& twice = Launch(folders.File("device"));
  ASSERT_TRUE(FramesUntil([&] { return !panels->errors.empty(); }));
  // The proxy's count runs on: one fault from the first part plus two from this one.
  EXPECT_EQ(proxy.Faults(), 3);
  EXPECT_EQ(panels->errors.front().error.code, net::backend::BackendError::kInvalidSessionToken);
  EXPECT_FALSE(twice.ready);
  EXPECT_FALSE(panels->loading.empty()) << "the loading panel stays up while the error panel is open";
  // Both planned faults are used up by now, so this log-in passes through to the server.
  ASSERT_TRUE(panels->PressRetry());
  EXPECT_TRUE(FramesUntil([&] { return twice.ready; }));
  EXPECT_TRUE(panels->loading.empty());
  EXPECT_EQ(Count("Artist"), 1);
}

TEST_F(RecordsTest, NoNetworkOpensTheNoNetPanelAndSendsNothing) {
  // Set before Launch so that the very first connection check already finds the device offline.
  engine::Device().reachable = false;
  NCUser& user = Launch(folders.File("device"));
  SomeFrames();
  ASSERT_EQ(panels->errors.size(), 1u);
  EXPECT_TRUE(panels->errors.front().noNet);
  EXPECT_EQ(NcClient::Get().InFlight(), 0);
  // Count asks over the observer's own HTTP connection, so it reaches the server even while the
  // device counts as offline.
  EXPECT_EQ(Count("Artist"), 0);

  engine::Device().reachable = true;
  ASSERT_TRUE(panels->PressRetry());
  EXPECT_TRUE(FramesUntil([&] { return user.ready; }));
}

// SetUp already signed the observer up, so only the device meets the stopped server. The backend
// port is not set again after Restart(), so the retry relies on the server coming back on the same
// port.
TEST_F(RecordsTest, SignUpWithTheServerDownWaitsInTheErrorPanel) {
  server.Stop();
  NCUser& user = Launch(folders.File("device"));
  ASSERT_TRUE(FramesUntil([&] { return !panels->errors.empty(); }));
  EXPECT_EQ(panels->errors.front().error.code, net::backend::BackendError::kConnectionFailed);
  EXPECT_FALSE(KvSaveData::ContainsKey("artistID")) << "nothing is stored before the sign-up completes";

  ASSERT_TRUE(server.Restart());
  ASSERT_TRUE(panels->PressRetry());
  EXPECT_TRUE(FramesUntil([&] { return user.ready; }));
  EXPECT_TRUE(KvSaveData::ContainsKey("artistID"));
  // The failed attempt left nothing behind: one artist after the retry, not two.
  EXPECT_EQ(Count("Artist"), 1);
}

TEST_F(RecordsTest, ASecondServiceObjectRemovesItself) {
  NCUser& first = LaunchReady(folders.File("device"));
  // Called directly because Launch would destroy the first service before making another. The
  // check follows at once, before a tick or flush can clear the destroyed object away.
  engine::Object& second = NCUser::CreateServiceObject(*world);
  EXPECT_TRUE(second.IsDestroyed());
  EXPECT_EQ(NCUser::I, &first);
  EXPECT_TRUE(first.GetObject().KeptOnLoad());
}

// Destroys the service while its first request is still under way, then lets the reply come in.
TEST_F(RecordsTest, RepliesArrivingAfterTheServiceIsGoneAreDropped) {
  NCUser& user = Launch(folders.File("device"));
  // Without a pending request the rest of the test would pass without proving anything.
  ASSERT_GT(NcClient::Get().InFlight(), 0);
  user.GetObject().Destroy();
  // Completes the destruction now, so that no reply can be handled by the service before it is
  // gone.
  world->FlushDestroyed();
  EXPECT_EQ(NCUser::I, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return NcClient::Get().InFlight() == 0; }));
  // A reply that still continued the sign-up would send its next request during these frames, or
  // store "artistID".
  SomeFrames();
  EXPECT_EQ(NcClient::Get().InFlight(), 0) << "the chain stopped with its owner";
  EXPECT_FALSE(KvSaveData::ContainsKey("artistID"));
}

}  // namespace
}  // namespace quibbo::testing
