/*
 * Turns a camera's transform, lens fields and pixel size into matrices, and maps points between
 * screen and world. Nothing derived is cached, so field changes show on the next call. Picking
 * builds up in layers: a pixel becomes a world point, then a ray, then a plane hit. The pixel
 * conversions repeat the projection's maths by hand, so a change to lens shift or aspect must be
 * made in both.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace bf {

Camera* Camera::Main() {
  World* w = World::HasCurrent() ? &World::Current() : nullptr;
  Camera* first = nullptr;
  // The tag wins and the lower instance id breaks ties, so the result doesn't depend on list
  // order.
  auto better = [](Camera* a, Camera* b) {
    bool ta = a->Owner()->CompareTag("MainCamera"), tb = b->Owner()->CompareTag("MainCamera");
    if (ta != tb) return ta;
    return a->InstanceId() < b->InstanceId();
  };
  for (Camera* c : EnabledList<Camera>::Items()) {
    if (c->slot_.world != w || !c->IsActiveAndEnabled()) continue;
    if (!first || better(c, first)) first = c;
  }
  return first;
}

void Camera::SetPixelSize(int width, int height) {
  pixelWidth_ = width;
  pixelHeight_ = height;
}
// Each axis falls back on its own when its override is zero or negative.
int Camera::PixelWidth() const { return pixelWidth_ > 0 ? pixelWidth_ : Screen::Width(); }
int Camera::PixelHeight() const { return pixelHeight_ > 0 ? pixelHeight_ : Screen::Height(); }
float Camera::Aspect() const {
  int h = PixelHeight();
  return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Scale is left out, so a scaled parent can't stretch the view.
  Mat4 camToWorld = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  // GL looks down -z; our cameras look down +z, so the view flips z.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
  Mat4 p = glm::perspective(fieldOfView * kDeg2Rad, Aspect(), nearClipPlane, farClipPlane);
  // Normalised device coordinates move by -2 x shift; clip w is the view's -z.
  p[2][0] += 2.0f * lensShift.x;
  p[2][1] += 2.0f * lensShift.y;
  return p;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // At width 800, x = 600 gives nx = 0.5; a shift of 0.25 makes it 1.0, the unshifted right edge.
  float nx = 2.0f * screen.x / PixelWidth() - 1.0f + 2.0f * lensShift.x;
  float ny = 1.0f - 2.0f * screen.y / PixelHeight() + 2.0f * lensShift.y;
  Vec3 local(nx * tanHalf * Aspect() * screen.z, ny * tanHalf * screen.z, screen.z);
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Transform& t = GetTransform();
  Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // A point level with the eye has no projection, so callers must check z before using the pixel.
  if (std::fabs(local.z) < 1e-12f) return Vec3(0, 0, local.z);
  float nx = local.x / (local.z * tanHalf * Aspect()) - 2.0f * lensShift.x;
  float ny = local.y / (local.z * tanHalf) - 2.0f * lensShift.y;
  return Vec3((nx + 1.0f) * 0.5f * PixelWidth(), (1.0f - ny) * 0.5f * PixelHeight(), local.z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  // The direction comes from the eye to this point, so nearClipPlane must not be zero.
  Vec3 nearPoint = ScreenToWorldPoint(Vec3(screen, nearClipPlane));
  Vec3 eye = GetTransform().Position();
  return Ray{nearPoint, glm::normalize(nearPoint - eye)};
}

bool Camera::ScreenPointToPlane(const Vec2& screen, const Vec3& planePoint, const Vec3& planeNormal, Vec3& hit) const {
  Ray r = ScreenPointToRay(screen);
  float denom = glm::dot(r.direction, planeNormal);
  if (std::fabs(denom) < 1e-8f) return false;
  float d = glm::dot(planePoint - r.origin, planeNormal) / denom;
  // Distance counts from the near plane, so a plane between it and the eye also misses; hit stays
  // untouched.
  if (d < 0) return false;
  hit = r.GetPoint(d);
  return true;
}

Vec3 Camera::ScreenToWorldPointOnZPlane(const Vec2& screen, float planeZ) const {
  Vec3 hit(0);
  if (!ScreenPointToPlane(screen, Vec3(0, 0, planeZ), Vec3(0, 0, 1), hit)) {
    // Looking along the plane: fall back to the point at the plane's distance.
    hit = ScreenToWorldPoint(Vec3(screen, std::fabs(planeZ - GetTransform().Position().z)));
    // The fallback point lies at that depth along the camera's forward axis, which needn't land on
    // planeZ.
    hit.z = planeZ;
  }
  return hit;
}

Vec2 Camera::ScreenToViewportPoint(const Vec2& screen) const {
  return Vec2(screen.x / PixelWidth(), screen.y / PixelHeight());
}

void Camera::OnEnable() { EnabledList<Camera>::Add(this, slot_, &Owner()->GetWorld()); }
void Camera::OnDisable() { EnabledList<Camera>::Remove(slot_); }
// Covers destruction without a prior OnDisable, which would leave a dangling pointer in the list.
Camera::~Camera() { EnabledList<Camera>::Remove(slot_); }

}  // namespace bf
