#include "platform/physics/ImplicitSpring.h"

#include <algorithm>
#include <cmath>

namespace bf {
namespace {

float AngularTerm(const SpringBodyState& s, const Vec3& axis) {
  Vec3 rn = glm::cross(s.offset, axis) * s.angularFactor;
  Vec3 irn = Vec3(s.inverseInertia * Vec4(rn, 0.0f)) * s.angularFactor;
  return glm::dot(rn, irn);
}

Vec3 PointVelocity(const SpringBodyState& s) { return s.velocity + glm::cross(s.angularVelocity, s.offset); }

}  // namespace

SpringImpulse SolveImplicitSpring(const Vec3& anchorA, const Vec3& anchorB, const SpringBodyState& a,
                                  const SpringBodyState& b, const SpringSettings& s, float h) {
  SpringImpulse out;
  const Vec3 delta = anchorB - anchorA;
  const float d = glm::length(delta);
  const float maxD = std::max(s.maxDistance, s.minDistance);
  float bound;
  if (d > maxD)
    bound = maxD;
  else if (d < s.minDistance)
    bound = s.minDistance;
  else
    return out;
  // Where the anchors would be at the end of the step without the spring.
  const Vec3 dv = PointVelocity(b) - PointVelocity(a);
  const Vec3 predicted = delta + dv * h;
  const float dp = glm::length(predicted);
  Vec3 n;
  if (dp > 1e-7f)
    n = predicted / dp;
  else if (d > 1e-7f)
    n = delta / d;
  else
    return out;  // coinciding anchors give no axis; one step later they have separated
  const float k = std::max(s.spring, 0.0f);
  const float c = std::max(s.damper, 0.0f);  // negative damping would feed energy in
  const float U = a.inverseMass * glm::dot(n, n * a.linearFactor) + b.inverseMass * glm::dot(n, n * b.linearFactor) +
                  AngularTerm(a, n) + AngularTerm(b, n);
  if (U <= 0.0f) return out;
  const float v = glm::dot(dv, n);
  // err + h v is the predicted distance beyond the bound.
  const float err = (dp - bound) - h * v;
  const float coeff = h * h * k + h * c;
  float lambda = -(h * k * err + coeff * v) / (1.0f + coeff * U);
  if (d > maxD)
    lambda = std::min(lambda, 0.0f);  // beyond the maximum: only pull
  else
    lambda = std::max(lambda, 0.0f);  // below the minimum: only push
  if (!std::isfinite(lambda)) return out;
  out.impulse = lambda;
  out.axis = n;
  return out;
}

}  // namespace bf
