// The physics system of a world: the Bullet world it owns and the settings it answers to. The work
// behind it is spread by concept over the files named in PhysicsImpl.h.
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/PhysicsImpl.h"

namespace bf {

using namespace physics_detail;

namespace {

// Unity-like material combination: the mean of both sides.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  // Frictions 0.6 and 0.2 give 0.4, where Bullet's default product would give 0.12.
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  // A bounciness of 1 against 0 gives 0.5; a product would let the dead side cancel the bounce.
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

}  // namespace

PhysicsSystem::Impl::Impl() {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Bullet then refreshes the bounding boxes of active objects only, so code that moves a body by
  // hand calls updateSingleAabb itself, as Sync and Step do.
  world.setForceUpdateAllAabbs(false);
  // The last argument selects the call before or after each internal step. The world keeps one
  // user pointer for both, which PreTick and PostTick cast back to Impl.
  world.setInternalTickCallback(&Impl::PreTick, this, true);
  world.setInternalTickCallback(&Impl::PostTick, this, false);
  world.getSolverInfo().m_numIterations = 10;
  // These hooks are Bullet globals, so they apply to every Bullet world in the process.
  gCalculateCombinedFrictionCallback = &CombineFriction;
  gCalculateCombinedRestitutionCallback = &CombineRestitution;
}

// The records are declared after the world and so are destroyed before it; their objects must be
// taken out first. Joints go before bodies because Unbind still uses the rigid bodies.
PhysicsSystem::Impl::~Impl() {
  for (auto& j : joints) Unbind(*j);
  for (auto& o : freeObjs)
    if (o->inWorld) world.removeCollisionObject(o->co);
  for (auto& b : bodies)
    if (b->solid.inWorld) world.removeRigidBody(b->rb.get());
}

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the owning pointer needs for deletion.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Of(World& world) { return *world.GetOrAddSystem<PhysicsSystem>(); }

void PhysicsSystem::PhysicsStep(float dt) {
  // Without elapsed time nothing runs, not even the sync; the step derives kinematic velocities by
  // dividing by dt.
  if (dt <= 0.0f) return;
  impl_->Step(dt);
}

int PhysicsSystem::Substeps() const { return impl_->substeps; }
void PhysicsSystem::SetSubsteps(int n) {
  // At least one, since Step divides dt by this count.
  impl_->substeps = std::max(1, n);
  for (auto& b : impl_->bodies) b->drag = -1.0f;  // damping depends on the internal step
}
int PhysicsSystem::SolverIterations() const { return impl_->world.getSolverInfo().m_numIterations; }
void PhysicsSystem::SetSolverIterations(int n) { impl_->world.getSolverInfo().m_numIterations = std::max(1, n); }
Vec3 PhysicsSystem::Gravity() const { return ToVec(impl_->world.getGravity()); }
void PhysicsSystem::SetGravity(const Vec3& g) {
  impl_->world.setGravity(ToBt(g));
  for (auto& b : impl_->bodies) b->rb->activate(true);
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // Pairs that already overlap are checked again at the next Sync, when it picks up the filter's
  // change.
  impl_->filter.Ignore(a, b, ignore);
}
bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return impl_->filter.Ignored(a, b);
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                            RaycastHit& hit) {
  // With automatic syncing off, the ray meets the poses of the last sync or step, and transforms
  // moved since then go unnoticed until SyncTransforms is called.
  if (Physics::autoSyncTransforms) impl_->Sync(false);
  return impl_->Raycast(origin, direction, maxDistance, layerMask, hit);
}
void PhysicsSystem::SyncTransforms() { impl_->Sync(false); }

int PhysicsSystem::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsSystem::ColliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsSystem::TouchingPairCount() const { return impl_->contacts.PairCount(); }

void PhysicsSystem::AddBody(Rigidbody* rb) { impl_->AddBody(rb); }
void PhysicsSystem::RemoveBody(Rigidbody* rb) { impl_->RemoveBody(rb); }
void PhysicsSystem::AddCollider(Collider* c) { impl_->AddCollider(c); }
void PhysicsSystem::RemoveCollider(Collider* c) { impl_->RemoveCollider(c); }
void PhysicsSystem::AddJoint(Joint* j) { impl_->AddJoint(j); }
void PhysicsSystem::RemoveJoint(Joint* j) { impl_->RemoveJoint(j); }

}  // namespace bf
