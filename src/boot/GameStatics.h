#pragma once
#include <functional>

// The game keeps its managers' and loader's state in statics, as one run of the application
// needs. Tests run many games in one process, so every class with such state registers a reset
// here the first time it is used, and ResetAll() puts all of them back to their start values.
class GameStatics {
 public:
  static void Register(void (*reset)());
  static void ResetAll();
};
