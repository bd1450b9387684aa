/*
 * Builds the play scene's HUD with fixed sample players and registers three scenes that differ
 * only in the piece they reveal. Each scene calls Hud, which creates the layout, fills the slots
 * and adds two bubbles, then activates one object that the layout left hidden. The buttons get no
 * click handlers here.
 */
#include "game/layouts/play_previews.h"

#include <array>
#include <string>

#include "engine/ui/ui_canvas.h"
#include "game/layouts/play_layout.h"
#include "game/layouts/ui_builders.h"
#include "game/match/chat_bubble.h"
#include "game/match/ui_players.h"

namespace quibbo {
namespace {

struct Sample {
  // Both texts are shown as written, so `points` carries its own unit.
  const char* name;
  const char* points;
  const char* mark;  // "" hides it
};

play_layout::PlayHud Hud(engine::World& world) {
  ui::Paper(world);
  engine::Object& canvas = engine::UiCanvas::Ensure(world).GetObject();
  play_layout::PlayersPanel players = play_layout::BuildPlayersPanel(canvas);
  play_layout::PlayHud hud = play_layout::BuildPlayHud(canvas);
  // Without a room the panel keeps what is written here.
  const std::array<Sample, 4> samples{{{"あかね", "900点", "1"},
                                       {"ぶんたろうくん", "400点", "2"},
                                       {"こはる", "300点", "x"},
                                       {"ミチル", "0点", "-"}}};
  // Hands the panel its labels and marks before ShowMark is called on it below.
  players.uiPlayers->SetupPlayers(players.panel, players.imageWaiting, players.textPlayers, players.textPoints,
                                  players.imagePlayerOX);
  // The index serves both the samples and the labels, so there must be no more samples than
  // playerSlots, which is 4.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    players.textPlayers[i]->text = samples[i].name;
    players.textPoints[i]->text = samples[i].points;
    players.uiPlayers->ShowMark(static_cast<int>(i), samples[i].mark);
  }
  players.imageWaiting->SetActive(false);
  players.panel->SetLocalPosition({0, UIPlayers::guesserY, 0});
  hud.textRound->text = "8/8";
  // Read after the panel has been placed, so the bubble follows the name's final position; its
  // tail tip goes 35 above the label's centre.
  engine::Vec3 p = players.textPlayers[0]->GetObject().Position();
  ChatBubble::Create("いいね！", {p.x, p.y + 35}, 1.5f);
  engine::Vec3 q = players.textPlayers[2]->GetObject().Position();
  ChatBubble::Create("+200", {q.x, q.y + 35}, 1.0f);
  return hud;
}

}  // namespace

void RegisterPlayPreviews(engine::World& world) {
  // Registers the bubble prefab up front, since Hud creates bubbles as soon as one of these scenes
  // opens.
  play_layout::RegisterPlayPrefabs(world);
  world.RegisterScene("ScenePreviewPlayHud", [](engine::World& w) { Hud(w).noticeFinalDouble->SetActive(true); });
  world.RegisterScene("ScenePreviewPlayStart", [](engine::World& w) { Hud(w).noticePointStart->SetActive(true); });
  world.RegisterScene("ScenePreviewPlayAlone", [](engine::World& w) { Hud(w).panelAlone->SetActive(true); });
}

}  // namespace quibbo
