/*
 * Makes the physics components known to the type registry, so that scene files can name them and
 * set their fields. RegisterPhysicsTypes pairs each key with a member pointer, and two helper
 * templates add the fields that colliders or joints share. Axis locks go through their own codec,
 * which reads three JSON forms and writes one; it stands first because a template must be
 * specialised before its first use.
 */
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsSettings.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"

namespace bf {

// Axis locks in scene files: an integer of flags, one flag name, or a list of names.
template <>
struct FieldCodec<ERigidbodyConstraints> {
  // The order matters: entries 1 to 6 are the single-axis flags that Write walks by index.
  // Combined names belong after them.
  static constexpr std::pair<const char*, ERigidbodyConstraints> kNames[] = {
      {"None", ERigidbodyConstraints::None},
      {"FreezePositionX", ERigidbodyConstraints::FreezePositionX},
      {"FreezePositionY", ERigidbodyConstraints::FreezePositionY},
      {"FreezePositionZ", ERigidbodyConstraints::FreezePositionZ},
      {"FreezeRotationX", ERigidbodyConstraints::FreezeRotationX},
      {"FreezeRotationY", ERigidbodyConstraints::FreezeRotationY},
      {"FreezeRotationZ", ERigidbodyConstraints::FreezeRotationZ},
      {"FreezePosition", ERigidbodyConstraints::FreezePosition},
      {"FreezeRotation", ERigidbodyConstraints::FreezeRotation},
      {"FreezeAll", ERigidbodyConstraints::FreezeAll},
  };
  // Matches the whole name, case included. A value that is not a string, such as 2.5 or null, is
  // reported through the load context, as is a name outside the table.
  static ERigidbodyConstraints ReadName(const Json& j, LoadContext& c) {
    if (!j.is_string()) c.Fail("expected an axis lock name");
    for (auto& [n, v] : kNames)
      if (j.get<std::string>() == n) return v;
    c.Fail("unknown axis lock \"" + j.get<std::string>() + "\"");
  }
  static void Read(const Json& j, ERigidbodyConstraints& v, LoadContext& c) {
    if (j.is_number_integer()) {
      // Bits outside the six locks are dropped. FreezeAll is 2+4+8+16+32+64 = 126, so 3 becomes 2,
      // which is FreezePositionX alone.
      v = static_cast<ERigidbodyConstraints>(j.get<int>() & static_cast<int>(ERigidbodyConstraints::FreezeAll));
      return;
    }
    if (j.is_array()) {
      // An empty list therefore means no locks, and a repeated name changes nothing.
      v = ERigidbodyConstraints::None;
      for (auto& e : j) v = v | ReadName(e, c);
      return;
    }
    v = ReadName(j, c);
  }
  // Combined values come out as single flags: FreezeRotation gives three names and None an empty
  // array. Read turns both back into the same value.
  static Json Write(ERigidbodyConstraints v) {
    Json a = Json::array();
    // Index 0 is skipped because HasFlag is true for None whatever v holds: (v & 0) == 0.
    for (size_t i = 1; i <= 6; ++i)
      if (HasFlag(v, kNames[i].second)) a.push_back(kNames[i].first);
    return a;
  }
};

namespace {

// T is the class that declares the members, so callers pass Collider and not the shape. The
// returned TypeInfo lets them chain the shape's own fields.
template <typename T>
TypeInfo& ColliderFields(TypeInfo& t) {
  return t.Field("isTrigger", &T::isTrigger)
      .Field("center", &T::center)
      .Field("friction", &T::friction)
      .Field("bounciness", &T::bounciness);
}

template <typename T>
TypeInfo& JointFields(TypeInfo& t) {
  return t.Field("connectedBody", &T::connectedBody)
      .Field("anchor", &T::anchor)
      .Field("connectedAnchor", &T::connectedAnchor)
      .Field("autoConfigureConnectedAnchor", &T::autoConfigureConnectedAnchor)
      .Field("enableCollision", &T::enableCollision);
}

}  // namespace

void RegisterPhysicsTypes() {
  TypeRegistry::RegisterComponent<PhysicsSettings>("PhysicsSettings")
      .Field("ignoreLayerPairs", &PhysicsSettings::ignoreLayerPairs);
  // A centerOfMass from a scene file holds only with automaticCenterOfMass false; otherwise the
  // computed centre replaces it.
  TypeRegistry::RegisterComponent<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
      .Field("centerOfMass", &Rigidbody::centerOfMass)
      .Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass);

  ColliderFields<Collider>(TypeRegistry::RegisterComponent<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size);
  ColliderFields<Collider>(TypeRegistry::RegisterComponent<SphereCollider>("SphereCollider"))
      .Field("radius", &SphereCollider::radius);
  ColliderFields<Collider>(TypeRegistry::RegisterComponent<CapsuleCollider>("CapsuleCollider"))
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);

  JointFields<Joint>(TypeRegistry::RegisterComponent<SpringJoint>("SpringJoint"))
      .Field("spring", &SpringJoint::spring)
      .Field("damper", &SpringJoint::damper)
      .Field("minDistance", &SpringJoint::minDistance)
      .Field("maxDistance", &SpringJoint::maxDistance);
  JointFields<Joint>(TypeRegistry::RegisterComponent<CharacterJoint>("CharacterJoint"))
      .Field("axis", &CharacterJoint::axis)
      .Field("swingAxis", &CharacterJoint::swingAxis)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
      .Field("swing1Limit", &CharacterJoint::swing1Limit)
      .Field("swing2Limit", &CharacterJoint::swing2Limit);
  // A fixed joint has no fields beyond the shared ones.
  JointFields<Joint>(TypeRegistry::RegisterComponent<FixedJoint>("FixedJoint"));
}

}  // namespace bf
