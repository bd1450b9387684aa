// The game world: owns every Object, runs the frame's game part (pumps, Start,
// Update, delayed actions, LateUpdate, deferred destroy, scene load) and holds
// time, the scene and prefab registries, the pump registry and the frame hooks.
// One World runs the game; World::Current() reaches it from static game code.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/builder_registry.h"
#include "engine/delayed_actions.h"
#include "engine/frame_hooks.h"
#include "engine/frame_time.h"
#include "engine/object.h"
#include "engine/pumps.h"

struct SDL_Window;

namespace engine {

class World;
using SceneBuilder = std::function<void(World&)>;
// Fills in a freshly made prefab root (already named and parented).
using PrefabBuilder = std::function<void(Object& root)>;

// What the game knows about the screen: its size in pixels and the window, if any.
struct ScreenInfo {
  SDL_Window* window = nullptr;
  int width = 450;
  int height = 700;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The most recently made World that still exists, or null.
  static World* Current();

  // --- Objects ---
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // The first active object with this name (depth-first from the roots), or,
  // for a path with '/', the object at that path from a root ("Canvas/Panel").
  Object* Find(std::string_view nameOrPath) const;
  std::vector<Object*> Roots() const;
  // Every object and component whose destruction was requested goes now (OnDestroy
  // first). The frame calls this itself; tests and shutdown may too.
  void FlushDestroyed();

  // --- Scenes and prefabs ---
  void RegisterScene(std::string name, SceneBuilder builder);
  // Loads the scene at the end of this frame: destroys every object not kept
  // with DontDestroyOnLoad, then runs the builder. False (and an error line)
  // for an unknown name; the current scene stays.
  bool LoadScene(std::string_view name);
  bool HasScene(std::string_view name) const { return scenes_.Has(name); }
  std::vector<std::string> SceneNames() const { return scenes_.Names(); }
  const std::string& ActiveSceneName() const { return activeScene_; }
  bool SceneLoadPending() const { return pendingScene_.has_value(); }

  void RegisterPrefab(std::string resource, PrefabBuilder builder);
  // Makes the prefab's root object (named after the last part of the resource
  // name) under `parent` and lets the builder fill it; null and an error line
  // for an unknown resource.
  Object* Instantiate(std::string_view resource, Object* parent = nullptr);

  // --- The frame ---
  // Runs the game part of one frame of `unscaledSeconds` (capped by MaximumDeltaTime).
  void Tick(double unscaledSeconds);
  FrameTime& Time() { return time_; }
  const FrameTime& Time() const { return time_; }
  PumpRegistry& Pumps() { return pumps_; }
  HookList& Hooks() { return hooks_; }
  DelayedActions& Delays() { return delays_; }
  ScreenInfo& Screen() { return screen_; }
  const ScreenInfo& Screen() const { return screen_; }
  // Asks the loop to stop after this frame.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  friend class Object;
  friend class Component;
  friend class Behaviour;

  std::vector<std::unique_ptr<Object>>& RootList() { return roots_; }
  void RequestDestroy(Object& object);
  void RequestDestroy(Component& component);
  void OnAttached(Component& component);
  void Unregister(Behaviour& behaviour);
  // Destroys `object` and everything under it now, calling OnDestroy.
  void TearDown(Object& object);
  void CallOnDestroy(Component& component);
  void DestroyComponentNow(Component& component);
  void RunStarts();
  void RunUpdates(bool late);
  void LoadPendingScene();
  void CompactRegistry();

  std::vector<std::unique_ptr<Object>> roots_;
  // Every attached behaviour in the order added; a null slot is one destroyed this frame.
  std::vector<Behaviour*> behaviours_;
  bool registryHasHoles_ = false;
  // Destruction requests; the watch tells whether the memory still exists.
  std::vector<std::pair<Object*, std::weak_ptr<const bool>>> doomedObjects_;
  std::vector<std::pair<Component*, std::weak_ptr<const bool>>> doomedComponents_;
  BuilderRegistry<SceneBuilder> scenes_;
  BuilderRegistry<PrefabBuilder> prefabs_;
  std::optional<std::string> pendingScene_;
  std::string activeScene_;
  FrameTime time_;
  DelayedActions delays_;
  PumpRegistry pumps_;
  HookList hooks_;
  ScreenInfo screen_;
  bool quitRequested_ = false;
  World* previousCurrent_ = nullptr;
};

}  // namespace engine
