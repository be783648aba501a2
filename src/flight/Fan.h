#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {
class SceneObject;
}

// A wind zone (a trigger tagged "Fan"): balloons inside add `direction` to their target.
class Fan : public bf::Component {
 public:
  float strenght = 3.0f;
  bf::Vec3 direction{0.0f};
  bf::Ref<bf::SceneObject> directionOjb;

 protected:
  void Awake() override;
};
