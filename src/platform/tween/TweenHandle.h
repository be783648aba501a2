#pragma once
#include <cstdint>

namespace bf {

// Generational reference to a tween or tween sequence in the tween system. Reads as not running
// once its tween ended or was killed, and a recycled slot never answers to an old handle.
struct TweenHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no tween
  bool operator==(const TweenHandle&) const = default;
  explicit operator bool() const { return generation != 0; }
};

}  // namespace bf
