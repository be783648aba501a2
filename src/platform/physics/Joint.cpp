/*
 * Registers a joint with the physics system of its object's world while it is enabled and takes it
 * out on disable. The system works through the record behind link_; a changed connected body
 * reconfigures the anchor and unbinds that record.
 */
#include "platform/physics/Joint.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"

namespace bf {

void Joint::OnEnable() {
  link_.system = &PhysicsSystem::Of(GameObject().GetWorld());
  link_.system->AddJoint(this);
}

void Joint::OnDisable() {
  if (link_.system) link_.system->RemoveJoint(this);
}

Rigidbody* Joint::ConnectedBody() const { return connectedBody.Get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody.Reset(body);
  if (physics_detail::JointRec* j = link_.rec) {
    PhysicsSystem::Impl::ConfigureAnchor(*j);
    link_.system->impl_->Unbind(*j);
  }
}

float SpringJoint::CurrentDistance() const {
  const Vec3 a = GetTransform().TransformPoint(anchor);
  Rigidbody* other = connectedBody.Get();
  // With no connected body, connectedAnchor is already a world point and needs no transform.
  const Vec3 b = other ? other->GetTransform().TransformPoint(connectedAnchor) : connectedAnchor;
  return glm::length(b - a);
}

}  // namespace bf
