// Queries against the simulation: raycasts with layer masks, triggers hit or not.
#include <algorithm>
#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsImpl.h"

namespace bf {

using namespace physics_detail;

namespace {

// Filters twice: needsCollision drops whole objects by their combined layer bits, then
// addSingleResult checks the one collider hit, since a compound can hold colliders of different
// layers.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, int mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask(static_cast<uint32_t>(mask)), triggers(triggers) {}
  uint32_t mask;
  bool triggers;
  ColliderRec* hit = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<ObjRec*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    return o && (o->layerBits & mask) && (triggers || o->kind != ObjRec::Trigger);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    auto* o = static_cast<ObjRec*>(r.m_collisionObject->getUserPointer());
    // For a compound, Bullet reports the child index here. Without it, -1 finds no collider in a
    // compound but still the single one of a plain object.
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* c = o ? o->ColliderAt(index) : nullptr;
    // Returning the unchanged fraction rejects this hit without shortening the ray, so colliders
    // behind it can still be found.
    if (!c || c->dead || !((mask >> c->layer) & 1u) || (c->isTrigger && !triggers)) return m_closestHitFraction;
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

}  // namespace

bool PhysicsSystem::Impl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                  RaycastHit& out) {
  out = RaycastHit{};
  const float len = glm::length(direction);
  // The negated comparisons also reject NaN. An infinite maxDistance passes and is cut to a finite
  // length below.
  if (!(len > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(len)) return false;
  const float dist = std::min(maxDistance, 1e7f);
  const Vec3 dir = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  RayCallback cb(from, to, layerMask, Physics::queriesHitTriggers);
  world.rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hit) return false;
  out.collider = cb.hit->comp;
  out.rigidbody = cb.hit->body ? cb.hit->body->comp : nullptr;
  out.gameObject = cb.hit->comp->Owner();
  out.point = ToVec(cb.m_hitPointWorld);
  out.normal = glm::normalize(ToVec(cb.m_hitNormalWorld));
  // The fraction runs along the cast segment: 0.25 of a 40 unit ray is a distance of 10.
  out.distance = cb.m_closestHitFraction * dist;
  return true;
}

}  // namespace bf
