/*
 * Describes a sphere by its radius alone, building a new shape on each call.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace bf {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Sphere;
    s.radius = radius;
    return s;
  }
};

}  // namespace bf
