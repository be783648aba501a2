// Step cost of the heaviest flight scene (the player's ragdoll on 12 balloons and two rivals on 4
// each), through the engine and in a bare Bullet world holding the same bodies and constraints.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ImplicitSpring.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "testsupport/PhysicsScenarios.h"

using namespace bf;
using namespace bf::testsupport;

namespace {

constexpr float kStep = 0.02f;
// 250 steps of 0.02 s let the scene fly for 5 simulated seconds before timing starts.
constexpr int kWarmUpSteps = 250;

// The benchmark argument is the number of substeps per step. Each step drives the scene first, so
// that PhysicsStep works on the new motion.
void BM_FlightPhysicsStep(benchmark::State& state) {
  RegisterPhysicsTypes();
  World world;
  PhysicsSystem& physics = PhysicsSystem::Of(world);
  physics.SetSubsteps(static_cast<int>(state.range(0)));
  FlightScene scene = BuildFlightScene(world);
  for (int i = 0; i < kWarmUpSteps; ++i) {
    scene.Drive(kStep);
    physics.PhysicsStep(kStep);
  }
  for (auto _ : state) {
    scene.Drive(kStep);
    physics.PhysicsStep(kStep);
  }
  // Reads 1 on the row whose argument equals the engine's default substep count, and 0 on the
  // others.
  state.counters["default"] = physics.Substeps() == PhysicsSystem::kDefaultSubsteps ? 1.0 : 0.0;
  benchmark::DoNotOptimize(scene.MaxSpeed());
}
BENCHMARK(BM_FlightPhysicsStep)->Arg(2)->Arg(3)->Arg(4)->Arg(6)->Arg(8)->Unit(benchmark::kMicrosecond);

// ---- the same scene in a bare Bullet world ---------------------------------------------------

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 V(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion Bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// Bullet takes half extents for boxes and, for capsules, only the length of the cylinder between
// the caps. Height 1 with radius 0.3 gives 0.4; height 0.5 would give a negative length and is
// clamped to 0.
std::unique_ptr<btCollisionShape> ShapeOf(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Box: return std::make_unique<btBoxShape>(Bt(s.size * 0.5f));
    case ColliderShape::Sphere: return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Capsule: {
      const float cyl = std::max(s.height - 2.0f * s.radius, 0.0f);
      if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cyl);
      if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cyl);
      return std::make_unique<btCapsuleShape>(s.radius, cyl);
    }
  }
  return nullptr;
}

// Bare Bullet copy of a flight scene. Step sets where each balloon root should go, and OnPreTick
// then moves the roots and applies the springs once per substep. The springs, roots, b0Offset,
// parts and partCom lists share one index per balloon, in the order of motion.roots. The object
// must not move once built, as the world's callback holds its address.
struct RawFlight {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  // The two attachment points are stored relative to each body's centre of mass, which is the
  // origin of a Bullet body.
  struct Spring {
    btRigidBody* root;
    btRigidBody* part;
    btVector3 localRoot, localPart;
    SpringSettings settings;
  };
  std::vector<Spring> springs;
  struct Root {
    btRigidBody* body;
    btTransform from, to;
    btVector3 lin{0, 0, 0}, ang{0, 0, 0};
  };
  std::vector<Root> roots;
  std::vector<Vec3> b0Offset;  // body origin (centre of mass) minus root object position
  std::vector<btRigidBody*> hips;   // per flyer
  std::vector<btRigidBody*> parts;  // per balloon
  std::vector<Vec3> partCom;
  RootMotion motion;
  int substeps = 4;
  // Ticks already run in the current step: reset by Step, raised by OnPreTick.
  int substep = 0;

  static void PreTick(btDynamicsWorld* w, btScalar h) { static_cast<RawFlight*>(w->getWorldUserInfo())->OnPreTick(h); }

  // Describes one end of a spring for the implicit solver. A dynamic body gets the velocity it
  // would reach by the end of the tick from the forces already gathered, gravity included: at h =
  // 0.005 gravity alone adds about -0.049 m/s. A kinematic body gives only its offset and
  // velocity.
  SpringBodyState State(btRigidBody* rb, const btVector3& at, float h) {
    SpringBodyState s;
    s.offset = V(at - rb->getCenterOfMassPosition());
    if (rb->isKinematicObject()) {
      s.velocity = V(rb->getLinearVelocity());
      return s;
    }
    s.inverseMass = rb->getInvMass();
    const btMatrix3x3& I = rb->getInvInertiaTensorWorld();
    // glm indexes by column first and Bullet by row first, so the swapped indices keep the same
    // matrix.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) s.inverseInertia[c][r] = I[r][c];
    s.velocity = V(rb->getLinearVelocity() + rb->getTotalForce() * rb->getInvMass() * h);
    s.angularVelocity = V(rb->getAngularVelocity() + (I * rb->getTotalTorque()) * h);
    return s;
  }

