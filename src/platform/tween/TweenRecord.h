#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/tween/TweenProperty.h"
#include "platform/tween/TweenSettings.h"

namespace bf {

class Transform;

// A step of a tween sequence: a nested tween or a callback, placed at a time of the cycle.
struct TweenSequenceEntry {
  double at = 0.0;
  bool isCallback = false;
  uint32_t child = 0;  // record index of the nested tween
  std::function<void()> callback;
};

// Storage of one tween or sequence inside TweenSystem. Records are pooled and recycled; their
// std::function and vector members keep their buffers, so steady play does not allocate.
struct TweenRecord {
  enum class State : uint8_t { Free, Alive, Dead };

  uint32_t generation = 1;
  State state = State::Free;
  bool isSequence = false;
  bool nested = false;  // owned by a sequence, which plays it
  uint32_t parent = 0;

  TweenSettings settings;

  // value
  TweenProperty property = TweenProperty::None;
  TweenValueKind kind = TweenValueKind::Float;
  Transform* transform = nullptr;
  ObjectHandle transformOwner{};  // the scene object owning transform
  TweenGetter getter;
  TweenSetter setter;
  Vec4 endInput{0.0f};
  Vec4 start{0.0f};
  Vec4 end{0.0f};
  Vec4 change{0.0f};
  float duration = 0.0f;  // one cycle, without the delay
  bool captured = false;  // start and end are known

  // playback
  double elapsed = 0.0;  // tween: time since it began playing, delay included
  bool started = false;  // the delay is over and onStart ran
  bool completed = false;
  int64_t zeroCycles = 0;  // cycles played by an endless zero-length tween, one per step
  int64_t bornFrame = -1;  // world frame it was created in: its first step there moves it by 0

  // sequence
  std::vector<TweenSequenceEntry> entries;  // sorted by `at`, insertion order among equals
  double cycle = 0.0;   // length of one cycle; Append places steps here
  double lastAt = 0.0;  // where the last tween went (Join starts there too)
  double delayElapsed = 0.0;
  double cyclePos = 0.0;  // progress through the current cycle, forward
  int cycleIndex = 0;
  bool freshCycle = true;  // nothing of the current cycle ran yet
  bool locked = false;     // began playing: no more steps can be added

  // Cycles to play, -1 for endless; inside a sequence an endless tween plays one cycle.
  int64_t Loops() const {
    if (settings.loops < 0) return nested ? 1 : -1;
    return settings.loops == 0 ? 1 : settings.loops;
  }
};

}  // namespace bf
