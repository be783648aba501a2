#include "platform/physics/Rigidbody.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"

namespace bf {

void Rigidbody::OnEnable() {
  link_.system = &PhysicsSystem::Of(GameObject().GetWorld());
  link_.system->AddBody(this);
}

void Rigidbody::OnDisable() {
  if (link_.system) link_.system->RemoveBody(this);
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  centerOfMass = local;
  automaticCenterOfMass = false;
}

void Rigidbody::ResetCenterOfMass() { automaticCenterOfMass = true; }

}  // namespace bf
