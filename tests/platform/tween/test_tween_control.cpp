/*
 * Exercises stopping, completing and looking up tweens from outside: by id, by target, by handle,
 * and all at once. Tweens are started on local floats or scene objects, stepped at 60 frames a
 * second, then ended early, and the values and callback counts show what ran. Several tests
 * re-enter the system from its own callbacks, where a tween may kill itself, start others or call
 * KillAll again. The setters capture locals by reference, so those locals have to outlive each
 * step in which their tween still runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestWorld.h"
#include "platform/core/Log.h"

using namespace bf;

namespace {
using TweenControl = TweenTestWorld;

// A component with a value of its own, so that tweens can be bound to a target other than a
// Transform.
struct Fader : Component {
  float alpha = 1.0f;
};
}  // namespace

// Ids are compared whole, so \"12\" finds nothing although all three ids begin with it. Kill
// returns 2 because the tween still waiting in its 5 s delay counts as well.
TEST_F(TweenControl, KillAndQueryById) {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  int completed = 0;
  FloatTo(a, 1.0f, 1.0f).SetId("12Activate").OnComplete([&] { ++completed; });
  FloatTo(b, 1.0f, 1.0f).SetId("12Activate").SetDelay(5.0f);
  FloatTo(c, 1.0f, 1.0f).SetId("12Deactivate");
  EXPECT_TRUE(Tweens::IsRunning("12Activate"));
  EXPECT_FALSE(Tweens::IsRunning("12"));
  Frames(30);
  // Remembers the value reached after half a second, since a plain kill must freeze it there and
  // neither finish it nor rewind it.
  const float aAt = a;
  EXPECT_EQ(Tweens::Kill("12Activate"), 2);
  EXPECT_FALSE(Tweens::IsRunning("12Activate"));
  EXPECT_TRUE(Tweens::IsRunning("12Deactivate"));
  Frames(60);
  EXPECT_EQ(a, aAt) << "killed without completing";
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(Tweens::IsRunning("12Deactivate")) << "ended by itself";
  EXPECT_EQ(Tweens::Kill("12Deactivate"), 0);
}

// Completing a tween that is still in its 2 s delay has to run OnStart before OnComplete, so
// callbacks that come in pairs stay paired.
TEST_F(TweenControl, KillByIdWithCompletionJumpsToTheEnd) {
  float a = 0.0f;
  std::vector<std::string> log;
  FloatTo(a, 8.0f, 1.0f).SetId("OnDropDown").SetDelay(2.0f).OnStart([&] { log.push_back("start"); }).OnComplete([&] {
    // The id must already be free when the callback runs, hence running=0. The tween started here
    // under the same id isn't swept up by the call in progress, so Complete returns 1 and the new
    // one goes on running.
    log.push_back("complete, running=" + std::to_string(Tweens::IsRunning("OnDropDown")));
    // Chaining another step under the same id from the completion works.
    FloatTo(a, 0.0f, 1.0f).SetId("OnDropDown");
  });
  Frames(1);
  EXPECT_EQ(Tweens::Complete("OnDropDown"), 1);
  EXPECT_EQ(a, 8.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "complete, running=0"}));
  EXPECT_TRUE(Tweens::IsRunning("OnDropDown"));
}

// A handle names one particular tween, not the place it was kept in. Once that tween has ended,
// calls through the handle must do nothing, even when a newer tween has taken over the storage.
TEST_F(TweenControl, HandlesStaySafeAfterTheTweenEnds) {
  float a = 0.0f, b = 0.0f;
  Tween first = FloatTo(a, 1.0f, 0.1f);
  Frames(10);
  EXPECT_FALSE(first.IsActive());
  Tween second = FloatTo(b, 1.0f, 1.0f);  // may reuse the first one's slot
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(first.Kill());
  // If any of these settings reached the second tween, it would be delayed by 10 s, answer to
  // \"x\" or hit the FAIL when it completes.
  first.SetDelay(10.0f).SetId("x").OnComplete([] { FAIL() << "settings on a dead handle must not land"; });
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(Tweens::IsRunning("x"));
  Frames(60);
  EXPECT_EQ(b, 1.0f);
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.SetEase(Ease::InQuad);
  EXPECT_FALSE(none.Kill());
}

// The target is what ties these tweens together: both transform tweens on root go in one call, the
// one on other carries on. Passing true for the fader completes its tween, so alpha jumps to 0
// instead of stopping partway.
TEST_F(TweenControl, KillTweensOfATarget) {
  Transform& root = NewTransform("root");
  Transform& other = NewTransform("other");
  Tweens::ScaleTo(root, 3.0f, 1.0f);
  Tweens::LocalMoveX(root, 5.0f, 1.0f);
  Tweens::ScaleTo(other, 3.0f, 1.0f);
  auto* fader = world.CreateObject("f")->AddComponent<Fader>();
  Tweens::To(fader, [fader] { return fader->alpha; }, [fader](float a) { fader->alpha = a; }, 0.0f, 1.0f);
  Frames(6);
  const Vec3 rootScale = root.LocalScale();
  EXPECT_EQ(Tweens::KillTweensOf(root), 2);
  EXPECT_EQ(Tweens::KillTweensOf(fader, true), 1);
  EXPECT_EQ(fader->alpha, 0.0f) << "completed";
  Frames(60);
  EXPECT_EQ(root.LocalScale(), rootScale);
  EXPECT_EQ(other.LocalScale(), Vec3(3.0f));
}

// Both tweens add to the same counter, but only the fade reports each update, so five frames give
// 5. The scale tween would add to it only by completing, which must not happen when its object
// goes away.
TEST_F(TweenControl, DestroyedTargetsEndTheirTweensQuietly) {
  SceneObject* obj = world.CreateObject("balloon");
  auto* fader = world.CreateObject("f")->AddComponent<Fader>();
  int callbacks = 0;
  int setterCalls = 0;
  Tween scale = Tweens::ScaleTo(obj->GetTransform(), 2.0f, 1.0f).OnComplete([&] { ++callbacks; });
  Tween fade = Tweens::To(fader, [fader] { return fader->alpha; },
                          [fader, &setterCalls](float a) {
                            fader->alpha = a;
                            ++setterCalls;
                          },
                          0.0f, 1.0f)
                   .OnUpdate([&] { ++callbacks; });
  Frames(5);
  EXPECT_EQ(callbacks, 5);
  callbacks = 0;
  Destroy(obj);
  Destroy(fader);
  // Destroy takes effect at the end of the next frame, so the setter is still called once more
  // with a live fader. Any later call would write through a dangling pointer.
  const int setterBefore = setterCalls;
  Frames(1);  // destruction happens at the end of this frame
  Frames(60);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(callbacks, 1) << "only the update of the frame before destruction";
  EXPECT_EQ(setterCalls, setterBefore + 1);
  EXPECT_EQ(system.ActiveCount(), 0);
}

// Five tweens are counted but only four finish with a callback: an endless loop has no end to jump
// to, so it is just killed. The others complete in the order they were created, and the sequence
// runs its remaining step before its own OnComplete.
TEST_F(TweenControl, KillAllWithCompletionSetsEndValuesAndRunsCallbacks) {
  Transform& a = NewTransform("a");
  float f = 0.0f, loop = 0.0f;
  std::vector<std::string> log;
  Tweens::ScaleTo(a, 3.0f, 0.2f).OnComplete([&] { log.push_back("scale"); });
  FloatTo(f, 4.0f, 2.0f).SetDelay(1.0f).OnComplete([&] { log.push_back("float"); });
  FloatTo(loop, 1.0f, 1.0f).SetLoops(-1).OnComplete([&] { log.push_back("endless"); });
  Tweens::DelayedCall(5.0f, [&] { log.push_back("delayed"); });
  Tweens::NewSequence().AppendInterval(1.0f).AppendCallback([&] { log.push_back("step"); }).OnComplete([&] {
    log.push_back("sequence");
  });
  Frames(3);
  EXPECT_EQ(Tweens::KillAll(true), 5);
  EXPECT_EQ(a.LocalScale(), Vec3(3.0f));
  EXPECT_EQ(f, 4.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"scale", "float", "delayed", "step", "sequence"}));
  EXPECT_EQ(system.ActiveCount(), 0);
  const float loopAt = loop;
  Frames(30);
  EXPECT_EQ(loop, loopAt) << "the endless tween was killed";
}

// The outer call reaches a first, whose callback ends b and c in the nested call. The outer call
// then finds b gone and returns 1, and neither callback may run twice.
TEST_F(TweenControl, CallbacksDuringKillAllMayStartTweensAndCallItAgain) {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  int aDone = 0, bDone = 0;
  Tween started;
  FloatTo(a, 1.0f, 1.0f).OnComplete([&] {
    ++aDone;
    started = FloatTo(c, 1.0f, 1.0f);  // survives this KillAll
    Tweens::KillAll(true);              // completes the rest right here, not twice
  });
  FloatTo(b, 1.0f, 1.0f).OnComplete([&] { ++bDone; });
  Frames(1);
  EXPECT_EQ(Tweens::KillAll(true), 1) << "b was already ended by the nested call";
  EXPECT_EQ(aDone, 1);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(b, 1.0f);
  // The nested KillAll began after c's tween was created, so it completed that one too.
  EXPECT_EQ(c, 1.0f);
  EXPECT_FALSE(started.IsActive());
  EXPECT_EQ(system.ActiveCount(), 0);
}

// KillAll handles only the tweens that existed when it began. The chained one keeps running and is
// halfway to 2 after 30 frames, at 1.
TEST_F(TweenControl, TweensStartedByCompletionCallbacksSurviveKillAll) {
  float a = 0.0f, chained = 0.0f;
  Tween next;
  FloatTo(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { next = FloatTo(chained, 2.0f, 1.0f).SetEase(Ease::Linear); });
  Frames(1);
  EXPECT_EQ(Tweens::KillAll(true), 1);
  EXPECT_TRUE(next.IsActive());
  EXPECT_EQ(chained, 0.0f);
  Frames(30);
  EXPECT_NEAR(chained, 1.0f, 1e-4f);
}

// The callback reads self by reference, so it sees the handle assigned after the chain was built.
// Killing from inside the third update must stop the tween at once, with no fourth update and no
// completion.
TEST_F(TweenControl, CallbacksMayKillTheirOwnTween) {
  float a = 0.0f;
  int updates = 0, completes = 0;
  Tween self;
  self = FloatTo(a, 1.0f, 1.0f).OnUpdate([&] {
    if (++updates == 3) self.Kill();
  }).OnComplete([&] { ++completes; });
  Frames(60);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenControl, DelayedCallsFireOnceAndCanBeCancelledById) {
  int fired = 0, cancelled = 0;
  Tweens::DelayedCall(0.5f, [&] { ++fired; });
  Tweens::DelayedCall(0.5f, [&] { ++cancelled; }).SetId("NotifShakeAnim27");
  // 29 frames are about 0.483 s, just short of the delay, so the cancelled call is stopped in the
  // last frame in which it can be.
  Frames(29);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Tweens::Kill("NotifShakeAnim27"), 1);
  Frames(1);
  EXPECT_EQ(fired, 1);
  Frames(60);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelled, 0);
}

// The two capacities are separate: 20 tweens outgrow 4 and 5 sequences outgrow 2, which gives one
// warning each however often the storage grows.
TEST_F(TweenControl, CapacityGrowsWithOneWarningInsteadOfDropping) {
  LogCapture capture;
  Tweens::SetCapacity(4, 2);
  EXPECT_EQ(system.TweenCapacity(), 4);
  std::vector<float> values(20, 0.0f);
  for (float& v : values) FloatTo(v, 1.0f, 0.5f);
  for (int i = 0; i < 5; ++i) Tweens::NewSequence().AppendInterval(0.1f);
  EXPECT_EQ(system.ActiveCount(), 25);
  Frames(30);
  for (float v : values) EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(capture.Count("Tween capacity exceeded"), 2) << "one for tweens, one for sequences";
  EXPECT_GE(system.TweenCapacity(), 20);
  // The first batch has ended after 30 frames, so 20 new tweens fit into the capacity already
  // gained and must not warn again.
  for (float& v : values) FloatTo(v, 0.0f, 0.5f);
  Frames(1);
  EXPECT_EQ(capture.Count("Tween capacity exceeded"), 2);
}
