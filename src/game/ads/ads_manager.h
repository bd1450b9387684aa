// The game's video advertisements: an interstitial (placement "video") and a
// rewarded one ("rewardedVideo", the price of a name change). A static front over
// one AdProvider, the house provider unless another is plugged in.
// Main thread only; the close callback arrives on it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ads/ad_provider.h"

namespace quibbo {

class AdsManager {
 public:
  // finished: true only when the advertisement was watched to the end.
  using OnClose = std::function<void(bool finished)>;

  AdsManager() = delete;

  // The advertising account's game identifier (a setting).
  static inline std::string gameId = "quibbo-house-0001";

  // Initialises the service once, when the device supports it. Called by the title and result scenes.
  static void Init();
  static bool IsReady(bool reward);
  // Shows the placement; when it closes, writes the result's name to the debug log and calls onClose.
  static void Show(bool reward, OnClose onClose);

  static const char* Placement(bool reward);

  static AdProvider& Provider();
  // Replaces the provider (a real network, or a fresh house provider for a test).
  static void SetProvider(std::unique_ptr<AdProvider> provider);
};

}  // namespace quibbo
