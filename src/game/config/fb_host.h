// What the remote configuration code needs from the rest of the game: the
// loading, error and message panels, the store page and the saved "WhatsNew"
// text. The program installs the real panels (PanelFbHost); tests install one
// that records what opens and presses its buttons. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "base/host_slot.h"
#include "net/remote_config/fetch_info.h"

namespace quibbo {

class FbHost {
 public:
  virtual ~FbHost() = default;

  virtual void ShowLoading() = 0;
  virtual void HideLoading() = 0;
  // The remote-configuration error panel; its button runs `retry`.
  virtual void ShowFbError(net::remote_config::DependencyStatus status, std::function<void()> retry) = 0;
  // A one-action message panel.
  virtual void ShowMessage(const std::string& headline, const std::string& message, const std::string& button,
                           std::function<void()> action) = 0;
  // Opens the app's store page and quits.
  virtual void OpenStoreAndQuit() = 0;

  // The saved what's-new text; "-" when none was saved.
  virtual std::string SavedWhatsNew() = 0;
  virtual void SaveWhatsNew(const std::string& text) = 0;
};

// The host the configuration code uses; the program installs the real panels.
using FbHostSlot = base::HostSlot<FbHost>;

}  // namespace quibbo
