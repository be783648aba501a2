/*
 * Builds the sound entries' sources and listeners, then plays, stops, mutes and re-pitches them.
 * Initialize has to run first: it fills AudioEvents, through which tagged entries are found, and
 * attaches listeners for untagged ones. An entry's Source is the one in current use, while Backup
 * keeps the lasting source for tagged entries, because an overlapping play puts a temporary source
 * in its place. Volume changes run as fades, and named timers remove temporary sources and call
 * completion callbacks. The mute state sits in the sources and follows the player's layer
 * switches.
 */
#include "audio/TandrelAudioController.h"

#include "audio/AudioListeners.h"
#include "audio/SourceFades.h"
#include "audio/AudioRandom.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace {

// The player's switch for layer, or nothing when the map does not hold it.
const bool* LayerSwitch(EAudioLayer layer) {
  // Callers treat a null result as "no setting": Initialize does not mute, and ApplyMute and
  // AffectPitch skip the entry.
  if (!PlayerDataManager::HasPlayerData()) return nullptr;
  const AudioLayerMap& map = PlayerDataManager::playerData().CommonData.AudioLayerToggle;
  for (const auto& [l, on] : map.Entries())
    if (l == layer) return &on;
  return nullptr;
}

// Each source gets an object of its own, so it can be destroyed alone and its volume fade, which
// is identified by the owner's id, does not collide with another's.
bf::SoundSource* NewSourceObject(const std::string& name, bf::SceneObject* parent) {
  bf::SceneObject* o = bf::World::Current().CreateObject(name, parent);
  return o->AddComponent<bf::SoundSource>();
}

}  // namespace

// AudioEvents is left empty here because its pointers would lead into the original's AudioFiles;
// Initialize fills it for the copy.
TandrelAudioController::TandrelAudioController(const TandrelAudioController& o)
    : Component(o), AudioFiles(o.AudioFiles) {
  // A copy has its own sources once it initialises; the original's are not shared.
  for (auto& e : AudioFiles) {
    e.Source.Reset();
    e.Backup.Reset();
  }
}

bf::SoundSource* TandrelAudioController::GetSource() {
  if (!_audioSource) {
    bf::SoundSource* s = Owner()->GetComponent<bf::SoundSource>();
    if (!s) s = Owner()->AddComponent<bf::SoundSource>();
    _audioSource.Reset(s);
  }
  return _audioSource.Get();
}

AudioBase* TandrelAudioController::ListenerOf(bf::SceneObject* o, const AudioComponent& entry) const {
  for (auto& c : o->Components()) {
    // The list can still hold destroyed components, which must not be returned as live listeners.
    if (c->IsDestroyed()) continue;
    auto* l = dynamic_cast<AudioBase*>(c.get());
    if (l && l->Kind() == entry.Event) return l;
  }
  return nullptr;
}

void TandrelAudioController::Initialize() {
  bf::World& world = bf::World::Current();
  // Works on a copy of the list, since destroying a child changes the set being walked. Every
  // child goes, so objects kept under this one do not survive a new Initialize.
  std::vector<bf::SceneObject*> children = Owner()->Children();
  for (bf::SceneObject* c : children) world.DestroyImmediate(c);
  AudioEvents.clear();

  for (AudioComponent& entry : AudioFiles) {
    for (auto& bound : entry.BoundObjects)
      if (bound)
        if (AudioBase* old = ListenerOf(bound.Get(), entry)) world.DestroyImmediate(old);
    // The controller's shared source is the default; entries with NeedSource replace it below.
    entry.Source.Reset(GetSource());
    const bool* layerOn = LayerSwitch(entry.AudioLayer);

    if (!entry.AudioTriggerTag.empty()) {
      if (entry.NeedSource) entry.Source.Reset(NewSourceObject(entry.AudioTriggerTag, Owner()));
      // Keeps the lasting source, so TriggerAudio can return to it after a temporary one.
      entry.Backup = entry.Source;
      // Points at the vector element itself, so adding or removing entries in AudioFiles requires
      // another Initialize. With a duplicate tag the later entry wins.
      AudioEvents[entry.AudioTriggerTag] = &entry;
      // Needs the map entry made just above, because TriggerAudio looks the tag up. A switched-off
      // layer still starts its sound and is muted next, so it can be heard once the layer is
      // turned on.
      if (entry.PlayOnAwake) TriggerAudio(entry.AudioTriggerTag, nullptr, false);
      if (layerOn && !*layerOn) MuteAudio(entry.AudioTriggerTag);
      continue;
    }

    // The picked clip only names the new object. The emptiness check is required because Pick
    // throws on an empty list.
    if (entry.NeedSource && !entry.ClipToPlay.empty())
      entry.Source.Reset(NewSourceObject(AudioRandom::Pick(entry.ClipToPlay), Owner()));
    for (auto& bound : entry.BoundObjects) {
      if (!bound) continue;
      AudioBase* listener = AddAudioListener(bound.Get(), entry.Event);
      if (!listener) continue;  // a kind without a listener type stays silent
      // Binding comes before PlayAudio and MuteAudio so that the listener already has its
      // controller and entry.
      listener->Bind(this, &entry);
      if (entry.PlayOnAwake) listener->PlayAudio();
      if (layerOn && !*layerOn) listener->MuteAudio(true);
    }
  }
  // Runs last, so subscribers find all tags registered and all listeners attached.
  OnInitialize.Invoke();
}

