// What the backend record tests share: a real quibbo-server on loopback, a
// World whose frames run the backend client's completions, panels that record
// what the records open (and press their button on request), launches of the
// account service as a fresh start of the game with a given data folder, and
// an observer account that reads what the server stored. One test thread.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/backend/nc_host.h"
#include "game/backend/nc_user.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace quibbo::testing {

class RecordingPanels : public NcHost {
 public:
  struct ErrorPanel {
    bool noNet = false;
    net::backend::BackendError error;
    std::function<void()> retry;
  };

  LoadingId ShowLoading() override;
  void HideLoading(LoadingId id) override { loading.erase(id); }
  void ShowNcmbError(const net::backend::BackendError& error, std::function<void()> retry) override;
  void ShowNoNet(std::function<void()> retry, const std::string& err) override;

  // Presses the main button of the oldest open error panel: it closes and its retry runs.
  bool PressRetry();

  std::vector<ErrorPanel> errors;  // open error panels, oldest first
  std::set<LoadingId> loading;     // loading overlays not yet hidden
  int errorsShown = 0;

 private:
  LoadingId lastId_ = 0;
};

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Points the backend client at `port` (the server's or a proxy's); a new client.
  void UseBackendPort(unsigned short port);
  // Starts the game afresh with `dataDir`: a new backend client, the save store
  // and preferences of that folder, a new account service object.
  NCUser& Launch(const std::string& dataDir);
  // Launches and waits until the account is ready.
  NCUser& LaunchReady(const std::string& dataDir);
  // Runs frames until `done` holds, for at most about ten seconds of waiting.
  bool FramesUntil(const std::function<bool()>& done);
  // Runs a few frames, for completions that should not come.
  void SomeFrames(int frames = 30);

  // GET by the observer account; the object's JSON, or null on an error.
  nlohmann::json Stored(const std::string& className, const std::string& objectId);
  std::int64_t Count(const std::string& className);
  // PUT by the observer account: another player's device changing a record.
  HttpReply ObserverPut(const std::string& className, const std::string& objectId, const nlohmann::json& body);

  ServerProcess server;
  TempDir folders;
  std::shared_ptr<RecordingPanels> panels = std::make_shared<RecordingPanels>();
  std::unique_ptr<engine::World> world;

 private:
  void EndLaunch();

  std::optional<ScopedDataDir> dataDir_;
  std::unique_ptr<HttpClient> Observer();

  std::string observerToken_;
};

}  // namespace quibbo::testing
