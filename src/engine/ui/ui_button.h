// A UI button: a raised face over a darker lip that sinks and darkens while a
// finger that began on it is over it (the press follows the finger off and
// back on), clicks when that finger lifts over it, and shows a greyed,
// dimmed look when not interactable (it still blocks touches then). Click
// handlers given an owner run only while the owner lives; none runs once the
// button itself is destroyed. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/lifetime.h"
#include "engine/ui/ui_image.h"

namespace engine {

class UiButton : public UiImage {
 public:
  UiButton() { cornerRadius = 28; }

  bool interactable = true;
  float lip = 8;  // design units of the raised face
  ColorF disabledColor{0.86f, 0.83f, 0.79f, 1};

  void AddOnClick(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  // Runs `handler` on click only while `owner` (an Object or component) is alive.
  template <class T, class F>
  void AddOnClick(T& owner, F handler) {
    handlers_.push_back(IfAlive(owner, std::move(handler)));
  }
  bool Pressed() const { return pressed_; }

  void Draw(DrawContext& context) override;
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerCancel() override { pressed_ = false; }

 protected:
  ColorF CurrentColor() const override;
  Vec2 ContentOffset() const override;
  float ContentAlpha() const override { return interactable ? 1.0f : 0.55f; }

 private:
  void Click();

  std::vector<std::function<void()>> handlers_;
  bool pressed_ = false;
};

}  // namespace engine
