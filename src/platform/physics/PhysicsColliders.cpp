// Colliders: registration, which body each one moves with, its Bullet shape, and the static and
// trigger objects that stand on their own.
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsImpl.h"

namespace bf {

using namespace physics_detail;

// Only makes the record. The shape and owner come later, through Reattach, when the component's
// place in the hierarchy is looked up.
void PhysicsSystem::Impl::AddCollider(Collider* comp) {
  auto c = std::make_unique<ColliderRec>();
  c->comp = comp;
  c->handle = comp->Handle();
  c->serial = nextSerial++;
  comp->link_.rec = c.get();
  colliders.push_back(std::move(c));
  attachDirty = true;
}

// dead is set before Detach so that the slot in a body's list stays filled. That list and the old
// compound may still refer to the record, so it moves to deadColliders instead of being freed.
void PhysicsSystem::Impl::RemoveCollider(Collider* comp) {
  ColliderRec* c = comp->link_.rec;
  if (!c) return;
  c->dead = true;
  comp->link_.rec = nullptr;
  contacts.EndPairsOf(c);
  Detach(*c);
  auto it = std::find_if(colliders.begin(), colliders.end(), [c](auto& p) { return p.get() == c; });
  deadColliders.push_back(std::move(*it));
  colliders.erase(it);
}

// The nearest registered body wins, starting with the collider's own object and going up through
// its parents.
PhysicsSystem::Impl::BodyRec* PhysicsSystem::Impl::BodyFor(const Collider* c) {
  for (const SceneObject* o = c->Owner(); o; o = o->Parent())
    if (BodyRec* b = BodyOn(o)) return b;
  return nullptr;
}

void PhysicsSystem::Impl::Detach(ColliderRec& c) {
  if (!c.attached) return;
  c.attached = false;
  ObjRec* o = c.owner;
  c.owner = nullptr;
  c.body = nullptr;
  if (!o) return;
  if (o->kind == ObjRec::Solid) {
    // The index of the compound child must stay valid until the rebuild.
    o->body->shapeDirty = true;
    // A live collider may be attached again before the rebuild, which appends a new slot; emptying
    // the old one keeps it from being listed twice.
    if (!c.dead) {
      auto& v = o->colliders;
      auto it = std::find(v.begin(), v.end(), &c);
      if (it != v.end()) *it = nullptr;
    }
    return;
  }
  // Must come before the removal, which drops the contact manifolds this searches.
  WakeTouching(o->co);
  if (o->inWorld) world.removeCollisionObject(o->co);
  EraseRec(freeObjs, o);
}

// A solid collider with a body becomes part of that body's shape at the next rebuild. A trigger or
// a collider without a body gets a collision object of its own.
void PhysicsSystem::Impl::Attach(ColliderRec& c, BodyRec* body) {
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
  // A trigger remembers its body although it stands apart, so that LayerFilter can keep it from
  // pairing with that body's own parts.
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
  // inWorld is still false, so this sets the pose without touching the broadphase; the object then
  // enters with the right bounds.
  PlaceFree(*o);
  world.addCollisionObject(o->co);
  o->co->forceActivationState(ISLAND_SLEEPING);  // moved by hand, see PlaceFree
  o->inWorld = true;
  freeObjs.push_back(std::move(o));
}

// Moves the colliders whose nearest body or trigger flag has changed and leaves the others alone.
// For a new collider Detach returns at once, as it is not attached yet.
void PhysicsSystem::Impl::Reattach() {
  attachDirty = false;
  for (auto& c : colliders) {
    BodyRec* want = BodyFor(c->comp);
    if (c->attached && c->body == want && c->isTrigger == c->comp->isTrigger) continue;
    Detach(*c);
    Attach(*c, want);
  }
}

// Bodies resting on something that goes away must not stay asleep in the air.
void PhysicsSystem::Impl::WakeTouching(btCollisionObject* co) {
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // Without its force argument, activate() does nothing to static and kinematic objects, so just
    // the dynamic neighbours wake.
    if (m->getBody0() == co) const_cast<btCollisionObject*>(m->getBody1())->activate();
    if (m->getBody1() == co) const_cast<btCollisionObject*>(m->getBody0())->activate();
  }
}

// Builds c's Bullet shape from the component at its current scale; the shape sits at the
// collider's centre in the collider object's (unscaled) frame.
void PhysicsSystem::Impl::BuildShape(ColliderRec& c) {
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
      // Mirrored scales count by size and flat sides get a minimum: size (2, 1, 0) at scale (1,
      // -2, 1) gives half extents (1, 1, 0.0001).
      Vec3 half = glm::max(glm::abs(c.shape.size) * s * 0.5f, Vec3(kMin));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside the box, so it must stay below the thinnest half extent: 0.02 gives
      // a margin of 0.01.
      box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
      c.volume = 8.0f * half.x * half.y * half.z;
      c.btShape = std::move(box);
      break;
    }
    case ColliderShape::Sphere: {
      // A sphere can't be stretched, so the largest axis scale applies to the whole radius.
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
      // The height includes both caps, while Bullet wants the part between them: height 2 and
      // radius 0.5 leave 1. When the caps use up the height it is 0 and the capsule becomes a
      // sphere.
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

// Static and trigger objects sit at their collider object's pose.
void PhysicsSystem::Impl::PlaceFree(ObjRec& o) {
  // An object outside a body's solid holds exactly one collider, put there by Attach.
  ColliderRec& c = *o.colliders[0];
  const Transform& t = c.comp->Owner()->GetTransform();
  o.cachedPose = t.LocalToWorld();
  const Quat q = t.Rotation();
  o.co->setWorldTransform(MakePose(t.Position() + q * c.ScaledCenter(), q));
  // Once in the world, a moved object needs its bounds refreshed by hand, as it is kept asleep.
  if (o.inWorld) world.updateSingleAabb(o.co);
}

void PhysicsSystem::Impl::RelativePose(const ColliderRec& c, const SceneObject* bodyObject, Vec3& pos, Quat& rot) {
  const SceneObject* co = c.comp->Owner();
  if (co == bodyObject) {
    pos = Vec3(0.0f);
    rot = QuatIdentity();
    return;
  }
  const Transform& bt = bodyObject->GetTransform();
  const Transform& ct = co->GetTransform();
  const Quat inv = glm::inverse(bt.Rotation());
  // World positions already include the parents' scale, so the offset is in world units along the
  // body's axes and no scale is applied again.
  pos = inv * (ct.Position() - bt.Position());
  rot = glm::normalize(inv * ct.Rotation());
}

}  // namespace bf
