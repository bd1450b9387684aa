#include "game/backend/nc_panels.h"

#include <utility>

#include "engine/log.h"

namespace quibbo {

namespace {

class LoggingPanels : public NcPanels {
 public:
  LoadingId ShowLoading() override { return ++lastId_; }
  void HideLoading(LoadingId) override {}
  void ShowNcmbError(const net::backend::BackendError& error, std::function<void()>) override {
    engine::LogWarning("backend error panel: " + std::to_string(error.code) + " " + error.message);
  }
  void ShowNoNet(std::function<void()>, const std::string& err) override {
    engine::LogWarning("NetError " + err);
  }

 private:
  LoadingId lastId_ = 0;
};

std::shared_ptr<NcPanels>& Slot() {
  static std::shared_ptr<NcPanels> host;
  return host;
}

}  // namespace

NcPanels& CurrentNcPanels() {
  auto& host = Slot();
  if (!host) host = std::make_shared<LoggingPanels>();
  return *host;
}

void SetNcPanels(std::shared_ptr<NcPanels> host) { Slot() = std::move(host); }

}  // namespace quibbo
