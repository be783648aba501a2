#include "ui/Uimanager.h"

#include "flight/BallonManager.h"
#include "level/LevelManager.h"
#include "level/LevelReports.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/Animator.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RichLabel.h"
#include "platform/canvas/UiImage.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

using bf::SceneObject;

namespace {
void Show(const bf::Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}
template <typename T>
void ShowObjectOf(const bf::Ref<T>& c, bool on) {
  if (c) c->GameObject().SetActive(on);
}
int LevelIndex() { return PlayerDataManager::playerData().CommonData.levelIndex; }

// Snap to scale 0, then grow to s: a pop-in from nothing.
void PopIn(SceneObject& o, float s, float duration, bf::Ease ease, float delay = 0.0f) {
  bf::Transform& t = o.GetTransform();
  bf::Tweens::KillTweensOf(t);
  t.SetLocalScale(bf::Vec3(0.0f));
  bf::Tweens::ScaleTo(t, s, duration).SetEase(ease).SetDelay(delay);
}
}  // namespace

void Uimanager::Awake() {
  // Replaces the base placement: the manager stays where the scene put it.
  isInMenu = true;
  OpenScreen(SCREEN_TYPE::Home, "end3");
  UpdateCurrencyCount();
  UpdateLevelDisplay();
}

void Uimanager::OpenScreen(SCREEN_TYPE type, const std::string& winTag) {
  currenScreen = type;
  CloseAllScreen();
  bf::Time::SetTimeScale(1.0f);
  isInMenu = true;
  if (!LevelManager::IsDestroyed()) LevelManager::Instance()->EndChallenge(false);
  if (hud) {
    hud->SetActive(true);
    for (int i = 0; i < 3; ++i)
      if (SceneObject* c = hud->GetChild(i)) c->SetActive(i == 0);
  }
  bf::Log::Info("LEVEL INDEX " + std::to_string(LevelIndex()));

  switch (type) {
    case SCREEN_TYPE::Home:
      Show(home, true);
      if (homelevelCount) homelevelCount->SetText("Level " + std::to_string(LevelIndex() + 1));
      break;
    case SCREEN_TYPE::Shop:
      Show(shop, true);
      Show(shopModel, true);
      if (shopModel) PopIn(*shopModel, 2.0f, 0.5f, bf::Ease::OutBack);
      break;
    case SCREEN_TYPE::GameOver:
      Show(gameOver, true);
      if (gameOver) PopIn(*gameOver, 1.0f, 0.25f, bf::Ease::OutQuad);
      break;
    case SCREEN_TYPE::Winscreen:
      Show(winScreen, true);
      if (winScreen)
        for (int i = 1; i < winScreen->ChildCount(); ++i)
          PopIn(*winScreen->GetChild(i), 1.0f, 0.3f, bf::Ease::OutBack, static_cast<float>(i) * 0.125f);
      break;
    case SCREEN_TYPE::Hud:
      if (hud) {
        hud->SetActive(true);
        for (int i = 1; i < 3; ++i)
          if (SceneObject* c = hud->GetChild(i)) c->SetActive(true);
      }
      isInMenu = false;
      break;
    case SCREEN_TYPE::Pause:
      bf::Time::SetTimeScale(0.0f);
      Show(pause, true);
      break;
    case SCREEN_TYPE::Setting:
      if (hud)
        if (SceneObject* c = hud->GetChild(0)) c->SetActive(false);
      Show(setting, true);
      break;
    default:
      break;
  }
  (void)winTag;  // no screen uses the end tag
}

void Uimanager::CloseAllScreen() {
  for (auto* r : {&home, &shop, &gameOver, &winScreen, &shopModel, &hud, &pause, &setting}) Show(*r, false);
}

void Uimanager::LoadPlayScene() {
  OpenScreen(SCREEN_TYPE::Hud, "end3");
  LevelManager* lm = LevelManager::Instance();
  lm->CheckTuto();
  LevelReports::LevelStart();
  lm->coinCollected = 0;
  isInMenu = false;
}

void Uimanager::Transition(bool openhud) { Transition(openhud ? SCREEN_TYPE::Hud : SCREEN_TYPE::Home); }

void Uimanager::Transition(SCREEN_TYPE screen) { StartSequence(coTransition(screen)); }

bf::Co Uimanager::coTransition(SCREEN_TYPE target) {
  isIntransition = true;
  bf::Time::SetTimeScale(1.0f);
  if (transition) {
    transition->GameObject().SetActive(true);
    transition->SetTrigger("Transition");
  }
  UpdateCurrencyCount();
  UpdateLevelDisplay();
  co_await bf::WaitSeconds{0.5};
  isIntransition = false;
  OpenScreen(target, "end3");
  BallonManager::Instance()->isGameover = false;
  LevelManager::Instance()->SetLevel();
}

void Uimanager::UpdateCurrencyCount() {
  std::string n = std::to_string(PlayerDataManager::playerData().currencyCount);
  if (currencyCount) currencyCount->SetText(n);
  if (shopCurrencyCount) shopCurrencyCount->SetText(n);
}

void Uimanager::UpdateLevelDisplay() {
  int L = LevelIndex();
  if (currentLevel) currentLevel->SetText(std::to_string(L + 1));
  if (nextLevel) nextLevel->SetText(std::to_string(L + 2));
}

void Uimanager::UpdateFillGaugeProgression(float amount) {
  fillGauge_ = amount;
  if (fillLevel) fillLevel->SetFillAmount(amount);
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
  float duration = LevelManager::Instance()->distanceChallengeDuration;
  while (t < duration) {
    t += bf::Time::DeltaTime();
    if (distanceJaugeDuration) distanceJaugeDuration->SetFillAmount(1.0f - t / duration);
    co_await bf::NextFrame{};
  }
  isInSeqDistanceCount = false;
}

bf::Vec3 Uimanager::currencyIconWorldPos() const {
  bf::Camera* cam = bf::Camera::Main();
  if (!cam) return BallonManager::Instance()->GetPlayerPos();
  bf::Vec2 screen = currencyIcon ? currencyIcon->ScreenPivot()
                                 : bf::Vec2(static_cast<float>(cam->PixelWidth()) * 0.9f, 40.0f);
  // The coins fly in the flight's depth plane, so they stay in front of the scenery.
  return cam->ScreenToWorldPointOnZPlane(screen, 0.0f);
}

void Uimanager::WinBackShop() { LevelManager::Instance()->NextLevel(SCREEN_TYPE::Shop); }
void Uimanager::WinBackHome() { LevelManager::Instance()->NextLevel(SCREEN_TYPE::Home); }
void Uimanager::GameOverBackShop() { LevelManager::Instance()->ResetLevel(SCREEN_TYPE::Shop); }
void Uimanager::GameOverBackHome() { LevelManager::Instance()->ResetLevel(SCREEN_TYPE::Home); }
