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

  // A new target (the figure built for a level or a retry) is taken up at once, in the frame it
  // is set: gliding there from where the last figure was would leave it out of the picture for
  // the first second of play. True when the camera jumped.
  bool TakeUpNewTarget();
  // True once after the camera jumped (a new target, or its target teleported far away).
  bool TakeJump() {
    const bool j = jumped_;
    jumped_ = false;
    return j;
  }
  float jumpDistance = 8.0f;  // a target this far from the camera's goal is jumped to, not glided to

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  // Moves toward the target's goal by the fraction k, within the section's height band.
  void Follow(bf::SceneObject& target, float k);
  bf::Ref<bf::SceneObject> followed_;
  bool jumped_ = false;
};
