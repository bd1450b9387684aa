// Hit testing for elements drawn in the world (sprite buttons): elements
// register touch areas, and every frame each touch lands in the first area of
// the priority list that contains it, leaving there a state, position and
// movement the element reads in its own update. One per scene, on an object
// named "UITouch"; as a behaviour it reads the engine's input every frame
// through the main camera. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/input/touch.h"
#include "engine/render/vector_math.h"
#include "game/canvas/camera_util.h"

namespace quibbo {

class UITouch : public engine::Behaviour {
 public:
  // A larger value is a stronger state.
  enum class State { None = 0, Release = 1, Touch = 2, Press = 3 };

  class TouchArea {
   public:
    engine::Vec2 center;  // world units relative to the main camera
    float w05 = 0;        // half width; the radius when h05 <= 0
    float h05 = 0;        // half height; 0 or less makes a circle
    int prio = 0;         // smaller values are tested first
    State state = State::None;
    engine::Vec2 touchP;
    engine::Vec2 touchV;

    bool Press() const { return state == State::Press; }
    bool Touch() const { return state == State::Touch || state == State::Press; }
    bool Release() const { return state == State::Release; }
    bool EvaluateTouch(engine::Vec2 p) const;
    void Reset();
  };

  static State StateForPhase(engine::TouchPhase phase);

  // The scene's instance, or null.
  static inline UITouch* I = nullptr;
  // I; else the one already in the scene; else a new object "UITouch" carrying one.
  static UITouch& Create();

  // Inserted in front of the first area whose prio is equal or greater.
  std::shared_ptr<TouchArea> AddTouchArea(engine::Vec2 center, float w, float h, int prio);
  // Forgets an area whose element is gone, so it stops catching touches.
  void RemoveTouchArea(const std::shared_ptr<TouchArea>& area);

  // Rebuilds every area's state from this frame's touches, seen through `camera`.
  void Update(const std::vector<engine::Touch>& touches, const FittedCamera& camera);

  const std::vector<std::shared_ptr<TouchArea>>& areaList() const { return areas_; }

 protected:
  void Awake() override;
  // This frame's touches of the engine's input, seen through CameraUtil::main.
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<TouchArea>> areas_;
};

}  // namespace quibbo
