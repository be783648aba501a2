/*
 * Registers the audio and haptics components under their type names, with the member pointers for
 * their named fields. The listener variants, which have no fields of their own here, are
 * registered by a separate call at the end.
 */
#include "audio/AudioGameTypes.h"

#include "audio/AudioListeners.h"
#include "audio/AudioManager.h"
#include "audio/TandrelAudioController.h"
#include "audio/VibrationManager.h"
#include "platform/core/TypeRegistry.h"

void RegisterAudioGameTypes() {
  bf::TypeRegistry::RegisterComponent<TandrelAudioController>("TandrelAudioController")
      .Field("AudioFiles", &TandrelAudioController::AudioFiles);
  bf::TypeRegistry::RegisterComponent<AudioManager>("AudioManager")
      .Field("audioController", &AudioManager::audioController)
      .Field("loopIsMenu", &AudioManager::loopIsMenu);
  bf::TypeRegistry::RegisterComponent<VibrationManager>("VibrationManager")
      .Field("HapticImpactThisFrame", &VibrationManager::HapticImpactThisFrame);
  RegisterAudioListenerTypes();
}
