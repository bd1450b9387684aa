/*
 * Finds an element's place and opacity by walking up its chain of parent elements, and runs the
 * pop-in. Start arms the pop-in and Update plays it; both go by popAge_, which is negative while
 * no pop-in runs.
 */
#include "engine/ui/ui_element.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/world.h"

namespace engine {

// The chain ends at the first parent object without a UiElement, even if another sits higher up.
const UiElement* UiElement::ParentElement() const {
  Object* parent = GetObject().Parent();
  return parent ? parent->GetComponent<UiElement>() : nullptr;
}

RectF UiElement::WorldRect() const {
  Vec3 centre = GetObject().Position();
  Vec3 scale = GetObject().LossyScale();
  Vec2 offset;
  // Begins at the parent: an element's own ContentOffset moves its children, not itself.
  for (const UiElement* e = ParentElement(); e; e = e->ParentElement()) offset += e->ContentOffset();
  float w = size.x * scale.x, h = size.y * scale.y;
  return {centre.x + offset.x - w / 2, centre.y + offset.y - h / 2, w, h};
}

float UiElement::EffectiveAlpha() const {
  float a = alpha;
  for (const UiElement* e = ParentElement(); e; e = e->ParentElement()) a *= e->alpha * e->ContentAlpha();
  return a;
}

void UiElement::Start() {
  if (!popIn) return;
  for (const Object* o = GetObject().Parent(); o; o = o->Parent()) {
    for (const UiElement* e : o->GetComponents<UiElement>()) {
      if (e->Popping()) return;
    }
  }
  restScale_ = GetObject().LocalScale();
  popAge_ = 0;
  GetObject().SetLocalScale(restScale_ * popFrom);
}

void UiElement::Update() {
  if (popAge_ < 0) return;
  popAge_ += GetWorld().Time().UnscaledDeltaTime();
  // At 0.09 s t is 0.5, eased is 0.875 and the scale is 0.9 + 0.1 * 0.875 = 0.9875 of rest.
  float t = std::clamp(popAge_ / popSeconds, 0.0f, 1.0f);
  float eased = 1 - (1 - t) * (1 - t) * (1 - t);  // ease-out cubic
  GetObject().SetLocalScale(restScale_ * (popFrom + (1 - popFrom) * eased));
  if (t >= 1) popAge_ = -1;
}

}  // namespace engine
