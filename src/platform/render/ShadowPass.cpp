// The shadow pass: the light's box fitted around the shadowed part of the view, the casters'
// rough meshes in one world-space batch, drawn into the depth map. The map is kept while the box
// and every caster stay where they were: software GL spends a whole pass (and a wait before the
// main pass may read it) on a picture it already has.
#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/RenderImpl.h"

namespace bf {

using namespace render_detail;

bool RenderSystem::Impl::ShadowMapCurrent(const Mat4& lightViewProj) {
  shadowKeys.clear();
  for (const DrawItem& it : casters) shadowKeys.push_back(CasterKey{it.mesh->Id(), it.mesh->Version(), *it.model});
  if (!shadowMapValid || shadowKeys != shadowDrawnKeys) return false;
  // An empty map is empty from wherever the light looks.
  return shadowKeys.empty() || lightViewProj == shadowDrawnFrom;
}

// The casters' rough meshes in world space, for the depth map.
void RenderSystem::Impl::BuildShadowBatch(bool still) {
  shadowData.clear();
  shadowIndexData.clear();
  for (size_t i = 0; i < casters.size(); ++i) {
    if (!casterStill.empty() && (casterStill[i] != 0) != still) continue;
    const DrawItem& it = casters[i];
    const Mat4& m = *it.model;
    const bool mirrored = IsMirrored(m);
    uint32_t base = static_cast<uint32_t>(shadowData.size());
    for (const Vec3& p : it.mesh->Positions()) shadowData.emplace_back(m * Vec4(p, 1.0f));
    AppendTriangles(it.mesh->Indices(), base, mirrored, shadowIndexData);
  }
}

Mat4 RenderSystem::Impl::ShadowMatrix(const Camera& cam, const Vec3& lightDir, float distance) {
  // Fit an orthographic box around the part of the view frustum that gets shadows.
  float nearD = cam.nearClipPlane, farD = std::min(cam.farClipPlane, distance);
  float tanHalf = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
  float aspect = cam.Aspect();
  const Transform& ct = cam.GetTransform();
  Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  Mat4 lightView = glm::lookAt(Vec3(0), lightDir, up);
  Vec3 mn(1e30f), mx(-1e30f);
  for (float d : {nearD, farD})
    for (int sx = -1; sx <= 1; sx += 2)
      for (int sy = -1; sy <= 1; sy += 2) {
        Vec3 local((sx + 2.0f * cam.lensShift.x) * tanHalf * aspect * d, (sy + 2.0f * cam.lensShift.y) * tanHalf * d, d);
        Vec3 world = ct.Position() + ct.Rotation() * local;
        Vec3 l(lightView * Vec4(world, 1.0f));
        mn = glm::min(mn, l);
        mx = glm::max(mx, l);
      }
  // Snap to whole texels so shadows do not crawl while the camera slides.
  float texel = std::max(mx.x - mn.x, mx.y - mn.y) / static_cast<float>(std::max(shadowSize, 1));
  shadowTexelWorld = texel;
  if (texel > 0) {
    mn.x = std::floor(mn.x / texel) * texel;
    mn.y = std::floor(mn.y / texel) * texel;
    mx.x = std::ceil(mx.x / texel) * texel;
    mx.y = std::ceil(mx.y / texel) * texel;
  }
  // Casters between the light and the box still throw shadows into it.
  float extra = 80.0f;
  Mat4 proj = glm::ortho(mn.x, mx.x, mn.y, mx.y, -mx.z - extra, -mn.z + 1.0f);
  return proj * lightView;
}

void RenderSystem::Impl::DrawShadows(const Mat4& lightViewProj, ShadowPlan plan) {
  // Into the map not drawn last, which then becomes the latest.
  latestMap = 1 - latestMap;
  const GLuint fbo = shadowFbos[latestMap];
  // What the map will hold, for the world batch of the frames that sample it.
  ShadowOccupancy& grid = shadowGrids[latestMap];
  grid.Clear();
  for (const DrawItem& c : casters) grid.AddBox(lightViewProj, *c.model, c.mesh->BoundsMin(), c.mesh->BoundsMax(), c.renderer);
  shadowMapValid = true;
  shadowDrawnFrom = lightViewProj;
  shadowDrawnTexel = shadowTexelWorld;
  shadowDrawnKeys.swap(shadowKeys);
  glUseProgram(shadowProgram);
  glUniformMatrix4fv(casterViewProjLoc, 1, GL_FALSE, &lightViewProj[0][0]);
  if (plan == ShadowPlan::RebuildStill) {
    BuildShadowBatch(true);
    DrawCasterBatch(stillFbo, true);
  }
  if (plan == ShadowPlan::Direct) {
    BuildShadowBatch(true);  // every caster: the plan left no marks
    DrawCasterBatch(fbo, true);
    return;
  }
  // Depth to depth at one size: a plain copy, no drawing.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  glBlitFramebuffer(0, 0, shadowSize, shadowSize, 0, 0, shadowSize, shadowSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  BuildShadowBatch(false);
  DrawCasterBatch(fbo, false);
}

void RenderSystem::Impl::DrawCasterBatch(GLuint fbo, bool clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, shadowSize, shadowSize);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  // No casters: the cleared (or copied) map as it is.
  if (shadowData.empty()) return;
  // The light's view keeps the world's handedness (no flip), so front faces wind the other way.
  glFrontFace(GL_CCW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  // The edge texels stay blank: lookups off the map clamp to them and find no shadow.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, shadowSize - 2, shadowSize - 2);
  glBindVertexArray(shadowVao);
  shadowVerts.Upload(shadowData.data(), shadowData.size() * sizeof(Vec3));
  shadowIndices.Upload(shadowIndexData.data(), shadowIndexData.size() * sizeof(uint32_t));
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shadowIndexData.size()), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(shadowIndexData.size() / 3);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glFrontFace(GL_CW);
}

}  // namespace bf
