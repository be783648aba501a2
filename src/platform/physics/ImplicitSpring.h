#pragma once
#include "platform/core/Math.h"

namespace bf {

// One side of a spring: what the solver needs of a body at its anchor point.
struct SpringBodyState {
  Vec3 velocity{0.0f};         // predicted linear velocity of the centre of mass
  Vec3 angularVelocity{0.0f};  // predicted, world axes
  Vec3 offset{0.0f};           // anchor minus centre of mass, world space
  float inverseMass = 0.0f;    // 0 for kinematic or static
  Mat4 inverseInertia{0.0f};   // world space (upper 3x3 used)
  Vec3 linearFactor{1.0f};     // axis locks
  Vec3 angularFactor{1.0f};
};

struct SpringSettings {
  float spring = 0.0f;
  float damper = 0.0f;  // a negative damper acts as zero
  float minDistance = 0.0f;
  float maxDistance = 0.0f;
};

// Backward-Euler soft constraint along the anchor axis for one internal step h. The result is
// the impulse to apply to b along axis (and its opposite to a); 0 inside [min, max].
// With k the spring, c the damper, U the effective inverse mass along the axis, v the separating
// speed along it and err the distance beyond the violated bound:
//   a = h^2 k + h c,  impulse = -(h k err + a v) / (1 + a U),
// kept only when it pulls beyond the maximum or pushes below the minimum. err also carries the
// growth of the distance that the sideways motion causes during the step (second order in h):
// without it a stiff, heavily damped spring lets a swinging body fly out far beyond the bound.
struct SpringImpulse {
  float impulse = 0.0f;
  Vec3 axis{0.0f};  // unit, from a's anchor to b's anchor
};
SpringImpulse SolveImplicitSpring(const Vec3& anchorA, const Vec3& anchorB, const SpringBodyState& a,
                                  const SpringBodyState& b, const SpringSettings& s, float h);

}  // namespace bf
