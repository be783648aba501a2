#pragma once
// The bookkeeping records of the simulation: what each body, collider and joint component was
// built into, with the values it was built from. Internal to this folder.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ImplicitSpring.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace bf {

class SceneObject;

namespace physics_detail {

struct BodyRec;
struct ObjRec;

struct ColliderRec {
  Collider* comp = nullptr;
  ObjectHandle handle;
  uint32_t serial = 0;
  bool dead = false;
  ObjRec* owner = nullptr;  // the collision object it sits in
  BodyRec* body = nullptr;  // the body it moves with (solid part or trigger follower)
  bool attached = false;
  // What the shape was built from.
  int layer = 0;
  bool isTrigger = false;
  ColliderShape shape;
  Vec3 center{0.0f};
  Vec3 scale{1.0f};
  Vec3 relPos{0.0f};  // collider object relative to the body object (child colliders)
  Quat relRot = QuatIdentity();
  float friction = 0.6f;
  float bounciness = 0.0f;
  float volume = 0.0f;
  std::unique_ptr<btCollisionShape> btShape;

  // The shape's centre in the collider object's unscaled frame.
  Vec3 ScaledCenter() const { return center * scale; }
};

struct ObjRec {
  enum Kind { Static, Trigger, Solid } kind = Static;
  btCollisionObject* co = nullptr;
  std::unique_ptr<btCollisionObject> owned;  // static and trigger objects
  std::vector<ColliderRec*> colliders;       // compound child index -> collider
  bool compound = false;
  BodyRec* body = nullptr;
  uint32_t layerBits = 0;
  bool inWorld = false;
  Mat4 cachedPose{0.0f};

  ColliderRec* ColliderAt(int index) const {
    if (colliders.empty()) return nullptr;
    if (!compound) return colliders[0];
    if (index < 0 || index >= static_cast<int>(colliders.size())) return nullptr;
    return colliders[static_cast<size_t>(index)];
  }
};

struct BodyRec {
  Rigidbody* comp = nullptr;
  SceneObject* object = nullptr;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compoundShape;
  std::unique_ptr<btCompoundShape> emptyShape;
  ObjRec solid;
  bool built = false;
  bool shapeDirty = true;
  int depth = 0;
  uint32_t frameVersion = 0;
  // Applied values of the component's fields.
  float mass = 1.0f;
  bool kinematic = false;
  bool gravity = true;
  float drag = -1.0f;
  float angularDrag = -1.0f;
  ERigidbodyConstraints constraints = ERigidbodyConstraints::None;
  Vec3 com{0.0f};
  bool autoCom = true;
  Vec3 localInertia{1.0f};
  Mat4 cachedPose{0.0f};
  // Kinematic motion over one step.
  btTransform lastStepPose = btTransform::getIdentity();
  btTransform kinTarget = btTransform::getIdentity();
  btVector3 kinLin{0, 0, 0};
  btVector3 kinAng{0, 0, 0};
  bool kinMoving = false;

  bool Dynamic() const { return !kinematic; }
  // The Bullet pose (centre of mass) of the body when its object stands at p, q.
  btTransform CenterPose(const Vec3& p, const Quat& q) const { return MakePose(p + q * com, q); }
  // Moves the body there now, without a velocity across the step.
  void Place(const btTransform& pose) {
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
  }
};

struct JointRec {
  enum Type { Spring, Character, Fixed } type = Spring;
  Joint* comp = nullptr;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;
  uint32_t versionA = 0, versionB = 0;
  ObjectHandle boundTarget;  // connected body handle when bound
  bool bound = false;
  bool configured = false;
  ObjectHandle configuredFor;
  std::unique_ptr<btTypedConstraint> constraint;
  bool ignoreSet = false;
  btVector3 localA{0, 0, 0};
  btVector3 localB{0, 0, 0};  // in b's frame, or a world point without b
  SpringSettings settings;
};

// Removes the record p owns from v.
template <typename T>
void EraseRec(std::vector<std::unique_ptr<T>>& v, const T* p) {
  v.erase(std::find_if(v.begin(), v.end(), [p](const std::unique_ptr<T>& x) { return x.get() == p; }));
}

}  // namespace physics_detail
}  // namespace bf
