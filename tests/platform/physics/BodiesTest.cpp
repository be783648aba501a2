/*
 * Drives rigid bodies through the physics world in fixed steps of 0.02 s and compares the outcome
 * with hand-calculated mechanics. Control runs both ways: tests move transforms or apply forces
 * and then step, and the step writes new poses and velocities back. Changes made between steps
 * mostly show only after the next one, so many tests step once before they act and once more
 * before they check. Gravity is switched off where it would blur the result.
 */
#include "PhysicsFixture.h"

using namespace bf;
using bf::test::PhysicsFixture;

namespace {

class BodiesTest : public PhysicsFixture {};

TEST_F(BodiesTest, FreeFallMatchesGravity) {
  SceneObject* ball = MakeSphere("Ball", {0, 100, 0}, 0.5f, 2.0f);
  auto* rb = ball->GetComponent<Rigidbody>();
  SimulateFor(1.0f);
  const float g = 9.81f, t = 1.0f;
  // Length of one internal step. The drop may differ from the exact formula by g * t * h, which is
  // about 0.196 m with a single substep and shrinks as substeps are added.
  const float h = 0.02f / static_cast<float>(physics->Substeps());
  EXPECT_NEAR(rb->Velocity().y, -g * t, 1e-3f * g);
  // Stepping drops it by at most one internal step's worth more than the exact fall.
  EXPECT_NEAR(ball->GetTransform().Position().y, 100.0f - 0.5f * g * t * t, g * t * h);
  EXPECT_FLOAT_EQ(ball->GetTransform().Position().x, 0.0f);
}

TEST_F(BodiesTest, GravitySwitchAndWorldGravity) {
  auto* floating = MakeSphere("Floating", {0, 10, 0}, 0.5f, 1.0f)->GetComponent<Rigidbody>();
  // Set before the first step, so this body never picks up speed and its height can be compared
  // exactly.
  floating->useGravity = false;
  physics->SetGravity({0, -20, 0});
  auto* falling = MakeSphere("Falling", {5, 10, 0}, 0.5f, 1.0f)->GetComponent<Rigidbody>();
  SimulateFor(0.5f);
  EXPECT_FLOAT_EQ(floating->Position().y, 10.0f);
  // 20 m/s² for 0.5 s gives 10 m/s downwards.
  EXPECT_NEAR(falling->Velocity().y, -10.0f, 0.05f);
}

TEST_F(BodiesTest, ForceModesChangeVelocityByTheirRule) {
  struct Case {
    EForceMode mode;
    float expectedDv;  // for an argument of 10 on a 2 kg body during one 0.02 s step
  } cases[] = {
      {EForceMode::Force, 10.0f / 2.0f * 0.02f},
      {EForceMode::Acceleration, 10.0f * 0.02f},
      {EForceMode::Impulse, 10.0f / 2.0f},
      {EForceMode::VelocityChange, 10.0f},
  };
  physics->SetGravity({0, 0, 0});
  for (const Case& c : cases) {
    SceneObject* o = MakeSphere("Body", {0, 0, 0}, 0.5f, 2.0f);
    auto* rb = o->GetComponent<Rigidbody>();
    Step();  // in the simulation
    rb->AddForce({10, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb->Velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
    Step();  // nothing lingers into the next step
    EXPECT_NEAR(rb->Velocity().x, c.expectedDv, 1e-4f) << static_cast<int>(c.mode);
    // The next body is created at the same spot, so this one has to be gone at once or the two
    // would collide.
    world.DestroyImmediate(o);
  }
}

TEST_F(BodiesTest, TorqueAndForceAtPositionSpinTheBody) {
  physics->SetGravity({0, 0, 0});
  auto* a = MakeSphere("A", {0, 0, 0}, 0.5f, 1.0f)->GetComponent<Rigidbody>();
  auto* b = MakeSphere("B", {5, 0, 0}, 0.5f, 1.0f)->GetComponent<Rigidbody>();
  // Drag would slow the spin within the measured step and spoil the exact values.
  a->angularDrag = b->angularDrag = 0.0f;
  Step();
  a->AddTorque({0, 0, 1}, EForceMode::VelocityChange);
  // The point lies 0.5 from the centre along x, so the same impulse both moves and turns the body.
  // With a mass of 1 the linear part is 1 m/s.
  b->AddForceAtPosition({0, 1, 0}, {5.5f, 0, 0}, EForceMode::Impulse);
  Step();
  EXPECT_NEAR(a->AngularVelocity().z, 1.0f, 1e-4f);
  EXPECT_NEAR(b->Velocity().y, 1.0f, 1e-4f);
  // Off-centre impulse: L = r x J = 0.5, I = 2/5 m r^2 = 0.1.
  EXPECT_NEAR(b->AngularVelocity().z, 5.0f, 1e-3f);
}

TEST_F(BodiesTest, KinematicBodyFollowsItsTransformWithVelocity) {
  physics->SetGravity({0, 0, 0});
  SceneObject* k = MakeBox("Kinematic", {0, 0, 0}, {1, 1, 1}, 1.0f);
  auto* rb = k->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  Step();
  k->GetTransform().SetPosition({1, 0, 0});
  EXPECT_FLOAT_EQ(rb->Position().x, 0.0f);  // takes effect at the next step
  Step();
  EXPECT_FLOAT_EQ(rb->Position().x, 1.0f);
  // The velocity is derived from the movement: 1 m within one step of 0.02 s is 50 m/s.
  EXPECT_NEAR(rb->Velocity().x, 1.0f / 0.02f, 1e-3f);
  Step();
  EXPECT_FLOAT_EQ(rb->Velocity().x, 0.0f);  // not moved: at rest
}

TEST_F(BodiesTest, KinematicPushesDynamicSmoothly) {
  physics->SetGravity({0, 0, 0});
  SceneObject* pusher = MakeBox("Pusher", {0, 0, 0}, {1, 1, 1}, 1.0f);
  pusher->GetComponent<Rigidbody>()->isKinematic = true;
  auto* ball = MakeSphere("Ball", {1.6f, 0, 0}, 0.5f, 1.0f)->GetComponent<Rigidbody>();
  Step();
  for (int i = 1; i <= 50; ++i) {
    // Moved in small increments of 0.04 m, not in one jump, so the contact sees a steady speed.
    // After 50 steps the pusher has travelled 2 m.
    pusher->GetTransform().SetPosition({0.04f * i, 0, 0});  // 2 m/s
    Step();
  }
  EXPECT_GT(ball->Position().x, 1.6f + 0.5f);
  EXPECT_LT(ball->Velocity().x, 6.0f);  // pushed along, not shot away
}

TEST_F(BodiesTest, DynamicBodyWritesPoseAndTeleportsWhenItsTransformMoves) {
  SceneObject* ball = MakeSphere("Ball", {0, 10, 0}, 0.5f, 1.0f);
  auto* rb = ball->GetComponent<Rigidbody>();
  // Five steps build up roughly 1 m/s of fall, so that a velocity lost in the teleport would be
  // noticed.
  Step(5);
  EXPECT_LT(ball->GetTransform().Position().y, 10.0f);
  // Copied before the teleport, as the step that follows changes the body's velocity.
  const Vec3 v = rb->Velocity();
  ball->GetTransform().SetPosition({20, 30, 0});
  Step();
  EXPECT_NEAR(ball->GetTransform().Position().x, 20.0f, 1e-4f);
  // One step at the old velocity from the new height. Gravity during that step adds about 0.004 m,
  // which the tolerance covers.
  EXPECT_NEAR(ball->GetTransform().Position().y, 30.0f + v.y * 0.02f, 0.01f);
  EXPECT_NEAR(rb->Velocity().y, v.y - 9.81f * 0.02f, 1e-3f);  // velocity kept
}

TEST_F(BodiesTest, SetPositionTeleportsOneBodyAndLeavesChildBodies) {
  physics->SetGravity({0, 0, 0});
  SceneObject* parent = MakeSphere("Parent", {0, 0, 0}, 0.5f, 1.0f);
  SceneObject* child = world.CreateObject("Child", parent);
  child->GetTransform().SetLocalPosition({3, 0, 0});
  // With its own Rigidbody the child is a separate body, even though its transform hangs below the
  // parent's.
  child->AddComponent<Rigidbody>();
  child->AddComponent<SphereCollider>();
  Step();
  parent->GetComponent<Rigidbody>()->SetPosition({0, 5, 0});
  EXPECT_FLOAT_EQ(parent->GetTransform().Position().y, 5.0f);
  // Moving a parent transform would normally carry the child along; here the child keeps its world
  // position, and still does after the next step.
  EXPECT_FLOAT_EQ(child->GetTransform().Position().y, 0.0f);
  Step();
  EXPECT_FLOAT_EQ(child->GetComponent<Rigidbody>()->Position().y, 0.0f);
  EXPECT_FLOAT_EQ(parent->GetComponent<Rigidbody>()->Position().y, 5.0f);
}

TEST_F(BodiesTest, AxisLocksKeepDepth) {
  SceneObject* o = MakeSphere("Locked", {0, 10, 2}, 0.5f, 1.0f);
  auto* rb = o->GetComponent<Rigidbody>();
  rb->constraints = ERigidbodyConstraints::FreezePositionZ | ERigidbodyConstraints::FreezeRotation;
  // The tilt about x makes the falling sphere meet a slope that pushes it along z, the locked
  // axis.
  MakeBox("Ramp", {0, 5, 2.5f}, {4, 1, 4}, 0.0f)->GetTransform().SetEulerAngles({30, 0, 0});
  Step();
  // Velocity and impulse both aim along z as well, so the lock is tested against each way of
  // moving the body.
  rb->SetVelocity({1, 0, 3});
  rb->AddForce({0, 0, 50}, EForceMode::Impulse);
  SimulateFor(3.0f);
  EXPECT_FLOAT_EQ(o->GetTransform().Position().z, 2.0f);
  // Movement along x shows that the lock holds only its own axis and doesn't freeze the whole
  // body.
  EXPECT_GT(o->GetTransform().Position().x, 0.5f);
  EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0.0f, 1e-5f);
}

TEST_F(BodiesTest, KinematicSwitchAtRunTimeReleasesTheBody) {
  SceneObject* piece = MakeBox("WallPiece", {0, 5, 0}, {1, 1, 1}, 1.0f);
  auto* rb = piece->GetComponent<Rigidbody>();
  rb->isKinematic = true;
  SimulateFor(1.0f);
  EXPECT_FLOAT_EQ(piece->GetTransform().Position().y, 5.0f);
  rb->isKinematic = false;
  // Half a second of free fall covers about 1.2 m, enough to pass from 5 to below 4.
  SimulateFor(0.5f);
  EXPECT_LT(piece->GetTransform().Position().y, 4.0f);
  rb->isKinematic = true;  // and back: it stops where it is
  // One step lets the switch take effect before the height is recorded for comparison.
  Step();
  const float y = piece->GetTransform().Position().y;
  SimulateFor(0.5f);
  EXPECT_FLOAT_EQ(piece->GetTransform().Position().y, y);
}

TEST_F(BodiesTest, CompoundBodyCentreOfMassAndRestingOnGround) {
  MakeGround();
  SceneObject* body = world.CreateObject("Dumbbell");
  body->GetTransform().SetPosition({0, 2, 0});
  auto* rb = body->AddComponent<Rigidbody>();
  // The two ends carry colliders but no Rigidbody of their own, so they become shapes of the body
  // above them.
  for (float x : {-1.0f, 1.0f}) {
    SceneObject* end = world.CreateObject("End", body);
    end->GetTransform().SetLocalPosition({x, 0, 0});
    // Twice the radius means eight times the volume, so the centre of mass lies at -7/9 on x,
    // close to the bigger sphere.
    end->AddComponent<SphereCollider>()->radius = x < 0 ? 0.5f : 0.25f;
  }
  Step();
  // The bigger sphere holds 8/9 of the volume.
  EXPECT_NEAR(rb->centerOfMass.x, (-1.0f * 8.0f + 1.0f * 1.0f) / 9.0f, 1e-4f);
  // Neither the child colliders nor the ground add to the count.
  EXPECT_EQ(physics->BodyCount(), 1);
  SimulateFor(4.0f);
  // Each sphere rests with its centre at its own radius above the ground, so the dumbbell settles
  // at a tilt.
  EXPECT_NEAR(body->GetChild(0)->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(body->GetChild(1)->GetTransform().Position().y, 0.25f, 0.02f);
  EXPECT_LT(glm::length(rb->Velocity()), 0.05f);
}

}  // namespace
