/*
 * Asks the player for a store rating and opens the store page on a yes. A no needs no work,
 * because the saved flag is set whatever the answer.
 */
#include "game/panels/review_manager.h"

#include "engine/device.h"
#include "game/device/app_info.h"
#include "game/device/desktop_opener.h"
#include "game/panels/message_panel.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {

bool ReviewManager::AlreadyAsked() { return KvSaveData::GetInt("RateThisApp", 0) != 0; }

bool ReviewManager::RequestReview() {
  if (AlreadyAsked()) return false;
  // Saved before the panel opens, so quitting with the prompt still up does not bring it back at
  // the next start.
  KvSaveData::SetInt("RateThisApp", 1);
  KvSaveData::Save();
  if (engine::Language() == "ja") {
    MessagePanel::CreateYesNo("おねがい", "アプリの評価をお願いします", "おもしろい", OnClickFun, "あとにする",
                              OnClickNoThanks);
  } else {
    MessagePanel::CreateYesNo("Rate Us", "Please rate this app.", "Fun!", OnClickFun, "No thanks", OnClickNoThanks);
  }
  return true;
}

void ReviewManager::OnClickFun() {
  // Only Android has an app behind "market://"; everywhere else that link would open nothing.
  const bool android = engine::Device().platform == engine::Platform::Android;
  DesktopOpener::OpenURL(android ? AppInfo::GetMarketURL() : AppInfo::GetStoreURL());
}

}  // namespace quibbo