  void OnPreTick(btScalar h) {
    // Tick k of n places the roots at k/n of their path: with 4 substeps at 0, 1/4, 1/2 and 3/4.
    // The first tick needs no move, since the bodies already stand at the start pose.
    if (substep > 0) {
      const btScalar t = btScalar(substep) / btScalar(substeps);
      for (Root& r : roots) {
        btTransform p(r.from.getRotation().slerp(r.to.getRotation(), t), r.from.getOrigin().lerp(r.to.getOrigin(), t));
        r.body->setWorldTransform(p);
      }
    }
    // Bullet derives kinematic velocities from past poses when stepSimulation begins, so the
    // intended velocity is set here, after that and before the springs read it.
    for (Root& r : roots) r.body->setLinearVelocity(r.lin);
    // An impulse changes the part's velocity at once, so later springs on the same part see the
    // effect of earlier ones. Only the part is pushed; the root follows its set path.
    for (Spring& s : springs) {
      const btVector3 pa = s.root->getWorldTransform() * s.localRoot;
      const btVector3 pb = s.part->getWorldTransform() * s.localPart;
      const SpringImpulse imp = SolveImplicitSpring(V(pa), V(pb), State(s.root, pa, h), State(s.part, pb, h), s.settings, h);
      if (imp.impulse != 0.0f) s.part->applyImpulse(Bt(imp.axis * imp.impulse), pb - s.part->getCenterOfMassPosition());
    }
    substep++;
  }

