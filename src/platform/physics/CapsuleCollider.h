#pragma once
#include "platform/physics/Collider.h"

namespace bf {

// A capsule along one local axis; height runs from cap tip to cap tip.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 x, 1 y, 2 z
  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
  }
};

}  // namespace bf
