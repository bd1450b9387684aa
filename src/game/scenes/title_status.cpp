/*
 * Turns the services' current state into one comparable value and into texts for the player and
 * the log. Read polls each service afresh and stores nothing, so callers can compare two results
 * to find a change. A service object that does not exist counts as failed, not as waiting.
 */
#include "game/scenes/title_status.h"

#include <algorithm>

#include "game/backend/nc_user.h"
#include "game/config/fb_service.h"
#include "game/match/online_manager.h"

namespace quibbo {
namespace {

using net::rooms::ClientState;

// A fetch that failed stays failed for this launch: its panel's button goes on with the values
// already active, and nothing fetches again.
ServiceStep ReadConfig() {
  FbService* service = FbService::I();
  if (!service) return ServiceStep::Failed;
  const FbManager& manager = service->Manager();
  // Readiness is tested first, so configuration that is ready counts as done whatever the last
  // fetch reported.
  if (manager.ready()) return ServiceStep::Done;
  // A Failure counts only once fetchCallback is set; before that the row still reads as working.
  bool fetchFailed = manager.fetchCallback &&
                     service->Client().Info().status == net::remote_config::LastFetchStatus::Failure;
  return fetchFailed ? ServiceStep::Failed : ServiceStep::Working;
}

ServiceStep ReadAccount() {
  if (!NCUser::I) return ServiceStep::Failed;
  if (NCUser::I->ready) return ServiceStep::Done;
  return NCUser::I->failure ? ServiceStep::Failed : ServiceStep::Working;
}

ServiceStep ReadRoom(bool connectAsked) {
  OnlineManager* online = OnlineManager::I();
  if (!online) return ServiceStep::Failed;
  const auto& client = online->Pun().Client();
  if (client.IsConnectedToMaster()) return ServiceStep::Done;
  if (client.State() == ClientState::Connecting) return ServiceStep::Working;
  // The same unconnected state has two meanings: before the title has asked it is normal,
  // afterwards it means the attempt failed or the connection was lost.
  return connectAsked ? ServiceStep::Failed : ServiceStep::Waiting;
}

int ReadActives() {
  OnlineManager* online = OnlineManager::I();
  if (!online || !online->Pun().Client().IsConnectedToMaster()) return 0;
  // The player is in the count too, so 3 online gives 2 others. The lower bound turns a count of 0
  // into 0 instead of -1.
  return std::max(0, online->Pun().Client().PlayersOnline() - 1);
}

const char* StepWord(ServiceStep step, const char* done, const char* failed) {
  switch (step) {
    case ServiceStep::Waiting: return "waiting";
    case ServiceStep::Working: return "pending";
    case ServiceStep::Done: return done;
    case ServiceStep::Failed: return failed;
  }
  // Reached only by a value outside the enum, as each named step returns above.
  return "?";
}

}  // namespace

TitleStatus TitleStatus::Read(bool connectAsked) {
  TitleStatus status;
  status.config = ReadConfig();
  status.account = ReadAccount();
  status.room = ReadRoom(connectAsked);
  status.actives = ReadActives();
  return status;
}

bool TitleStatus::AnyFailed() const {
  return config == ServiceStep::Failed || account == ServiceStep::Failed || room == ServiceStep::Failed;
}

// One line above the logo: a single failure in its own words, several named together.
std::string TitleStatus::Line() const {
  struct Failure {
    ServiceStep step;
    const char* sentence;
    const char* name;
  };
  const Failure failures[] = {{account, "アカウントを準備できませんでした", "アカウント"},
                              {config, "ゲーム設定を取得できませんでした", "ゲーム設定"},
                              {room, "オンラインに接続できませんでした", "オンライン接続"}};
  std::string names;
  const char* only = nullptr;
  int failed = 0;
  for (const Failure& f : failures) {
    // With account and room failed, names becomes "アカウント・オンライン接続" and failed is 2, so the joint
    // sentence is used. The variable only holds the last failure's sentence, which is right just
    // because it is read when failed is 1.
    if (f.step != ServiceStep::Failed) continue;
    names += (names.empty() ? "" : "・") + std::string(f.name);
    only = f.sentence;
    ++failed;
  }
  if (failed == 1) return only;
  if (failed > 1) return names + "の準備ができませんでした";
  // Waiting does not count as working, so a room service not yet asked to connect leaves the line
  // empty once the other two are done.
  bool working = config == ServiceStep::Working || account == ServiceStep::Working || room == ServiceStep::Working;
  return working ? "じゅんび中…" : "";
}

std::string TitleStatus::ActivesText(int actives) {
  // Clamped here as well, because a caller may pass a number that did not come from Read.
  return std::to_string(std::max(0, actives)) + "人がアクティブ";
}

std::string TitleStatus::LogLine() const {
  return std::string("configuration ") + StepWord(config, "fetched", "failed") + ", account " +
         StepWord(account, "ready", "failed") + ", room service " + StepWord(room, "connected", "not connected") +
         ", " + std::to_string(actives) + " online";
}

}  // namespace quibbo
