// quibbo-tool: operator and developer commands over the game's own code.
#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/tool/tool_command.h"

namespace {

// One row per command group; a new group adds its file and a row here.
constexpr quibbo::ToolCommand kCommands[] = {
    {"rand", "Print draws of the shared generator after SetSeed(SEED, ROLL)", quibbo::AddRandCommand},
    {"strokes", "Decode and split stroke words", quibbo::AddStrokesCommand},
    {"render", "Replay a doodle onto the canvas and write it as PNG", quibbo::AddRenderCommand},
    {"kana", "Apply the game's kana operations to a text", quibbo::AddKanaCommand},
    {"save", "Read and write the encrypted save file", quibbo::AddSaveCommand},
    {"theme", "Print the turn a master derives: DecideTheme(PREV, SEED)", quibbo::AddThemeCommand},
    {"answers", "Print the four answers every peer derives: RandomAnswers(T, A, SEED)", quibbo::AddAnswersCommand},
    {"moderator", "Give a backend user the moderator role: moderator grant USERNAME", quibbo::AddModeratorCommand},
    {"sound", "The game's synthesised music and effects: list, render to WAVE", quibbo::AddSoundCommand},
};

constexpr int kUsageExit = 2;

int Fail(int code, const std::string& message) {
  std::cerr << "quibbo-tool: " << message << '\n';
  return code;
}

// For a command group left without its command: names the group, what was
// given instead and what it offers. Empty when the deepest command parsed is
// not a group.
std::string MissingCommand(CLI::App& app) {
  CLI::App* at = &app;
  std::string path = "quibbo-tool";
  while (!at->get_subcommands().empty()) {
    at = at->get_subcommands().front();
    path += " " + at->get_name();
  }
  auto offered = at->get_subcommands([](CLI::App*) { return true; });
  if (offered.empty()) return {};
  std::string names;
  for (const auto* sub : offered) names += (names.empty() ? "" : ", ") + sub->get_name();
  auto rest = at->remaining();
  if (!rest.empty()) return "unknown command \"" + rest.front() + "\" for " + path + " (" + names + ")";
  return path + " needs a command (" + names + ")";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Quibbo operator and developer commands", "quibbo-tool");
  app.require_subcommand(1);
  app.set_version_flag("--version", QUIBBO_VERSION);
  for (const auto& command : kCommands) command.Add(*app.add_subcommand(command.name, command.description));
  try {
    app.parse(argc, argv);
  } catch (const CLI::RequiredError& e) {
    std::string missing = MissingCommand(app);
    return Fail(kUsageExit, missing.empty() ? e.what() : missing);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    return Fail(kUsageExit, e.what());
  } catch (const quibbo::UsageError& e) {
    return Fail(kUsageExit, e.what());
  } catch (const quibbo::CommandFailure& e) {
    return Fail(e.ExitCode(), e.what());
  }
  return 0;
}
