#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsLink.h"
#include "platform/core/Ref.h"

namespace bf {

class Rigidbody;
class PhysicsSystem;
namespace physics_detail {
struct JointRec;
}

// Base of the joints. A joint sits on an object with a Rigidbody and ties it to connectedBody
// (or to a fixed point of the world when there is none). anchor is in the own object's local
// space; connectedAnchor in the connected body's (or world space). With
// autoConfigureConnectedAnchor the connected anchor is computed, when the joint binds to a body,
// as the point that coincides with the anchor at that moment.
class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vec3 anchor{0.0f};
  Vec3 connectedAnchor{0.0f};
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;  // collisions between the two joined bodies

  Rigidbody* ConnectedBody() const;
  // Binds at once (the field may also be assigned directly: it is then picked up at the next
  // physics step).
  void SetConnectedBody(Rigidbody* body);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  PhysicsLink<physics_detail::JointRec> link_;
};

}  // namespace bf
