// Feeds the frame's SDL events into an Input and makes it the current one
// (Input::Current()) for as long as this hook lives; keeps its screen size in
// step with the window. Added to the World's frame hooks. Main thread only.
#pragma once

#include "engine/input/input.h"
#include "engine/world.h"

namespace engine {

class InputSystem : public FrameHooks {
 public:
  explicit InputSystem(World& world);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  void BeginFrame() override;
  void OnEvent(const SDL_Event& event) override;
  Input& GetInput() { return input_; }

 private:
  World& world_;
  Input input_;
  Input* previous_ = nullptr;
};

}  // namespace engine
