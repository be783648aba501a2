/*
 * Puts jointed figures under loads that could tear them apart or make them gain speed: balloon
 * springs with jumping roots, teleports, torque against joint limits and a fall onto the ground.
 * The tests measure body speeds and joint gaps, the distance between the two anchors of a joint in
 * world space, which should stay near zero. The long flight takes its figure, balloons and root
 * motion from shared scenario helpers; in each frame Drive runs first and Step then simulates the
 * result.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/FixedJoint.h"
#include "testsupport/PhysicsScenarios.h"

using namespace bf;
using namespace bf::testsupport;
using bf::test::PhysicsFixture;

namespace {

class RagdollTest : public PhysicsFixture {};

// The player's figure lifted by twelve balloons added one by one, every add recomputing the
// dampers (9000 with one balloon down to -2000 with twelve), then flown for ten minutes.
TEST_F(RagdollTest, HangingFromTwelveBalloonsStaysCalmForTenMinutes) {
  PhysicsSystem::Of(world).IgnoreLayerCollision(kRagdollLayer, kBalloonLayer, true);
  FlightScene scene;
  Flyer flyer;
  flyer.ragdoll = BuildRagdoll(world, {0, 5, 0}, "Player");
  scene.flyers.push_back(flyer);
  std::vector<float> dampersSeen;
  for (int i = 0; i < 12; ++i) {
    Flyer& f = scene.flyers[0];
    Balloon b = AddBalloon(world, f.balloons, f.ragdoll.bodies[static_cast<size_t>(BalloonPartIndex(i))]);
    // Stored at once, because later adds rewrite the damper of balloons that are already attached.
    dampersSeen.push_back(b.joint->damper);
    RootMotion::Root r;
    // Position and target start equal, at the place where the balloon's root already is.
    r.position = r.target = b.root->GetTransform().Position();
    scene.motion.roots.push_back(r);
    scene.motion.playerBalloons = i + 1;
    // Half a second of flight between one balloon and the next.
    for (int s = 0; s < 25; ++s) {
      scene.Drive(0.02f);
      Step();
    }
  }
  EXPECT_FLOAT_EQ(dampersSeen.front(), 9000.0f);
  EXPECT_FLOAT_EQ(dampersSeen.back(), -2000.0f);
  // Earlier balloons must have been updated too, not just the last one added.
  for (const Balloon& b : scene.flyers[0].balloons) EXPECT_FLOAT_EQ(b.joint->damper, -2000.0f);

  // Every 10 s all roots jump 0.58 m within one step (29 m/s): the figure may be yanked about, but
  // not faster than the roots moved, and it calms down again before the next jump.
  const Vec3 jerk(0.5f, 0.3f, 0);
  const float jerkSpeed = glm::length(jerk) / 0.02f;
  float maxSpeed = 0, calmSpeed = 0, maxGap = 0, maxStretch = 0;
  // 600 s at 50 steps per second, 30000 steps.
  const int steps = 10 * 60 * 50;
  for (int i = 0; i < steps; ++i) {
    scene.Drive(0.02f);
    // Jumps fall at steps 250, 750, 1250 and so on, in the middle of each block of 500.
    if (i % 500 == 250)
      for (Balloon& b : scene.flyers[0].balloons) b.root->GetTransform().Translate(jerk);
    Step();
    // Sampling every tenth step still catches the jump steps themselves, as 250 and 500 are
    // multiples of 10.
    if (i % 10 == 0) {
      // Stops at the first bad value, since comparisons with NaN are false and std::max could hide
      // it.
      ASSERT_TRUE(scene.AllFinite()) << "step " << i;
      const float speed = scene.MaxSpeed();
      maxSpeed = std::max(maxSpeed, speed);
      // Steps 0 to 199 of a block end 50 steps before its jump, so no new jump disturbs the calm
      // reading.
      if (i % 500 < 200) calmSpeed = std::max(calmSpeed, speed);  // 4 s or more after a jump
      maxGap = std::max(maxGap, scene.MaxJointGap());
      maxStretch = std::max(maxStretch, scene.MaxSpringStretch());
    }
  }
  RecordProperty("maxSpeed", std::to_string(maxSpeed));
  RecordProperty("calmSpeed", std::to_string(calmSpeed));
  // With a jerk speed of about 29.2 m/s the limits are about 43.7 m/s overall and 14.6 m/s when
  // calm.
  EXPECT_LT(maxSpeed, 1.5f * jerkSpeed);
  EXPECT_LT(calmSpeed, 0.5f * jerkSpeed);
  EXPECT_LT(maxGap, 0.05f);
  EXPECT_LT(maxStretch, 0.75f);
  // It flew forward and stayed in the air.
  const Vec3 hips = scene.flyers[0].ragdoll.hips->GetTransform().Position();
  EXPECT_GT(hips.x, 10.0f);
  EXPECT_GT(hips.y, 1.0f);
}

TEST_F(RagdollTest, TeleportingTheHipsTransformMovesTheWholeFigure) {
  Ragdoll r = BuildRagdoll(world, {0, 5, 0});
  SimulateFor(0.5f);  // tumbling in the air
  std::vector<Vec3> expected;
  const Vec3 offset(20, 5, 0);
  // Each body should land at its old place plus the offset plus one step of its own motion.
  // Gravity adds only about 9.81 * 0.02 * 0.02 = 0.004 m in that step, well inside the tolerance.
  for (Rigidbody* rb : r.bodies) expected.push_back(rb->Position() + offset + rb->Velocity() * 0.02f);
  // Only the hips are moved here; the other bodies have to follow through the hierarchy.
  r.hips->GetTransform().Translate(offset);
  Step();
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(glm::length(r.bodies[i]->Position() - expected[i]), 0.0f, 0.02f) << i;
  for (CharacterJoint* j : r.joints)
    EXPECT_LT(glm::length(j->GetTransform().TransformPoint(j->anchor) -
                          j->ConnectedBody()->GetTransform().TransformPoint(j->connectedAnchor)),
              0.02f);
  // Had the 20.6 m move been taken for motion within one step, speeds would be about 1000 m/s.
  for (Rigidbody* rb : r.bodies) EXPECT_LT(glm::length(rb->Velocity()), 10.0f);
}

TEST_F(RagdollTest, TeleportingTheHipsBodyAloneKeepsTheRagdollTogether) {
  const Vec3 moves[] = {{2, 0, 0}, {0, 6, 0}, {-15, 3, 0}};
  for (const Vec3& move : moves) {
    physics->SetGravity({0, -9.81f, 0});
    Ragdoll r = BuildRagdoll(world, {0, 5, 0});
    SimulateFor(0.5f);
    Rigidbody* hips = r.bodies[0];
    // Moves this one body and leaves the others behind, so the joints have to pull the figure
    // together again.
    hips->SetPosition(hips->Position() + move);
    float maxSpeed = 0;
    for (int i = 0; i < 100; ++i) {
      Step();
      for (Rigidbody* rb : r.bodies) maxSpeed = std::max(maxSpeed, glm::length(rb->Velocity()));
    }
    // Measured only after the 2 s, because the joints are bound to be apart right after the move.
    float gap = 0;
    for (CharacterJoint* j : r.joints)
      gap = std::max(gap, glm::length(j->GetTransform().TransformPoint(j->anchor) -
                                      j->ConnectedBody()->GetTransform().TransformPoint(j->connectedAnchor)));
    EXPECT_LT(gap, 0.05f) << move.x << "," << move.y;
    EXPECT_TRUE(std::isfinite(maxSpeed));
    for (Rigidbody* rb : r.bodies) EXPECT_LT(glm::length(rb->Position() - hips->Position()), 1.5f);
    // The next figure is built at the same place, so this one has to go first.
    world.DestroyImmediate(r.hips);
  }
}

TEST_F(RagdollTest, CharacterJointHoldsItsTwistAndSwingLimits) {
  physics->SetGravity({0, 0, 0});
  struct Case {
    Vec3 torque;         // world axes; the limb starts aligned with them
    // Torque about x twists the limb, up to 30 one way and 10 the other; about y it meets the
    // first swing limit, about z the second, which is the same both ways.
    float limitDegrees;  // where it must stop
  } cases[] = {{{0.05f, 0, 0}, 30}, {{-0.05f, 0, 0}, 10}, {{0, 1, 0}, 20}, {{0, 0, 1}, 45}, {{0, 0, -1}, 45}};
  for (const Case& c : cases) {
    SceneObject* base = MakeBox("Base", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
    base->GetComponent<Rigidbody>()->isKinematic = true;
    SceneObject* limb = MakeBox("Limb", {0.5f, 0, 0}, {0.8f, 0.1f, 0.1f}, 1.0f);
    auto* j = limb->AddComponent<CharacterJoint>();
    // Half a metre back from the limb's centre at x = 0.5, so the joint sits at the world origin,
    // in the middle of the base.
    j->anchor = {-0.5f, 0, 0};
    j->axis = {1, 0, 0};
    j->swingAxis = {0, 1, 0};
    j->lowTwistLimit = -10;
    j->highTwistLimit = 30;
    j->swing1Limit = 20;
    j->swing2Limit = 45;
    j->SetConnectedBody(base->GetComponent<Rigidbody>());
    auto* rb = limb->GetComponent<Rigidbody>();
    for (int i = 0; i < 100; ++i) {
      // Applied again before each step, so the limit must hold against a lasting load, not just
      // one push.
      rb->AddTorque(c.torque);
      Step();
    }
    // The limb starts unrotated, so its rotation angle is the deflection. It carries no sign: a
    // twist of -10 reads as 10.
    const float angle = glm::degrees(glm::angle(rb->Rotation()));
    EXPECT_NEAR(angle, c.limitDegrees, 1.0f) << c.torque.x << " " << c.torque.y << " " << c.torque.z;
    // The base never moves, so the anchor's distance from the origin is the joint's gap.
    EXPECT_LT(glm::length(j->GetTransform().TransformPoint(j->anchor)), 0.01f);
    world.DestroyImmediate(base);
    world.DestroyImmediate(limb);
  }
}

TEST_F(RagdollTest, FixedJointHoldsTheRelativePose) {
  SceneObject* a = MakeBox("A", {0, 5, 0}, {1, 1, 1}, 2.0f);
  SceneObject* b = MakeBox("B", {1.5f, 5.5f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
  b->AddComponent<FixedJoint>()->SetConnectedBody(a->GetComponent<Rigidbody>());
  // Spin and the later impact on the ground both strain the joint.
  a->GetComponent<Rigidbody>()->SetAngularVelocity({0, 0, 2});
  MakeGround();
  SimulateFor(3.0f);
  // Taken in A's frame, where falling and turning cancel out and the starting offset of (1.5, 0.5,
  // 0) should remain.
  const Vec3 rel = a->GetTransform().InverseTransformPoint(b->GetTransform().Position());
  EXPECT_NEAR(glm::length(rel - Vec3(1.5f, 0.5f, 0)), 0.0f, 0.02f);
}

}  // namespace
