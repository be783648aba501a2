#pragma once
// Meshes into a world-space batch: the helpers the world batch and the shadow batch share.
// Internal to this folder.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace bf::render_detail {

// Objects whose bounding radius covers fewer pixels than this are drawn with the coarse mesh.
constexpr float kCoarseBelowPixels = 24.0f;
// Below this, the roughest form (the shadow casters'): its facets are under a pixel.
constexpr float kRoughBelowPixels = 8.0f;
// Meshes this small on screen keep the shadow lookup whole: sorting their triangles costs more
// on the CPU than the few pixels it could spare.
constexpr float kSortLookupAbovePixels = 32.0f;

// How far one world unit reaches along each axis of an orthographic view-projection (the
// light's box): a sphere's or an offset's extent there.
inline Vec3 ClipPerWorldUnit(const Mat4& ortho) {
  Mat4 t = glm::transpose(ortho);
  return Vec3(glm::length(Vec3(t[0])), glm::length(Vec3(t[1])), glm::length(Vec3(t[2])));
}

inline bool IsMirrored(const Mat4& m) { return glm::dot(Vec3(m[0]), glm::cross(Vec3(m[1]), Vec3(m[2]))) < 0; }

// Mirroring transforms turn the winding inside out; swapping two corners turns it back.
inline void AppendTriangles(const std::vector<uint32_t>& idx, uint32_t base, bool mirrored, std::vector<uint32_t>& out) {
  size_t at = out.size();
  out.resize(at + idx.size());
  uint32_t* dst = out.data() + at;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    dst[i] = base + idx[i];
    dst[i + 1] = base + idx[mirrored ? i + 2 : i + 1];
    dst[i + 2] = base + idx[mirrored ? i + 1 : i + 2];
  }
}

}  // namespace bf::render_detail
