#include "audio/AudioGameTypes.h"

#include "audio/AudioManager.h"
#include "audio/VibrationManager.h"
#include "platform/core/TypeRegistry.h"

void RegisterAudioGameTypes() {
  bf::TypeRegistry::RegisterComponent<AudioManager>("AudioManager").Field("loopIsMenu", &AudioManager::loopIsMenu);
  bf::TypeRegistry::RegisterComponent<VibrationManager>("VibrationManager")
      .Field("HapticImpactThisFrame", &VibrationManager::HapticImpactThisFrame);
}
