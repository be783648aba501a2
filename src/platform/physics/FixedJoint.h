#pragma once
#include "platform/physics/Joint.h"

namespace bf {

// Holds the two bodies in the relative pose they had when the joint bound.
class FixedJoint : public Joint {};

}  // namespace bf
