#include "game/layouts/panel_layouts.h"

#include "game/services/loading_animation.h"
#include "game/services/loading_panel.h"
#include "game/services/message_panel.h"
#include "game/services/net_error_panel.h"

namespace quibbo {
namespace {

void BuildMessagePanel(engine::Object& root) {
  auto& panel = root.AddComponent<MessagePanel>();
  panel.btnAction = &root.CreateChild("ButtonAction");
  panel.btnOk = &root.CreateChild("ButtonOk");
  panel.btnNo = &root.CreateChild("ButtonNo");
}

void BuildNetErrorPanel(engine::Object& root) {
  auto& panel = root.AddComponent<NetErrorPanel>();
  panel.noNetHead = "ネットワークアクセス";
  panel.noNetBody = "ネットワークに接続できませんでした";
  panel.noNetBodyOffline = "ネットワークに接続できませんでした\nネットワーク接続状況をご確認ください";
  root.CreateChild("ButtonNext");
  root.CreateChild("ButtonInfo");
}

void BuildLoadingPanel(engine::Object& root) {
  root.AddComponent<LoadingPanel>();
  root.CreateChild("Symbol").AddComponent<LoadingAnimation>().angle = 6;
}

}  // namespace

void RegisterPanelPrefabs(engine::World& world) {
  world.RegisterPrefab(MessagePanel::kPrefab, BuildMessagePanel);
  world.RegisterPrefab(NetErrorPanel::kPrefab, BuildNetErrorPanel);
  world.RegisterPrefab(LoadingPanel::kPrefab, BuildLoadingPanel);
}

}  // namespace quibbo
