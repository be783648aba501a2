/*
 * Registers a collider with its world's physics system while enabled, and finds its body through
 * link_.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsSystem.h"

namespace bf {

void Collider::OnEnable() {
  // Remembered so that OnDisable reaches the same system.
  link_.system = &PhysicsSystem::Of(GameObject().GetWorld());
  link_.system->AddCollider(this);
}

void Collider::OnDisable() {
  if (link_.system) link_.system->RemoveCollider(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  return link_.rec && link_.rec->body ? link_.rec->body->comp : nullptr;
}

}  // namespace bf
