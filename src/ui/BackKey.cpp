#include "ui/BackKey.h"

#include "level/LevelManager.h"
#include "platform/canvas/Button.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/AdNetwork.h"
#include "ui/CreditsUI.h"
#include "ui/DailyRewardsInterface.h"
#include "ui/GDPRPopUpUI.h"
#include "ui/Uimanager.h"

using bf::SceneObject;

namespace {

bool Up(const bf::Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); }

// Presses the control at path under root, if it is there to be pressed.
bool PressAt(SceneObject* root, const char* path) {
  SceneObject* o = root ? root->Find(path) : nullptr;
  if (!o || !o->ActiveInHierarchy()) return false;
  auto* button = o->GetComponent<bf::Button>();
  if (!button || !button->IsInteractable()) return false;
  button->Press();
  return true;
}

}  // namespace

bool BackKey::Press(Uimanager& ui) {
  // A full-screen ad takes its own keys; the consent question must be answered; a transition is
  // on its way somewhere already.
  if (bf::AdNetwork::AdOnScreen() != bf::FullScreenAd::None) return false;
  if (GDPRPopUpUI* consent = GDPRPopUpUI::_instance.Get(); consent && consent->IsShown()) return false;
  if (ui.isIntransition) return false;

  // The daily calendar sits above every screen.
  if (DailyRewardsInterface* daily = ui.dailyReward.Get(); daily && daily->CanvasShown() && daily->CalendarOpen()) {
    daily->CloseCalendar();
    return true;
  }
  // Pop-ups, each above the screen that holds it.
  if (Up(ui.confirmBuy)) return PressAt(ui.confirmBuy.Get(), "Body/BuyNo");
  if (Up(ui.popMoreMoney)) return PressAt(ui.popMoreMoney.Get(), "Body/NoThanks");
  if (Up(ui.confirmReset)) return PressAt(ui.confirmReset.Get(), "Body/ConfirmResetNo");
  if (Up(ui.setting))
    for (CreditsUI* credits : ui.setting->GetComponentsInChildren<CreditsUI>())
      if (credits->IsPanelActive || credits->IsActivating()) {
        credits->DeactivatePanel();
        return true;
      }
  if (Up(ui.newItem)) return PressAt(ui.newItem.Get(), "Body/SkipItem");

  switch (ui.currenScreen) {
    case SCREEN_TYPE::Shop: return PressAt(ui.shop.Get(), "ShopBack");
    case SCREEN_TYPE::Setting: return PressAt(ui.setting.Get(), "SettingsBack");
    case SCREEN_TYPE::Pause: return PressAt(ui.pause.Get(), "Panel/Resume");
    case SCREEN_TYPE::Hud: {
      // In flight only: not on a level's way to its win.
      LevelManager* lm = LevelManager::HasInstance() ? LevelManager::Instance() : nullptr;
      if (lm && !lm->CanControl()) return false;
      return PressAt(ui.hud.Get(), "Play/PauseButton");
    }
    default: return false;
  }
}
