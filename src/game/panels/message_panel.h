// The message panel over a scene: a headline, a message and either one action
// button or yes and no buttons; a button runs its callback (when set) and closes
// the panel. Made from "Prefab/UI/PanelMessage" under "Canvas"; its layout shows
// the texts and wires the buttons to OnAction, OnOk and OnNo. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"

namespace quibbo {

class MessagePanel : public engine::Behaviour {
 public:
  static constexpr const char* kPrefab = "Prefab/UI/PanelMessage";
  using Callback = std::function<void()>;

  // Headline, message and the action button captioned `actionText`; OK and No hidden.
  static MessagePanel* CreateOneAction(const std::string& head, const std::string& message,
                                       const std::string& actionText, Callback callback);
  // Headline, message, OK captioned `okText` and No captioned `noText`; the action button hidden.
  static MessagePanel* CreateYesNo(const std::string& head, const std::string& message, const std::string& okText,
                                   Callback okEvent, const std::string& noText, Callback noEvent);

  void OnAction() { Close(actionCallback); }
  void OnOk() { Close(okCallback); }
  void OnNo() { Close(noCallback); }
  bool Closing() const { return closing_; }

  // Set by the layout; a hidden button's object is inactive.
  engine::UiText* headLine = nullptr;
  engine::UiText* message = nullptr;
  engine::UiButton* btnAction = nullptr;
  engine::UiText* btnActionText = nullptr;
  engine::UiButton* btnOk = nullptr;
  engine::UiText* btnOkText = nullptr;
  engine::UiButton* btnNo = nullptr;
  engine::UiText* btnNoText = nullptr;

  Callback actionCallback;
  Callback okCallback;
  Callback noCallback;

 private:
  static MessagePanel* Make(const std::string& head, const std::string& message);
  void ShowButtons(bool action, bool yesNo);
  void Close(Callback& callback);

  bool closing_ = false;
};

}  // namespace quibbo
