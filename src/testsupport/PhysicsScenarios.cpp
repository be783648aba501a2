/*
 * Builds ragdolls hanging from balloons and measures how well their physics holds together.
 * BuildFlightScene() makes a player and rivals from one part table and ties balloons to their
 * bodies; Drive() then moves the balloon roots by script, and the springs pull the ragdolls after
 * them. Stepping the physics is left to the caller. The root motions form one flat list, by flyer
 * and then by balloon, and Drive() relies on that order.
 */
#include "testsupport/PhysicsScenarios.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"

namespace bf::testsupport {
namespace {

ColliderShape Box(const Vec3& size) {
  ColliderShape s;
  s.kind = ColliderShape::Box;
  s.size = size;
  return s;
}
ColliderShape Sphere(float r) {
  ColliderShape s;
  s.kind = ColliderShape::Sphere;
  s.radius = r;
  return s;
}
ColliderShape Capsule(float r, float h, int dir) {
  ColliderShape s;
  s.kind = ColliderShape::Capsule;
  s.radius = r;
  s.height = h;
  s.direction = dir;
  return s;
}

RagdollPart Part(std::string name, int parent, Vec3 pos, ColliderShape shape, Vec3 center, float mass, Vec3 twist,
                 Vec3 swing, float lo, float hi, float s1, float s2) {
  RagdollPart p;
  p.name = std::move(name);
  p.parent = parent;
  p.localPosition = pos;
  p.shape = shape;
  p.center = center;
  p.mass = mass;
  p.twistAxis = twist;
  p.swingAxis = swing;
  p.lowTwist = lo;
  p.highTwist = hi;
  p.swing1 = s1;
  p.swing2 = s2;
  return p;
}

Collider* AddCollider(SceneObject* o, const ColliderShape& s, const Vec3& center) {
  Collider* c = nullptr;
  switch (s.kind) {
    case ColliderShape::Box: {
      auto* b = o->AddComponent<BoxCollider>();
      b->size = s.size;
      c = b;
      break;
    }
    case ColliderShape::Sphere: {
      auto* sp = o->AddComponent<SphereCollider>();
      sp->radius = s.radius;
      c = sp;
      break;
    }
    case ColliderShape::Capsule: {
      auto* cp = o->AddComponent<CapsuleCollider>();
      cp->radius = s.radius;
      cp->height = s.height;
      cp->direction = s.direction;
      c = cp;
      break;
    }
  }
  c->center = center;
  return c;
}

}  // namespace

const std::vector<RagdollPart>& RagdollParts() {
  // Built on the first call and shared from then on. A part's parent is an index into this same
  // list and must come earlier, because BuildRagdoll() looks the parent up while still creating
  // objects.
  static const std::vector<RagdollPart> parts = [] {
    const Vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    std::vector<RagdollPart> p;
    p.push_back(Part("Hips", -1, {0, 0, 0}, Box({0.32f, 0.2f, 0.2f}), {0, 0, 0}, 3.0f, X, Y, 0, 0, 0, 0));
    p.push_back(Part("Chest", 0, {0, 0.12f, 0}, Box({0.34f, 0.36f, 0.2f}), {0, 0.2f, 0}, 3.0f, Y, X, -20, 20, 30, 20));
    p.push_back(Part("Head", 1, {0, 0.42f, 0}, Sphere(0.12f), {0, 0.12f, 0}, 1.25f, Y, X, -40, 40, 40, 30));
    // The left side mirrors the right with negated x offsets and twist axis. The capsule's centre
    // lies at half its 0.32 height and the forearm starts at the full 0.32, so the parts meet end
    // to end.
    p.push_back(Part("LeftArm", 1, {-0.2f, 0.34f, 0}, Capsule(0.06f, 0.32f, 0), {-0.16f, 0, 0}, 0.75f, -X, Z, -30, 30,
                     60, 60));
    p.push_back(Part("LeftForearm", 3, {-0.32f, 0, 0}, Capsule(0.05f, 0.3f, 0), {-0.15f, 0, 0}, 0.5f, -X, Y, -10, 10,
                     80, 5));
    p.push_back(Part("RightArm", 1, {0.2f, 0.34f, 0}, Capsule(0.06f, 0.32f, 0), {0.16f, 0, 0}, 0.75f, X, Z, -30, 30,
                     60, 60));
    p.push_back(Part("RightForearm", 5, {0.32f, 0, 0}, Capsule(0.05f, 0.3f, 0), {0.15f, 0, 0}, 0.5f, X, Y, -10, 10, 80,
                     5));
    p.push_back(Part("LeftUpLeg", 0, {-0.1f, -0.08f, 0}, Capsule(0.08f, 0.44f, 1), {0, -0.22f, 0}, 2.0f, -Y, X, -20,
                     20, 60, 30));
    p.push_back(Part("LeftLeg", 7, {0, -0.44f, 0}, Capsule(0.06f, 0.42f, 1), {0, -0.21f, 0}, 1.5f, -Y, X, -5, 5, 80, 5));
    p.push_back(Part("RightUpLeg", 0, {0.1f, -0.08f, 0}, Capsule(0.08f, 0.44f, 1), {0, -0.22f, 0}, 2.0f, -Y, X, -20,
                     20, 60, 30));
    p.push_back(Part("RightLeg", 9, {0, -0.44f, 0}, Capsule(0.06f, 0.42f, 1), {0, -0.21f, 0}, 1.5f, -Y, X, -5, 5, 80,
                     5));
    return p;
  }();
  return parts;
}

// Creates all objects and bodies first, then the joints between them. Part 0 takes the given name
// and world position; the others are placed relative to their parent, so hips at y 5 put the chest
// at 5.12 and the head at 5.54.
Ragdoll BuildRagdoll(World& world, const Vec3& hipsPosition, const std::string& name) {
  const auto& parts = RagdollParts();
  Ragdoll r;
  std::vector<SceneObject*> objs;
  for (size_t i = 0; i < parts.size(); ++i) {
    const RagdollPart& p = parts[i];
    SceneObject* parent = p.parent >= 0 ? objs[static_cast<size_t>(p.parent)] : nullptr;
    SceneObject* o = world.CreateObject(i == 0 ? name : p.name, parent);
    o->SetLayer(kRagdollLayer);
    if (parent)
      o->GetTransform().SetLocalPosition(p.localPosition);
    else
      o->GetTransform().SetPosition(hipsPosition);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = p.mass;
    AddCollider(o, p.shape, p.center);
    objs.push_back(o);
    r.bodies.push_back(rb);
  }
  // Starts at 1 because part 0 has no parent to connect to; joints[i - 1] therefore belongs to
  // part i.
  for (size_t i = 1; i < parts.size(); ++i) {
    const RagdollPart& p = parts[i];
    auto* j = objs[i]->AddComponent<CharacterJoint>();
    j->axis = p.twistAxis;
    j->swingAxis = p.swingAxis;
    j->lowTwistLimit = p.lowTwist;
    j->highTwistLimit = p.highTwist;
    j->swing1Limit = p.swing1;
    j->swing2Limit = p.swing2;
    j->SetConnectedBody(r.bodies[static_cast<size_t>(p.parent)]);
    r.joints.push_back(j);
  }
  r.hips = objs[0];
  return r;
}

Balloon AddBalloon(World& world, std::vector<Balloon>& list, Rigidbody* part, const BalloonSettings& s) {
  Balloon b;
  b.part = part;
  b.root = world.CreateObject("Balloon");
  b.root->SetLayer(kBalloonLayer);
  SceneObject* body = world.CreateObject("BalloonBody", b.root);
  body->SetLayer(kBalloonLayer);
  body->GetTransform().SetLocalPosition({0, 1.2f, 0});
  body->AddComponent<SphereCollider>()->radius = 0.5f;
  b.body = b.root->AddComponent<Rigidbody>();
  // Kinematic, so the pull of the ragdoll cannot move the root; Drive() sets its position.
  b.body->isKinematic = true;
  b.joint = b.root->AddComponent<SpringJoint>();
  Transform& rt = b.root->GetTransform();
  rt.SetPosition(part->GetTransform().Position());
  const Vec3 p = part->GetTransform().TransformDirection(part->centerOfMass) + part->GetTransform().Position();
  b.joint->anchor = rt.InverseTransformPoint(p);
  b.joint->spring = s.spring;
  // Equal minimum and maximum leave no slack range: the spring acts on both sides of this one
  // length.
  b.joint->minDistance = s.distance;
  b.joint->maxDistance = s.distance;
  b.joint->SetConnectedBody(part);
  rt.SetPosition(part->GetTransform().Position());
  list.push_back(b);
  // The new balloon is already counted. With a base of 10 and a step of 1, the third one gives 7,
  // and the loop sets that on the two older joints too.
  const float damper = s.baseDamper - s.addDamper * static_cast<float>(list.size());
  for (Balloon& x : list) {
    x.joint->spring = s.spring;
    x.joint->damper = damper;
  }
  return b;
}

// Spreads balloons over the body: hips, forearms, head, lower legs, then the parts between.
// Balloon 11 starts again at the hips; i must not be negative.
int BalloonPartIndex(int i) {
  static const int order[] = {0, 4, 6, 2, 8, 10, 1, 3, 5, 7, 9};
  return order[i % 11];
}

float RootMotion::Uniform(float a, float b) {
  // With a 32-bit seed, dropping 8 bits leaves 24, and dividing by 2^24 gives a fraction from 0 to
  // just under 1. Each call moves the seed, so the order of calls decides the numbers.
  seed = seed * 1664525u + 1013904223u;
  return a + (b - a) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void RootMotion::Advance(const std::vector<Vec3>& hips, const std::vector<Vec3>& parts, float dt) {
  const float n = static_cast<float>(playerBalloons);
  for (size_t i = 0; i < roots.size(); ++i) {
    Root& r = roots[i];
    const Vec3& h = hips[static_cast<size_t>(r.flyer)];
    // With hips at y 5, 5 player balloons and a draw of -0.5, the height is 5 + 3.5 * 1.5 = 10.25.
    // The player's count lifts the rivals too.
    float height = (h + Vec3(0, 1, 0) * ((2.0f * 2.0f + Uniform(-1.5f, 0.0f)) * (n / 10.0f + 1.0f))).y;
    height = std::clamp(height, 0.0f, 19.0f);
    const Vec3 desired(r.position.x + moveRightForce * dt, height, r.position.z);
    r.target += (desired - r.target) * Clamp01(speed);
    const float d = glm::length(r.position - parts[i]);
    // A root farther than 2 from its part moves only while behind the hips in x, so one that has
    // run ahead waits for the body.
    if (d < 2.0f || (d > 2.0f && r.position.x < h.x)) r.position += (r.target - r.position) * Clamp01(speed);
  }
}

FlightScene BuildFlightScene(World& world, int playerBalloons, int rivals, int rivalBalloons, const BalloonSettings& s) {
  PhysicsSystem::Of(world).IgnoreLayerCollision(kRagdollLayer, kBalloonLayer, true);
  FlightScene scene;
  for (int f = 0; f <= rivals; ++f) {
    Flyer fl;
    // Rivals alternate sides in steps of 3: flyers 1 to 4 get z -3, 3, -6 and 6.
    const float z = f == 0 ? 0.0f : (f % 2 ? -3.0f : 3.0f) * static_cast<float>((f + 1) / 2);
    fl.ragdoll = BuildRagdoll(world, {f == 0 ? 0.0f : -2.0f, 5.0f, z}, f == 0 ? "Player" : "Rival");
    const int count = f == 0 ? playerBalloons : rivalBalloons;
    for (int i = 0; i < count; ++i) {
      Balloon b = AddBalloon(world, fl.balloons, fl.ragdoll.bodies[static_cast<size_t>(BalloonPartIndex(i))], s);
      RootMotion::Root r;
      r.flyer = f;
      r.position = b.root->GetTransform().Position();
      r.target = r.position;
      scene.motion.roots.push_back(r);
    }
    scene.flyers.push_back(std::move(fl));
  }
  scene.motion.playerBalloons = playerBalloons;
  return scene;
}

void FlightScene::Drive(float dt) {
  std::vector<Vec3> hips, parts;
  for (Flyer& f : flyers) {
    hips.push_back(f.ragdoll.hips->GetTransform().Position());
    for (Balloon& b : f.balloons) parts.push_back(b.part->GetTransform().Position());
  }
  motion.Advance(hips, parts, dt);
  size_t i = 0;
  // i runs on across flyers, matching the order in which BuildFlightScene() filled roots; a
  // balloon added to a flyer later needs a root in the same place.
  for (Flyer& f : flyers)
    for (Balloon& b : f.balloons) b.root->GetTransform().SetPosition(motion.roots[i++].position);
}

float FlightScene::MaxSpeed() const {
  float m = 0.0f;
  for (const Flyer& f : flyers)
    for (Rigidbody* rb : f.ragdoll.bodies) m = std::max(m, glm::length(rb->Velocity()));
  return m;
}

float FlightScene::MaxJointGap() const {
  float m = 0.0f;
  for (const Flyer& f : flyers)
    for (CharacterJoint* j : f.ragdoll.joints) {
      // The same joint point seen from each of the two bodies; the points coincide while the joint
      // holds.
      const Vec3 a = j->GetTransform().TransformPoint(j->anchor);
      const Vec3 b = j->ConnectedBody()->GetTransform().TransformPoint(j->connectedAnchor);
      m = std::max(m, glm::length(a - b));
    }
  return m;
}

float FlightScene::MaxSpringStretch() const {
  // Starting from 0 hides slack springs, whose difference is negative.
  float m = 0.0f;
  for (const Flyer& f : flyers)
    for (const Balloon& b : f.balloons) m = std::max(m, b.joint->CurrentDistance() - b.joint->maxDistance);
  return m;
}

// Needed beside the maxima: std::max(m, NaN) keeps m, so a body with a NaN speed would not show in
// MaxSpeed().
bool FlightScene::AllFinite() const {
  for (const Flyer& f : flyers)
    for (Rigidbody* rb : f.ragdoll.bodies) {
      const Vec3 p = rb->Position(), v = rb->Velocity();
      for (int i = 0; i < 3; ++i)
        if (!std::isfinite(p[i]) || !std::isfinite(v[i])) return false;
    }
  return true;
}

}  // namespace bf::testsupport
