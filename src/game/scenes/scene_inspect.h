// "SceneInspect": the moderation walk. Fetches up to 200 doodles nobody has
// judged ("inspect" 0), most popular first, replays each at once on the
// canvas with its title, author and rates, and stores the inspector's
// verdict (reject, accept, like, like strongly) with its counts; skip goes on
// without one. Doodles too short to replay are passed over and, once a day
// old, deleted (a moderator's right on the server). Share exports the shown
// drawing. After the last doodle, back to the title. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/world.h"
#include "game/backend/nc_extension.h"
#include "game/layouts/inspect_layout.h"

namespace quibbo {

class DrawTracer;

class SceneInspect : public engine::Behaviour {
 public:
  static constexpr const char* kSceneName = "SceneInspect";
  static constexpr int kPageSize = 200;
  static constexpr std::int64_t kAbandonedMillis = 24LL * 60 * 60 * 1000;

  // Milliseconds since the epoch, UTC; a test may set another clock.
  static inline std::function<std::int64_t()> clock;

  explicit SceneInspect(InspectParts parts) : parts_(parts) {}

  static SceneInspect* I() { return instance_; }

  void OnKick(int reason);
  void OnLike(int level);
  void OnSkip();
  void OnSNS();
  void OnQuit();

  const std::vector<NcObject>& doodleList() const { return doodleList_; }
  int index() const { return index_; }
  const NcObject& doodle() const { return doodle_; }
  bool fetched() const { return fetched_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void WireButtons();
  void Fetch();
  void SetupDoodle();
  bool ShowDoodle();
  void PassOver();
  void SaveAndNext();
  static std::int64_t Now();

  static inline SceneInspect* instance_ = nullptr;

  InspectParts parts_;
  DrawTracer* tracer_ = nullptr;
  std::vector<NcObject> doodleList_;
  int index_ = 0;
  NcObject doodle_;
  NcObject artist_;
  bool fetched_ = false;
};

// Builds "SceneInspect" into `world` (register it as the scene's builder).
void BuildSceneInspect(engine::World& world);

}  // namespace quibbo
