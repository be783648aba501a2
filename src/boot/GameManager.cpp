#include "boot/GameManager.h"

#include "platform/core/Log.h"
#include "ui/UIPanel.h"

// The audio controller (its "level-start" tag) belongs to the audio layers, which the game has
// not got yet; the panel part is here.
void GameManager::StartGame() {
  bf::Log::Info("-----------------------------> StartGame");
  if (UIPanel* panel = InGameUI.Get()) panel->ActivatePanel();
}

void GameManager::StartGameOverScreen() {
  if (UIPanel* panel = InGameUI.Get()) panel->DeactivatePanel();
}
