// Cards and buttons drawn by the software renderer as the game draws them: a
// rounded face on a soft shadow. The renderer leaves out the part of the
// shadow an opaque face hides and draws edges as runs of fills; these check
// the picture that results: the face solid, the shadow fading smoothly out
// from under it with no band or hole, and shadow seen through a see-through face.
#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr ColorF kPaper{1.0f, 0.973f, 0.925f, 1};
const Shadow kShadow{18, {0, -8}, {0.35f, 0.22f, 0.1f, 0.2f}};

int Brightness(Color32 c) { return c.r + c.g + c.b; }

// One frame of a world holding `card` (a UiImage or UiButton) on the paper, 450 x 700 pixels.
class CardPicture {
 public:
  template <class Card>
  Card& Add(ColorF color) {
    world_.Screen().width = 450;
    world_.Screen().height = 700;
    Object& o = UiCanvas::Ensure(world_).GetObject().CreateChild("Card");
    Card& card = o.AddComponent<Card>();
    card.popIn = false;  // at its full size in the first frame
    card.size = {400, 200};
    card.color = color;
    card.cornerRadius = 24;
    card.shadow = kShadow;
    return card;
  }

  const Image& Render() {
    RenderOptions options;
    options.software = true;
    options.background = kPaper;
    auto system = RenderSystem::Create(world_, options);
    EXPECT_TRUE(system.Ok()) << system.Message();
    world_.Tick(1.0 / 60);
    system.Value()->Render();
    auto pixels = system.Value()->GetRenderer().ReadPixels();
    EXPECT_TRUE(pixels.Ok());
    image_ = std::move(pixels).Value();
    view_ = system.Value()->GetRenderer().View();
    return image_;
  }

  // The pixel at a design position (origin at the centre, y up).
  Color32 At(Vec2 design) const {
    Vec2 s = view_.ToScreen(design);
    return image_.Get(static_cast<int>(s.x), static_cast<int>(view_.screenHeight - s.y));
  }

 private:
  World world_;
  Image image_;
  DesignView view_;
};

TEST(CardShadow, AnOpaqueCardSitsOnAShadowThatFadesOutFromUnderIt) {
  for (bool button : {false, true}) {
    SCOPED_TRACE(button ? "button" : "card");
    CardPicture picture;
    if (button) {
      picture.Add<UiButton>({1, 1, 1, 1}).lip = 0;
    } else {
      picture.Add<UiImage>({1, 1, 1, 1});
    }
    picture.Render();
    for (Vec2 inside : {Vec2{0, 0}, Vec2{-150, 80}, Vec2{190, -90}}) {
      Color32 c = picture.At(inside);
      EXPECT_EQ(Brightness(c), 3 * 255) << inside.x << ", " << inside.y;
    }
    EXPECT_LT(Brightness(picture.At({0, -104})), Brightness(picture.At({0, -150}))) << "a shadow below the card";
    EXPECT_EQ(Brightness(picture.At({0, -150})), Brightness(picture.At({0, 300}))) << "paper beyond it";
    EXPECT_LT(Brightness(picture.At({-199, 99})), 3 * 255) << "a rounded corner";
    // Out from the face downwards, rightwards and past the corner: never darker further out.
    struct Ray {
      const char* name;
      Vec2 from, step;
    };
    for (Ray ray : {Ray{"down", {0, -101}, {0, -2}}, Ray{"right", {201, 0}, {2, 0}},
                    Ray{"corner", {196, -96}, {1.5f, -1.5f}}}) {
      int previous = 0;
      for (int i = 0; i < 30; ++i) {
        Vec2 p{ray.from.x + ray.step.x * i, ray.from.y + ray.step.y * i};
        int b = Brightness(picture.At(p));
        EXPECT_GE(b, previous) << ray.name << " step " << i;
        previous = b;
      }
    }
  }
}

TEST(CardShadow, TheShadowShowsThroughASeeThroughCard) {
  CardPicture shadowed;
  shadowed.Add<UiImage>({1, 1, 1, 0.5f});
  shadowed.Render();
  CardPicture plain;
  plain.Add<UiImage>({1, 1, 1, 0.5f}).shadow.blur = 0;
  plain.Render();
  for (Vec2 inside : {Vec2{0, 0}, Vec2{-150, 80}}) {
    EXPECT_LT(Brightness(shadowed.At(inside)), Brightness(plain.At(inside)) - 6) << inside.x << ", " << inside.y;
  }
}

}  // namespace
}  // namespace engine
