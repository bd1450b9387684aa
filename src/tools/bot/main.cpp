// quibbo-bot: headless players that play real online matches, so one person
// can fill a room and tests and load runs use the real game. docs/bots.md.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "tools/bot/bot_fleet.h"
#include "tools/bot/bot_options.h"
#include "tools/bot/bot_player.h"

int main(int argc, char** argv) {
  CLI::App app{
      "Quibbo bots: N headless players, each the real game in its own process with its own data folder,\n"
      "that sign up, name themselves, play online matches (guess, draw, chat) and retry or quit at the result.\n"
      "Each bot's game output goes to LOG-DIR/botN.log; one line per bot event is printed here."};
  app.footer(
      "A bot that fails (its game stuck, the server gone for good, its process dead) prints\n"
      "  NAME (botN): failed (exit 4): WHY\n"
      "and the others play on. Exit status: 0 every bot played its matches, 1 one or more failed,\n"
      "2 bad options, 130 stopped by SIGINT or SIGTERM (which stops every bot). docs/bots.md.");
  quibbo::bot::BotOptions options;
  quibbo::bot::AddBotOptions(app, options);
  app.set_version_flag("--version", QUIBBO_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as ParseErrors too, with exit code 0; app.exit prints
    // their text and returns 0. Any other parse error ends as status 2, whatever code CLI11 gave
    // it.
    if (e.get_exit_code() == 0) return app.exit(e);
    std::fprintf(stderr, "quibbo-bot: %s\n", e.what());
    return 2;
  }
  // A positive player number makes this process one bot. Otherwise it runs the fleet, which is
  // handed the path of this executable.
  if (options.player > 0) return quibbo::bot::RunPlayer(options);
  // The link names the running program even when argv[0] is a bare name found through PATH. With
  // the error_code overload an unreadable link falls back to argv[0] instead of throwing.
  std::error_code error;
  std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) self = argv[0];
  return quibbo::bot::RunFleet(options, self);
}
