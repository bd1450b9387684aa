// The chat bubble over a player's slot: made from "Prefab/UI/ChatBubble" under
// "Canvas", it pops open within a few frames, stays 180 frames drifting slowly
// upward, then shrinks away and removes itself. Any number can be open at
// once. Main thread only.
#pragma once

#include <string>

#include "engine/render/vector_math.h"
#include "engine/ui/ui_text.h"
#include "game/frame/game_behaviour.h"

namespace quibbo {

class ChatBubble : public GameBehaviour {
 public:
  static constexpr const char* kPrefab = "Prefab/UI/ChatBubble";
  // Frames a bubble stays open before it closes.
  static constexpr int openFrames = 180;

  // Set by the layout: the bubble's label.
  engine::UiText* text = nullptr;
  // The size the bubble opens to (1.5 over the local player, 1 over the others).
  float scale = 1;
  // Half the bubble's width at scale 1, set by the layout: a bubble over a slot
  // at the edge is moved in so it stays on the screen.
  float halfWidth = 0;

  // The bubble with `message` at world position `p` (design units), or null
  // (with an error line) when the scene has no "Canvas" or no such prefab.
  static ChatBubble* Create(const std::string& message, engine::Vec2 p, float scale);

  // The states, one per frame each; public for the tests that step a bubble.
  void StateOpen();
  void StateClose();

 protected:
  void Start() override;
  void GameUpdate() override { stateMethod(); }
};

}  // namespace quibbo
