#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

class Camera;
class World;

// The rasteriser's floor for a frame, for benchmarks: world-space triangles in one vertex buffer,
// drawn in one call with a flat colour shader, no shadow pass, sky, fog or interface. Needs the
// window's GL context current (an open Window).
class RawTriangles {
 public:
  RawTriangles();
  ~RawTriangles();
  bool Ready() const;
  // Vertices three by three; one colour per vertex.
  void Upload(const std::vector<Vec3>& positions, const std::vector<Color>& colors);
  int Triangles() const { return triangles_; }
  // Clears colour and depth of the drawable (width x height) and draws everything.
  void Draw(const Mat4& viewProj, int width, int height);
  void Finish();

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
  int triangles_ = 0;
};

// The triangles of world's enabled mesh renderers that the main camera's view holds, at the level
// of detail the renderer would pick for a width x height frame, as world-space vertices with
// their material colours.
void GatherViewTriangles(const World& world, const Camera& camera, int width, int height, std::vector<Vec3>& positions,
                         std::vector<Color>& colors);

}  // namespace bf
