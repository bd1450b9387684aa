// The UI toolkit in a real World with a real Input: hit testing, buttons,
// pop-in and the letterbox mapping of touches.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

// A plain class instead of a gtest fixture, so a test can pick the window size and build several
// in turn, as the letterbox test does.
class UiFixture {
 public:
  explicit UiFixture(int width = 450, int height = 700) {
    world.Screen() = {nullptr, width, height};
    input.SetScreenSize(width, height);
    Input::SetCurrent(&input);
    canvas = &UiCanvas::Ensure(world);
  }
  // The global pointer refers to a member of this object, so it is cleared before that member is
  // gone.
  ~UiFixture() { Input::SetCurrent(nullptr); }

  // One frame: per-frame input reset, the given finger actions, the world's tick.
  void Frame(const std::function<void(Input&)>& fingers = {}) {
    // The reset has to come before the finger actions, or it would wipe them before the world's
    // tick could see them.
    input.BeginFrame();
    if (fingers) fingers(input);
    world.Tick(kFrame);
  }
  Vec2 ScreenOf(Vec2 design) const { return canvas->View().ToScreen(design); }
  // The press and the release get a frame each, so the button goes through its pressed state.
  void Tap(Vec2 design) {
    Frame([&](Input& in) { in.FingerDown(1, ScreenOf(design)); });
    Frame([&](Input& in) { in.FingerUp(1, ScreenOf(design)); });
  }

  template <class T>
  T& Add(const char* name, Vec2 position, Vec2 size, Object* parent = nullptr) {
    // The position is relative to the parent, or to the canvas when none is given. Each new
    // element becomes the last sibling, which puts it in front of those added before it.
    Object& o = (parent ? *parent : canvas->GetObject()).CreateChild(name);
    o.SetLocalPosition({position.x, position.y, 0});
    T& element = o.AddComponent<T>();
    element.size = size;
    return element;
  }

  World world;
  Input input;
  UiCanvas* canvas = nullptr;
};

TEST(UiHitTest, TopMostElementFirst) {
  UiFixture ui;
  auto& back = ui.Add<UiImage>("Back", {0, 0}, {400, 400});
  auto& front = ui.Add<UiImage>("Front", {100, 0}, {200, 200});
  auto& child = ui.Add<UiImage>("Child", {-120, 0}, {100, 100}, &back.GetObject());
  auto& label = ui.Add<UiText>("Label", {100, 0}, {200, 200});  // later, but catches no touches
  auto& hidden = ui.Add<UiImage>("Hidden", {0, 0}, {400, 400});
  // Hidden was added last and spans the same area as Back, so it would win nearly every case below
  // if inactive elements were still hit.
  hidden.GetObject().SetActive(false);
  ui.Frame();

  // Front spans x 0 to 200 and Child x -170 to -70, both over Back, so each wins at its own
  // centre. At (-170, 170) only Back is left, because Child ends at y 50. At x 300 there is
  // nothing.
  struct Case {
    Vec2 at;
    UiElement* expected;
  } cases[] = {{{100, 0}, &front}, {{-120, 0}, &child}, {{-170, 170}, &back}, {{300, 0}, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(ui.canvas->HitTest(c.at), c.expected) << "at " << c.at.x << ", " << c.at.y;
  }
  (void)label;

  // Moving the back panel last brings it (and its child) in front of everything.
  back.GetObject().SetAsLastSibling();
  // No frame runs after the move, so the hit test must read the sibling order as it is now.
  EXPECT_EQ(ui.canvas->HitTest({100, 0}), &back);
  EXPECT_EQ(ui.canvas->HitTest({-120, 0}), &child);
}

TEST(UiButton, ClickAndPressedStateFollowTheFinger) {
  UiFixture ui;
  // The button reaches 150 units sideways and 60 up and down, so (100, 10) is on it and (0, 300)
  // or (0, 400) is off.
  auto& button = ui.Add<UiButton>("Ok", {0, 0}, {300, 120});
  int clicks = 0;
  button.AddOnClick([&] { ++clicks; });
  ui.Frame();

  ui.Frame([&](Input& in) { in.FingerDown(1, ui.ScreenOf({0, 0})); });
  EXPECT_TRUE(button.Pressed());
  ui.Frame([&](Input& in) { in.FingerMove(1, ui.ScreenOf({0, 300})); });
  EXPECT_FALSE(button.Pressed()) << "finger slid off";
  // A frame without finger events must not bring back the pressed state from the place where the
  // touch began.
  ui.Frame();
  EXPECT_FALSE(button.Pressed()) << "still off while stationary";
  ui.Frame([&](Input& in) { in.FingerMove(1, ui.ScreenOf({100, 10})); });
  EXPECT_TRUE(button.Pressed()) << "finger came back";
  // What counts is that the finger began on the button and was lifted on it. Having left in
  // between does not spoil the click.
  ui.Frame([&](Input& in) { in.FingerUp(1, ui.ScreenOf({100, 10})); });
  EXPECT_FALSE(button.Pressed());
  EXPECT_EQ(clicks, 1);

  // Lifted off the button: no click.
  ui.Frame([&](Input& in) { in.FingerDown(2, ui.ScreenOf({0, 0})); });
  // Each gesture uses a new finger id, so nothing carries over from the one before.
  ui.Frame([&](Input& in) { in.FingerUp(2, ui.ScreenOf({0, 400})); });
  EXPECT_EQ(clicks, 1);
  // A finger that began elsewhere and slides onto the button does not press it.
  ui.Frame([&](Input& in) { in.FingerDown(3, ui.ScreenOf({0, 400})); });
  // The place where the finger went down decides which element owns the touch, so even the release
  // over the button below gives no click.
  ui.Frame([&](Input& in) { in.FingerMove(3, ui.ScreenOf({0, 0})); });
  EXPECT_FALSE(button.Pressed());
  ui.Frame([&](Input& in) { in.FingerUp(3, ui.ScreenOf({0, 0})); });
  EXPECT_EQ(clicks, 1);
  // Cancelled by the system: no click.
  ui.Frame([&](Input& in) { in.FingerDown(4, ui.ScreenOf({0, 0})); });
  // The third argument marks the touch as cancelled. The position is the same as for a valid
  // release, so only the flag prevents the click.
  ui.Frame([&](Input& in) { in.FingerUp(4, ui.ScreenOf({0, 0}), true); });
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.Pressed());
  // A tap within a single frame still clicks.
  ui.Frame([&](Input& in) {
    // Both events arrive before the button's update, so it has to notice a press that is already
    // over. The count goes from 1 to 2.
    in.FingerDown(5, ui.ScreenOf({0, 0}));
    in.FingerUp(5, ui.ScreenOf({0, 0}));
  });
  EXPECT_EQ(clicks, 2);
}

