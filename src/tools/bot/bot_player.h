// One bot: the real game, headless and silent, entering an online match
// under the bot's name and played by a BotBrain. Its output (the game's log
// and the brain's "bot: ..." lines) goes to stdout and stderr, which the
// fleet reads. Main thread; one per process.
#pragma once

#include "tools/bot/bot_options.h"

namespace quibbo::bot {

// Plays until the bot's matches are done or it fails; the process's exit status.
int RunPlayer(const BotOptions& options);

}  // namespace quibbo::bot
