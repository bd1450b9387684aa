/*
 * Owns the object tree and drives it frame by frame through Tick. Behaviours get Awake when
 * attached, Start in the first pass that finds them active, then Update and LateUpdate.
 * Destruction has two stages: RequestDestroy marks and queues, and FlushDestroyed runs OnDestroy
 * and frees, which Tick leaves until the updates are over. Behaviours also sit in the flat list
 * behaviours_, where a removed one leaves a null until CompactRegistry closes the gaps.
 */
#include "engine/world.h"

#include <algorithm>

#include "engine/guarded_call.h"
#include "engine/log.h"

namespace engine {
namespace {

World*& CurrentSlot() {
  static World* current = nullptr;
  return current;
}

}  // namespace

// The old current world is saved before the body replaces it, so worlds nest: the destructor puts
// it back, but only if this world is still the current one.
World::World() : previousCurrent_(CurrentSlot()) { CurrentSlot() = this; }

World::~World() {
  for (Object* root : Roots()) RequestDestroy(*root);
  FlushDestroyed();
  // After the flush, so delays started by an OnDestroy are dropped too.
  delays_.Clear();
  if (CurrentSlot() == this) CurrentSlot() = previousCurrent_;
}

World* World::Current() { return CurrentSlot(); }

// --- Objects ---

Object& World::CreateObject(std::string name, Object* parent) {
  std::unique_ptr<Object> owned(new Object(*this, std::move(name)));
  Object& object = *owned;
  object.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(owned));
  // A child of a dying object dies with it.
  if (parent && parent->IsDestroyed()) object.MarkDestroyed();
  return object;
}

Object* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    while (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    std::size_t slash = nameOrPath.find('/');
    std::string_view rootName = nameOrPath.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    // For "Canvas/Menu", a root that lacks an active "Menu" does not end the search; the next root
    // named "Canvas" is tried.
    for (const auto& root : roots_) {
      if (root->Name() != rootName || root->IsDestroyed()) continue;
      Object* found = rest.empty() ? root.get() : root->Find(rest);
      if (found && found->ActiveInHierarchy()) return found;
    }
    return nullptr;
  }
  std::vector<Object*> stack;
  // Pushed in reverse, as the children are below, so that the first one is popped first and the
  // search goes depth-first in tree order.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->IsDestroyed() || !o->ActiveSelf()) continue;
    if (o->Name() == nameOrPath) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

std::vector<Object*> World::Roots() const {
  std::vector<Object*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

void World::RequestDestroy(Object& object) {
  if (object.IsDestroyed()) return;
  object.MarkDestroyed();
  doomedObjects_.emplace_back(&object, object.token_.Watch());
}

void World::RequestDestroy(Component& component) {
  if (component.IsDestroyed()) return;
  component.token_.End();
  doomedComponents_.emplace_back(&component, component.token_.Watch());
}

void World::FlushDestroyed() {
  // OnDestroy may request more destruction: repeat until nothing is left.
  while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
    // Moved out first, since an OnDestroy may append to doomedObjects_ while this batch is walked.
    auto objects = std::move(doomedObjects_);
    doomedObjects_.clear();
    for (auto& [object, memory] : objects) {
      if (!memory.expired()) TearDown(*object);
    }
    auto components = std::move(doomedComponents_);
    doomedComponents_.clear();
    for (auto& [component, memory] : components) {
      // Expired when the component was already freed with its object in the loop above.
      if (!memory.expired()) DestroyComponentNow(*component);
    }
  }
}

void World::TearDown(Object& object) {
  object.MarkDestroyed();
  // Children go first, so a parent's OnDestroy still finds its own state intact.
  while (!object.children_.empty()) TearDown(*object.children_.back());
  for (std::size_t i = 0; i < object.components_.size(); ++i) CallOnDestroy(*object.components_[i]);
  // Anything an OnDestroy made under this object goes too.
  while (!object.children_.empty()) TearDown(*object.children_.back());
  for (auto& c : object.components_) {
    // Taken out of behaviours_ before the memory goes, or the update loops would follow a dangling
    // pointer.
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) Unregister(*b);
  }
  object.DetachFromSiblings();  // frees the object
}

void World::CallOnDestroy(Component& component) {
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b || !b->awoken_) return;
  b->awoken_ = false;  // OnDestroy runs once, and only after Awake
  GuardedCall([b] { b->OnDestroy(); }, [b] { return "OnDestroy of " + b->GetObject().Path(); });
}

void World::DestroyComponentNow(Component& component) {
  CallOnDestroy(component);
  if (auto* b = dynamic_cast<Behaviour*>(&component)) Unregister(*b);
  auto& list = component.object_->components_;
  std::erase_if(list, [&](const auto& c) { return c.get() == &component; });
}

