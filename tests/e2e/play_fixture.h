// What the play scene's end-to-end tests share: a real quibbo-server with a
// test configuration (short turns), real game processes that enter a mode
// straight from launch, follow an input script and write a turn log, and the
// backend's records read as another signed-in player reads them.
// Use from the test's thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/game_process.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace quibbo::e2e {

// A match has eight counted rounds; the last counts double.
inline constexpr int kFinalRound = 8;

// One game process and its files.
struct PlayerRun {
  std::string name;
  std::unique_ptr<testing::TempDir> dir;
  std::string turnLog;
  std::unique_ptr<testing::GameProcess> game;
  std::string earlierOutput;  // of the runs before a relaunch

  // The turn log's lines, oldest first (a line still being written is left out).
  std::vector<nlohmann::json> Turns() const;
  std::string Output() const { return earlierOutput + game->Output(); }
  std::string DataDir() const { return dir->File("data"); }
};

// The stroke words of every line, one after the other: what the doodle's "dataList" holds.
std::vector<std::int64_t> Flatten(const nlohmann::json& lines);

class PlayFixture : public ::testing::Test {
 protected:
  // Seconds per online turn, per lone turn and per free drawing in the test configuration.
  static constexpr int kTimeLimit = 40;
  static constexpr int kTimeLimitSolo = 60;

  void SetUp() override;
  void TearDown() override;
  // The test's remote configuration: the shipped one with the time limits above.
  virtual void EditConfig(nlohmann::json& config);

  // Starts `quibbo --headless --start MODE --name NAME --script ... --turn-log ...` against the server.
  PlayerRun& Start(const std::string& name, const std::string& mode, const std::string& script);
  // Starts the game as a player launching it: on the title, no name given. `name` is the test's.
  PlayerRun& Launch(const std::string& name, const std::string& script);
  // Launches the player's game again on its own data folder (its account, name and images).
  void Relaunch(PlayerRun& player, const std::string& script);
  // The value the player's save file holds under `key` (read with quibbo-tool), "" when absent.
  std::string SavedValue(const PlayerRun& player, const std::string& key);
  // Gives the player's backend account the moderator role (quibbo-tool moderator grant).
  void GrantModerator(const PlayerRun& player);
  // Polls `done` every 100 ms for up to `limit` of real time.
  static bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit);
  // Waits for the game to end by itself and expects exit status `code`, printing its output otherwise.
  void ExpectExit(PlayerRun& player, int code, std::chrono::seconds limit);
  // For a script that ends without quitting: waits (up to `limit` each) until it has run out and
  // `landed` holds (what it sent has reached the server: a game that quits at once could cut a save
  // off), then closes the game and expects it to end cleanly.
  void CloseWhenLanded(PlayerRun& player, const std::function<bool()>& landed, std::chrono::seconds limit);
  // No "script failed" line and no developer error line in the player's output so far, except
  // lines holding one of `expected` (diagnostics the game logs on purpose in that test's case).
  void ExpectCleanRun(const PlayerRun& player, const std::vector<std::string>& expected = {});

  // A player `name` (its name given at launch) publishes a free drawing titled `title`; returns its
  // turn log line and its record.
  std::pair<nlohmann::json, nlohmann::json> PublishFreeDrawing(const std::string& name, const std::string& title);

  // Records as a signed-in player sees them.
  nlohmann::json GetObject(const std::string& className, const std::string& id);
  nlohmann::json Query(const std::string& className, const nlohmann::json& where = nlohmann::json::object());
  // The Artist record whose "nickName" is `name` (null when none).
  nlohmann::json ArtistNamed(const std::string& name);
  // Another player's doodle of the theme `theme`, stored over HTTP with its artist record; its objectId.
  std::string StoreDoodle(const std::string& artist, const std::string& theme,
                          const std::vector<std::int32_t>& words);

  std::unique_ptr<testing::TempDir> configDir;
  std::unique_ptr<testing::ServerProcess> server;
  std::vector<std::unique_ptr<PlayerRun>> players;

 private:
  nlohmann::json Get(const std::string& target);
  PlayerRun& Run(const std::string& name, const std::string& script, std::vector<std::string> args);
  void StartGame(PlayerRun& player, const std::string& script, std::vector<std::string> args);
  std::string token_;
};

// Script pieces shared by the tests, as JSON lists of actions.
namespace scripts {
// Six strokes, a colour and a pen change, an undo, then the finish button.
nlohmann::json DrawAndFinish();
// Closes the theme's message over the canvas (once the doodle record exists), then draws and finishes.
nlohmann::json DrawTurn();
// Waits a moment, then taps `answer` ("correct" or "wrong") once the answers show.
nlohmann::json GuessTurn(const std::string& answer);
// Into a free drawing: the greeting over the canvas closed, a dozen strokes (a free drawing needs
// more than an online one), `title` typed into the name field and published; once the next free
// drawing's scene shows, the game quits.
nlohmann::json FreeDrawAndPublish(const std::string& title);
// Into the play scene, then `turns` turns in whatever role the match gives: draws when drawing,
// answers when guessing, then waits until the turn ends.
nlohmann::json PlayTurns(int turns, const std::string& answer);
// `actions` followed by `more`.
nlohmann::json Then(nlohmann::json actions, const nlohmann::json& more);
// The script file: one action per line.
std::string Text(const nlohmann::json& actions);
}  // namespace scripts

}  // namespace quibbo::e2e
