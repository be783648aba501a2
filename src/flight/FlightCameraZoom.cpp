#include "flight/FlightCameraZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "flight/FlightCamera.h"
#include "platform/canvas/ShownPanels.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "ui/Uimanager.h"

using bf::Vec3;

namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;

float HalfTan(float fieldOfView) { return std::tan(0.5f * fieldOfView / kDegrees); }

// The tangents of the figure's top and low points above the camera's axis (camera frame), so that
// a tilted camera frames them too. False when they are not in front of the camera.
bool Tangents(const bf::Transform& cam, const Vec3& hips, float topMargin, float bottomMargin, float& top,
              float& low) {
  const bf::Quat inv = glm::inverse(cam.Rotation());
  const Vec3 h = inv * (hips + Vec3(0.0f, topMargin, 0.0f) - cam.Position());
  const Vec3 l = inv * (hips - Vec3(0.0f, bottomMargin, 0.0f) - cam.Position());
  if (h.z <= 0.1f || l.z <= 0.1f) return false;
  top = h.y / h.z;
  low = l.y / l.z;
  return true;
}

// The shifts that put a point of tangent t at screen fraction u from the top, with the view's
// half-height tangent T: u = 0.5 - 0.5 (t / T - 2 shift).
float ShiftPutting(float t, float u, float halfTan) { return 0.5f * (t / halfTan - 1.0f + 2.0f * u); }

}  // namespace

void FlightCameraZoom::Awake() {
  camera_ = Owner()->GetComponent<bf::Camera>();
  follow_ = Owner()->GetComponent<FlightCamera>();
  if (camera_ && baseFieldOfView <= 0.0f) baseFieldOfView = camera_->fieldOfView;
}

int FlightCameraZoom::FreeBands(const Vec3& hips, float (*bands)[2], int max) const {
  const float w = static_cast<float>(camera_->PixelWidth()), h = static_cast<float>(camera_->PixelHeight());
  const Vec3 left = camera_->WorldToScreenPoint(hips - Vec3(halfWidth, 0.0f, 0.0f));
  const Vec3 right = camera_->WorldToScreenPoint(hips + Vec3(halfWidth, 0.0f, 0.0f));
  const float x0 = std::min(left.x, right.x) / w, x1 = std::max(left.x, right.x) / w;

  std::vector<std::pair<float, float>> blocked{{1.0f - bannerRoom, 1.0f}};
  bf::SceneObject* root = panels.Get();
  if (!root && Uimanager::HasInstance()) root = Uimanager::Instance()->hud.Get();
  std::vector<bf::ShownPanel> shown;
  bf::ShownPanels(root, shown);
  for (const bf::ShownPanel& p : shown)
    if (p.rect.x / w < x1 && (p.rect.x + p.rect.width) / w > x0)
      blocked.emplace_back(p.rect.y / h, (p.rect.y + p.rect.height) / h);
  std::sort(blocked.begin(), blocked.end());

  int n = 0;
  float from = 0.0f;
  auto add = [&](float a, float b) {
    if (b - a > 0.0f && n < max) bands[n][0] = a, bands[n][1] = b, ++n;
  };
  for (const auto& [a, b] : blocked) {
    add(from + edgeGap, a - edgeGap);
    from = std::max(from, b);
  }
  add(from + edgeGap, 1.0f - edgeGap);
  return n;
}

