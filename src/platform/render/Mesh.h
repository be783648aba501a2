#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace bf {

// Triangle mesh: positions, normals and triangle indices (counter-clockwise seen from outside).
// As a data asset ({"type": "Mesh", ...}) it is either explicit vertex data or a named primitive
// with parameters; explicit data is used when `vertices` is not empty.
class Mesh : public Asset {
 public:
  Mesh();
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh&) = delete;

  // --- data fields ---
  std::string primitive;           // see Primitives.h for names and parameters
  Vec4 params{0, 0, 0, 0};         // primitive parameters (0 = the primitive's default)
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;       // optional: computed from the triangles when empty
  std::vector<int> triangles;

  // Replaces the geometry (positions, normals, indices); bumps the version.
  void Set(std::vector<Vec3> positions, std::vector<Vec3> normalList, std::vector<uint32_t> indexList);
  // Call after editing the data fields by hand so renderers upload again.
  void MarkChanged();

  // Built geometry; a primitive asset or computed normals are produced on first use.
  const std::vector<Vec3>& Positions() const;
  const std::vector<Vec3>& Normals() const;
  const std::vector<uint32_t>& Indices() const;
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  // Radius of the sphere around the origin that holds every vertex.
  float BoundingRadius() const;
  // Known to be convex (the primitives that are): it can shade no part of itself that faces
  // the light. False for geometry of unknown shape.
  bool Convex() const;
  void SetConvex(bool convex) { convex_ = convex; }

  uint64_t Id() const { return id_; }
  uint64_t Version() const { return version_; }

 private:
  void Build() const;
  void SetGeometry(std::vector<Vec3> positions, std::vector<Vec3> normalList, std::vector<uint32_t> indexList);

  uint64_t id_;
  uint64_t version_ = 1;
  mutable uint64_t builtVersion_ = 0;
  mutable std::vector<Vec3> pos_;
  mutable std::vector<Vec3> nrm_;
  mutable std::vector<uint32_t> idx_;
  mutable Vec3 min_{0}, max_{0};
  mutable float radius_ = 0;
  mutable bool convex_ = false;
  bool direct_ = false;  // geometry given with Set(), not from the data fields
};

// Smooth normals: each vertex gets the area-weighted sum of its triangles' normals.
std::vector<Vec3> ComputeNormals(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices);

}  // namespace bf
