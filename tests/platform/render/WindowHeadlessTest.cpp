/*
 * Opens a window in headless mode and steps a world with a render system on it, expecting no
 * device, no screenshot and an event pump that reports true until a close is requested.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

namespace bf {
namespace {

TEST(WindowHeadless, RunsFramesWithoutVideoAndDrawsNothing) {
  Window headless;
  WindowSettings s;
  s.headless = true;
  s.width = 300;
  s.height = 400;
  ASSERT_TRUE(headless.Open(s));
  EXPECT_EQ(Screen::Width(), 300);
  World world;
  auto* r = world.AddSystem<RenderSystem>(&headless);
  world.Step(1.0 / 60.0);
  EXPECT_FALSE(r->HasDevice());
  EXPECT_FALSE(r->SaveScreenshot("/tmp/never.png"));
  EXPECT_TRUE(headless.PumpEvents());
  headless.RequestClose();
  EXPECT_FALSE(headless.PumpEvents());
  // Screen is static and outlives this window, so the 300 by 400 size must not carry over into
  // later tests of the same process.
  Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace bf
