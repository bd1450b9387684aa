/*
 * Runs house advertisements as a small state machine driven by Tick: a placement loads, becomes
 * ready, is shown, and loads again once closed. Only one show exists at a time, and while it runs
 * no placement is ready. Both endings, the full length in Tick and the player's Skip, go through
 * Close, which delivers the stored callback.
 */
#include "game/ads/house_ad_provider.h"

#include <utility>

namespace quibbo {

const char* AdResultName(AdResult result) {
  switch (result) {
    case AdResult::Failed: return "failed";
    case AdResult::Skipped: return "skipped";
    case AdResult::Finished: return "finished";
  }
  return "failed";
}

HouseAdProvider::HouseAdProvider(HouseAdTiming timing) : timing_(timing) {}

void HouseAdProvider::Initialize(const std::string& gameId) {
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  loadLeft_ = {{kInterstitial, timing_.loadSeconds}, {kRewarded, timing_.loadSeconds}};
}

bool HouseAdProvider::IsReady(const std::string& placement) const {
  auto it = loadLeft_.find(placement);
  // The time left may overshoot zero: 1.5 seconds in steps of 0.6 goes 0.9, 0.3, -0.3, hence the
  // test for zero or less.
  return initialized_ && !showing_ && it != loadLeft_.end() && it->second <= 0;
}

void HouseAdProvider::Show(const std::string& placement, OnResult onResult) {
  if (!IsReady(placement)) {
    if (onResult) onResult(AdResult::Failed);
    return;
  }
  const bool rewarded = placement == kRewarded;
  showing_ = HouseAdShow{.placement = placement,
                         .rewarded = rewarded,
                         .length = rewarded ? timing_.rewardedSeconds : timing_.interstitialSeconds,
                         .skippableAfter = timing_.skippableAfterSeconds,
                         .promotion = shows_++};
  // Stored before the hook runs, so a show ended from inside onShowStarted still reports its
  // result.
  onResult_ = std::move(onResult);
  if (onShowStarted) onShowStarted(*showing_);
}

void HouseAdProvider::Tick(float seconds) {
  // The negated test also drops NaN, which would otherwise stick in every sum it touched.
  if (!(seconds > 0)) return;
  for (auto& [placement, left] : loadLeft_) {
    if (left > 0 && !(showing_ && showing_->placement == placement)) left -= seconds;
  }
  if (!showing_) return;
  showing_->elapsed += seconds;
  if (showing_->elapsed >= showing_->length) Close(AdResult::Finished);
}

bool HouseAdProvider::Skip() {
  if (!showing_ || !showing_->CanSkip()) return false;
  Close(AdResult::Skipped);
  return true;
}

void HouseAdProvider::Close(AdResult result) {
  // Reads the placement out of the show, so it has to come before the reset.
  loadLeft_[showing_->placement] = timing_.loadSeconds;
  showing_.reset();
  // The callback may start the next show, so the state is settled before it runs.
  OnResult done = std::move(onResult_);
  // A moved-from std::function has an unspecified value. It is cleared before the call because a
  // show started by the callback stores its own callback here.
  onResult_ = nullptr;
  if (done) done(result);
}

}  // namespace quibbo
