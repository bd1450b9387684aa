// A headless input script, parsed: one action per line of the file. The format:
//   - one JSON object per line; blank lines and lines starting with '#' are skipped;
//   - each object holds exactly one verb key (its value is the verb's argument) and
//     optional keys that qualify it: "timeout" (seconds), "seconds", "on", "until_scene"
//     (a scene name, for "repeat"), and "do" (a JSON array of nested action objects,
//     for "when" and "repeat");
//   - nested actions carry the line of the object they are in.
// Every verb's argument and options are checked here, so a run never meets a
// malformed action. docs/scripts.md lists the verbs. Plain values; any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/status.h"

namespace quibbo::script {

struct ScriptAction {
  int line = 0;
  std::string verb;
  nlohmann::json arg;              // the verb key's value
  nlohmann::json options;          // the other keys except "do"
  std::vector<ScriptAction> body;  // "do" of when and repeat

  // "line 3 tap \"ButtonOk\"": how failures name the action.
  std::string Describe() const;
  // options["timeout"] when given, else `fallback`.
  double Timeout(double fallback) const;
};

// The play scene's state names that wait_state and when accept.
const std::vector<std::string>& PlayStateNames();

// Whether `verb` is among the actions, nested ones included.
bool UsesVerb(const std::vector<ScriptAction>& actions, const std::string& verb);

// The whole script; the error names the line and what is wrong with it.
base::Result<std::vector<ScriptAction>> ParseScript(const std::string& text);
// One action object (for nested "do" lists and for tests).
base::Result<ScriptAction> ParseAction(const nlohmann::json& object, int line);

}  // namespace quibbo::script
