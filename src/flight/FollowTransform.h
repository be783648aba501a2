#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {
class SceneObject;
}

// Keeps its object next to another one (rival name labels, the tutorial hint).
class FollowTransform : public bf::Component {
 public:
  bf::Ref<bf::SceneObject> transformToFollow;
  bf::Vec3 offset{0.0f};
  bool FollowXOnly = false;
  float yPos = 9.0f;

 protected:
  void Update() override;
};
