#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderRegistry.h"

namespace bf {

// Perspective camera looking along its transform's forward (+z), x to the right of the screen
// and y up. Screen points are in pixels of the drawable area with the origin at the top-left
// corner and y growing downward (the pointer's and the interface's convention); the size is
// Screen::Width() x Screen::Height() unless SetPixelSize overrides it.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Off-centre view, as a shift lens: moves the picture's window by this fraction of its width
  // (x, to the right) and height (y, up) without turning or moving the camera. Vertical lines
  // stay vertical, and the flight plane is seen as if the camera had moved.
  Vec2 lensShift{0.0f, 0.0f};
  // Background: a vertical gradient from skyTopColor (top of the screen) to skyBottomColor.
  Color skyTopColor{0.36f, 0.62f, 0.95f, 1.0f};
  Color skyBottomColor{0.80f, 0.91f, 1.0f, 1.0f};

  // The camera tagged "MainCamera", else the first enabled camera; nullptr when there is none.
  static Camera* Main();

  // Overrides the screen size (for an off-screen view); 0 uses the Screen's size.
  void SetPixelSize(int width, int height);
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // screen.z is the distance in front of the camera along its forward axis.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // x, y in pixels; z the distance along the forward axis (negative: behind the camera).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(const Vec2& screen) const;
  // Where the ray through the screen point meets the plane; false when it runs parallel to the
  // plane or the plane lies behind the camera.
  bool ScreenPointToPlane(const Vec2& screen, const Vec3& planePoint, const Vec3& planeNormal, Vec3& hit) const;
  // The point at depth z on the plane z = planeZ of the world (the flight's side view).
  Vec3 ScreenToWorldPointOnZPlane(const Vec2& screen, float planeZ) const;
  // Normalised viewport coordinates (0..1 from the top-left) of a screen point.
  Vec2 ScreenToViewportPoint(const Vec2& screen) const;

  RegistrySlot& RegistrySlotRef() { return slot_; }
  ~Camera() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RegistrySlot slot_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
};

}  // namespace bf