FlightCameraZoom::Framing FlightCameraZoom::Goal() const {
  Framing g{baseFieldOfView, 0.0f, edgeGap, 1.0f - edgeGap};
  bf::SceneObject* target = follow_ ? follow_->lookAtTransform.Get() : nullptr;
  float top = 0.0f, low = 0.0f;
  if (!camera_ || !target) return g;
  const Vec3 hips = target->GetTransform().Position();
  if (!Tangents(GetTransform(), hips, topMargin, bottomMargin, top, low)) return g;

  constexpr int kMaxBands = 16;
  float bands[kMaxBands][2];
  const int n = FreeBands(hips, bands, kMaxBands);
  const float base = HalfTan(baseFieldOfView);
  // Of the bands the figure fits in as framed now, the one that needs the least change of shift;
  // inside it, the shift nearest to none.
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < n; ++i) {
    const float a = bands[i][0], b = bands[i][1];
    const float lo = ShiftPutting(top, a, base), hi = ShiftPutting(low, b, base);
    if (lo > hi) continue;
    const float s = std::clamp(0.0f, lo, hi);
    const float cost = std::fabs(s - camera_->lensShift.y);
    if (cost < best) best = cost, g = Framing{baseFieldOfView, s, a, b};
  }
  if (best < std::numeric_limits<float>::max() || n == 0) return g;

  // It fits nowhere at the base view: the tallest band, the view widened as far as it needs.
  int tallest = 0;
  for (int i = 1; i < n; ++i)
    if (bands[i][1] - bands[i][0] > bands[tallest][1] - bands[tallest][0]) tallest = i;
  const float a = bands[tallest][0], b = bands[tallest][1];
  const float widest = HalfTan(std::max(baseFieldOfView, maxFieldOfView));
  const float t = std::min((top - low) / (2.0f * (b - a)), widest);
  g.fieldOfView = 2.0f * std::atan(t) * kDegrees;
  g.shift = 0.5f * (ShiftPutting(top, a, t) + ShiftPutting(low, b, t));
  g.top = a;
  g.bottom = b;
  return g;
}

void FlightCameraZoom::LateUpdate() {
  if (!camera_) return;
  bf::SceneObject* target = follow_ ? follow_->lookAtTransform.Get() : nullptr;
  // A new figure (a level built, a retry) is framed at once, where the camera jumps to it.
  if (follow_) follow_->TakeUpNewTarget();
  const Framing g = Goal();
  const bool jump = target != framed_.Get() || (follow_ && follow_->TakeJump());
  framed_.Reset(target);
  if (jump) {
    camera_->fieldOfView = g.fieldOfView;
    camera_->lensShift.y = g.shift;
    return;
  }
  const float dt = bf::Time::DeltaTime();
  const float k = std::clamp(zoomSmooth * dt, 0.0f, 1.0f);
  float fov = camera_->fieldOfView + (g.fieldOfView - camera_->fieldOfView) * k;
  float shift = camera_->lensShift.y + (g.shift - camera_->lensShift.y) * k;

  // The easing must not let the figure out of its band: a fall outruns it.
  float top = 0.0f, low = 0.0f;
  if (target && Tangents(GetTransform(), target->GetTransform().Position(), topMargin, bottomMargin, top, low)) {
    float t = HalfTan(fov);
    const float need = (top - low) / (2.0f * std::max(g.bottom - g.top, 1e-3f));
    if (t < need) {
      t = std::min(need, HalfTan(std::max(baseFieldOfView, maxFieldOfView)));
      fov = 2.0f * std::atan(t) * kDegrees;
    }
    const float lo = ShiftPutting(top, g.top, t), hi = ShiftPutting(low, g.bottom, t);
    const float want = lo <= hi ? std::clamp(shift, lo, hi) : 0.5f * (lo + hi);
    const float step = maxShiftRate * dt;
    shift += std::clamp(want - shift, -step, step);
  }
  camera_->fieldOfView = fov;
  camera_->lensShift.y = shift;

  // Across, the camera follows the hips; a jolt (a bump, a wide swing) must not take a limb past
  // the screen's side either. The shift eases back once the figure is well inside.
  camera_->lensShift.x *= 1.0f - k;
  if (!target) return;
  const float w = static_cast<float>(camera_->PixelWidth());
  float left = 1.0f, right = 0.0f;
  for (const bf::Rigidbody* rb : target->GetComponentsInChildren<bf::Rigidbody>())
    for (const float dx : {-limbReach, limbReach}) {
      const Vec3 p = camera_->WorldToScreenPoint(rb->GetTransform().Position() + Vec3(dx, 0.0f, 0.0f));
      if (p.z <= 0.0f) continue;
      left = std::min(left, p.x / w);
      right = std::max(right, p.x / w);
    }
  if (left < edgeGap)
    camera_->lensShift.x -= edgeGap - left;
  else if (right > 1.0f - edgeGap)
    camera_->lensShift.x += right - (1.0f - edgeGap);
}
