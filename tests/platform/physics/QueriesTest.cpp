/*
 * Casts rays at a row of static boxes, one per layer, and checks which object is hit, how far
 * away, and with what body. The fixture leaves transform syncing off, so a ray sees objects where
 * the last step left them. For that reason SetUp ends with a step, and tests that move or add
 * objects step again unless the lack of a sync is the point.
 */
#include "PhysicsFixture.h"

using namespace bf;
using bf::test::PhysicsFixture;

namespace {

class QueriesTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    // Unit boxes along +x at 2, 4, 6, 8 on layers 0, 8, 9, 10.
    const int layers[] = {0, 8, 9, 10};
    for (int i = 0; i < 4; ++i)
      boxes.push_back(MakeBox("Box" + std::to_string(layers[i]), {2.0f + 2.0f * i, 0, 0}, {1, 1, 1}, 0.0f, layers[i]));
    // Without this step the rays would not see the boxes at their places.
    Step();
  }
  std::vector<SceneObject*> boxes;
};

TEST_F(QueriesTest, RaycastReportsTheFirstHitOnTheMaskedLayers) {
  struct Case {
    // One bit per layer: 512 is 1 << 9 and so selects only the box at x = 6, whose near face is at
    // 5.5. A maximum of 5 therefore misses it.
    int mask;
    float maxDistance;
    const char* expected;  // nullptr: no hit
    float distance;
  } cases[] = {
      {Physics::kAllLayers, 100, "Box0", 1.5f}, {512, 100, "Box9", 5.5f},        {1 << 10, 100, "Box10", 7.5f},
      {(1 << 9) | (1 << 10), 100, "Box9", 5.5f}, {1 << 3, 100, nullptr, 0},      {512, 5.0f, nullptr, 0},
      {1 << 8, 100000, "Box8", 3.5f},
  };
  for (const Case& c : cases) {
    // New for each case, so a null collider after a miss cannot be confused with an earlier hit.
    RaycastHit hit;
    // The direction has length 3, yet distances stay in world units: the first box is reported at
    // 1.5, not 0.5.
    const bool got = Physics::Raycast({0, 0, 0}, {3, 0, 0}, c.maxDistance, c.mask, hit);  // direction need not be unit
    if (!c.expected) {
      EXPECT_FALSE(got) << c.mask;
      EXPECT_EQ(hit.collider, nullptr);
      continue;
    }
    ASSERT_TRUE(got) << c.mask;
    EXPECT_EQ(hit.gameObject->Name(), c.expected) << c.mask;
    EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.mask;
    // The ray starts at the origin and runs along x, so the hit's x equals its distance.
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  }
}

TEST_F(QueriesTest, RaycastNamesTheBodyOfAChildCollider) {
  SceneObject* body = world.CreateObject("Balloon");
  body->GetTransform().SetPosition({0, 5, 0});
  auto* rb = body->AddComponent<Rigidbody>();
  // Kinematic, so that the step below does not let it fall out of the ray's path.
  rb->isKinematic = true;
  SceneObject* skin = world.CreateObject("Skin", body);
  skin->SetLayer(9);
  skin->GetTransform().SetLocalPosition({0, 1, 0});
  skin->AddComponent<SphereCollider>()->radius = 0.5f;
  Step();
  RaycastHit hit;
  // The sphere's centre is at y = 5 + 1 = 6 and z = 0, so the ray from z = -10 meets its surface
  // after 10 - 0.5 = 9.5.
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 6, -10}, {0, 0, 1}}, hit, 100.0f, 512));
  EXPECT_EQ(hit.gameObject, skin);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(QueriesTest, TransformSyncBeforeQueriesFollowsTheSetting) {
  boxes[2]->GetTransform().SetPosition({6, 10, 0});  // the layer-9 box moves up, no step yet
  RaycastHit hit;
  Physics::autoSyncTransforms = false;
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {1, 0, 0}, 100, 512, hit));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, 512, hit));  // still where the last step saw it
  Physics::autoSyncTransforms = true;
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {1, 0, 0}, 100, 512, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, 512, hit));
  Physics::autoSyncTransforms = false;
  boxes[2]->GetTransform().SetPosition({6, 20, 0});
  Step();  // a step always syncs
  EXPECT_TRUE(Physics::Raycast({0, 20, 0}, {1, 0, 0}, 100, 512, hit));
}

TEST_F(QueriesTest, TriggersAndSwitchedOffCollidersInQueries) {
  boxes[0]->GetComponent<BoxCollider>()->isTrigger = true;
  Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject, boxes[0]);
  Physics::queriesHitTriggers = false;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject, boxes[1]);
  Physics::queriesHitTriggers = true;
  // No step follows these two changes: switching off must take effect for queries at once, even
  // with syncing off.
  boxes[1]->GetComponent<BoxCollider>()->SetEnabled(false);
  boxes[0]->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.gameObject, boxes[2]);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, Physics::kAllLayers, hit));  // no direction
}

}  // namespace