void TandrelAudioController::TriggerAudio(const std::string& tag, std::function<void()> onComplete,
                                          bool useMultiSource) {
  // This and the other early returns below start no sound and do not call onComplete.
  if (tag.empty()) return;
  auto it = AudioEvents.find(tag);
  if (it == AudioEvents.end()) return;
  AudioComponent& entry = *it->second;
  if (entry.ClipToPlay.empty()) return;
  const int roll = AudioRandom::Roll();
  // The roll is 1 to 99 and must be below the chance: 100 always plays, 50 plays on rolls 1 to 49,
  // and 1 or less never plays.
  if (entry.AudioTriggerChance <= static_cast<float>(roll)) return;
  // Tested before Source goes back to Backup, so it looks at the source used last, even a
  // temporary one.
  if (entry.WaitForPrevSoundToFinish && entry.Source && entry.Source->IsPlaying()) return;
  const std::string clip = AudioRandom::Pick(entry.ClipToPlay);
  if (clip.empty()) return;

  entry.Source = entry.Backup;
  if (!entry.Source) return;
  bf::Ref<bf::SceneObject> temp;
  // A temporary source lets this play overlap earlier ones instead of cutting them off.
  if (useMultiSource) {
    bf::SoundSource* own = entry.Source.Get();
    bf::SoundSource* fresh = NewSourceObject(tag, own->Owner());
    // The mute state lives in the sources: a fresh one keeps its entry's.
    fresh->SetMute(own->mute);
    // Carries over a pitch already changed by AffectPitch, so a new effect matches the sounds
    // around it.
    fresh->SetPitch(own->pitch);
    entry.Source.Reset(fresh);
    temp.Reset(fresh->Owner());
  }

  bf::SoundSource& src = *entry.Source;
  src.SetClip(clip);
  // A temporary source never loops, because its object is destroyed after one clip length.
  src.SetLoop(entry.DoLoop && !useMultiSource);
  src.playOnAwake = entry.PlayOnAwake;
  // Starts silent so that the fade below rises from zero; a fade time of zero sets the full volume
  // at once.
  src.SetVolume(0.0f);
  src.SetTime(entry.AudioStartTime);
  src.Play();
  FadeVolume(src, entry.Volume, entry.AudioFadeInDelay);

  const auto length = static_cast<float>(src.ClipLength());
  if (useMultiSource) {
    // The counter gives each timer a name of its own, so overlapping plays do not share one. The
    // Ref is checked because the object may be gone by then.
    Invoke("AudioTemp" + std::to_string(++timerCount_), length, [temp] {
      if (temp) bf::World::Current().Destroy(temp.Get());
    });
  }
  if (onComplete) Invoke("AudioDone" + std::to_string(++timerCount_), length, std::move(onComplete));
}

