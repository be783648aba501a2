#include <cmath>

#include "PhysicsFixture.h"

using namespace bf;
using bf::test::PhysicsFixture;

namespace {

class SpringJointTest : public PhysicsFixture {
 protected:
  // A body on a spring to a fixed point of the world above it.
  SpringJoint* Hang(const Vec3& anchorPoint, const Vec3& bodyPos, float mass, float spring, float damper, float minD,
                    float maxD) {
    SceneObject* o = MakeSphere("Weight", bodyPos, 0.2f, mass);
    auto* j = o->AddComponent<SpringJoint>();
    j->autoConfigureConnectedAnchor = false;
    j->connectedAnchor = anchorPoint;
    j->spring = spring;
    j->damper = damper;
    j->minDistance = minD;
    j->maxDistance = maxD;
    return j;
  }
};

TEST_F(SpringJointTest, HangingBodySettlesAtWeightOverSpringPastTheBound) {
  struct Case {
    float mass, spring, damper, seconds;
  } cases[] = {
      {0.5f, 10000, 50, 5}, {2, 1000, 100, 5}, {10, 10000, 9000, 10}, {10, 100, 10, 20}, {1, 10000, 0, 10},
  };
  for (const Case& c : cases) {
    const float maxD = 2.0f;
    SpringJoint* j = Hang({0, 10, 0}, {0, 10 - maxD, 0}, c.mass, c.spring, c.damper, 0.0f, maxD);
    SimulateFor(c.seconds);
    const float sag = c.mass * 9.81f / c.spring;
    EXPECT_NEAR(j->CurrentDistance() - maxD, sag, 0.05f * sag)
        << "mass " << c.mass << " spring " << c.spring << " damper " << c.damper;
    world.DestroyImmediate(j->Owner());
  }
}

TEST_F(SpringJointTest, NoForceInsideTheRange) {
  physics->SetGravity({0, 0, 0});
  SpringJoint* j = Hang({0, 0, 0}, {1.5f, 0, 0}, 1.0f, 10000, 500, 1.0f, 3.0f);
  auto* rb = j->Owner()->GetComponent<Rigidbody>();
  Step();
  rb->SetVelocity({0.5f, 0.3f, 0});
  for (int i = 0; i < 100; ++i) {  // 2 s: reaches a distance of about 2.5
    Step();
    ASSERT_FLOAT_EQ(rb->Velocity().x, 0.5f) << "step " << i;
    ASSERT_FLOAT_EQ(rb->Velocity().y, 0.3f) << "step " << i;
  }
  EXPECT_LT(j->CurrentDistance(), 3.0f);
}

TEST_F(SpringJointTest, PullsOnlyBeyondMaximumAndPushesOnlyBelowMinimum) {
  physics->SetGravity({0, 0, 0});
  // Starts inside the minimum: pushed out, then coasts through the range without being pulled back.
  const float k = 10.0f;
  SpringJoint* j = Hang({0, 0, 0}, {0.5f, 0, 0}, 1.0f, k, 0, 1.0f, 3.0f);
  auto* rb = j->Owner()->GetComponent<Rigidbody>();
  SimulateFor(1.0f);
  ASSERT_GT(j->CurrentDistance(), 1.0f);
  ASSERT_LT(j->CurrentDistance(), 3.0f);
  const float coast = rb->Velocity().x;
  EXPECT_NEAR(coast, 0.5f * std::sqrt(k), 0.05f * std::sqrt(k));  // the stored energy, no more
  Step();
  EXPECT_FLOAT_EQ(rb->Velocity().x, coast);
  // Beyond the maximum it is pulled back: the overshoot is what the speed carries into the spring.
  float maxDistance = 0.0f;
  bool cameBack = false;
  for (int i = 0; i < 150; ++i) {
    Step();
    maxDistance = std::max(maxDistance, j->CurrentDistance());
    cameBack = cameBack || rb->Velocity().x < 0.0f;
  }
  EXPECT_GT(maxDistance, 3.0f);
  EXPECT_LT(maxDistance, 3.0f + coast / std::sqrt(k) + 0.01f);
  EXPECT_TRUE(cameBack);
}

TEST_F(SpringJointTest, NegativeDamperIsKeptAndActsAsZero) {
  // The same swing twice, with a damper of -2000 and of 0.
  std::vector<Vec3> paths[2];
  const float dampers[2] = {-2000.0f, 0.0f};
  for (int run = 0; run < 2; ++run) {
    SpringJoint* j = Hang({0, 10, 0}, {1.0f, 8.0f, 0}, 2.0f, 10000, dampers[run], 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(j->damper, dampers[run]);
    for (int i = 0; i < 200; ++i) {
      Step();
      paths[run].push_back(j->GetTransform().Position());
    }
    EXPECT_FLOAT_EQ(j->damper, dampers[run]);  // kept as given
    world.DestroyImmediate(j->Owner());
  }
  for (size_t i = 0; i < paths[0].size(); ++i) ASSERT_NEAR(glm::length(paths[0][i] - paths[1][i]), 0.0f, 1e-5f) << i;
}

TEST_F(SpringJointTest, StiffSpringsStayStableUnderAJerkingRoot) {
  const float masses[] = {0.5f, 2.0f, 10.0f};
  const float dampers[] = {0.0f, 1000.0f, 9000.0f, -2000.0f};
  for (float mass : masses)
    for (float damper : dampers) {
      SceneObject* root = world.CreateObject("Root");
      root->GetTransform().SetPosition({0, 10, 0});
      root->AddComponent<Rigidbody>()->isKinematic = true;
      SceneObject* body = MakeBox("Body", {0, 9, 0}, {0.3f, 0.3f, 0.3f}, mass);
      auto* rb = body->GetComponent<Rigidbody>();
      auto* j = root->AddComponent<SpringJoint>();
      j->anchor = {0, -1, 0};  // at the body's centre, as balloons tie their limbs
      j->spring = 10000;
      j->damper = damper;
      j->minDistance = j->maxDistance = 1.0f;
      j->SetConnectedBody(rb);
      float maxSpeed = 0;
      for (int i = 0; i < 750; ++i) {  // 15 s of shaking and jumps of 1.5 m within one step
        const float t = i * 0.02f;
        Vec3 p(3.0f * std::sin(t * 2.0f), 10.0f + std::sin(t * 5.0f), 0.0f);
        if (i % 100 >= 50) p += Vec3(1.5f, 0, 0);
        root->GetTransform().SetPosition(p);
        Step();
        maxSpeed = std::max(maxSpeed, glm::length(rb->Velocity()));
      }
      // Then the root holds still: the motion must not grow.
      float early = 0, late = 0;
      for (int i = 0; i < 500; ++i) {
        Step();
        (i < 250 ? early : late) = std::max(i < 250 ? early : late, glm::length(rb->Velocity()));
      }
      const std::string what = "mass " + std::to_string(mass) + " damper " + std::to_string(damper);
      EXPECT_TRUE(std::isfinite(maxSpeed) && std::isfinite(late)) << what;
      EXPECT_LT(maxSpeed, 200.0f) << what;  // 1.5 m jumps store up to 11 kJ in the spring
      EXPECT_LE(late, early * 1.05f + 0.01f) << what;
      EXPECT_LT(std::abs(j->CurrentDistance() - 1.0f), 0.05f) << what;  // swings on a taut spring
      world.DestroyImmediate(root);
      world.DestroyImmediate(body);
    }
}

TEST_F(SpringJointTest, AutoConnectedAnchorIsTakenWhenTheBodyIsConnected) {
  physics->SetGravity({0, 0, 0});
  SceneObject* root = world.CreateObject("Root");
  root->GetTransform().SetPosition({0, 3, 0});
  root->AddComponent<Rigidbody>()->isKinematic = true;
  SceneObject* body = MakeSphere("Body", {2, 0, 0}, 0.5f, 1.0f);
  auto* j = root->AddComponent<SpringJoint>();
  j->anchor = {0, -1, 0};
  j->spring = 100;
  j->maxDistance = 0.5f;
  j->SetConnectedBody(body->GetComponent<Rigidbody>());
  // The anchor (0, 2, 0) in the body's frame.
  EXPECT_NEAR(j->connectedAnchor.x, -2.0f, 1e-5f);
  EXPECT_NEAR(j->connectedAnchor.y, 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(j->CurrentDistance(), 0.0f);
  // Moving the root far away stretches the spring, which then pulls the body along.
  root->GetTransform().SetPosition({0, 8, 0});
  SimulateFor(2.0f);
  EXPECT_GT(body->GetTransform().Position().y, 2.0f);
}

}  // namespace
