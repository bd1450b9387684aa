/*
 * Runs real games against a private server and lets a test check both ends. Set-up writes an
 * edited copy of the shipped configuration and starts the server on it; a game then gets its
 * script as a file, and leaves behind its output and a turn log. Checks read those two, or ask the
 * server over HTTP through a session opened on first use. The script helpers at the end build JSON
 * arrays of actions, which are joined together and turned into text before a launch. Games refer
 * to the server by its port, so it has to be up before the first launch and outlive them all.
 */
#include "play_fixture.h"

#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "base/file_util.h"
#include "support/http_client.h"
#include "support/run_program.h"

namespace quibbo::e2e {

using nlohmann::json;

// Reads the log afresh at each call, so it can be used while the game runs: a line that does not
// parse, such as one half written, is skipped. A log that can't be read gives an empty list.
// Result lines are returned among the turns; callers that add up turns must pass over them.
std::vector<json> PlayerRun::Turns() const {
  std::vector<json> turns;
  std::istringstream in(base::ReadFile(turnLog).value_or(""));
  for (std::string line; std::getline(in, line);) {
    json turn = json::parse(line, nullptr, false);
    if (!turn.is_discarded()) turns.push_back(std::move(turn));
  }
  return turns;
}

// Joins the lines' words into the flat form a doodle's dataList has: [[1,2],[3]] becomes 1,2,3.
// Anything but an array, such as the null of an absent key, gives an empty list.
std::vector<std::int64_t> Flatten(const json& lines) {
  std::vector<std::int64_t> words;
  if (!lines.is_array()) return words;
  for (const json& line : lines) {
    for (const json& word : line) words.push_back(word.get<std::int64_t>());
  }
  return words;
}

void PlayFixture::SetUp() {
  configDir = std::make_unique<testing::TempDir>();
  std::ifstream shipped(std::string(QUIBBO_SOURCE_DIR) + "/assets/remote-config.json");
  // With exceptions turned off, an unreadable or malformed file yields a discarded value, which
  // the next check turns into a fatal failure before any server is started.
  json config = json::parse(shipped, nullptr, false);
  ASSERT_FALSE(config.is_discarded()) << "the shipped remote configuration";
  EditConfig(config);
  std::string path = configDir->File("remote-config.json");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the server is given its path.
  std::ofstream(path) << config.dump(2);
  server = std::make_unique<testing::ServerProcess>(std::vector<std::string>{"--remote-config", path,
                                                                             "--config-fetch-limit", "0",
                                                                             "--password-iterations", "10000"});
  ASSERT_TRUE(server->Start());
}

// Called between parsing and writing the configuration. An override that calls this one first can
// then replace single limits and keep the rest.
void PlayFixture::EditConfig(json& config) {
  config["TimeLimit"] = kTimeLimit;
  config["TimeLimitAlone"] = kTimeLimit;
  config["TimeLimitSolo"] = kTimeLimitSolo;
}

void PlayFixture::TearDown() {
  // On failure every game's whole output is worth seeing (the checks name only the line at fault).
  if (HasFailure()) {
    for (const auto& p : players) std::cout << "----- " << p->name << " -----\n" << p->Output() << "\n";
  }
  // Games go first, while the server they talk to still exists.
  players.clear();
  server.reset();
}

PlayerRun& PlayFixture::Start(const std::string& name, const std::string& mode, const std::string& script) {
  return Run(name, script, {"--start", mode, "--name", name});
}

// Passes neither a start mode nor a name, so the game begins as a player would find it; here
// `name` only labels the run in messages.
PlayerRun& PlayFixture::Launch(const std::string& name, const std::string& script) { return Run(name, script, {}); }

// The list holds pointers, so the returned reference stays valid when later players make the list
// grow. It ends with TearDown.
PlayerRun& PlayFixture::Run(const std::string& name, const std::string& script, std::vector<std::string> args) {
  auto player = std::make_unique<PlayerRun>();
  player->name = name;
  player->dir = std::make_unique<testing::TempDir>();
  player->turnLog = player->dir->File("turns.jsonl");
  StartGame(*player, script, std::move(args));
  players.push_back(std::move(player));
  return *players.back();
}

// Starts the game again on the same data directory, so what it saved, its account included,
// carries over. The old output has to be collected before StartGame replaces the process object
// that holds it.
void PlayFixture::Relaunch(PlayerRun& player, const std::string& script) {
  if (player.game->Running()) player.game->Stop();
  player.earlierOutput += player.game->Output();
  StartGame(player, script, {});
}

// The script file is overwritten at each start, while the turn log keeps its path. A failed start
// is recorded without ending the test, so the caller carries on with a game that isn't running.
void PlayFixture::StartGame(PlayerRun& player, const std::string& script, std::vector<std::string> args) {
  std::string scriptPath = player.dir->File("script.jsonl");
  std::ofstream(scriptPath, std::ios::trunc) << script;
  // The frame cap is a backstop: each script ends its run itself, or its waits time out.
  std::vector<std::string> all = {"--headless",
                                  "--server",
                                  "http://127.0.0.1:" + std::to_string(server->Port()),
                                  "--data-dir",
                                  player.DataDir(),
                                  "--script",
                                  scriptPath,
                                  "--turn-log",
                                  player.turnLog,
                                  "--frames",
                                  std::to_string(60 * 600)};
  all.insert(all.end(), args.begin(), args.end());
  player.game = std::make_unique<testing::GameProcess>(std::move(all));
  EXPECT_TRUE(player.game->Start()) << player.name;
}

// Strips the line end the tool prints. An empty result can mean a failed lookup as well as an
// empty value.
std::string PlayFixture::SavedValue(const PlayerRun& player, const std::string& key) {
  testing::ProgramResult got = testing::RunProgram(QUIBBO_TOOL_BIN,
                                                   {"save", "--data-dir", player.DataDir(), "get", key});
  if (got.exitCode != 0) return "";
  std::string value = got.out;
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

// Needs a player that has already signed up, since the user id comes from its save file; the role
// itself is granted in the server's data directory. The assertions leave only this function, so a
// caller goes on after a failure.
void PlayFixture::GrantModerator(const PlayerRun& player) {
  std::string user = SavedValue(player, "ncid");
  ASSERT_FALSE(user.empty()) << player.name << " has no backend account in its save file";
  testing::ProgramResult granted = testing::RunProgram(QUIBBO_TOOL_BIN, {"moderator", "grant", "--data-dir",
                                                                         server->DataDir(), user});
  ASSERT_EQ(granted.exitCode, 0) << granted.out << granted.err;
}

bool PlayFixture::WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // One last try after the deadline: a condition met during the final sleep still counts, and
  // `done` runs at least once even with a limit of zero.
  return done();
}

// WaitForExit gives a wait status, not an exit code, with -1 for a game still running. That value
// must be ruled out before the macros take it apart; an exit with code 1, for example, arrives as
// 256.
void PlayFixture::ExpectExit(PlayerRun& player, int code, std::chrono::seconds limit) {
  int status = player.game->WaitForExit(limit);
  std::string how = status == -1          ? "still running"
                    : WIFEXITED(status)   ? "exit " + std::to_string(WEXITSTATUS(status))
                    : WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                          : "status " + std::to_string(status);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code)
      << player.name << " ended with " << how << " (wanted exit " << code << ")";
  // One still running after the limit is stopped, so the next check sees its whole output.
  if (status == -1) player.game->Stop();
}

