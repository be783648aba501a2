#include "audio/AudioBase.h"

#include <memory>

#include "audio/SourceFades.h"
#include "audio/TandrelAudioController.h"
#include "audio/AudioRandom.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

void AudioBase::Bind(TandrelAudioController* controller, AudioComponent* entry) {
  controller_.Reset(controller);
  Audio = entry;
}

bf::SoundSource* AudioBase::Source() const {
  // The entry lives in the controller: gone with it.
  if (!Audio || !controller_) return nullptr;
  return Audio->Source.Get();
}

void AudioBase::PlayAudio() {
  bf::SoundSource* src = Source();
  if (!src) return;
  const int roll = AudioRandom::Roll();
  if (Audio->AudioTriggerChance <= static_cast<float>(roll) || !Owner()->ActiveInHierarchy()) return;
  if (Audio->ClipToPlay.empty()) return;
  src->SetClip(AudioRandom::Pick(Audio->ClipToPlay));
  src->SetLoop(Audio->DoLoop);
  src->playOnAwake = Audio->PlayOnAwake;
  src->SetVolume(Audio->Volume);
  src->SetTime(Audio->AudioStartTime);
  FadeInAudio();
}

void AudioBase::FadeInAudio() { StartSequence(FadeInSequence()); }
void AudioBase::FadeOutAudio() { StartSequence(FadeOutSequence()); }

bf::Co AudioBase::FadeInSequence() {
  bf::SoundSource* src = Source();
  if (!src) co_return;
  if (!src->IsPlaying()) {
    src->SetVolume(0.0f);
    src->Play();
  }
  // Shared: the fade may outlive this sequence when the listener goes first.
  auto done = std::make_shared<bool>(false);
  FadeVolume(*src, Audio->Volume, Audio->AudioFadeInDelay, [done] { *done = true; });
  bf::Ref<bf::SoundSource> alive(src);
  // A source destroyed mid-fade ends the fade quietly; the wait must not outlive it. The awaiter
  // is a named local: GCC 12 destroys a temporary awaiter's captures twice when it is ready at once.
  bf::WaitUntil finished{[done, alive] { return *done || !alive; }};
  co_await finished;
}

bf::Co AudioBase::FadeOutSequence() {
  bf::SoundSource* src = Source();
  if (!src) co_return;
  auto done = std::make_shared<bool>(false);
  FadeVolume(*src, 0.0f, Audio->AudioFadeOutDelay, [done] { *done = true; });
  bf::Ref<bf::SoundSource> alive(src);
  bf::WaitUntil finished{[done, alive] { return *done || !alive; }};
  co_await finished;
}

void AudioBase::SetAudioVolume(float Volume0to1) {
  if (!Audio || !controller_) return;
  Audio->Volume = Volume0to1;
  if (bf::SoundSource* src = Source()) src->SetVolume(Volume0to1);
}

void AudioBase::StopAudio() {
  if (bf::SoundSource* src = Source()) src->Stop();
}
void AudioBase::PauseAudio() {
  if (bf::SoundSource* src = Source()) src->Pause();
}
void AudioBase::ResumeAudio() {
  if (bf::SoundSource* src = Source()) src->UnPause();
}
void AudioBase::MuteAudio(bool isMute) {
  if (bf::SoundSource* src = Source()) src->SetMute(isMute);
}