TEST(UiButton, DisabledAndCoveredButtonsDoNotClick) {
  UiFixture ui;
  auto& disabled = ui.Add<UiButton>("Disabled", {0, 300}, {300, 120});
  disabled.interactable = false;
  auto& covered = ui.Add<UiButton>("Covered", {0, -300}, {300, 120});
  // The card is added after the button, has the same centre and is larger on every side, so it
  // takes each touch meant for the button.
  ui.Add<UiImage>("Card", {0, -300}, {500, 300});
  // A label on top of a button passes the touch to it.
  auto& labelled = ui.Add<UiButton>("Labelled", {0, 0}, {300, 120});
  ui.Add<UiText>("Label", {0, 0}, {300, 120}, &labelled.GetObject()).text = "OK";
  int clicks[3] = {};
  disabled.AddOnClick([&] { ++clicks[0]; });
  covered.AddOnClick([&] { ++clicks[1]; });
  labelled.AddOnClick([&] { ++clicks[2]; });
  ui.Frame();

  // Sent frame by frame instead of through Tap, so the pressed state can be checked while the
  // finger is down.
  ui.Frame([&](Input& in) { in.FingerDown(1, ui.ScreenOf({0, 300})); });
  EXPECT_FALSE(disabled.Pressed());
  ui.Frame([&](Input& in) { in.FingerUp(1, ui.ScreenOf({0, 300})); });
  ui.Tap({0, -300});
  ui.Tap({0, 0});
  EXPECT_EQ(clicks[0], 0) << "disabled";
  EXPECT_EQ(clicks[1], 0) << "under a card";
  EXPECT_EQ(clicks[2], 1) << "under its own label";

  // The flag takes effect at the next touch, and the handler added while the button was disabled
  // is still there.
  disabled.interactable = true;
  ui.Tap({0, 300});
  EXPECT_EQ(clicks[0], 1) << "enabled again";
}

TEST(UiButton, HandlersNeverRunAgainstDestroyedObjects) {
  UiFixture ui;
  auto& button = ui.Add<UiButton>("Go", {0, 0}, {300, 120});
  Object& owner = ui.world.CreateObject("Owner");
  int ownerClicks = 0, plainClicks = 0;
  // This handler is tied to the life of owner, while the next one depends only on the button.
  button.AddOnClick(owner, [&] { ++ownerClicks; });
  button.AddOnClick([&] { ++plainClicks; });
  ui.Frame();
  ui.Tap({0, 0});
  EXPECT_EQ(ownerClicks, 1);

  owner.Destroy();
  // Only the handler bound to the destroyed owner is skipped. The other still runs, which takes
  // plainClicks to 2.
  ui.Tap({0, 0});
  EXPECT_EQ(ownerClicks, 1) << "the owner is gone";
  EXPECT_EQ(plainClicks, 2);

  // The button itself destroyed while a finger holds it: the release calls nothing.
  ui.Frame([&](Input& in) { in.FingerDown(1, ui.ScreenOf({0, 0})); });
  // The finger went down on a live button, and the release arrives after its destruction, so the
  // input side must not call through a stale pointer.
  button.GetObject().Destroy();
  ui.Frame([&](Input& in) { in.FingerUp(1, ui.ScreenOf({0, 0})); });
  ui.Frame();
  EXPECT_EQ(plainClicks, 2);

  // A handler that destroys its own button stops the remaining handlers.
  auto& once = ui.Add<UiButton>("Once", {0, 0}, {300, 120});
  int after = 0;
  // This handler runs first because it was added first. The second must then be skipped, although
  // the button was alive when the click began.
  once.AddOnClick([&] { once.GetObject().Destroy(); });
  once.AddOnClick([&] { ++after; });
  ui.Frame();
  ui.Tap({0, 0});
  EXPECT_EQ(after, 0);
}

