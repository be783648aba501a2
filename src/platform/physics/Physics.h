#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ray.h"

namespace bf {

class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, if any
  SceneObject* gameObject = nullptr;  // the collider's object
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

// Game-facing queries and settings of the current world's physics.
class Physics {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = 1e30f;

  // Before each query, push transforms moved since the last physics step into the simulation.
  // Off: queries see the poses of the last step.
  static inline bool autoSyncTransforms = false;
  // Raycasts report trigger colliders too.
  static inline bool queriesHitTriggers = true;

  // First hit along the ray within maxDistance against colliders whose layer is in layerMask.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kAllLayers);

  // Layer collision matrix (layers 0..31); symmetric.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static Vec3 Gravity();
  static void SetGravity(const Vec3& g);
  // Pushes moved transforms into the simulation now.
  static void SyncTransforms();
};

}  // namespace bf
