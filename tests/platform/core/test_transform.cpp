/*
 * Checks how local and world poses depend on each other along the parent chain, including cached
 * poses, scaled parents and changes of parent. Euler conversion, layer limits and lookup by path
 * are covered as well. Positions are compared with a small tolerance, since rotations leave
 * rounding errors.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace bf;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformTest, WorldPoseFollowsParentsAndReparentingKeepsIt) {
  World world;
  SceneObject* parent = world.CreateObject("p");
  SceneObject* child = world.CreateObject("c", parent);
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  parent->GetTransform().SetLocalRotation(QuatFromEuler({0, 0, 90}));
  child->GetTransform().SetLocalPosition({1, 0, 0});
  // The parent's turn of 90 degrees about z carries the offset (1, 0, 0) to (0, 1, 0); adding (10,
  // 0, 0) gives (10, 1, 0).
  ExpectNear(child->GetTransform().Position(), {10, 1, 0});

  // Parent moves after the child's world pose was cached.
  parent->GetTransform().SetLocalPosition({20, 0, 0});
  ExpectNear(child->GetTransform().Position(), {20, 1, 0});

  SceneObject* other = world.CreateObject("o");
  other->GetTransform().SetLocalPosition({-5, 3, 0});
  // With true the world position stays and the local one is worked out anew: (20, 1, 0) minus (-5,
  // 3, 0) is (25, -2, 0). With false, below, the local numbers stay instead.
  child->SetParent(other, true);
  ExpectNear(child->GetTransform().Position(), {20, 1, 0});
  ExpectNear(child->GetTransform().LocalPosition(), {25, -2, 0});
  child->SetParent(parent, false);
  ExpectNear(child->GetTransform().LocalPosition(), {25, -2, 0});
  EXPECT_EQ(parent->GetChild(0), child);
  EXPECT_EQ(parent->GetChild(1), nullptr);
}

TEST(TransformTest, SetWorldPositionUnderScaledParent) {
  World world;
  SceneObject* parent = world.CreateObject("p");
  parent->GetTransform().SetLocalScale({2, 2, 2});
  parent->GetTransform().SetLocalPosition({1, 1, 1});
  SceneObject* child = world.CreateObject("c", parent);
  child->GetTransform().SetPosition({5, 5, 5});
  // Undoes the parent's offset first and its scale second: (5 - 1) / 2 = 2 on each axis.
  ExpectNear(child->GetTransform().LocalPosition(), {2, 2, 2});
  ExpectNear(child->GetTransform().Position(), {5, 5, 5});
}

TEST(TransformTest, EulerRoundTrip) {
  for (Vec3 e : {Vec3(0, 0, 0), Vec3(30, 45, 60), Vec3(-20, 170, 5), Vec3(0, -90, 0)}) {
    Vec3 back = EulerFromQuat(QuatFromEuler(e));
    Quat a = QuatFromEuler(e), b = QuatFromEuler(back);
    // Different Euler angles can describe one rotation, and q and -q are the same rotation too, so
    // the test compares the absolute dot product with 1 instead of the angles.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
  }
}

TEST(TransformTest, LayerIsClampedAndChildLookupByPath) {
  World world;
  SceneObject* a = world.CreateObject("a");
  SceneObject* b = world.CreateObject("b", a);
  SceneObject* c = world.CreateObject("c", b);
  EXPECT_EQ(a->Find("b/c"), c);
  EXPECT_EQ(a->Find("b/x"), nullptr);
  a->SetLayer(40);
  // The setter clamps 40 to the highest layer, whereas a scene file with a layer out of range is
  // refused.
  EXPECT_EQ(a->Layer(), 31);
}
