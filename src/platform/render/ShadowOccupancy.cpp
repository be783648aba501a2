/*
 * Fills the coarse grid that MayShadow reads. DrawShadows clears it and adds each caster's box,
 * projected into the light's clip space and marked on the cells it covers. A box marks its whole
 * rectangle at its nearest depth, so the grid may overstate shadows.
 */
#include "platform/render/ShadowOccupancy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bf::render_detail {

void ShadowOccupancy::Clear() {
  const float none = std::numeric_limits<float>::infinity();
  cells_.assign(static_cast<size_t>(kCells) * kCells, Cell{none, none, nullptr});
  empty_ = true;
}

void ShadowOccupancy::LightBox(const Mat4& lightModel, const Vec3& localMin, const Vec3& localMax, Vec3& lo,
                                Vec3& hi) {
  lo = Vec3(std::numeric_limits<float>::infinity());
  hi = -lo;
  for (int c = 0; c < 8; ++c) {
    Vec3 corner((c & 1) ? localMax.x : localMin.x, (c & 2) ? localMax.y : localMin.y,
                (c & 4) ? localMax.z : localMin.z);
    Vec3 p(lightModel * Vec4(corner, 1.0f));  // the light's projection is orthographic: w stays 1
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

void ShadowOccupancy::AddBox(const Mat4& lightViewProj, const Mat4& model, const Vec3& localMin,
                             const Vec3& localMax, const void* owner) {
  // A new grid has no cells until Clear runs, and the indexing below needs them.
  if (cells_.empty()) Clear();
  Vec3 lo, hi;
  LightBox(lightViewProj * model, localMin, localMax, lo, hi);
  int x0, y0, x1, y1;
  if (!CellRange(Vec2(lo), Vec2(hi), x0, y0, x1, y1)) return;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Cell& c = cells_[static_cast<size_t>(y) * kCells + x];
      // Depths 0.5, 0.2 and 0.3 added in turn leave nearest 0.2, its owner, and others 0.3.
      if (lo.z < c.nearest) {
        c.others = c.nearest;  // each caster comes once: the one it displaces is another
        c.nearest = lo.z;
        c.owner = owner;
      } else {
        c.others = std::min(c.others, lo.z);
      }
    }
  empty_ = false;
}

}  // namespace bf::render_detail
