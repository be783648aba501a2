// Joints: registration, binding to the bodies they connect (Bullet constraints for character and
// fixed joints) and the impulses of the implicit springs on every internal step.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/ImplicitSpring.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/SpringJoint.h"

namespace bf {

using namespace physics_detail;

namespace {

btTransform BodyPose(const BodyRec& b) { return b.rb->getWorldTransform(); }

// A null body is the world side of a joint and gets the default state. Dynamic bodies report
// predicted velocities, kinematic ones the velocities OnPreTick has just set.
SpringBodyState StateAt(const BodyRec* b, const btVector3& anchor, float h) {
  SpringBodyState s;
  if (!b) return s;
  const btRigidBody* rb = b->rb.get();
  s.offset = ToVec(anchor - rb->getCenterOfMassPosition());
  s.linearFactor = ToVec(rb->getLinearFactor());
  s.angularFactor = ToVec(rb->getAngularFactor());
  // Returns before inverse mass and inertia are read, so they keep their defaults and the spring
  // sees only the motion.
  if (b->kinematic) {
    s.velocity = ToVec(rb->getLinearVelocity());
    s.angularVelocity = ToVec(rb->getAngularVelocity());
    return s;
  }
  s.inverseMass = rb->getInvMass();
  const btMatrix3x3& I = rb->getInvInertiaTensorWorld();
  // The indices swap because Bullet's matrix is read row first and the target column first.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) s.inverseInertia[c][r] = I[r][c];
  // Velocities as they will be once this internal step's forces (gravity too) are in.
  s.velocity = ToVec(rb->getLinearVelocity() + rb->getTotalForce() * rb->getInvMass() * h * rb->getLinearFactor());
  s.angularVelocity = ToVec(rb->getAngularVelocity() + (I * rb->getTotalTorque()) * h * rb->getAngularFactor());
  return s;
}

}  // namespace

void PhysicsSystem::Impl::AddJoint(Joint* comp) {
  auto j = std::make_unique<JointRec>();
  j->comp = comp;
  if (dynamic_cast<SpringJoint*>(comp))
    j->type = JointRec::Spring;
  else if (dynamic_cast<CharacterJoint*>(comp))
    j->type = JointRec::Character;
  else
    j->type = JointRec::Fixed;
  // The record lives on the heap, so this pointer stays valid when the vector grows; it has to be
  // taken before the move below.
  comp->link_.rec = j.get();
  joints.push_back(std::move(j));
}

void PhysicsSystem::Impl::RemoveJoint(Joint* comp) {
  JointRec* j = comp->link_.rec;
  if (!j) return;
  // The constraint must leave the world before EraseRec destroys the record that owns it.
  Unbind(*j);
  comp->link_.rec = nullptr;
  EraseRec(joints, j);
}

// Finds the joints bound to b on either side. Pass a real body: null would also match unbound
// joints and those held to the world.
std::vector<JointRec*> PhysicsSystem::Impl::JointsOf(const BodyRec* b) {
  std::vector<JointRec*> out;
  for (auto& j : joints)
    if (j->a == b || j->b == b) out.push_back(j.get());
  return out;
}

// Computes the connected anchor from the current poses when the joint meets a new partner.
void PhysicsSystem::Impl::ConfigureAnchor(JointRec& j) {
  Joint* comp = j.comp;
  Rigidbody* target = comp->connectedBody.Get();
  const ObjectHandle h = target ? target->Handle() : ObjectHandle{};
  // The anchor is computed once per partner, with an empty handle for the world. Binding again to
  // the same partner keeps it, so a joint that has stretched does not take the stretched pose as
  // its rest.
  if (!comp->autoConfigureConnectedAnchor || (j.configured && j.configuredFor == h)) return;
  const Vec3 world = comp->GetTransform().TransformPoint(comp->anchor);
  // With the anchor at world (0, 1, 0) and an unrotated, unscaled target at (3, 0, 0), the
  // connected anchor becomes (-3, 1, 0).
  comp->connectedAnchor = target ? target->GetTransform().InverseTransformPoint(world) : world;
  j.configured = true;
  j.configuredFor = h;
}

void PhysicsSystem::Impl::CheckJoint(JointRec& j) {
  Joint* comp = j.comp;
  BodyRec* a = BodyOn(comp->Owner());
  Rigidbody* target = comp->connectedBody.Get();
  BodyRec* b = target ? target->link_.rec : nullptr;
  const ObjectHandle th = target ? target->Handle() : ObjectHandle{};
  // A target whose body is not registered or built leaves the joint unbound instead of tying it to
  // the world; the next Sync tries again. A joint from a body to itself is refused.
  const bool usable = a && a->built && (!target || (b && b->built)) && a != b;
  // The pointer comparison comes first: a bound joint has a non-null j.a, so a null a ends the
  // test before its frameVersion is read.
  if (j.bound && (j.a != a || j.b != b || j.boundTarget != th || j.versionA != a->frameVersion ||
                  (b && j.versionB != b->frameVersion)))
    Unbind(j);
  if (!j.bound && usable) Bind(j, a, b);
  if (j.bound && j.type == JointRec::Spring) {
    auto* s = static_cast<SpringJoint*>(comp);
    // Springs have no Bullet constraint to rebuild, so changed values are simply copied on each
    // Sync.
    j.settings = SpringSettings{s->spring, s->damper, s->minDistance, s->maxDistance};
  }
}

// Expects an unbound joint and a built body a; a null b means the world.
void PhysicsSystem::Impl::Bind(JointRec& j, BodyRec* a, BodyRec* b) {
  Joint* comp = j.comp;
  // Must come first, since worldB below is read from the connected anchor it may write.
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
  // Bullet poses sit at the centre of mass, not at the object's origin, so both local anchors are
  // relative to that centre. ApplySprings turns them back into world points with the same poses.
  j.localA = poseA.invXform(worldA);
  j.localB = b ? BodyPose(*b).invXform(worldB) : worldB;
  if (b && !comp->enableCollision) {
    a->rb->setIgnoreCollisionCheck(b->rb.get(), true);
    b->rb->setIgnoreCollisionCheck(a->rb.get(), true);
    // Remembered so that Unbind takes back only what was set here.
    j.ignoreSet = true;
  }
  if (j.type == JointRec::Spring) return;
  // Joint frame: x = twist axis, y = swing axis, in the own object's axes.
  Vec3 x(1, 0, 0), y(0, 1, 0);
  if (j.type == JointRec::Character) {
    auto* cj = static_cast<CharacterJoint*>(comp);
    if (glm::length(cj->axis) > 1e-6f) x = glm::normalize(cj->axis);
    // Removes the part of the swing axis along the twist axis: x = (1, 0, 0) and swing (1, 1, 0)
    // leave (0, 1, 0).
    Vec3 s = cj->swingAxis - x * glm::dot(cj->swingAxis, x);
    // A swing axis parallel to x leaves nothing, so another one is picked: y, or z when x itself
    // points nearly along y. Either keeps a usable length after the projection.
    if (glm::length(s) < 1e-6f) s = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1), s -= x * glm::dot(s, x);
    y = glm::normalize(s);
  }
  // This order gives a right-handed frame, which quat_cast needs to yield a pure rotation.
  const Vec3 z = glm::cross(x, y);
  const Quat frameRot = ta.Rotation() * glm::quat_cast(glm::mat3(x, y, z));
  const btTransform frameA = poseA.inverse() * btTransform(ToBt(frameRot), worldA);
  // Bullet measures the angles of its first body against its second: with the world as the
  // partner the own body is the second one and the twist range turns round.
  btGeneric6DofSpring2Constraint* c;
  float twistSign = 1.0f;
  if (b) {
    // Both frames share one world rotation, so the pose at binding is the zero from which the
    // angle limits count.
    const btTransform frameB = BodyPose(*b).inverse() * btTransform(ToBt(frameRot), worldB);
    c = new btGeneric6DofSpring2Constraint(*a->rb, *b->rb, frameA, frameB, RO_XYZ);
  } else {
    twistSign = -1.0f;
    c = new btGeneric6DofSpring2Constraint(*a->rb, frameA, RO_XYZ);
  }
  // Equal limits lock an axis; all three linear axes are locked, so the anchors are held together.
  c->setLinearLowerLimit(btVector3(0, 0, 0));
  c->setLinearUpperLimit(btVector3(0, 0, 0));
  if (j.type == JointRec::Character) {
    auto* cj = static_cast<CharacterJoint*>(comp);
    const float maxSwing1 = 89.0f;  // Euler y beyond 90 degrees folds over
    // Sorted because Bullet treats a lower limit above the upper one as a free axis.
    float lo = std::min(cj->lowTwistLimit, cj->highTwistLimit), hi = std::max(cj->lowTwistLimit, cj->highTwistLimit);
    // A range of -20 to 70 becomes -70 to 20; the swap keeps the lower limit below the upper one
    // after negation.
    if (twistSign < 0.0f) std::swap(lo, hi), lo = -lo, hi = -hi;
    // The swing ranges are symmetric, so the sign is dropped: -40 gives 40, and 120 is cut to 89.
    const float s1 = std::clamp(std::abs(cj->swing1Limit), 0.0f, maxSwing1);
    const float s2 = std::clamp(std::abs(cj->swing2Limit), 0.0f, 180.0f);
    c->setAngularLowerLimit(btVector3(lo * kDeg2Rad, -s1 * kDeg2Rad, -s2 * kDeg2Rad));
    c->setAngularUpperLimit(btVector3(hi * kDeg2Rad, s1 * kDeg2Rad, s2 * kDeg2Rad));
  } else {
    c->setAngularLowerLimit(btVector3(0, 0, 0));
    c->setAngularUpperLimit(btVector3(0, 0, 0));
  }
  // The constraint refers to the rigid bodies directly, so the joint must be unbound before either
  // of them is destroyed.
  j.constraint.reset(c);
  world.addConstraint(c, !comp->enableCollision);
  // A sleeping body would not react to the new constraint.
  a->rb->activate(true);
  if (b) b->rb->activate(true);
}

