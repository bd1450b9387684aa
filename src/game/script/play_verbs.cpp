// The play verbs: each is a tap on the real button of the drawing or guessing
// panel, found by the panels' object names.
#include <map>

#include "game/script/script_verbs.h"

namespace quibbo::script {
namespace {

base::Result<std::string> Named(std::string name) { return base::Result<std::string>(std::move(name)); }

// The object name a verb's argument picks: "ButtonColor" + 3 for {"color": 3}, a fixed name for the others.
std::string ButtonFor(const ScriptAction& action) {
  static const std::map<std::string, std::string> names = {
      {"finish", "ButtonFinish"}, {"color", "ButtonColor"}, {"pen", "ButtonPen"},       {"undo", "ButtonUndo"},
      {"clear", "ButtonClear"},   {"chat", "ButtonChat"},   {"giveup", "ButtonGiveUp"}, {"like", "ButtonLike"},
  };
  std::string name = names.at(action.verb);
  return action.arg.is_number_integer() ? name + std::to_string(action.arg.get<int>()) : name;
}

}  // namespace

std::unique_ptr<ScriptVerb> MakePanelButton(const ScriptAction& action) {
  std::string name = ButtonFor(action);
  return MakeTapOn([name](ScriptContext&) { return Named(name); }, action.Timeout(kDefaultTapTimeout));
}

std::unique_ptr<ScriptVerb> MakeAnswer(const ScriptAction& action) {
  bool correct = action.arg == "correct";
  return MakeTapOn(
      [correct](ScriptContext& context) {
        int right = context.play.RightAnswerButton();
        if (right < 0 || right > 3)
          return base::Result<std::string>(base::Fail("the guessing panel shows no answers"));
        // A wrong answer: the first button that does not hold the right one.
        int pick = correct ? right : (right == 0 ? 1 : 0);
        return Named("ButtonAnswer" + std::to_string(pick));
      },
      action.Timeout(kDefaultTapTimeout));
}

std::unique_ptr<ScriptVerb> MakeReport(const ScriptAction& action) {
  double timeout = action.Timeout(kDefaultTapTimeout);
  std::string reason = "ButtonReport" + std::to_string(action.arg.get<int>());
  std::vector<std::unique_ptr<ScriptVerb>> taps;
  taps.push_back(MakeTapOn([](ScriptContext&) { return Named("ButtonReport"); }, timeout));
  taps.push_back(MakeTapOn([reason](ScriptContext&) { return Named(reason); }, timeout));
  return MakeSequence(std::move(taps));
}

}  // namespace quibbo::script
