// The look shared by the overlay panels: the dimmed backdrop, white cards with
// 24-unit corners and a soft shadow, ink text in the four sizes, raised buttons
// in the pen palette's accents. Builders for layouts. Main thread only.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace quibbo::panel_style {

inline constexpr engine::ColorF kPaper{1.0f, 0.973f, 0.925f, 1};  // #FFF8EC
inline constexpr engine::ColorF kInk{0.227f, 0.165f, 0.102f, 1};  // #3A2A1A
inline constexpr engine::ColorF kWhite{1, 1, 1, 1};
inline constexpr engine::ColorF kOrange{1, 0.55f, 0.1f, 1};
inline constexpr engine::ColorF kBlue{0.18f, 0.55f, 0.92f, 1};
inline constexpr engine::ColorF kGreen{0.24f, 0.73f, 0.35f, 1};
inline constexpr engine::ColorF kRed{0.91f, 0.29f, 0.29f, 1};
inline constexpr engine::ColorF kMuted{0.55f, 0.48f, 0.42f, 1};

inline constexpr float kSmall = 32, kBody = 44, kHeading = 64, kHuge = 96;

engine::ColorF FromRgb(unsigned rgb);

// A full-screen dim that also blocks touches to the scene below.
engine::UiImage& Backdrop(engine::Object& root, float alpha = 0.45f);
engine::UiImage& Card(engine::Object& parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                      engine::ColorF color = kWhite);
engine::UiText& Label(engine::Object& parent, const std::string& name, engine::Vec2 box, engine::Vec2 at,
                      float size, engine::ColorF color = kInk);

struct ButtonParts {
  engine::UiButton* button;
  engine::UiText* caption;
};
ButtonParts Button(engine::Object& parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                   engine::ColorF color, const std::string& caption = "");

}  // namespace quibbo::panel_style
