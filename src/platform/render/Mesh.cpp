/*
 * Keeps a mesh's built geometry and bounds in step with its source, which is vertex data, a named
 * primitive or arrays handed to Set(). Each geometry getter first calls Build(), which returns at
 * once while builtVersion_ equals version_. MarkChanged() only bumps version_, so the rebuild
 * waits for the next getter. All building shown here ends in SetGeometry(), apart from primitives,
 * which go through Primitives::BuildInto().
 */
#include "platform/render/Mesh.h"

#include <atomic>

#include "platform/core/Log.h"
#include "platform/render/Primitives.h"

namespace bf {
namespace {
uint64_t NextMeshId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(const Mesh& o)
    : Asset(o),
      primitive(o.primitive),
      params(o.params),
      vertices(o.vertices),
      normals(o.normals),
      triangles(o.triangles),
      id_(NextMeshId()),
      version_(1),
      builtVersion_(0),
      direct_(o.direct_) {
  // A stale source leaves builtVersion_ at 0 against version_ 1, so the copy's first getter runs
  // Build().
  if (o.builtVersion_ == o.version_) {
    pos_ = o.pos_;
    nrm_ = o.nrm_;
    idx_ = o.idx_;
    min_ = o.min_;
    max_ = o.max_;
    radius_ = o.radius_;
    convex_ = o.convex_;
    builtVersion_ = version_;
  }
}

void Mesh::Set(std::vector<Vec3> positions, std::vector<Vec3> normalList, std::vector<uint32_t> indexList) {
  direct_ = true;
  SetGeometry(std::move(positions), std::move(normalList), std::move(indexList));
}

void Mesh::SetGeometry(std::vector<Vec3> positions, std::vector<Vec3> normalList, std::vector<uint32_t> indexList) {
  // Any new geometry loses the convex flag, so SetConvex(true) has to come after this call.
  convex_ = false;
  pos_ = std::move(positions);
  // Normals that don't match the vertex count are replaced. This must read indexList before the
  // next line moves it away.
  nrm_ = normalList.size() == pos_.size() ? std::move(normalList) : ComputeNormals(pos_, indexList);
  idx_ = std::move(indexList);
  ++version_;
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  min_ = pos_.empty() ? Vec3(0) : pos_[0];
  max_ = min_;
  radius_ = 0;
  for (const Vec3& p : pos_) {
    min_ = glm::min(min_, p);
    max_ = glm::max(max_, p);
    radius_ = std::max(radius_, glm::length(p));
  }
  builtVersion_ = version_;
}

void Mesh::MarkChanged() { ++version_; }

void Mesh::Build() const {
  if (builtVersion_ == version_) return;
  auto* self = const_cast<Mesh*>(this);
  // SetGeometry() bumps version_: from 3 it goes to 4, and both counters are put back to 3 at the
  // end.
  uint64_t v = version_;
  if (!vertices.empty()) {
    std::vector<uint32_t> idx;
    idx.reserve(triangles.size());
    for (int t : triangles) {
      if (t < 0 || static_cast<size_t>(t) >= vertices.size()) {
        Log::Error("Mesh " + ResourcePath() + ": triangle index " + std::to_string(t) + " out of range");
        // One bad index drops every triangle, while the vertices stay.
        idx.clear();
        break;
      }
      idx.push_back(static_cast<uint32_t>(t));
    }
    // Cuts an incomplete last triangle: 8 indices become 6.
    idx.resize(idx.size() - idx.size() % 3);
    self->SetGeometry(vertices, normals, std::move(idx));
  } else if (!primitive.empty()) {
    if (!Primitives::BuildInto(*self, primitive, params)) {
      Log::Error("Mesh " + ResourcePath() + ": unknown primitive \"" + primitive + "\"");
      self->SetGeometry({}, {}, {});
    }
  } else if (!direct_) {
    self->SetGeometry({}, {}, {});
  }
  // Building is not an edit: keep the version the owner saw.
  self->version_ = v;
  builtVersion_ = v;
}

bool Mesh::Convex() const {
  Build();
  return convex_;
}

const std::vector<Vec3>& Mesh::Positions() const {
  Build();
  return pos_;
}
const std::vector<Vec3>& Mesh::Normals() const {
  Build();
  return nrm_;
}
const std::vector<uint32_t>& Mesh::Indices() const {
  Build();
  return idx_;
}
Vec3 Mesh::BoundsMin() const {
  Build();
  return min_;
}
Vec3 Mesh::BoundsMax() const {
  Build();
  return max_;
}
float Mesh::BoundingRadius() const {
  Build();
  return radius_;
}

std::vector<Vec3> ComputeNormals(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices) {
  std::vector<Vec3> n(positions.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Left unnormalised, since its length is twice the triangle's area and so supplies the weight.
    Vec3 f = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    n[a] += f;
    n[b] += f;
    n[c] += f;
  }
  for (Vec3& v : n) {
    float l = glm::length(v);
    // Vertices in no triangle, or whose normals cancel out, point up.
    v = l > 1e-12f ? v / l : Vec3(0, 1, 0);
  }
  return n;
}

}  // namespace bf
