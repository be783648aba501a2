/*
 * A box collider whose Shape() copies the current size into a fresh ColliderShape.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace bf {

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};
  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Box;
    s.size = size;
    return s;
  }
};

}  // namespace bf
