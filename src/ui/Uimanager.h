#pragma once
#include <string>
#include <vector>

#include "boot/GenericSingleton.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "ui/SCREEN_TYPE.h"

namespace bf {
class RichLabel;
class RectTransform;
class UiImage;
class Animator;
}  // namespace bf

// Decides which screen is up, runs the transition between levels and keeps the coin and level
// labels current. The level and balloon managers call it. Scene-bound singleton that stays where
// the scene puts it. Reward buttons, the shop and the settings screens come with their own work.
class Uimanager : public GenericSingleton<Uimanager> {
 public:
  bool isInMenu = false;
  SCREEN_TYPE currenScreen = SCREEN_TYPE::Home;
  bf::Ref<bf::RichLabel> currencyCount;
  bf::Ref<bf::RectTransform> currencyIcon;
  bf::Ref<bf::Animator> transition;
  bf::Ref<bf::SceneObject> gameOver, winScreen, shop, home, hud, pause, setting;
  bf::Ref<bf::UiImage> fillLevel;
  bf::Ref<bf::RichLabel> coinCount;
  bf::Ref<bf::RichLabel> currentLevel, nextLevel;
  bf::Ref<bf::RichLabel> distanceWinHint;
  bf::Ref<bf::UiImage> distanceJaugeDuration;
  bf::Ref<bf::SceneObject> distanceCount;
  bool isIntransition = false;
  bf::Ref<bf::SceneObject> shopModel;
  bf::Ref<bf::RichLabel> shopCurrencyCount;
  bf::Ref<bf::RichLabel> homelevelCount;
  bool isInSeqDistanceCount = false;

  void OpenScreen(SCREEN_TYPE type, const std::string& winTag);
  void OpenHome() { OpenScreen(SCREEN_TYPE::Home, "end3"); }
  void OpenShop() { OpenScreen(SCREEN_TYPE::Shop, "end3"); }
  void OpenHud() { OpenScreen(SCREEN_TYPE::Hud, "end3"); }
  void OpenPause() { OpenScreen(SCREEN_TYPE::Pause, "end3"); }
  void OpenSetting() { OpenScreen(SCREEN_TYPE::Setting, "end3"); }
  void CloseAllScreen();
  void LoadPlayScene();
  void Transition(bool openhud);
  void Transition(SCREEN_TYPE screen);
  void UpdateCurrencyCount();
  void UpdateLevelDisplay();
  void UpdateFillGaugeProgression(float amount);
  void ActiveChallengeDistanceText(bool active);
  // World point under the HUD coin icon, on the flight's depth plane.
  bf::Vec3 currencyIconWorldPos() const;
  void WinBackShop();
  void WinBackHome();
  void GameOverBackShop();
  void GameOverBackHome();

  // Last value given to the progress gauge (also without a gauge in the scene).
  float FillGauge() const { return fillGauge_; }

 protected:
  void Awake() override;

 private:
  bf::Co coTransition(SCREEN_TYPE target);
  bf::Co SeqDistanceCount();

  float fillGauge_ = 0.0f;
};
