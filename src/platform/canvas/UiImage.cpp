/*
 * Draws an image by choosing one of three shapes for its rectangle: a fan for filled images, up to
 * nine quads for sliced ones, or a single quad. Populate first fits the rectangle to the sprite's
 * aspect if asked, then works in the element's y-up frame and hands geometry to the mesh builder.
 * FillPolygon needs no instance state, and it maps texture coordinates against the full rectangle,
 * so a partial fill reveals the picture rather than squeezing it.
 */
#include "platform/canvas/UiImage.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/UiMeshBuilder.h"

namespace bf {

namespace {

// A zero-sized side uses fraction 0 to avoid dividing by zero.
Vec2 UvAt(const UiRect& r, const Vec4& uv, Vec2 p) {
  float fx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
  float fy = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
  // v0 is the top edge.
  return {Lerp(uv.x, uv.z, fx), Lerp(uv.w, uv.y, fy)};
}

// Where the ray from c at angle a (radians, counter-clockwise from +x) leaves the rectangle.
Vec2 RayExit(const UiRect& r, Vec2 c, float a) {
  // Takes the shortest distance to the edges the ray heads towards. Directions almost parallel to
  // an axis skip that axis, since dividing by a near-zero component would be useless; if no valid
  // distance is left, the result is c itself.
  Vec2 d{std::cos(a), std::sin(a)};
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  if (t > 1e29f || t < 0) t = 0;
  return c + d * t;
}

}  // namespace

void UiImage::FillPolygon(const UiRect& r, const Vec4& uv, FillMethod method, int origin, float amount,
                          bool clockwise, std::vector<Vec2>& pts, std::vector<Vec2>& uvs) {
  pts.clear();
  uvs.clear();
  amount = Clamp01(amount);
  if (amount <= 0.0f || r.width <= 0 || r.height <= 0) return;
  // Wraps into 0..3, negatives included, so the table lookups below stay in range: -1 becomes 3.
  origin = ((origin % 4) + 4) % 4;
  if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
    UiRect f = r;
    if (method == FillMethod::Horizontal) {
      f.width = r.width * amount;
      if (origin == 1) f.x = r.x + r.width - f.width;
    } else {
      f.height = r.height * amount;
      if (origin == 1) f.y = r.y + r.height - f.height;
    }
    // The order runs around the rectangle, so the points form a convex fan from the first corner.
    Vec2 corners[4] = {f.Min(), {f.x, f.y + f.height}, f.Max(), {f.x + f.width, f.y}};
    for (Vec2 p : corners) {
      pts.push_back(p);
      uvs.push_back(UvAt(r, uv, p));
    }
    return;
  }

  // Radial: a sector around a centre, swept from a start angle (degrees, counter-clockwise
  // from +x in the y-up frame). Clockwise on screen is a falling angle.
  Vec2 c;
  float start, span;
  float dir = clockwise ? -1.0f : 1.0f;
  if (method == FillMethod::Radial360) {
    static const float edgeAngle[4] = {270, 0, 90, 180};  // bottom, right, top, left
    c = r.Center();
    span = 360.0f * amount;
    start = edgeAngle[origin];
  } else {
    // The quarter (or half) opens at angle lo and closes at lo + full; clockwise starts at
    // the closing edge.
    static const float lo[4] = {0, 270, 180, 90};
    static const Vec2 corner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const Vec2 edge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    float full = method == FillMethod::Radial90 ? 90.0f : 180.0f;
    c = r.Min() + (method == FillMethod::Radial90 ? corner[origin] : edge[origin]) * r.Size();
    span = full * amount;
    // Either direction covers the same opening from opposite ends. Radial90 at origin 0, clockwise
    // and half full, starts at 90 degrees and sweeps down to 45.
    start = clockwise ? lo[origin] + full : lo[origin];
  }
  float a0 = start * kDeg2Rad, sweep = span * kDeg2Rad;

