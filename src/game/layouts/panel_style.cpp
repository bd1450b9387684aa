/*
 * Builds the panels' parts by creating a named child under the given parent, adding one UI
 * component and returning it for the caller to adjust. Positions are local to that parent. Button
 * reuses Label for its caption; the other builders stand alone, and nothing is kept between calls.
 */
#include "game/layouts/panel_style.h"

namespace quibbo::panel_style {

// Takes 0xRRGGBB and ignores higher bits; alpha is always 1. For example, 0xFF8000 gives red 1,
// green 128/255 (about 0.5) and blue 0.
engine::ColorF FromRgb(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

engine::UiImage& Backdrop(engine::Object& root, float alpha) {
  auto& dim = root.CreateChild("Backdrop").AddComponent<engine::UiImage>();
  dim.size = {900, 1400};
  dim.color = engine::WithAlpha(look::ink, alpha);
  dim.popIn = false;
  return dim;
}

// Unlike the other builders here, this one leaves popIn at the component's default.
engine::UiImage& Card(engine::Object& parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                      engine::ColorF color) {
  engine::Object& object = parent.CreateChild(name);
  object.SetLocalPosition({at.x, at.y, 0});
  auto& card = object.AddComponent<engine::UiImage>();
  card.size = size;
  card.color = color;
  card.cornerRadius = 24;
  card.shadow = {.blur = 22, .offset = {0, -8}};
  return card;
}

engine::UiText& Label(engine::Object& parent, const std::string& name, engine::Vec2 box, engine::Vec2 at,
                      float size, engine::ColorF color) {
  engine::Object& object = parent.CreateChild(name);
  object.SetLocalPosition({at.x, at.y, 0});
  auto& text = object.AddComponent<engine::UiText>();
  // `box` is the area the text is laid out in; `size` below is the letter size.
  text.size = box;
  text.style.size = size;
  text.style.color = color;
  text.popIn = false;
  return text;
}

ButtonParts Button(engine::Object& parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                   engine::ColorF color, const std::string& caption) {
  engine::Object& object = parent.CreateChild(name);
  object.SetLocalPosition({at.x, at.y, 0});
  auto& button = object.AddComponent<engine::UiButton>();
  button.size = size;
  button.color = color;
  button.popIn = false;
  // The caption's box equals the button's size and is centred on it, so a resized button needs its
  // caption resized too.
  engine::UiText& text = Label(object, "Text", size, {0, 0}, look::body, look::card);
  text.text = caption;
  return {&button, &text};
}

}  // namespace quibbo::panel_style
