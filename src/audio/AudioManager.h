#pragma once
#include <string>
#include <vector>

#include "boot/GenericSingleton.h"
#include "platform/core/Ref.h"

class TandrelAudioController;

// The game's sounds, one operation each. An effect checks the player's sound switch and triggers
// its tag on the audio controller with a source of its own, so overlapping effects do not cut
// each other off. The two music loops hand over to each other with the entries' fades.
class AudioManager : public GenericSingleton<AudioManager> {
 public:
  bf::Ref<TandrelAudioController> audioController;
  bool loopIsMenu = false;

  void SfxButton();
  void SfxWin();
  void SfxFirework();
  void SfxLose();
  void SfxBuy();
  void SfxSqueak();
  void SfxDeflate();
  void SfxPuncture();
  void SfxCollect();
  void MusicLoopMenu();
  void MusicLoopLevel();

  // Tags asked for so far in this run while their layer was on, oldest first (tests and the
  // state report); recorded whether or not a controller is there to play them.
  const std::vector<std::string>& Played() const { return played_; }

 protected:
  // The main scene opens on the home screen: its loop starts with it.
  void Start() override;

 private:
  void PlaySfx(const std::string& tag);
  std::vector<std::string> played_;
};