  // Copies the bodies, colliders and joints of an engine scene.
  explicit RawFlight(const FlightScene& scene, int n) : substeps(n) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // The final true makes this run before each tick, so the spring impulses count in that tick's
    // solve.
    world.setInternalTickCallback(&RawFlight::PreTick, this, true);
    const int ragdollGroup = 1 << 8, balloonGroup = 1 << 9;
    auto addBody = [&](Rigidbody* rb, bool kinematic) {
      SceneObject* o = rb->Owner();
      const Transform& t = o->GetTransform();
      btCollisionShape* shape = nullptr;
      // The body's own colliders and those of children without a body of their own.
      std::vector<Collider*> cols;
      // Stops at a child with its own Rigidbody, whose colliders belong to that body.
      std::function<void(SceneObject*)> gather = [&](SceneObject* x) {
        for (Collider* c : x->GetComponents<Collider>()) cols.push_back(c);
        for (SceneObject* child : x->Children())
          if (!child->GetComponent<Rigidbody>()) gather(child);
      };
      gather(o);
      // A lone collider on the body's own object is taken to be centred on the centre of mass, so
      // it needs no compound.
      if (cols.size() == 1 && cols[0]->Owner() == o) {
        shapes.push_back(ShapeOf(cols[0]->Shape()));
        shape = shapes.back().get();
      } else {
        auto compound = std::make_unique<btCompoundShape>();
        for (Collider* c : cols) {
          shapes.push_back(ShapeOf(c->Shape()));
          // Child positions are measured from the centre of mass along the body's axes: a collider
          // 1 m up, with centre 0 and the centre of mass at 0.4, lands at 0.6.
          const Vec3 local = glm::inverse(t.Rotation()) * (c->GetTransform().Position() - t.Position()) + c->center -
                             rb->centerOfMass;
          compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(local)), shapes.back().get());
        }
        shape = compound.get();
        shapes.push_back(std::move(compound));
      }
      btVector3 inertia(0, 0, 0);
      const float mass = kinematic ? 0.0f : rb->mass;
      if (!kinematic) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_startWorldTransform = btTransform(Bt(t.Rotation()), Bt(t.Position() + t.Rotation() * rb->centerOfMass));
      const float h = kStep / static_cast<float>(substeps);  // the engine's default angular drag of 0.05
      // Bullet multiplies spin by (1 - damping)^h each tick, so this solves for the damping that
      // gives 1 / (1 + 0.05h). With h = 0.005 that is about 0.0488, or a factor of 0.99975 per
      // tick.
      info.m_angularDamping = kinematic ? 0.0f : 1.0f - std::pow(1.0f / (1.0f + 0.05f * h), 1.0f / h);
      auto body = std::make_unique<btRigidBody>(info);
      if (kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps Bullet from putting a root to sleep while OnPreTick is moving it.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), balloonGroup, btBroadphaseProxy::AllFilter & ~ragdollGroup & ~balloonGroup);
      } else {
        body->setSleepingThresholds(0.05f, 0.05f);
        // Both bodies' masks must agree for a contact, so ragdoll parts can touch each other but
        // not balloons.
        world.addRigidBody(body.get(), ragdollGroup, btBroadphaseProxy::AllFilter & ~balloonGroup);
      }
      bodies.push_back(std::move(body));
      return bodies.back().get();
    };
    for (const Flyer& f : scene.flyers) {
      std::vector<btRigidBody*> own;
      for (Rigidbody* rb : f.ragdoll.bodies) own.push_back(addBody(rb, false));
      hips.push_back(own[0]);
      for (size_t i = 0; i < f.ragdoll.joints.size(); ++i) {
        CharacterJoint* j = f.ragdoll.joints[i];
        // Relies on the ragdoll's order: joint i sits on body i + 1, and body 0, the hips, has no
        // joint of its own.
        btRigidBody* a = own[i + 1];
        btRigidBody* b = nullptr;
        for (size_t k = 0; k < f.ragdoll.bodies.size(); ++k)
          if (f.ragdoll.bodies[k] == j->ConnectedBody()) b = own[k];
        const Vec3 x = glm::normalize(j->axis);
        // Removes the part of the swing axis that lies along the twist axis, so the frame is
        // orthonormal: (1,0,0) and (1,1,0) give y = (0,1,0). The two must not be parallel.
        const Vec3 y = glm::normalize(j->swingAxis - x * glm::dot(j->swingAxis, x));
        const Quat frameRot = j->GetTransform().Rotation() * glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
        const btTransform frame(Bt(frameRot), Bt(j->GetTransform().TransformPoint(j->anchor)));
        // The same world frame is expressed in both bodies, so the current pose is the joint's
        // zero angle.
        auto* c = new btGeneric6DofSpring2Constraint(*a, *b, a->getWorldTransform().inverse() * frame,
                                                     b->getWorldTransform().inverse() * frame, RO_XYZ);
        // Equal lower and upper limits lock the axis, so the joint cannot pull apart.
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        c->setAngularLowerLimit(btVector3(j->lowTwistLimit, -j->swing1Limit, -j->swing2Limit) * kDeg2Rad);
        c->setAngularUpperLimit(btVector3(j->highTwistLimit, j->swing1Limit, j->swing2Limit) * kDeg2Rad);
        constraints.emplace_back(c);
        // True turns off collision between the two jointed bodies, which may overlap at the joint.
        world.addConstraint(c, true);
      }
      for (const Balloon& b : f.balloons) {
        btRigidBody* root = addBody(b.body, true);
        btRigidBody* part = nullptr;
        for (size_t k = 0; k < f.ragdoll.bodies.size(); ++k)
          if (f.ragdoll.bodies[k] == b.part) part = own[k];
        const Vec3 anchor = b.root->GetTransform().TransformPoint(b.joint->anchor);
        const Vec3 connected = b.part->GetTransform().TransformPoint(b.joint->connectedAnchor);
        springs.push_back(Spring{root, part, root->getWorldTransform().invXform(Bt(anchor)),
                                 part->getWorldTransform().invXform(Bt(connected)),
                                 SpringSettings{b.joint->spring, b.joint->damper, b.joint->minDistance,
                                                b.joint->maxDistance}});
        roots.push_back(Root{root, root->getWorldTransform(), root->getWorldTransform()});
        b0Offset.push_back(V(root->getWorldTransform().getOrigin()) - b.root->GetTransform().Position());
        parts.push_back(part);
        partCom.push_back(b.part->centerOfMass);
      }
    }
    motion = scene.motion;
  }

  void Step() {
    std::vector<Vec3> hipPos, partPos;
    for (btRigidBody* h : hips) hipPos.push_back(V(h->getWorldTransform().getOrigin()));  // hips: centre at origin
    for (size_t i = 0; i < parts.size(); ++i)
      partPos.push_back(V(parts[i]->getWorldTransform() * Bt(-partCom[i])));
    motion.Advance(hipPos, partPos, kStep);
    for (size_t i = 0; i < roots.size(); ++i) {
      Root& r = roots[i];
      r.from = r.body->getWorldTransform();
      // Starting from the old pose keeps the rotation; only the origin gets a new target.
      r.to = r.from;
      r.to.setOrigin(Bt(motion.roots[i].position + b0Offset[i]));
      // Average velocity over the whole step: a root moving 0.01 m gets 0.5 m/s in every tick.
      r.lin = (r.to.getOrigin() - r.from.getOrigin()) / kStep;
    }
    substep = 0;
    const float h = kStep / static_cast<float>(substeps);
    // The slightly short tick keeps rounding from losing one: 0.02 / 0.0049995 is 4.0004, so 4
    // ticks run. When the leftovers add up to a fifth, the cap of substeps drops it.
    world.stepSimulation(kStep, substeps, h * 0.9999f);
    // The last tick ran at (n - 1) / n of the path, so the roots are put on their targets here,
    // where the next Step starts.
    for (Root& r : roots) r.body->setWorldTransform(r.to);
  }
};

// The engine world serves only as the source to copy from; the timed loop runs Bullet alone, with
// the same substep arguments as the engine benchmark.
void BM_RawBulletFlightStep(benchmark::State& state) {
  RegisterPhysicsTypes();
  World world;
  FlightScene scene = BuildFlightScene(world);
  PhysicsSystem::Of(world).PhysicsStep(kStep);  // centres of mass and anchors as the engine sets them
  RawFlight raw(scene, static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpSteps; ++i) raw.Step();
  for (auto _ : state) raw.Step();
  benchmark::DoNotOptimize(raw.hips[0]->getWorldTransform().getOrigin().y());
}
BENCHMARK(BM_RawBulletFlightStep)->Arg(2)->Arg(3)->Arg(4)->Arg(6)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