// Does nothing on an unbound joint. Both rigid bodies must still exist here; the configured anchor
// is kept for the next Bind.
void PhysicsSystem::Impl::Unbind(JointRec& j) {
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

// Runs before each internal step, after the kinematic velocities are set. Impulses change
// velocities at once, so a later spring on the same body already sees the effect of the earlier
// ones.
void PhysicsSystem::Impl::ApplySprings(btScalar h) {
  for (auto& jp : joints) {
    JointRec& j = *jp;
    if (!j.bound || j.type != JointRec::Spring) continue;
    const btVector3 pa = j.a->rb->getWorldTransform() * j.localA;
    const btVector3 pb = j.b ? j.b->rb->getWorldTransform() * j.localB : j.localB;
    const SpringImpulse r = SolveImplicitSpring(ToVec(pa), ToVec(pb), StateAt(j.a, pa, h), StateAt(j.b, pb, h),
                                                j.settings, h);
    // Leaving here without activate lets bodies on a slack spring fall asleep.
    if (r.impulse == 0.0f) continue;
    const btVector3 imp = ToBt(r.axis * r.impulse);
    if (j.a->Dynamic()) {
      // The two sides get opposite impulses at their own anchors, each with its lever arm from the
      // centre of mass; a kinematic side gets none.
      j.a->rb->applyImpulse(-imp, pa - j.a->rb->getCenterOfMassPosition());
      j.a->rb->activate();
    }
    if (j.b && j.b->Dynamic()) {
      j.b->rb->applyImpulse(imp, pb - j.b->rb->getCenterOfMassPosition());
      j.b->rb->activate();
    }
  }
}

}  // namespace bf