  pts.push_back(c);
  pts.push_back(RayExit(r, c, a0));
  // Rectangle corners passed by the sweep, in sweep order.
  Vec2 rc[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
  std::vector<std::pair<float, Vec2>> passed;
  for (Vec2 p : rc) {
    Vec2 d = p - c;
    // For Radial90 the centre is itself a corner and has no direction.
    if (glm::length(d) < 1e-5f) continue;
    float a = std::atan2(d.y, d.x);
    // Distance travelled along the sweep, whichever way it turns, brought into one full turn.
    // Clockwise from 90 degrees, a corner at 45 gives 45 and one at -45 gives 135.
    float rel = (a - a0) * dir;
    rel = std::fmod(rel, 2.0f * kPi);
    if (rel < 0) rel += 2.0f * kPi;
    // Corners at either end are left out because RayExit already supplies those points.
    if (rel > 1e-5f && rel < sweep - 1e-5f) passed.emplace_back(rel, p);
  }
  std::sort(passed.begin(), passed.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (auto& [rel, p] : passed) pts.push_back(p);
  pts.push_back(RayExit(r, c, a0 + dir * sweep));
  for (Vec2 p : pts) uvs.push_back(UvAt(r, uv, p));
}

// Shrinks one side and centres the result: a square sprite in a 200x100 rectangle becomes 100x100,
// moved right by 50.
UiRect UiImage::DrawRect(const UiRect& r) const {
  if (!preserveAspect || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0 || r.width <= 0 || r.height <= 0)
    return r;
  float aspect = sprite->size.x / sprite->size.y;
  UiRect out = r;
  if (r.width / r.height > aspect) {
    out.width = r.height * aspect;
    out.x = r.x + (r.width - out.width) * 0.5f;
  } else {
    out.height = r.width / aspect;
    out.y = r.y + (r.height - out.height) * 0.5f;
  }
  return out;
}

void UiImage::Populate(UiMeshBuilder& mesh, const ElementSpace& space) {
  Color c = DrawColor();
  std::shared_ptr<Image> img = sprite ? sprite->image : nullptr;
  Vec4 uv = sprite ? sprite->uv : Vec4(0, 0, 1, 1);
  UiRect r = DrawRect(space.rect);
  if (r.width <= 0 || r.height <= 0) return;

  if (imageType == ImageType::Filled) {
    std::vector<Vec2> pts, uvs;
    FillPolygon(r, uv, fillMethod, fillOrigin, fillAmount, fillClockwise, pts, uvs);
    if (!pts.empty()) mesh.Fan(pts.data(), uvs.data(), static_cast<int>(pts.size()), c, img);
    return;
  }
  // Without borders or a usable sprite size, a sliced image falls through to the plain quad.
  if (imageType == ImageType::Sliced && sprite && sprite->border != Vec4(0.0f) && sprite->size.x > 0 && sprite->size.y > 0) {
    // Borders (left, bottom, right, top) in sprite pixels = canvas units, shrunk to fit.
    Vec4 b = sprite->border;
    // Borders of 20 + 20 in a width of 30 scale by 0.75 to 15 each. Each axis shrinks on its own,
    // and the texture cuts below stay unscaled, so the whole border is still shown.
    float sx = std::min(1.0f, r.width / std::max(1e-3f, b.x + b.z));
    float sy = std::min(1.0f, r.height / std::max(1e-3f, b.y + b.w));
    float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
    float du = uv.z - uv.x, dv = uv.w - uv.y;
    float us[4] = {uv.x, uv.x + du * b.x / sprite->size.x, uv.z - du * b.z / sprite->size.x, uv.z};
    // v runs downwards: bottom row is v1.
    float vs[4] = {uv.w, uv.w - dv * b.y / sprite->size.y, uv.y + dv * b.w / sprite->size.y, uv.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Shrunken or zero borders leave cells without area.
        if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
        mesh.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, Vec4(us[i], vs[j + 1], us[i + 1], vs[j]), c, img);
      }
    return;
  }
  mesh.Quad(r.Min(), r.Max(), uv, c, img);
}

}  // namespace bf
