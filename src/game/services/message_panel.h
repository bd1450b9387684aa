// The message panel over a scene: a headline, a message and either one action
// button or yes and no buttons; a button runs its callback (when set) and closes
// the panel. Made from "Prefab/UI/PanelMessage" under "Canvas"; its layout shows
// the texts and wires the buttons to OnAction, OnOk and OnNo. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"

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

  // What the layout shows.
  std::string headLine;
  std::string message;
  std::string btnActionText;
  std::string btnOkText;
  std::string btnNoText;
  // The three buttons' objects, made by the layout; hidden ones are inactive.
  engine::Object* btnAction = nullptr;
  engine::Object* btnOk = nullptr;
  engine::Object* btnNo = nullptr;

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
