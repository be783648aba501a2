#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {
class SceneObject;
}

// On the main camera: follows the figure every physics step, at a fixed depth and within the
// height band of the current level section.
class FlightCamera : public bf::Component {
 public:
  bf::Ref<bf::SceneObject> lookAtTransform;
  bf::Vec3 relCameraPos{0.0f};
  float movementSmooth = 15.0f;

 protected:
  void Awake() override;
  void FixedUpdate() override;
};
