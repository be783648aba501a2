/*
 * Checks how panels fade in and out and how the shared loader behaves, by stepping the test world
 * and reading alpha, flags and event counts between frames. A panel comes from one helper that
 * sets its fields, hooks listeners to three counters and only then switches the object on. The
 * loader tests go through the one loader instance and reach its callback with injected taps.
 */
#include <gtest/gtest.h>

#include "platform/canvas/Button.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/UiImage.h"
#include "platform/tween/Tweens.h"
#include "ui/UILoader.h"
#include "ui/UIPanel.h"
#include "ui/UiFixture.h"

namespace uitest {
namespace {

class PanelTest : public UiTest {
 protected:
  // A panel on a fresh object; the object starts switched off so the fields are set before the
  // panel's creation step runs.
  UIPanel* MakePanel(bool activeOnStart, float alpha) {
    bf::SceneObject* o = world->CreateObject("Panel");
    o->SetActive(false);
    // The alpha set here is where the first fade begins, so it has to be in place before the
    // object is switched on at the end.
    o->AddComponent<bf::CanvasGroup>()->alpha = alpha;
    UIPanel* p = o->AddComponent<UIPanel>();
    p->isActiveOnStart = activeOnStart;
    p->OnActivate.listeners.AddListener([this] { ++activated; });
    p->OnReadyToActivate.listeners.AddListener([this] { ++readyToActivate; });
    p->OnDeactivate.listeners.AddListener([this] { ++deactivated; });
    o->SetActive(true);
    return p;
  }
  float Alpha(UIPanel* p) { return p->GetCanvasGroup()->alpha; }
  int activated = 0, readyToActivate = 0, deactivated = 0;
};

TEST_F(PanelTest, TakesInputOnlyOnTheFrameTheFadeCompletes) {
  UIPanel* p = MakePanel(true, 0.0f);
  int frames = 0;
  // The limit of 60 frames ends the loop if the panel never activates; the checks after it then
  // fail instead of the test hanging.
  while (!p->IsPanelActive && frames < 60) {
    EXPECT_TRUE(p->IsActivating());
    EXPECT_FALSE(p->GetCanvasGroup()->interactable && activated > 0);
    Step();
    ++frames;
  }
  EXPECT_TRUE(p->IsPanelActive);
  EXPECT_FALSE(p->IsActivating());
  EXPECT_EQ(Alpha(p), 1.0f);
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(readyToActivate, 1);
  EXPECT_NEAR(frames, 12, 1);  // 0.2 s at 60 frames per second
  EXPECT_TRUE(p->GetCanvasGroup()->interactable);
  EXPECT_TRUE(p->GetCanvasGroup()->blocksRaycasts);
}

TEST_F(PanelTest, DeactivatingDuringTheShowFadeEndsHiddenWithoutActivating) {
  UIPanel* p = MakePanel(true, 0.0f);
  Step(5);
  ASSERT_TRUE(p->IsActivating());
  p->DeactivatePanel();
  // 40 frames are about 0.67 s, more than three times the 0.2 s fade. Checking on each frame also
  // catches a panel that turns active for a moment and then hides.
  for (int i = 0; i < 40; ++i) {
    Step();
    EXPECT_FALSE(p->IsPanelActive);
  }
  EXPECT_EQ(activated, 0);
  EXPECT_EQ(deactivated, 1);
  EXPECT_EQ(Alpha(p), 0.0f);
  EXPECT_FALSE(p->GetCanvasGroup()->blocksRaycasts);
}

TEST_F(PanelTest, HiddenOnStartFadesFromTheAuthoredAlpha) {
  UIPanel* p = MakePanel(false, 0.8f);
  p->DisableObjectOnDeactivation = true;
  // Two frames are a small part of the fade, so alpha must lie strictly between 0.8 and 0. A jump
  // straight to hidden fails the second check.
  Step(2);
  EXPECT_LT(Alpha(p), 0.8f);
  EXPECT_GT(Alpha(p), 0.0f);
  StepSeconds(0.3);
  EXPECT_EQ(Alpha(p), 0.0f);
  EXPECT_FALSE(p->GameObject().ActiveSelf());
  // Activating switches the object on again.
  p->ActivatePanel();
  EXPECT_TRUE(p->GameObject().ActiveSelf());
}

TEST_F(PanelTest, FadesAndSpinnerRunOnRealTimeWhilePaused) {
  UIPanel* p = MakePanel(true, 0.0f);
  // With the scale at 0 game time stands still, so a fade driven by it would stay at alpha 0 and
  // never activate.
  bf::Time::SetTimeScale(0.0f);
  StepSeconds(0.3);
  EXPECT_TRUE(p->IsPanelActive);
  p->DeactivatePanel();
  StepSeconds(0.3);
  EXPECT_EQ(Alpha(p), 0.0f);

  UILoader* loader = UILoader::Instance();
  ASSERT_NE(loader, nullptr);
  loader->StartLoader(nullptr);
  // The starting angle is kept because only the difference is checked, whatever angle the loader
  // shows when it starts.
  const float z0 = loader->Loader->GetTransform().LocalEulerAngles().z;
  StepSeconds(0.25);
  const float turned = loader->Loader->GetTransform().LocalEulerAngles().z - z0;
  // Two steps of 45 degrees in 0.25 s (one every 0.1 s), in jumps.
  EXPECT_NEAR(std::fmod(turned + 360.0f, 360.0f), 90.0f, 0.5f);
  EXPECT_TRUE(loader->IsPanelActive);
}

TEST_F(PanelTest, LoaderComesFromItsResourceOnceAndAboveEverything) {
  UILoader* a = UILoader::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GameObject().Name(), "UILoader");
  EXPECT_EQ(a->GetCanvas()->sortingOrder, 1000);
  EXPECT_EQ(UILoader::Instance(), a);
  EXPECT_TRUE(UILoader::IsSpawnedAlready);
  // Starts down.
  StepSeconds(0.3);
  EXPECT_FALSE(a->IsPanelActive);
  // A second loader placed later removes itself.
  auto t = bf::Resources::Load<bf::Template>("UILoader");
  bf::Ref<bf::SceneObject> second(world->Instantiate(*t->Root()));
  // The extra loader is gone only after a step; the reference then tests false while the first
  // loader stays the instance.
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(UILoader::Instance(), a);
}

TEST_F(PanelTest, StartingTwiceKeepsTheFirstCallbackAndABackgroundTapRunsItOnce) {
  int a = 0, b = 0;
  UILoader* loader = UILoader::Instance();
  loader->StartLoader([&a] { ++a; });
  // Three frames are less than the fade, so the second start arrives while the loader is still
  // coming up.
  Step(3);
  loader->StartLoader([&b] { ++b; });
  StepSeconds(0.3);
  bf::SceneObject* bg = loader->GameObject().Find("Background");
  ASSERT_NE(bg, nullptr);
  TapOn(bg);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  TapOn(bg);
  EXPECT_EQ(a, 1);  // once per raise

  // After StopLoader, a tap on the fading background does nothing.
  loader->StartLoader([&a] { ++a; });
  StepSeconds(0.3);
  loader->StopLoader();
  Step();
  TapOn(bg);
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(bf::Tweens::IsRunning("Spinner"));
}

}  // namespace
}  // namespace uitest
