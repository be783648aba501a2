#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsLink.h"

namespace bf {

class Rigidbody;
class PhysicsSystem;
namespace physics_detail {
struct ColliderRec;
}

// Primitive shape a collider stands for, in the collider object's local units (before scale).
struct ColliderShape {
  enum Kind { Box, Sphere, Capsule } kind = Box;
  Vec3 size{1.0f};       // box
  float radius = 0.5f;   // sphere, capsule
  float height = 2.0f;   // capsule, end to end
  int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
};

// Base of the box, sphere and capsule colliders. A collider belongs to the nearest enabled
// Rigidbody on its object or a parent (a compound body); without one it is static. Switching the
// component off removes it from the simulation and ends its contacts and overlaps at once.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0.0f};
  float friction = 0.6f;
  float bounciness = 0.0f;

  virtual ColliderShape Shape() const = 0;
  // The body this collider moves with, or nullptr while static or not simulated.
  Rigidbody* AttachedRigidbody() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  PhysicsLink<physics_detail::ColliderRec> link_;
};

}  // namespace bf
