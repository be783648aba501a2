/*
 * Checks when particles appear, move and die, and how playing, stopping and copying a system
 * behave. Make() builds a system with a fixed seed, and each test sets its fields before calling
 * Play() or Emit(). Time then advances in one of two ways: Simulate() drives a single system
 * directly, while Steps() runs the whole world at 60 steps a second and so follows its time scale.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

namespace bf {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  ParticleSystem* Make(bool playOnAwake = false) {
    // Built inactive so that playOnAwake and the seed are set before the system wakes.
    SceneObject* o = world.CreateObject("Fx");
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->seed = 7;
    o->SetActive(true);
    return ps;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0 / 60.0);
  }
  World world;
};

TEST_F(ParticleTest, OneShotBurstLivesItsLifetimeThenDies) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, 30}};
  // Start values are ranges; equal ends make the lifetime exactly 0.5 s, so the moment of death
  // can be predicted.
  ps->startLifetime = Vec2(0.5f, 0.5f);
  ps->duration = 0.2f;
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  EXPECT_EQ(ps->ParticleCount(), 30) << "a burst at zero shows at once";
  EXPECT_TRUE(ps->IsAlive());
  Steps(20);  // 0.33 s: done emitting, particles still flying
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_EQ(ps->ParticleCount(), 30);
  // 20 + 12 steps make 32 / 60 = 0.53 s. The system must then stop playing by itself, without a
  // call to Stop().
  Steps(12);  // past 0.5 s
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleTest, ContinuousRateAndTimedBursts) {
  ParticleSystem* ps = Make();
  ps->rateOverTime = 60;
  ps->bursts = {{0.5f, 10}};
  ps->startLifetime = Vec2(10, 10);
  ps->duration = 1.0f;
  ps->Play();
  ps->Simulate(0.25f);
  EXPECT_EQ(ps->ParticleCount(), 15);
  ps->Simulate(0.25f);  // reaches the burst
  EXPECT_EQ(ps->ParticleCount(), 30 + 10);
  // This step runs from 0.5 s to 1.5 s but may emit only up to the end at 1 s: 0.5 s at 60 per
  // second adds 30. With a lifetime of 10 s nothing has died yet.
  ps->Simulate(1.0f);   // the cycle ends at 1 s: 60 from the rate in all
  EXPECT_EQ(ps->ParticleCount(), 60 + 10);
  EXPECT_FALSE(ps->IsEmitting());
}

TEST_F(ParticleTest, LoopingRestartsBurstsEachCycleAndRespectsMax) {
  ParticleSystem* ps = Make();
  ps->looping = true;
  ps->rateOverTime = 0;
  ps->duration = 0.5f;
  ps->bursts = {{0.0f, 4}};
  ps->startLifetime = Vec2(100, 100);
  ps->maxParticles = 10;
  ps->Play();
  EXPECT_EQ(ps->ParticleCount(), 4);
  // Crosses the end of the first cycle at 0.5 s, so the burst fires again: 4 + 4 = 8.
  ps->Simulate(0.6f);
  EXPECT_EQ(ps->ParticleCount(), 8);
  // At 1.1 s the third cycle has begun. Its burst would make 12, but only 2 particles still fit; a
  // full system still counts as emitting.
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->ParticleCount(), 10) << "capped at maxParticles";
  EXPECT_TRUE(ps->IsEmitting());
}

TEST_F(ParticleTest, StopLetsParticlesFinishUnlessCleared) {
  ParticleSystem* ps = Make();
  ps->looping = true;
  ps->rateOverTime = 100;
  ps->startLifetime = Vec2(0.3f, 0.3f);
  ps->Play();
  ps->Simulate(0.1f);
  ASSERT_GT(ps->ParticleCount(), 0);
  ps->Stop();
  EXPECT_TRUE(ps->IsAlive());
  int before = ps->ParticleCount();
  // The oldest particles are now at most 0.2 s old, below their 0.3 s lifetime, so the count may
  // neither grow nor shrink.
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->ParticleCount(), before) << "no new ones after Stop";
  ps->Simulate(0.3f);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  ps->Simulate(0.1f);
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, PlayOnAwakeRunsOnGameTimeAndFreezesAtTimeScaleZero) {
  ParticleSystem* ps = Make(true);
  // Defaults: 10 per second for 1 s.
  EXPECT_TRUE(ps->IsPlaying());
  Steps(30);
  // 30 steps are 0.5 s, which at 10 per second gives about 5; the margin of 1 allows for rounding
  // in the summed steps.
  EXPECT_NEAR(ps->ParticleCount(), 5, 1);
  world.time.timeScale = 0;
  int n = ps->ParticleCount();
  Steps(30);
  EXPECT_EQ(ps->ParticleCount(), n);
  world.time.timeScale = 1;
  Steps(120);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, MotionFollowsSpeedGravityAndShape) {
  ParticleSystem* ps = Make();
  ps->GetTransform().SetPosition(Vec3(1, 2, 3));
  ps->GetTransform().SetEulerAngles(Vec3(-90, 0, 0));  // forward points up
  // Without spread or radius the particle starts exactly at the emitter and flies straight along
  // its forward axis.
  ps->shapeAngle = 0;
  ps->shapeRadius = 0;
  ps->startSpeed = Vec2(4, 4);
  ps->startLifetime = Vec2(5, 5);
  ps->rateOverTime = 0;
  ps->gravityModifier = 1;
  // Emit() works without Play(), and Simulate() moves the particle all the same.
  ps->Emit(1);
  ASSERT_EQ(ps->ParticleCount(), 1);
  EXPECT_NEAR(ps->Particles()[0].position.y, 2, 1e-4);
  EXPECT_NEAR(ps->Particles()[0].velocity.y, 4, 1e-4);
  for (int i = 0; i < 10; ++i) ps->Simulate(0.01f);
  const auto& p = ps->Particles()[0];
  EXPECT_NEAR(p.velocity.y, 4 - 9.81f * 0.1f, 1e-3);
  EXPECT_NEAR(p.position.x, 1, 1e-4);
  EXPECT_NEAR(p.position.z, 3, 1e-4);
  // After 0.1 s the height is about 2 + 4 * 0.1 - 0.5 * 9.81 * 0.01 = 2.35.
  EXPECT_GT(p.position.y, 2.3f);

  // A sphere emitter throws outward from its centre in every direction.
  ParticleSystem* ball = Make();
  ball->shape = ParticleShape::Sphere;
  ball->shapeRadius = 0.5f;
  ball->Emit(200);
  Vec3 mean(0);
  for (const auto& q : ball->Particles()) {
    // The ball was left at the origin, so a particle's position is also its offset from the
    // centre.
    EXPECT_LE(glm::length(q.position), 0.5f + 1e-4f);
    EXPECT_NEAR(glm::length(q.velocity), 5.0f, 1e-3);
    mean += glm::normalize(q.velocity);
  }
  // Evenly spread directions nearly cancel out: for 200 of them the mean is typically about 0.07
  // long. Throwing into one half only would give about 0.5.
  EXPECT_LT(glm::length(mean / 200.0f), 0.2f);
}

TEST_F(ParticleTest, SameSeedSameParticlesAndCopiesOwnTheirMaterial) {
  ParticleSystem* a = Make();
  ParticleSystem* b = Make();
  // A wide speed range makes the particles differ, so equal velocities below show that both
  // systems drew the same random numbers.
  a->startSpeed = b->startSpeed = Vec2(1, 9);
  a->Emit(5);
  b->Emit(5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);

  a->GetMaterial().color = Color(1, 0, 0, 1);
  SceneObject* copy = world.Instantiate(*a->Owner());
  auto* c = copy->GetComponent<ParticleSystem>();
  c->GetMaterial().color = Color(0, 0, 1, 1);
  EXPECT_EQ(a->Tint(), Color(1, 0, 0, 1));
  EXPECT_EQ(c->Tint(), Color(0, 0, 1, 1));
}

}  // namespace
}  // namespace bf
