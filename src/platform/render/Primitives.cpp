/*
 * Generates meshes from parametric formulas: each shape's function feeds a Builder, which collects
 * positions, normals and indices and then moves them into a Mesh. Callers either pass dimensions
 * directly or give a name and a Vec4 of parameters, which one dispatcher turns into a shape at a
 * chosen level of detail. The shared variants take default sizes and keep their results in one
 * cache, guarded by a mutex, so repeated requests get the same instance.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace bf::Primitives {
namespace {

// pos and nrm grow together, so one index addresses both. A shape may append several pieces, but
// Finish and Into move the arrays out, so a Builder serves one mesh.
struct Builder {
  std::vector<Vec3> pos;
  std::vector<Vec3> nrm;
  std::vector<uint32_t> idx;

  uint32_t Vertex(const Vec3& p, const Vec3& n) {
    pos.push_back(p);
    nrm.push_back(n);
    return static_cast<uint32_t>(pos.size() - 1);
  }
  // Winding follows the vertex normals, so every surface below can be written in whatever
  // parameter order is natural and still face outward.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    Vec3 f = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
    // f is twice the triangle's area in length, and this tests its square. The limit is absolute:
    // two perpendicular edges of 0.0003 give about 8e-15 and are dropped too. The vertices stay,
    // merely unreferenced.
    if (glm::dot(f, f) < 1e-14f) return;  // collapsed at a pole
    if (glm::dot(f, nrm[a] + nrm[b] + nrm[c]) < 0) std::swap(b, c);
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
  }
  // A (cols+1) x (rows+1) grid of vertices from fn(u, v) in [0,1]^2.
  void Grid(int cols, int rows, const std::function<void(float, float, Vec3&, Vec3&)>& fn) {
    // Indices start after whatever earlier pieces added, which lets a shape combine grids and
    // discs.
    uint32_t base = static_cast<uint32_t>(pos.size());
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= cols; ++c) {
        Vec3 p, n;
        // Both ends are sampled, so a closed surface repeats its seam column at u = 0 and u = 1.
        // cols and rows must be at least 1, as they divide here.
        fn(static_cast<float>(c) / cols, static_cast<float>(r) / rows, p, n);
        Vertex(p, n);
      }
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        // With cols = 2, the cell at r = 1, c = 0 has corners base + 3, 4, 6 and 7.
        uint32_t i0 = base + r * (cols + 1) + c, i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i2 + 1;
        Triangle(i0, i1, i3);
        Triangle(i0, i3, i2);
      }
  }
  // A flat disc facing n at height y.
  void Disc(float radius, float y, const Vec3& n, int segments) {
    uint32_t centre = Vertex(Vec3(0, y, 0), n);
    uint32_t first = static_cast<uint32_t>(pos.size());
    // The first rim point is repeated at the end, so the last triangle can use first + i + 1
    // without wrapping.
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * i / segments;
      Vertex(Vec3(std::cos(a) * radius, y, std::sin(a) * radius), n);
    }
    for (int i = 0; i < segments; ++i) Triangle(centre, first + i, first + i + 1);
  }
  std::shared_ptr<Mesh> Finish() {
    auto m = std::make_shared<Mesh>();
    m->Set(std::move(pos), std::move(nrm), std::move(idx));
    return m;
  }
  void Into(Mesh& m) { m.Set(std::move(pos), std::move(nrm), std::move(idx)); }
};

void BuildBox(Builder& b, const Vec3& size) {
  Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      Vec3 n(0);
      n[axis] = static_cast<float>(sign);
      // The other two axes in cyclic order: axis 1 gives u = 2, v = 0. Each face has four vertices
      // of its own, 24 in all, which keeps the normals flat across edges.
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      b.Grid(1, 1, [&](float s, float t, Vec3& p, Vec3& nn) {
        p[axis] = h[axis] * sign;
        p[u] = (s * 2 - 1) * h[u];
        p[v] = (t * 2 - 1) * h[v];
        nn = n;
      });
    }
}

void BuildSphere(Builder& b, float r, int segments, int rings) {
  b.Grid(segments, rings, [&](float u, float v, Vec3& p, Vec3& n) {
    // phi runs from 0 at +y to pi at -y. Each pole is a whole row of vertices at one point, so one
    // of the two triangles in every cell there collapses and Triangle drops it.
    float theta = u * 2 * kPi, phi = v * kPi;
    n = Vec3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
    p = n * r;
  });
}

void BuildCapsule(Builder& b, float r, float height, int segments, int capRings = 0) {
  // Half the length of the straight part. Radius 0.5 and height 2 give 0.5, so the caps end at y =
  // ±1; a height below twice the radius gives 0 and leaves a sphere.
  float half = std::max(0.0f, height * 0.5f - r);
  if (capRings <= 0) capRings = std::max(4, segments / 4);
  // Two hemispheres and the band between them, as one grid whose middle row repeats.
  int rows = capRings * 2 + 1;
  b.Grid(segments, rows, [&](float u, float v, Vec3& p, Vec3& n) {
    // Grid passes only a fraction, so the row number is recovered by rounding. With capRings = 4,
    // rows 4 and 5 both lie on the equator, at +half and -half, and the cells between them form
    // the straight band.
    int row = static_cast<int>(std::lround(v * rows));
    float theta = u * 2 * kPi;
    float phi;
    float yOff;
    if (row <= capRings) {
      phi = static_cast<float>(row) / capRings * (kPi / 2);
      yOff = half;
    } else {
      phi = kPi / 2 + static_cast<float>(row - capRings - 1) / capRings * (kPi / 2);
      yOff = -half;
    }
    n = Vec3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
    p = n * r + Vec3(0, yOff, 0);
  });
}

void BuildCylinder(Builder& b, float r, float height, int segments) {
  float h = height * 0.5f;
  b.Grid(segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
    float a = u * 2 * kPi;
    n = Vec3(std::cos(a), 0, std::sin(a));
    p = Vec3(n.x * r, (v * 2 - 1) * h, n.z * r);
  });
  // The caps have their own rim vertices with vertical normals, so lighting breaks sharply at the
  // edge instead of blending into the side.
  b.Disc(r, h, Vec3(0, 1, 0), segments);
  b.Disc(r, -h, Vec3(0, -1, 0), segments);
}

void BuildCone(Builder& b, float r, float height, int segments) {
  float h = height * 0.5f;
  // The y part of the side's normal for a horizontal part of 1. For radius 0.5 and height 1 the
  // side runs along (-0.5, 1), and (1, 0.5) is perpendicular to it. The floor avoids dividing by a
  // zero height.
  float slope = r / std::max(height, 1e-6f);
  b.Grid(segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
    float a = u * 2 * kPi;
    n = glm::normalize(Vec3(std::cos(a), slope, std::sin(a)));
    float rr = r * (1 - v);
    p = Vec3(std::cos(a) * rr, -h + v * height, std::sin(a) * rr);
  });
  b.Disc(r, -h, Vec3(0, -1, 0), segments);
}

void BuildPlane(Builder& b, float w, float d) {
  b.Grid(1, 1, [&](float u, float v, Vec3& p, Vec3& n) {
    p = Vec3((u - 0.5f) * w, 0, (v - 0.5f) * d);
    n = Vec3(0, 1, 0);
  });
}

void BuildQuad(Builder& b, float w, float h) {
  b.Grid(1, 1, [&](float u, float v, Vec3& p, Vec3& n) {
    p = Vec3((u - 0.5f) * w, (v - 0.5f) * h, 0);
    n = Vec3(0, 0, -1);
  });
}

void BuildTorus(Builder& b, float major, float minor, int segments, int sides) {
  b.Grid(segments, sides, [&](float u, float v, Vec3& p, Vec3& n) {
    float a = u * 2 * kPi, c = v * 2 * kPi;
    // ring points from the axis to the tube's centre line, and c turns around the tube. The
    // defaults reach 0.65 from the axis at c = 0 and 0.35 at c = pi.
    Vec3 ring(std::cos(a), 0, std::sin(a));
    n = ring * std::cos(c) + Vec3(0, std::sin(c), 0);
    p = ring * major + n * minor;
  });
}

void BuildRoundedBox(Builder& b, const Vec3& size, float radius, int cornerSegments) {
  Vec3 h = size * 0.5f;
  // Capping the radius at the smallest half extent keeps inner from going negative, which the
  // clamp to ±inner below depends on.
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  Vec3 inner = h - Vec3(r);
  int cs = std::max(1, cornerSegments);
  // Samples along one face edge: a rounded run, the flat middle, the other rounded run.
  auto coords = [&](float halfExtent, float innerExtent) {
    std::vector<float> c;
    // For half extent 0.5, inner 0.4 and cs = 2 the samples are -0.5, -0.471, -0.4, 0.4, 0.471 and
    // 0.5.
    for (int i = 0; i <= cs; ++i) c.push_back(-innerExtent - (halfExtent - innerExtent) * std::cos(i * (kPi / 2) / cs));
    for (int i = 0; i <= cs; ++i) c.push_back(innerExtent + (halfExtent - innerExtent) * std::sin(i * (kPi / 2) / cs));
    return c;
  };
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      std::vector<float> cu = coords(h[u], inner[u]), cv = coords(h[v], inner[v]);
      int cols = static_cast<int>(cu.size()) - 1, rows = static_cast<int>(cv.size()) - 1;
      b.Grid(cols, rows, [&](float s, float t, Vec3& p, Vec3& n) {
        Vec3 q;
        q[axis] = h[axis] * sign;
        q[u] = cu[static_cast<size_t>(std::lround(s * cols))];
        q[v] = cv[static_cast<size_t>(std::lround(t * rows))];
        // core is the nearest point of the inner box, and the surface lies r away from it.
        // Neighbouring faces sample their common edge alike and get the same points and normals
        // there, so the rounding joins up.
        Vec3 core = glm::clamp(q, -inner, inner);
        Vec3 d = q - core;
        float l = glm::length(d);
        // With radius 0 the sample lies on the inner box and has no direction to normalise, so the
        // face's own normal is used.
        if (l < 1e-6f) {
          n = Vec3(0);
          n[axis] = static_cast<float>(sign);
        } else {
          n = d / l;
        }
        p = core + n * r;
      });
    }
}

// Zero and negative values both take the fallback.
float Or(float v, float fallback) { return v > 0 ? v : fallback; }

}  // namespace

// The functions from here to Quad use sizes as given; replacing zeros with defaults happens only
// when building by name.
std::shared_ptr<Mesh> Box(const Vec3& size) {
  Builder b;
  BuildBox(b, size);
  return b.Finish();
}
std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  Builder b;
  BuildSphere(b, radius, segments, rings);
  return b.Finish();
}
std::shared_ptr<Mesh> Capsule(float radius, float height, int segments) {
  Builder b;
  BuildCapsule(b, radius, height, segments);
  return b.Finish();
}
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  Builder b;
  BuildCylinder(b, radius, height, segments);
  return b.Finish();
}
std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
  Builder b;
  BuildCone(b, radius, height, segments);
  return b.Finish();
}
std::shared_ptr<Mesh> Plane(float width, float depth) {
  Builder b;
  BuildPlane(b, width, depth);
  return b.Finish();
}
std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int segments, int sides) {
  Builder b;
  BuildTorus(b, majorRadius, minorRadius, segments, sides);
  return b.Finish();
}
std::shared_ptr<Mesh> RoundedBox(const Vec3& size, float cornerRadius, int cornerSegments) {
  Builder b;
  BuildRoundedBox(b, size, cornerRadius, cornerSegments);
  return b.Finish();
}
std::shared_ptr<Mesh> Quad(float width, float height) {
  Builder b;
  BuildQuad(b, width, height);
  return b.Finish();
}

namespace {
struct Detail {
  int sphereSegments, sphereRings, capsuleSegments, capsuleCapRings, roundSegments, torusSegments, torusSides,
      cornerSegments;
};
// The 0 for capsuleCapRings lets BuildCapsule derive the count from the segments: 16 segments give
// 4 rings.
constexpr Detail kFull{kSphereSegments, kSphereRings, kCapsuleSegments, 0, kRoundSegments,
                       kTorusSegments,  kTorusSides,  kCornerSegments};
constexpr Detail kCoarse{12, 6, 8, 0, 12, 12, 8, 1};
// Shadow casters: a few texels each in a soft shadow map, so silhouettes this rough do not show,
// and the caster pass is mostly vertex work.
constexpr Detail kShadow{6, 4, 4, 2, 6, 8, 4, 1};

// An unknown name returns before Into, leaving the mesh untouched.
bool BuildWithDetail(Mesh& mesh, std::string_view name, const Vec4& q, const Detail& d) {
  std::string n(name);
  // Going through unsigned char matters because tolower is undefined for negative values other
  // than EOF.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Builder b;
  if (n == "box" || n == "cube")
    BuildBox(b, Vec3(Or(q.x, 1), Or(q.y, 1), Or(q.z, 1)));
  else if (n == "sphere")
    BuildSphere(b, Or(q.x, 0.5f), d.sphereSegments, d.sphereRings);
  else if (n == "capsule")
    BuildCapsule(b, Or(q.x, 0.5f), Or(q.y, 2), d.capsuleSegments, d.capsuleCapRings);
  else if (n == "cylinder")
    BuildCylinder(b, Or(q.x, 0.5f), Or(q.y, 2), d.roundSegments);
  else if (n == "cone")
    BuildCone(b, Or(q.x, 0.5f), Or(q.y, 1), d.roundSegments);
  else if (n == "plane")
    BuildPlane(b, Or(q.x, 10), Or(q.y, 10));
  else if (n == "torus")
    BuildTorus(b, Or(q.x, 0.5f), Or(q.y, 0.15f), d.torusSegments, d.torusSides);
  else if (n == "roundedbox")
    BuildRoundedBox(b, Vec3(Or(q.x, 1), Or(q.y, 1), Or(q.z, 1)), Or(q.w, 0.1f), d.cornerSegments);
  else if (n == "quad")
    BuildQuad(b, Or(q.x, 1), Or(q.y, 1));
  else
    return false;
  b.Into(mesh);
  // The torus is the exception because of its hole.
  mesh.SetConvex(n != "torus");
  return true;
}

// The key holds the slot, not the detail, so each Detail needs a slot of its own. Names are keyed
// as spelled: "Box" and "box" get separate meshes.
std::shared_ptr<Mesh> SharedWithDetail(std::string_view name, const Detail& d, int slot) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, int>, std::shared_ptr<Mesh>> cache;
  // Held while building as well, so two threads asking for the same new name still end up with one
  // mesh.
  std::lock_guard<std::mutex> lock(mutex);
  auto key = std::make_pair(std::string(name), slot);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto m = std::make_shared<Mesh>();
  // A null result is cached too, so an unknown name is tried once per slot. The zero parameters
  // select the default sizes.
  if (!BuildWithDetail(*m, name, Vec4(0), d)) m = nullptr;
  cache.emplace(std::move(key), m);
  return m;
}
}  // namespace

bool BuildInto(Mesh& mesh, std::string_view name, const Vec4& params) { return BuildWithDetail(mesh, name, params, kFull); }

std::shared_ptr<Mesh> Make(std::string_view name, const Vec4& params) {
  auto m = std::make_shared<Mesh>();
  if (!BuildInto(*m, name, params)) return nullptr;
  return m;
}

std::shared_ptr<Mesh> Shared(std::string_view name) { return SharedWithDetail(name, kFull, 0); }
std::shared_ptr<Mesh> SharedCoarse(std::string_view name) { return SharedWithDetail(name, kCoarse, 1); }
std::shared_ptr<Mesh> SharedShadow(std::string_view name) { return SharedWithDetail(name, kShadow, 2); }

}  // namespace bf::Primitives
