#pragma once
#include "platform/physics/Joint.h"

namespace bf {

// Keeps the distance between the anchors within [minDistance, maxDistance]: inside that range it
// exerts no force; beyond it the spring pulls towards the nearest bound and the damper acts
// along the anchor axis. Solved implicitly, so very stiff values stay stable. A negative damper
// is kept as given and acts as zero.
class SpringJoint : public Joint {
 public:
  float spring = 10.0f;
  float damper = 0.2f;
  float minDistance = 0.0f;
  float maxDistance = 0.0f;

  // Current distance between the anchors in world space.
  float CurrentDistance() const;
};

}  // namespace bf
