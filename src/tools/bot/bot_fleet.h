// The bots of one run: one bot process per bot (this program again, with
// --player), started one after the other, each once the one before it is in
// a room (or has taken too long), so that bots fill rooms together instead of
// each making a room of its own. Each bot's output is copied into its log
// file; the fleet prints one line when a bot gets into a room, reaches a
// result, fails (with the bot's own reason) or ends, and the others go on.
// SIGINT or SIGTERM stops every bot. Single-threaded: one poll loop.
#pragma once

#include <string>

#include "tools/bot/bot_options.h"

namespace quibbo::bot {

// Runs the fleet until every bot has ended; 0 when all of them played their matches, 1 when
// any failed, 130 when stopped by a signal. `program` is this program's path.
int RunFleet(const BotOptions& options, const std::string& program);

}  // namespace quibbo::bot
