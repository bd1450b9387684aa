// A fresh folder per test, removed when the test passes and kept (with its path
// printed) when it fails, so a failure can be looked at.
#pragma once

#include <string>

namespace quibbo::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Points the engine's data folder and preferences at `dir` (and back on destruction).
class ScopedDataDir {
 public:
  explicit ScopedDataDir(const std::string& dir);
  ~ScopedDataDir();

 private:
  std::string previous_;
};

}  // namespace quibbo::testing
