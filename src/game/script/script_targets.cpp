/*
 * Works out where on the screen a finger must go to reach an object, or says why it cannot.
 * FindTapPoint and FindTextButton walk the object tree for shown candidates, and FirstReachable
 * tries them in tree order through TapPointOf, which treats UI elements and sprite buttons
 * differently. FindCanvas instead returns a function that maps canvas rates to screen points. UI
 * hit tests use design coordinates, while the points handed back are in screen coordinates.
 */
#include "game/script/script_targets.h"

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_text.h"
#include "game/canvas/camera_util.h"
#include "game/canvas/drawing_canvas_view.h"
#include "game/canvas/ui_touch.h"
#include "game/widgets/ui_sprite_button.h"

namespace quibbo::script {
namespace {

using base::Result;
using engine::Object;
using engine::Vec2;

// An inactive or destroyed object ends the walk for its whole subtree, so children hidden by a
// parent are not found. Parents come before their children in `out`.
void CollectNamed(Object& object, std::string_view name, std::vector<Object*>& out) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  if (object.Name() == name) out.push_back(&object);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectNamed(object.Child(i), name, out);
}

// Shown objects of that name, in tree order.
std::vector<Object*> Named(engine::World& world, std::string_view name) {
  std::vector<Object*> out;
  for (Object* root : world.Roots()) CollectNamed(*root, name, out);
  return out;
}

engine::UiCanvas* SceneCanvas(engine::World& world) {
  for (Object* root : world.Roots()) {
    if (root->Name() == engine::UiCanvas::rootName && !root->IsDestroyed() && root->ActiveSelf()) {
      return root->GetComponent<engine::UiCanvas>();
    }
  }
  return nullptr;
}

engine::UiElement* PointerElement(Object& object) {
  if (auto* button = object.GetComponent<engine::UiButton>()) return button;
  for (engine::UiElement* e : object.GetComponents<engine::UiElement>()) {
    if (e->HandlesPointer()) return e;
  }
  return nullptr;
}

bool OnScreen(const engine::World& world, Vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x <= world.Screen().width && p.y <= world.Screen().height;
}

// Why a finger at `design` would not reach `element` (empty when it would).
std::string Blocker(const engine::UiCanvas& canvas, const engine::UiElement& element, Vec2 design) {
  const engine::UiElement* reached = canvas.PointerTargetAt(design);
  if (reached == &element) return "";
  // A panel that takes no taps still stops the finger.
  const engine::UiElement* hit = reached ? reached : canvas.HitTest(design);
  return hit ? "covered by " + hit->GetObject().Path() : "not reached by a finger at its centre";
}

Result<Vec2> UiTapPoint(engine::World& world, Object& object, engine::UiElement& element) {
  engine::UiCanvas* canvas = SceneCanvas(world);
  if (!canvas || !element.GetObject().GetComponentInParent<engine::UiCanvas>()) {
    return Result<Vec2>(base::Fail(object.Path() + " is not under the scene's Canvas"));
  }
  if (element.EffectiveAlpha() < 0.01f) return Result<Vec2>(base::Fail(object.Path() + " is transparent"));
  engine::RectF r = element.WorldRect();
  // Design coordinates, as Blocker needs: x 100 and width 40 give 120. ToScreen follows once the
  // hit test has passed.
  Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  if (std::string why = Blocker(*canvas, element, centre); !why.empty()) {
    return Result<Vec2>(base::Fail(object.Path() + " is " + why));
  }
  if (auto* button = dynamic_cast<engine::UiButton*>(&element); button && !button->interactable) {
    return Result<Vec2>(base::Fail(object.Path() + " is not interactable"));
  }
  Vec2 screen = canvas->View().ToScreen(centre);
  if (!OnScreen(world, screen)) return Result<Vec2>(base::Fail(object.Path() + " is off the screen"));
  return Result<Vec2>(screen);
}

Result<Vec2> SpriteTapPoint(engine::World& world, Object& object, UISpriteButton& sprite) {
  const auto& area = sprite.area();
  if (!area || !CameraUtil::main || !UITouch::I)
    return Result<Vec2>(base::Fail(object.Path() + " has no touch area"));
  const FittedCamera& camera = *CameraUtil::main;
  // The area's centre is held relative to the camera, so the camera's position is added to get a
  // world point: centre 2 with the camera at 5 gives 7. EvaluateTouch below takes the centre
  // without that shift.
  Vec2 screen = camera.WorldToScreen({area->center.x + camera.position.x, area->center.y + camera.position.y, 0});
  // The touch service gives a touch to the first area of its list that holds it.
  for (const auto& other : UITouch::I->areaList()) {
    // Areas after this one in the list cannot take the touch from it, so the search stops here.
    if (other == area) break;
    if (other->EvaluateTouch(area->center))
      return Result<Vec2>(base::Fail(object.Path() + " is under another touch area"));
  }
  if (!OnScreen(world, screen)) return Result<Vec2>(base::Fail(object.Path() + " is off the screen"));
  return Result<Vec2>(screen);
}

Result<Vec2> TapPointOf(engine::World& world, Object& object) {
  if (engine::UiElement* element = PointerElement(object)) return UiTapPoint(world, object, *element);
  if (auto* sprite = object.GetComponent<UISpriteButton>(); sprite && sprite->Enabled()) {
    return SpriteTapPoint(world, object, *sprite);
  }
  return Result<Vec2>(base::Fail(object.Path() + " takes no taps"));
}

// The first candidate a finger can reach, else the first candidate's reason.
Result<Vec2> FirstReachable(engine::World& world, const std::vector<Object*>& candidates, const std::string& none) {
  // With two objects of one name, the first covered and the second free, the second's point is
  // returned; `none` serves when there are no candidates at all.
  std::string firstWhy;
  for (Object* o : candidates) {
    Result<Vec2> point = TapPointOf(world, *o);
    if (point) return point;
    if (firstWhy.empty()) firstWhy = point.Message();
  }
  return Result<Vec2>(base::Fail(candidates.empty() ? none : firstWhy));
}

// The text must equal the label in full, and may sit on the object itself or at any depth below
// it. A disabled text does not count, but its children are still searched.
bool HasLabel(Object& object, std::string_view label) {
  if (!object.ActiveSelf()) return false;
  if (auto* text = object.GetComponent<engine::UiText>(); text && text->Enabled() && text->text == label)
    return true;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (HasLabel(object.Child(i), label)) return true;
  }
  return false;
}

