/*
 * Turns taps and keyboard input into edits of the text and draws the result over the panel. A tap
 * asks the canvas for the focus; while focused_ is set, Update hands the current Input to
 * ReadInput, which changes edit_ and calls the handlers. BeginEdit and EndEdit switch focused_ and
 * return at once when it already has the wanted value.
 */
#include "engine/ui/ui_input_field.h"

#include <SDL.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/world.h"

namespace engine {
namespace {

// SDL's text input needs the video subsystem; headless runs have none.
bool HasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void UiInputField::BeginEdit() {
  if (focused_) return;
  focused_ = true;
  blink_ = 0;
  if (HasVideo()) SDL_StartTextInput();
}

void UiInputField::EndEdit() {
  if (!focused_) return;
  focused_ = false;
  edit_.SetComposition({});
  if (HasVideo()) SDL_StopTextInput();
  // focused_ is already false here, so if the canvas answers by calling EndEdit again, that call
  // returns early and onEndEdit still runs once.
  if (UiCanvas* canvas = GetObject().Root().GetComponent<UiCanvas>(); canvas && canvas->Focused() == this) {
    canvas->Focus(nullptr);
  }
  if (onEndEdit) onEndEdit(edit_.Text());
}

void UiInputField::OnPointerUp(const PointerEvent& e) {
  if (!e.inside) return;
  if (UiCanvas* canvas = GetObject().Root().GetComponent<UiCanvas>()) {
    canvas->Focus(this);
  } else {
    // With no canvas at the root there is no shared focus to take, so the field starts the edit
    // itself.
    BeginEdit();
  }
}

void UiInputField::ReadInput(const Input& input) {
  if (!focused_) return;
  // Typed text goes in first, so a Backspace in the same frame deletes from the end of the new
  // text. Backspace() stands left of the || so that it runs even when `changed` is already true.
  bool changed = edit_.Insert(input.TypedText());
  edit_.SetComposition(input.Composition());
  // While the IME composes, Backspace and Return belong to it.
  if (edit_.Composition().empty() && input.GetKeyDown(SDLK_BACKSPACE)) changed = edit_.Backspace() || changed;
  if (changed) {
    blink_ = 0;
    if (onValueChanged) onValueChanged(edit_.Text());
  }
  // Comes last, so text typed in the same frame as Return is part of what onEndEdit receives.
  if (edit_.Composition().empty() && (input.GetKeyDown(SDLK_RETURN) || input.GetKeyDown(SDLK_KP_ENTER))) EndEdit();
}

void UiInputField::Update() {
  UiImage::Update();
  if (!focused_) return;
  blink_ += GetWorld().Time().UnscaledDeltaTime();
  if (const Input* input = Input::Current()) ReadInput(*input);
}

void UiInputField::OnDestroy() {
  // A field destroyed in mid-edit stops SDL's text input but does not call onEndEdit.
  if (focused_ && HasVideo()) SDL_StopTextInput();
}

void UiInputField::Draw(DrawContext& context) {
  UiImage::Draw(context);
  float a = EffectiveAlpha();
  if (a <= 0) return;
  RectF r = WorldRect();
  float s = GetObject().LossyScale().y;
  float pad = padding * s;
  RectF box{r.x + pad, r.y, r.w - 2 * pad, r.h};
  TextStyle st = style;
  st.size *= s;
  const bool empty = edit_.Text().empty() && edit_.Composition().empty();
  st.color = WithAlpha(empty ? placeholderColor : style.color, a);
  DrawText(context.renderer, context.fonts, empty ? placeholder : edit_.Text() + edit_.Composition(), box, st);

  // Caret and composition underline need the widths in design units.
  const float ppu = context.renderer.View().fit.pixelsPerUnit;
  // Text is measured at a whole pixel size and divided back: size 44 at 0.5 pixels per unit is
  // measured at 22 px, and a width of 110 px becomes 220 units.
  const int px = std::max(1, static_cast<int>(std::lround(st.size * ppu)));
  float textW = empty ? 0 : context.fonts.Measure(edit_.Text(), px) / ppu;
  float compW = edit_.Composition().empty() ? 0 : context.fonts.Measure(edit_.Composition(), px) / ppu;
  ColorF ink = WithAlpha(style.color, a);
  float lineY = r.y + r.h / 2 - st.size * 0.55f;
  if (compW > 0) context.renderer.FillRect({box.x + textW, lineY, compW, 3 * s}, ink);
  // The caret shows for the first 0.6 s of each second; every change sets blink_ to 0, so it stays
  // visible while typing.
  if (focused_ && std::fmod(blink_, 1.0f) < 0.6f) {
    context.renderer.FillRect({box.x + textW + compW + 2 * s, r.y + r.h / 2 - st.size * 0.5f, 4 * s, st.size}, ink);
  }
}

}  // namespace engine
