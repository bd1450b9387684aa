/*
 * Decides after a fetch whether to show an update prompt, a news panel or nothing. Decide works
 * only on its arguments, apart from a log line, and Check gathers those values, opens the panel
 * through the host and returns true if it opened one.
 */
#include "game/config/fb_updates.h"

#include "engine/device.h"
#include "engine/log.h"
#include "game/config/fb_host.h"
#include "game/config/fb_remote_config.h"
#include "game/frame/util.h"
#include "net/remote_config/config_value.h"

namespace quibbo {

FbUpdates::Decision FbUpdates::Decide(float remoteVersion, const std::string& appVersion,
                                      const std::string& language, const std::string& whatsNew,
                                      const std::string& savedWhatsNew) {
  auto app = net::remote_config::LeadingDecimal(appVersion);
  if (!app) return {Decision::Kind::VersionUnreadable, "", "", ""};
  // Narrowed to float to match the remote value. As a double, 1.1 is slightly below 1.1f, so equal
  // versions would trigger the prompt.
  float appValue = static_cast<float>(*app);
  engine::LogDebug("RemoteConfig.Version=" + std::to_string(remoteVersion) +
                   " AppVersion=" + std::to_string(appValue));
  // Tested before the news, so an outdated app gets the update prompt even when unread news
  // exists.
  if (remoteVersion > appValue) {
    bool japanese = language == "ja";
    return {Decision::Kind::UpdatePrompt, "UPDATE",
            japanese ? "新しいバージョンがあります！" : "New version available!",
            japanese ? "アップデート" : "Update"};
  }
  // An empty text (no value fetched yet, or an operator's blank) means no news, as "-" does.
  if (whatsNew.empty() || whatsNew == "-" || whatsNew == savedWhatsNew) return {};
  return {Decision::Kind::WhatsNew, "", whatsNew, "OK"};
}

bool FbUpdates::Check() {
  FbHost& host = FbHostSlot::Current();
  std::string whatsNew = Util::IsJapanese() ? FbRemoteConfig::WhatsNewJp() : FbRemoteConfig::WhatsNewEn();
  Decision decision = Decide(FbRemoteConfig::Version(), engine::Device().appVersion, engine::Language(), whatsNew,
                             host.SavedWhatsNew());
  switch (decision.kind) {
    case Decision::Kind::None: return false;
    case Decision::Kind::VersionUnreadable:
      Util::Error(true, "FbUpdates.Check: the app version \"" + engine::Device().appVersion + "\" is not a number");
      return false;
    case Decision::Kind::UpdatePrompt:
      host.ShowMessage(decision.headline, decision.message, decision.button, [] { OnClickStore(); });
      return true;
    case Decision::Kind::WhatsNew:
      // The text is saved only when the button is pressed, so unconfirmed news appears again at
      // the next check. It is captured by value because the local is gone by then.
      host.ShowMessage(decision.headline, decision.message, decision.button,
                       [whatsNew] { FbHostSlot::Current().SaveWhatsNew(whatsNew); });
      return true;
  }
  return false;
}

void FbUpdates::OnClickStore() { FbHostSlot::Current().OpenStoreAndQuit(); }

}  // namespace quibbo
