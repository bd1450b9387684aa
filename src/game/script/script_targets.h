// Where a script's finger goes, found as a person would find it on screen:
// a button by its object's name or by its label, and the canvas a drag runs
// on. A target counts only when it is shown, takes taps and is the first
// thing a finger at its centre would reach (no panel over it); otherwise the
// reason says what is wrong, for the script's failure line. UI elements under
// "Canvas" and world-space sprite buttons are both found. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/render/vector_math.h"
#include "engine/world.h"

namespace quibbo::script {

// A tap's place in screen pixels (origin bottom-left, y up).
base::Result<engine::Vec2> FindTapPoint(engine::World& world, std::string_view objectName);
// The centre of a shown button whose label reads `label` exactly.
base::Result<engine::Vec2> FindTextButton(engine::World& world, std::string_view label);

// Canvas rates (0..1 from the bottom-left) to screen pixels for one canvas.
using CanvasMap = std::function<engine::Vec2(engine::Vec2 rate)>;
// The canvas object `objectName`: a drawing canvas maps rates as its drawing tool does, any
// other UI element by its rectangle. The drag's first point must reach the canvas.
base::Result<CanvasMap> FindCanvas(engine::World& world, std::string_view objectName, engine::Vec2 firstRate);

}  // namespace quibbo::script
