// type: text committed into the field that has the focus, as a keyboard would.
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_input_field.h"
#include "game/script/script_verbs.h"

namespace quibbo::script {
namespace {

// Finishes or fails in its first step. The focused field is looked up only to prove that there is
// one; the text itself goes through the input injector, like the script's touches.
class TypeVerb : public ScriptVerb {
 public:
  explicit TypeVerb(std::string text) : text_(std::move(text)) {}

  StepResult Step(ScriptContext& context) override {
    engine::UiInputField* field = nullptr;
    for (engine::Object* root : context.world.Roots()) {
      if (root->Name() != engine::UiCanvas::rootName || root->IsDestroyed()) continue;
      if (auto* canvas = root->GetComponent<engine::UiCanvas>()) field = canvas->Focused();
    }
    // There is no waiting here, so the tap that gives the field its focus must have taken effect
    // before this verb is stepped.
    if (!field) return StepResult::Failed("no field has the focus (tap it first)");
    if (!context.input.Text(text_)) return StepResult::Failed(context.input.Error());
    return StepResult::Done();
  }

 private:
  std::string text_;
};

}  // namespace

std::unique_ptr<ScriptVerb> MakeType(const ScriptAction& action) {
  return std::make_unique<TypeVerb>(action.arg.get<std::string>());
}

}  // namespace quibbo::script
