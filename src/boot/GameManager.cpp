/*
 * Plays the level-start sound and shows the in-game panel at the start, and hides that panel at
 * game over, skipping references that are unset.
 */
#include "boot/GameManager.h"

#include "audio/TandrelAudioController.h"
#include "platform/core/Log.h"
#include "ui/UIPanel.h"

void GameManager::StartGame() {
  bf::Log::Info("-----------------------------> StartGame");
  if (TandrelAudioController* audio = audioController.Get()) audio->TriggerAudio(levelStartTag, false);
  if (UIPanel* panel = InGameUI.Get()) panel->ActivatePanel();
}

void GameManager::StartGameOverScreen() {
  if (UIPanel* panel = InGameUI.Get()) panel->DeactivatePanel();
}
