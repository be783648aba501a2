/*
 * Runs coroutine sequences owned by components through their various waits, one frame at a time.
 * Runner logs a line at each stage, and the fixture steps its world in frames of 1/60 s, so a test
 * can tell on which frame a wait ended. The scheduler's running count then shows whether a
 * sequence was dropped after it finished, threw, or lost its owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace bf;

namespace {
struct Runner : Component {
  std::vector<std::string> steps;
  Co Waits() {
    steps.push_back("begin");
    co_await WaitSeconds{0.5};
    steps.push_back("after 0.5s @" + std::to_string(Time::FrameCount()));
    co_await NextFrame{};
    steps.push_back("next frame @" + std::to_string(Time::FrameCount()));
    co_await NextPhysicsStep{};
    steps.push_back("physics");
    co_await EndOfFrame{};
    steps.push_back("end of frame");
  }
  Co Child(int n) {
    for (int i = 0; i < n; ++i) {
      steps.push_back("child " + std::to_string(i));
      co_await NextFrame{};
    }
  }
  Co Parent() {
    steps.push_back("parent begin");
    // Awaiting another Co holds this one until the child has run to its end, across as many frames
    // as the child needs.
    co_await Child(2);
    steps.push_back("parent end");
  }
  Co Forever() {
    for (;;) {
      steps.push_back("tick");
      co_await NextFrame{};
    }
  }
  Co Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

struct SeqTest : ::testing::Test {
  World world;
  Runner* r = nullptr;
  void SetUp() override { r = world.CreateObject("r")->AddComponent<Runner>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0 / 60.0);
  }
};
}  // namespace

TEST_F(SeqTest, WaitsResumeAtTheirMoments) {
  r->StartSequence(r->Waits());
  EXPECT_EQ(r->steps, (std::vector<std::string>{"begin"})) << "runs to its first wait inside the call";
  Frames(29);
  EXPECT_EQ(r->steps.size(), 1u);
  Frames(1);  // 30 frames of 1/60 s = 0.5 s
  ASSERT_EQ(r->steps.size(), 2u);
  EXPECT_EQ(r->steps[1], "after 0.5s @30");
  Frames(1);
  EXPECT_EQ(r->steps[2], "next frame @31");
  // Leaves more than one frame because a physics step need not fall in every frame; the
  // end-of-frame wait then follows it.
  Frames(3);
  EXPECT_EQ(r->steps.size(), 5u);
  EXPECT_EQ(world.sequences.RunningCount(), 0u);
}

TEST_F(SeqTest, GameSecondsFollowTimeScaleRealSecondsDoNot) {
  struct Two : Component {
    int game = 0, real = 0;
    Co G() {
      co_await WaitSeconds{0.1};
      game++;
    }
    Co R() {
      co_await WaitRealSeconds{0.1};
      real++;
    }
  };
  Two* t = world.CreateObject("t")->AddComponent<Two>();
  world.time.timeScale = 0.0f;
  t->StartSequence(t->G());
  t->StartSequence(t->R());
  // Ten frames make about 0.167 s, past both waits of 0.1 s, so the game counter stays at 0 only
  // because of the time scale.
  Frames(10);
  EXPECT_EQ(t->game, 0);
  EXPECT_EQ(t->real, 1);
}

TEST_F(SeqTest, NestedSequenceRunsToItsEnd) {
  r->StartSequence(r->Parent());
  // Child waits once after each of its two lines, which takes two frames; the third leaves room
  // for the return to the parent.
  Frames(3);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"parent begin", "child 0", "child 1", "parent end"}));
}

TEST_F(SeqTest, StopByHandleAndEndsWithOwnerOrDeactivation) {
  auto h = r->StartSequence(r->Forever());
  Frames(2);
  EXPECT_TRUE(world.sequences.IsRunning(h));
  r->StopSequence(h);
  // Taken after the stop, so any further "tick" would change the size.
  const size_t n = r->steps.size();
  Frames(2);
  EXPECT_EQ(r->steps.size(), n);

  r->StartSequence(r->Forever());
  // Deactivation ends the sequence for good. The owner is switched on again below for the next
  // case, not to resume this one.
  r->Owner()->SetActive(false);
  Frames(2);
  EXPECT_EQ(world.sequences.RunningCount(), 0u);
  r->Owner()->SetActive(true);

  r->StartSequence(r->Forever());
  world.Destroy(r->Owner());
  Frames(2);
  EXPECT_EQ(world.sequences.RunningCount(), 0u);
}

TEST_F(SeqTest, InactiveOwnerCannotStart) {
  r->Owner()->SetActive(false);
  auto h = r->StartSequence(r->Forever());
  EXPECT_FALSE(h);
  // Not even the part before the first wait may run when the start is refused.
  EXPECT_TRUE(r->steps.empty());
}

TEST_F(SeqTest, WaitUntilPollsEachFrame) {
  bool flag = false;
  int done = 0;
  struct W : Component {
    // The pointers lead to locals of the test, so this must not resume after the test body has
    // returned.
    Co Run(bool* f, int* d) {
      co_await WaitUntil([f] { return *f; });
      (*d)++;
    }
  };
  W* w = world.CreateObject("w")->AddComponent<W>();
  w->StartSequence(w->Run(&flag, &done));
  Frames(3);
  EXPECT_EQ(done, 0);
  flag = true;
  Frames(1);
  EXPECT_EQ(done, 1);
}

TEST_F(SeqTest, ExceptionEndsSequenceWithAnError) {
  LogCapture log;
  // Keeps the expected error out of the test output while the capture still records it. The
  // setting is global, so it is switched back before the checks.
  Log::SetEcho(false);
  r->StartSequence(r->Throws());
  Frames(2);
  Log::SetEcho(true);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(world.sequences.RunningCount(), 0u);
}
