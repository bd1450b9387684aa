/*
 * Answers the remote configuration's requests with the game's panels, the store page and the save
 * data. The loading overlay is the only state kept, shared by ShowLoading and HideLoading through
 * a weak reference, so an overlay that a scene change has removed reads as none.
 */
#include "game/panels/panel_fb_host.h"

#include "game/device/app_info.h"
#include "game/panels/loading_panel.h"
#include "game/panels/message_panel.h"
#include "game/panels/net_error_panel.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {

void PanelFbHost::ShowLoading() {
  // Calls are not counted: after two shows there is one overlay, and a single HideLoading removes
  // it.
  if (loading_) return;
  if (LoadingPanel* panel = LoadingPanel::Create()) loading_ = &panel->GetObject();
}

void PanelFbHost::HideLoading() {
  if (engine::Object* panel = loading_.Get()) panel->Destroy();
  loading_.Reset();
}

void PanelFbHost::ShowFbError(net::remote_config::DependencyStatus status, std::function<void()> retry) {
  NetErrorPanel::CreateFb(status, std::move(retry));
}

void PanelFbHost::ShowMessage(const std::string& headline, const std::string& message, const std::string& button,
                              std::function<void()> action) {
  MessagePanel::CreateOneAction(headline, message, button, std::move(action));
}

void PanelFbHost::OpenStoreAndQuit() { AppInfo::OpenStoreURL(true); }

std::string PanelFbHost::SavedWhatsNew() { return KvSaveData::GetString("WhatsNew", "-"); }

void PanelFbHost::SaveWhatsNew(const std::string& text) {
  KvSaveData::SetString("WhatsNew", text);
  KvSaveData::Save();
}

}  // namespace quibbo
