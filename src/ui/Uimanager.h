#pragma once
#include <string>
#include <vector>

#include "boot/GenericSingleton.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "ads/RewardType.h"
#include "ui/SCREEN_TYPE.h"

namespace bf {
class Animator;
class Button;
class RectTransform;
class RichLabel;
class UiImage;
}  // namespace bf
class DailyRewardsInterface;

// Decides which screen is up: home, shop, HUD, pause, settings, win and game over. Runs the
// half-second transition between levels, keeps the coin and level labels current, shows the
// distance countdown and turns the reward buttons into rewarded-ad requests, paying the reward
// when the ads manager reports it earned. Scene-bound singleton that stays where the scene puts
// it; its references are scene data.
//
// The HUD root stays up under the menu screens: its child 0 (the coin counter) shows on every
// screen but the settings, children 1 and 2 only while playing.
class Uimanager : public GenericSingleton<Uimanager> {
 public:
  bool isInMenu = false;
  SCREEN_TYPE currenScreen = SCREEN_TYPE::Home;
  bf::Ref<bf::RichLabel> currencyCount;
  bf::Ref<bf::RectTransform> currencyIcon;
  std::vector<bf::Ref<bf::SceneObject>> listSpeedIcon;
  bf::Ref<bf::Animator> transition;
  bf::Ref<bf::SceneObject> gameOver, winScreen, shop, home, hud, pause, setting;
  bf::Ref<DailyRewardsInterface> dailyReward;
  bf::Ref<bf::UiImage> fillLevel;
  bf::Ref<bf::RichLabel> coinCount;
  bf::Ref<bf::RichLabel> coinBonus;
  bf::Ref<bf::SceneObject> buttonNextlvl, buttonTapToContinue;
  // The win screen's "x2" offer: up with every win screen, gone once it has paid.
  bf::Ref<bf::SceneObject> buttonDoubleReward;
  bf::Ref<bf::RichLabel> currentLevel, nextLevel;
  bf::Ref<bf::SceneObject> newItem;
  bf::Ref<bf::UiImage> newItemPreview;
  bf::Ref<bf::RichLabel> newItemPrice;
  bf::Ref<bf::SceneObject> newPin;
  bf::Ref<bf::RichLabel> distanceWinHint;
  bf::Ref<bf::RichLabel> distanceCountDuration;
  bf::Ref<bf::UiImage> distanceJaugeDuration;
  bf::Ref<bf::SceneObject> distanceCount;
  bool isIntransition = false;
  bool isInTuto = false;
  int tutoIndex = 0;
  bf::Ref<bf::SceneObject> shopModel;
  bf::Ref<bf::RichLabel> shopCurrencyCount;
  bf::Ref<bf::SceneObject> confirmBuy;
  bf::Ref<bf::RichLabel> confirmBuytext;
  bf::Ref<bf::Animator> shopmodelAnim;
  bf::Ref<bf::SceneObject> popMoreMoney;
  bf::Ref<bf::Button> buttonGetMore;
  bf::Ref<bf::SceneObject> confirmReset;
  bf::Ref<bf::RichLabel> homelevelCount;
  bool isInSeqDistanceCount = false;
  bool adRewardWatched = false;
  // A short note that no ad could be shown; it takes no taps, so the screen under it stays usable.
  bf::Ref<bf::SceneObject> noAdMessage;

  // --- screens ------------------------------------------------------------------------------
  void OpenScreen(SCREEN_TYPE type, const std::string& winTag);
  void OpenHome() { OpenScreen(SCREEN_TYPE::Home, "end3"); }
  void OpenShop() { OpenScreen(SCREEN_TYPE::Shop, "end3"); }
  void OpenHud() { OpenScreen(SCREEN_TYPE::Hud, "end3"); }
  void OpenPause() { OpenScreen(SCREEN_TYPE::Pause, "end3"); }
  void OpenSetting() { OpenScreen(SCREEN_TYPE::Setting, "end3"); }
  // Hides every screen root that is set, the HUD root and the shop figure included.
  void CloseAllScreen();
  void LoadPlayScene();
  void Transition(bool openhud);
  void Transition(SCREEN_TYPE screen);

  // --- labels and gauges --------------------------------------------------------------------
  void UpdateCurrencyCount();
  void UpdateLevelDisplay();
  void UpdateFillGaugeProgression(float amount);
  void UpdateSpeedIcon();
  void ActiveChallengeDistanceText(bool active);
  // World point under the HUD coin icon, on the flight's depth plane (the flying coins aim at it).
  bf::Vec3 currencyIconWorldPos() const;

  // --- ads and rewards ----------------------------------------------------------------------
  void ShowInterstitial();
  void ShowRewardMoney();
  void ShowRewardXTwo();
  void ShowRewardRevive();
  void OnRewardComplete();
  // The doubled reward has paid: its offer leaves the win screen.
  void DoubleRewardPaid();
  // Shows noAdMessage for a moment (real time: also over a paused game).
  void ShowNoAdMessage();
  bool NoAdMessageShown() const;
  // Save trouble (SaveTrouble.h) told on screen: the no-ad note's panel with the notice's text,
  // for a few seconds, once per cause. The text of the one on screen, or empty.
  void ShowSaveNotice(const std::string& text);
  std::string SaveNoticeShown() const;

  // --- pop-ups and the rest -----------------------------------------------------------------
  void ActiveConfirmBuy(bool active, int amount);
  void ActiveConfirmReset(bool active);
  void ActiveMoreMoney(bool active);
  void UpdateModelShop();
  void TapToContinue();
  void WinBackShop();
  // Closes the win screen's new-outfit pop-up; the outfit stays in the shop, marked by newPin.
  void CloseNewItem();
  bool IsNewItemOpen() const { return newItem && newItem->ActiveInHierarchy(); }
  void WinBackHome();
  void GameOverBackShop();
  void GameOverBackHome();
  void RateApp();

  // Last value given to the progress gauge (also without a gauge in the scene).
  float FillGauge() const { return fillGauge_; }
  // Whether the daily-reward canvas is shown.
  bool DailyRewardShown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Answers the back key (BackKey) and shows the save notices.
  void Update() override;
  // Shows the next save notice (SaveTrouble.h) when none is up (SaveNotice.cpp).
  void ShowPendingSaveNotice();
  // Sent to the background in flight (the desktop window left or minimised): the pause screen
  // is up when the player comes back.
  void OnApplicationPause(bool paused) override;

 private:
  bf::Co coTransition(SCREEN_TYPE target);
  bf::Co SeqDistanceCount();
  void ShowDailyReward(bool shown);
  void OpenWinscreen();
  void ShowRewardOf(RewardType type);

  float fillGauge_ = 0.0f;
  int rewardListener_ = 0;
  // A rewarded ad of ours is on its way: a display failure then tells the player, as no fill does.
  bool rewardAdPending_ = false;
  int rewardEndListener_ = 0, rewardFailListener_ = 0;
  std::string noAdText_;  // the note's own text while a save notice borrows its panel
  std::string saveNotice_;
};
