/*
 * Plays single tweens on transforms and on plain values and samples them at chosen frames. Most
 * tests use the linear ease, so the expected value follows from the share of time that has passed.
 * They cover start and end values, delays, loops, relative and speed-based tweens, and the choice
 * between game time and real time. Values in mid-flight are compared with a tolerance, end values
 * mostly exactly. Tweens read their start value when they begin to play, so the order of creating
 * them and stepping the world matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenTestWorld.h"
#include "platform/core/Log.h"

using namespace bf;

namespace {
using TweenPlay = TweenTestWorld;

Vec3 Euler(const Quat& q) { return EulerFromQuat(q); }
}  // namespace

// At half time each value is midway: c goes from y = 2 to 7 and stands at 4.5. The child is given
// a world position of 12 under a parent at 10, so its local x goes from 0 to 2 and is 1 by then.
// Moving and rotating b at the same time must not disturb each other.
TEST_F(TweenPlay, TransformTweensReachTheirEndValuesOnTime) {
  Transform& a = NewTransform("a");
  Transform& b = NewTransform("b");
  Transform& c = NewTransform("c");
  Transform& parent = NewTransform("parent");
  parent.SetPosition(Vec3(10, 0, 0));
  Transform& child = world.CreateObject("child", parent.Owner())->GetTransform();
  c.SetLocalPosition(Vec3(1, 2, 3));

  Tweens::ScaleTo(a, 2.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::LocalMoveTo(b, Vec3(4, 0, 0), 1.0f).SetEase(Ease::Linear);
  Tweens::LocalMoveY(c, 7.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::MoveTo(child, Vec3(12, 0, 0), 1.0f).SetEase(Ease::Linear);
  Tweens::LocalRotateTo(b, Vec3(0, 0, 90), 1.0f).SetEase(Ease::Linear);

  Frames(30);
  EXPECT_NEAR(a.LocalScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(b.LocalPosition().x, 2.0f, 1e-4f);
  EXPECT_NEAR(c.LocalPosition().y, 4.5f, 1e-4f);
  EXPECT_NEAR(child.LocalPosition().x, 1.0f, 1e-4f) << "world target reached through the parent";
  EXPECT_NEAR(Euler(b.LocalRotation()).z, 45.0f, 1e-3f);

  Frames(30);
  EXPECT_EQ(a.LocalScale(), Vec3(2.0f));
  EXPECT_EQ(b.LocalPosition(), Vec3(4, 0, 0));
  EXPECT_EQ(c.LocalPosition(), Vec3(1, 7, 3)) << "only y moves";
  EXPECT_NEAR(child.Position().x, 12.0f, 1e-5f);
  EXPECT_NEAR(Euler(b.LocalRotation()).z, 90.0f, 1e-3f);
  EXPECT_EQ(system.ActiveCount(), 0);
}

// From 170 to -170 is 20 degrees across 180 but 340 the other way. Halfway the angle may read as
// 180 or -180, which are the same rotation, hence the abs.
TEST_F(TweenPlay, QuaternionRotationTakesTheShortArc) {
  Transform& t = NewTransform();
  t.SetLocalRotation(QuatFromEuler(Vec3(0, 0, 170)));
  Tweens::LocalRotateTo(t, QuatFromEuler(Vec3(0, 0, -170)), 1.0f).SetEase(Ease::Linear);
  Frames(30);
  // Through 180, not back through 0.
  EXPECT_NEAR(std::abs(Euler(t.LocalRotation()).z), 180.0f, 1e-2f);
  Frames(30);
  EXPECT_NEAR(Euler(t.LocalRotation()).z, -170.0f, 1e-2f);
}

// Euler targets are interpolated as angles, so 450 means a full turn and a quarter. After 0.8 s
// the angle is 0.8 * 450 = 360, whereas the short arc to the same final rotation would be at 72
// degrees.
TEST_F(TweenPlay, EulerRotationPassesThreeSixty) {
  Transform& t = NewTransform();
  float seen = 0.0f;
  // Watch the interpolated angle through the applied rotation's z at a quarter turn past 360.
  Tweens::LocalRotateTo(t, Vec3(0, 0, 450), 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
    seen = Euler(t.LocalRotation()).z;
  });
  Frames(48);  // 0.8 s: 360 degrees, back at the start orientation
  EXPECT_NEAR(std::fmod(seen + 360.0f, 360.0f), 0.0f, 1e-2f);
  Frames(12);
  EXPECT_NEAR(seen, 90.0f, 1e-2f);
}

// No ease is set for f, so it shows the default: out-quad at half time is 1 - 0.5^2 = 0.75, which
// puts f near 7.5 where linear would give 5.
TEST_F(TweenPlay, GetterSetterTweensOfEveryValueType) {
  float f = 0.0f;
  Vec2 v2(0.0f);
  Vec3 v3(1.0f);
  Color col(1, 1, 1, 1);
  FloatTo(f, 10.0f, 0.5f);
  Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(2, 4), 0.5f).SetEase(Ease::Linear);
  Tweens::To([&] { return v3; }, [&](const Vec3& v) { v3 = v; }, Vec3(3), 0.5f);
  Tweens::To([&] { return col; }, [&](const Color& c) { col = c; }, Color(0, 0, 0, 0), 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(v2.y, 2.0f, 1e-4f);
  EXPECT_NEAR(col.a, 0.5f, 1e-4f);
  EXPECT_GT(f, 5.0f) << "default ease is out-quad: ahead of linear at half time";
  Frames(15);
  EXPECT_EQ(f, 10.0f);
  EXPECT_EQ(v2, Vec2(2, 4));
  EXPECT_EQ(v3, Vec3(3));
  EXPECT_EQ(col, Color(0, 0, 0, 0));
}

// The start value is read when the delay ends, not when the tween is created. From 4 to 10, half
// of the second gives 4 + 6 * 0.5 = 7, and starting from the original 0 would give 5.
TEST_F(TweenPlay, DelayWaitsAndReadsTheStartValueWhenItEnds) {
  float v = 0.0f;
  std::vector<std::string> log;
  FloatTo(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { log.push_back("start " + std::to_string(v)); });
  Frames(15);
  EXPECT_EQ(v, 0.0f);
  v = 4.0f;  // changed during the delay: the tween starts from here
  Frames(15);
  EXPECT_EQ(log, (std::vector<std::string>{"start 4.000000"}));
  Frames(30);
  EXPECT_NEAR(v, 7.0f, 1e-4f);
  Frames(30);
  EXPECT_EQ(v, 10.0f);
}

TEST_F(TweenPlay, StartsAtTheFrameItWasCreatedInLikeATimer) {
  // Created from an Update: it begins at that frame's time, so a 1 s tween ends together with a
  // 1 s timer started in the same call.
  struct Starter : Component {
    // The -1 marks an event that hasn't happened, as it can't be mistaken for a frame number.
    float v = 0.0f;
    int64_t tweenDone = -1, timerDone = -1;
    bool started = false;
    void Update() override {
      if (started) return;
      started = true;
      Tweens::To([this] { return v; }, [this](float x) { v = x; }, 1.0f, 1.0f).OnComplete([this] {
        tweenDone = Time::FrameCount();
      });
      Invoke("t", 1.0f, [this] { timerDone = Time::FrameCount(); });
    }
  };
  Frames(3);
  auto* s = world.CreateObject("s")->AddComponent<Starter>();
  Frames(70);
  // Without this check the comparison below would also pass if neither had fired, because both
  // would still be -1.
  EXPECT_GT(s->tweenDone, 0);
  EXPECT_EQ(s->tweenDone, s->timerDone);
}

// The zero-length tween has to take effect before the second one reads its start value, which
// depends on the order they are created in. One frame into the 0.5 s the out-back curve is at
// about 0.15, below the limit of 0.2.
TEST_F(TweenPlay, PopInSnapsToZeroThenGrows) {
  Transform& t = NewTransform();
  t.SetLocalScale(Vec3(1.0f));
  Tweens::ScaleTo(t, 0.0f, 0.0f);
  Tweens::ScaleTo(t, 1.0f, 0.5f).SetEase(Ease::OutBack);
  Frames(1);
  EXPECT_LT(t.LocalScale().x, 0.2f) << "grows from nothing, not from 1";
  Frames(29);
  EXPECT_EQ(t.LocalScale(), Vec3(1.0f));
}

// One row of the loop test. The frames in samples are counted from the start of the tween and have
// to rise, because the test only steps forward by the difference.
struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  std::vector<std::pair<int, float>> samples;  // frame (10 fps) -> value
  float final;
};

// At 0.1 s a frame, one cycle takes 10 frames. Frame 13 is 0.3 into the second cycle: restart
// gives 3, yoyo 10 - 3 = 7 and incremental 10 + 3 = 13. A yoyo ends at the start value after an
// even number of cycles and at the end value after an odd one.
TEST_F(TweenPlay, LoopTypesAndCounts) {
  const LoopCase cases[] = {
      {"restart", LoopType::Restart, 2, {{5, 5.0f}, {10, 0.0f}, {13, 3.0f}}, 10.0f},
      {"yoyo", LoopType::Yoyo, 2, {{5, 5.0f}, {10, 10.0f}, {13, 7.0f}}, 0.0f},
      {"yoyo odd", LoopType::Yoyo, 3, {{13, 7.0f}, {25, 5.0f}}, 10.0f},
      {"incremental", LoopType::Incremental, 3, {{5, 5.0f}, {13, 13.0f}, {25, 25.0f}}, 30.0f},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    float v = 0.0f;
    int completed = 0;
    Tween t = FloatTo(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    int frame = 0;
    for (auto [at, expected] : c.samples) {
      Frames(at - frame, 0.1);
      frame = at;
      EXPECT_NEAR(v, expected, 1e-4f) << "frame " << at;
    }
    // Steps the frames left up to the end of the last cycle, such as 3 * 10 - 25 = 5 for the odd
    // yoyo, so completion is checked on the very frame it is due.
    Frames(c.loops * 10 - frame, 0.1);
    EXPECT_NEAR(v, c.final, 1e-4f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

// The position has to come from the whole time passed, not from one cycle per tick: 2.25 s is two
// full cycles and a quarter, so 20 + 2.5 = 22.5. For y, 1.75 s is three quarters of the way back,
// 10 - 7.5 = 2.5. The 100 s tick must stop at the last cycle and not run beyond it.
TEST_F(TweenPlay, OneLargeStepOverManyLoopsIsExact) {
  float v = 0.0f;
  FloatTo(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(4, LoopType::Incremental);
  system.Tick(2.25, 2.25);
  EXPECT_NEAR(v, 22.5f, 1e-4f);
  float y = 0.0f;
  FloatTo(y, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
  system.Tick(1.75, 1.75);
  EXPECT_NEAR(y, 2.5f, 1e-4f);
  system.Tick(100.0, 100.0);
  EXPECT_EQ(v, 40.0f);
  EXPECT_EQ(y, 10.0f);
}

// Killing an endless tween isn't completing it, so OnComplete stays silent and the value rests
// where it was, halfway through the 21st cycle.
TEST_F(TweenPlay, EndlessLoopsKeepGoingUntilKilled) {
  float v = 0.0f;
  int completed = 0;
  Tween t = FloatTo(v, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
  Frames(600);  // 10 s: 20 cycles, back at the start
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(v, 0.0f, 1e-3f);
  Frames(15);
  EXPECT_NEAR(v, 0.5f, 1e-3f);
  t.Kill();
  Frames(10);
  EXPECT_NEAR(v, 0.5f, 1e-3f);
  EXPECT_EQ(completed, 0);
}

// From() turns the tween around: a jumps to 20 and runs back to its old value 5, passing 12.5 at
// half time. SetRelative() adds the 3 to the start value, so b ends at 8.
TEST_F(TweenPlay, FromRelativeAndSpeedBased) {
  float a = 5.0f;
  FloatTo(a, 20.0f, 1.0f).From().SetEase(Ease::Linear);
  EXPECT_EQ(a, 20.0f) << "jumps to the given value at once";
  Frames(30);
  EXPECT_NEAR(a, 12.5f, 1e-4f);

  float b = 5.0f;
  FloatTo(b, 3.0f, 1.0f).SetRelative().SetEase(Ease::Linear);

  Transform& t = NewTransform();
  t.SetLocalPosition(Vec3(0, 2, 0));
  // With SetSpeedBased the 5 is units per second, not a duration. The way from 2 to 12 therefore
  // takes 2 s, and y is at 4.5 after 0.5 s and at 9.5 after 1.5 s.
  Tween roll = Tweens::LocalMoveY(t, 12.0f, 5.0f).SetSpeedBased().SetEase(Ease::Linear);  // 10 units at 5/s
  Frames(30);
  EXPECT_EQ(a, 5.0f);
  EXPECT_NEAR(b, 6.5f, 1e-4f);
  EXPECT_NEAR(t.LocalPosition().y, 4.5f, 1e-4f);
  Frames(60);
  EXPECT_EQ(b, 8.0f);
  EXPECT_NEAR(t.LocalPosition().y, 9.5f, 1e-4f);
  EXPECT_TRUE(roll.IsActive());
  Frames(30);
  EXPECT_EQ(t.LocalPosition().y, 12.0f);
  EXPECT_FALSE(roll.IsActive());
}

// Each kind of tween and delayed call exists once in game time and once in real time. While the
// scale is 0 only the real ones advance. At a scale of 0.5, 30 frames are worth 0.25 s of game
// time, so the scaled call needs 60 of them to reach its 0.5 s.
TEST_F(TweenPlay, RealTimeTweensIgnoreTheTimeScale) {
  float scaled = 0.0f, real = 0.0f;
  int realCalls = 0, scaledCalls = 0;
  FloatTo(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
  FloatTo(real, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  Tweens::DelayedCall(0.5f, [&] { ++realCalls; }, true);
  Tweens::DelayedCall(0.5f, [&] { ++scaledCalls; });
  world.time.timeScale = 0.0f;
  Frames(30);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(scaledCalls, 0);
  world.time.timeScale = 0.5f;
  Frames(30);
  EXPECT_NEAR(scaled, 0.25f, 1e-4f);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(scaledCalls, 0) << "0.25 s of game time so far";
  Frames(30);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(realCalls, 1);
}
