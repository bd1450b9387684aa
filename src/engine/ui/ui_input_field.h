// A UI input field: a panel with the text (or a grey placeholder), a blinking
// caret while focused, and the IME's composition underlined after the text.
// A tap focuses it (SDL text input starts); typed text is appended up to the
// character limit, Backspace deletes, Return or a tap elsewhere ends the edit.
// onValueChanged runs on every change, onEndEdit when editing ends; wrap them
// with IfAlive when they reach other objects. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/text_edit.h"
#include "engine/ui/text_painter.h"
#include "engine/ui/ui_image.h"

namespace engine {

class Input;

class UiInputField : public UiImage {
 public:
  UiInputField() { cornerRadius = 24; }

  std::string placeholder;
  TextStyle style{.size = 44, .align = TextAlign::Left, .wrap = false};
  ColorF placeholderColor{0.62f, 0.56f, 0.5f, 1};
  float padding = 28;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  void SetCharacterLimit(std::size_t limit) { edit_.characterLimit = limit; }
  const std::string& Text() const { return edit_.Text(); }
  // Sets the text (cut to the limit) without calling the handlers.
  void SetText(std::string_view text) { edit_.SetText(text); }
  const std::string& Composition() const { return edit_.Composition(); }
  bool Focused() const { return focused_; }

  // Called by the canvas when it gains or loses the focus.
  void BeginEdit();
  void EndEdit();
  // This frame's keyboard: typed text, composition, Backspace and Return.
  void ReadInput(const Input& input);

  void Draw(DrawContext& context) override;
  bool HandlesPointer() const override { return true; }
  void OnPointerUp(const PointerEvent& e) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  TextEdit edit_;
  bool focused_ = false;
  float blink_ = 0;
};

}  // namespace engine
