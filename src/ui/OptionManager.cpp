#include "ui/OptionManager.h"

#include "persistence/PlayerDataManager.h"
#include "platform/canvas/Toggle.h"
#include "platform/core/SceneObject.h"

void OptionManager::UpdateStatut() {
  CommonGameData& d = PlayerDataManager::playerData().CommonData;
  auto layer = [&d](EAudioLayer l) { return d.AudioLayerToggle.Get(l, true); };
  // Without notifying: showing a stored value must not store it again.
  if (musicToggle) musicToggle->SetIsOnWithoutNotify(layer(EAudioLayer::Music));
  if (soundToggle) soundToggle->SetIsOnWithoutNotify(layer(EAudioLayer::Sound));
  if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(d.IsVibrationOn);
  if (rateUp) rateUp->SetActive(false);
}
