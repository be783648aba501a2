// The world batch: every mesh renderer of the frame culled, given its level of detail and sorted,
// then transformed on the CPU into one vertex stream drawn as an opaque and a transparent range.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/MeshBatch.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderImpl.h"

namespace bf {

using namespace render_detail;

namespace {

// The model's 3x3 for normals: the inverse transpose up to a positive scale, i.e. the cofactor
// matrix, negated for mirroring transforms so normals still point out.
glm::mat3 NormalMatrix(const Mat4& m, bool mirrored) {
  Vec3 a(m[0]), b(m[1]), c(m[2]);
  glm::mat3 cof(glm::cross(b, c), glm::cross(c, a), glm::cross(a, b));
  return mirrored ? -cof : cof;
}

Vec3 PosOf(const MeshVertex& v) { return Vec3(v.pos[0], v.pos[1], v.pos[2]); }
Vec3 NormalOf(const MeshVertex& v) { return Vec3(v.normal[0], v.normal[1], v.normal[2]); }

CornerLook LookOf(const ShadowLookup& look, const MeshVertex& v, float smoothness, const Vec3& camPos) {
  Vec3 p = PosOf(v), n = NormalOf(v);
  // A margin keeps rounding on the GPU from ever finding light the CPU did not: dark only when
  // the normal is more than 1e-4 of its length past the light's side (compared squared).
  auto beyond = [&](float d) { return d < 0 && d * d > 1e-8f * glm::dot(n, n); };
  bool dark = beyond(glm::dot(n, look.towardLight));
  if (dark && smoothness > 0) {
    Vec3 toCam = camPos - p;
    float d = glm::length(toCam);
    dark = d > 0 && beyond(glm::dot(n, look.towardLight + toCam / d));
  }
  // Where the surface is; the vertex shader looks a texel and a half off it along the normal,
  // which the reach of the test covers.
  return {Vec3(look.lightViewProj * Vec4(p, 1.0f)), !dark};
}

// Whether any pixel of the triangle can come out shadowed: some corner is sunlit, and the
// lookups' reach holds a caster (other than `self`) nearer the light than its far corner.
bool MayBeShadowed(const ShadowLookup& look, const CornerLook& a, const CornerLook& b, const CornerLook& c,
                   const void* self) {
  if (!a.sunlit && !b.sunlit && !c.sunlit) return false;
  Vec2 lo = glm::min(glm::min(Vec2(a.at), Vec2(b.at)), Vec2(c.at)) - Vec2(look.reach);
  Vec2 hi = glm::max(glm::max(Vec2(a.at), Vec2(b.at)), Vec2(c.at)) + Vec2(look.reach);
  return look.grid->MayShadow(lo, hi, std::max({a.at.z, b.at.z, c.at.z}) + look.reach.z, self);
}

}  // namespace

void RenderSystem::Impl::Gather(const Mat4& viewProj, const Vec3& camPos, const Vec3& camFwd,
                                const Mat4* lightViewProj, float pixelsPerUnitAtOne) {
  opaque.clear();
  transparent.clear();
  casters.clear();
  World* world = CurrentWorld();
  // Frustum planes from the view-projection matrix, for sphere culling.
  Vec4 (&planes)[6] = frustum;
  Mat4 t = glm::transpose(viewProj);
  planes[0] = t[3] + t[0];
  planes[1] = t[3] - t[0];
  planes[2] = t[3] + t[1];
  planes[3] = t[3] - t[1];
  planes[4] = t[3] + t[2];
  planes[5] = t[3] - t[2];
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  const Vec3 lightScale = lightViewProj ? ClipPerWorldUnit(*lightViewProj) : Vec3(0);
  auto inLightBox = [&](const Vec3& c, float r) {
    Vec3 p(*lightViewProj * Vec4(c, 1.0f));
    Vec3 e = lightScale * r;
    return std::fabs(p.x) <= 1 + e.x && std::fabs(p.y) <= 1 + e.y && p.z - e.z <= 1 && p.z + e.z >= -1;
  };

  // A mesh worth drawing: built, with triangles.
  auto usable = [](const std::shared_ptr<Mesh>& m) { return m && !m->Indices().empty(); };
  for (MeshRenderer* r : EnabledList<MeshRenderer>::Items()) {
    if (r->Slot().world != world) continue;
    const std::shared_ptr<Mesh>* mesh = &r->GetMesh();
    if (!usable(*mesh)) continue;
    const Mat4& model = r->GetTransform().LocalToWorld();
    Vec3 centre(model[3]);
    float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    float radius = (*mesh)->BoundingRadius() * scale;
    // Small on screen: a coarser form (vertices are what software GL runs short of).
    float depth = glm::dot(centre - camPos, camFwd);
    if (depth > radius && radius * pixelsPerUnitAtOne < kCoarseBelowPixels * depth) {
      const std::shared_ptr<Mesh>& coarse = radius * pixelsPerUnitAtOne < kRoughBelowPixels * depth
                                                ? r->GetShadowMesh()
                                                : r->GetCoarseMesh();
      if (coarse != *mesh && usable(coarse)) mesh = &coarse;
    }
    const bool visible = InFrustum(centre, radius);
    const Material& mat = r->DrawMaterial();
    bool isTransparent = mat.IsTransparent();
    bool caster = lightViewProj && !isTransparent && r->castShadows && inLightBox(centre, radius);
    if (!visible && !caster) continue;

    DrawItem item{mesh->get(), &mat, &model, depth, caster,
                  depth > radius ? radius * pixelsPerUnitAtOne / depth : std::numeric_limits<float>::max(), r};
    if (caster) {
      // Soft, low-resolution shadows cannot tell a rough form from the full one.
      DrawItem c = item;
      const std::shared_ptr<Mesh>& rough = r->GetShadowMesh();
      if (usable(rough)) c.mesh = rough.get();
      casters.push_back(c);
    }
    if (!visible) continue;
    (isTransparent ? transparent : opaque).push_back(item);
  }
  // Near to far, so early depth rejection saves most of the hidden pixels' shading; the batch
  // keeps the order.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
  std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

bool RenderSystem::Impl::InFrustum(const Vec3& c, float r) const {
  for (const Vec4& p : frustum)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

// Every mesh of the frame goes into one world-space vertex stream: software GL pays a fixed
// price per instance and per draw that dwarfs moving a few thousand vertices on the CPU.
// The shadow lookup is a fifth of software GL's pixel work, and most ground is out of every
// shadow: opaque triangles that no caster can shade go in a range of their own, drawn first
// and without it, so they also hide lit triangles behind them from the lookup.
void RenderSystem::Impl::BuildWorldBatch(const ShadowLookup* lookup, const Vec3& camPos) {
  meshData.clear();
  meshIndexData.clear();
  litIndexData.clear();
  plainIndexCount = opaqueIndexCount = 0;
  for (const auto* list : {&opaque, &transparent}) {
    if (list == &transparent) {
      plainIndexCount = meshIndexData.size();
      meshIndexData.insert(meshIndexData.end(), litIndexData.begin(), litIndexData.end());
      opaqueIndexCount = meshIndexData.size();
    }
    for (const DrawItem& it : *list) {
      const Mat4& m = *it.model;
      const bool mirrored = IsMirrored(m);
      glm::mat3 nm = NormalMatrix(m, mirrored);
      const Material& mat = *it.material;
      const auto& pos = it.mesh->Positions();
      const auto& nrm = it.mesh->Normals();
      const auto& idx = it.mesh->Indices();
      // Transparent meshes keep the lookup and their order; opaque ones that take no shadow
      // this frame need none; casters of unknown shape may shade themselves anywhere, so they
      // keep it. The rest are tested against what the map holds, convex casters leaving
      // themselves out: whole, then (unless small) triangle by triangle.
      const bool shadowed = lookup && mat.receiveShadows && !mat.unlit;
      const void* self = it.caster ? it.renderer : nullptr;
      std::vector<uint32_t>* whole = list == &transparent || !shadowed          ? &meshIndexData
                                     : it.caster && !it.mesh->Convex()            ? &litIndexData
                                                                                  : nullptr;
      if (!whole) {
        // The whole receiver first: out of every caster's reach, one range without looking.
        Vec3 lo, hi;
        ShadowOccupancy::LightBox(lookup->lightViewProj * m, it.mesh->BoundsMin(), it.mesh->BoundsMax(), lo, hi);
        const Vec3& reach = lookup->reach;
        if (!lookup->grid->MayShadow(Vec2(lo - reach), Vec2(hi + reach), hi.z + reach.z, self)) {
          whole = &meshIndexData;
        } else if (it.pixels < kSortLookupAbovePixels) {
          whole = &litIndexData;
        }
      }
      MeshVertex v{};
      Put(v.color, mat.color);
      Put3(v.emission, Vec3(mat.emission), mat.smoothness);
      v.params[0] = mat.receiveShadows ? 1.0f : 0.0f;
      v.params[1] = mat.unlit ? 1.0f : 0.0f;
      const uint32_t base = static_cast<uint32_t>(meshData.size());
      meshData.resize(base + pos.size(), v);
      MeshVertex* out = meshData.data() + base;
      // Spelled out in glm's own order of operations (the same bits), so that it inlines: this
      // loop runs over every vertex of the frame.
      const Vec3 c0(m[0]), c1(m[1]), c2(m[2]), c3(m[3]);
      for (size_t i = 0; i < pos.size(); ++i) {
        const Vec3& p = pos[i];
        const Vec3 w = (c0 * p.x + c1 * p.y) + (c2 * p.z + c3);
        const Vec3 nv = i < nrm.size() ? nrm[i] : Vec3(0, 1, 0);
        const Vec3 n = (nm[0] * nv.x + nm[1] * nv.y) + nm[2] * nv.z;
        out[i].pos[0] = w.x, out[i].pos[1] = w.y, out[i].pos[2] = w.z;
        out[i].normal[0] = n.x, out[i].normal[1] = n.y, out[i].normal[2] = n.z;
      }
      if (whole) {
        AppendTriangles(idx, base, mirrored, *whole);
        continue;
      }
      // Triangle by triangle over the mesh's own vertices, each corner looked at once. (Splitting
      // large triangles would spare more lookups, but the vertex shader's fog and light, worked
      // out at more corners, then shade large ground visibly differently.)
      corners.resize(pos.size());
      for (size_t i = 0; i < pos.size(); ++i) corners[i] = LookOf(*lookup, meshData[base + i], mat.smoothness, camPos);
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        uint32_t a = idx[i], b = idx[mirrored ? i + 2 : i + 1], c = idx[mirrored ? i + 1 : i + 2];
        std::vector<uint32_t>& to = MayBeShadowed(*lookup, corners[a], corners[b], corners[c], self) ? litIndexData : meshIndexData;
        to.push_back(base + a);
        to.push_back(base + b);
        to.push_back(base + c);
      }
    }
  }
}

void RenderSystem::Impl::DrawBatch(size_t firstIndex, size_t count) {
  if (count == 0) return;
  glBindVertexArray(meshVao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(firstIndex * sizeof(uint32_t)));
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(count / 3);
}

}  // namespace bf
