/*
 * Turns a pointer press into the action that fits the current screen. A press during a transition,
 * or on a screen without its own case, does nothing.
 */
#include "ui/PlayAreaTap.h"

#include "flight/BallonManager.h"
#include "level/LevelManager.h"
#include "platform/input/Input.h"
#include "ui/Uimanager.h"

void PlayAreaTap::Update() {
  // Instance() is reached only once the manager is known not to be destroyed.
  if (!bf::Input::PointerDown() || Uimanager::IsDestroyed()) return;
  Uimanager* ui = Uimanager::Instance();
  if (ui->isIntransition) return;
  switch (ui->currenScreen) {
    case SCREEN_TYPE::Home:
      ui->LoadPlayScene();
      break;
    case SCREEN_TYPE::Hud:
      BallonManager::Instance()->Tap();
      break;
    case SCREEN_TYPE::Winscreen:
      LevelManager::Instance()->NextLevel();
      break;
    case SCREEN_TYPE::GameOver:
      LevelManager::Instance()->ResetLevel(true);
      break;
    default:
      break;
  }
}
