#include "game/panels/panel_parent.h"

#include "engine/log.h"
#include "engine/world.h"

namespace quibbo {

engine::Object* FindCanvas() {
  engine::World* world = engine::World::Current();
  engine::Object* canvas = world ? world->Find("Canvas") : nullptr;
  if (!canvas) engine::LogError("canvas == null");
  return canvas;
}

engine::Object* InstantiatePanel(std::string_view prefab) {
  engine::World* world = engine::World::Current();
  if (!world) {
    engine::LogError("panel " + std::string(prefab) + " without a world");
    return nullptr;
  }
  engine::Object* canvas = FindCanvas();
  engine::Object* root = world->Instantiate(prefab, canvas);
  // Later panels lie on top: the last child of the Canvas is drawn last.
  if (root) root->SetAsLastSibling();
  return root;
}

}  // namespace quibbo
