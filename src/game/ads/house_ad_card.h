// The full-screen card of a house advertisement: shows the promoted feature, the
// countdown and, once allowed, the close button, from the provider's running show;
// removes itself when the show ends. Made from "Prefab/UI/HouseAd". Main thread only.
#pragma once

#include "engine/behaviour.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ads/house_ad_provider.h"

namespace quibbo {

class HouseAdCard : public engine::Behaviour {
 public:
  static constexpr const char* kPrefab = "Prefab/UI/HouseAd";

  // Makes the provider open this card over the scene whenever one of its shows begins.
  static void Attach(HouseAdProvider& provider);

  HouseAdProvider* provider = nullptr;
  // Set by the layout.
  engine::UiText* headline = nullptr;
  engine::UiText* body = nullptr;
  engine::UiImage* art = nullptr;
  engine::UiText* countdown = nullptr;
  engine::UiText* note = nullptr;
  engine::UiButton* closeButton = nullptr;

  void OnClose();
  // Fills the card from the show (also called every frame).
  void Refresh();

 protected:
  void Update() override { Refresh(); }
};

}  // namespace quibbo
