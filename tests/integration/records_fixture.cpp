/*
 * Runs the game's account code against a real server and stands in for its panels, so tests can
 * start the game, step its frames and look at what the server stored. SetUp starts the server and
 * signs up an observer; Launch then plays one start of the game on a data folder, and FramesUntil
 * ticks the world until the replies are in. Stored, Count and ObserverPut bypass the game's client
 * and use the observer's session. Much of the game's state is static, so EndLaunch and TearDown
 * clear it by hand between starts and tests.
 */
#include "records_fixture.h"

#include <chrono>
#include <thread>

#include "engine/device.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_doodle.h"
#include "game/backend/nc_settings.h"
#include "game/storage/kv_save_data.h"

namespace quibbo::testing {

NcHost::LoadingId RecordingPanels::ShowLoading() {
  loading.insert(++lastId_);
  return lastId_;
}

void RecordingPanels::ShowNcmbError(const net::backend::BackendError& error, std::function<void()> retry) {
  errors.push_back({false, error, std::move(retry)});
  // Keeps the total, while PressRetry shortens `errors`; a test can thus tell "none open" from
  // "none ever shown".
  ++errorsShown;
}

void RecordingPanels::ShowNoNet(std::function<void()> retry, const std::string&) {
  errors.push_back({true, {}, std::move(retry)});
  ++errorsShown;
}

bool RecordingPanels::PressRetry() {
  if (errors.empty()) return false;
  // Takes the oldest panel's action out and removes the panel before running it, because the retry
  // may open a new panel and so change `errors`.
  auto retry = std::move(errors.front().retry);
  errors.erase(errors.begin());
  if (retry) retry();
  return true;
}

void RecordsTest::SetUp() {
  ASSERT_TRUE(server.Start());
  NcHostSlot::Install(panels);
  world = std::make_unique<engine::World>();
  UseBackendPort(server.Port());

  // This first Observer() sends no session header, as the token is still empty; later ones carry
  // the token stored below.
  auto reply = Observer()->Post("/parse/users",
                                nlohmann::json{{"username", "observer"}, {"password", "observer-pw"}});
  ASSERT_EQ(reply.status, 201) << reply.body;
  observerToken_ = reply.Json().value("sessionToken", "");
}

std::unique_ptr<HttpClient> RecordsTest::Observer() {
  // A new connection each time: the server may have been restarted since.
  auto http = std::make_unique<HttpClient>(server.Port());
  http->SetHeader("X-Parse-Application-Id", CurrentNcSettings().appId);
  if (!observerToken_.empty()) http->SetHeader("X-Parse-Session-Token", observerToken_);
  return http;
}

// Also runs when SetUp stopped early, hence the null checks in EndLaunch. The service goes before
// its world, and the world before the client and the panels.
void RecordsTest::TearDown() {
  EndLaunch();
  world.reset();
  NcClient::Reset();
  NcHostSlot::Install(nullptr);
  ResetNcSettings();
  NCArtist::SetMyObj(nullptr);
  NCDoodle::createdObject = nullptr;
  NCUser::loginRetry = false;
  engine::Device().reachable.reset();
  dataDir_.reset();
  KvSaveData::ResetForTesting();
}

void RecordsTest::UseBackendPort(unsigned short port) {
  ResetNcSettings();
  CurrentNcSettings().port = port;
  // Well below the ten seconds or more that FramesUntil waits, so a request that times out can
  // still open its panel in time.
  CurrentNcSettings().timeout = std::chrono::seconds(3);
  NcClient::Reset();
}

void RecordsTest::EndLaunch() {
  if (NCUser::I != nullptr) NCUser::I->GetObject().Destroy();
  if (world) world->FlushDestroyed();
  NCArtist::SetMyObj(nullptr);
}

NCUser& RecordsTest::Launch(const std::string& dataDir) {
  EndLaunch();
  NcClient::Reset();
  dataDir_.reset();
  dataDir_.emplace(dataDir);
  // Comes after the folder switch, so values of the previous folder are not carried over. The same
  // folder twice is a restart; a new folder is a new device.
  KvSaveData::ResetForTesting();
  return *NCUser::CreateServiceObject(*world).GetComponent<NCUser>();
}

NCUser& RecordsTest::LaunchReady(const std::string& dataDir) {
  NCUser& user = Launch(dataDir);
  EXPECT_TRUE(FramesUntil([&] { return user.ready; }))
      << "account not ready; panels open: " << panels->errors.size();
  return user;
}

// Tests the condition before each tick and once after the last. 5000 rounds of at least 2 ms give
// the server ten real seconds or more, while the game sees about 83 (5000 / 60).
bool RecordsTest::FramesUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 5000; ++i) {
    if (done()) return true;
    world->Tick(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

void RecordsTest::SomeFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    world->Tick(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

nlohmann::json RecordsTest::Stored(const std::string& className, const std::string& objectId) {
  auto reply = Observer()->Get("/parse/classes/" + className + "/" + objectId);
  // A failed read gives a null JSON, on which value() throws instead of returning its default.
  return reply.status == 200 ? reply.Json() : nlohmann::json();
}

std::int64_t RecordsTest::Count(const std::string& className) {
  // With limit=0 the server sends the total without any records; -1 marks a failed query, distinct
  // from an empty class.
  auto reply = Observer()->Get("/parse/classes/" + className + "?count=1&limit=0");
  return reply.status == 200 ? reply.Json().value("count", std::int64_t{-1}) : -1;
}

HttpReply RecordsTest::ObserverPut(const std::string& className, const std::string& objectId,
                                   const nlohmann::json& body) {
  return Observer()->Put("/parse/classes/" + className + "/" + objectId, body);
}


}  // namespace quibbo::testing
