// The step: changes of components and transforms carried into the simulation, the internal
// substeps with kinematic motion and springs, and the poses written back to the transforms.
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace bf {

using namespace physics_detail;

namespace {

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height &&
         a.direction == b.direction;
}

}  // namespace

void PhysicsSystem::Impl::SortBodies() {
  for (auto& b : bodies) b->depth = Depth(b->object);
  std::stable_sort(bodies.begin(), bodies.end(), [](auto& x, auto& y) { return x->depth < y->depth; });
  bodiesSorted = true;
}

// Changes of components and transforms since the last call. forStep: also prepares the
// kinematic motion of the coming step.
void PhysicsSystem::Impl::Sync(bool forStep) {
  if (attachDirty) Reattach();
  if (!bodiesSorted) SortBodies();
  // Colliders: trigger switch, layer, shape, scale, placement.
  for (auto& cp : colliders) {
    ColliderRec& c = *cp;
    Collider* comp = c.comp;
    if (comp->isTrigger != c.isTrigger) {
      contacts.EndPairsOf(&c);  // its touches turn into overlaps or back: they start afresh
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
        const btTransform pose = b.CenterPose(t.Position(), t.Rotation());
        b.cachedPose = m;
        if (b.kinematic) {
          b.kinTarget = pose;
          if (!forStep) b.rb->setWorldTransform(pose);  // queries see it; the step still moves smoothly
        } else {
          b.Place(pose);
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
        b.Place(from);
      } else {
        b.kinLin.setZero();
        b.kinAng.setZero();
      }
      b.rb->setLinearVelocity(b.kinLin);
      b.rb->setAngularVelocity(b.kinAng);
    }
  }
  deadColliders.clear();
  if (filter.TakeChanged()) {
    for (auto& o : freeObjs) world.refreshBroadphaseProxy(o->co);
    for (auto& b : bodies)
      if (b->solid.inWorld) world.refreshBroadphaseProxy(b->rb.get());
  }
  for (auto& j : joints) CheckJoint(*j);
}

void PhysicsSystem::Impl::PreTick(btDynamicsWorld* w, btScalar h) {
  static_cast<Impl*>(w->getWorldUserInfo())->OnPreTick(h);
}

void PhysicsSystem::Impl::PostTick(btDynamicsWorld* w, btScalar h) {
  static_cast<Impl*>(w->getWorldUserInfo())->OnPostTick(h);
}

void PhysicsSystem::Impl::OnPreTick(btScalar h) {
  // Kinematic bodies move along a straight path across the step.
  if (substepIndex > 0) {
    const float t = static_cast<float>(substepIndex) / static_cast<float>(substeps);
    for (auto& b : bodies) {
      if (!b->kinematic || !b->kinMoving) continue;
      btTransform p;
      p.setOrigin(b->lastStepPose.getOrigin().lerp(b->kinTarget.getOrigin(), t));
      p.setRotation(b->lastStepPose.getRotation().slerp(b->kinTarget.getRotation(), t));
      b->Place(p);
    }
  }
  for (auto& b : bodies)
    if (b->kinematic) {
      b->rb->setLinearVelocity(b->kinLin);
      b->rb->setAngularVelocity(b->kinAng);
    }
  ApplySprings(h);
  substepIndex++;
}

void PhysicsSystem::Impl::OnPostTick(btScalar) {
  for (auto& b : bodies) {
    if (b->kinematic) continue;
    const float maxW = b->comp->maxAngularVelocity;
    const btVector3 w = b->rb->getAngularVelocity();
    const float len = w.length();
    if (maxW >= 0.0f && len > maxW) b->rb->setAngularVelocity(w * (maxW / len));
  }
}

void PhysicsSystem::Impl::Step(float dt) {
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
      b->Place(b->kinTarget);
      b->lastStepPose = b->kinTarget;
      world.updateSingleAabb(b->rb.get());
    } else if (b->built && b->rb->isActive()) {
      WriteBack(*b);
    }
  }
  contacts.Collect(dispatcher);
}

void PhysicsSystem::Impl::WriteBack(BodyRec& b) {
  const btTransform& t = b.rb->getWorldTransform();
  const Quat q = glm::normalize(ToQuat(t.getRotation()));
  Transform& tr = b.object->GetTransform();
  tr.SetPose(ToVec(t.getOrigin()) - q * b.com, q);
  b.cachedPose = tr.LocalToWorld();
}

// After a body was moved by hand, its child bodies keep their own poses.
void PhysicsSystem::Impl::RestoreChildBodies(const BodyRec& parent) {
  for (auto& b : bodies)
    if (b.get() != &parent && b->built && b->object->IsChildOf(parent.object)) {
      if (b->kinematic) {
        b->cachedPose = Mat4(0.0f);  // their transform moved with the parent: follow it
      } else {
        WriteBack(*b);
      }
    }
}

}  // namespace bf
