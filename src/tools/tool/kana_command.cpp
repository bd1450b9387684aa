// quibbo-tool kana hiragana|limited TEXT: the game's two kana operations.
#include <iostream>
#include <memory>
#include <string>

#include "game/frame/game.h"
#include "tools/tool/tool_command.h"

namespace quibbo {

// Both subcommands fill the same string, as require_subcommand(1) lets just one of them run. The
// options and callbacks are used during parsing, after this function has returned, so the
// callbacks share ownership of the string to keep it alive until then.
void AddKanaCommand(CLI::App& command) {
  auto* cmd = &command;
  cmd->require_subcommand(1);
  auto text = std::make_shared<std::string>();
  auto* hiragana = cmd->add_subcommand("hiragana", "Print TEXT with its katakana turned into hiragana");
  hiragana->add_option("TEXT", *text, "UTF-8 text")->required();
  hiragana->callback([text] { std::cout << Game::GetHiraganaString(*text) << '\n'; });
  auto* limited = cmd->add_subcommand("limited", "Print only the kana characters of TEXT");
  limited->add_option("TEXT", *text, "UTF-8 text")->required();
  limited->callback([text] { std::cout << Game::GetLimitedLettersString(*text) << '\n'; });
}

}  // namespace quibbo
