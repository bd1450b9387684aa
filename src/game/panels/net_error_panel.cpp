/*
 * Creates the network error panel for four kinds of failure and handles its two buttons. Each
 * creator logs the cause and supplies a headline with two bodies, of which SetTexts picks one by
 * the network state at that moment. OnNext tests the network anew on each press, so the choice of
 * text does not decide whether a retry is allowed.
 */
#include "game/panels/net_error_panel.h"

#include "engine/log.h"
#include "game/device/app_info.h"
#include "game/frame/util.h"
#include "game/panels/panel_parent.h"
#include "game/sound/sound_manager.h"

namespace quibbo {
namespace {

// Starts with a line break because it is appended to a body to make the offline text.
constexpr const char* kCheckNetwork = "\nネットワーク接続状況をご確認ください";

void PlayEffect(SE effect) {
  if (SoundManager* sound = SoundManager::Create()) sound->SoundPlay(effect, 0.6f);
}

}  // namespace

NetErrorPanel* NetErrorPanel::Make(const std::string& head, const std::string& online, const std::string& offline,
                                   Callback callback) {
  NetErrorPanel* panel = CreatePanel<NetErrorPanel>(kPrefab);
  if (!panel) return nullptr;
  panel->SetTexts(head, online, offline);
  panel->callback = std::move(callback);
  return panel;
}

void NetErrorPanel::SetTexts(const std::string& head, const std::string& online, const std::string& offline) {
  if (textHead) textHead->text = head;
  if (textBody) textBody->text = Util::Network() ? online : offline;
}

void NetErrorPanel::CreateNoNet(Callback callback, const std::string& err) {
  engine::LogDebug("NetError " + err);
  // The texts belong to the panel's own layout, so it has to exist before they can be read: it is
  // made blank, then filled.
  NetErrorPanel* panel = Make("", "", "", std::move(callback));
  if (panel) panel->SetTexts(panel->noNetHead, panel->noNetBody, panel->noNetBodyOffline);
}

void NetErrorPanel::CreateNcmb(const net::backend::BackendError& error, Callback callback) {
  engine::LogDebug(std::to_string(error.code) + " " + error.message);
  const std::string body = "ゲームサーバーに接続できませんでした";
  Make("サーバーアクセス", body, body + kCheckNetwork, std::move(callback));
}

void NetErrorPanel::CreateFb(net::remote_config::DependencyStatus status, Callback callback) {
  engine::LogDebug(std::string("FbError ") + net::remote_config::DependencyStatusName(status));
  const std::string body = "ゲーム設定を取得できませんでした";
  Make("ネットデータアクセス", body, body + kCheckNetwork, std::move(callback));
}

void NetErrorPanel::CreatePun(net::rooms::DisconnectCause cause, Callback callback) {
  const std::string name = net::rooms::DisconnectCauseName(cause);
  engine::LogDebug(name);
  const std::string lost = "オンラインマッチから切断しました";
  // Online, the body names the disconnect cause below the sentence; offline, the hint to check the
  // network takes its place.
  Make("オンラインアクセス", lost + "\n\n" + name, lost + kCheckNetwork, std::move(callback));
}

void NetErrorPanel::Start() { PlayEffect(SE::Error); }

void NetErrorPanel::OnNext() {
  if (closing_ || IsDestroyed()) return;
  if (!Util::Network()) {
    // Neither closing_ nor the callback is touched on this path, so a later press can still retry.
    PlayEffect(SE::Error);
    return;
  }
  closing_ = true;
  Callback run = std::move(callback);
  if (run) run();
  PlayEffect(SE::OK);
  GetObject().Destroy();
}

void NetErrorPanel::OnInfo() { AppInfo::OpenStoreURL(true); }

}  // namespace quibbo
