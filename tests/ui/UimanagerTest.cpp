/*
 * Drives the real screens through Uimanager and checks what ends up visible, along with the time
 * scale, player data and shop state behind it. A test builds its scene with MakeScene, opens
 * screens by call or by tap, then steps frames so that tweens, ads and countdowns can run.
 * StepSeconds turns seconds into frames at 60 per second, so many waits are picked to land just
 * before or just after a delay. Tests that need a second scene call Restart, then InstallSystems
 * and PlayerDataManager::Initialize, before MakeScene writes the level index and creates objects.
 */
#include <gtest/gtest.h>

#include "ads/TandrelAdsManager.h"
#include "platform/canvas/Animator.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RichLabel.h"
#include "platform/canvas/UiImage.h"
#include "platform/services/AdNetwork.h"
#include "localization/LocalizedText.h"
#include "persistence/SaveTrouble.h"
#include "platform/tween/Tweens.h"
#include "ui/DailyRewardsInterface.h"
#include "ui/UiFixture.h"

namespace uitest {
namespace {

class ScreensTest : public UiTest {};

TEST_F(ScreensTest, PauseLeavesTimeFrozenAndEveryOtherScreenRestartsTime) {
  MakeScene();
  // Pause itself is left out. The last entry is a raw 42 cast to the enum, so restarting time and
  // recording currenScreen are checked for a bare number too.
  const SCREEN_TYPE all[] = {SCREEN_TYPE::Home,      SCREEN_TYPE::Option, SCREEN_TYPE::Shop,
                             SCREEN_TYPE::GameOver,  SCREEN_TYPE::Winscreen, SCREEN_TYPE::Hud,
                             SCREEN_TYPE::Setting,   static_cast<SCREEN_TYPE>(42)};
  for (SCREEN_TYPE t : all) {
    // Pausing again in each round sets the scale back to 0, so the 1.0 below has to come from this
    // round's OpenScreen.
    ui->OpenPause();
    EXPECT_EQ(bf::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Shown(ui->pause));
    ui->OpenScreen(t, "end3");
    EXPECT_EQ(bf::Time::TimeScale(), 1.0f) << static_cast<int>(t);
    EXPECT_FALSE(Shown(ui->pause));
    EXPECT_EQ(ui->currenScreen, t);
  }
  // Game time stands still under the pause screen.
  ui->OpenPause();
  const double before = world->time.time;
  Step(30);
  // Exact equality is intended: at scale 0 the 30 frames must add nothing at all.
  EXPECT_EQ(world->time.time, before);
}

TEST_F(ScreensTest, OnlyOneScreenRootIsUpAndTheHudStaysUnderMenus) {
  MakeScene();
  struct Case {
    SCREEN_TYPE type;
    // A pointer to member: the row names the field, and comparing it with r below tells which root
    // should be up.
    bf::Ref<bf::SceneObject> Uimanager::*root;
    // hudTop is the expected state of the HUD's child 0, hudPlay that of children 1 and 2.
    bool hudTop, hudPlay, inMenu;
  };
  const Case cases[] = {
      {SCREEN_TYPE::Home, &Uimanager::home, true, false, true},
      {SCREEN_TYPE::Shop, &Uimanager::shop, false, false, true},  // the shop shows its own wallet
      {SCREEN_TYPE::GameOver, &Uimanager::gameOver, true, false, true},
      {SCREEN_TYPE::Winscreen, &Uimanager::winScreen, true, false, true},
      {SCREEN_TYPE::Hud, &Uimanager::hud, true, true, false},
      {SCREEN_TYPE::Pause, &Uimanager::pause, true, false, true},
      {SCREEN_TYPE::Setting, &Uimanager::setting, false, false, true},
  };
  // The HUD is not in this list because it stays shown in every case. In the Hud row no entry
  // matches, so all six roots must be hidden.
  bf::Ref<bf::SceneObject> Uimanager::*roots[] = {&Uimanager::home,      &Uimanager::shop,  &Uimanager::gameOver,
                                                  &Uimanager::winScreen, &Uimanager::pause, &Uimanager::setting};
  for (const Case& c : cases) {
    ui->OpenScreen(c.type, "end3");
    for (auto r : roots) EXPECT_EQ(Shown(ui->*r), r == c.root) << static_cast<int>(c.type);
    EXPECT_TRUE(Shown(ui->hud));
    // ActiveSelf reads the child's own switch, since the HUD root above it is active in every row.
    EXPECT_EQ(ui->hud->GetChild(0)->ActiveSelf(), c.hudTop) << static_cast<int>(c.type);
    EXPECT_EQ(ui->hud->GetChild(1)->ActiveSelf(), c.hudPlay);
    EXPECT_EQ(ui->hud->GetChild(2)->ActiveSelf(), c.hudPlay);
    EXPECT_EQ(ui->isInMenu, c.inMenu);
  }
}

TEST_F(ScreensTest, HomeShowsTheLevelNumberAndTheHudBothGaugeEnds) {
  // The index counts from 0 and the labels from 1: index 4 reads "Level 5", and the gauge runs
  // from 5 to 6.
  MakeScene(4);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Home);
  EXPECT_EQ(ui->homelevelCount->Text(), "Level 5");
  EXPECT_EQ(ui->currentLevel->Text(), "5");
  EXPECT_EQ(ui->nextLevel->Text(), "6");
  PlayerDataManager::playerData().currencyCount = 230;
  // One call has to refresh both wallets, the HUD's and the shop's.
  ui->UpdateCurrencyCount();
  EXPECT_EQ(ui->currencyCount->Text(), "230");
  EXPECT_EQ(ui->shopCurrencyCount->Text(), "230");
}

TEST_F(ScreensTest, DailyRewardCanvasFromTheFirstWonLevelOn) {
  // Index 0 stands for a player who has not won a level, so the canvas must stay hidden until the
  // win screen opens.
  MakeScene(0);
  ASSERT_TRUE(ui->dailyReward);
  EXPECT_FALSE(ui->DailyRewardShown());
  ui->OpenScreen(SCREEN_TYPE::Winscreen, "end1");
  EXPECT_TRUE(ui->DailyRewardShown());

  // A returning player has it from start-up; later wins leave it shown.
  Restart();
  // These two calls repeat the end of SetUp, as the restarted world needs its systems and player
  // data before MakeScene.
  InstallSystems();
  PlayerDataManager::Initialize();
  MakeScene(3);
  EXPECT_TRUE(ui->DailyRewardShown());
  ui->OpenScreen(SCREEN_TYPE::Winscreen, "end1");
  EXPECT_TRUE(ui->DailyRewardShown());
}

TEST_F(ScreensTest, NewItemPanelOnlyForALevelThatUnlocksOne) {
  // The last row repeats index 1, which does unlock an item, with useTest on: the flag alone must
  // suppress the panel.
  struct Case {
    int levelIndex;
    bool useTest;
    bool panel;
  };
  // Items unlock at levels 2 and 3: winning level 1 (index 0) or level 4 unlocks nothing.
  const Case cases[] = {{0, false, false}, {1, false, true}, {2, false, true}, {3, false, false}, {1, true, false}};
  MakeScene();
  for (const Case& c : cases) {
    SetLevelIndex(c.levelIndex);
    lm->useTest = c.useTest;
    // Clears the offer of the row before, so a leftover item can't pass for a new one.
    shop->buyingItem.reset();
    ui->OpenScreen(SCREEN_TYPE::Winscreen, "end1");
    StepSeconds(2.0);
    EXPECT_EQ(Shown(ui->newItem), c.panel) << c.levelIndex << " test " << c.useTest;
    EXPECT_EQ(Shown(ui->newPin), c.panel);
    EXPECT_EQ(shop->buyingItem != nullptr, c.panel);
  }
  // The loop ended with useTest on, so both inputs are set back to the case that offers "sunny" at
  // 25.
  SetLevelIndex(1);
  lm->useTest = false;
  ui->OpenScreen(SCREEN_TYPE::Winscreen, "end1");
  EXPECT_EQ(ui->newItemPrice->Text(), "25 <sprite index=0>");
  EXPECT_EQ(shop->buyingItem->name, "sunny");
  // Hidden at first, full size after 1.5 s.
  EXPECT_EQ(ui->newItem->GetTransform().LocalScale().x, 0.0f);
  // 84 frames end at 1.4 s, just short of the delay; the 12 after them end at 1.6 s, just past it.
  StepSeconds(1.4);
  EXPECT_EQ(ui->newItem->GetTransform().LocalScale().x, 0.0f);
  StepSeconds(0.2);
  EXPECT_EQ(ui->newItem->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(ScreensTest, NewItemPopupHoldsTheWinScreenUntilNoThanks) {
  // Winning level 2 offers "sunny": once it is up, presses on the win screen's own buttons land
  // on the pop-up; "no thanks" closes it, the shop's pin still shows, and next level works again.
  MakeScene(1);
  // 100 coins would cover the price of 25, so an unchanged balance means nothing was bought, not
  // that the player was too poor.
  PlayerDataManager::playerData().currencyCount = 100;
  ui->OpenScreen(SCREEN_TYPE::Winscreen, "end1");
  StepSeconds(2.0);
  ASSERT_TRUE(Shown(ui->newItem));
  ASSERT_TRUE(ui->dailyReward && ui->dailyReward->gift);
  EXPECT_FALSE(Shown(ui->dailyReward->gift)) << "the DAILY control, drawn above the screens, steps aside";
  for (const char* behind : {"Canvas/Win/NextLevel", "Canvas/Win/ShopButton", "Canvas/Win/HomeButton"}) {
    SCOPED_TRACE(behind);
    // The tap goes in at a screen position and not to the button itself, so whatever lies on top
    // there receives it.
    TapOn(El(behind));
    StepSeconds(0.5);
    EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Winscreen) << "the pop-up takes the press";
    EXPECT_TRUE(Shown(ui->newItem));
    // Had the press reached NextLevel, the index would have moved on, as it does at the end of
    // this test.
    EXPECT_EQ(PlayerDataManager::playerData().CommonData.levelIndex, 1);
    EXPECT_EQ(PlayerDataManager::playerData().currencyCount, 100) << "and buys nothing";
  }
  TapOn(El("Canvas/Win/NewItem/Body/SkipItem"));
  EXPECT_FALSE(Shown(ui->newItem));
  Step(1);
  EXPECT_TRUE(Shown(ui->dailyReward->gift));
  EXPECT_TRUE(Shown(ui->newPin)) << "the outfit waits in the shop";
  EXPECT_EQ(PlayerDataManager::playerData().CommonData.levelIndex, 1);
  TapOn(El("Canvas/Win/NextLevel"));
  StepSeconds(1.0);
  EXPECT_EQ(PlayerDataManager::playerData().CommonData.levelIndex, 2);
}

TEST_F(ScreensTest, TwoWinsWithNewItemsLeaveOnePulseOnThePin) {
  MakeScene(1);
  ui->OpenScreen(SCREEN_TYPE::Winscreen, "end1");
  StepSeconds(2.0);
  // Index 2 unlocks "mint", so the second win starts the pin's animation again while the first
  // pulse may still be running.
  SetLevelIndex(2);
  ui->OpenScreen(SCREEN_TYPE::Winscreen, "end1");
  StepSeconds(3.0);
  // The pulse runs between 1 and 1.1 without end.
  float lo = 2.0f, hi = 0.0f;
  // 120 frames sample two seconds of the pulse. The starting values of lo and hi lie outside its
  // range, so the first sample replaces both.
  for (int i = 0; i < 120; ++i) {
    Step();
    float s = ui->newPin->GetTransform().LocalScale().x;
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  EXPECT_GE(lo, 0.999f);
  EXPECT_LE(hi, 1.1001f);
  // The bounds above would also pass for a pin that stands still; this one requires real movement.
  EXPECT_GT(hi - lo, 0.05f);
  // KillTweensOf returns how many tweens it ended: a second one would mean that each win stacks
  // another pulse.
  EXPECT_EQ(bf::Tweens::KillTweensOf(ui->newPin->GetTransform()), 1);
}

TEST_F(ScreensTest, WinScreenPopsItsChildrenInOneAfterAnother) {
  MakeScene(0);
  ui->OpenScreen(SCREEN_TYPE::Winscreen, "end1");
  bf::SceneObject* first = ui->winScreen->GetChild(0);
  EXPECT_EQ(first->GetTransform().LocalScale().x, 1.0f);  // the backdrop is not animated
  for (int i = 1; i < ui->winScreen->ChildCount(); ++i)
    EXPECT_EQ(ui->winScreen->GetChild(i)->GetTransform().LocalScale().x, 0.0f) << i;
  // Allows 0.125 s per child plus 0.4 s for the last one to finish; with 8 children that would be
  // 1.4 s, or 84 frames.
  StepSeconds(0.125 * ui->winScreen->ChildCount() + 0.4);
  for (int i = 1; i < ui->winScreen->ChildCount(); ++i)
    EXPECT_NEAR(ui->winScreen->GetChild(i)->GetTransform().LocalScale().x, 1.0f, 1e-4) << i;
}

TEST_F(ScreensTest, DistanceGaugeEmptiesOverTheChallengeAndStopsWithGameTime) {
  MakeScene();
  ui->OpenHud();
  // Set before the challenge is activated, so that the gauge runs over 8 s, or 480 frames.
  lm->distanceChallengeDuration = 8.0f;
  ui->ActiveChallengeDistanceText(true);
  EXPECT_TRUE(Shown(ui->distanceCount));
  EXPECT_TRUE(ui->distanceWinHint->GameObject().ActiveInHierarchy());
  EXPECT_TRUE(ui->isInSeqDistanceCount);
  Step();
  // One frame of 480 leaves about 0.998.
  EXPECT_GT(ui->distanceJaugeDuration->fillAmount, 0.99f);
  StepSeconds(4.0);
  // 241 frames have run by now, slightly over half, which the tolerance absorbs.
  EXPECT_NEAR(ui->distanceJaugeDuration->fillAmount, 0.5f, 0.01f);

  // The pause screen hides the texts; the countdown does not end, it waits with game time.
  ui->OpenPause();
  const float frozen = ui->distanceJaugeDuration->fillAmount;
  StepSeconds(3.0);
  EXPECT_EQ(ui->distanceJaugeDuration->fillAmount, frozen);
  EXPECT_TRUE(ui->isInSeqDistanceCount);
  ui->OpenHud();
  // The unpaused frames add up to 1 + 240 + 246 = 487, about 8.1 s, so the countdown is over only
  // if the 3 s of pause did not count.
  StepSeconds(4.1);
  EXPECT_LE(ui->distanceJaugeDuration->fillAmount, 0.0f);
  EXPECT_FALSE(ui->isInSeqDistanceCount);
}

TEST_F(ScreensTest, SpeedIconsShowTheSpeedTier) {
  MakeScene();
  struct Case {
    SPEEDMOVE speed;
    // The icons add up: each tier keeps those of the slower ones and lights one more.
    std::vector<bool> shown;
  };
  const Case cases[] = {{SPEEDMOVE::Slow, {true, false, false}},
                        {SPEEDMOVE::Medium, {true, true, false}},
                        {SPEEDMOVE::Fast, {true, true, true}}};
  // An ASSERT, because the loop below indexes three entries.
  ASSERT_EQ(ui->listSpeedIcon.size(), 3u);
  for (const Case& c : cases) {
    bm->speedType = c.speed;
    ui->UpdateSpeedIcon();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ui->listSpeedIcon[i]->ActiveSelf(), c.shown[i]) << i;
  }
}

// The rewarded ads come from the desktop ad network, which plays one for a second (in tests)
// and grants the reward at its end.
class RewardTest : public UiTest {
 protected:
  // The ad unit and the callbacks are set up before the SDK starts, and the request waits until it
  // is initialized. Each wait gives the network time to answer. Network settings that should
  // affect this request must be made before the call.
  void StartAds() {
    ads = TandrelAdsManager::Instance();
    ads->RewardedVideoAdUnit = "unit-rewarded";
    ads->SubscribeToCallbacks();
    bf::AdNetwork::InitializeSdk();
    StepSeconds(0.2);
    ASSERT_TRUE(bf::AdNetwork::IsInitialized());
    ads->RequestReward(false);
    StepSeconds(0.2);
  }
  TandrelAdsManager* ads = nullptr;
};

TEST_F(RewardTest, CoinRewardMarksTheAdUntilTheShopOpensAgain) {
  MakeScene();
  StartAds();
  ui->OpenShop();
  EXPECT_FALSE(ui->adRewardWatched);
  ui->ActiveMoreMoney(true);
  EXPECT_TRUE(Shown(ui->popMoreMoney));
  const int coins = PlayerDataManager::playerData().currencyCount;
  ui->ShowRewardMoney();
  EXPECT_FALSE(ui->adRewardWatched);  // paid only once the ad has played
  // Just longer than the one-second ad, so its reward has been granted by now.
  StepSeconds(1.1);
  EXPECT_TRUE(ui->adRewardWatched);
  EXPECT_FALSE(Shown(ui->popMoreMoney));
  // The balance is compared only after four more seconds, so the coins need not arrive at the
  // moment the ad ends.
  StepSeconds(4.0);
  EXPECT_EQ(PlayerDataManager::playerData().currencyCount, coins + 100);
  // Leaving for another screen must keep the mark; only the next OpenShop clears it.
  ui->OpenHome();
  EXPECT_TRUE(ui->adRewardWatched);
  ui->OpenShop();
  EXPECT_FALSE(ui->adRewardWatched);
}

TEST_F(RewardTest, NoAdMeansNoRewardAndTheMessageSaysSo) {
  struct Case {
    const char* what;
    double fill, displayFailure;
  };
  // The first case never gets an ad to load. The second loads one every time but fails when it is
  // shown.
  for (const Case c : {Case{"no fill", 0.0, 0.0}, Case{"fails to display", 1.0, 1.0}}) {
    SCOPED_TRACE(c.what);
    Restart();
    InstallSystems();
    PlayerDataManager::Initialize();
    MakeScene();
    // Both rates go in before StartAds, which already requests an ad.
    bf::AdNetwork::Settings().fillRate = c.fill;
    bf::AdNetwork::Settings().displayFailureRate = c.displayFailure;
    StartAds();
    ui->OpenShop();
    const int coins = PlayerDataManager::playerData().currencyCount;
    ui->ShowRewardMoney();
    StepSeconds(0.5);
    EXPECT_TRUE(ui->NoAdMessageShown());
    // By 3.5 s after the request the message must have gone by itself.
    StepSeconds(3.0);
    EXPECT_FALSE(ui->NoAdMessageShown());
    EXPECT_FALSE(ui->adRewardWatched);
    EXPECT_EQ(PlayerDataManager::playerData().currencyCount, coins);
  }
  // A failed background load while no ad of ours is pending tells the player nothing.
  TandrelAdsManager::OnRewardedAdFailed.Raise();
  EXPECT_FALSE(ui->NoAdMessageShown());
}

// Save trouble reaches the player once per cause, on the no-ad note's panel, in the player's
// language; the note gets its own text back afterwards.
TEST_F(RewardTest, SaveTroubleIsShownOncePerCauseInThePlayersLanguage) {
  // The restart comes first, so that French is in place before the screens are created.
  Restart();
  LocalizedText::Language = EFIGSLanguage::French;
  LocalizedText::ResetData();
  InstallSystems();
  PlayerDataManager::Initialize();
  MakeScene();
  std::vector<std::string> terminal;
  // Holds a reference to the local vector, which is why Terminal is cleared at the end of the
  // test.
  SaveTrouble::Terminal = [&](const std::string& line) { terminal.push_back(line); };
  SaveTrouble::Report(SaveTroubleCause::DiskFull, "CANT SAVE / No space left on device");
  SaveTrouble::Report(SaveTroubleCause::DiskFull, "CANT SAVE / No space left on device");
  Step();
  EXPECT_EQ(ui->SaveNoticeShown(), "Impossible d'enregistrer la progression : le disque est plein.");
  // Long enough for a notice to run out; a second one queued for the repeated cause would still
  // show up here.
  StepSeconds(6.0);
  EXPECT_EQ(ui->SaveNoticeShown(), "");
  EXPECT_FALSE(ui->NoAdMessageShown()) << "the same cause is told once";
  SaveTrouble::Report(SaveTroubleCause::Recovered, "Save: PlayerData.cup fails its checksum");
  Step();
  EXPECT_EQ(ui->SaveNoticeShown(), "Ta progression a été restaurée depuis la copie précédente.");
  // A no-ad note over it shows its own text.
  ui->ShowNoAdMessage();
  EXPECT_EQ(ui->SaveNoticeShown(), "");
  EXPECT_EQ(ui->noAdMessage->GetComponentInChildren<bf::RichLabel>()->Text(),
            "Aucune publicité disponible pour le moment. Réessaie plus tard.");
  // Three reports were made but only two lines arrive: the repeated cause is dropped here too.
  EXPECT_EQ(terminal, (std::vector<std::string>{"CANT SAVE / No space left on device", "Save: PlayerData.cup fails its checksum"}));
  // The cause is read from the system's error text: a read-only disk and a denied permission share
  // one cause, and an error without its own falls back to CannotSave.
  EXPECT_EQ(SaveTrouble::CauseOfFailure("x: rename failed: No space left on device"), SaveTroubleCause::DiskFull);
  EXPECT_EQ(SaveTrouble::CauseOfFailure("x: open failed: Read-only file system"), SaveTroubleCause::ReadOnly);
  EXPECT_EQ(SaveTrouble::CauseOfFailure("x: open failed: Permission denied"), SaveTroubleCause::ReadOnly);
  EXPECT_EQ(SaveTrouble::CauseOfFailure("x: open failed: Input/output error"), SaveTroubleCause::CannotSave);
  SaveTrouble::Terminal = nullptr;
}

// The revive used to hide the HUD too: the player flew on without the pause control.
TEST_F(RewardTest, ReviveBringsThePlayScreenBackAndLeavesTheMenu) {
  MakeScene();
  StartAds();
  ui->LoadPlayScene();
  ui->OpenScreen(SCREEN_TYPE::GameOver, "end3");
  ASSERT_TRUE(ui->isInMenu);
  ui->ShowRewardRevive();
  StepSeconds(1.1);
  // Every menu root must be down, including the shop's model, which the other tests don't look at.
  for (auto r : {&Uimanager::home, &Uimanager::shop, &Uimanager::gameOver, &Uimanager::winScreen,
                 &Uimanager::shopModel, &Uimanager::pause, &Uimanager::setting})
    EXPECT_FALSE(Shown(ui->*r));
  ASSERT_TRUE(Shown(ui->hud));
  // Children 1 and 2 are the parts that menus switch off, so the revive has to turn them on again.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ui->hud->GetChild(i)->ActiveSelf()) << "HUD part " << i;
  EXPECT_FALSE(ui->isInMenu);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud) << "play resumed";
  EXPECT_TRUE(lm->usedRevive);
}

TEST_F(ScreensTest, PopUpsSayWhatTheyAsk) {
  MakeScene();
  ui->OpenShop();
  ui->ActiveConfirmBuy(true, 40);
  EXPECT_TRUE(Shown(ui->confirmBuy));
  // The no-break space keeps the price and the coin sprite on one line.
  EXPECT_EQ(ui->confirmBuytext->Text(), "Buy this item\nfor 40\u00a0<sprite index=0>?");
  ui->ActiveConfirmBuy(false, 0);
  EXPECT_FALSE(Shown(ui->confirmBuy));
  // Closing writes the text as well, with the price it was given, here 0.
  EXPECT_EQ(ui->confirmBuytext->Text(), "Buy this item\nfor 0\u00a0<sprite index=0>?");

  ui->OpenSetting();
  ui->ActiveConfirmReset(true);
  EXPECT_TRUE(Shown(ui->confirmReset));
  // Opening the settings again starts without the question.
  ui->OpenSetting();
  EXPECT_FALSE(Shown(ui->confirmReset));
}

TEST_F(ScreensTest, TransitionCoversTheSwapAndOpensTheTarget) {
  MakeScene();
  ui->LoadPlayScene();
  ui->OpenScreen(SCREEN_TYPE::Winscreen, "end1");
  ui->Transition(true);
  EXPECT_TRUE(ui->isIntransition);
  EXPECT_TRUE(ui->transition->GameObject().ActiveSelf());
  // The swap falls between the two waits: at 0.3 s the overlay plays over the old screen, at 0.6 s
  // the HUD is open.
  StepSeconds(0.3);
  EXPECT_TRUE(ui->transition->IsInState("Play"));
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Winscreen);
  StepSeconds(0.3);
  EXPECT_FALSE(ui->isIntransition);
  EXPECT_EQ(ui->currenScreen, SCREEN_TYPE::Hud);
  // The overlay has played out: the screen is visible again and takes no presses.
  StepSeconds(1.0);
  auto* group = ui->transition->GameObject().GetComponent<bf::CanvasGroup>();
  EXPECT_EQ(group->alpha, 0.0f);
  // Checked apart from alpha, since an invisible overlay could still take presses.
  EXPECT_FALSE(group->blocksRaycasts);
}

}  // namespace
}  // namespace uitest
