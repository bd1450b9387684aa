/*
 * Hands out a loading id per wait and maps it to a weak reference, so hiding works whether or not
 * the panel still exists.
 */
#include "game/backend/panel_nc_host.h"

#include "game/panels/loading_panel.h"
#include "game/panels/net_error_panel.h"

namespace quibbo {

NcHost::LoadingId PanelNcHost::ShowLoading() {
  // Drops entries whose panel has already gone, so the map does not grow.
  std::erase_if(loading_, [](const auto& entry) { return !entry.second; });
  LoadingId id = ++lastId_;
  // If no panel is made, the id is still returned and HideLoading finds no entry for it.
  if (LoadingPanel* panel = LoadingPanel::Create()) loading_[id] = &panel->GetObject();
  return id;
}

void PanelNcHost::HideLoading(LoadingId id) {
  auto it = loading_.find(id);
  if (it == loading_.end()) return;
  if (engine::Object* panel = it->second.Get()) panel->Destroy();
  loading_.erase(it);
}

void PanelNcHost::ShowNcmbError(const net::backend::BackendError& error, std::function<void()> retry) {
  NetErrorPanel::CreateNcmb(error, std::move(retry));
}

void PanelNcHost::ShowNoNet(std::function<void()> retry, const std::string& err) {
  NetErrorPanel::CreateNoNet(std::move(retry), err);
}

}  // namespace quibbo
