// The places where the layers above the object model plug into the frame: the
// input layer sees every SDL event, the renderer draws and presents. Each hook
// is called in the order hooks were added. Main thread only.
#pragma once

#include <vector>

union SDL_Event;

namespace engine {

class FrameHooks {
 public:
  virtual ~FrameHooks() = default;
  // Before the frame's events are polled (reset per-frame input state here).
  virtual void BeginFrame() {}
  virtual void OnEvent(const SDL_Event& /*event*/) {}
  // After the frame's game code and any scene load.
  virtual void Render() {}
  virtual void Present() {}
};

// The registered hooks; the owner of a hook removes it before the hook dies.
class HookList {
 public:
  void Add(FrameHooks& hooks);
  void Remove(FrameHooks& hooks);
  bool Contains(const FrameHooks& hooks) const;
  // Calls `method` on every hook; a hook removed meanwhile is skipped.
  template <class F>
  void ForEach(F method) {
    auto snapshot = hooks_;
    for (FrameHooks* h : snapshot) {
      if (Contains(*h)) method(*h);
    }
  }

 private:
  std::vector<FrameHooks*> hooks_;
};

}  // namespace engine
