#pragma once
#include "audio/AudioComponent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class TandrelAudioController;

// Plays an untagged sound entry of the audio controller on its entry's source. The controller
// attaches the listener variants (AudioListeners.h) at initialisation and keeps the entry alive
// as long as it is alive itself.
class AudioBase : public bf::Component {
 public:
  AudioComponent* Audio = nullptr;

  void PlayAudio();
  void FadeInAudio();
  void SetAudioVolume(float Volume0to1);
  void StopAudio();
  void FadeOutAudio();
  void PauseAudio();
  void ResumeAudio();
  void MuteAudio(bool isMute);

  // The event kind the variant answers to.
  virtual EventTriggerType Kind() const = 0;
  void Bind(TandrelAudioController* controller, AudioComponent* entry);
  bf::SoundSource* Source() const;

 private:
  bf::Co FadeInSequence();
  bf::Co FadeOutSequence();
  bf::Ref<TandrelAudioController> controller_;
};
