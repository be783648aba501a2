/*
 * Feeds made-up pointer and key events into Input and checks what a game would read after each
 * frame. The Inject calls only queue events; the InputSystem in the stepped world applies them as
 * the next frame starts, so the tests alternate between injecting, stepping and checking. Input is
 * static and shared by all worlds, and adding a new InputSystem to the fixture's world is what
 * gives each test a clean start.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace bf {
namespace {

class InputTest : public ::testing::Test {
 protected:
  InputTest() { world.AddSystem<InputSystem>(); }
  // MultiTouchSwitch ends with this static switch off, which could otherwise carry over into later
  // tests.
  ~InputTest() override { Input::multiTouchEnabled = true; }
  void Step() { world.Step(1.0 / 60.0); }
  World world;
};

TEST_F(InputTest, TapIsDownOneFrameAndUpTheNext) {
  // One call stands for a press and a release, but they are spread over two frames so that a game
  // sees the pointer held in between.
  Input::InjectTap({100, 200});
  EXPECT_FALSE(Input::PointerDown()) << "nothing changes before the next frame starts";
  Step();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_FALSE(Input::PointerUp());
  EXPECT_EQ(Input::PointerPosition(), Vec2(100, 200));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Step();
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
  Step();
  EXPECT_FALSE(Input::PointerUp());
}

// Unlike a tap, both events here are applied in one frame. The two edges are reported together,
// while the held state follows the last event and is already false.
TEST_F(InputTest, DownAndUpBetweenTwoFramesAreBothSeen) {
  Input::InjectPointerDown(Input::kMousePointerId, {5, 5});
  Input::InjectPointerUp(Input::kMousePointerId, {6, 5});
  Step();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(InputTest, PointerMoveGivesDeltaAndPressPositionStays) {
  Input::InjectPointerDown(Input::kMousePointerId, {10, 10});
  Step();
  Input::InjectPointerMove(Input::kMousePointerId, {30, 15});
  Step();
  const PointerState* m = Input::FindPointer(Input::kMousePointerId);
  ASSERT_NE(m, nullptr);
  // The delta covers one frame: (30, 15) minus (10, 10) is (20, 5). Without a further move it
  // falls back to zero in the next frame.
  EXPECT_EQ(m->delta, Vec2(20, 5));
  EXPECT_EQ(m->pressPosition, Vec2(10, 10));
  Step();
  EXPECT_EQ(Input::FindPointer(Input::kMousePointerId)->delta, Vec2(0, 0));
}

TEST_F(InputTest, TouchPhasesAndRemovalAfterLift) {
  Input::InjectPointerDown(3, {50, 60});
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::PointerDown()) << "the first finger is the primary pointer";
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::InjectPointerMove(3, {55, 60});
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  Input::InjectPointerUp(3, {55, 60});
  Step();
  // The lifted finger stays in the list for one more frame, so a game can still read its Ended
  // phase; after that it is removed.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::PointerUp());
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MultiTouchSwitch) {
  for (bool multi : {true, false}) {
    SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
    // Clears the touches of the previous round, so that both rounds start from the same state.
    Input::Reset();
    Input::multiTouchEnabled = multi;
    Input::InjectPointerDown(0, {10, 10});
    Input::InjectPointerDown(1, {20, 20});
    Step();
    // With the switch off the second finger is ignored from its press on, and its lift below must
    // be ignored as well.
    EXPECT_EQ(Input::TouchCount(), multi ? 2 : 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // The second finger's lift must not end the first one's press.
    Input::InjectPointerUp(1, {20, 20});
    Step();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerUp());
    Input::InjectPointerUp(0, {10, 10});
    Step();
    EXPECT_TRUE(Input::PointerUp());
  }
}

TEST_F(InputTest, KeysByNameDownHeldUp) {
  Input::InjectKey("Escape", true);
  Step();
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  EXPECT_TRUE(Input::GetKeyDown("escape")) << "names are case-insensitive";
  EXPECT_TRUE(Input::GetKey("Escape"));
  EXPECT_TRUE(Input::AnyKeyDown());
  EXPECT_FALSE(Input::GetKeyDown("Space"));
  Step();
  // GetKeyDown reports the change and lasts one frame; GetKey reports the state and lasts until
  // the release.
  EXPECT_FALSE(Input::GetKeyDown("Escape"));
  EXPECT_TRUE(Input::GetKey("Escape"));
  Input::InjectKey("Escape", false);
  Step();
  EXPECT_TRUE(Input::GetKeyUp("Escape"));
  EXPECT_FALSE(Input::GetKey("Escape"));
}

TEST_F(InputTest, PauseReleasesEverything) {
  Input::InjectPointerDown(Input::kMousePointerId, {1, 1});
  Input::InjectKey("Space", true);
  Step();
  world.SetPaused(true);
  // No release was injected: pausing itself must produce one for the pointer and the key.
  // Otherwise a finger lifted while the game is paused could leave its press held for good.
  Step();
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_TRUE(Input::GetKeyUp("Space"));
  EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(InputTest, NewInputSystemStartsClean) {
  // Queued but not yet applied, since the fixture's world is not stepped. The second InputSystem
  // has to drop it rather than replay it.
  Input::InjectPointerDown(Input::kMousePointerId, {1, 1});
  World other;
  other.AddSystem<InputSystem>();
  other.Step(1.0 / 60.0);
  EXPECT_FALSE(Input::PointerDown());
}

}  // namespace
}  // namespace bf