// For scripts that end without quitting the game. The order matters: the game stays open after its
// script until `landed` sees its data on the server, and only then is it stopped. The limit
// applies to each of the two waits, so together they may take twice as long.
void PlayFixture::CloseWhenLanded(PlayerRun& player, const std::function<bool()>& landed,
                                  std::chrono::seconds limit) {
  EXPECT_TRUE(player.game->WaitForOutput({"script: done"}, limit)) << player.name << "'s script did not end";
  EXPECT_TRUE(WaitUntil(landed, limit)) << player.name << ": what it sent did not reach the server";
  int status = player.game->Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << player.name << " closed with status " << status;
}

void PlayFixture::ExpectCleanRun(const PlayerRun& player, const std::vector<std::string>& expected) {
  std::istringstream out(player.Output());
  for (std::string line; std::getline(out, line);) {
    bool fault = false;
    for (const char* mark : {"script failed", "ERROR! ", "BREAK! "})
      fault = fault || line.find(mark) != std::string::npos;
    // One matching `expected` text excuses the whole line, so these texts should be as specific as
    // possible.
    for (const std::string& e : expected) fault = fault && line.find(e) == std::string::npos;
    if (fault) ADD_FAILURE() << player.name << ": " << line;
  }
}

// Gives the first logged turn and the stored doodle, either of them null if missing. The title
// must be new to this server, as exactly one match is expected.
std::pair<json, json> PlayFixture::PublishFreeDrawing(const std::string& name, const std::string& title) {
  PlayerRun& artist = Start(name, "draw", scripts::Text(scripts::FreeDrawAndPublish(title)));
  ExpectExit(artist, 0, std::chrono::seconds(240));
  ExpectCleanRun(artist);
  std::vector<json> turns = artist.Turns();
  EXPECT_GE(turns.size(), 1u) << "the free drawing's turn was not logged";
  json turn = turns.empty() ? json() : turns.front();
  json found = Query("Doodle", {{"title", title}});
  EXPECT_EQ(found.size(), 1u) << found.dump();
  return {turn, found.empty() ? json() : found[0]};
}

