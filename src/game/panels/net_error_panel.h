// The network error panel, one creator per failing service (no network, backend,
// remote configuration, room service). Whether the network is reachable is tested
// once, at creation, and picks the body text. The main button refuses with the
// error sound while offline, else runs the retry callback and closes; the store
// button opens the store page and quits. Made from "Prefab/UI/PanelNetError",
// whose layout also holds the no-network texts. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/ui/ui_text.h"
#include "net/backend/backend_error.h"
#include "net/remote_config/fetch_info.h"
#include "net/rooms/codes.h"

namespace quibbo {

class NetErrorPanel : public engine::Behaviour {
 public:
  static constexpr const char* kPrefab = "Prefab/UI/PanelNetError";
  using Callback = std::function<void()>;

  static void CreateNoNet(Callback callback, const std::string& err);
  static void CreateNcmb(const net::backend::BackendError& error, Callback callback);
  static void CreateFb(net::remote_config::DependencyStatus status, Callback callback);
  static void CreatePun(net::rooms::DisconnectCause cause, Callback callback);

  void OnNext();
  void OnInfo();

  // Set by the layout.
  engine::UiText* textHead = nullptr;
  engine::UiText* textBody = nullptr;
  Callback callback;

  // The no-network panel's texts, set by the layout.
  std::string noNetHead;
  std::string noNetBody;
  std::string noNetBodyOffline;

 protected:
  void Start() override;

 private:
  static NetErrorPanel* Make(const std::string& head, const std::string& online, const std::string& offline,
                             Callback callback);
  void SetTexts(const std::string& head, const std::string& online, const std::string& offline);

  bool closing_ = false;
};

}  // namespace quibbo
