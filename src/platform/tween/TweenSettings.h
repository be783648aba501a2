#pragma once
#include <functional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace bf {

// What a tween or sequence was asked to do besides its target and end value; every field has the
// default a call site gets when it names nothing.
struct TweenSettings {
  Ease ease = Ease::OutQuad;
  float delay = 0.0f;  // seconds before the first cycle (its start values are read after it)
  int loops = 1;       // cycles to play; -1 plays without end
  LoopType loopType = LoopType::Restart;
  bool realTime = false;    // unscaled real time: runs while the time scale is 0
  bool relative = false;    // the end value is added to the start value
  bool speedBased = false;  // the duration is a speed in units per second
  std::string id;           // text identifier for Kill(id) and IsRunning(id)
  ObjectHandle target{};    // the tween ends quietly once this object is gone
  std::function<void()> onStart;     // once, when the first cycle begins (after the delay)
  std::function<void()> onUpdate;    // after every step that changed the value
  std::function<void()> onComplete;  // once, at the end of the last cycle, or when completed early
};

}  // namespace bf
