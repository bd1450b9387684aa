/*
 * Passes the game's ad calls to a single provider shared by the whole process, the house ads until
 * SetProvider puts another in place. Init must follow such a swap if the new provider still needs
 * initialising.
 */
#include "game/services/ads_manager.h"

#include "engine/log.h"
#include "game/services/house_ad_provider.h"

namespace quibbo {
namespace {

std::unique_ptr<AdProvider>& Current() {
  static std::unique_ptr<AdProvider> provider = std::make_unique<HouseAdProvider>();
  return provider;
}

}  // namespace

const char* AdsManager::Placement(bool reward) {
  return reward ? HouseAdProvider::kRewarded : HouseAdProvider::kInterstitial;
}

void AdsManager::Init() {
  AdProvider& provider = Provider();
  if (provider.IsSupported() && !provider.IsInitialized()) provider.Initialize(gameId);
}

bool AdsManager::IsReady(bool reward) { return Provider().IsReady(Placement(reward)); }

void AdsManager::Show(bool reward, OnClose onClose) {
  Provider().Show(Placement(reward), [onClose = std::move(onClose)](AdResult result) {
    engine::LogDebug(AdResultName(result));
    // Only a finished ad reports true, so a reward must hang on this flag and not on the call
    // itself.
    if (onClose) onClose(result == AdResult::Finished);
  });
}

AdProvider& AdsManager::Provider() { return *Current(); }

void AdsManager::SetProvider(std::unique_ptr<AdProvider> provider) {
  // Null is ignored, which keeps Provider() free to dereference.
  if (provider) Current() = std::move(provider);
}

}  // namespace quibbo
