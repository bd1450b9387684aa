// A named node of the scene tree: a transform (local position, scale, rotation
// about z; world values through the parents), child objects and components.
// Objects are created by a World (World::CreateObject, Object::CreateChild) and
// owned by their parent; destruction is deferred to the end of the frame.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/lifetime.h"
#include "engine/transform_math.h"
#include "engine/vec.h"

namespace engine {

class World;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World& GetWorld() const { return *world_; }
  // "Canvas/PanelMessage": the names from the root down to this object.
  std::string Path() const;

  // Requests destruction of this object, its children and their components at
  // the end of the frame. From now on handles to any of them are empty.
  void Destroy();
  bool IsDestroyed() const { return !token_.Alive(); }
  const LifeToken& Lifetime() const { return token_; }

  // Activity: an inactive object and everything under it gets no Start, Update
  // or LateUpdate, and deactivating cancels the delayed actions below it.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Keeps this object's root (and so everything under it) across scene loads.
  void DontDestroyOnLoad();
  bool KeptOnLoad() const;

  // --- Tree ---
  Object* Parent() const { return parent_; }
  Object& Root();
  const Object& Root() const;
  std::size_t ChildCount() const { return children_.size(); }
  Object& Child(std::size_t index) const { return *children_[index]; }
  // A snapshot, safe to iterate while the tree changes.
  std::vector<Object*> Children() const;
  Object& CreateChild(std::string name);
  // Moves this object under `parent` (null: to the root level) as its last child.
  // With keepWorldPosition the world position stays; else the local one does.
  // Refuses (false, with an error line) a move under itself or its own descendant.
  bool SetParent(Object* parent, bool keepWorldPosition = true);
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A descendant by relative path ("Panel/Button"), inactive ones included; null if none.
  Object* Find(std::string_view path) const;
  bool IsDescendantOf(const Object& ancestor) const;

  // --- Transform ---
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  // Degrees, counter-clockwise about z.
  float LocalRotationZ() const { return localRotationZ_; }
  void SetLocalRotationZ(float degrees) { localRotationZ_ = degrees; }
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  float RotationZ() const;
  Vec3 LossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // --- Components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // The first live component of type T on this object, or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) found.push_back(t);
    }
    return found;
  }
  // This object first, then its descendants depth-first.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>()) return t;
    }
    return nullptr;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  std::size_t ComponentCount() const { return components_.size(); }

 private:
  friend class World;

  Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
  void Attach(std::unique_ptr<Component> component);
  // The vector that owns this object: the parent's children or the world's roots.
  std::vector<std::unique_ptr<Object>>& Siblings() const;
  std::unique_ptr<Object> DetachFromSiblings();
  void MarkDestroyed();
  void InterruptBehaviours();
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;

  World* world_;
  std::string name_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;
  Vec3 localScale_{1, 1, 1};
  float localRotationZ_ = 0;
  bool active_ = true;
  bool keepOnLoad_ = false;
  LifeToken token_;
};

}  // namespace engine
