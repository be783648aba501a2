#include "ui/Uimanager.h"

#include "ads/TandrelAdsManager.h"
#include "audio/AudioManager.h"
#include "analytics/TandrelAnalyticsManager.h"
#include "flight/BallonManager.h"
#include "level/LevelManager.h"
#include "level/LevelReports.h"
#include "localization/LocalizedText.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/Animator.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RichLabel.h"
#include "platform/canvas/UiImage.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/input/Input.h"
#include "shop/ShopManager.h"
#include "ui/BackKey.h"
#include "ui/ComponentExtensions.h"
#include "ui/DailyRewardsInterface.h"
#include "ui/OptionManager.h"

using bf::SceneObject;

namespace {

constexpr const char* kCoinSprite = " <sprite index=0>";
// Kept on the line of its amount.
constexpr const char* kCoinSpriteJoined = "\u00a0<sprite index=0>";

void Show(const bf::Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
template <typename T>
void ShowObjectOf(const bf::Ref<T>& c, bool on) {
  if (c) c->GameObject().SetActive(on);
}
// Counts from 0, while the labels count from 1: index 0 is shown as level 1. An index above 0 also
// tells Awake that a level has been won.
int LevelIndex() { return PlayerDataManager::playerData().CommonData.levelIndex; }

// The scene's manager of type T, without creating one when the scene has none (a screen test
// without a level, say).
template <typename T>
T* SceneManager() {
  // The world search covers a manager that is in the scene but has not become the instance yet,
  // which can happen while objects are still waking up. Callers must test the result for null.
  if (T::HasInstance() || bf::World::Current().FindFirst<T>()) return T::Instance();
  return nullptr;
}

// Snaps the scale to 0 and grows it to s: a pop-in from nothing. Tweens still running on the
// object from an earlier opening are stopped first, so two pop-ins never fight.
bf::Tween PopIn(SceneObject& o, float s, float duration, bf::Ease ease, float delay = 0.0f) {
  bf::Transform& t = o.GetTransform();
  bf::Tweens::KillTweensOf(t);
  // Set at once and not left to the tween: with a delay, the object would otherwise stand at its
  // old size until the tween starts.
  t.SetLocalScale(bf::Vec3(0.0f));
  return bf::Tweens::ScaleTo(t, s, duration).SetEase(ease).SetDelay(delay);
}

}  // namespace

void Uimanager::Awake() {
  // Replaces the base placement: the manager stays where the scene put it.
  isInMenu = true;
  OpenScreen(SCREEN_TYPE::Home, "end3");
  // A new player sees the daily rewards from the first won level on.
  ShowDailyReward(LevelIndex() > 0);
  UpdateCurrencyCount();
  UpdateLevelDisplay();
  if (shopModel) shopmodelAnim.Reset(shopModel->GetComponent<bf::Animator>());
  // The listeners hold a reference and not a bare this, so an event raised after the manager is
  // gone finds null and does nothing.
  bf::Ref<Uimanager> self(this);
  rewardListener_ = TandrelAdsManager::OnRewardedAdComplete.Add([self] {
    if (Uimanager* ui = self.Get()) {
      // Cleared before the reward is paid, so that a background load failing later is not mistaken
      // for a failure of this show.
      ui->rewardAdPending_ = false;
      ui->OnRewardComplete();
    }
  });
  rewardEndListener_ = TandrelAdsManager::OnRewardedAdClosed.Add([self] {
    if (Uimanager* ui = self.Get()) ui->rewardAdPending_ = false;
  });
  // Also raised when a background load fails: only a pending show is the player's business.
  rewardFailListener_ = TandrelAdsManager::OnRewardedAdFailed.Add([self] {
    Uimanager* ui = self.Get();
    if (!ui || !ui->rewardAdPending_) return;
    ui->rewardAdPending_ = false;
    ui->ShowNoAdMessage();
  });
}

void Uimanager::OnDestroy() {
  // An id of 0 means that nothing is registered. Resetting the ids below makes a second call
  // harmless.
  if (rewardListener_) TandrelAdsManager::OnRewardedAdComplete.Remove(rewardListener_);
  if (rewardEndListener_) TandrelAdsManager::OnRewardedAdClosed.Remove(rewardEndListener_);
  if (rewardFailListener_) TandrelAdsManager::OnRewardedAdFailed.Remove(rewardFailListener_);
  rewardListener_ = rewardEndListener_ = rewardFailListener_ = 0;
}

void Uimanager::Update() {
  if (bf::Input::GetKeyDown("back")) BackKey::Press(*this);
  ShowPendingSaveNotice();
}

void Uimanager::OnApplicationPause(bool paused) {
  if (paused && currenScreen == SCREEN_TYPE::Hud && !isInMenu && !isIntransition) OpenPause();
}

// --- screens ----------------------------------------------------------------------------------

void Uimanager::OpenScreen(SCREEN_TYPE type, const std::string& winTag) {
  // Pausing and resuming keep the flight as it was: ending the challenge there would pop every
  // balloon of the run and drop the figure.
  const bool pauseOrResume =
      type == SCREEN_TYPE::Pause || (currenScreen == SCREEN_TYPE::Pause && type == SCREEN_TYPE::Hud);
  currenScreen = type;
  TandrelAnalyticsManager::Instance()->TrackScreen(EnumName(type));
  CloseAllScreen();
  bf::Time::SetTimeScale(1.0f);
  isInMenu = true;
  if (TandrelAdsManager* ads = SceneManager<TandrelAdsManager>()) ads->ShowBannerWhenReady();
  if (!pauseOrResume)
    if (LevelManager* lm = SceneManager<LevelManager>()) lm->EndChallenge(false);
  if (hud) {
    hud->SetActive(true);
    for (int i = 0; i < 3; ++i)
      if (SceneObject* c = hud->GetChild(i)) c->SetActive(i == 0);
    // The wallet draws above the screens; the shop has its own, the settings their list there.
    if (SceneObject* wallet = hud->GetChild(0))
      wallet->SetActive(type != SCREEN_TYPE::Shop && type != SCREEN_TYPE::Setting);
  }
  bf::Log::Info("LEVEL INDEX " + std::to_string(LevelIndex()));

  switch (type) {
    case SCREEN_TYPE::Home:
      Show(home, true);
      if (AudioManager* audio = SceneManager<AudioManager>()) audio->MusicLoopMenu();
      ComponentExtensions::SetText(homelevelCount.Get(),
                                   LocalizedText::GetLocalizedText("Level {0}", std::to_string(LevelIndex() + 1)));
      break;
    case SCREEN_TYPE::Shop:
      adRewardWatched = false;
      Show(shop, true);
      Show(shopModel, true);
      if (shopModel) PopIn(*shopModel, 2.0f, 0.5f, bf::Ease::OutBack);
      ActiveMoreMoney(false);
      if (ShopManager* sm = SceneManager<ShopManager>()) sm->CheckAllItem();
      break;
    case SCREEN_TYPE::GameOver:
      Show(gameOver, true);
      if (gameOver) PopIn(*gameOver, 1.0f, 0.25f, bf::Ease::OutQuad);
      break;
    case SCREEN_TYPE::Winscreen:
      OpenWinscreen();
      break;
    case SCREEN_TYPE::Hud:
      if (hud) {
        hud->SetActive(true);
        for (int i = 1; i < 3; ++i)
          if (SceneObject* c = hud->GetChild(i)) c->SetActive(true);
      }
      isInMenu = false;
      // The level loop takes over from the menu's (a loop still playing keeps running).
      if (AudioManager* audio = SceneManager<AudioManager>()) audio->MusicLoopLevel();
      break;
    case SCREEN_TYPE::Pause:
      bf::Time::SetTimeScale(0.0f);
      Show(pause, true);
      break;
    case SCREEN_TYPE::Setting:
      if (OptionManager* om = SceneManager<OptionManager>()) om->UpdateStatut();
      if (hud)
        if (SceneObject* c = hud->GetChild(0)) c->SetActive(false);
      Show(confirmReset, false);
      Show(setting, true);
      break;
    default:
      break;
  }
  (void)winTag;  // no screen reads the end zone's tag
}

void Uimanager::OpenWinscreen() {
  if (LevelIndex() <= 0) ShowDailyReward(true);
  Show(buttonDoubleReward, true);
  Show(winScreen, true);
  if (winScreen)
    for (int i = 1; i < winScreen->ChildCount(); ++i)
      PopIn(*winScreen->GetChild(i), 1.0f, 0.3f, bf::Ease::OutBack, static_cast<float>(i) * 0.125f);
  // coinCount is written by the level's distance ending.

  ShopManager* sm = SceneManager<ShopManager>();
  LevelManager* lm = SceneManager<LevelManager>();
  const int wonLevel = LevelIndex() + 1;
  if (!sm || !sm->CheckUnlockItem(wonLevel) || (lm && lm->useTest)) {
    Show(newItem, false);
    Show(newPin, false);
    return;
  }
  if (newItem) {
    newItem->SetActive(true);
    bf::Transform& t = newItem->GetTransform();
    bf::Tweens::KillTweensOf(t);
    t.SetLocalScale(bf::Vec3(0.0f));
    bf::Tweens::ScaleTo(t, 1.0f, 0.0f).SetDelay(1.5f);
    if (SceneObject* body = newItem->GetChild(0)) PopIn(*body, 1.0f, 0.3f, bf::Ease::OutBack, 1.5f);
  }
  if (newPin) {
    newPin->SetActive(true);
    bf::Transform& t = newPin->GetTransform();
    bf::Tweens::KillTweensOf(t);
    t.SetLocalScale(bf::Vec3(0.0f));
    bf::Tweens::ScaleTo(t, 1.0f, 0.5f).SetDelay(1.0f);
    bf::Tweens::ScaleTo(t, 1.1f, 0.8f).SetDelay(1.5f).SetLoops(-1, bf::LoopType::Yoyo);
  }
  ShopManager::Item item = sm->GetUnlockItem(wonLevel);
  ComponentExtensions::SetImage(newItemPreview.Get(), item->iconPreview);
  ComponentExtensions::SetText(newItemPrice.Get(), std::to_string(item->price) + kCoinSprite);
  sm->buyingItem = item;
}

// Root and body have separate tweens, and both may still be waiting if the player closes the
// pop-up within the first 1.5 seconds, so both are stopped before hiding. The pin and the stored
// buyingItem stay as they are.
void Uimanager::CloseNewItem() {
  SceneObject* popup = newItem.Get();
  if (!popup) return;
  bf::Tweens::KillTweensOf(popup->GetTransform());
  if (SceneObject* body = popup->GetChild(0)) bf::Tweens::KillTweensOf(body->GetTransform());
  popup->SetActive(false);
}

void Uimanager::CloseAllScreen() {
  // A new screen object belongs in this list, or it stays up over the next screen. Pop-ups such as
  // newItem and confirmBuy are not in it and are closed by their own methods.
  for (auto* r : {&home, &shop, &gameOver, &winScreen, &shopModel, &hud, &pause, &setting}) Show(*r, false);
}

// Starts play without SetLevel, unlike coTransition, so the level must already be set up. The coin
// count of the run begins again at 0.
void Uimanager::LoadPlayScene() {
  OpenScreen(SCREEN_TYPE::Hud, "end3");
  LevelManager* lm = LevelManager::Instance();
  lm->CheckTuto();
  LevelReports::LevelStart();
  lm->coinCollected = 0;
  isInMenu = false;
}

void Uimanager::Transition(bool openhud) { Transition(openhud ? SCREEN_TYPE::Hud : SCREEN_TYPE::Home); }

void Uimanager::Transition(SCREEN_TYPE screen) {
  // A second transition while one runs would build the level twice (a double tap on next level).
  if (isIntransition) return;
  StartSequence(coTransition(screen));
}

bf::Co Uimanager::coTransition(SCREEN_TYPE target) {
  isIntransition = true;
  bf::Time::SetTimeScale(1.0f);
  if (transition) {
    transition->GameObject().SetActive(true);
    transition->SetTrigger("Transition");
  }
  // The labels read the stored data now, before the wait, so a caller must save the new level
  // index before it asks for a transition.
  UpdateCurrencyCount();
  UpdateLevelDisplay();
  // The old screen stays up for this half second. The time scale was set to 1 beforehand because
  // the transition may begin from a pause, and OpenScreen would reset it only after the wait.
  co_await bf::WaitSeconds{0.5};
  // From here on another transition is accepted; the flag guards only the stretch up to the end of
  // the wait.
  isIntransition = false;
  // The order matters: OpenScreen ends the old challenge, then SetLevel prepares the new level.
  // The other way round, EndChallenge would hit the level just prepared.
  OpenScreen(target, "end3");
  BallonManager::Instance()->isGameover = false;
  LevelManager::Instance()->SetLevel();
}

// --- labels and gauges ------------------------------------------------------------------------

void Uimanager::UpdateCurrencyCount() {
  // A payout is in the purse before its coins have flown to the counter.
  int shown = PlayerDataManager::playerData().currencyCount;
  if (LevelManager::HasInstance()) shown -= std::max(0, LevelManager::Instance()->coinsOnTheWay);
  const std::string n = std::to_string(shown);
  ComponentExtensions::SetText(currencyCount.Get(), n);
  ComponentExtensions::SetText(shopCurrencyCount.Get(), n);
}

void Uimanager::UpdateLevelDisplay() {
  const int L = LevelIndex();
  ComponentExtensions::SetText(currentLevel.Get(), std::to_string(L + 1));
  ComponentExtensions::SetText(nextLevel.Get(), std::to_string(L + 2));
}

void Uimanager::UpdateFillGaugeProgression(float amount) {
  fillGauge_ = amount;
  if (fillLevel) fillLevel->SetFillAmount(amount);
}

void Uimanager::UpdateSpeedIcon() {
  for (auto& icon : listSpeedIcon) Show(icon, false);
  const int n = static_cast<int>(BallonManager::Instance()->speedType);
  // The icons add up: a speedType of 2 lights icons 0, 1 and 2. The size test keeps a scene with
  // fewer icons within its list.
  for (int i = 0; i <= n && i < static_cast<int>(listSpeedIcon.size()); ++i) Show(listSpeedIcon[i], true);
}

void Uimanager::ActiveChallengeDistanceText(bool active) {
  ShowObjectOf(distanceWinHint, active);
  ShowObjectOf(distanceJaugeDuration, active);
  Show(distanceCount, active);
  if (active) StartSequence(SeqDistanceCount());
}

bf::Co Uimanager::SeqDistanceCount() {
  isInSeqDistanceCount = true;
  float t = 0.0f;
  const float duration = LevelManager::Instance()->distanceChallengeDuration;
  while (t < duration) {
    t += bf::Time::DeltaTime();
    // Drains from full to empty: with a duration of 4 seconds, t = 1 gives 0.75 and t = 3 gives
    // 0.25. A duration of 0 skips the loop, so nothing is divided by it.
    if (distanceJaugeDuration) distanceJaugeDuration->SetFillAmount(1.0f - t / duration);
    co_await bf::NextFrame{};
  }
  isInSeqDistanceCount = false;
}

bf::Vec3 Uimanager::currencyIconWorldPos() const {
  bf::Camera* cam = bf::Camera::Main();
  // Falls back step by step: without a camera the coins head for the player, and without an icon
  // for a point at 90 percent of the screen width, x = 972 on a screen 1080 pixels wide.
  if (!cam) return BallonManager::Instance()->GetPlayerPos();
  bf::Vec2 screen = currencyIcon ? currencyIcon->ScreenPivot()
                                 : bf::Vec2(static_cast<float>(cam->PixelWidth()) * 0.9f, 40.0f);
  // The overlay canvas has no depth of its own: the coins fly in the flight's depth plane, so
  // they stay in front of the scenery.
  return cam->ScreenToWorldPointOnZPlane(screen, 0.0f);
}

bool Uimanager::DailyRewardShown() const { return dailyReward && dailyReward->CanvasShown(); }

void Uimanager::ShowDailyReward(bool shown) {
  if (dailyReward) dailyReward->SetCanvasShown(shown);
}

// --- ads and rewards --------------------------------------------------------------------------

void Uimanager::ShowInterstitial() { TandrelAdsManager::Instance()->ShowInterstitial(""); }

void Uimanager::ShowRewardMoney() { ShowRewardOf(RewardType::Money); }
void Uimanager::ShowRewardXTwo() {
  // Paid once per level: a second ad would pay nothing.
  if (LevelManager* lm = SceneManager<LevelManager>(); lm && lm->doubledRewardPaid) return;
  ShowRewardOf(RewardType::X2);
}

void Uimanager::DoubleRewardPaid() { Show(buttonDoubleReward, false); }
void Uimanager::ShowRewardRevive() { ShowRewardOf(RewardType::Revive); }

void Uimanager::ShowRewardOf(RewardType type) {
  TandrelAdsManager* ads = TandrelAdsManager::Instance();
  // Stored before the show, because OnRewardComplete carries no type and reads it back from the
  // ads manager when the ad has finished.
  ads->currentRewardType = type;
  // A closed event raised inside the call means that no ad could be shown at all (an early
  // close or a failure comes later): the player is told, nothing is paid.
  bool closedAtOnce = false;
  // The lambda refers to a local variable, so this listener must be removed before the method
  // returns, and directly after ShowReward.
  const int id = TandrelAdsManager::OnRewardedAdClosed.Add([&closedAtOnce] { closedAtOnce = true; });
  // Raised before the call, since events may fire inside it: the failure listener from Awake stays
  // silent unless the flag is already set.
  rewardAdPending_ = true;
  ads->ShowReward("");
  TandrelAdsManager::OnRewardedAdClosed.Remove(id);
  if (closedAtOnce) ShowNoAdMessage();
}

void Uimanager::OnRewardComplete() {
  switch (TandrelAdsManager::Instance()->currentRewardType) {
    case RewardType::Money:
      adRewardWatched = true;
      LevelManager::Instance()->AddRewardCoin();
      break;
    case RewardType::X2:
      LevelManager::Instance()->AddRewardX2();
      break;
    case RewardType::Revive:
      BallonManager::Instance()->Revive();
      break;
  }
}

// --- pop-ups and the rest ---------------------------------------------------------------------

void Uimanager::ActiveConfirmBuy(bool active, int amount) {
  if (active && confirmBuy)
    if (SceneObject* body = confirmBuy->GetChild(0)) PopIn(*body, 1.0f, 0.25f, bf::Ease::OutQuad);
  Show(confirmBuy, active);
  // The question breaks where a reader would, and the price stays on one line.
  ComponentExtensions::SetText(confirmBuytext.Get(),
                               LocalizedText::GetLocalizedText("Buy this item\nfor {0}?",
                                                               std::to_string(amount) + kCoinSpriteJoined));
}

void Uimanager::ActiveConfirmReset(bool active) {
  if (active && confirmReset)
    if (SceneObject* body = confirmReset->GetChild(0)) PopIn(*body, 1.0f, 0.25f, bf::Ease::OutQuad);
  Show(confirmReset, active);
  bf::Log::Info(std::string("Confirm ? ") + (active ? "True" : "False"));
}

void Uimanager::ActiveMoreMoney(bool active) {
  Show(popMoreMoney, active);
  // Done on closing as well as on opening, so a button disabled during one offer can be pressed in
  // the next.
  if (buttonGetMore) buttonGetMore->SetInteractable(true);
}

void Uimanager::UpdateModelShop() {
  // Builds the trigger name from a random number, "Dance1" for example. shopmodelAnim is filled in
  // Awake; without a shop model the call does nothing.
  if (shopmodelAnim) shopmodelAnim->SetTrigger("Dance" + std::to_string(bf::Random::Range(0, 3)));
}

void Uimanager::TapToContinue() {
  // The two buttons trade places, so the player sees one of them and not both.
  Show(buttonTapToContinue, true);
  Show(buttonNextlvl, false);
}

// Leaving the win screen moves on to the next level even when the player goes to the shop or home,
// while leaving game over resets the current one. Both go through LevelManager, since opening the
// screen alone would leave the old level in place.
void Uimanager::WinBackShop() { LevelManager::Instance()->NextLevel(SCREEN_TYPE::Shop); }
void Uimanager::WinBackHome() { LevelManager::Instance()->NextLevel(SCREEN_TYPE::Home); }
void Uimanager::GameOverBackShop() { LevelManager::Instance()->ResetLevel(SCREEN_TYPE::Shop); }
void Uimanager::GameOverBackHome() { LevelManager::Instance()->ResetLevel(SCREEN_TYPE::Home); }

void Uimanager::RateApp() {
  bf::Application::OpenUrl(OptionManager::StorePageUrl());
}
