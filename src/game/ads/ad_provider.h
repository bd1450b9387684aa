// The advertising service as the game sees it: supported or not, initialised with
// a game identifier, an advertisement ready per placement, and a show that ends in
// one result. The house provider implements it locally; a real network can be
// plugged in behind the same interface. Main thread only; results arrive on it.
#pragma once

#include <functional>
#include <string>

namespace quibbo {

enum class AdResult { Failed, Skipped, Finished };

// "failed", "skipped", "finished": the names the debug log shows.
const char* AdResultName(AdResult result);

class AdProvider {
 public:
  using OnResult = std::function<void(AdResult)>;

  virtual ~AdProvider() = default;
  virtual bool IsSupported() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(const std::string& gameId) = 0;
  virtual bool IsReady(const std::string& placement) const = 0;
  // Shows the placement's advertisement; `onResult` runs once, when it closes or fails.
  virtual void Show(const std::string& placement, OnResult onResult) = 0;
  // Once per frame on the main thread with the frame's real seconds: where a provider
  // keeps its own time or delivers its results.
  virtual void Advance(float /*realSeconds*/) {}
};

}  // namespace quibbo
