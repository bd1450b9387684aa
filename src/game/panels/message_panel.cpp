/*
 * Builds the message panel with one of its two button sets and lets a single press end it. Both
 * creators go through Make, fill in the captions and callbacks of their own buttons, then have
 * ShowButtons pick the visible set. The three buttons share Close, so a press on one also shuts
 * out the others. Widgets left null by the layout are skipped.
 */
#include "game/panels/message_panel.h"

#include "game/panels/panel_parent.h"

namespace quibbo {
namespace {

void SetText(engine::UiText* text, const std::string& value) {
  if (text) text->text = value;
}

void Show(engine::UiButton* button, bool shown) {
  if (button) button->GetObject().SetActive(shown);
}

}  // namespace

MessagePanel* MessagePanel::Make(const std::string& head, const std::string& message) {
  MessagePanel* panel = CreatePanel<MessagePanel>(kPrefab);
  // Both creators pass this null on, and the callbacks they were given are then dropped without
  // being run.
  if (!panel) return nullptr;
  SetText(panel->headLine, head);
  SetText(panel->message, message);
  return panel;
}

MessagePanel* MessagePanel::CreateOneAction(const std::string& head, const std::string& message,
                                            const std::string& actionText, Callback callback) {
  MessagePanel* panel = Make(head, message);
  if (!panel) return nullptr;
  SetText(panel->btnActionText, actionText);
  panel->actionCallback = std::move(callback);
  panel->ShowButtons(true, false);
  return panel;
}

MessagePanel* MessagePanel::CreateYesNo(const std::string& head, const std::string& message,
                                        const std::string& okText, Callback okEvent, const std::string& noText,
                                        Callback noEvent) {
  MessagePanel* panel = Make(head, message);
  if (!panel) return nullptr;
  SetText(panel->btnOkText, okText);
  panel->okCallback = std::move(okEvent);
  SetText(panel->btnNoText, noText);
  panel->noCallback = std::move(noEvent);
  panel->ShowButtons(false, true);
  return panel;
}

void MessagePanel::ShowButtons(bool action, bool yesNo) {
  Show(btnAction, action);
  Show(btnOk, yesNo);
  Show(btnNo, yesNo);
}

void MessagePanel::Close(Callback& callback) {
  // The panel goes at the end of the frame; a second press meanwhile must not run a callback again.
  if (closing_ || IsDestroyed()) return;
  // Set before the callback runs, so that a callback which reaches a button handler of this panel
  // returns at once.
  closing_ = true;
  Callback run = std::move(callback);
  if (run) run();
  GetObject().Destroy();
}

}  // namespace quibbo
