/*
 * Turns named game sounds into tags for the audio controller, after checking the player's switch
 * for the layer. Effects go through PlaySfx, while the two music loops stop each other and keep
 * loopIsMenu in step with the loop last chosen.
 */
#include "audio/AudioManager.h"

#include "audio/TandrelAudioController.h"
#include "persistence/PlayerDataManager.h"

namespace {

bool LayerOn(EAudioLayer layer) {
  return PlayerDataManager::playerData().CommonData.AudioLayerToggle.Get(layer, true);
}

}  // namespace

void AudioManager::Start() {
  // Without a controller loopIsMenu stays false, so a later MusicLoopMenu call can still start the
  // loop.
  if (audioController) MusicLoopMenu();
}

void AudioManager::PlaySfx(const std::string& tag) {
  if (!LayerOn(EAudioLayer::Sound)) return;
  played_.push_back(tag);
  if (TandrelAudioController* c = audioController.Get()) c->TriggerAudio(tag, true);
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

void AudioManager::MusicLoopMenu() {
  // A repeated call while the menu loop is current returns here, so the music does not restart.
  if (loopIsMenu || !LayerOn(EAudioLayer::Music)) return;
  if (TandrelAudioController* c = audioController.Get()) {
    played_.push_back("music_menu");
    // Stop comes before trigger: if both tags share one source, the new fade-in then replaces the
    // fade-out instead of being silenced by it.
    c->StopAudio("music_level");
    c->TriggerAudio("music_menu", false);
  }
  loopIsMenu = true;
}

void AudioManager::MusicLoopLevel() {
  if (!LayerOn(EAudioLayer::Music)) return;
  if (TandrelAudioController* c = audioController.Get()) {
    played_.push_back("music_level");
    c->StopAudio("music_menu");
    c->TriggerAudio("music_level", false);
  }
  loopIsMenu = false;
}
