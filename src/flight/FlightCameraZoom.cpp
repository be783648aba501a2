/*
 * Each frame LateUpdate moves the camera's field of view part of the way to the angle that
 * GoalFieldOfView derives from the target FlightCamera follows, or to the base angle when there is
 * no target.
 */
#include "flight/FlightCameraZoom.h"

#include <algorithm>
#include <cmath>

#include "flight/FlightCamera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

void FlightCameraZoom::Awake() {
  camera_ = Owner()->GetComponent<bf::Camera>();
  follow_ = Owner()->GetComponent<FlightCamera>();
  if (camera_ && baseFieldOfView <= 0.0f) baseFieldOfView = camera_->fieldOfView;
}

float FlightCameraZoom::GoalFieldOfView() const {
  bf::SceneObject* target = follow_ ? follow_->lookAtTransform.Get() : nullptr;
  if (!camera_ || !target) return baseFieldOfView;
  // The low point in the camera's own frame, so that a camera tilted up or down frames it too.
  const bf::Transform& self = GetTransform();
  const bf::Vec3 low = target->GetTransform().Position() - bf::Vec3(0.0f, bottomMargin, 0.0f);
  const bf::Vec3 rel = glm::inverse(self.Rotation()) * (low - self.Position());
  // A point beside or behind the camera has no usable angle, and a depth of zero would break the
  // division below.
  if (rel.z <= 0.1f) return baseFieldOfView;
  // Twice the angle below the view axis, in degrees: 5 down at 10 ahead gives about 53. A point
  // above the axis gives a negative value, which the clamp raises to the base.
  const float needed = 2.0f * std::atan(-rel.y / rel.z) * 180.0f / 3.14159265f;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  return std::clamp(needed, baseFieldOfView, std::max(baseFieldOfView, maxFieldOfView));
}

void FlightCameraZoom::LateUpdate() {
  if (!camera_) return;
  const float k = std::clamp(zoomSmooth * bf::Time::DeltaTime(), 0.0f, 1.0f);
  camera_->fieldOfView += (GoalFieldOfView() - camera_->fieldOfView) * k;
}
