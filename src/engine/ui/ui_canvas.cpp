/*
 * Finds which UI element a touch belongs to and passes it that finger's events until the finger
 * lifts or is cancelled. Update feeds the current touches to Route; Begin picks the target through
 * PointerTargetAt and stores it in fingers_, and later frames look it up there instead of
 * hit-testing again. Begin also takes the focus from an input field when a touch lands elsewhere.
 */
#include "engine/ui/ui_canvas.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/ui/ui_input_field.h"

namespace engine {
namespace {

// Lists an element before its children and earlier siblings before later ones, so the last entry
// is the one on top. An inactive or destroyed object takes its whole subtree out.
void Collect(const Object& object, std::vector<UiElement*>& out) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  for (UiElement* e : object.GetComponents<UiElement>()) {
    if (e->Enabled()) out.push_back(e);
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), out);
}

}  // namespace

UiCanvas& UiCanvas::Ensure(World& world) {
  for (Object* root : world.Roots()) {
    if (root->Name() != rootName || root->IsDestroyed()) continue;
    if (UiCanvas* canvas = root->GetComponent<UiCanvas>()) return *canvas;
    return root->AddComponent<UiCanvas>();
  }
  return world.CreateObject(rootName).AddComponent<UiCanvas>();
}

Object* UiCanvas::Instantiate(World& world, std::string_view resource) {
  // Ensure runs first, so the canvas exists afterwards even if the prefab is unknown and null
  // comes back.
  return world.Instantiate(resource, &Ensure(world).GetObject());
}

std::vector<UiElement*> UiCanvas::Elements() const {
  std::vector<UiElement*> out;
  Collect(GetObject(), out);
  return out;
}

UiElement* UiCanvas::HitTest(Vec2 design) const {
  std::vector<UiElement*> elements = Elements();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if ((*it)->raycastTarget && (*it)->WorldRect().Contains(design)) return *it;
  }
  return nullptr;
}

UiElement* UiCanvas::PointerTargetAt(Vec2 design) const {
  UiElement* hit = HitTest(design);
  // An image inside a button catches the touch itself, and this walk finds the button above it. A
  // card with no such element above it gives null, so nothing behind the card is touched.
  for (Object* o = hit ? &hit->GetObject() : nullptr; o; o = o->Parent()) {
    for (UiElement* e : o->GetComponents<UiElement>()) {
      if (e->HandlesPointer()) return e;
    }
  }
  return nullptr;
}

DesignView UiCanvas::View() const {
  const ScreenInfo& screen = GetWorld().Screen();
  return FitView(static_cast<float>(screen.width), static_cast<float>(screen.height), kDesignSize);
}

void UiCanvas::Focus(UiInputField* field) {
  UiInputField* old = focus_.Get();
  if (old == field) return;
  // Stored before the two calls, so code run by EndEdit already sees the new field in Focused().
  focus_ = Weak<UiInputField>(field);
  if (old) old->EndEdit();
  if (field) field->BeginEdit();
}

void UiCanvas::Update() {
  if (Input* input = Input::Current()) Route(input->Touches());
}

void UiCanvas::Begin(const Touch& touch, const PointerEvent& e) {
  UiElement* target = PointerTargetAt(e.design);
  UiInputField* focused = focus_.Get();
  if (focused && target != focused) Focus(nullptr);
  if (auto old = fingers_.find(touch.fingerId); old != fingers_.end()) {
    if (UiElement* previous = old->second.Get()) previous->OnPointerCancel();
    fingers_.erase(old);
  }
  // Kept even with no target, so that sliding onto an element later is no press.
  fingers_[touch.fingerId] = Weak<UiElement>(target);
  if (target) target->OnPointerDown(e);
}

void UiCanvas::Route(const std::vector<Touch>& touches) {
  const DesignView view = View();
  // A finger gone without an end (focus lost, a new scene): its element lets go.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    bool present = std::any_of(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == it->first; });
    if (present) {
      ++it;
      continue;
    }
    if (UiElement* e = it->second.Get()) e->OnPointerCancel();
    it = fingers_.erase(it);
  }
  for (const Touch& touch : touches) {
    PointerEvent e{touch.fingerId, view.ToDesign(touch.position), touch.position, true};
    auto held = fingers_.find(touch.fingerId);
    if (touch.phase == TouchPhase::Began || held == fingers_.end()) {
      // A tap that began and ended within one frame arrives as ended only.
      if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Ended) Begin(touch, e);
      // Begin has added the finger, so a tap that already ended goes on to OnPointerUp below. A
      // new press waits for the next frame, and a moving finger that was never held is skipped.
      held = fingers_.find(touch.fingerId);
      if (touch.phase == TouchPhase::Began || held == fingers_.end()) continue;
    }
    UiElement* target = held->second.Get();
    if (!target) {
      // Began on nothing, or its element is gone: the finger is ignored until it lifts.
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) fingers_.erase(held);
      continue;
    }
    e.inside = target->WorldRect().Contains(e.design);
    switch (touch.phase) {
      case TouchPhase::Moved:
      case TouchPhase::Stationary: target->OnPointerDrag(e); break;
      case TouchPhase::Ended:
        // Released first: OnPointerUp may run click handlers, which then find the finger no longer
        // held.
        fingers_.erase(held);
        target->OnPointerUp(e);
        break;
      case TouchPhase::Canceled:
        fingers_.erase(held);
        target->OnPointerCancel();
        break;
      case TouchPhase::Began: break;
    }
  }
}

}  // namespace engine
