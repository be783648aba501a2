/*
 * Forwards the static calls to the PhysicsSystem of the world that is current at the time of the
 * call. No system is kept between calls, so settings such as gravity belong to that world.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace bf {
namespace {
PhysicsSystem& Current() { return PhysicsSystem::Of(World::Current()); }
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit) {
  return Current().Raycast(origin, direction, maxDistance, layerMask, hit);
}
// Unpacks the ray and takes the same route as the other overload; the direction goes through
// unchanged.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Current().Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { Current().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return Current().GetIgnoreLayerCollision(a, b); }
Vec3 Physics::Gravity() { return Current().Gravity(); }
void Physics::SetGravity(const Vec3& g) { Current().SetGravity(g); }
void Physics::SyncTransforms() { Current().SyncTransforms(); }

}  // namespace bf
