#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace bf {

class Collider;
class Rigidbody;
class SceneObject;

// One point of a contact, seen from the object that receives the event.
struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // points from the other collider towards this one
  float separation = 0.0f;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a contact event tells its receiver about the other side. Pointers are valid during the call.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or nullptr for a static collider
  SceneObject* gameObject = nullptr;  // the other collider's object
  Collider* thisCollider = nullptr;
  std::vector<ContactPoint> contacts;  // empty when the contact ends
  Vec3 relativeVelocity{0.0f};         // other body's velocity minus this one's, at the first point

  int ContactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace bf
