#pragma once
#include "platform/core/Component.h"

namespace bf {
class Camera;
}
class FlightCamera;

// Beside FlightCamera on the main camera. The flight is framed close, so that the figure reads
// well; the camera's height band cannot follow the figure down, so whenever the figure sinks
// low (at the start on the ground, in a fall, landing on the distance tiles) the view widens
// until the figure and bottomMargin units below its hips are in view again, and narrows back
// once it climbs.
class FlightCameraZoom : public bf::Component {
 public:
  float baseFieldOfView = 0.0f;  // 0: the camera's own field of view when created
  float maxFieldOfView = 64.0f;
  float bottomMargin = 3.5f;
  float zoomSmooth = 3.0f;  // approach rate per second

  // The field of view that frames the figure now (before smoothing).
  float GoalFieldOfView() const;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  bf::Camera* camera_ = nullptr;
  FlightCamera* follow_ = nullptr;
};
