#include "flight/Fan.h"

#include "platform/core/SceneObject.h"

void Fan::Awake() {
  // Fixed once: moving the fan or its direction object later changes nothing.
  if (!directionOjb) return;
  bf::Vec3 d = GetTransform().Position() - directionOjb->GetTransform().Position();
  float len = glm::length(d);
  direction = len > 1e-6f ? d / len * strenght : bf::Vec3(0.0f);
}
