#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {
class Camera;
class SceneObject;
}  // namespace bf
class FlightCamera;

// Beside FlightCamera on the main camera: keeps the figure in the picture and clear of the HUD.
// The flight is framed close, so that the figure reads well, and the camera's height band
// cannot follow the figure down (at the start on the ground, in a fall, landing on the distance
// tiles) nor far up. So whenever the figure, from topMargin above its hips to bottomMargin below
// them, would leave the free part of the screen, the lens shifts (the camera neither moves nor
// turns) until the figure is inside again; the view widens only where it cannot fit. The free
// part is the screen less the banner strip at its bottom and less the panels shown across the
// figure's column: the visible images under `panels` (when unset, the screen manager's HUD).
// Sideways the lens shifts only as far as a jolt would take a limb past the screen's side.
class FlightCameraZoom : public bf::Component {
 public:
  float baseFieldOfView = 0.0f;  // 0: the camera's own field of view when created
  float maxFieldOfView = 64.0f;
  float bottomMargin = 3.5f;  // units under the hips kept in view: the ground a low figure meets
  float topMargin = 1.5f;     // units over the hips kept in view: the head
  float halfWidth = 1.2f;     // the figure's column, units either side of the hips
  float limbReach = 0.6f;     // units past each body's centre kept inside the screen's sides
  float bannerRoom = 0.08f;   // fraction of the screen's height kept free for the banner strip
  float edgeGap = 0.015f;     // kept to the screen's edges and to the panels, same fraction
  float zoomSmooth = 3.0f;    // approach rate per second
  float maxShiftRate = 3.0f;  // screen heights per second the lens moves to keep up with a fall
  bf::Ref<bf::SceneObject> panels;

  struct Framing {
    float fieldOfView = 0.0f;
    float shift = 0.0f;   // the camera's vertical lens shift
    float top = 0.0f;     // the free band the figure is kept in, fractions of the screen's
    float bottom = 1.0f;  // height from the top
  };
  // The framing that holds the figure in the free part of the screen now (before smoothing):
  // the base view when it fits there, else the smallest shift, else the narrowest wider view.
  Framing Goal() const;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  // The free bands of the screen across the figure's column, top to bottom.
  int FreeBands(const bf::Vec3& hips, float (*bands)[2], int max) const;
  bf::Camera* camera_ = nullptr;
  FlightCamera* follow_ = nullptr;
  bf::Ref<bf::SceneObject> framed_;
};
