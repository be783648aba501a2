#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioComponent.h"
#include "platform/canvas/Listeners.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sound/AudioSystem.h"

class AudioBase;

// Owns every sound of the game. Tagged entries of AudioFiles play by name through TriggerAudio;
// untagged entries are bound to interface objects through listener components. The player's
// switch per layer mutes that layer's sources.
class TandrelAudioController : public bf::Component {
 public:
  std::vector<AudioComponent> AudioFiles;
  // Points into AudioFiles; rebuilt by every Initialize.
  std::map<std::string, AudioComponent*> AudioEvents;
  bf::ListenerList<> OnInitialize;

  TandrelAudioController() = default;
  TandrelAudioController(const TandrelAudioController& o);

  void Initialize();
  void TriggerAudio(const std::string& tag, std::function<void()> onComplete, bool useMultiSource);
  void TriggerAudio(const std::string& tag, bool useMultiSource) { TriggerAudio(tag, nullptr, useMultiSource); }
  void StopAudio(const std::string& tag, std::function<void()> onFinish);
  void StopAudio(const std::string& tag) { StopAudio(tag, nullptr); }
  void MuteAudio(const std::string& tag);
  void UnmuteAudio(const std::string& tag);
  void UpdateAudioSettings();
  void MuteAllAudio();
  void UnMuteAllAudio();
  void AffectPitch();
  void ApplyLowFrequencyCutoff(float frequency);

  // The controller's own source, added on first use when its object has none.
  bf::SoundSource* GetSource();

 protected:
  void Awake() override { Initialize(); }

 private:
  // The listener of the entry's event kind on o that plays entry, if any.
  AudioBase* ListenerOf(bf::SceneObject* o, const AudioComponent& entry) const;
  // Calls fn(isOn) for every entry whose layer is in the player's map.
  void ApplyMute(const std::function<bool(bool layerOn)>& muteFor);
  void MuteListeners(const AudioComponent& entry, bool mute);

  bf::Ref<bf::SoundSource> _audioSource;
  int timerCount_ = 0;
};