void World::OnAttached(Component& component) {
  // Under a dying object the component gets no Awake and no registry slot, so CallOnDestroy skips
  // it later.
  if (component.object_->IsDestroyed()) {
    component.token_.End();
    return;
  }
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b) return;
  b->registryIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  b->awoken_ = true;
  GuardedCall([b] { b->Awake(); }, [b] { return "Awake of " + b->GetObject().Path(); });
}

void World::Unregister(Behaviour& behaviour) {
  std::size_t i = behaviour.registryIndex_;
  // The pointer check keeps a behaviour that was never registered from clearing another one's
  // slot. Nothing is shifted here, so the other indices stay valid.
  if (i < behaviours_.size() && behaviours_[i] == &behaviour) {
    behaviours_[i] = nullptr;
    registryHasHoles_ = true;
  }
}

void World::CompactRegistry() {
  if (!registryHasHoles_) return;
  std::erase(behaviours_, nullptr);
  // [A, null, C] has become [A, C], so C's index goes from 2 to 1.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
  registryHasHoles_ = false;
}

// --- Scenes and prefabs ---

void World::RegisterScene(std::string name, SceneBuilder builder) {
  scenes_.Register(std::move(name), std::move(builder));
}

bool World::LoadScene(std::string_view name) {
  if (!scenes_.Has(name)) {
    LogError("no scene named " + std::string(name));
    return false;
  }
  // Only noted here; Tick loads it at the end of the frame, and a later call before then replaces
  // the name.
  pendingScene_ = std::string(name);
  return true;
}

void World::LoadPendingScene() {
  if (!pendingScene_) return;
  std::string name = std::move(*pendingScene_);
  // Emptied before the teardown and the builder, so a LoadScene called from either is kept for the
  // next Tick.
  pendingScene_.reset();
  const SceneBuilder* found = scenes_.Find(name);
  if (!found) return;
  SceneBuilder builder = *found;  // the builder may register scenes
  for (Object* root : Roots()) {
    if (!root->keepOnLoad_) RequestDestroy(*root);
  }
  FlushDestroyed();
  // Set between the two steps, so the old scene's OnDestroy still sees the old name and the
  // builder the new one.
  activeScene_ = name;
  time_.MarkSceneLoaded();
  LogDebug("scene " + name + " loaded");
  GuardedCall([&] { builder(*this); }, [&] { return "the builder of scene " + name; });
  FlushDestroyed();
}

void World::RegisterPrefab(std::string resource, PrefabBuilder builder) {
  prefabs_.Register(std::move(resource), std::move(builder));
}

Object* World::Instantiate(std::string_view resource, Object* parent) {
  const PrefabBuilder* found = prefabs_.Find(resource);
  if (!found) {
    LogError("no prefab named " + std::string(resource));
    return nullptr;
  }
  PrefabBuilder builder = *found;
  std::size_t slash = resource.rfind('/');
  Object& root = CreateObject(std::string(slash == std::string_view::npos ? resource : resource.substr(slash + 1)),
                              parent);
  GuardedCall([&] { builder(root); }, [&] { return "the builder of prefab " + std::string(resource); });
  return &root;
}

// --- The frame ---

void World::RunStarts() {
  // Index loop: behaviours added by a Start are started in the same pass.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || b->started_ || !b->IsActiveAndEnabled()) continue;
    // Set before the call, so Start is not tried twice. An inactive behaviour stays unstarted
    // until a later pass finds it active.
    b->started_ = true;
    GuardedCall([b] { b->Start(); }, [b] { return "Start of " + b->GetObject().Path(); });
  }
}

// The fixed n stays in range because only CompactRegistry shrinks the list, and Tick calls it
// after both passes.
void World::RunUpdates(bool late) {
  // Behaviours added meanwhile have not started and wait for the next frame.
  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->started_ || !b->IsActiveAndEnabled()) continue;
    if (late) {
      GuardedCall([b] { b->LateUpdate(); }, [b] { return "LateUpdate of " + b->GetObject().Path(); });
    } else {
      GuardedCall([b] { b->Update(); }, [b] { return "Update of " + b->GetObject().Path(); });
    }
  }
}

void World::Tick(double unscaledSeconds) {
  time_.BeginFrame(unscaledSeconds);
  pumps_.RunAll();
  RunStarts();
  RunUpdates(false);
  // Delayed calls run after Update and before LateUpdate, and what they destroy goes in this
  // frame's flush.
  delays_.RunDue(time_.TimePrecise());
  RunUpdates(true);
  FlushDestroyed();
  LoadPendingScene();
  // Last, because the scene change above can leave new holes.
  CompactRegistry();
}

}  // namespace engine
