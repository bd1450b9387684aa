/*
 * Runs a chat bubble from creation to removal: Create places it, Start sets its scale to zero, and
 * GameUpdate steps StateOpen, then StateClose, which destroys the object.
 */
#include "game/match/chat_bubble.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

namespace quibbo {

ChatBubble* ChatBubble::Create(const std::string& message, engine::Vec2 p, float scale) {
  engine::World* world = engine::World::Current();
  engine::Object* canvas = world ? world->Find("Canvas") : nullptr;
  if (!canvas) {
    engine::LogError("chat bubble: the scene has no Canvas");
    return nullptr;
  }
  engine::Object* object = world->Instantiate(kPrefab, canvas);
  ChatBubble* bubble = object ? object->GetComponent<ChatBubble>() : nullptr;
  if (!bubble) return nullptr;
  // Of the 450 half width, 12 is kept as a margin: with halfWidth 100 and scale 1.5, x stays
  // within 288 of the centre. A bubble too wide for that is centred.
  float room = 450 - 12 - bubble->halfWidth * scale;
  object->SetPosition({std::clamp(p.x, -std::max(room, 0.0f), std::max(room, 0.0f)), p.y, 0});
  if (bubble->text) bubble->text->text = message;
  bubble->scale = scale;
  return bubble;
}

void ChatBubble::Start() {
  engine::Object& o = GetObject();
  o.SetLocalScale({0, 0, 1});
  stateMethod = State(&ChatBubble::StateOpen);
}

// The bubble opens to its own scale, so the local player's bubbles stand out.
void ChatBubble::StateOpen() {
  engine::Object& o = GetObject();
  engine::Vec3 s = o.LocalScale();
  s.x += (scale - s.x) * 0.25f;
  s.y += (scale - s.y) * 0.5f;
  o.SetLocalScale(s);
  engine::Vec3 p = o.Position();
  p.y += 0.1f;
  o.SetPosition(p);
  if (++step >= openFrames) stateMethod = State(&ChatBubble::StateClose);
}

void ChatBubble::StateClose() {
  engine::Object& o = GetObject();
  engine::Vec3 s = o.LocalScale();
  s.x += (0 - s.x) * 0.125f;
  s.y += (0 - s.y) * 0.5f;
  o.SetLocalScale(s);
  // Width shrinks by an eighth a frame, slower than height, so it decides the end: from 1 it takes
  // 35 frames.
  if (s.x <= 0.01f) o.Destroy();
}

}  // namespace quibbo
