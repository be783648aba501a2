#pragma once
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsLink.h"
#include "platform/physics/ForceMode.h"

namespace bf {

class PhysicsSystem;
namespace physics_detail {
struct BodyRec;
}

// Per-axis locks of a body (bit flags).
enum class ERigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
inline ERigidbodyConstraints operator|(ERigidbodyConstraints a, ERigidbodyConstraints b) {
  return static_cast<ERigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(ERigidbodyConstraints set, ERigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// A simulated body. Its colliders are the colliders on its object and on children that have no
// body of their own. A dynamic body writes its pose to the transform after every physics step; a
// kinematic one follows its transform, moving smoothly across the step. Moving the transform of a
// dynamic body between steps teleports it at the next step. Field changes take effect at the next
// physics step.
class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;
  ERigidbodyConstraints constraints = ERigidbodyConstraints::None;
  float maxAngularVelocity = 50.0f;  // radians per second
  // Local centre of mass (rotation-only frame of the object). While automaticCenterOfMass is on
  // the engine computes it from the colliders and writes it here.
  Vec3 centerOfMass{0.0f};
  bool automaticCenterOfMass = true;

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vec3& w);

  void AddForce(const Vec3& force, EForceMode mode = EForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, EForceMode mode = EForceMode::Force);
  void AddTorque(const Vec3& torque, EForceMode mode = EForceMode::Force);

  // Pose of the body's object as the simulation sees it.
  Vec3 Position() const;
  Quat Rotation() const;
  // Teleports this body alone (joints then pull the rest); the transform follows at once.
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& r);
  // Kinematic bodies: move there over the next physics step. Dynamic bodies: like SetPosition.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& r);

  void SetCenterOfMass(const Vec3& local);  // also switches the automatic centre off
  void ResetCenterOfMass();
  Vec3 WorldCenterOfMass() const;

  bool IsSleeping() const;
  void WakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  PhysicsLink<physics_detail::BodyRec> link_;
  Vec3 pendingVelocity_{0.0f};
  Vec3 pendingAngularVelocity_{0.0f};
};

}  // namespace bf
