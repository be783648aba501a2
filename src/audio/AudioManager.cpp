#include "audio/AudioManager.h"

#include "persistence/PlayerDataManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/sound/AudioSystem.h"

void AudioManager::PlaySfx(const std::string& clip) {
  if (!PlayerDataManager::playerData().CommonData.AudioLayerToggle.Get(EAudioLayer::Sound, true)) return;
  played_.push_back(clip);
  // A source of its own per effect, removed once the clip has played.
  bf::SceneObject* o = bf::World::Current().CreateObject(clip, Owner());
  auto* src = o->AddComponent<bf::SoundSource>();
  src->SetClip(clip);
  src->Play();
  double length = src->ClipLength();
  bf::Ref<bf::SceneObject> ref(o);
  Invoke("sfx" + std::to_string(o->InstanceId()), static_cast<float>(length) + 0.1f, [ref] {
    if (ref) bf::World::Current().Destroy(ref.Get());
  }, true);
}

void AudioManager::SfxButton() { PlaySfx("sfx_button"); }
void AudioManager::SfxWin() { PlaySfx("sfx_fanfare"); }
void AudioManager::SfxFirework() { PlaySfx("sfx_firework"); }
void AudioManager::SfxLose() { PlaySfx("sfx_lose"); }
void AudioManager::SfxBuy() { PlaySfx("sfx_buy"); }
void AudioManager::SfxSqueak() { PlaySfx("sfx_squeak"); }
void AudioManager::SfxDeflate() { PlaySfx("sfx_deflate"); }
void AudioManager::SfxPuncture() { PlaySfx("sfx_puncture"); }
void AudioManager::SfxCollect() { PlaySfx("sfx_collect"); }
