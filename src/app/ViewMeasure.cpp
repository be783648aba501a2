/*
 * Measures the flight on the screen by projecting collider boxes through the main camera.
 * LocalCorners reduces each collider to eight corner points; the figure functions gather those of
 * the body parts under the hips, and BalloonScreenWidth gathers a balloon's in a WorldBox.
 * ViewAhead works from the hips' position alone. Nothing is kept between calls, and each function
 * reports a failed measurement by a negative number or false.
 */
#include "app/ViewMeasure.h"

#include <algorithm>
#include <array>
#include <limits>

#include "flight/BodyPart.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace bf::app {

namespace {

// The eight corners of a collider's local box (centre and half extents before the object's scale).
std::array<Vec3, 8> LocalCorners(const Collider& c) {
  const ColliderShape s = c.Shape();
  Vec3 half(0.5f * s.size);
  if (s.kind == ColliderShape::Sphere) half = Vec3(s.radius);
  if (s.kind == ColliderShape::Capsule) {
    half = Vec3(s.radius);
    // The half extent along the capsule's axis never drops below the radius: radius 0.5 with
    // height 0.6 gives 0.5, not 0.3.
    half[s.direction] = std::max(s.radius, 0.5f * s.height);
  }
  std::array<Vec3, 8> out;
  // The low three bits of i pick the sign on x, y and z, so i = 5 (binary 101) is the corner at
  // +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    out[i] = c.center + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
  return out;
}

// World-space bounds of colliders' boxes (a balloon body never turns).
struct WorldBox {
  // The bounds start inverted, so the first point added replaces both ends, and lo.x > hi.x holds
  // only while nothing has been added.
  Vec3 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
  bool Empty() const { return lo.x > hi.x; }
  void Add(const Collider& c) {
    const Transform& t = c.Owner()->GetTransform();
    for (const Vec3& p : LocalCorners(c)) {
      const Vec3 w = t.TransformPoint(p);
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  }
  // Screen distance between two points of the box's middle depth, so that the box's near corners
  // do not count perspective into the size.
  float ScreenSpan(const Camera& cam, const Vec3& a, const Vec3& b) const {
    const Vec3 sa = cam.WorldToScreenPoint(a), sb = cam.WorldToScreenPoint(b);
    // A depth of zero or less means the point is not in front of the camera, where its screen
    // position cannot be used for a distance.
    if (sa.z <= 0.0f || sb.z <= 0.0f) return -1.0f;
    return glm::length(Vec2(sa.x - sb.x, sa.y - sb.y));
  }
  float ScreenWidth(const Camera& cam) const {
    const Vec3 m = 0.5f * (lo + hi);
    return ScreenSpan(cam, Vec3(lo.x, m.y, m.z), Vec3(hi.x, m.y, m.z));
  }
};

}  // namespace

float FigureScreenHeight(const SceneObject* hips) {
  const Camera* cam = Camera::Main();
  if (!cam || !hips || cam->PixelHeight() <= 0) return -1.0f;
  // The bounds are taken in the hips' frame: the figure's height runs head to foot along its own
  // up axis, so a figure lying flat under its balloons is as tall as one hanging upright.
  const Transform& frame = hips->GetTransform();
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const BodyPart* part : hips->GetComponentsInChildren<BodyPart>())
    for (const Collider* c : part->Owner()->GetComponents<Collider>()) {
      if (c->isTrigger) continue;
      const Transform& t = c->Owner()->GetTransform();
      for (const Vec3& p : LocalCorners(*c)) {
        // Each corner goes from the collider's space to the world and then into the hips' frame,
        // so parts with different rotations share one set of axes.
        const Vec3 q = frame.InverseTransformPoint(t.TransformPoint(p));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
      }
    }
  // Still inverted bounds mean that no non-trigger collider was found.
  if (lo.x > hi.x) return -1.0f;
  const Vec3 mid = 0.5f * (lo + hi);
  // The two ends differ only in y of the hips' frame, so the projected distance follows the
  // figure's own up axis however it is turned on the screen.
  const Vec3 s0 = cam->WorldToScreenPoint(frame.TransformPoint(Vec3(mid.x, lo.y, mid.z)));
  const Vec3 s1 = cam->WorldToScreenPoint(frame.TransformPoint(Vec3(mid.x, hi.y, mid.z)));
  if (s0.z <= 0.0f || s1.z <= 0.0f) return -1.0f;
  // The pixel height was checked to be positive above. A span of 240 pixels on a 960-pixel screen
  // gives 0.25.
  return glm::length(Vec2(s1.x - s0.x, s1.y - s0.y)) / static_cast<float>(cam->PixelHeight());
}

bool FigureScreenRect(const SceneObject* hips, float rect[4]) {
  const Camera* cam = Camera::Main();
  if (!cam || !hips || cam->PixelWidth() <= 0 || cam->PixelHeight() <= 0) return false;
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const BodyPart* part : hips->GetComponentsInChildren<BodyPart>())
    for (const Collider* c : part->Owner()->GetComponents<Collider>()) {
      if (c->isTrigger) continue;
      const Transform& t = c->Owner()->GetTransform();
      for (const Vec3& p : LocalCorners(*c)) {
        const Vec3 s = cam->WorldToScreenPoint(t.TransformPoint(p));
        // One corner behind the camera rejects the whole rectangle, since its projection would
        // spoil the bounds. rect is written only on success.
        if (s.z <= 0.0f) return false;
        lo = glm::min(lo, Vec2(s.x, s.y));
        hi = glm::max(hi, Vec2(s.x, s.y));
      }
    }
  if (lo.x > hi.x) return false;
  const float w = static_cast<float>(cam->PixelWidth()), h = static_cast<float>(cam->PixelHeight());
  // On a 540-pixel-wide screen, bounds from x = 108 to 216 give a left edge of 0.2 and a width of
  // 0.2.
  rect[0] = lo.x / w;
  rect[1] = lo.y / h;
  rect[2] = (hi.x - lo.x) / w;
  rect[3] = (hi.y - lo.y) / h;
  return true;
}

float BalloonScreenWidth(const SceneObject* balloonBody) {
  const Camera* cam = Camera::Main();
  if (!cam || !balloonBody) return -1.0f;
  WorldBox box;
  // Trigger colliders count here, unlike in the figure measurements.
  for (const Collider* c : balloonBody->GetComponents<Collider>()) box.Add(*c);
  return box.Empty() ? -1.0f : box.ScreenWidth(*cam);
}

float ViewAhead(const SceneObject* hips) {
  const Camera* cam = Camera::Main();
  if (!cam || !hips) return -1.0f;
  const Vec3 at = hips->GetTransform().Position();
  const Vec3 s = cam->WorldToScreenPoint(at);
  if (s.z <= 0.0f) return -1.0f;
  // The right-edge point is taken on the plane at the hips' own z and at their screen height, so
  // the difference in x is a world distance at the figure's depth, not a pixel count.
  const Vec3 edge = cam->ScreenToWorldPointOnZPlane(Vec2(static_cast<float>(cam->PixelWidth()), s.y), at.z);
  return edge.x - at.x;
}

}  // namespace bf::app
