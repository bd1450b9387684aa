#include "game/storage/fb_host.h"

#include "engine/log.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {
namespace {

constexpr const char* kWhatsNewKey = "WhatsNew";

// Stands in for the panels until they exist: says in the log what would show.
class LoggingFbHost : public FbHost {
 public:
  void ShowLoading() override { engine::LogDebug("FbHost: loading panel"); }
  void HideLoading() override { engine::LogDebug("FbHost: loading panel removed"); }
  void ShowFbError(net::remote_config::DependencyStatus status, std::function<void()>) override {
    engine::LogWarning(std::string("FbHost: remote configuration error panel, status ") +
                       net::remote_config::DependencyStatusName(status));
  }
  void ShowMessage(const std::string& headline, const std::string& message, const std::string& button,
                   std::function<void()>) override {
    engine::LogInfo("FbHost: message panel \"" + headline + "\" \"" + message + "\" [" + button + "]");
  }
  void OpenStoreAndQuit() override { engine::LogInfo("FbHost: store page"); }
  std::string SavedWhatsNew() override { return KvSaveData::GetString(kWhatsNewKey, "-"); }
  void SaveWhatsNew(const std::string& text) override {
    KvSaveData::SetString(kWhatsNewKey, text);
    KvSaveData::Save();
  }
};

std::shared_ptr<FbHost>& HostSlot() {
  static std::shared_ptr<FbHost> host = std::make_shared<LoggingFbHost>();
  return host;
}

}  // namespace

FbHost& CurrentFbHost() { return *HostSlot(); }

void SetFbHost(std::shared_ptr<FbHost> host) {
  HostSlot() = host ? std::move(host) : std::make_shared<LoggingFbHost>();
}

}  // namespace quibbo
