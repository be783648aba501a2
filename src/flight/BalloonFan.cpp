#include "flight/BalloonFan.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kInner = 5;             // balloons on the inner arc
constexpr float kInnerStep = 30.0f;   // degrees between two of them
constexpr float kOuterStep = 19.0f;   // on the outer arc (seven of them)
constexpr float kInnerRadius = 1.9f;  // plus 0.1 a balloon: a single one floats as on its root
constexpr float kOuterWidth = 3.2f;   // the outer arc's half width and height
constexpr float kOuterHeight = 3.0f;
constexpr float kBelowRoots = 0.4f;   // the centre under the roots' point
constexpr float kOverHips = 0.6f;     // and at least this far over the hips (the head's height)
constexpr float kRadians = 3.14159265f / 180.0f;
}  // namespace

bf::Vec3 BalloonFanCentre(const bf::Vec3& root, const bf::Vec3& hips) {
  return bf::Vec3(hips.x, std::max(root.y - kBelowRoots, hips.y + kOverHips), root.z);
}

bf::Vec3 BalloonFanPlace(int index, int count) {
  if (count <= 0 || index < 0 || index >= count) return bf::Vec3(0.0f);
  const int inner = std::min(count, kInner);
  const bool outer = index >= inner;
  const int k = outer ? count - inner : inner;
  const int j = outer ? index - inner : index;
  const float angle =
      (static_cast<float>(j) - 0.5f * static_cast<float>(k - 1)) * (outer ? kOuterStep : kInnerStep) * kRadians;
  const float rx = outer ? kOuterWidth : kInnerRadius + 0.1f * static_cast<float>(inner);
  const float ry = outer ? kOuterHeight : rx;
  return bf::Vec3(rx * std::sin(angle), ry * std::cos(angle), 0.0f);
}
