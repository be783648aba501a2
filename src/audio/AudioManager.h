#pragma once
#include <string>
#include <vector>

#include "boot/GenericSingleton.h"

// The game's sounds, one operation each. Each effect checks the player's sound switch and plays
// its clip on a source of its own, so overlapping effects do not cut each other off.
// (The tagged audio controller will take over the playing; the operations stay.)
class AudioManager : public GenericSingleton<AudioManager> {
 public:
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

  // Clip names played so far in this run, oldest first (tests and the state report).
  const std::vector<std::string>& Played() const { return played_; }

 private:
  void PlaySfx(const std::string& clip);
  std::vector<std::string> played_;
};
