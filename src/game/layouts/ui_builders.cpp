/*
 * Makes the basic UI pieces that the layouts share. Place creates a positioned child; Shape and
 * Label each add one component to it, Card is a Shape with the look's colour, corner and a shadow,
 * and Button carries a Label child. The returned references are to components on the new objects,
 * so callers can go on to restyle them.
 */
#include "game/layouts/ui_builders.h"

#include "engine/object.h"
#include "engine/world.h"
#include "game/canvas/canvas_textures.h"
#include "game/layouts/look.h"

namespace quibbo::ui {
namespace {

engine::Object& Place(engine::Object& parent, std::string name, engine::Vec2 at) {
  engine::Object& o = parent.CreateChild(std::move(name));
  o.SetLocalPosition({at.x, at.y, 0});
  return o;
}

}  // namespace

engine::SpriteRenderer& Paper(engine::World& world) {
  auto& paper = world.CreateObject("Paper").AddComponent<engine::SpriteRenderer>();
  paper.size = engine::kDesignSize;
  // The grain is 450 x 700, half the 900 x 1400 design each way, so one pixel of it covers 2 x 2
  // units.
  paper.image = MakePaperGrain(450, 700, {255, 248, 236, 255});
  return paper;
}

engine::UiImage& Card(engine::Object& parent, std::string name, engine::Vec2 at, engine::Vec2 size) {
  engine::UiImage& card = Shape(parent, std::move(name), at, size, look::card, look::corner);
  card.shadow = {18, {0, -8}, look::shadow};
  return card;
}

engine::UiImage& Shape(engine::Object& parent, std::string name, engine::Vec2 at, engine::Vec2 size,
                       engine::ColorF color, float radius) {
  auto& image = Place(parent, std::move(name), at).AddComponent<engine::UiImage>();
  image.size = size;
  image.color = color;
  image.cornerRadius = radius;
  return image;
}

engine::UiText& Label(engine::Object& parent, std::string name, engine::Vec2 at, engine::Vec2 size,
                      std::string text, float fontSize, engine::ColorF color) {
  auto& label = Place(parent, std::move(name), at).AddComponent<engine::UiText>();
  label.size = size;
  label.text = std::move(text);
  label.style.size = fontSize;
  label.style.color = color;
  return label;
}

engine::UiButton& Button(engine::Object& parent, std::string name, engine::Vec2 at, engine::Vec2 size,
                         std::string label, engine::ColorF color) {
  engine::Object& o = Place(parent, std::move(name), at);
  auto& button = o.AddComponent<engine::UiButton>();
  button.size = size;
  button.color = color;
  button.shadow = {10, {0, -6}, look::shadow};
  // Callers look this child up by the name "Label" to restyle the caption, so the name must stay.
  Label(o, "Label", {0, 0}, size, std::move(label), look::body, {1, 1, 1, 1});
  return button;
}

}  // namespace quibbo::ui
