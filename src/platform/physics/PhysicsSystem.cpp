// The simulation behind the physics components: Bullet world, bookkeeping of bodies, colliders
// and joints, the implicit springs, pose synchronisation and event delivery.
#include "platform/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/ImplicitSpring.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"

namespace bf {
namespace physics_detail {
namespace {

btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform MakePose(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height &&
         a.direction == b.direction;
}

// Unity-like material combination: the mean of both sides.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Bullet keeps the remainder of the time it was given; we hand it whole steps only.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void ResetClock() { m_localTime = 0; }
};

}  // namespace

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
  ObjectHandle handle;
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
};

struct JointRec {
  enum Type { Spring, Character, Fixed } type = Spring;
  Joint* comp = nullptr;
  ObjectHandle handle;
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

}  // namespace physics_detail

using namespace physics_detail;

struct PhysicsSystem::Impl {
  PhysicsSystem* self;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world{&dispatcher, &broadphase, &solver, &config};

  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      auto* o0 = static_cast<ObjRec*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
      auto* o1 = static_cast<ObjRec*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
      return o0 && o1 && impl->ShouldPair(*o0, *o1);
    }
  } filter;

  std::vector<std::unique_ptr<BodyRec>> bodies;  // sorted by depth when bodiesSorted
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<std::unique_ptr<ColliderRec>> deadColliders;
  std::vector<std::unique_ptr<ObjRec>> freeObjs;  // static and trigger objects
  std::vector<std::unique_ptr<JointRec>> joints;
  bool attachDirty = false;
  bool bodiesSorted = true;
  bool filterDirty = false;
  uint32_t nextSerial = 1;
  int substeps = kDefaultSubsteps;
  int substepIndex = 0;
  float stepDt = 0.02f;
  std::array<uint32_t, 32> collideMask{};

  // Touching pairs of colliders, keyed by their serials (lower first).
  struct Pair {
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    bool trigger = false;
    bool delivered = false;
    uint64_t seen = 0;
  };
  std::unordered_map<uint64_t, Pair> pairs;
  uint64_t stepCounter = 0;

  struct PointRec {
    Vec3 point;
    Vec3 normalOnA;  // from b towards a
    float separation;
  };
  struct Event {
    enum Type { Exit, Enter } type = Enter;
    bool trigger = false;
    uint64_t key = 0;
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    std::vector<PointRec> points;
    bool consumed = false;
  };
  std::vector<Event> dispatching;
  size_t dispatchCursor = 0;
  bool inDispatch = false;
  // The begin being delivered: a removal during it ends the pair only for the sides it reached.
  struct InFlight {
    uint64_t key = 0;
    bool active = false;
    int sidesStarted = 0;
    bool aborted = false;
  } inFlight;

  struct Hit {
    uint64_t key;
    ColliderRec* a;
    ColliderRec* b;
    PointRec p;
  };
  std::vector<Hit> hits;

  explicit Impl(PhysicsSystem* s) : self(s) {
    collideMask.fill(0xffffffffu);
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    world.setInternalTickCallback(&Impl::PreTick, this, true);
    world.setInternalTickCallback(&Impl::PostTick, this, false);
    world.getSolverInfo().m_numIterations = 10;
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
  }

  ~Impl() {
    for (auto& j : joints) Unbind(*j);
    for (auto& o : freeObjs)
      if (o->inWorld) world.removeCollisionObject(o->co);
    for (auto& b : bodies)
      if (b->solid.inWorld) world.removeRigidBody(b->rb.get());
  }

  static uint64_t Key(const ColliderRec* a, const ColliderRec* b) {
    uint32_t x = a->serial, y = b->serial;
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
  }

  bool ShouldPair(const ObjRec& o0, const ObjRec& o1) const {
    if (o0.body && o0.body == o1.body) return false;
    const bool trigger = o0.kind == ObjRec::Trigger || o1.kind == ObjRec::Trigger;
    if (!o0.body && !o1.body) return false;
    if (!trigger) {
      const bool dyn0 = o0.kind == ObjRec::Solid && o0.body->Dynamic();
      const bool dyn1 = o1.kind == ObjRec::Solid && o1.body->Dynamic();
      if (!dyn0 && !dyn1) return false;
    }
    for (uint32_t bits = o0.layerBits; bits; bits &= bits - 1) {
      const int la = __builtin_ctz(bits);
      if (collideMask[static_cast<size_t>(la)] & o1.layerBits) return true;
    }
    return false;
  }

  // ---- registration ----------------------------------------------------------------------

  static int Depth(const SceneObject* o) {
    int d = 0;
    for (const SceneObject* p = o->Parent(); p; p = p->Parent()) ++d;
    return d;
  }

  void AddBody(Rigidbody* comp) {
    auto b = std::make_unique<BodyRec>();
    b->comp = comp;
    b->handle = comp->Handle();
    b->object = comp->Owner();
    b->depth = Depth(b->object);
    b->emptyShape = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(comp->mass, nullptr, b->emptyShape.get(), btVector3(1, 1, 1));
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setLinearVelocity(ToBt(comp->pendingVelocity_));
    b->rb->setAngularVelocity(ToBt(comp->pendingAngularVelocity_));
    b->rb->setSleepingThresholds(0.05f, 0.05f);
    b->solid.kind = ObjRec::Solid;
    b->solid.co = b->rb.get();
    b->solid.body = b.get();
    b->rb->setUserPointer(&b->solid);
    comp->link_.rec = b.get();
    bodies.push_back(std::move(b));
    bodiesSorted = false;
    attachDirty = true;
  }

  void RemoveBody(Rigidbody* comp) {
    BodyRec* b = comp->link_.rec;
    if (!b) return;
    comp->pendingVelocity_ = ToVec(b->rb->getLinearVelocity());
    comp->pendingAngularVelocity_ = ToVec(b->rb->getAngularVelocity());
    for (auto& j : joints)
      if (j->a == b || j->b == b) Unbind(*j);
    for (auto& c : colliders)
      if (c->body == b) Detach(*c);
    for (ColliderRec* c : b->solid.colliders) {  // dead ones waiting for the rebuild
      if (!c) continue;  // slots Detach just emptied
      c->owner = nullptr;
      c->body = nullptr;
    }
    if (b->solid.inWorld) world.removeRigidBody(b->rb.get());
    comp->link_.rec = nullptr;
    bodies.erase(std::find_if(bodies.begin(), bodies.end(), [b](auto& p) { return p.get() == b; }));
    attachDirty = true;
  }

  void AddCollider(Collider* comp) {
    auto c = std::make_unique<ColliderRec>();
    c->comp = comp;
    c->handle = comp->Handle();
    c->serial = nextSerial++;
    comp->link_.rec = c.get();
    colliders.push_back(std::move(c));
    attachDirty = true;
  }

  void RemoveCollider(Collider* comp) {
    ColliderRec* c = comp->link_.rec;
    if (!c) return;
    c->dead = true;
    comp->link_.rec = nullptr;
    EndPairsOf(c);
    Detach(*c);
    auto it = std::find_if(colliders.begin(), colliders.end(), [c](auto& p) { return p.get() == c; });
    deadColliders.push_back(std::move(*it));
    colliders.erase(it);
  }

  void AddJoint(Joint* comp) {
    auto j = std::make_unique<JointRec>();
    j->comp = comp;
    j->handle = comp->Handle();
    if (dynamic_cast<SpringJoint*>(comp))
      j->type = JointRec::Spring;
    else if (dynamic_cast<CharacterJoint*>(comp))
      j->type = JointRec::Character;
    else
      j->type = JointRec::Fixed;
    comp->link_.rec = j.get();
    joints.push_back(std::move(j));
  }

  void RemoveJoint(Joint* comp) {
    JointRec* j = comp->link_.rec;
    if (!j) return;
    Unbind(*j);
    comp->link_.rec = nullptr;
    joints.erase(std::find_if(joints.begin(), joints.end(), [j](auto& p) { return p.get() == j; }));
  }

  // ---- attachment of colliders -----------------------------------------------------------

  static BodyRec* BodyFor(const Collider* c) {
    for (const SceneObject* o = c->Owner(); o; o = o->Parent())
      for (auto& comp : o->Components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
          if (rb->link_.rec) return rb->link_.rec;
    return nullptr;
  }

  void Detach(ColliderRec& c) {
    if (!c.attached) return;
    c.attached = false;
    ObjRec* o = c.owner;
    c.owner = nullptr;
    c.body = nullptr;
    if (!o) return;
    if (o->kind == ObjRec::Solid) {
      // The index of the compound child must stay valid until the rebuild.
      o->body->shapeDirty = true;
      if (!c.dead) {
        auto& v = o->colliders;
        auto it = std::find(v.begin(), v.end(), &c);
        if (it != v.end()) *it = nullptr;
      }
      return;
    }
    WakeTouching(o->co);
    if (o->inWorld) world.removeCollisionObject(o->co);
    freeObjs.erase(std::find_if(freeObjs.begin(), freeObjs.end(), [o](auto& p) { return p.get() == o; }));
  }

  void Attach(ColliderRec& c, BodyRec* body) {
    Collider* comp = c.comp;
    c.attached = true;
    c.body = body;
    c.isTrigger = comp->isTrigger;
    c.layer = comp->Owner()->Layer();
    if (body && !c.isTrigger) {
      c.owner = &body->solid;
      body->solid.colliders.push_back(&c);
      body->shapeDirty = true;
      return;
    }
    auto o = std::make_unique<ObjRec>();
    o->kind = c.isTrigger ? ObjRec::Trigger : ObjRec::Static;
    o->body = body;
    o->owned = std::make_unique<btCollisionObject>();
    o->co = o->owned.get();
    o->co->setUserPointer(o.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->co->setCollisionFlags(flags);
    o->colliders.push_back(&c);
    c.owner = o.get();
    BuildShape(c);
    o->co->setCollisionShape(c.btShape.get());
    o->co->setFriction(c.friction);
    o->co->setRestitution(c.bounciness);
    o->layerBits = 1u << c.layer;
    PlaceFree(*o);
    world.addCollisionObject(o->co);
    o->co->forceActivationState(ISLAND_SLEEPING);  // moved by hand, see PlaceFree
    o->inWorld = true;
    freeObjs.push_back(std::move(o));
  }

  void Reattach() {
    attachDirty = false;
    for (auto& c : colliders) {
      BodyRec* want = BodyFor(c->comp);
      if (c->attached && c->body == want && c->isTrigger == c->comp->isTrigger) continue;
      Detach(*c);
      Attach(*c, want);
    }
  }

  // Bodies resting on something that goes away must not stay asleep in the air.
  void WakeTouching(btCollisionObject* co) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getBody0() == co) const_cast<btCollisionObject*>(m->getBody1())->activate();
      if (m->getBody1() == co) const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
  }

  // ---- shapes ----------------------------------------------------------------------------

  // Builds c's Bullet shape from the component at its current scale; the shape sits at the
  // collider's centre in the collider object's (unscaled) frame.
  void BuildShape(ColliderRec& c) {
    Collider* comp = c.comp;
    c.shape = comp->Shape();
    c.center = comp->center;
    c.scale = comp->Owner()->GetTransform().LossyScale();
    c.friction = comp->friction;
    c.bounciness = comp->bounciness;
    const Vec3 s = glm::abs(c.scale);
    const float kMin = 1e-4f;
    switch (c.shape.kind) {
      case ColliderShape::Box: {
        Vec3 half = glm::max(glm::abs(c.shape.size) * s * 0.5f, Vec3(kMin));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
        c.volume = 8.0f * half.x * half.y * half.z;
        c.btShape = std::move(box);
        break;
      }
      case ColliderShape::Sphere: {
        float r = std::max(std::abs(c.shape.radius) * std::max(s.x, std::max(s.y, s.z)), kMin);
        c.btShape = std::make_unique<btSphereShape>(r);
        c.volume = 4.0f / 3.0f * kPi * r * r * r;
        break;
      }
      case ColliderShape::Capsule: {
        const int d = std::clamp(c.shape.direction, 0, 2);
        float other = 0.0f;
        for (int i = 0; i < 3; ++i)
          if (i != d) other = std::max(other, s[i]);
        float r = std::max(std::abs(c.shape.radius) * other, kMin);
        float cyl = std::max(std::abs(c.shape.height) * s[d] - 2.0f * r, 0.0f);
        if (d == 0)
          c.btShape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (d == 1)
          c.btShape = std::make_unique<btCapsuleShape>(r, cyl);
        else
          c.btShape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        c.volume = kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
        break;
      }
    }
  }

  Vec3 ScaledCenter(const ColliderRec& c) const { return c.center * c.scale; }

  // Static and trigger objects sit at their collider object's pose.
  void PlaceFree(ObjRec& o) {
    ColliderRec& c = *o.colliders[0];
    const Transform& t = c.comp->Owner()->GetTransform();
    o.cachedPose = t.LocalToWorld();
    const Quat q = t.Rotation();
    o.co->setWorldTransform(MakePose(t.Position() + q * ScaledCenter(c), q));
    if (o.inWorld) world.updateSingleAabb(o.co);
  }

  static void RelativePose(const ColliderRec& c, const SceneObject* bodyObject, Vec3& pos, Quat& rot) {
    const SceneObject* co = c.comp->Owner();
    if (co == bodyObject) {
      pos = Vec3(0.0f);
      rot = QuatIdentity();
      return;
    }
    const Transform& bt = bodyObject->GetTransform();
    const Transform& ct = co->GetTransform();
    const Quat inv = glm::inverse(bt.Rotation());
    pos = inv * (ct.Position() - bt.Position());
    rot = glm::normalize(inv * ct.Rotation());
  }

  static Mat4 Inertia3(const Quat& r, const btVector3& diag) {
    Mat4 R = glm::mat4_cast(r);
    Mat4 D(0.0f);
    D[0][0] = diag.x();
    D[1][1] = diag.y();
    D[2][2] = diag.z();
    return R * D * glm::transpose(R);
  }

  void RebuildBody(BodyRec& b) {
    Rigidbody* comp = b.comp;
    b.shapeDirty = false;
    // Drop the slots of removed colliders.
    auto& list = b.solid.colliders;
    list.erase(std::remove_if(list.begin(), list.end(), [](ColliderRec* c) { return !c || c->dead; }), list.end());
    for (JointRec* j : JointsOf(&b)) Unbind(*j);
    if (b.solid.inWorld) {
      world.removeRigidBody(b.rb.get());
      b.solid.inWorld = false;
    }
    // Child placement and volumes.
    float totalVolume = 0.0f;
    Vec3 weighted(0.0f);
    struct Child {
      Vec3 pos;
      Quat rot;
    };
    std::vector<Child> placed;
    uint32_t layerBits = 0;
    for (ColliderRec* c : list) {
      BuildShape(*c);
      RelativePose(*c, b.object, c->relPos, c->relRot);
      Child ch{c->relPos + c->relRot * ScaledCenter(*c), c->relRot};
      placed.push_back(ch);
      totalVolume += c->volume;
      weighted += ch.pos * c->volume;
      c->layer = c->comp->Owner()->Layer();
      layerBits |= 1u << c->layer;
    }
    if (list.empty()) layerBits = 1u << b.object->Layer();
    b.solid.layerBits = layerBits;
    const Vec3 oldCom = b.com;
    b.autoCom = comp->automaticCenterOfMass;
    if (b.autoCom) {
      b.com = totalVolume > 0.0f ? weighted / totalVolume : Vec3(0.0f);
      comp->centerOfMass = b.com;
    } else {
      b.com = comp->centerOfMass;
    }
    b.mass = comp->mass;
    b.kinematic = comp->isKinematic;
    const float mass = std::max(b.mass, 1e-6f);

    // Shape: the collider itself when it sits at the centre of mass, else a compound.
    b.compoundShape.reset();
    btCollisionShape* shape = b.emptyShape.get();
    b.solid.compound = true;
    if (list.size() == 1 && glm::length(placed[0].pos - b.com) < 1e-5f &&
        std::abs(std::abs(placed[0].rot.w) - 1.0f) < 1e-6f) {
      shape = list[0]->btShape.get();
      b.solid.compound = false;
    } else if (!list.empty()) {
      b.compoundShape = std::make_unique<btCompoundShape>(true, static_cast<int>(list.size()));
      for (size_t i = 0; i < list.size(); ++i)
        b.compoundShape->addChildShape(MakePose(placed[i].pos - b.com, placed[i].rot), list[i]->btShape.get());
      shape = b.compoundShape.get();
    }
    // Inertia about the centre of mass in the object's axes (diagonal part).
    Mat4 inertia(0.0f);
    if (list.empty() || totalVolume <= 0.0f) {
      inertia = Mat4(mass / 6.0f);
    } else {
      for (size_t i = 0; i < list.size(); ++i) {
        const float m = mass * list[i]->volume / totalVolume;
        btVector3 li;
        list[i]->btShape->calculateLocalInertia(m, li);
        Mat4 I = Inertia3(placed[i].rot, li);
        const Vec3 d = placed[i].pos - b.com;
        const float dd = glm::dot(d, d);
        for (int r = 0; r < 3; ++r)
          for (int k = 0; k < 3; ++k) I[r][k] += m * ((r == k ? dd : 0.0f) - d[r] * d[k]);
        inertia += I;
      }
    }
    b.localInertia = Vec3(inertia[0][0], inertia[1][1], inertia[2][2]);

    btRigidBody* rb = b.rb.get();
    rb->setCollisionShape(shape);
    int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      rb->setMassProps(0, btVector3(0, 0, 0));
      rb->setActivationState(DISABLE_DEACTIVATION);
    } else {
      rb->setMassProps(mass, ToBt(b.localInertia));
      if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
      rb->activate(true);
    }
    rb->setCollisionFlags(flags);
    if (!list.empty()) {
      rb->setFriction(list[0]->friction);
      rb->setRestitution(list[0]->bounciness);
    }
    ApplySimpleParams(b, true);
    // Pose from the transform.
    const Transform& t = b.object->GetTransform();
    const Quat q = t.Rotation();
    const btTransform pose = MakePose(t.Position() + q * b.com, q);
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    rb->updateInertiaTensor();
    b.cachedPose = t.LocalToWorld();
    // A kinematic body keeps moving from where the last step left it.
    if (!b.built || !b.kinematic)
      b.lastStepPose = pose;
    else
      b.lastStepPose = b.lastStepPose * btTransform(btQuaternion::getIdentity(), ToBt(b.com - oldCom));
    b.kinTarget = pose;
    b.built = true;
    world.addRigidBody(rb);
    b.solid.inWorld = true;
    b.frameVersion++;
  }

  std::vector<JointRec*> JointsOf(const BodyRec* b) {
    std::vector<JointRec*> out;
    for (auto& j : joints)
      if (j->a == b || j->b == b) out.push_back(j.get());
    return out;
  }

  void ApplySimpleParams(BodyRec& b, bool force) {
    Rigidbody* comp = b.comp;
    btRigidBody* rb = b.rb.get();
    if (force || comp->useGravity != b.gravity) {
      b.gravity = comp->useGravity;
      if (b.gravity) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(world.getGravity());
      } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
      }
    }
    if (force || comp->drag != b.drag || comp->angularDrag != b.angularDrag) {
      b.drag = comp->drag;
      b.angularDrag = comp->angularDrag;
      // Per-second drag d as v /= (1 + d h) per internal step, in Bullet's (1 - x)^h form.
      const float h = stepDt / static_cast<float>(substeps);
      auto convert = [h](float d) {
        d = std::max(d, 0.0f);
        return std::clamp(1.0f - std::pow(1.0f / (1.0f + d * h), 1.0f / h), 0.0f, 1.0f);
      };
      rb->setDamping(convert(b.drag), convert(b.angularDrag));
    }
    if (force || comp->constraints != b.constraints) {
      b.constraints = comp->constraints;
      auto f = [&](ERigidbodyConstraints flag) { return HasFlag(b.constraints, flag) ? 0.0f : 1.0f; };
      rb->setLinearFactor(btVector3(f(ERigidbodyConstraints::FreezePositionX), f(ERigidbodyConstraints::FreezePositionY),
                                    f(ERigidbodyConstraints::FreezePositionZ)));
      rb->setAngularFactor(btVector3(f(ERigidbodyConstraints::FreezeRotationX), f(ERigidbodyConstraints::FreezeRotationY),
                                     f(ERigidbodyConstraints::FreezeRotationZ)));
      rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
      rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
    }
  }

  // ---- synchronisation -------------------------------------------------------------------

  void SortBodies() {
    for (auto& b : bodies) b->depth = Depth(b->object);
    std::stable_sort(bodies.begin(), bodies.end(), [](auto& x, auto& y) { return x->depth < y->depth; });
    bodiesSorted = true;
  }

  // Changes of components and transforms since the last call. forStep: also prepares the
  // kinematic motion of the coming step.
  void Sync(bool forStep) {
    if (attachDirty) Reattach();
    if (!bodiesSorted) SortBodies();
    // Colliders: trigger switch, layer, shape, scale, placement.
    for (auto& cp : colliders) {
      ColliderRec& c = *cp;
      Collider* comp = c.comp;
      if (comp->isTrigger != c.isTrigger) {
        EndPairsOf(&c);  // its touches turn into overlaps or back: they start afresh
        Detach(c);
        Attach(c, BodyFor(comp));
        continue;
      }
      const int layer = comp->Owner()->Layer();
      const Vec3 scale = comp->Owner()->GetTransform().LossyScale();
      // Rotation alone wobbles the scale read from the matrix in the last bits.
      const bool scaleChanged = glm::any(glm::greaterThan(glm::abs(scale - c.scale), glm::abs(c.scale) * 1e-4f + 1e-7f));
      const bool shapeChanged = !SameShape(comp->Shape(), c.shape) || comp->center != c.center || scaleChanged;
      if (c.owner && c.owner->kind == ObjRec::Solid) {
        BodyRec* b = c.owner->body;
        if (shapeChanged || layer != c.layer) b->shapeDirty = true;
        if (comp->Owner() != b->object) {
          Vec3 p;
          Quat q;
          RelativePose(c, b->object, p, q);
          if (glm::length(p - c.relPos) > 1e-5f || std::abs(std::abs(glm::dot(q, c.relRot)) - 1.0f) > 1e-6f)
            b->shapeDirty = true;
        }
        if (comp->friction != c.friction || comp->bounciness != c.bounciness) {
          c.friction = comp->friction;
          c.bounciness = comp->bounciness;
          if (!b->solid.colliders.empty() && b->solid.colliders[0] == &c) {
            b->rb->setFriction(c.friction);
            b->rb->setRestitution(c.bounciness);
          }
        }
        continue;
      }
      if (!c.owner) continue;
      ObjRec& o = *c.owner;
      if (shapeChanged) {
        auto old = std::move(c.btShape);
        BuildShape(c);
        o.co->setCollisionShape(c.btShape.get());
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o.co->getBroadphaseHandle(), &dispatcher);
        PlaceFree(o);
      }
      if (layer != c.layer) {
        c.layer = layer;
        o.layerBits = 1u << layer;
        world.refreshBroadphaseProxy(o.co);
      }
      if (comp->friction != c.friction || comp->bounciness != c.bounciness) {
        c.friction = comp->friction;
        c.bounciness = comp->bounciness;
        o.co->setFriction(c.friction);
        o.co->setRestitution(c.bounciness);
      }
      if (o.co->getCollisionShape() && comp->Owner()->GetTransform().LocalToWorld() != o.cachedPose) PlaceFree(o);
    }
    // Bodies: fields, shapes, poses.
    for (auto& bp : bodies) {
      BodyRec& b = *bp;
      Rigidbody* comp = b.comp;
      if (comp->mass != b.mass || comp->isKinematic != b.kinematic || comp->automaticCenterOfMass != b.autoCom ||
          (!b.autoCom && comp->centerOfMass != b.com))
        b.shapeDirty = true;
      if (b.shapeDirty) {
        RebuildBody(b);
      } else {
        ApplySimpleParams(b, false);
        const Mat4& m = b.object->GetTransform().LocalToWorld();
        if (m != b.cachedPose) {
          const Transform& t = b.object->GetTransform();
          const Quat q = t.Rotation();
          const btTransform pose = MakePose(t.Position() + q * b.com, q);
          b.cachedPose = m;
          if (b.kinematic) {
            b.kinTarget = pose;
            if (!forStep) b.rb->setWorldTransform(pose);  // queries see it; the step still moves smoothly
          } else {
            b.rb->setWorldTransform(pose);
            b.rb->setInterpolationWorldTransform(pose);
            b.rb->activate(true);
          }
          world.updateSingleAabb(b.rb.get());
        }
      }
      if (forStep && b.kinematic) {
        const btTransform& from = b.lastStepPose;
        b.kinMoving = !(from == b.kinTarget);
        if (b.kinMoving) {
          btTransformUtil::calculateVelocity(from, b.kinTarget, stepDt, b.kinLin, b.kinAng);
          b.rb->setWorldTransform(from);
          b.rb->setInterpolationWorldTransform(from);
        } else {
          b.kinLin.setZero();
          b.kinAng.setZero();
        }
        b.rb->setLinearVelocity(b.kinLin);
        b.rb->setAngularVelocity(b.kinAng);
      }
    }
    deadColliders.clear();
    if (filterDirty) {
      filterDirty = false;
      for (auto& o : freeObjs) world.refreshBroadphaseProxy(o->co);
      for (auto& b : bodies)
        if (b->solid.inWorld) world.refreshBroadphaseProxy(b->rb.get());
    }
    for (auto& j : joints) CheckJoint(*j);
  }

  // ---- joints ----------------------------------------------------------------------------

  static BodyRec* OwnBody(const Joint* j) {
    for (auto& comp : j->Owner()->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
        if (rb->link_.rec) return rb->link_.rec;
    return nullptr;
  }

  // Computes the connected anchor from the current poses when the joint meets a new partner.
  static void ConfigureAnchor(JointRec& j) {
    Joint* comp = j.comp;
    Rigidbody* target = comp->connectedBody.Get();
    const ObjectHandle h = target ? target->Handle() : ObjectHandle{};
    if (!comp->autoConfigureConnectedAnchor || (j.configured && j.configuredFor == h)) return;
    const Vec3 world = comp->GetTransform().TransformPoint(comp->anchor);
    comp->connectedAnchor = target ? target->GetTransform().InverseTransformPoint(world) : world;
    j.configured = true;
    j.configuredFor = h;
  }

  void CheckJoint(JointRec& j) {
    Joint* comp = j.comp;
    BodyRec* a = OwnBody(comp);
    Rigidbody* target = comp->connectedBody.Get();
    BodyRec* b = target ? target->link_.rec : nullptr;
    const ObjectHandle th = target ? target->Handle() : ObjectHandle{};
    const bool usable = a && a->built && (!target || (b && b->built)) && a != b;
    if (j.bound && (j.a != a || j.b != b || j.boundTarget != th || j.versionA != a->frameVersion ||
                    (b && j.versionB != b->frameVersion)))
      Unbind(j);
    if (!j.bound && usable) Bind(j, a, b);
    if (j.bound && j.type == JointRec::Spring) {
      auto* s = static_cast<SpringJoint*>(comp);
      j.settings = SpringSettings{s->spring, s->damper, s->minDistance, s->maxDistance};
    }
  }

  static btTransform BodyPose(const BodyRec& b) { return b.rb->getWorldTransform(); }

  void Bind(JointRec& j, BodyRec* a, BodyRec* b) {
    Joint* comp = j.comp;
    ConfigureAnchor(j);
    j.a = a;
    j.b = b;
    j.versionA = a->frameVersion;
    j.versionB = b ? b->frameVersion : 0;
    j.boundTarget = b ? b->comp->Handle() : ObjectHandle{};
    j.bound = true;
    const Transform& ta = comp->GetTransform();
    const btVector3 worldA = ToBt(ta.TransformPoint(comp->anchor));
    const btVector3 worldB =
        ToBt(b ? b->object->GetTransform().TransformPoint(comp->connectedAnchor) : comp->connectedAnchor);
    const btTransform poseA = BodyPose(*a);
    j.localA = poseA.invXform(worldA);
    j.localB = b ? BodyPose(*b).invXform(worldB) : worldB;
    if (b && !comp->enableCollision) {
      a->rb->setIgnoreCollisionCheck(b->rb.get(), true);
      b->rb->setIgnoreCollisionCheck(a->rb.get(), true);
      j.ignoreSet = true;
    }
    if (j.type == JointRec::Spring) return;
    // Joint frame: x = twist axis, y = swing axis, in the own object's axes.
    Vec3 x(1, 0, 0), y(0, 1, 0);
    if (j.type == JointRec::Character) {
      auto* cj = static_cast<CharacterJoint*>(comp);
      if (glm::length(cj->axis) > 1e-6f) x = glm::normalize(cj->axis);
      Vec3 s = cj->swingAxis - x * glm::dot(cj->swingAxis, x);
      if (glm::length(s) < 1e-6f) s = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1), s -= x * glm::dot(s, x);
      y = glm::normalize(s);
    }
    const Vec3 z = glm::cross(x, y);
    const Quat frameRot = ta.Rotation() * glm::quat_cast(glm::mat3(x, y, z));
    const btTransform frameA = poseA.inverse() * btTransform(ToBt(frameRot), worldA);
    // Bullet measures the angles of its first body against its second: with the world as the
    // partner the own body is the second one and the twist range turns round.
    btGeneric6DofSpring2Constraint* c;
    float twistSign = 1.0f;
    if (b) {
      const btTransform frameB = BodyPose(*b).inverse() * btTransform(ToBt(frameRot), worldB);
      c = new btGeneric6DofSpring2Constraint(*a->rb, *b->rb, frameA, frameB, RO_XYZ);
    } else {
      twistSign = -1.0f;
      c = new btGeneric6DofSpring2Constraint(*a->rb, frameA, RO_XYZ);
    }
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    if (j.type == JointRec::Character) {
      auto* cj = static_cast<CharacterJoint*>(comp);
      const float maxSwing1 = 89.0f;  // Euler y beyond 90 degrees folds over
      float lo = std::min(cj->lowTwistLimit, cj->highTwistLimit), hi = std::max(cj->lowTwistLimit, cj->highTwistLimit);
      if (twistSign < 0.0f) std::swap(lo, hi), lo = -lo, hi = -hi;
      const float s1 = std::clamp(std::abs(cj->swing1Limit), 0.0f, maxSwing1);
      const float s2 = std::clamp(std::abs(cj->swing2Limit), 0.0f, 180.0f);
      c->setAngularLowerLimit(btVector3(lo * kDeg2Rad, -s1 * kDeg2Rad, -s2 * kDeg2Rad));
      c->setAngularUpperLimit(btVector3(hi * kDeg2Rad, s1 * kDeg2Rad, s2 * kDeg2Rad));
    } else {
      c->setAngularLowerLimit(btVector3(0, 0, 0));
      c->setAngularUpperLimit(btVector3(0, 0, 0));
    }
    j.constraint.reset(c);
    world.addConstraint(c, !comp->enableCollision);
    a->rb->activate(true);
    if (b) b->rb->activate(true);
  }

  void Unbind(JointRec& j) {
    if (!j.bound) return;
    if (j.constraint) {
      world.removeConstraint(j.constraint.get());
      j.constraint.reset();
    }
    if (j.ignoreSet && j.a && j.b) {
      j.a->rb->setIgnoreCollisionCheck(j.b->rb.get(), false);
      j.b->rb->setIgnoreCollisionCheck(j.a->rb.get(), false);
    }
    j.ignoreSet = false;
    j.bound = false;
    j.a = nullptr;
    j.b = nullptr;
  }

  // ---- internal steps --------------------------------------------------------------------

  static void PreTick(btDynamicsWorld* w, btScalar h) { static_cast<Impl*>(w->getWorldUserInfo())->OnPreTick(h); }
  static void PostTick(btDynamicsWorld* w, btScalar h) { static_cast<Impl*>(w->getWorldUserInfo())->OnPostTick(h); }

  static SpringBodyState StateAt(const BodyRec* b, const btVector3& anchor, float h) {
    SpringBodyState s;
    if (!b) return s;
    const btRigidBody* rb = b->rb.get();
    s.offset = ToVec(anchor - rb->getCenterOfMassPosition());
    s.linearFactor = ToVec(rb->getLinearFactor());
    s.angularFactor = ToVec(rb->getAngularFactor());
    if (b->kinematic) {
      s.velocity = ToVec(rb->getLinearVelocity());
      s.angularVelocity = ToVec(rb->getAngularVelocity());
      return s;
    }
    s.inverseMass = rb->getInvMass();
    const btMatrix3x3& I = rb->getInvInertiaTensorWorld();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) s.inverseInertia[c][r] = I[r][c];
    // Velocities as they will be once this internal step's forces (gravity too) are in.
    s.velocity = ToVec(rb->getLinearVelocity() + rb->getTotalForce() * rb->getInvMass() * h * rb->getLinearFactor());
    s.angularVelocity = ToVec(rb->getAngularVelocity() + (I * rb->getTotalTorque()) * h * rb->getAngularFactor());
    return s;
  }

  void OnPreTick(btScalar h) {
    // Kinematic bodies move along a straight path across the step.
    if (substepIndex > 0) {
      const float t = static_cast<float>(substepIndex) / static_cast<float>(substeps);
      for (auto& b : bodies) {
        if (!b->kinematic || !b->kinMoving) continue;
        btTransform p;
        p.setOrigin(b->lastStepPose.getOrigin().lerp(b->kinTarget.getOrigin(), t));
        p.setRotation(b->lastStepPose.getRotation().slerp(b->kinTarget.getRotation(), t));
        b->rb->setWorldTransform(p);
        b->rb->setInterpolationWorldTransform(p);
      }
    }
    for (auto& b : bodies)
      if (b->kinematic) {
        b->rb->setLinearVelocity(b->kinLin);
        b->rb->setAngularVelocity(b->kinAng);
      }
    for (auto& jp : joints) {
      JointRec& j = *jp;
      if (!j.bound || j.type != JointRec::Spring) continue;
      const btVector3 pa = j.a->rb->getWorldTransform() * j.localA;
      const btVector3 pb = j.b ? j.b->rb->getWorldTransform() * j.localB : j.localB;
      const SpringImpulse r = SolveImplicitSpring(ToVec(pa), ToVec(pb), StateAt(j.a, pa, h), StateAt(j.b, pb, h),
                                                  j.settings, h);
      if (r.impulse == 0.0f) continue;
      const btVector3 imp = ToBt(r.axis * r.impulse);
      if (j.a->Dynamic()) {
        j.a->rb->applyImpulse(-imp, pa - j.a->rb->getCenterOfMassPosition());
        j.a->rb->activate();
      }
      if (j.b && j.b->Dynamic()) {
        j.b->rb->applyImpulse(imp, pb - j.b->rb->getCenterOfMassPosition());
        j.b->rb->activate();
      }
    }
    substepIndex++;
  }

  void OnPostTick(btScalar) {
    for (auto& b : bodies) {
      if (b->kinematic) continue;
      const float maxW = b->comp->maxAngularVelocity;
      const btVector3 w = b->rb->getAngularVelocity();
      const float len = w.length();
      if (maxW >= 0.0f && len > maxW) b->rb->setAngularVelocity(w * (maxW / len));
    }
  }

  void Step(float dt) {
    stepDt = dt;
    Sync(true);
    substepIndex = 0;
    const float h = dt / static_cast<float>(substeps);
    world.ResetClock();
    world.stepSimulation(dt + 0.5f * h, substeps, h);
    // Kinematic bodies end exactly at their targets; dynamic bodies write their poses back,
    // parents before children.
    for (auto& b : bodies) {
      if (b->kinematic) {
        b->rb->setWorldTransform(b->kinTarget);
        b->rb->setInterpolationWorldTransform(b->kinTarget);
        b->lastStepPose = b->kinTarget;
        world.updateSingleAabb(b->rb.get());
      } else if (b->built && b->rb->isActive()) {
        WriteBack(*b);
      }
    }
    CollectEvents();
  }

  void WriteBack(BodyRec& b) {
    const btTransform& t = b.rb->getWorldTransform();
    const Quat q = glm::normalize(ToQuat(t.getRotation()));
    Transform& tr = b.object->GetTransform();
    tr.SetPose(ToVec(t.getOrigin()) - q * b.com, q);
    b.cachedPose = tr.LocalToWorld();
  }

  // After a body was moved by hand, its child bodies keep their own poses.
  void RestoreChildBodies(const BodyRec& parent) {
    for (auto& b : bodies)
      if (b.get() != &parent && b->built && b->object->IsChildOf(parent.object)) {
        if (b->kinematic) {
          b->cachedPose = Mat4(0.0f);  // their transform moved with the parent: follow it
        } else {
          WriteBack(*b);
        }
      }
  }

  // ---- events ----------------------------------------------------------------------------

  void CollectEvents() {
    stepCounter++;
    hits.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int np = m->getNumContacts();
      if (np == 0) continue;
      auto* o0 = static_cast<ObjRec*>(m->getBody0()->getUserPointer());
      auto* o1 = static_cast<ObjRec*>(m->getBody1()->getUserPointer());
      if (!o0 || !o1) continue;
      for (int k = 0; k < np; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        ColliderRec* c0 = o0->ColliderAt(pt.m_index0);
        ColliderRec* c1 = o1->ColliderAt(pt.m_index1);
        if (!c0 || !c1 || c0->dead || c1->dead || c0 == c1) continue;
        const bool swap = c0->serial > c1->serial;
        PointRec p{ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), ToVec(pt.m_normalWorldOnB),
                   pt.getDistance()};
        if (swap) p.normalOnA = -p.normalOnA;
        hits.push_back(Hit{Key(c0, c1), swap ? c1 : c0, swap ? c0 : c1, p});
      }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.key < y.key; });
    std::vector<Event> events;
    for (size_t i = 0; i < hits.size();) {
      size_t e = i;
      while (e < hits.size() && hits[e].key == hits[i].key) ++e;
      auto [it, inserted] = pairs.try_emplace(hits[i].key);
      Pair& p = it->second;
      p.seen = stepCounter;
      if (inserted) {
        p.a = hits[i].a;
        p.b = hits[i].b;
        p.trigger = p.a->isTrigger || p.b->isTrigger;
        Event ev;
        ev.type = Event::Enter;
        ev.trigger = p.trigger;
        ev.key = hits[i].key;
        ev.a = p.a;
        ev.b = p.b;
        for (size_t k = i; k < e && ev.points.size() < 8; ++k) ev.points.push_back(hits[k].p);
        events.push_back(std::move(ev));
      }
      i = e;
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->second.seen != stepCounter) {
        Event ev;
        ev.type = Event::Exit;
        ev.trigger = it->second.trigger;
        ev.key = it->first;
        ev.a = it->second.a;
        ev.b = it->second.b;
        events.push_back(std::move(ev));
        it = pairs.erase(it);
      } else {
        ++it;
      }
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
      if (x.type != y.type) return x.type < y.type;  // exits first
      return x.key < y.key;
    });
    Dispatch(std::move(events));
  }

  void Dispatch(std::vector<Event> events) {
    if (events.empty()) return;
    dispatching = std::move(events);
    inDispatch = true;
    for (dispatchCursor = 0; dispatchCursor < dispatching.size(); ++dispatchCursor) {
      Event& ev = dispatching[dispatchCursor];
      if (ev.consumed) continue;
      ev.consumed = true;
      if (ev.type == Event::Enter) {
        auto it = pairs.find(ev.key);
        if (it == pairs.end()) continue;
        it->second.delivered = true;
      }
      Event copy = ev;  // delivery may touch the list
      if (copy.type == Event::Enter) inFlight = InFlight{copy.key, true, 0, false};
      Deliver(copy);
      inFlight = InFlight{};
    }
    inDispatch = false;
    dispatching.clear();
  }

  // A collider going away: its pending and current pairs end now.
  void EndPairsOf(ColliderRec* c) {
    std::vector<std::pair<Event, int>> now;  // event, sides to deliver to
    if (inDispatch)
      for (size_t i = dispatchCursor + 1; i < dispatching.size(); ++i) {
        Event& ev = dispatching[i];
        if (ev.consumed || (ev.a != c && ev.b != c)) continue;
        ev.consumed = true;
        if (ev.type == Event::Exit) now.emplace_back(ev, 2);
      }
    for (auto it = pairs.begin(); it != pairs.end();) {
      const Pair& p = it->second;
      if (p.a != c && p.b != c) {
        ++it;
        continue;
      }
      Event ev;
      ev.type = Event::Exit;
      ev.trigger = p.trigger;
      ev.key = it->first;
      ev.a = p.a;
      ev.b = p.b;
      if (inFlight.active && inFlight.key == it->first) {
        inFlight.aborted = true;
        now.emplace_back(std::move(ev), inFlight.sidesStarted);
      } else if (p.delivered) {
        now.emplace_back(std::move(ev), 2);
      }
      it = pairs.erase(it);
    }
    std::sort(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first.key < y.first.key; });
    for (auto& [ev, sides] : now) Deliver(ev, sides);
  }

  static bool Alive(const ColliderRec* c) { return c && HandleTable::Resolve(c->handle) != nullptr; }

  static void Receivers(const ColliderRec* c, std::vector<std::pair<Component*, ObjectHandle>>& out) {
    SceneObject* own = c->comp->Owner();
    SceneObject* bodyObj = c->body && c->body->object != own ? c->body->object : nullptr;
    for (SceneObject* o : {own, bodyObj}) {
      if (!o) continue;
      for (auto& comp : o->Components())
        if (!comp->IsDestroyed()) out.emplace_back(comp.get(), comp->Handle());
    }
  }

  static Vec3 VelocityOf(const ColliderRec* c) {
    return c->body && c->body->built ? ToVec(c->body->rb->getLinearVelocity()) : Vec3(0.0f);
  }

  Collision MakeCollision(const Event& ev, bool forA) const {
    const ColliderRec* self = forA ? ev.a : ev.b;
    const ColliderRec* other = forA ? ev.b : ev.a;
    Collision col;
    col.collider = other->comp;
    col.rigidbody = other->body ? other->body->comp : nullptr;
    col.gameObject = other->comp->Owner();
    col.thisCollider = self->comp;
    col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    for (const PointRec& p : ev.points)
      col.contacts.push_back(ContactPoint{p.point, forA ? p.normalOnA : -p.normalOnA, p.separation, self->comp, other->comp});
    return col;
  }

  void Deliver(const Event& ev, int sides = 2) {
    if (World::HasCurrent() && World::Current().Quitting()) return;
    const bool tracked = ev.type == Event::Enter && inFlight.active && inFlight.key == ev.key;
    for (int side = 0; side < sides; ++side) {
      if (tracked) {
        if (inFlight.aborted) break;
        inFlight.sidesStarted = side + 1;
      }
      const bool forA = side == 0;
      const ColliderRec* self = forA ? ev.a : ev.b;
      const ColliderRec* other = forA ? ev.b : ev.a;
      if (!Alive(self) || !Alive(other)) continue;
      std::vector<std::pair<Component*, ObjectHandle>> receivers;
      Receivers(self, receivers);
      Collision col;
      if (!ev.trigger) col = MakeCollision(ev, forA);
      Collider* otherComp = other->comp;
      const ObjectHandle otherHandle = other->handle;
      for (auto& [comp, h] : receivers) {
        if (!HandleTable::Resolve(h) || comp->IsDestroyed()) continue;
        if (!HandleTable::Resolve(otherHandle)) break;
        if (ev.trigger) {
          if (ev.type == Event::Enter)
            comp->OnTriggerEnter(otherComp);
          else
            comp->OnTriggerExit(otherComp);
        } else {
          if (ev.type == Event::Enter)
            comp->OnCollisionEnter(col);
          else
            comp->OnCollisionExit(col);
        }
      }
    }
  }

  // ---- queries ---------------------------------------------------------------------------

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
      const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderRec* c = o ? o->ColliderAt(index) : nullptr;
      if (!c || c->dead || !((mask >> c->layer) & 1u) || (c->isTrigger && !triggers)) return m_closestHitFraction;
      hit = c;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
  };

  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& out) {
    out = RaycastHit{};
    const float len = glm::length(direction);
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
    out.distance = cb.m_closestHitFraction * dist;
    return true;
  }
};

