// The root of the UI: the object "Canvas" carries this behaviour, which every
// frame routes the touches to the UI elements under it. A touch goes to the
// top-most element that catches touches (the last drawn first), or to the
// nearest element above that one taking touches; the element keeps that
// finger until it lifts, told whether the finger is still over it. The canvas
// also holds the focused input field. Targets are held by weak handles, so a
// destroyed element is never called. Main thread only.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/input/touch.h"
#include "engine/lifetime.h"
#include "engine/render/letterbox.h"
#include "engine/ui/ui_element.h"
#include "engine/world.h"

namespace engine {

class UiInputField;

class UiCanvas : public Behaviour {
 public:
  static constexpr const char* rootName = "Canvas";

  // The scene's canvas: the root "Canvas", made (with this behaviour) when missing.
  static UiCanvas& Ensure(World& world);
  // Makes the prefab under "Canvas" through the world's prefab registry.
  static Object* Instantiate(World& world, std::string_view resource);

  // Active, enabled elements in draw order (back to front).
  std::vector<UiElement*> Elements() const;
  // The top-most element catching touches at `design`, or null.
  UiElement* HitTest(Vec2 design) const;
  // The element that would take a touch at `design`, or null (nothing there, or only a blocker).
  UiElement* PointerTargetAt(Vec2 design) const;
  // The letterboxed view of the current screen.
  DesignView View() const;

  void Focus(UiInputField* field);
  UiInputField* Focused() const { return focus_.Get(); }

  // Routes one frame's touches; Update does this with the current Input.
  void Route(const std::vector<Touch>& touches);

 protected:
  void Update() override;

 private:
  void Begin(const Touch& touch, const PointerEvent& e);

  std::map<std::int64_t, Weak<UiElement>> fingers_;
  Weak<UiInputField> focus_;
};

}  // namespace engine
