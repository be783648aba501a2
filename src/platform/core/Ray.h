#pragma once
#include "platform/core/Math.h"

namespace bf {

// A half-line; shared by camera picking and physics queries.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 GetPoint(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace bf