TEST(UiElement, PopsInFromNinetyPercentWithItsChildren) {
  UiFixture ui;
  auto& panel = ui.Add<UiImage>("Panel", {0, 0}, {400, 300});
  auto& inner = ui.Add<UiImage>("Inner", {0, 0}, {100, 100}, &panel.GetObject());
  auto& still = ui.Add<UiImage>("Still", {0, 400}, {100, 100});
  // Has to be switched off before the first frame, since that is when the animation starts.
  still.popIn = false;
  ui.Frame();
  float first = panel.GetObject().LocalScale().x;
  // After one frame the scale is between the starting value and 0.97, which shows that the
  // animation has begun but is not nearly done.
  EXPECT_GE(first, UiElement::popFrom);
  EXPECT_LT(first, 0.97f);
  // Inner keeps a local scale of 1 and shrinks through its parent. Animating it as well would
  // multiply the two scales.
  EXPECT_FLOAT_EQ(inner.GetObject().LocalScale().x, 1) << "scales with its parent, not on its own";
  EXPECT_FLOAT_EQ(still.GetObject().LocalScale().x, 1);
  float previous = first;
  // Twenty frames are a third of a second, enough to finish. A scale that never drops and ends at
  // exactly 1 also rules out any overshoot.
  for (int i = 0; i < 20; ++i) {
    ui.Frame();
    float now = panel.GetObject().LocalScale().x;
    EXPECT_GE(now, previous);
    previous = now;
  }
  EXPECT_FLOAT_EQ(previous, 1);
  EXPECT_FALSE(panel.Popping());
}

TEST(UiCanvas, PrefabsAreMadeUnderTheCanvas) {
  World world;
  // The builder adds the image to the root it is given, and makes the label as a child.
  world.RegisterPrefab("Prefab/UI/PanelTest", [](Object& root) {
    root.AddComponent<UiImage>().size = {200, 100};
    root.CreateChild("Label").AddComponent<UiText>().text = "テスト";
  });
  // No canvas yet: instantiating makes one.
  Object* panel = UiCanvas::Instantiate(world, "Prefab/UI/PanelTest");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Path(), "Canvas/PanelTest");
  EXPECT_NE(panel->Root().GetComponent<UiCanvas>(), nullptr);
  // The second call must find the canvas made by the first instead of creating another.
  Object* second = UiCanvas::Instantiate(world, "Prefab/UI/PanelTest");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Parent(), panel->Parent()) << "one canvas";
  EXPECT_EQ(UiCanvas::Instantiate(world, "Prefab/UI/NoSuchPanel"), nullptr);
}

// The same design position is hit from the screen however the window is shaped;
// touches in the bars hit nothing.
TEST(UiCanvas, TouchesMapThroughTheLetterbox) {
  struct Case {
    int width, height;
    // Example for 1080 x 1920, taking the design as 900 by 1400 like Back below: the scale is
    // min(1.2, 1.37) = 1.2, the design fills 1680 pixels of height, and a bar of 120 remains above
    // and below. Pixel y 20 is inside one. For 450 x 700 the fit is exact, so the pixel lies
    // outside the window instead.
    Vec2 barPixel;  // a pixel in the bars (or just outside the design)
  } cases[] = {{1080, 1920, {540, 20}}, {1536, 2048, {20, 1024}}, {450, 700, {-5, 350}}, {900, 700, {100, 350}}};
  for (const Case& c : cases) {
    UiFixture ui(c.width, c.height);
    // Spans -450 to -350 and 600 to 700, right in a corner of the design, where an error in scale
    // or offset shows most.
    auto& corner = ui.Add<UiButton>("Corner", {-400, 650}, {100, 100});
    int clicks = 0;
    corner.AddOnClick([&] { ++clicks; });
    auto& back = ui.Add<UiImage>("Back", {0, 0}, {900, 1400});
    // Back fills the whole design but is moved behind the button, so it does not take the tap. It
    // also makes the last check strict: a null hit can only mean a point outside the design.
    back.GetObject().SetAsFirstSibling();
    ui.Frame();
    DesignView view = ui.canvas->View();
    // Going to the screen and back must return the same point, apart from float rounding.
    Vec2 design = view.ToDesign(view.ToScreen({-420, 680}));
    EXPECT_NEAR(design.x, -420, 0.01) << c.width << " x " << c.height;
    EXPECT_NEAR(design.y, 680, 0.01) << c.width << " x " << c.height;
    ui.Tap({-420, 680});
    EXPECT_EQ(clicks, 1) << c.width << " x " << c.height;
    EXPECT_EQ(ui.canvas->HitTest(view.ToDesign(c.barPixel)), nullptr) << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace engine
