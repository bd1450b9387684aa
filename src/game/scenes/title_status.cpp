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
  if (manager.ready()) return ServiceStep::Done;
  bool fetchFailed = manager.fetchCallback &&
                     service->Client().Info().status == net::remote_config::LastFetchStatus::Failure;
  return fetchFailed ? ServiceStep::Failed : ServiceStep::Working;
}

ServiceStep ReadAccount() {
  if (!NCUser::I) return ServiceStep::Failed;
  return NCUser::I->ready ? ServiceStep::Done : ServiceStep::Working;
}

ServiceStep ReadRoom(bool connectAsked) {
  OnlineManager* online = OnlineManager::I();
  if (!online) return ServiceStep::Failed;
  const auto& client = online->Pun().Client();
  if (client.IsConnectedToMaster()) return ServiceStep::Done;
  if (client.State() == ClientState::Connecting) return ServiceStep::Working;
  return connectAsked ? ServiceStep::Failed : ServiceStep::Waiting;
}

int ReadActives() {
  OnlineManager* online = OnlineManager::I();
  if (!online || !online->Pun().Client().IsConnectedToMaster()) return 0;
  return std::max(0, online->Pun().Client().PlayersOnline() - 1);
}

const char* StepWord(ServiceStep step, const char* done, const char* failed) {
  switch (step) {
    case ServiceStep::Waiting:
      return "waiting";
    case ServiceStep::Working:
      return "pending";
    case ServiceStep::Done:
      return done;
    case ServiceStep::Failed:
      return failed;
  }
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

std::string TitleStatus::ConfigText(ServiceStep step) {
  switch (step) {
    case ServiceStep::Done:
      return "取得しました";
    case ServiceStep::Failed:
      return "取得できません";
    default:
      return "取得中…";
  }
}

std::string TitleStatus::AccountText(ServiceStep step) {
  switch (step) {
    case ServiceStep::Done:
      return "準備できました";
    case ServiceStep::Failed:
      return "準備できません";
    default:
      return "準備中…";
  }
}

std::string TitleStatus::RoomText(ServiceStep step) {
  switch (step) {
    case ServiceStep::Waiting:
      return "準備待ち";
    case ServiceStep::Working:
      return "接続中…";
    case ServiceStep::Done:
      return "接続しました";
    case ServiceStep::Failed:
      return "接続できません";
  }
  return "";
}

std::string TitleStatus::ActivesText(int actives) {
  return std::to_string(std::max(0, actives)) + "人がアクティブ";
}

std::string TitleStatus::LogLine() const {
  return std::string("configuration ") + StepWord(config, "fetched", "failed") + ", account " +
         StepWord(account, "ready", "failed") + ", room service " +
         StepWord(room, "connected", "not connected") + ", " + std::to_string(actives) + " online";
}

}  // namespace quibbo
