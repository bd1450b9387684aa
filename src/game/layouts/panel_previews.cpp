/*
 * Registers named scenes that draw one mock title screen and then open a single panel over it. The
 * scenes go through the Preview template, which joins Backdrop to a small opener lambda and builds
 * nothing until the world runs the scene. The openers pass nullptr for the panels' callbacks, so
 * no game code has to answer a tap.
 */
#include "game/layouts/panel_previews.h"

#include <memory>

#include "engine/device.h"
#include "engine/ui/ui_canvas.h"
#include "game/ads/ads_manager.h"
#include "game/ads/house_ad_provider.h"
#include "game/layouts/draw_panel_preview.h"
#include "game/layouts/panel_style.h"
#include "game/panels/loading_panel.h"
#include "game/panels/message_panel.h"
#include "game/panels/net_error_panel.h"

namespace quibbo {
namespace {

using namespace panel_style;

// Something to lie over: a title, a doodle card and two buttons.
engine::Object& Backdrop(engine::World& world) {
  engine::Object& canvas = engine::UiCanvas::Ensure(world).GetObject();
  engine::Object& scene = canvas.CreateChild("Preview");
  Label(scene, "Title", {820, 140}, {0, 540}, look::huge).text = "Quibbo";
  auto& doodle = Card(scene, "Doodle", {700, 700}, {0, 60});
  // Positions are relative to the parent: the caption lies 290 below the card's centre, just
  // inside its lower edge at 350.
  Label(doodle.GetObject(), "Caption", {600, 80}, {0, -290}, look::body).text = "ねこ";
  Button(scene, "Online", {700, 120}, {0, -420}, look::orange, "オンライン対戦");
  Button(scene, "Free", {700, 120}, {0, -570}, look::blue, "じゆうにお絵かき");
  return canvas;
}

template <class F>
void Preview(engine::World& world, const char* name, F open) {
  // `open` is captured by value because the scene callback runs after Preview has returned.
  world.RegisterScene(name, [open](engine::World& w) {
    Backdrop(w);
    open(w);
  });
}

}  // namespace

void RegisterPanelPreviews(engine::World& world) {
  RegisterDrawPanelPreviews(world);
  Preview(world, "ScenePreviewMessage", [](engine::World&) {
    MessagePanel::CreateOneAction("アップデート", "新しいバージョンがあります\nストアから更新してください", "OK",
                                  nullptr);
  });
  Preview(world, "ScenePreviewYesNo", [](engine::World&) {
    MessagePanel::CreateYesNo("おねがい", "アプリの評価をお願いします", "おもしろい", nullptr, "あとにする",
                              nullptr);
  });
  Preview(world, "ScenePreviewNetError",
          [](engine::World&) { NetErrorPanel::CreatePun(net::rooms::DisconnectCause::ServerTimeout, nullptr); });
  Preview(world, "ScenePreviewNoNet", [](engine::World&) {
    // Set before the panel is created, so the device already counts as unreachable when
    // CreateNoNet runs.
    engine::Device().reachable = false;
    NetErrorPanel::CreateNoNet(nullptr, "preview");
  });
  Preview(world, "ScenePreviewLoading", [](engine::World&) { LoadingPanel::Create(); });
  Preview(world, "ScenePreviewHouseAd", [](engine::World&) {
    // The provider goes in before Init and Show, so both find the house advertisement, here with a
    // load time of zero.
    AdsManager::SetProvider(std::make_unique<HouseAdProvider>(HouseAdTiming{.loadSeconds = 0}));
    AdsManager::Init();
    AdsManager::Show(false, nullptr);
  });
}

}  // namespace quibbo
