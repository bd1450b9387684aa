// The object tree: transforms through parents, re-parenting, sibling order, find.
#include <gtest/gtest.h>

#include "engine/world.h"

namespace engine {
namespace {

// The tolerance is absolute and per axis, because values that pass through a rotation seldom come
// out exact. EXPECT is used instead of ASSERT so one call reports each axis that is off.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

TEST(ObjectTransform, WorldPositionComposesScaleRotationAndOffset) {
  World world;
  Object& parent = world.CreateObject("parent");
  parent.SetLocalPosition({100, 50, 0});
  parent.SetLocalScale({2, 3, 1});
  parent.SetLocalRotationZ(90);
  Object& child = parent.CreateChild("child");
  child.SetLocalPosition({10, 0, 5});
  // (10, 0) scaled by 2 -> (20, 0), rotated 90 degrees -> (0, 20), moved -> (100, 70).
  ExpectNear(child.Position(), {100, 70, 5}, "child world position");
  EXPECT_FLOAT_EQ(child.RotationZ(), 90);
  // The child's own scale was never set, so the lossy scale here is purely the parent's.
  ExpectNear(child.LossyScale(), {2, 3, 1}, "lossy scale");

  // The target is (0, 30) away from the parent. Turned back by 90 degrees that is (30, 0), and
  // divided by the x scale of 2 it gives (15, 0).
  child.SetPosition({100, 50 + 30, 0});
  ExpectNear(child.LocalPosition(), {15, 0, 0}, "SetPosition inverts the parent (x scaled by 2)");
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3}, "round trip");
}

TEST(ObjectTransform, SetParentKeepsWorldOrLocalPosition) {
  World world;
  Object& a = world.CreateObject("a");
  a.SetLocalPosition({10, 20, 0});
  Object& b = world.CreateObject("b");
  b.SetLocalPosition({-5, 5, 0});
  b.SetLocalScale({2, 2, 1});
  Object& item = a.CreateChild("item");
  item.SetLocalPosition({1, 1, 0});

  // The item stands at (11, 21) under a. To stay there under b it needs the local position ((11 +
  // 5) / 2, (21 - 5) / 2) = (8, 8), and half its size to cancel b's scale of 2.
  ASSERT_TRUE(item.SetParent(&b));
  ExpectNear(item.Position(), {11, 21, 0}, "world position kept");
  ExpectNear(item.LossyScale(), {1, 1, 1}, "world scale kept");
  // Without keepWorldPosition the (8, 8) worked out under b is carried over unchanged, so in the
  // world the item jumps to (18, 28).
  ASSERT_TRUE(item.SetParent(&a, /*keepWorldPosition=*/false));
  ExpectNear(item.LocalPosition(), {8, 8, 0}, "local position kept");
  EXPECT_EQ(item.Parent(), &a);
  // Re-parenting must also take the item out of the old parent's list, or b would still count it.
  EXPECT_EQ(b.ChildCount(), 0u);
}

TEST(ObjectTree, RefusesCyclesAndKeepsSiblingOrder) {
  World world;
  Object& root = world.CreateObject("root");
  Object& child = root.CreateChild("child");
  Object& grandchild = child.CreateChild("grandchild");
  // Either link would close a loop that a walk towards the root could never leave. A refused call
  // has to leave the old parent as it was.
  EXPECT_FALSE(root.SetParent(&grandchild));
  EXPECT_FALSE(root.SetParent(&root));
  EXPECT_EQ(root.Parent(), nullptr);

  Object& second = root.CreateChild("second");
  Object& third = root.CreateChild("third");
  third.SetAsFirstSibling();
  EXPECT_EQ(root.Children(), (std::vector<Object*>{&third, &child, &second}));
  // An index past the end is clamped to the last place.
  third.SetSiblingIndex(99);
  EXPECT_EQ(root.Children(), (std::vector<Object*>{&child, &second, &third}));
  EXPECT_EQ(grandchild.Path(), "root/child/grandchild");
}

TEST(ObjectTree, FindByNameAndPath) {
  World world;
  Object& canvas = world.CreateObject("Canvas");
  Object& panel = canvas.CreateChild("Panel");
  Object& button = panel.CreateChild("Button");
  Object& hidden = canvas.CreateChild("Hidden");
  hidden.SetActive(false);
  Object& inside = hidden.CreateChild("Inside");

  // A bare name is found at any depth, while a path starts at a root object, with or without a
  // leading slash. Inside is active itself but still not found, since its parent Hidden is not.
  struct Case {
    const char* query;
    Object* expected;
  } cases[] = {
      {"Button", &button},
      {"Canvas/Panel/Button", &button},
      {"/Canvas/Panel", &panel},
      {"Canvas", &canvas},
      {"Hidden", nullptr},
      {"Inside", nullptr},
      {"Canvas/Hidden/Inside", nullptr},
      {"Canvas/Nope", nullptr},
      {"Nope", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(world.Find(c.query), c.expected) << c.query;
  EXPECT_EQ(canvas.Find("Hidden/Inside"), &inside) << "relative find sees inactive objects";
  // The empty segment between two slashes is skipped, but an empty query finds nothing rather than
  // the canvas itself.
  EXPECT_EQ(canvas.Find("Panel//Button"), &button);
  EXPECT_EQ(canvas.Find(""), nullptr);
}

struct Tag : Component {};
struct OtherTag : Component {};

TEST(ObjectComponents, LookupUpAndDownTheTree) {
  World world;
  Object& root = world.CreateObject("root");
  auto& rootTag = root.AddComponent<Tag>();
  Object& leaf = root.CreateChild("mid").CreateChild("leaf");
  auto& leafOther = leaf.AddComponent<OtherTag>();
  // The plain lookup stops at the leaf itself. The two below walk past "mid", which carries no
  // component.
  EXPECT_EQ(leaf.GetComponent<Tag>(), nullptr);
  EXPECT_EQ(leaf.GetComponentInParent<Tag>(), &rootTag);
  EXPECT_EQ(root.GetComponentInChildren<OtherTag>(), &leafOther);
  EXPECT_EQ(&leafOther.GetObject(), &leaf);
  EXPECT_EQ(&leafOther.GetWorld(), &world);
}

}  // namespace
}  // namespace engine
