// wait_text: waits until a shown text of the UI holds the given words (a
// notice, a result message, a panel's headline): what a player reads before
// acting on it.
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_text.h"
#include "game/script/script_verbs.h"

namespace quibbo::script {
namespace {

bool ShowsText(const engine::Object& object, const std::string& words) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return false;
  for (const engine::UiText* text : object.GetComponents<engine::UiText>()) {
    if (text->Enabled() && text->EffectiveAlpha() > 0.01f && text->text.find(words) != std::string::npos)
      return true;
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (ShowsText(object.Child(i), words)) return true;
  }
  return false;
}

class WaitTextVerb : public TimedVerb {
 public:
  WaitTextVerb(std::string words, double timeout) : TimedVerb(timeout), words_(std::move(words)) {}

  StepResult Step(ScriptContext& context) override {
    for (engine::Object* root : context.world.Roots()) {
      if (root->Name() == engine::UiCanvas::rootName && ShowsText(*root, words_)) return StepResult::Done();
    }
    if (!TimedOut(context)) return StepResult::Running();
    return StepResult::Failed("no shown text holds it after " + std::to_string(int(Timeout())) + " s");
  }

 private:
  std::string words_;
};

}  // namespace

std::unique_ptr<ScriptVerb> MakeWaitText(const ScriptAction& action) {
  return std::make_unique<WaitTextVerb>(action.arg.get<std::string>(), action.Timeout(kDefaultWaitTimeout));
}

}  // namespace quibbo::script
