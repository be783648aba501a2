/*
 * Covers sequences, which place tweens, pauses and callbacks on one timeline and play it as a
 * single tween. The tests append, join or insert steps, then advance time either through whole
 * world frames or by calling Tick on the system with steps of any size. Logs and counters show
 * that steps run in order, that time left over in a step carries into the next step or cycle, and
 * that loops count whole cycles. The remaining tests deal with ownership: what a nested tween
 * still answers to, and what happens when the target of a step or of the sequence is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenTestWorld.h"

using namespace bf;

namespace {
using TweenSequences = TweenTestWorld;

// Stamps an entry with the current frame, so one comparison of the log checks both order and
// timing.
std::string At(const char* what) { return std::string(what) + "@" + std::to_string(Time::FrameCount()); }
}  // namespace

TEST_F(TweenSequences, StepsRunInOrderAtTheirTimes) {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  std::vector<std::string> log;
  // The callbacks hold the log by reference but copy the name pointer, because name is a parameter
  // that is gone by the time they run.
  auto tween = [&](float& v, float d, const char* name) {
    return FloatTo(v, 1.0f, d)
        .SetEase(Ease::Linear)
        .OnStart([&log, name] { log.push_back(At((std::string(name) + " start").c_str())); })
        .OnComplete([&log, name] { log.push_back(At((std::string(name) + " end").c_str())); });
  };
  TweenSequence seq = Tweens::NewSequence();
  // Join starts b together with a, and Append continues after the longer of the two.
  // InsertCallback takes a time from the start of the sequence and adds no length, so the duration
  // is 0.5 + 0.25 + 0.5 = 1.25.
  seq.Append(tween(a, 0.5f, "a"))
      .Join(tween(b, 0.25f, "b"))
      .AppendInterval(0.25f)
      .AppendCallback([&] { log.push_back(At("callback")); })
      .Append(tween(c, 0.5f, "c"))
      .InsertCallback(0.1f, [&] { log.push_back(At("inserted")); })
      .OnComplete([&] { log.push_back(At("done")); });
  EXPECT_DOUBLE_EQ(seq.Duration(), 1.25);
  Frames(15);
  EXPECT_NEAR(a, 0.5f, 1e-4f) << "joined tweens run together";
  EXPECT_EQ(b, 1.0f);
  Frames(70);
  // 60 fps: 0.1 s is frame 6, 0.25 s frame 15, 0.5 s frame 30, 0.75 s frame 45, 1.25 s frame 75.
  EXPECT_EQ(log, (std::vector<std::string>{"a start@1", "b start@1", "inserted@6", "b end@15", "a end@30",
                                           "callback@45", "c start@45", "c end@75", "done@75"}));
  EXPECT_FALSE(seq.IsActive());
}

// Two chained moves of one value at frame times that never land on the step boundary: the second
// starts exactly where the first ended and the remainder of the frame carries into it.
TEST_F(TweenSequences, ChainedStepsStayExactAtAnyFrameRate) {
  for (double dt : {1.0 / 60.0, 0.07, 0.13, 0.25, 0.45, 1.0}) {
    SCOPED_TRACE("dt=" + std::to_string(dt));
    float x = 0.0f;
    int completed = 0;
    // The setters refer to x and completed of this pass of the loop, so the sequence has to end
    // before the pass does. It lasts 0.65 s and the ticks below go on to at least 0.8 s.
    Tweens::NewSequence()
        .AppendInterval(0.05f)
        .Append(FloatTo(x, 1.0f, 0.3f).SetEase(Ease::Linear))
        .Append(FloatTo(x, 3.0f, 0.3f).SetEase(Ease::Linear))
        .OnComplete([&] { ++completed; });
    double t = 0.0;
    while (t < 0.8) {
      system.Tick(dt, dt);
      t += dt;
      // With dt = 0.25 the second tick reaches t = 0.5, which lies 0.15 s into the second move, so
      // x is 1 + 2 * 0.15 / 0.3 = 2. With dt = 1.0 a single tick has to run the whole sequence.
      const double expected = t < 0.05 ? 0.0 : t < 0.35 ? (t - 0.05) / 0.3 : t < 0.65 ? 1.0 + 2.0 * (t - 0.35) / 0.3 : 3.0;
      ASSERT_NEAR(x, expected, 1e-4) << "at t=" << t;
    }
    EXPECT_EQ(completed, 1);
  }
}

// Leftover time must be kept from cycle to cycle: 10 s plus 10.01 s gives 20 saves, and 3.5 s more
// reaches 23.51 s and so 23. Dropping the remainder at each cycle would lose saves at 0.07 s a
// frame.
TEST_F(TweenSequences, EndlessCallbackLoopCountsWholeSecondsAtAnyFrameRate) {
  int saves = 0;
  Tweens::NewSequence().AppendInterval(1.0f).AppendCallback([&] { ++saves; }).SetLoops(-1).SetId("AutoSave");
  Frames(600);
  EXPECT_EQ(saves, 10);
  Frames(143, 0.07);  // 10.01 s more
  EXPECT_EQ(saves, 20);
  system.Tick(3.5, 3.5);
  EXPECT_EQ(saves, 23) << "one large step runs every cycle it covers";
  EXPECT_TRUE(Tweens::IsRunning("AutoSave"));
  EXPECT_EQ(Tweens::Kill("AutoSave"), 1);
  Frames(120);
  EXPECT_EQ(saves, 23);

  int ticks = 0;
  Tweens::NewSequence().AppendInterval(1.0f).AppendCallback([&] { ++ticks; }).SetLoops(-1);
  // Ten additions of 0.1 give 0.9999999999999999, so comparing strictly with 1 would delay the
  // callback by a frame. The nine ticks after it reach only 1.9 s and must not count a second
  // cycle.
  for (int i = 0; i < 10; ++i) system.Tick(0.1, 0.1);  // sums to just under 1 in double
  EXPECT_EQ(ticks, 1);
  for (int i = 0; i < 9; ++i) system.Tick(0.1, 0.1);
  EXPECT_EQ(ticks, 1);
}

// One cycle is 0.1 s, or 6 frames, and both zero-length tweens turn by -45 at its end. Incremental
// loops add up, so 48 frames make 8 * -45 = -360. SetUpdate(true) keeps the sequence going while
// the time scale is 0.
TEST_F(TweenSequences, RealTimeIncrementalSpinnerStepsWhilePaused) {
  float angle = 0.0f;
  Transform& loader = NewTransform("Loader");
  Tweens::NewSequence()
      .AppendInterval(0.1f)
      .Append(Tweens::To([&] { return angle; }, [&](float v) { angle = v; }, -45.0f, 0.0f))
      .Append(Tweens::LocalRotateTo(loader, Vec3(0, 0, -45), 0.0f))
      .SetLoops(-1, LoopType::Incremental)
      .SetUpdate(true)
      .SetId("Spinner");
  world.time.timeScale = 0.0f;
  Frames(5);
  EXPECT_EQ(angle, 0.0f) << "steps, not a smooth turn";
  Frames(1);
  EXPECT_EQ(angle, -45.0f);
  Frames(42);  // 0.8 s: a full turn
  EXPECT_EQ(angle, -360.0f);
  // A quaternion and its negative are the same rotation, so only the size of the dot product
  // counts.
  EXPECT_NEAR(std::abs(glm::dot(loader.LocalRotation(), QuatIdentity())), 1.0f, 1e-4f);
  Frames(6);
  EXPECT_EQ(angle, -405.0f) << "allowed past 360";
  EXPECT_NEAR(EulerFromQuat(loader.LocalRotation()).z, -45.0f, 1e-2f);
  Tweens::Kill("Spinner");
  Frames(12);
  EXPECT_EQ(angle, -405.0f);
}

// After 0.75 s, r is 0.25 s into its second 0.5 s cycle and stands at 0.5. After 1.5 s, y has
// turned at 1 and come back to 0.5, right on the inserted callback, which therefore counts again.
// The callback at the turning point belongs to both directions but may run only once.
TEST_F(TweenSequences, RestartAndYoyoLoops) {
  float r = 0.0f, y = 0.0f;
  int rDone = 0, yCrossings = 0, yEnds = 0;
  Tweens::NewSequence()
      .Append(FloatTo(r, 1.0f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(3, LoopType::Restart)
      .OnComplete([&] { ++rDone; });
  Tweens::NewSequence()
      .Append(FloatTo(y, 1.0f, 1.0f).SetEase(Ease::Linear))
      .InsertCallback(0.5f, [&] { ++yCrossings; })
      .AppendCallback([&] { ++yEnds; })
      .SetLoops(2, LoopType::Yoyo);
  system.Tick(0.75, 0.75);
  EXPECT_NEAR(r, 0.5f, 1e-4f) << "second cycle, restarted from 0";
  EXPECT_NEAR(y, 0.75f, 1e-4f);
  system.Tick(0.75, 0.75);
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(rDone, 1);
  EXPECT_NEAR(y, 0.5f, 1e-4f) << "on the way back";
  EXPECT_EQ(yCrossings, 2) << "passed forwards and backwards";
  EXPECT_EQ(yEnds, 1) << "the turning point runs once";
  system.Tick(1.0, 1.0);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(yCrossings, 2);
  EXPECT_EQ(yEnds, 1);
}

// Once appended, a tween is driven by its sequence alone: its id is no longer found, its handle
// can't kill it, and only the sequence counts as active. Killing the sequence ends it too.
TEST_F(TweenSequences, NestedTweensBelongToTheirSequence) {
  float a = 0.0f, b = 0.0f;
  Tween inner = FloatTo(a, 1.0f, 1.0f).SetId("inner");
  TweenSequence seq = Tweens::NewSequence().Append(inner).SetId("outer").SetDelay(0.5f);
  EXPECT_FALSE(Tweens::IsRunning("inner"));
  EXPECT_TRUE(Tweens::IsRunning("outer"));
  EXPECT_EQ(system.ActiveCount(), 1);
  EXPECT_EQ(Tweens::Kill("inner"), 0);
  EXPECT_FALSE(inner.Kill());
  // A tween already in a sequence cannot join another one.
  Tweens::NewSequence().Append(inner).Append(FloatTo(b, 1.0f, 0.1f));
  // These 30 frames just use up the 0.5 s delay of the outer sequence. In the other one the
  // refused tween takes no time, so b is done after 0.1 s.
  Frames(30);
  EXPECT_EQ(a, 0.0f) << "sequence delay";
  Frames(30);
  EXPECT_GT(a, 0.0f);
  EXPECT_EQ(b, 1.0f);
  const float at = a;
  EXPECT_TRUE(seq.Kill());
  EXPECT_FALSE(inner.IsActive());
  Frames(30);
  EXPECT_EQ(a, at);
}

// A cycle without length never uses up any time, so looping until the frame's time is spent would
// hang. One run per frame is the rule, which makes 10 calls in 10 frames.
TEST_F(TweenSequences, ZeroLengthSequences) {
  int once = 0, perFrame = 0;
  Tweens::NewSequence().AppendCallback([&] { ++once; });
  Tweens::NewSequence().AppendCallback([&] { ++perFrame; }).SetLoops(-1);
  Frames(10);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(perFrame, 10) << "an endless empty cycle runs once a frame, never spins";
}

// The sequence itself has no target here, so losing the object of one step doesn't end it. The
// step keeps its place and the rest still plays to the end.
TEST_F(TweenSequences, AStepWhoseTargetDiedIsSkipped) {
  SceneObject* gone = world.CreateObject("gone");
  Transform& kept = NewTransform("kept");
  bool called = false;
  TweenSequence seq = Tweens::NewSequence()
                          .Append(Tweens::ScaleTo(gone->GetTransform(), 2.0f, 0.5f))
                          .Append(Tweens::ScaleTo(kept, 2.0f, 0.5f))
                          .AppendCallback([&] { called = true; });
  Frames(5);
  world.DestroyImmediate(gone);
  Frames(60);
  EXPECT_EQ(kept.LocalScale(), Vec3(2.0f));
  EXPECT_TRUE(called);
  EXPECT_FALSE(seq.IsActive());
}

// SetTarget ties the life of the whole sequence to the panel. When the panel dies before the 0.5 s
// pause is over, neither the pending step nor OnComplete may run, since they could touch what was
// destroyed.
TEST_F(TweenSequences, ASequenceWithADeadTargetEndsQuietly) {
  SceneObject* panel = world.CreateObject("panel");
  bool completed = false, step = false;
  Tweens::NewSequence()
      .AppendInterval(0.5f)
      .AppendCallback([&] { step = true; })
      .SetTarget(panel)
      .OnComplete([&] { completed = true; });
  Frames(5);
  world.DestroyImmediate(panel);
  Frames(60);
  EXPECT_FALSE(step);
  EXPECT_FALSE(completed);
  EXPECT_EQ(system.ActiveCount(), 0);
}
