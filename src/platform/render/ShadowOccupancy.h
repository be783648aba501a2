#pragma once
// Where a shadow map can hold a caster, and how near the light: a coarse grid over the map kept
// with it, so the world batch can draw receivers no caster can reach without the lookup.
// Internal to this folder; plain math, no GL.
#include <algorithm>
#include <vector>

#include "platform/core/Math.h"

namespace bf::render_detail {

class ShadowOccupancy {
 public:
  static constexpr int kCells = 64;  // per side, over the map's whole box

  // No casters: nothing can be shadowed.
  void Clear();
  // The box localMin..localMax under `lightModel` (the light's view-projection times the
  // model), as lo..hi in the light's clip space.
  static void LightBox(const Mat4& lightModel, const Vec3& localMin, const Vec3& localMax, Vec3& lo, Vec3& hi);
  // A caster's local bounds under `model`, as the map seen through lightViewProj draws it; once
  // per caster, `owner` naming it.
  void AddBox(const Mat4& lightViewProj, const Mat4& model, const Vec3& localMin, const Vec3& localMax,
              const void* owner);
  // Whether a lookup anywhere in the rect lo..hi (the light's clip space, x and y) with a
  // reference depth below maxZ could find a caster nearer the light, leaving out `self` (a
  // convex caster cannot shade its own lit side). Lookups off the map find its blank edge.
  // Asked for every triangle of the world batch, so kept here to inline.
  bool MayShadow(const Vec2& lo, const Vec2& hi, float maxZ, const void* self = nullptr) const {
    if (empty_) return false;
    int x0, y0, x1, y1;
    if (!CellRange(lo, hi, x0, y0, x1, y1)) return false;
    for (int y = y0; y <= y1; ++y) {
      const Cell* row = &cells_[static_cast<size_t>(y) * kCells];
      for (int x = x0; x <= x1; ++x)
        if ((self && row[x].owner == self ? row[x].others : row[x].nearest) < maxZ) return true;
    }
    return false;
  }

 private:
  // Cells covering lo..hi, clamped to the map; false when the rect misses it (or is NaN).
  static bool CellRange(const Vec2& lo, const Vec2& hi, int& x0, int& y0, int& x1, int& y1) {
    if (!(hi.x >= -1 && hi.y >= -1 && lo.x <= 1 && lo.y <= 1)) return false;
    // Clamped first, the truncation is a floor.
    auto cell = [](float v) {
      return static_cast<int>(std::min(std::max((v + 1.0f) * (0.5f * kCells), 0.0f), kCells - 0.5f));
    };
    x0 = cell(lo.x), y0 = cell(lo.y), x1 = cell(hi.x), y1 = cell(hi.y);
    return true;
  }

  // Per cell: the nearest caster's depth (+inf where none) and which caster, and the nearest
  // depth of every other caster.
  struct Cell {
    float nearest;
    float others;
    const void* owner;
  };
  std::vector<Cell> cells_;
  bool empty_ = true;
};

}  // namespace bf::render_detail
