/*
 * Connects the component to its Bullet body through link_. The code meets three states: no record,
 * where velocities wait in pending fields and forces are dropped; a record not yet built, where
 * poses still come from the transform; and a built one, where the simulation answers. Calls that
 * push a dynamic body also wake it, since Bullet does not move a sleeping one.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsImpl.h"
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

// ---- the simulation behind it ------------------------------------------------------------------

using namespace physics_detail;

namespace {
btRigidBody* Built(const PhysicsLink<BodyRec>& l) { return l.rec && l.rec->built ? l.rec->rb.get() : nullptr; }
}  // namespace

Vec3 Rigidbody::Velocity() const {
  if (link_.rec) return ToVec(link_.rec->rb->getLinearVelocity());
  return pendingVelocity_;
}
void Rigidbody::SetVelocity(const Vec3& v) {
  if (!link_.rec) {
    pendingVelocity_ = v;
    return;
  }
  if (link_.rec->kinematic && link_.rec->built) return;
  btRigidBody* rb = link_.rec->rb.get();
  // The product is per component: with y locked the factor is (1, 0, 1), so (3, 4, 5) becomes (3,
  // 0, 5).
  rb->setLinearVelocity(ToBt(v) * rb->getLinearFactor());  // locked axes stay still
  rb->activate(true);
}
Vec3 Rigidbody::AngularVelocity() const {
  if (link_.rec) return ToVec(link_.rec->rb->getAngularVelocity());
  return pendingAngularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!link_.rec) {
    pendingAngularVelocity_ = w;
    return;
  }
  if (link_.rec->kinematic && link_.rec->built) return;
  btRigidBody* rb = link_.rec->rb.get();
  rb->setAngularVelocity(ToBt(w) * rb->getAngularFactor());
  rb->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, EForceMode mode) {
  BodyRec* b = link_.rec;
  // The field and the record can differ until the next step takes over a change; if either says
  // kinematic, the force is dropped.
  if (!b || isKinematic || b->kinematic) return;
  btRigidBody* rb = b->rb.get();
  const float m = std::max(mass, 1e-6f);
  // Forces add up until the step, while impulses change the velocity at once. Bullet divides by
  // the mass, so multiplying first cancels it: 10 at mass 2 is a force of 20 and an acceleration
  // of 10.
  switch (mode) {
    case EForceMode::Force: rb->applyCentralForce(ToBt(force)); break;
    case EForceMode::Acceleration: rb->applyCentralForce(ToBt(force * m)); break;
    case EForceMode::Impulse: rb->applyCentralImpulse(ToBt(force)); break;
    case EForceMode::VelocityChange: rb->applyCentralImpulse(ToBt(force * m)); break;
  }
  rb->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, EForceMode mode) {
  BodyRec* b = link_.rec;
  if (!b || isKinematic || b->kinematic) return;
  btRigidBody* rb = b->rb.get();
  // The lever arm starts at the centre of mass, so a force through that point gives no spin.
  const Vec3 com = b->built ? ToVec(rb->getCenterOfMassPosition()) : GetTransform().Position();
  const btVector3 rel = ToBt(worldPoint - com);
  const float m = std::max(mass, 1e-6f);
  switch (mode) {
    case EForceMode::Force: rb->applyForce(ToBt(force), rel); break;
    case EForceMode::Acceleration: rb->applyForce(ToBt(force * m), rel); break;
    case EForceMode::Impulse: rb->applyImpulse(ToBt(force), rel); break;
    case EForceMode::VelocityChange: rb->applyImpulse(ToBt(force * m), rel); break;
  }
  rb->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, EForceMode mode) {
  BodyRec* b = link_.rec;
  if (!b || isKinematic || b->kinematic) return;
  btRigidBody* rb = b->rb.get();
  // Torques that ignore the mass are scaled by the world inertia.
  auto inertia = [&](const Vec3& alpha) {
    // The inertia is stored per local axis, so the vector is turned into local axes, scaled and
    // turned back. With inertia (2, 1, 1), (3, 0, 0) becomes (6, 0, 0) unrotated but stays (3, 0,
    // 0) after a 90 degree turn about z.
    const btMatrix3x3& R = rb->getWorldTransform().getBasis();
    btVector3 local = R.transpose() * ToBt(alpha);
    local *= ToBt(b->localInertia);
    return R * local;
  };
  switch (mode) {
    case EForceMode::Force: rb->applyTorque(ToBt(torque)); break;
    case EForceMode::Acceleration: rb->applyTorque(inertia(torque)); break;
    case EForceMode::Impulse: rb->applyTorqueImpulse(ToBt(torque)); break;
    case EForceMode::VelocityChange: rb->applyTorqueImpulse(inertia(torque)); break;
  }
  rb->activate(true);
}

Vec3 Rigidbody::Position() const {
  if (btRigidBody* rb = Built(link_)) {
    // Bullet's origin is the centre of mass, so the rotated offset is taken off: origin y 5 and
    // com (0, 1, 0) without rotation give y 4.
    const btTransform& t = rb->getWorldTransform();
    return ToVec(t.getOrigin()) - ToQuat(t.getRotation()) * link_.rec->com;
  }
  return GetTransform().Position();
}
Quat Rigidbody::Rotation() const {
  if (btRigidBody* rb = Built(link_)) return glm::normalize(ToQuat(rb->getWorldTransform().getRotation()));
  return GetTransform().Rotation();
}

namespace {
void Teleport(Rigidbody& body, BodyRec* b, const Vec3& p, const Quat& q, PhysicsSystem::Impl* impl) {
  Transform& t = body.GetTransform();
  t.SetPose(p, q);
  if (!b || !b->built) return;
  const btTransform pose = b->CenterPose(p, q);
  b->Place(pose);
  b->rb->activate(true);
  // The remembered poses move along, so none still holds the place from before the teleport.
  b->lastStepPose = pose;
  b->kinTarget = pose;
  b->cachedPose = t.LocalToWorld();
  // Refreshes the broadphase box now, so that queries before the next step find the body here.
  if (b->solid.inWorld) impl->world.updateSingleAabb(b->rb.get());
  // Setting the transform carried child objects along; those with bodies of their own go back, as
  // only this body teleports.
  impl->RestoreChildBodies(*b);
}
}  // namespace

void Rigidbody::SetPosition(const Vec3& p) { Teleport(*this, link_.rec, p, Rotation(), link_.system ? link_.system->impl_.get() : nullptr); }
void Rigidbody::SetRotation(const Quat& r) {
  Teleport(*this, link_.rec, Position(), glm::normalize(r), link_.system ? link_.system->impl_.get() : nullptr);
}
void Rigidbody::MovePosition(const Vec3& p) {
  // Only the transform moves; the next step carries the body there. The test reads the record, so
  // a body whose isKinematic was just switched on still teleports.
  if (link_.rec && link_.rec->kinematic) {
    GetTransform().SetPosition(p);
    return;
  }
  SetPosition(p);
}
void Rigidbody::MoveRotation(const Quat& r) {
  if (link_.rec && link_.rec->kinematic) {
    GetTransform().SetRotation(r);
    return;
  }
  SetRotation(r);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  if (btRigidBody* rb = Built(link_)) return ToVec(rb->getCenterOfMassPosition());
  // The offset is rotated but not scaled.
  return GetTransform().Position() + GetTransform().Rotation() * centerOfMass;
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* rb = Built(link_);
  return rb && rb->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::WakeUp() {
  if (link_.rec) link_.rec->rb->activate(true);
}

}  // namespace bf
