// How quibbo-tool's command groups plug in: each group adds its subcommand to the
// app from one entry of main.cpp's table, and reports failures by throwing one
// of the two errors below from its callback (main turns them into exit codes).
// Single-threaded program.
#pragma once

#include <CLI/CLI.hpp>
#include <stdexcept>
#include <string>

namespace quibbo {

// Bad arguments: one line on standard error, exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command ran but failed (for example a file could not be written): exit status 1.
class CommandFailure : public std::runtime_error {
 public:
  CommandFailure(std::string message, int exitCode = 1)
      : std::runtime_error(std::move(message)), exitCode_(exitCode) {}
  int ExitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

// main.cpp makes the subcommand `name` and hands it to `Add`, which adds the
// group's arguments, subcommands and callbacks to it.
struct ToolCommand {
  const char* name;
  const char* description;
  void (*Add)(CLI::App& command);
};

void AddRandCommand(CLI::App& command);
void AddStrokesCommand(CLI::App& command);
void AddRenderCommand(CLI::App& command);
void AddKanaCommand(CLI::App& command);
void AddSaveCommand(CLI::App& command);
void AddThemeCommand(CLI::App& command);
void AddAnswersCommand(CLI::App& command);
void AddModeratorCommand(CLI::App& command);
void AddSoundCommand(CLI::App& command);

}  // namespace quibbo
