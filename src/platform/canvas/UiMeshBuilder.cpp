/*
 * Each shape appends its vertices, then its indices, and finally calls Batch, which relies on
 * those indices already being at the end of the list. Vertices are converted to screen space and
 * faded by the group alpha on entry, so SetSpace must come before an element's shapes.
 */
#include "platform/canvas/UiMeshBuilder.h"

namespace bf {

uint32_t UiMeshBuilder::Vertex(Vec2 local, Vec2 uv, Color c) {
  UiVertex v;
  v.pos = space_.ToScreen(local);
  v.uv = uv;
  v.color = Color(c.r, c.g, c.b, c.a * alpha_);
  list_.vertices.push_back(v);
  return static_cast<uint32_t>(list_.vertices.size() - 1);
}

void UiMeshBuilder::Batch(const std::shared_ptr<Image>& image, bool coverage, uint32_t indexCount) {
  auto& b = list_.batches;
  // Extends the last batch only if it has the same image and coverage mode, its clip.z is 0, and
  // its indices end exactly where the new ones begin.
  if (!b.empty() && b.back().image == image && b.back().alphaIsCoverage == coverage && b.back().clip.z == 0 &&
      b.back().firstIndex + b.back().indexCount == list_.indices.size() - indexCount) {
    b.back().indexCount += indexCount;
    return;
  }
  UiBatch nb;
  nb.image = image;
  nb.alphaIsCoverage = coverage;
  nb.firstIndex = static_cast<uint32_t>(list_.indices.size() - indexCount);
  nb.indexCount = indexCount;
  b.push_back(nb);
}

void UiMeshBuilder::Quad(Vec2 lo, Vec2 hi, Vec4 uv, Color c, const std::shared_ptr<Image>& image, bool coverage) {
  // Fully transparent shapes add nothing, not even a batch.
  if (c.a * alpha_ <= 0.0f) return;
  uint32_t i0 = Vertex({lo.x, lo.y}, {uv.x, uv.w}, c);
  uint32_t i1 = Vertex({lo.x, hi.y}, {uv.x, uv.y}, c);
  uint32_t i2 = Vertex({hi.x, hi.y}, {uv.z, uv.y}, c);
  uint32_t i3 = Vertex({hi.x, lo.y}, {uv.z, uv.w}, c);
  list_.indices.insert(list_.indices.end(), {i0, i1, i2, i0, i2, i3});
  Batch(image, coverage, 6);
}

void UiMeshBuilder::Fan(const Vec2* points, const Vec2* uvs, int count, Color c, const std::shared_ptr<Image>& image,
                        bool coverage) {
  if (count < 3 || c.a * alpha_ <= 0.0f) return;
  uint32_t first = Vertex(points[0], uvs[0], c);
  for (int i = 1; i < count; ++i) Vertex(points[i], uvs[i], c);
  // Every triangle shares the first point, so 5 points give 3 triangles and 9 indices.
  for (int i = 1; i + 1 < count; ++i)
    list_.indices.insert(list_.indices.end(), {first, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1)});
  Batch(image, coverage, static_cast<uint32_t>((count - 2) * 3));
}

}  // namespace bf