json PlayFixture::Get(const std::string& target) {
  testing::HttpClient http(server->Port());
  http.SetHeader("X-Parse-Application-Id", "quibbo");
  // The sign-up is done once and its token reused. If the reply held no token, the next call tries
  // again.
  if (token_.empty()) {
    auto signUp = http.Post("/parse/users", json{{"username", "e2e-checker"}, {"password", "pw-e2e-checker"}});
    EXPECT_EQ(signUp.status, 201) << signUp.body;
    token_ = signUp.Json().value("sessionToken", "");
  }
  http.SetHeader("X-Parse-Session-Token", token_);
  auto reply = http.Get(target);
  // Any other status fails the test, even inside a WaitUntil poll, so poll only for objects that
  // already exist.
  EXPECT_EQ(reply.status, 200) << target << "\n" << reply.body;
  return reply.Json();
}

json PlayFixture::GetObject(const std::string& className, const std::string& id) {
  return Get("/parse/classes/" + className + "/" + testing::UrlEncode(id));
}

// Anything but a proper result becomes an empty array, so callers can test the size without
// checking the type.
json PlayFixture::Query(const std::string& className, const json& where) {
  json found = Get("/parse/classes/" + className + "?limit=1000&where=" + testing::UrlEncode(where.dump()));
  return found.is_object() ? found.value("results", json::array()) : json::array();
}

json PlayFixture::ArtistNamed(const std::string& name) {
  json found = Query("Artist", {{"nickName", name}});
  return found.empty() ? json() : found[0];
}

// Works in a session of its own: signs up a user, makes its artist, then the doodle that refers to
// that artist by id. The user name is built from `artist`, so use a different one for each call in
// a test. Returns the doodle's id, or an empty string if the reply has none.
std::string PlayFixture::StoreDoodle(const std::string& artist, const std::string& theme,
                                     const std::vector<std::int32_t>& words) {
  testing::HttpClient http(server->Port());
  http.SetHeader("X-Parse-Application-Id", "quibbo");
  auto user = http.Post("/parse/users", json{{"username", "e2e-" + artist}, {"password", "pw-e2e-artist"}});
  EXPECT_EQ(user.status, 201) << user.body;
  http.SetHeader("X-Parse-Session-Token", user.Json().value("sessionToken", ""));
  auto made = http.Post("/parse/classes/Artist", json{{"nickName", artist}, {"reported", 0}});
  EXPECT_EQ(made.status, 201) << made.body;
  std::string artistId = made.Json().value("objectId", "");
  // The fields a game gives a doodle it stores (a recorded doodle is fetched and replayed by them).
  json body = {{"title", theme},
               {"theme", theme},
               {"adjective", ""},
               {"artistName", artist},
               {"artistID", artistId},
               {"inspect", 0},
               {"hot", 5000},
               {"plays", 0},
               {"corrects", 0},
               {"likes", 0},
               {"reports", 0},
               {"reportRate", 0.001},
               {"likeRate", 0.001},
               {"correctRate", 0.001},
               {"ver", 1.0},
               {"lang", 0},
               {"artistObj", {{"__type", "Pointer"}, {"className", "Artist"}, {"objectId", artistId}}},
               {"dataList", words}};
  auto doodle = http.Post("/parse/classes/Doodle", body);
  EXPECT_EQ(doodle.status, 201) << doodle.body;
  return doodle.Json().value("objectId", "");
}

