/*
 * Converts between Euler angles in degrees and quaternions, with both directions sharing the Y * X
 * * Z order.
 */
#include "platform/core/Math.h"

namespace bf {

Quat QuatFromEuler(const Vec3& degrees) {
  const Vec3 r = degrees * kDeg2Rad;
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 EulerFromQuat(const Quat& q) {
  // Inverse of QuatFromEuler (Y * X * Z order).
  const Mat4 m = glm::mat4_cast(q);
  float x, y, z;
  // GLM indexes column first; this entry is sin(x).
  const float sx = -m[2][1];
  if (sx >= 0.9999f) {
    x = kPi / 2;
    // Near x = 90 degrees y and z turn about one axis, so z becomes 0 and y takes their
    // difference: (90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(m[1][0], m[0][0]);
    z = 0;
  } else if (sx <= -0.9999f) {
    x = -kPi / 2;
    y = std::atan2(-m[1][0], m[0][0]);
    z = 0;
  } else {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  return Vec3(x, y, z) * kRad2Deg;
}

}  // namespace bf
