// Bodies: registration, and the Bullet body rebuilt from its colliders (shape, centre of mass,
// inertia) and the component's fields.
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace bf {

using namespace physics_detail;

namespace {

// Turns a diagonal inertia given in a shape's own axes into the axes r maps to, as R D R^T. The
// result may have off-diagonal terms.
Mat4 Inertia3(const Quat& r, const btVector3& diag) {
  Mat4 R = glm::mat4_cast(r);
  Mat4 D(0.0f);
  D[0][0] = diag.x();
  D[1][1] = diag.y();
  D[2][2] = diag.z();
  return R * D * glm::transpose(R);
}

}  // namespace

int PhysicsSystem::Impl::Depth(const SceneObject* o) {
  int d = 0;
  for (const SceneObject* p = o->Parent(); p; p = p->Parent()) ++d;
  return d;
}

// A Rigidbody counts once it has a record, so one that is not registered is passed over and
// BodyFor goes on to the parents.
PhysicsSystem::Impl::BodyRec* PhysicsSystem::Impl::BodyOn(const SceneObject* o) {
  for (auto& comp : o->Components())
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
      if (rb->link_.rec) return rb->link_.rec;
  return nullptr;
}

// Creates the Bullet body but does not put it into the world: that is left to RebuildBody, once
// the colliders are known. attachDirty lets Reattach hand it the colliders that now find this body
// first.
void PhysicsSystem::Impl::AddBody(Rigidbody* comp) {
  auto b = std::make_unique<BodyRec>();
  b->comp = comp;
  b->object = comp->Owner();
  b->depth = Depth(b->object);
  b->emptyShape = std::make_unique<btCompoundShape>();
  // The empty compound and unit inertia just make the body constructible; RebuildBody sets the
  // real shape and mass properties.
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

// Saves the velocities on the component, from where AddBody takes them up if it is registered
// again. Joints and colliders let go before the record is erased, as they hold raw pointers to it.
void PhysicsSystem::Impl::RemoveBody(Rigidbody* comp) {
  BodyRec* b = comp->link_.rec;
  if (!b) return;
  comp->pendingVelocity_ = ToVec(b->rb->getLinearVelocity());
  comp->pendingAngularVelocity_ = ToVec(b->rb->getAngularVelocity());
  for (auto& j : joints)
    if (j->a == b || j->b == b) Unbind(*j);
  for (auto& c : colliders)
    if (c->body == b) Detach(*c);
  // Detach empties the slots of live colliders but leaves dead ones in the list, so their back
  // pointers are cleared here.
  for (ColliderRec* c : b->solid.colliders) {  // dead ones waiting for the rebuild
    if (!c) continue;  // slots Detach just emptied
    c->owner = nullptr;
    c->body = nullptr;
  }
  if (b->solid.inWorld) world.removeRigidBody(b->rb.get());
  comp->link_.rec = nullptr;
  EraseRec(bodies, b);
  attachDirty = true;
}

// Recomputes everything that depends on the colliders: shapes and volumes first, then the centre
// of mass they yield, then the child poses and inertia about that centre. The body is out of the
// world meanwhile and goes back in at the end.
void PhysicsSystem::Impl::RebuildBody(BodyRec& b) {
  Rigidbody* comp = b.comp;
  b.shapeDirty = false;
  // Drop the slots of removed colliders.
  auto& list = b.solid.colliders;
  // Closing the gaps renumbers the colliders, which is allowed here because the compound is built
  // anew in the same order.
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
    Child ch{c->relPos + c->relRot * c->ScaledCenter(), c->relRot};
    placed.push_back(ch);
    totalVolume += c->volume;
    // The centre of mass is weighted by volume, as for uniform density: volumes 1 at x = 0 and 3
    // at x = 4 give 12 / 4 = 3.
    weighted += ch.pos * c->volume;
    c->layer = c->comp->Owner()->Layer();
    layerBits |= 1u << c->layer;
  }
  if (list.empty()) layerBits = 1u << b.object->Layer();
  b.solid.layerBits = layerBits;
  // Bullet's pose is that of the centre of mass. If the centre moves, a kinematic body's
  // lastStepPose is shifted by the difference further down, so that the shift does not count as
  // motion.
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
  // Bullet treats mass 0 as static, so a dynamic body gets at least this much.
  const float mass = std::max(b.mass, 1e-6f);

  // Shape: the collider itself when it sits at the centre of mass, else a compound.
  b.compoundShape.reset();
  btCollisionShape* shape = b.emptyShape.get();
  b.solid.compound = true;
  // The bare shape has no child offset or rotation, so both must be negligible. The outer abs
  // accepts w near -1 too, since q and -q are the same rotation.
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
    // The inertia of a unit cube, m (1 + 1) / 12 = m / 6, so a body without colliders can still be
    // turned.
    inertia = Mat4(mass / 6.0f);
  } else {
    for (size_t i = 0; i < list.size(); ++i) {
      // Each collider gets a share of the mass by volume: with mass 8 and volumes 1 and 3, the
      // shares are 2 and 6.
      const float m = mass * list[i]->volume / totalVolume;
      btVector3 li;
      list[i]->btShape->calculateLocalInertia(m, li);
      Mat4 I = Inertia3(placed[i].rot, li);
      const Vec3 d = placed[i].pos - b.com;
      const float dd = glm::dot(d, d);
      // Parallel axis theorem, moving the inertia from the child's centre to the body's. With m =
      // 2 and d = (3, 0, 0) it adds 0 to xx and 18 to yy and zz.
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
    // setActivationState does not replace DISABLE_DEACTIVATION, so a body that was kinematic needs
    // the forced call before it can sleep again.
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
  const btTransform pose = b.CenterPose(t.Position(), t.Rotation());
  b.Place(pose);
  rb->updateInertiaTensor();
  b.cachedPose = t.LocalToWorld();
  // A kinematic body keeps moving from where the last step left it.
  if (!b.built || !b.kinematic)
    b.lastStepPose = pose;
  else
    b.lastStepPose = b.lastStepPose * btTransform(btQuaternion::getIdentity(), ToBt(b.com - oldCom));
  b.kinTarget = pose;
  b.built = true;
  // Added after the pose, flags and layer bits are set, because the broadphase takes the bounds
  // and asks LayerFilter about pairs from here on.
  world.addRigidBody(rb);
  b.solid.inWorld = true;
  b.frameVersion++;
}

// Compares the component's fields with the copies in b and passes on those that differ; force
// passes on all of them, as after a rebuild.
void PhysicsSystem::Impl::ApplySimpleParams(BodyRec& b, bool force) {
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
    // For d = 1 and h = 0.02, 1 / 1.02 to the power 50 is about 0.37, so x is about 0.63. Bullet
    // then scales by 0.37^0.02 = 1 / 1.02 per internal step, as wanted. Negative drag acts as
    // zero.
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
    // The factors scale forces and impulses but not the velocity already there, so a newly frozen
    // axis would keep drifting without this.
    rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
    rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
  }
}

}  // namespace bf
