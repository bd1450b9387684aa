// The remote configuration's host on the real panels: the loading overlay, the
// network error panel (CreateFb), one-action message panels and the store page.
// The program installs it as the FbHost. Main thread only.
#pragma once

#include "engine/lifetime.h"
#include "engine/object.h"
#include "game/config/fb_host.h"

namespace quibbo {

class PanelFbHost : public FbHost {
 public:
  void ShowLoading() override;
  void HideLoading() override;
  void ShowFbError(net::remote_config::DependencyStatus status, std::function<void()> retry) override;
  void ShowMessage(const std::string& headline, const std::string& message, const std::string& button,
                   std::function<void()> action) override;
  void OpenStoreAndQuit() override;
  std::string SavedWhatsNew() override;
  void SaveWhatsNew(const std::string& text) override;

 private:
  engine::Weak<engine::Object> loading_;
};

}  // namespace quibbo
