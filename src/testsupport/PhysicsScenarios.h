#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace bf {
class World;
class SceneObject;
class Rigidbody;
class CharacterJoint;
class SpringJoint;
}  // namespace bf

namespace bf::testsupport {

inline constexpr int kRagdollLayer = 8;
inline constexpr int kBalloonLayer = 9;

// One limb of the test ragdoll, placed relative to its parent limb in a T-pose.
struct RagdollPart {
  std::string name;
  int parent = -1;
  Vec3 localPosition{0.0f};
  ColliderShape shape;
  Vec3 center{0.0f};
  float mass = 1.0f;
  // Character joint to the parent.
  Vec3 twistAxis{1.0f, 0.0f, 0.0f};
  Vec3 swingAxis{0.0f, 1.0f, 0.0f};
  float lowTwist = -20.0f, highTwist = 20.0f, swing1 = 30.0f, swing2 = 30.0f;
};
// Eleven parts, the hips first; the hips are part 0.
const std::vector<RagdollPart>& RagdollParts();

struct Ragdoll {
  SceneObject* hips = nullptr;
  std::vector<Rigidbody*> bodies;         // indexed like RagdollParts()
  std::vector<CharacterJoint*> joints;    // joints[i] ties bodies[i + 1] to its parent
};
// Builds the ragdoll as a bone hierarchy under its hips, on kRagdollLayer.
Ragdoll BuildRagdoll(World& world, const Vec3& hipsPosition, const std::string& name = "Ragdoll");

struct BalloonSettings {
  float spring = 10000.0f;
  float baseDamper = 10000.0f;
  float addDamper = 1000.0f;  // removed from the damper per balloon of the list
  float distance = 1.0f;      // minimum and maximum length of the joint
};

struct Balloon {
  SceneObject* root = nullptr;
  Rigidbody* body = nullptr;  // kinematic root
  SpringJoint* joint = nullptr;
  Rigidbody* part = nullptr;  // the limb it holds
};

// Ties a new balloon to part the way the game does: root at the part, anchor at the part's centre
// of mass, spring values, connected body; then every balloon of list gets the damper
// baseDamper - addDamper * count (negative from the 11th balloon on).
Balloon AddBalloon(World& world, std::vector<Balloon>& list, Rigidbody* part, const BalloonSettings& settings = {});

// Balloon roots steered like the game's balloons: up to a height above the hips that grows with
// the balloon count, and forward. Plain data so that a bare-Bullet copy can be driven alike.
struct RootMotion {
  struct Root {
    int flyer = 0;
    Vec3 position{0.0f};
    Vec3 target{0.0f};
  };
  std::vector<Root> roots;
  int playerBalloons = 0;
  float moveRightForce = 25.0f;
  float speed = 0.01f;
  uint32_t seed = 12345;
  // hips[flyer]; parts[i]: position of the limb root i holds.
  void Advance(const std::vector<Vec3>& hips, const std::vector<Vec3>& parts, float dt);
  float Uniform(float a, float b);
};

struct Flyer {
  Ragdoll ragdoll;
  std::vector<Balloon> balloons;
};

// The heaviest flight: the player's ragdoll with playerBalloons balloons and rivals ragdolls with
// rivalBalloons each, beside it in depth. Balloons are tied to the parts in a fixed rotation.
struct FlightScene {
  std::vector<Flyer> flyers;
  RootMotion motion;
  // Moves the roots for one step of dt (call before the physics step).
  void Drive(float dt);
  // Largest body speed, largest joint gap and largest spring stretch beyond its maximum.
  float MaxSpeed() const;
  float MaxJointGap() const;
  float MaxSpringStretch() const;
  bool AllFinite() const;
};
FlightScene BuildFlightScene(World& world, int playerBalloons = 12, int rivals = 2, int rivalBalloons = 4,
                             const BalloonSettings& settings = {});

// The attachment order of balloons over the parts (hips, hands, head, feet...).
int BalloonPartIndex(int balloonIndex);

}  // namespace bf::testsupport
