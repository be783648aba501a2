#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Math.h"

namespace bf {

// What a tween writes to. Transform properties are handled directly so the common tweens need no
// callbacks; everything else goes through a getter/setter pair (Custom).
enum class TweenProperty : uint8_t {
  None,  // no value (delayed calls)
  Custom,
  Position,       // world position
  LocalPosition,
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalScale,
  Rotation,       // world Euler angles in degrees, interpolated as given (may pass 360)
  LocalRotation,  // local Euler angles in degrees
  RotationQuat,   // world rotation along the shortest arc
  LocalRotationQuat,
};

// Shape of the value a tween interpolates. Values travel as Vec4: a float in x, Vec2 in xy, Vec3
// in xyz, Color in xyzw, a quaternion as (x, y, z, w).
enum class TweenValueKind : uint8_t { Float, Vec2, Vec3, Vec4, Quat };

using TweenGetter = std::function<Vec4()>;
using TweenSetter = std::function<void(const Vec4&)>;

}  // namespace bf
