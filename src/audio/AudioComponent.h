#pragma once
#include <string>
#include <vector>

#include "audio/EventTriggerType.h"
#include "persistence/EAudioLayer.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/sound/AudioSystem.h"

// One authored sound of the audio controller. Clips are names for AudioSystem::GetClip (the
// generated sounds or WAV files under the assets folder).
struct AudioComponent {
  bool NeedSource = true;
  bool PlayOnAwake = true;
  bool DoLoop = true;
  bool WaitForPrevSoundToFinish = true;
  std::string AudioTriggerTag;
  EAudioLayer AudioLayer = EAudioLayer::Sound;
  std::vector<std::string> ClipToPlay;
  float AudioTriggerChance = 100.0f;
  bf::Ref<bf::SoundSource> Source;
  bf::Ref<bf::SoundSource> Backup;
  EventTriggerType Event = EventTriggerType::PointerEnter;
  float Volume = 1.0f;
  float AudioFadeInDelay = 0.0f;
  float AudioFadeOutDelay = 0.0f;
  float AudioStartTime = 0.0f;
  std::vector<bf::Ref<bf::SceneObject>> BoundObjects;
};

namespace bf {
// Scene data: an object with any of the fields above (Source and Backup are run-time only).
template <>
struct FieldCodec<AudioComponent> {
  static void Read(const Json& j, AudioComponent& v, LoadContext& c);
  static Json Write(const AudioComponent& v);
  static void Remap(AudioComponent& v, const RemapMap& m);
};
}  // namespace bf
