/*
 * Lays out the scene's panels and hud first, then gathers pointers to them in one ScenePlay::Parts
 * and creates the controller from it. The order matters: the controller takes its parts through
 * the constructor, so each panel must exist before it is made. The two hud buttons come last,
 * because their handlers call into the finished controller.
 */
#include "game/scenes/scene_play_builder.h"

#include "engine/ui/ui_canvas.h"
#include "game/canvas/camera_util.h"
#include "game/layouts/play_layout.h"
#include "game/layouts/ui_builders.h"
#include "game/match/no_play_to_quit.h"
#include "game/scenes/play_controllers.h"
#include "game/scenes/scene_play.h"

namespace quibbo {

void RegisterScenePlay(engine::World& world) {
  // Only the builder is handed over here; no scene object is made until a load runs it.
  world.RegisterScene(ScenePlay::kSceneName, BuildScenePlay);
  play_layout::RegisterPlayPrefabs(world);
}

void BuildScenePlay(engine::World& world) {
  ui::Paper(world);
  world.CreateObject("MainCamera").AddComponent<CameraUtil>();
  engine::Object& canvas = engine::UiCanvas::Ensure(world).GetObject();
  NoPlaytoQuit::Create(world);
  TurnPanels panels = PlayControllers::BuildPanels(canvas);
  play_layout::PlayersPanel players = play_layout::BuildPlayersPanel(canvas);
  play_layout::PlayHud hud = play_layout::BuildPlayHud(canvas);

  ScenePlay::Parts parts;
  parts.drawManager = panels.drawManager;
  parts.panelDraw = panels.panelDraw;
  parts.quizManager = panels.quizManager;
  parts.panelQuiz = panels.panelQuiz;
  parts.panelAlone = hud.panelAlone;
  parts.uiPlayers = players.uiPlayers;
  parts.panelPlayers = players.panel;
  parts.imageWaiting = players.imageWaiting;
  parts.textPlayers = players.textPlayers;
  parts.textPoints = players.textPoints;
  parts.imagePlayerOX = players.imagePlayerOX;
  parts.textRound = hud.textRound;
  parts.roundPanel = hud.roundPanel;
  // The hud gives the button component, while Parts wants the object that holds it.
  parts.buttonQuit = &hud.buttonQuit->GetObject();
  parts.noticePointStart = hud.noticePointStart;
  parts.noticeFinalDouble = hud.noticeFinalDouble;
  auto& scene = world.CreateObject("ScenePlay").AddComponent<ScenePlay>(parts);
  // The handlers capture this pointer by value, as they outlive this function's locals.
  ScenePlay* controller = &scene;
  hud.buttonQuit->AddOnClick(scene, [controller] { controller->OnQuit(); });
  hud.buttonDrawAlone->AddOnClick(scene, [controller] { controller->OnDrawAlone(); });
}

}  // namespace quibbo
