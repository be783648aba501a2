#pragma once
#include <memory>

#include "platform/canvas/DrawList.h"
#include "platform/canvas/ElementSpace.h"

namespace bf {

// Appends an element's geometry to a DrawList2D: positions in the element's frame (canvas units,
// y up) go through its space to pixels; alpha is the canvas groups' alpha. Consecutive triangles
// with the same image share a batch.
class UiMeshBuilder {
 public:
  explicit UiMeshBuilder(DrawList2D& list) : list_(list) {}

  void SetSpace(const ElementSpace& space, float groupAlpha) {
    space_ = space;
    alpha_ = groupAlpha;
  }
  const ElementSpace& Space() const { return space_; }

  // Axis-aligned quad from lo to hi (local), uv = (u0, v0, u1, v1) with v0 at the top (hi.y).
  void Quad(Vec2 lo, Vec2 hi, Vec4 uv, Color c, const std::shared_ptr<Image>& image, bool coverage = false);
  // Triangle fan around points[0]; uvs per point.
  void Fan(const Vec2* points, const Vec2* uvs, int count, Color c, const std::shared_ptr<Image>& image,
           bool coverage = false);

  DrawList2D& List() { return list_; }

 private:
  uint32_t Vertex(Vec2 local, Vec2 uv, Color c);
  void Batch(const std::shared_ptr<Image>& image, bool coverage, uint32_t indexCount);

  DrawList2D& list_;
  ElementSpace space_;
  float alpha_ = 1.0f;
};

}  // namespace bf
