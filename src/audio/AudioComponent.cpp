/*
 * Converts a sound entry between scene JSON and its struct, and redirects its object references
 * through a remap table. Read and Write cover the same fields, so a new authored field has to be
 * added to both.
 */
#include "audio/AudioComponent.h"

namespace bf {
namespace {

// A missing key leaves the member as it was. The name is pushed on the load context only while the
// value is read, so each Push needs its Pop.
template <typename M>
void ReadField(const Json& j, const char* name, M& member, LoadContext& c) {
  auto it = j.find(name);
  if (it == j.end()) return;
  c.Push(name);
  FieldCodec<M>::Read(*it, member, c);
  c.Pop();
}

}  // namespace

void FieldCodec<AudioComponent>::Read(const Json& j, AudioComponent& v, LoadContext& c) {
  if (!j.is_object()) c.Fail("expected an object");
  // Starting from a fresh entry gives absent keys their defaults and drops old values: {"Volume":
  // 0.5} yields Volume 0.5 and AudioTriggerChance 100.
  v = AudioComponent{};
  ReadField(j, "NeedSource", v.NeedSource, c);
  ReadField(j, "PlayOnAwake", v.PlayOnAwake, c);
  ReadField(j, "DoLoop", v.DoLoop, c);
  ReadField(j, "WaitForPrevSoundToFinish", v.WaitForPrevSoundToFinish, c);
  ReadField(j, "AudioTriggerTag", v.AudioTriggerTag, c);
  ReadField(j, "AudioLayer", v.AudioLayer, c);
  ReadField(j, "ClipToPlay", v.ClipToPlay, c);
  ReadField(j, "AudioTriggerChance", v.AudioTriggerChance, c);
  ReadField(j, "Event", v.Event, c);
  ReadField(j, "Volume", v.Volume, c);
  ReadField(j, "AudioFadeInDelay", v.AudioFadeInDelay, c);
  ReadField(j, "AudioFadeOutDelay", v.AudioFadeOutDelay, c);
  ReadField(j, "AudioStartTime", v.AudioStartTime, c);
  ReadField(j, "BoundObjects", v.BoundObjects, c);
}

Json FieldCodec<AudioComponent>::Write(const AudioComponent& v) {
  return Json{{"NeedSource", v.NeedSource},
              {"PlayOnAwake", v.PlayOnAwake},
              {"DoLoop", v.DoLoop},
              {"WaitForPrevSoundToFinish", v.WaitForPrevSoundToFinish},
              {"AudioTriggerTag", v.AudioTriggerTag},
              {"AudioLayer", FieldCodec<EAudioLayer>::Write(v.AudioLayer)},
              {"ClipToPlay", v.ClipToPlay},
              {"AudioTriggerChance", v.AudioTriggerChance},
              {"Event", FieldCodec<EventTriggerType>::Write(v.Event)},
              {"Volume", v.Volume},
              {"AudioFadeInDelay", v.AudioFadeInDelay},
              {"AudioFadeOutDelay", v.AudioFadeOutDelay},
              {"AudioStartTime", v.AudioStartTime},
              {"BoundObjects", FieldCodec<std::vector<Ref<SceneObject>>>::Write(v.BoundObjects)}};
}

// Source and Backup are remapped although Read and Write skip them, since an entry may already
// hold these references at run time.
void FieldCodec<AudioComponent>::Remap(AudioComponent& v, const RemapMap& m) {
  FieldCodec<std::vector<Ref<SceneObject>>>::Remap(v.BoundObjects, m);
  FieldCodec<Ref<SoundSource>>::Remap(v.Source, m);
  FieldCodec<Ref<SoundSource>>::Remap(v.Backup, m);
}

}  // namespace bf
