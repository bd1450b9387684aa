/*
 * Opens a card when a house show begins and redraws it each frame from the provider's running
 * show. The card keeps no time or result of its own: closing goes through the provider's Skip, and
 * an empty Showing() is what makes the card destroy itself.
 */
#include "game/ads/house_ad_card.h"

#include <cmath>

#include "engine/ui/ui_canvas.h"
#include "engine/world.h"
#include "game/ads/house_ad_promotions.h"

namespace quibbo {
namespace {

// Splits 0xRRGGBB into opaque channels: 0xFF8A1E gives 255, 138, 30, so about 1.0, 0.54, 0.12.
engine::ColorF Accent(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

}  // namespace

void HouseAdCard::Attach(HouseAdProvider& provider) {
  provider.onShowStarted = [&provider](const HouseAdShow&) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    engine::Object* made = engine::UiCanvas::Instantiate(*world, kPrefab);
    HouseAdCard* card = made ? made->GetComponent<HouseAdCard>() : nullptr;
    if (!card) return;
    // Must be set before Refresh, which takes a card without a provider for one whose show has
    // ended and destroys it.
    card->provider = &provider;
    card->Refresh();
  };
}

void HouseAdCard::Refresh() {
  const HouseAdShow* show = provider && provider->Showing() ? &*provider->Showing() : nullptr;
  if (!show) {
    GetObject().Destroy();  // the show ended (watched to the end, or closed)
    return;
  }
  const HousePromotion& promotion = PromotionFor(show->promotion);
  if (headline) headline->text = promotion.headline;
  if (body) body->text = promotion.body;
  if (art) art->color = Accent(promotion.accent);
  // Rounded up, so 7.9 seconds left reads 8 and the count shows 1 until the show ends.
  if (countdown)
    countdown->text = "あと " + std::to_string(static_cast<int>(std::ceil(show->SecondsLeft()))) + " 秒";
  if (note) note->text = show->rewarded ? "さいごまで見るとごほうび！" : "";
  if (closeButton) closeButton->GetObject().SetActive(show->CanSkip());
}

// A refused Skip leaves the show running and Refresh merely redraws it; an accepted one has
// already cleared the show, so the card goes without waiting for the next Update.
void HouseAdCard::OnClose() {
  if (provider) provider->Skip();
  Refresh();
}

}  // namespace quibbo
