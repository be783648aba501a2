#pragma once

namespace bf {

// How a looping tween or sequence starts its next cycle.
enum class LoopType {
  Restart,      // jumps back to the start value
  Yoyo,         // plays backwards, then forwards again
  Incremental,  // starts from where the last cycle ended, adding the same change again
};

}  // namespace bf
