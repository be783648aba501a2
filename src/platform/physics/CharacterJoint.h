#pragma once
#include "platform/physics/Joint.h"

namespace bf {

// Ball joint for ragdoll limbs: twist about axis within [lowTwistLimit, highTwistLimit], swing
// about swingAxis within +-swing1Limit and about the third axis within +-swing2Limit. Degrees.
class CharacterJoint : public Joint {
 public:
  Vec3 axis{1.0f, 0.0f, 0.0f};
  Vec3 swingAxis{0.0f, 1.0f, 0.0f};
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 70.0f;
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;
};

}  // namespace bf
