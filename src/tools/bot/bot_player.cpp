#include "tools/bot/bot_player.h"

#include <memory>

#include "engine/world.h"
#include "game/app/game_program.h"
#include "game/script/script_play_view.h"
#include "tools/bot/bot_brain.h"

namespace quibbo::bot {

int RunPlayer(const BotOptions& o) {
  engine::World world;
  RegisterGameScenes(world);
  GameRunOptions run;
  run.loop.headless = true;
  // The match runs on the server's clock: frames keep to the wall clock.
  run.loop.paceHeadless = true;
  run.loop.fixedFrameTime = 1.0 / o.fps;
  run.dataDir = BotDataDir(o, o.player);
  run.mute = true;
  run.server = o.server;
  run.appId = o.appId;
  run.start = "online";
  run.name = o.name;
  run.turnLog = BotTurnLog(o, o.player);
  // Only the bot that takes pictures draws its frames.
  run.render = !o.screenshotDir.empty();
  run.windowScale = 1;  // pictures at the full design size

  BrainOptions brain;
  brain.accuracy = o.accuracy;
  // Each bot of a run thinks differently, and the same run again thinks the same.
  brain.seed = o.seed * 7919u + static_cast<std::uint32_t>(o.player);
  brain.matches = o.matches;
  brain.chatChance = o.chatChance;
  brain.drawShare = o.drawShare;
  brain.stuckSeconds = o.stuckSeconds;
  brain.screenshotDir = o.screenshotDir;
  std::unique_ptr<BotBrain> bot;
  int status = RunGame(world, run, [&](engine::RenderSystem* render) {
    bot = std::make_unique<BotBrain>(world, brain, script::MakeScenePlayView(), render);
  });
  int botExit = bot ? bot->ExitCode() : BotBrain::kFailedExitCode;
  return status != 0 ? status : botExit;
}

}  // namespace quibbo::bot
