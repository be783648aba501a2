#pragma once
#include <string>
#include <vector>

// The audio's own random draws (trigger chance, clip pick). Kept apart from the game's generator
// so that whether a sound plays never changes what the flight does next.
class AudioRandom {
 public:
  // A whole number from 1 to 99.
  static int Roll();
  static const std::string& Pick(const std::vector<std::string>& clips);
  static void Seed(unsigned seed);
};