// ---- PhysicsSystem ------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(this)) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Of(World& world) { return *world.GetOrAddSystem<PhysicsSystem>(); }

void PhysicsSystem::PhysicsStep(float dt) {
  if (dt <= 0.0f) return;
  impl_->Step(dt);
}

int PhysicsSystem::Substeps() const { return impl_->substeps; }
void PhysicsSystem::SetSubsteps(int n) {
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
  auto set = [&](int x, int y) {
    if (ignore)
      impl_->collideMask[static_cast<size_t>(x)] &= ~(1u << y);
    else
      impl_->collideMask[static_cast<size_t>(x)] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  impl_->filterDirty = true;
}
bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !(impl_->collideMask[static_cast<size_t>(a)] & (1u << b));
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                            RaycastHit& hit) {
  if (Physics::autoSyncTransforms) impl_->Sync(false);
  return impl_->Raycast(origin, direction, maxDistance, layerMask, hit);
}
void PhysicsSystem::SyncTransforms() { impl_->Sync(false); }

int PhysicsSystem::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsSystem::ColliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsSystem::TouchingPairCount() const { return static_cast<int>(impl_->pairs.size()); }

void PhysicsSystem::AddBody(Rigidbody* rb) { impl_->AddBody(rb); }
void PhysicsSystem::RemoveBody(Rigidbody* rb) { impl_->RemoveBody(rb); }
void PhysicsSystem::AddCollider(Collider* c) { impl_->AddCollider(c); }
void PhysicsSystem::RemoveCollider(Collider* c) { impl_->RemoveCollider(c); }
void PhysicsSystem::AddJoint(Joint* j) { impl_->AddJoint(j); }
void PhysicsSystem::RemoveJoint(Joint* j) { impl_->RemoveJoint(j); }

