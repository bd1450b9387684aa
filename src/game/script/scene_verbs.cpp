// The title's, the result's and the inspection's verbs: each is a tap on the
// scene's real button, found by its object name (docs/scripts.md).
#include <map>

#include "game/script/script_verbs.h"

namespace quibbo::script {
namespace {

// The button each verb's argument names.
std::string ButtonFor(const ScriptAction& action) {
  static const std::map<std::string, std::map<std::string, std::string>> names = {
      {"title",
       {{"online", "ButtonOnline"},
        {"draw", "ButtonDrawSolo"},
        {"quiz", "ButtonQuizSolo"},
        {"name", "ButtonName"},
        {"inspect", "ButtonInspect"}}},
      {"result", {{"retry", "ButtonRetry"}, {"quit", "ButtonQuit"}}},
      {"verdict",
       {{"accept", "ButtonAccept"}, {"like", "ButtonLike1"}, {"reject", "ButtonKick"}, {"skip", "ButtonSkip"}}},
  };
  if (action.verb == "name_ok") return "ButtonNameOk";
  return names.at(action.verb).at(action.arg.get<std::string>());
}

}  // namespace

std::unique_ptr<ScriptVerb> MakeSceneButton(const ScriptAction& action) {
  std::string name = ButtonFor(action);
  double timeout = action.Timeout(kDefaultTapTimeout);
  auto tap = [timeout](std::string target) {
    return MakeTapOn([target](ScriptContext&) { return base::Result<std::string>(target); }, timeout);
  };
  // A reject is the reject button, then the reject panel's first reason.
  if (action.verb != "verdict" || action.arg != "reject") return tap(name);
  std::vector<std::unique_ptr<ScriptVerb>> taps;
  taps.push_back(tap("ButtonKick"));
  taps.push_back(tap("ButtonKick0"));
  return MakeSequence(std::move(taps));
}

}  // namespace quibbo::script
