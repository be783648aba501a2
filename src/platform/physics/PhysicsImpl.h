#pragma once
// The state behind PhysicsSystem: the Bullet world and the records of every registered component.
// Its work is spread by concept: PhysicsBodies.cpp, PhysicsColliders.cpp, PhysicsJoints.cpp,
// PhysicsStep.cpp (sync and step), PhysicsQueries.cpp, with the layer filter and the contact pairs
// in their own classes. Internal to this folder.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/LayerFilter.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsSystem.h"

namespace bf {

namespace physics_detail {

// Bullet keeps the remainder of the time it was given; we hand it whole steps only.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void ResetClock() { m_localTime = 0; }
};

}  // namespace physics_detail

struct PhysicsSystem::Impl {
  using BodyRec = physics_detail::BodyRec;
  using ColliderRec = physics_detail::ColliderRec;
  using JointRec = physics_detail::JointRec;
  using ObjRec = physics_detail::ObjRec;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::StepWorld world{&dispatcher, &broadphase, &solver, &config};
  physics_detail::LayerFilter filter;

  std::vector<std::unique_ptr<BodyRec>> bodies;  // sorted by depth when bodiesSorted
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<std::unique_ptr<ColliderRec>> deadColliders;
  std::vector<std::unique_ptr<ObjRec>> freeObjs;  // static and trigger objects
  std::vector<std::unique_ptr<JointRec>> joints;
  bool attachDirty = false;
  bool bodiesSorted = true;
  uint32_t nextSerial = 1;
  int substeps = kDefaultSubsteps;
  int substepIndex = 0;
  float stepDt = 0.02f;
  physics_detail::ContactTracker contacts;

  Impl();
  ~Impl();

  // ---- bodies (PhysicsBodies.cpp) --------------------------------------------------------
  static int Depth(const SceneObject* o);
  // The registered body on o itself, if any.
  static BodyRec* BodyOn(const SceneObject* o);
  void AddBody(Rigidbody* comp);
  void RemoveBody(Rigidbody* comp);
  void RebuildBody(BodyRec& b);
  void ApplySimpleParams(BodyRec& b, bool force);

  // ---- colliders (PhysicsColliders.cpp) --------------------------------------------------
  void AddCollider(Collider* comp);
  void RemoveCollider(Collider* comp);
  static BodyRec* BodyFor(const Collider* c);
  void Detach(ColliderRec& c);
  void Attach(ColliderRec& c, BodyRec* body);
  void Reattach();
  void WakeTouching(btCollisionObject* co);
  void BuildShape(ColliderRec& c);
  void PlaceFree(ObjRec& o);
  static void RelativePose(const ColliderRec& c, const SceneObject* bodyObject, Vec3& pos, Quat& rot);

  // ---- joints (PhysicsJoints.cpp) --------------------------------------------------------
  void AddJoint(Joint* comp);
  void RemoveJoint(Joint* comp);
  std::vector<JointRec*> JointsOf(const BodyRec* b);
  static void ConfigureAnchor(JointRec& j);
  void CheckJoint(JointRec& j);
  void Bind(JointRec& j, BodyRec* a, BodyRec* b);
  void Unbind(JointRec& j);
  // The implicit springs' impulses of one internal step of length h.
  void ApplySprings(btScalar h);

  // ---- sync and step (PhysicsStep.cpp) ---------------------------------------------------
  void SortBodies();
  void Sync(bool forStep);
  static void PreTick(btDynamicsWorld* w, btScalar h);
  static void PostTick(btDynamicsWorld* w, btScalar h);
  void OnPreTick(btScalar h);
  void OnPostTick(btScalar);
  void Step(float dt);
  void WriteBack(BodyRec& b);
  void RestoreChildBodies(const BodyRec& parent);

  // ---- queries (PhysicsQueries.cpp) ------------------------------------------------------
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& out);
};

}  // namespace bf