void TandrelAudioController::StopAudio(const std::string& tag, std::function<void()> onFinish) {
  auto it = AudioEvents.find(tag);
  if (it == AudioEvents.end()) return;
  AudioComponent& entry = *it->second;
  bf::SoundSource* src = entry.Source.Get();
  // With no source or no clip there is nothing to fade, and onFinish is not called.
  if (!src || src->ClipLength() <= 0.0) return;
  bf::Ref<bf::SoundSource> ref(src);
  // The source stops only when the fade ends; stopping it here would cut the sound off.
  FadeVolume(*src, 0.0f, entry.AudioFadeOutDelay, [ref] {
    if (ref) ref->Stop();
  });
  if (onFinish) Invoke("AudioStop" + std::to_string(++timerCount_), static_cast<float>(src->ClipLength()), std::move(onFinish));
}

void TandrelAudioController::MuteAudio(const std::string& tag) {
  auto it = AudioEvents.find(tag);
  if (it != AudioEvents.end() && it->second->Source) it->second->Source->SetMute(true);
}

void TandrelAudioController::UnmuteAudio(const std::string& tag) {
  auto it = AudioEvents.find(tag);
  if (it != AudioEvents.end() && it->second->Source) it->second->Source->SetMute(false);
}

void TandrelAudioController::MuteListeners(const AudioComponent& entry, bool mute) {
  for (auto& bound : entry.BoundObjects)
    if (bound)
      if (AudioBase* l = ListenerOf(bound.Get(), entry)) l->MuteAudio(mute);
}

void TandrelAudioController::ApplyMute(const std::function<bool(bool layerOn)>& muteFor) {
  for (AudioComponent& entry : AudioFiles) {
    const bool* layerOn = LayerSwitch(entry.AudioLayer);
    if (!layerOn) continue;
    // The callback turns the player's switch into a mute state, which lets three public methods
    // share this loop.
    const bool mute = muteFor(*layerOn);
    if (!entry.AudioTriggerTag.empty())
      mute ? MuteAudio(entry.AudioTriggerTag) : UnmuteAudio(entry.AudioTriggerTag);
    else
      MuteListeners(entry, mute);
  }
}

void TandrelAudioController::UpdateAudioSettings() {
  ApplyMute([](bool on) { return !on; });
}
void TandrelAudioController::MuteAllAudio() {
  ApplyMute([](bool) { return true; });
}
// Ignores the switches, so layers the player turned off are unmuted too; UpdateAudioSettings
// brings the player's choice back.
void TandrelAudioController::UnMuteAllAudio() {
  ApplyMute([](bool) { return false; });
}

void TandrelAudioController::AffectPitch() {
  const float scale = static_cast<float>(bf::Time::TimeScale());
  for (AudioComponent& entry : AudioFiles) {
    // Tests that the layer has a setting, not that it is on, so muted sounds also get the right
    // pitch for when they are unmuted.
    if (!LayerSwitch(entry.AudioLayer)) continue;
    if (!entry.AudioTriggerTag.empty()) {
      auto it = AudioEvents.find(entry.AudioTriggerTag);
      // The pitch moves to the time scale itself: at scale 0.5 it reaches 0.5 after 0.2 seconds.
      if (it != AudioEvents.end() && it->second->Source) TweenPitch(*it->second->Source, scale, 0.2f);
      continue;
    }
    for (auto& bound : entry.BoundObjects)
      if (bound)
        if (AudioBase* l = ListenerOf(bound.Get(), entry))
          if (bf::SoundSource* s = l->Source()) TweenPitch(*s, scale, 0.2f);
  }
}

void TandrelAudioController::ApplyLowFrequencyCutoff(float frequency) {
  std::vector<bf::SceneObject*> cams = bf::World::Current().FindObjectsWithTag("MainCamera");
  if (cams.empty()) return;
  bf::SceneObject* cam = cams.front();
  bf::SoundListener* filter = cam->GetComponent<bf::SoundListener>();
  // Zero or less means no filter and removes the component, if there is one.
  if (frequency <= 0.0f) {
    if (!filter) return;
    // The cutoff lives in the mixer: open it before the component goes.
    filter->SetLowPass(bf::LowPassFilter::kBypassHz);
    bf::World::Current().DestroyImmediate(filter);
    return;
  }
  // Reuses an existing component, so repeated calls change the cutoff instead of adding more.
  if (!filter) filter = cam->AddComponent<bf::SoundListener>();
  filter->SetLowPass(frequency);
}
