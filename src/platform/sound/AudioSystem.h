#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioDevice.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/Mixer.h"

namespace bf {

// The world's audio: one mixer, one device (SDL in a window, null headless), and clips by name.
// The device advances by the real frame time, so sounds keep their pace while the game is paused.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(AudioDeviceOptions options = {AudioBackend::Null, "", 1024});
  ~AudioSystem() override;

  Mixer& GetMixer() { return mixer_; }
  AudioDevice& Device() { return *device_; }
  // A generated sound by name ("sfx_squeak", "music_level", ...) or a WAV file under the assets
  // folder ("Sounds/wind" is <assets>/Sounds/wind.wav). Cached; nullptr when unknown.
  AudioClipPtr GetClip(const std::string& name);

  void AfterLateUpdate() override;
  int Order() const override { return 100; }

  static AudioSystem& Current();

 private:
  Mixer mixer_;
  std::unique_ptr<AudioDevice> device_;
  std::map<std::string, AudioClipPtr> clips_;
};

// A sound emitter on a scene object.
class SoundSource : public Component {
 public:
  std::string clip;  // clip name for AudioSystem::GetClip
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  float volume = 1.0f;
  float pitch = 1.0f;

  SoundSource() = default;
  SoundSource(const SoundSource& o);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  double Time() const;
  void SetTime(double seconds);
  double ClipLength() const;
  void SetClip(const std::string& name);
  void SetVolume(float v);
  void SetPitch(float p);
  void SetMute(bool m);
  void SetLoop(bool l);
  const AudioSourcePtr& Source() const { return source_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Ensure();
  AudioSourcePtr source_;
};

// The listener: owns the mixer's low-pass cutoff (hertz; 22000 or more is off).
class SoundListener : public Component {
 public:
  float lowPassCutoff = 22000.0f;
  void SetLowPass(float hz);

 protected:
  void Awake() override { SetLowPass(lowPassCutoff); }
};

void RegisterSoundTypes();

}  // namespace bf
