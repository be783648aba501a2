#pragma once
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

namespace bf {

class World;
class Rigidbody;
class Collider;
class Joint;

// The rigid-body simulation of one world (Bullet inside). World::Step calls PhysicsStep once per
// fixed step; each call simulates exactly dt in Substeps() equal internal steps, then writes the
// poses of dynamic bodies to their transforms and delivers contact and trigger events.
//
// Events go to every component of both objects (and of the body's object for a child collider),
// one begin and one end per touching pair of colliders, in a fixed order: ends before begins.
// A collider that is switched off or destroyed ends its contacts and overlaps at once.
class PhysicsSystem : public EngineSystem {
 public:
  // 1/100 s internal steps at the 0.02 s physics step. The implicit springs and the ragdoll
  // stay calm from 1/100 to 1/400 s alike (ten simulated minutes of flight, see the physics tests
  // and bench_physics), while the cost grows with the count: 1/100 keeps the heaviest flight
  // under its budget.
  static constexpr int kDefaultSubsteps = 2;

  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The system of a world, added on first use.
  static PhysicsSystem& Of(World& world);

  void PhysicsStep(float dt) override;
  int Order() const override { return -100; }

  int Substeps() const;
  void SetSubsteps(int n);
  int SolverIterations() const;
  void SetSolverIterations(int n);
  Vec3 Gravity() const;
  void SetGravity(const Vec3& g);

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit);
  // Applies moved transforms and changed components to the simulation now.
  void SyncTransforms();

  // Counts for tests and the debug view.
  int BodyCount() const;
  int ColliderCount() const;
  int TouchingPairCount() const;

 private:
  friend class Rigidbody;
  friend class Collider;
  friend class Joint;
  friend class SpringJoint;
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);

 public:
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace bf