// The walk goes on below a match, so with one button nested in another and the label in the inner
// one, both are added, outer first.
void CollectLabelled(Object& object, std::string_view label, std::vector<Object*>& out) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  if (object.GetComponent<engine::UiButton>() && HasLabel(object, label)) out.push_back(&object);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectLabelled(object.Child(i), label, out);
}

}  // namespace

Result<Vec2> FindTapPoint(engine::World& world, std::string_view objectName) {
  return FirstReachable(world, Named(world, objectName), "no shown object named " + std::string(objectName));
}

Result<Vec2> FindTextButton(engine::World& world, std::string_view label) {
  std::vector<Object*> buttons;
  for (Object* root : world.Roots()) CollectLabelled(*root, label, buttons);
  return FirstReachable(world, buttons, "no shown button labelled " + std::string(label));
}

Result<CanvasMap> FindCanvas(engine::World& world, std::string_view objectName, Vec2 firstRate) {
  using R = Result<CanvasMap>;
  std::vector<Object*> found = Named(world, objectName);
  if (found.empty()) return R(base::Fail("no shown object named " + std::string(objectName)));
  // The first match is the one used; unlike in FindTapPoint, later objects of the same name are
  // not tried.
  Object& object = *found.front();
  // A drawing canvas may read the finger itself rather than take it from the UI; it counts all the same.
  std::vector<engine::UiElement*> elements = object.GetComponents<engine::UiElement>();
  engine::UiElement* element = elements.empty() ? nullptr : elements.front();
  engine::UiCanvas* canvas = SceneCanvas(world);
  if (!element || !canvas) return R(base::Fail(object.Path() + " is no canvas on the scene's Canvas"));
  CanvasMap map;
  if (auto* view = dynamic_cast<DrawingCanvasView*>(element)) {
    // The map may outlive the view, so it holds a weak handle. When the view is gone it returns a
    // default-built Vec2 in place of a point.
    engine::Weak<DrawingCanvasView> weakView(view);
    map = [weakView](Vec2 rate) {
      Vec2 screen;
      if (DrawingCanvasView* v = weakView.Get()) v->Tool().ConvertCanvasRatetoScreenP(rate, screen);
      return screen;
    };
  } else {
    // The rect and the view are taken now, so this map does not follow a later move. With x 100
    // and width 400, rate 0.25 gives 200 in design coordinates.
    engine::RectF r = element->WorldRect();
    engine::DesignView design = canvas->View();
    map = [r, design](Vec2 rate) { return design.ToScreen({r.x + rate.x * r.w, r.y + rate.y * r.h}); };
  }
  // Whatever lies over the canvas (a message, a veil) catches the finger first.
  Vec2 first = canvas->View().ToDesign(map(firstRate));
  const engine::UiElement* hit = canvas->HitTest(first);
  bool onCanvas = false;
  // Climbs from the element that was hit through its parents, so a hit on a child of the canvas
  // counts as the canvas.
  for (const Object* o = hit ? &hit->GetObject() : nullptr; o && !onCanvas; o = o->Parent())
    onCanvas = o == &object;
  if (!onCanvas) {
    return R(
        base::Fail(object.Path() + " is " + (hit ? "covered by " + hit->GetObject().Path() : "not reached there")));
  }
  return R(std::move(map));
}

}  // namespace quibbo::script
