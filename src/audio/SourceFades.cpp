#include "audio/SourceFades.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

void FadeVolume(bf::SoundSource& source, float volume, float seconds, std::function<void()> onDone) {
  // A new fade replaces a running one, so a stop's fade-out cannot be undone by an older fade-in.
  const std::string id = "AudioVolume" + std::to_string(source.Owner()->InstanceId());
  bf::Tweens::Kill(id);
  if (seconds <= 0.0f) {
    source.SetVolume(volume);
    if (onDone) onDone();
    return;
  }
  bf::SoundSource* s = &source;
  auto tween = bf::Tweens::To<float>(
      s, [s] { return s->volume; }, [s](float v) { s->SetVolume(v); }, volume, seconds);
  tween.SetId(id);
  if (onDone) tween.OnComplete(std::move(onDone));
}

void TweenPitch(bf::SoundSource& source, float pitch, float seconds) {
  bf::SoundSource* s = &source;
  if (seconds <= 0.0f) {
    s->SetPitch(pitch);
    return;
  }
  // Real time: a time scale of 0 must still bring the pitch down.
  bf::Tweens::To<float>(s, [s] { return s->pitch; }, [s](float p) { s->SetPitch(p); }, pitch, seconds).SetUpdate(true);
}