namespace scripts {

// Seven drags with one undo among them, which leaves more than the five lines the finish button
// asks for.
json DrawAndFinish() {
  return json::parse(R"([
{"drag": [[0.2, 0.3], [0.5, 0.7], [0.8, 0.3]], "seconds": 0.6},
{"drag": [[0.2, 0.5], [0.8, 0.5]], "seconds": 0.5},
{"color": 3},
{"drag": [[0.3, 0.2], [0.3, 0.8]], "seconds": 0.5},
{"pen": true},
{"drag": [[0.7, 0.2], [0.7, 0.8]], "seconds": 0.5},
{"drag": [[0.1, 0.1], [0.9, 0.9]], "seconds": 0.4},
{"undo": true},
{"drag": [[0.4, 0.4], [0.6, 0.6], [0.4, 0.6]], "seconds": 0.5},
{"drag": [[0.5, 0.1], [0.5, 0.3]], "seconds": 0.4},
{"wait": 0.5},
{"finish": true}])");
}

json DrawTurn() {
  // The theme shows over the canvas once the doodle record exists; a tap closes it, and drawing starts.
  json actions = json::array({{{"tap", "PanelMessage"}, {"timeout", 30}}});
  for (const json& a : DrawAndFinish()) actions.push_back(a);
  return actions;
}

json GuessTurn(const std::string& answer) {
  // A person looks at the lines for a moment before answering.
  return json::array({{{"wait", 3}}, {{"answer", answer}, {"timeout", 20}}});
}

json FreeDrawAndPublish(const std::string& title) {
  json actions = json::array({{{"wait_scene", "ScenePlay"}, {"timeout", 60}},
                              {{"wait_state", "draw"}, {"timeout", 60}},
                              {{"tap", "PanelMessage"}, {"timeout", 20}}});
  // Draws the figure twice and leaves out the finish action, because a free drawing ends with its
  // title and the publish button instead.
  for (int pass = 0; pass < 2; ++pass) {
    for (json a : DrawAndFinish()) {
      if (!a.contains("finish")) actions.push_back(a);
    }
  }
  // After publishing, the game moves on to another drawing turn; the script waits for it before
  // quitting.
  return Then(actions, json::array({
                           {{"tap", "InputName"}, {"timeout", 20}},
                           {{"type", title}},
                           {{"tap", "ButtonPublish"}},
                           {{"wait_state", "next_turn"}, {"timeout", 60}},
                           {{"wait_state", "draw"}, {"timeout", 60}},
                           {{"quit", true}},
                       }));
}

// Each pass waits for either role and runs the block that fits it. The closing wait for next_turn
// keeps the following pass from taking the same turn for a new one.
json PlayTurns(int turns, const std::string& answer) {
  json turn = json::array({
      {{"wait_state", {"draw", "quiz"}}, {"timeout", 120}},
      {{"when", "draw"}, {"do", DrawTurn()}},
      {{"when", "quiz"}, {"do", GuessTurn(answer)}},
      {{"wait_state", "next_turn"}, {"timeout", 60}},
  });
  return json::array({{{"wait_scene", "ScenePlay"}, {"timeout", 60}}, {{"repeat", turns}, {"do", turn}}});
}

std::string Text(const json& actions) {
  std::string text;
  for (const json& a : actions) text += a.dump() + "\n";
  return text;
}

// Takes `actions` by value, so the caller's array is unchanged and the result must be used. `more`
// has to be an array even for one action, since looping over an object would append its bare
// values.
json Then(json actions, const json& more) {
  for (const json& a : more) actions.push_back(a);
  return actions;
}

}  // namespace scripts

}  // namespace quibbo::e2e
