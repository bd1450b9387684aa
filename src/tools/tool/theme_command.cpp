// quibbo-tool theme / answers: what every device of a room derives for a turn,
// from a remote configuration file's Japanese lists and rates.
//   theme   --config FILE --prev PREV --seed SEED
//   answers --config FILE --seed SEED --theme-id T --adjective-id A --adjects A0 A1 A2 [--theme TEXT]
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/paths.h"
#include "game/config/fb_remote_config.h"
#include "game/match/turn_state.h"
#include "net/remote_config/config_value.h"
#include "tools/tool/tool_args.h"
#include "tools/tool/tool_command.h"

namespace quibbo {
namespace {

// The configuration shipped beside the program (the source tree's, in a build).
std::string DefaultConfig() { return base::FindShippedFile("remote-config.json"); }

// The lists and rates of one configuration file, kept alive for ThemeInputs.
struct ConfigLists {
  std::vector<std::string> themes;
  std::vector<std::string> adjectives;
  float rateAdjective = 0;
  float themeTheme = 0;

  // Passes on the addresses of this object's own vectors, so the object must outlive every use of
  // the result. RunTheme and RunAnswers therefore hold it in a named local; calling this on the
  // temporary returned by LoadLists and storing the result would leave dangling pointers.
  ThemeInputs Inputs() const { return {&themes, &adjectives, rateAdjective, themeTheme}; }
};

ConfigLists LoadLists(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CommandFailure("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  auto parsed = net::remote_config::ParseConfigDocument(bytes.str());
  if (!parsed) throw CommandFailure(path + ": " + parsed.Error().message);
  auto value = [&](const char* key) {
    auto it = parsed->find(key);
    return it == parsed->end() ? net::remote_config::ConfigValue() : it->second;
  };
  // The same conversions as the game's accessors.
  return {FbRemoteConfig::Csv2Array(value("ThemeList").AsString()),
          FbRemoteConfig::Csv2Array(value("AdjectiveList").AsString()),
          static_cast<float>(value("RateAdjective").AsDouble()),
          static_cast<float>(value("ThemeTheme").AsDouble())};
}

// Prints what DecideTheme or RandomAnswers left in TurnState's static fields, so it must run after
// one of them.
void PrintAnswers() {
  for (const auto& answer : TurnState::answers) std::cout << answer << '\n';
}

struct ThemeArgs {
  std::string config = DefaultConfig();
  std::string prev = "-1";
  std::string seed;
};

// Arguments are parsed before the file is opened, so a bad number is reported even when the file
// is unreadable too. The seed may use the unsigned spelling, with 4294967295 read as -1, while
// --prev takes signed values only.
void RunTheme(const ThemeArgs& args) {
  int prev = ParseInt32(args.prev, "--prev");
  std::int32_t seed = ParseWord32(args.seed, "--seed");
  ConfigLists lists = LoadLists(args.config);
  TurnState::Reset();
  TurnState::DecideTheme(prev, seed, lists.Inputs());
  // Readers of this output find values by line position. An empty adjective still prints its blank
  // line, which keeps the answers after it in place.
  std::cout << TurnState::themeID << '\n' << TurnState::currentTheme << '\n' << TurnState::adjectID << '\n';
  for (const auto& adjective : TurnState::adjects) std::cout << adjective << '\n';
  PrintAnswers();
}

struct AnswersArgs {
  std::string config = DefaultConfig();
  std::string seed;
  std::string themeID;
  std::string adjectiveID;
  std::vector<std::string> adjects;
  std::string theme;
};

void RunAnswers(const AnswersArgs& args) {
  std::int32_t seed = ParseWord32(args.seed, "--seed");
  int themeID = ParseInt32(args.themeID, "--theme-id");
  int adjectiveID = ParseInt32(args.adjectiveID, "--adjective-id");
  ConfigLists lists = LoadLists(args.config);
  // Every device derives the same list, so an index beyond it is a mistake in the input.
  if (themeID >= static_cast<int>(lists.themes.size())) {
    throw CommandFailure("--theme-id " + args.themeID + " is outside the theme list (" +
                         std::to_string(lists.themes.size()) + " themes; negative for a theme outside it)");
  }
  TurnState::Reset();
  for (std::size_t i = 0; i < TurnState::adjects.size(); ++i) TurnState::adjects[i] = args.adjects[i];
  TurnState::currentTheme = args.theme;
  TurnState::RandomAnswers(themeID, adjectiveID, seed, lists.Inputs());
  PrintAnswers();
}

}  // namespace

void AddThemeCommand(CLI::App& command) {
  auto args = std::make_shared<ThemeArgs>();
  auto* cmd = &command;
  cmd->add_option("--config", args->config, "remote configuration file")->capture_default_str();
  cmd->add_option("--prev", args->prev, "the previous turn's theme index (-1: the room's first turn)")
      ->capture_default_str();
  cmd->add_option("--seed", args->seed, "the turn's start time (signed 32-bit)")->required();
  cmd->footer("Prints themeID, the theme, adjectID, the three adjectives and the four answers, one per line.");
  cmd->callback([args] { RunTheme(*args); });
}

// Registers its options directly on the command, with no subcommand level.
void AddAnswersCommand(CLI::App& command) {
  auto args = std::make_shared<AnswersArgs>();
  auto* cmd = &command;
  cmd->add_option("--config", args->config, "remote configuration file")->capture_default_str();
  cmd->add_option("--seed", args->seed, "the turn's start time (signed 32-bit)")->required();
  cmd->add_option("--theme-id", args->themeID, "the room's theme index (negative: a theme outside the list)")
      ->required();
  cmd->add_option("--adjective-id", args->adjectiveID, "the room's adjective index (-1: no adjective)")->required();
  // Exactly three values must follow the flag, so an empty adjective has to be passed as a quoted
  // empty argument and cannot be left out. RunAnswers indexes the list on that promise.
  cmd->add_option("--adjects", args->adjects, "the room's three adjectives (\"\" for an empty one)")
      ->expected(3)
      ->required();
  cmd->add_option("--theme", args->theme, "the theme text, used when --theme-id is negative");
  cmd->callback([args] { RunAnswers(*args); });
}

}  // namespace quibbo
