#include "game/scenes/scene_title_placeholder.h"

#include "engine/behaviour.h"
#include "engine/log.h"

namespace quibbo {
namespace {

class SceneTitlePlaceholder : public engine::Behaviour {
 protected:
  void Start() override { engine::LogInfo("title started"); }
};

}  // namespace

void BuildSceneTitlePlaceholder(engine::World& world) {
  world.CreateObject("SceneTitle").AddComponent<SceneTitlePlaceholder>();
}

}  // namespace quibbo
