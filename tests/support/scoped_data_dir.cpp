// ScopedDataDir lives apart from TempDir so that a test binary using only the
// folder does not need the engine.
#include "engine/device.h"
#include "engine/prefs.h"
#include "support/temp_dir.h"

namespace quibbo::testing {

ScopedDataDir::ScopedDataDir(const std::string& dir) : previous_(engine::Device().dataDir) {
  engine::Device().dataDir = dir;
  engine::ResetDataDir();
  engine::ResetPlayerPrefs();
}

ScopedDataDir::~ScopedDataDir() {
  engine::Device().dataDir = previous_;
  engine::ResetDataDir();
  engine::ResetPlayerPrefs();
}

}  // namespace quibbo::testing
