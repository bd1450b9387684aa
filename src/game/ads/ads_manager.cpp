/*
 * Forwards the static ad calls to one provider kept in a function-local static, and ties that
 * provider to the current world's frame. Init does both the initialising and the pump
 * registration, so with the house provider nothing becomes ready before it has run. The pump looks
 * the provider up on each call, so a replacement is advanced without registering again.
 */
#include "game/ads/ads_manager.h"

#include "engine/log.h"
#include "engine/world.h"
#include "game/ads/house_ad_card.h"
#include "game/ads/house_ad_provider.h"

namespace quibbo {
namespace {

std::unique_ptr<AdProvider>& Current() {
  static std::unique_ptr<AdProvider> provider = std::make_unique<HouseAdProvider>();
  return provider;
}

struct FramePump {
  engine::World* world = nullptr;
  engine::PumpRegistry::Registration registration;
};

FramePump& Pump() {
  static FramePump pump;
  return pump;
}

}  // namespace

const char* AdsManager::Placement(bool reward) {
  return reward ? HouseAdProvider::kRewarded : HouseAdProvider::kInterstitial;
}

void AdsManager::Init() {
  AdProvider& provider = Provider();
  if (provider.IsSupported() && !provider.IsInitialized()) {
    provider.Initialize(gameId);
    // Our own advertisements show their card over the scene.
    if (auto* house = dynamic_cast<HouseAdProvider*>(&provider); house && !house->onShowStarted) {
      HouseAdCard::Attach(*house);
    }
  }
  // The provider runs once per frame in real time, so a paused game (time scale 0) still counts down its card.
  engine::World* world = engine::World::Current();
  FramePump& pump = Pump();
  // Title and result scenes both come through here. A second registration in the same world would
  // advance the provider twice a frame and halve its countdowns, so one is added only for a new
  // world or when the old registration is no longer active.
  if (world && (pump.world != world || !pump.registration.Active())) {
    pump.world = world;
    pump.registration = world->Pumps().Add("ads",
                                           [world] { Provider().Advance(world->Time().UnscaledDeltaTime()); });
  }
}

bool AdsManager::IsReady(bool reward) { return Provider().IsReady(Placement(reward)); }

void AdsManager::Show(bool reward, OnClose onClose) {
  // Skipped and Failed both reach the caller as false. The house provider reports Failed before
  // its Show returns, so onClose can run inside this call.
  Provider().Show(Placement(reward), [onClose = std::move(onClose)](AdResult result) {
    engine::LogDebug(AdResultName(result));
    if (onClose) onClose(result == AdResult::Finished);
  });
}

AdProvider& AdsManager::Provider() { return *Current(); }

void AdsManager::SetProvider(std::unique_ptr<AdProvider> provider) {
  // Null is ignored, which keeps the dereference in Provider() valid.
  if (provider) Current() = std::move(provider);
}

}  // namespace quibbo
