/*
 * The tree is a set of nested owning vectors: an object sits either in its parent's children or in
 * the world's root list, and parent_ is the plain pointer back up. Siblings() chooses between the
 * two, so moving and reordering treat roots and children alike. World position, rotation and scale
 * are computed by walking the parents on each call, so a changed ancestor takes effect at once.
 * Destroy() hands the request to the world, while MarkDestroyed() ends the life tokens of a whole
 * subtree and frees nothing.
 */
#include "engine/object.h"

#include <algorithm>
#include <utility>

#include "engine/behaviour.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

Object::~Object() = default;

std::string Object::Path() const {
  std::string path = name_;
  for (const Object* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
  return path;
}

void Object::Destroy() { world_->RequestDestroy(*this); }

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void Object::SetActive(bool active) {
  if (active == active_) return;
  // Interrupts while active_ is still true, because ActiveInHierarchy() reads it. Under an
  // inactive ancestor the walk is skipped.
  if (!active && ActiveInHierarchy()) InterruptBehaviours();
  active_ = active;
}

void Object::InterruptBehaviours() {
  for (auto& c : components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->Interrupt();
  }
  // Goes into children whatever their own active flag says.
  for (auto& child : children_) child->InterruptBehaviours();
}

void Object::DontDestroyOnLoad() { Root().keepOnLoad_ = true; }

bool Object::KeptOnLoad() const { return Root().keepOnLoad_; }

// std::as_const selects the const overload; without it this method would call itself forever.
Object& Object::Root() { return const_cast<Object&>(std::as_const(*this).Root()); }

const Object& Object::Root() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

std::vector<Object*> Object::Children() const {
  std::vector<Object*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

Object& Object::CreateChild(std::string name) { return world_->CreateObject(std::move(name), this); }

bool Object::IsDescendantOf(const Object& ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

bool Object::SetParent(Object* parent, bool keepWorldPosition) {
  // Already there: succeeds and leaves the sibling order as it is.
  if (parent == parent_) return true;
  // A move under itself or a descendant would make a cycle, and the loops over parent_ would then
  // never end. A parent from another world is refused too.
  if (parent && (parent == this || parent->IsDescendantOf(*this) || parent->world_ != world_)) {
    LogError("cannot move " + Path() + " under " + parent->Path());
    return false;
  }
  // World values run through parent_, so they have to be read before it changes.
  Vec3 worldPosition = Position();
  float worldRotation = RotationZ();
  Vec3 worldScale = LossyScale();
  // Must come before parent_ is assigned: Siblings() looks at parent_ to find the vector that
  // holds this object now, and after the assignment the one it moves into.
  std::unique_ptr<Object> self = DetachFromSiblings();
  parent_ = parent;
  Siblings().push_back(std::move(self));
  // A live subtree moved under a destroyed parent counts as destroyed from here on.
  if (parent && parent->IsDestroyed()) MarkDestroyed();
  if (keepWorldPosition) {
    Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
    // World scale 2 under a parent of scale 4 becomes local scale 0.5. On an axis where the
    // parent's scale is 0, the world value is kept as the local one to avoid dividing by zero.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
    localRotationZ_ = worldRotation - (parent ? parent->RotationZ() : 0.0f);
    // Uses the new parent's matrix, so parent_ must already be set.
    SetPosition(worldPosition);
  }
  return true;
}

std::size_t Object::SiblingIndex() const {
  auto& siblings = Siblings();
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

void Object::SetSiblingIndex(std::size_t index) {
  auto& siblings = Siblings();
  std::size_t from = SiblingIndex();
  // An index past the end means the last place.
  std::size_t to = std::min(index, siblings.size() - 1);
  if (from < to) {
    // Shifts the objects in between by one and keeps their order: moving A to index 2 in A B C D
    // gives B C A D.
    std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
  } else if (from > to) {
    // The same towards the front: moving D to index 1 in A B C D gives A D B C.
    std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
  }
}

void Object::SetAsLastSibling() { SetSiblingIndex(Siblings().size() - 1); }
void Object::SetAsFirstSibling() { SetSiblingIndex(0); }

// Takes the path one name at a time and enters the first live child of that name, without going
// back to try a later sibling with the same name. An empty path gives null.
Object* Object::Find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "Panel//Button" finds the same object as "Panel/Button".
    if (part.empty()) continue;
    const Object* next = nullptr;
    for (const auto& child : at->children_) {
      if (child->name_ == part && !child->IsDestroyed()) {
        next = child.get();
        break;
      }
    }
    at = next;
  }
  return at == this ? nullptr : const_cast<Object*>(at);
}

Affine Object::LocalMatrix() const { return Affine::FromLocal(localPosition_, localScale_, localRotationZ_); }

Affine Object::WorldMatrix() const { return parent_ ? parent_->WorldMatrix().Then(LocalMatrix()) : LocalMatrix(); }

Vec3 Object::Position() const { return parent_ ? parent_->WorldMatrix().Apply(localPosition_) : localPosition_; }

void Object::SetPosition(Vec3 world) { localPosition_ = parent_ ? parent_->WorldMatrix().Unapply(world) : world; }

float Object::RotationZ() const {
  float rotation = 0;
  for (const Object* o = this; o; o = o->parent_) rotation += o->localRotationZ_;
  return rotation;
}

// Multiplies the scales axis by axis and leaves rotation out, so under a turned parent the result
// is only an approximation.
Vec3 Object::LossyScale() const {
  Vec3 s{1, 1, 1};
  for (const Object* o = this; o; o = o->parent_)
    s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
  return s;
}

Vec3 Object::TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }

Vec3 Object::InverseTransformPoint(Vec3 world) const { return WorldMatrix().Unapply(world); }

void Object::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  // The reference is taken before the move, since the unique_ptr is empty afterwards. The object
  // owns the component before the world hears of it.
  Component& ref = *component;
  components_.push_back(std::move(component));
  world_->OnAttached(ref);
}

std::vector<std::unique_ptr<Object>>& Object::Siblings() const {
  return parent_ ? parent_->children_ : world_->RootList();
}

std::unique_ptr<Object> Object::DetachFromSiblings() {
  auto& siblings = Siblings();
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& o) { return o.get() == this; });
  // Relies on the object being in its sibling vector. The pointer is moved out before the erase,
  // which would otherwise delete the object.
  std::unique_ptr<Object> self = std::move(*it);
  siblings.erase(it);
  return self;
}

void Object::MarkDestroyed() {
  token_.End();
  for (auto& c : components_) c->token_.End();
  for (auto& child : children_) child->MarkDestroyed();
}

}  // namespace engine
