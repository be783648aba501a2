#include "flight/ReviveSpot.h"

#include <algorithm>
#include <array>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace ReviveSpot {

namespace {

// What can touch the figure lies near its plane, z = 0.
constexpr float kPlaneDepth = 2.0f;
// The figure and its balloons around the hips: limbs to the sides and below, balloons above.
constexpr float kHalfWidth = 1.5f;
constexpr float kBelow = 2.5f;
constexpr float kAbove = 5.0f;
// Room wanted ahead and how far forward a spot with that room is looked for: about three seconds
// of flight close by first, then less room where hazards stand close together; the figure is not
// carried far past hazards it has not met.
struct Want {
  float ahead, reach;
};
constexpr std::array<Want, 3> kWants = {{{13.0f, 20.0f}, {6.0f, 30.0f}, {0.0f, 60.0f}}};
constexpr float kStep = 0.5f;

bool Tagged(const bf::SceneObject* o) {
  for (; o; o = o->Parent())
    if (o->CompareTag("Killzone")) return true;
  return false;
}

void Bounds(const bf::Collider& c, bf::Vec3& lo, bf::Vec3& hi) {
  const bf::ColliderShape s = c.Shape();
  bf::Vec3 half;
  switch (s.kind) {
    case bf::ColliderShape::Box: half = s.size * 0.5f; break;
    case bf::ColliderShape::Sphere: half = bf::Vec3(s.radius); break;
    case bf::ColliderShape::Capsule:
    default:
      half = bf::Vec3(s.radius);
      half[s.direction] = std::max(s.radius, s.height * 0.5f);
      break;
  }
  const bf::Mat4& m = c.GetTransform().LocalToWorld();
  lo = bf::Vec3(1e30f);
  hi = bf::Vec3(-1e30f);
  for (int i = 0; i < 8; ++i) {
    bf::Vec3 corner = c.center + bf::Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    bf::Vec3 w = bf::Vec3(m * bf::Vec4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
}

bool Clear(const std::vector<KillBox>& boxes, float x0, float x1, float y0, float y1) {
  for (const KillBox& b : boxes)
    if (b.x0 < x1 && x0 < b.x1 && b.y0 < y1 && y0 < b.y1) return false;
  return true;
}

}  // namespace

std::vector<KillBox> KillBoxesOf(bf::SceneObject* root) {
  std::vector<KillBox> out;
  if (!root) return out;
  for (bf::Collider* c : root->GetComponentsInChildren<bf::Collider>()) {
    if (c->isTrigger || !c->Enabled() || !Tagged(c->Owner())) continue;
    bf::Vec3 lo, hi;
    Bounds(*c, lo, hi);
    if (lo.z >= kPlaneDepth || hi.z <= -kPlaneDepth) continue;
    out.push_back(KillBox{lo.x, hi.x, lo.y, hi.y});
  }
  return out;
}

bf::Vec3 SafePoint(const bf::Vec3& fell, const std::vector<KillBox>& boxes, float cruiseHips) {
  const float y0 = cruiseHips - kBelow, y1 = cruiseHips + kAbove;
  for (const Want& w : kWants)
    for (float dx = 0.0f; dx <= w.reach; dx += kStep) {
      const float x = fell.x + dx;
      if (Clear(boxes, x - kHalfWidth, x + kHalfWidth + w.ahead, y0, y1)) return bf::Vec3(x, cruiseHips, fell.z);
    }
  // Nothing clear within reach: at least off the ground and out of what lies below.
  return bf::Vec3(fell.x, cruiseHips, fell.z);
}

}  // namespace ReviveSpot
