#include "boot/GameManager.h"

#include "platform/core/Log.h"

// The audio controller and the interface panel are provided by the audio and interface modules;
// until they are linked in, these operations do their own part (the log line) only.
void GameManager::StartGame() { bf::Log::Info("-----------------------------> StartGame"); }

void GameManager::StartGameOverScreen() {}
