// The backend records' panels on the real ones: a LoadingPanel per wait, and
// the network error panels NetErrorPanel.CreateNcmb and CreateNoNet, whose
// main button runs the retry. The program installs it as the NcHost.
// Main thread only.
#pragma once

#include <map>

#include "engine/lifetime.h"
#include "engine/object.h"
#include "game/backend/nc_host.h"

namespace quibbo {

class PanelNcHost : public NcHost {
 public:
  LoadingId ShowLoading() override;
  void HideLoading(LoadingId id) override;
  void ShowNcmbError(const net::backend::BackendError& error, std::function<void()> retry) override;
  void ShowNoNet(std::function<void()> retry, const std::string& err) override;

 private:
  // Overlays by id; a scene change may have removed them already.
  std::map<LoadingId, engine::Weak<engine::Object>> loading_;
  LoadingId lastId_ = 0;
};

}  // namespace quibbo
