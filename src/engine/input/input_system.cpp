/*
 * Installs its own Input as the current one and joins the world's hooks, then undoes both on
 * destruction.
 */
#include "engine/input/input_system.h"

namespace engine {

InputSystem::InputSystem(World& world) : world_(world), previous_(Input::Current()) {
  Input::SetCurrent(&input_);
  input_.SetScreenSize(world.Screen().width, world.Screen().height);
  world_.Hooks().Add(*this);
}

InputSystem::~InputSystem() {
  world_.Hooks().Remove(*this);
  // Restores the earlier Input only while ours is current, so one installed later stays in place.
  if (Input::Current() == &input_) Input::SetCurrent(previous_);
}

void InputSystem::BeginFrame() {
  input_.SetScreenSize(world_.Screen().width, world_.Screen().height);
  input_.BeginFrame();
}

void InputSystem::OnEvent(const SDL_Event& event) { input_.OnEvent(event); }

}  // namespace engine