// ---- components: the parts that touch the simulation -----------------------------------------

Rigidbody* Collider::AttachedRigidbody() const {
  return link_.rec && link_.rec->body ? link_.rec->body->comp : nullptr;
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody.Reset(body);
  if (JointRec* j = link_.rec) {
    PhysicsSystem::Impl::ConfigureAnchor(*j);
    link_.system->impl_->Unbind(*j);
  }
}

// ---- Rigidbody ------------------------------------------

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
  if (!b || isKinematic || b->kinematic) return;
  btRigidBody* rb = b->rb.get();
  const float m = std::max(mass, 1e-6f);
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
  const btTransform pose = MakePose(p + q * b->com, q);
  b->rb->setWorldTransform(pose);
  b->rb->setInterpolationWorldTransform(pose);
  b->rb->activate(true);
  b->lastStepPose = pose;
  b->kinTarget = pose;
  b->cachedPose = t.LocalToWorld();
  if (b->solid.inWorld) impl->world.updateSingleAabb(b->rb.get());
  impl->RestoreChildBodies(*b);
}
}  // namespace

void Rigidbody::SetPosition(const Vec3& p) { Teleport(*this, link_.rec, p, Rotation(), link_.system ? link_.system->impl_.get() : nullptr); }
void Rigidbody::SetRotation(const Quat& r) {
  Teleport(*this, link_.rec, Position(), glm::normalize(r), link_.system ? link_.system->impl_.get() : nullptr);
}
void Rigidbody::MovePosition(const Vec3& p) {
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
