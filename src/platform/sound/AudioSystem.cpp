/*
 * Connects scene components to the mixer and its output device. A SoundSource keeps its settings
 * in plain fields and creates a mixer voice when first needed, taking its clip from the
 * AudioSystem's cache by name. From then on its setters write both the field and the voice. Once
 * per frame AfterLateUpdate advances the device, which moves playback on or does its upkeep.
 */
#include "platform/sound/AudioSystem.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/sound/SoundBank.h"
#include "platform/sound/SoundLog.h"
#include "platform/sound/WavReader.h"

namespace bf {

AudioSystem::AudioSystem(AudioDeviceOptions options) {
  // The sink is set before the device opens so that messages about opening it reach the log.
  SetSoundLogSink([](std::string_view line) { Log::Info(line); });
  device_ = OpenAudioDevice(mixer_, options);
  if (!options.captureFile.empty() && !device_->IsCapturing())
    if (!device_->StartCapture(options.captureFile)) Log::Error("cannot write audio to " + options.captureFile);
}

AudioSystem::~AudioSystem() {
  if (device_) device_->StopCapture();
  device_.reset();  // the device pulls from the mixer, so it goes first
}

AudioSystem& AudioSystem::Current() { return *World::Current().GetOrAddSystem<AudioSystem>(); }

// Generated sounds take precedence over WAV files of the same name. Names that contain two dots in
// a row or start with a slash skip the file lookup and end as unknown.
AudioClipPtr AudioSystem::GetClip(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  AudioClipPtr clip = SoundBank::Make(name);
  if (!clip && !name.empty() && name.find("..") == std::string::npos && name[0] != '/') {
    const auto file = std::filesystem::path(Resources::Root()) / (name + ".wav");
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (std::filesystem::is_regular_file(file, ec)) {
      try {
        clip = AudioClip::LoadWav(file.string());
      } catch (const std::exception& e) {
        Log::Error(std::string("sound ") + name + ": " + e.what());
      }
    }
  }
  if (!clip) Log::Warning("unknown sound \"" + name + "\"");
  // A heard clip is synthesised now, on the game thread, rather than in the device's callback.
  if (clip && device_->MakesSamples()) clip->Samples();
  // A failed lookup is cached as null too, so an unknown name is warned about once and not
  // searched for again, even if its file appears later.
  clips_[name] = clip;
  return clip;
}

void AudioSystem::AfterLateUpdate() { device_->Advance(Time::UnscaledDeltaTime()); }

// Leaves source_ empty, so the copy gets a voice of its own in Ensure. Sharing the handle would
// let one component stop or retune the other's sound.
SoundSource::SoundSource(const SoundSource& o)
    : Component(o),
      clip(o.clip),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      mute(o.mute),
      volume(o.volume),
      pitch(o.pitch) {}

// Copies the fields into the new voice once. A field assigned directly after that does not reach
// the voice; the setters do.
void SoundSource::Ensure() {
  if (source_) return;
  source_ = AudioSystem::Current().GetMixer().CreateSource();
  if (!clip.empty()) source_->SetClip(AudioSystem::Current().GetClip(clip));
  source_->SetLoop(loop);
  source_->SetVolume(volume);
  source_->SetPitch(pitch);
  source_->SetMute(mute);
}

void SoundSource::Awake() {
  Ensure();
  if (playOnAwake) source_->Play();
}

// Dropping the handle alone would not silence the sound, because the mixer keeps unowned sources
// that are still playing. GetSystem is used rather than Current, which would add an audio system
// if there were none.
void SoundSource::OnDestroy() {
  if (source_ && World::HasCurrent())
    if (auto* audio = World::Current().GetSystem<AudioSystem>()) audio->GetMixer().DestroySource(source_);
  source_.reset();
}

void SoundSource::Play() {
  Ensure();
  source_->Play();
}
void SoundSource::Stop() {
  if (source_) source_->Stop();
}
void SoundSource::Pause() {
  if (source_) source_->Pause();
}
void SoundSource::UnPause() {
  if (source_) source_->UnPause();
}
bool SoundSource::IsPlaying() const { return source_ && source_->IsPlaying(); }
double SoundSource::Time() const { return source_ ? source_->Time() : 0.0; }
void SoundSource::SetTime(double s) {
  Ensure();
  source_->SetTime(s);
}
double SoundSource::ClipLength() const { return source_ ? source_->ClipLength() : 0.0; }
void SoundSource::SetClip(const std::string& name) {
  clip = name;
  Ensure();
  // Stops and rewinds the voice, so a sound that was playing needs another Play.
  source_->SetClip(AudioSystem::Current().GetClip(name));
}
void SoundSource::SetVolume(float v) {
  volume = v;
  if (source_) source_->SetVolume(v);
}
void SoundSource::SetPitch(float p) {
  pitch = p;
  if (source_) source_->SetPitch(p);
}
void SoundSource::SetMute(bool m) {
  mute = m;
  if (source_) source_->SetMute(m);
}
void SoundSource::SetLoop(bool l) {
  loop = l;
  if (source_) source_->SetLoop(l);
}

// The mixer has a single cutoff, so with several listeners the last call wins.
void SoundListener::SetLowPass(float hz) {
  lowPassCutoff = hz;
  AudioSystem::Current().GetMixer().SetLowPassCutoff(hz);
}

void RegisterSoundTypes() {
  TypeRegistry::RegisterComponent<SoundSource>("SoundSource")
      .Field("clip", &SoundSource::clip)
      .Field("loop", &SoundSource::loop)
      .Field("playOnAwake", &SoundSource::playOnAwake)
      .Field("mute", &SoundSource::mute)
      .Field("volume", &SoundSource::volume)
      .Field("pitch", &SoundSource::pitch);
  TypeRegistry::RegisterComponent<SoundListener>("SoundListener").Field("lowPassCutoff", &SoundListener::lowPassCutoff);
}

}  // namespace bf
