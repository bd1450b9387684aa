// The base of everything attached to an Object: behaviours, and the renderers
// and UI parts that later layers add. A component belongs to exactly one object
// for its whole life. Main thread only.
#pragma once

#include "engine/lifetime.h"

namespace engine {

class Object;
class World;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& GetObject() const { return *object_; }
  World& GetWorld() const;

  // Requests destruction at the end of the frame (OnDestroy runs then).
  void Destroy();
  // True from the moment destruction was requested, for this component or its object.
  bool IsDestroyed() const { return !token_.Alive(); }
  const LifeToken& Lifetime() const { return token_; }

 private:
  friend class Object;
  friend class World;

  Object* object_ = nullptr;
  LifeToken token_;
};

}  // namespace engine
