// Our own advertisements, for a desktop with no ad network: each placement "loads"
// for a short time after initialising and after every show; a show runs a card
// promoting the game's features with a countdown. An interstitial can be skipped
// after a few seconds ("skipped") or watched to the end ("finished"); a rewarded
// one counts only when watched to the end. Time advances through Tick (real
// seconds, not the game's time scale); the card reads Showing() and calls Skip().
// Main thread only.
#pragma once

#include <map>
#include <optional>

#include "game/ads/ad_provider.h"

namespace quibbo {

struct HouseAdTiming {
  float loadSeconds = 1.5f;         // from Initialize or the end of a show until ready
  float interstitialSeconds = 8;    // "video"
  float rewardedSeconds = 15;       // "rewardedVideo"
  float skippableAfterSeconds = 3;  // the close button appears
};

// What the card shows while an advertisement runs.
struct HouseAdShow {
  std::string placement;
  bool rewarded = false;
  float elapsed = 0;
  float length = 0;
  float skippableAfter = 0;
  int promotion = 0;  // which of the game's features the card promotes

  float SecondsLeft() const { return length > elapsed ? length - elapsed : 0; }
  bool CanSkip() const { return elapsed >= skippableAfter; }
};

class HouseAdProvider : public AdProvider {
 public:
  static constexpr const char* kInterstitial = "video";
  static constexpr const char* kRewarded = "rewardedVideo";

  explicit HouseAdProvider(HouseAdTiming timing = {});

  bool IsSupported() const override { return true; }
  bool IsInitialized() const override { return initialized_; }
  void Initialize(const std::string& gameId) override;
  bool IsReady(const std::string& placement) const override;
  // Not ready, unknown, or another show running: fails at once and shows nothing.
  void Show(const std::string& placement, OnResult onResult) override;

  // Advances loading and the running show by `seconds`; a show that reaches its end finishes.
  void Tick(float seconds);
  void Advance(float realSeconds) override { Tick(realSeconds); }
  // The player closes the card: "skipped" once it may be skipped; refused (false) before that.
  bool Skip();

  const std::optional<HouseAdShow>& Showing() const { return showing_; }
  const std::string& GameId() const { return gameId_; }
  const HouseAdTiming& Timing() const { return timing_; }

  // Called when a show begins, so the game can open the card over the scene.
  std::function<void(const HouseAdShow&)> onShowStarted;

 private:
  void Close(AdResult result);

  HouseAdTiming timing_;
  bool initialized_ = false;
  std::string gameId_;
  std::map<std::string, float> loadLeft_;  // by placement; ready at 0
  std::optional<HouseAdShow> showing_;
  OnResult onResult_;
  int shows_ = 0;
};

}  // namespace quibbo
