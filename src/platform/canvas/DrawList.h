#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

// CPU-side RGBA8 image (a sprite sheet, a font atlas). Renderers upload it and re-upload when
// `version` changes.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
  uint64_t version = 1;
  std::string name;
};

// A rectangle of an image.
struct Sprite {
  std::shared_ptr<Image> image;
  Vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1 (v down)
  Vec2 size{0, 0};      // natural size in pixels
  Vec4 border{0, 0, 0, 0};  // nine-slice borders in pixels (left, bottom, right, top)
  std::string name;
};

// One textured, coloured vertex of the interface, in screen pixels (origin top-left, y down).
struct UiVertex {
  Vec2 pos;
  Vec2 uv;
  Color color;
};

// A run of triangles sharing one image (nullptr: plain colour), with an optional clip rectangle.
struct UiBatch {
  std::shared_ptr<Image> image;
  bool alphaIsCoverage = false;  // font atlases: colour from the vertex, alpha from the texture's alpha
  Vec4 clip{0, 0, 0, 0};         // x, y, w, h in pixels; w == 0 means no clip
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// Everything the interface draws in one frame, back to front.
struct DrawList2D {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;
  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

}  // namespace bf
