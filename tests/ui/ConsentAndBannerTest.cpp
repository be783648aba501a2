/*
 * Checks two things that lie over the rest of the interface: the consent pop-up during loading and
 * the ad banner during use. The first test holds the loading at the question, answers it, and then
 * reads the answer back from disk after the state in memory is dropped. The second puts a banner
 * on screen, goes through the screens one by one and compares each button's rectangle with the
 * banner's strip.
 */
#include <gtest/gtest.h>

#include "ads/TandrelAdsManager.h"
#include "boot/TandrelGameloader.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/io/Application.h"
#include "platform/services/AdCardView.h"
#include "ui/GDPRPopUpUI.h"
#include "ui/UILoader.h"
#include "ui/Uimanager.h"
#include "ui/UiFixture.h"

namespace {

using uitest::UiTest;

class ConsentTest : public UiTest {};

TEST_F(ConsentTest, PopUpIsAnsweredAboveTheLoaderAndTheConsentIsSavedAtOnce) {
  MakeScene();
  bf::AdNetwork::Settings().consent = bf::ConsentDialogState::Applies;
  TandrelAdsManager* ads = TandrelAdsManager::Instance();
  // The counter is static and may already hold steps from earlier work, so the checks compare with
  // this starting value and not with a fixed number.
  const int loaded = TandrelGameloader::LoadedComponents;
  ads->Initialize();
  UILoader::Instance()->StartLoader(nullptr);
  StepSeconds(0.5);
  GDPRPopUpUI* popUp = GDPRPopUpUI::_instance.Get();
  ASSERT_NE(popUp, nullptr) << "made from the resource GDPRPanel";
  EXPECT_TRUE(popUp->IsPanelActive);
  // A canvas with a higher sorting order is drawn on top, so the question stays reachable while
  // the loader covers the screen.
  EXPECT_GT(popUp->Owner()->GetComponent<bf::Canvas>()->sortingOrder, UILoader::Instance()->GetCanvas()->sortingOrder);
  // Loading must not count the ad set-up as done while the question is open. The count rises by
  // one only after Accept.
  EXPECT_EQ(TandrelGameloader::LoadedComponents, loaded);
  EXPECT_TRUE(TandrelGameloader::IsWaitingForConsent());

  // The privacy link opens its address (not launched in tests) and leaves the pop-up up.
  bf::Application::SetUrlLaunchEnabled(false);
  popUp->Owner()->Find("Panel/PrivacyPolicy")->GetComponent<bf::Button>()->Press();
  bf::Application::SetUrlLaunchEnabled(true);
  EXPECT_EQ(bf::Application::LastOpenedUrl(), popUp->PrivacyPolicyLink);
  EXPECT_FALSE(popUp->PrivacyPolicyLink.empty());
  EXPECT_TRUE(popUp->IsPanelActive);

  popUp->Owner()->Find("Panel/Accept")->GetComponent<bf::Button>()->Press();
  EXPECT_EQ(TandrelGameloader::LoadedComponents, loaded + 1) << "the ad set-up goes on in the same frame";
  EXPECT_TRUE(bf::AdNetwork::HasUserConsent());
  // The save on disk has it before anything else saves: a fresh start reads it back.
  GameStatics::ResetAll();
  // Loads the save again after the reset. If Accept had changed only the data in memory, the flag
  // below would be false.
  PlayerDataManager::Initialize();
  EXPECT_TRUE(PlayerDataManager::playerData().TrackingData.HasPlayerGivenGDPRConsent);
}

// The banner strip at the bottom centre never lies over a control of a screen.
TEST_F(ConsentTest, BannerLeavesEveryScreensControlsFree) {
  MakeScene();
  bf::AdNetwork::InitializeSdk();
  StepSeconds(0.2);
  // The banner is set up in order: SDK, banner, then showing it, with simulated time after the
  // first two steps so that they can finish.
  bf::AdNetwork::CreateBanner("b", bf::BannerAnchor::BottomCenter);
  StepSeconds(0.2);
  bf::AdNetwork::ShowBanner("b");
  Step();
  ASSERT_TRUE(bf::AdNetwork::BannerOnScreen());
  const bf::UiRect strip =
      world->FindObjectByName("AdBanner")->Find("Strip")->GetComponent<bf::RectTransform>()->ScreenRect();
  ASSERT_GT(strip.height, 0.0f);
  EXPECT_NEAR(strip.y + strip.height, static_cast<float>(bf::Screen::Height()), 1.0f) << "at the bottom";
  // Strict comparisons let edges touch. With a strip starting at y = 900, a button that ends
  // exactly at 900 does not overlap it, and one that ends at 901 does if they also meet sideways.
  auto overlaps = [&](const bf::UiRect& r) {
    return r.x < strip.x + strip.width && strip.x < r.x + r.width && r.y < strip.y + strip.height &&
           strip.y < r.y + r.height;
  };
  for (SCREEN_TYPE screen : {SCREEN_TYPE::Home, SCREEN_TYPE::Shop, SCREEN_TYPE::Hud, SCREEN_TYPE::Pause,
                             SCREEN_TYPE::Setting, SCREEN_TYPE::Winscreen, SCREEN_TYPE::GameOver}) {
    ui->OpenScreen(screen, "end3");
    StepSeconds(1.0);
    for (bf::Button* b : world->FindAll<bf::Button>()) {
      // The banner may have buttons of its own, and these naturally lie inside the strip.
      if (b->Owner()->Root()->Name() == "AdBanner") continue;
      auto* rect = b->Owner()->GetComponent<bf::RectTransform>();
      // Full-screen catchers (backdrops) are not controls.
      if (rect && rect->Size().y < 600.0f) {
        EXPECT_FALSE(overlaps(rect->ScreenRect())) << static_cast<int>(screen) << " " << b->Owner()->Name();
      }
    }
  }
}

}  // namespace
