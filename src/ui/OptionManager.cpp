/*
 * Connects the options screen to the saved audio and vibration settings. A setter gives click
 * feedback, writes the shared game data, redraws the switches from it and saves; UpdateStatut does
 * the drawing alone. Music and sound share one path that also updates the audio controller.
 */
#include "ui/OptionManager.h"

#include "audio/AudioManager.h"
#include "audio/TandrelAudioController.h"
#include "audio/VibrationManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/Toggle.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Application.h"

void OptionManager::UpdateStatut() {
  CommonGameData& d = PlayerDataManager::playerData().CommonData;
  auto layer = [&d](EAudioLayer l) { return d.AudioLayerToggle.Get(l, true); };
  // Without notifying: showing a stored value must not store it again.
  if (musicToggle) musicToggle->SetIsOnWithoutNotify(layer(EAudioLayer::Music));
  if (soundToggle) soundToggle->SetIsOnWithoutNotify(layer(EAudioLayer::Sound));
  if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(d.IsVibrationOn);
  // Every redraw hides this object, so it goes dark again after any setting changes.
  if (rateUp) rateUp->SetActive(false);
}

void OptionManager::SetLayer(EAudioLayer layer, bool active) {
  VibrationManager::Instance()->DoButtonClick();
  // Written before the controller is notified, because UpdateAudioSettings is passed neither the
  // layer nor its value.
  PlayerDataManager::playerData().CommonData.AudioLayerToggle[layer] = active;
  if (TandrelAudioController* c = AudioManager::Instance()->audioController.Get()) c->UpdateAudioSettings();
  // Sets the switches without notifying, so this redraw does not lead back into SetLayer.
  UpdateStatut();
  PlayerDataManager::SavePlayerData();
}

void OptionManager::SetMusic(bool active) { SetLayer(EAudioLayer::Music, active); }
void OptionManager::SetSound(bool active) { SetLayer(EAudioLayer::Sound, active); }

void OptionManager::SetVibration(bool active) {
  // The click first: switching vibration off still knocks once, switching it on does not.
  VibrationManager::Instance()->DoButtonClick();
  PlayerDataManager::playerData().CommonData.IsVibrationOn = active;
  UpdateStatut();
  PlayerDataManager::SavePlayerData();
}

std::string OptionManager::StorePageUrl() {
  return "market://details?id=" + std::string(bf::Application::Identifier());
}

void OptionManager::RateApp() { bf::Application::OpenUrl(StorePageUrl()); }

// The two icons are kept opposite: true shows the close icon and hides the options icon. Either
// may be unset.
void OptionManager::SwitchIcon(bool active) {
  if (icClose) icClose->SetActive(active);
  if (icOption) icOption->SetActive(!active);
}
