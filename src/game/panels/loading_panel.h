// The blocking overlay with a turning symbol shown while the game waits. Made from
// "Prefab/UI/PanelLoading" under the scene's "Canvas"; the caller removes its
// object when the wait is over (a scene change removes it too). Main thread only.
#pragma once

#include "engine/behaviour.h"

namespace quibbo {

class LoadingPanel : public engine::Behaviour {
 public:
  static constexpr const char* kPrefab = "Prefab/UI/PanelLoading";

  // The new overlay; without a "Canvas" it logs "canvas == null" and is made without a parent.
  static LoadingPanel* Create();
};

}  // namespace quibbo
