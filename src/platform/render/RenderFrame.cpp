// The frame: the uniforms shared by every pass, then the passes in order (the sky's picture,
// shadows, opaque world batch, transparent batch, lines, labels, particles, interface) and the copy to the window.
#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/RenderImpl.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Window.h"

namespace bf {

using namespace render_detail;

void RenderSystem::Impl::UploadFrameUniforms(const FrameUniforms& u) {
  glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof u, &u);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);
}

void RenderSystem::Impl::Frame() {
  stats = RenderStats{};
  frameRendered = false;
  int w = window->RenderWidth(), h = window->RenderHeight();
  int dw = window->DrawableWidth(), dh = window->DrawableHeight();
  if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
  // Straight into the window when sizes match (a full-screen copy saved); an off-screen target
  // scaled up to the window when rendering below its resolution.
  direct = w == dw && h == dh;
  if (!direct) EnsureTargets(w, h);
  target = direct ? 0 : fbo;
  frameW = w;
  frameH = h;
  Purge();

  Camera* cam = Camera::Main();
  const RenderSettings& settings = RenderSettings::Active();
  Light* light = Light::Active();

  FrameUniforms u{};
  Mat4 viewProj(1.0f);
  Vec3 camPos(0), camFwd(0, 0, 1), camRight(1, 0, 0), camUp(0, 1, 0);
  if (cam) {
    viewProj = cam->ProjectionMatrix() * cam->ViewMatrix();
    const Transform& t = cam->GetTransform();
    camPos = t.Position();
    camFwd = t.Forward();
    camRight = t.Right();
    camUp = t.Up();
  }
  Vec3 lightDir = light ? light->Direction() : glm::normalize(Vec3(0.3f, -1.0f, 0.4f));
  bool shadows = cam && light && light->shadows != ShadowMode::None && light->shadowStrength > 0;
  if (shadows) EnsureShadowMap(std::clamp(settings.shadowMapSize, 256, 4096));
  Mat4 lightViewProj = shadows ? ShadowMatrix(*cam, lightDir, settings.shadowDistance) : Mat4(1.0f);

  Put(u.viewProj, viewProj);
  Put3(u.cameraPos, camPos, shadows ? 1.0f : 0.0f);
  Put3(u.cameraRight, camRight, 0);
  Put3(u.cameraUp, camUp, 0);
  Put3(u.lightDir, lightDir, light ? light->intensity : 1.0f);
  // Without a shadow map the mesh shader's lookup finds nothing to compare: strength 0 ignores it.
  Put3(u.lightColor, light ? Vec3(light->color) : Vec3(1), shadows ? light->shadowStrength : 0.0f);
  Put3(u.ambientSky, Vec3(settings.ambientSkyColor), settings.ambientIntensity);
  Put3(u.ambientGround, Vec3(settings.ambientGroundColor), 1);
  Put3(u.fogColor, Vec3(settings.fogColor), settings.fog ? 1.0f : 0.0f);
  u.fogParams[0] = settings.fogStart;
  u.fogParams[1] = settings.fogEnd;
  u.fogParams[2] = settings.fogHeight;
  u.fogParams[3] = settings.fogHeightDensity;
  Put(u.skyTop, cam ? cam->skyTopColor : Color(0, 0, 0, 1));
  Put(u.skyBottom, cam ? cam->skyBottomColor : Color(0, 0, 0, 1));
  u.screen[0] = static_cast<float>(w);
  u.screen[1] = static_cast<float>(h);
  u.screen[2] = shadowSize > 0 ? 1.0f / shadowSize : 0.0f;
  // With a camera the sky's picture fills the frame first, so only depth needs clearing later.
  if (cam) CopySky(cam->skyTopColor, cam->skyBottomColor, u);

  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the camera's view flips z (see Camera::ViewMatrix)

  // The shadow map the frame reads, and the box it was drawn with.
  int sampledMap = -1;
  Mat4 sampledFrom(1.0f);
  float sampledTexel = 0;
  if (cam) {
    // Screen pixels covered by one world unit at distance one.
    float pixelsPerUnit = h * 0.5f / std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
    Gather(viewProj, camPos, camFwd, shadows ? &lightViewProj : nullptr, pixelsPerUnit);
    stats.meshInstances = static_cast<int>(opaque.size() + transparent.size());
    stats.shadowCasters = static_cast<int>(casters.size());
    if (shadows) {
      sampledMap = latestMap;
      sampledFrom = shadowDrawnFrom;
      sampledTexel = shadowDrawnTexel;
      // Each shadow pass is a scene of its own, and software GL pays a wake-up and a wait of
      // every rasteriser thread per scene; a map sampled with the box it was drawn from stays
      // right for everything that stands still, so it may serve a frame longer.
      framesSinceShadows = std::min(framesSinceShadows + 1, 1 << 20);
      const bool due = !shadowMapValid || framesSinceShadows >= std::max(settings.shadowRedrawFrames, 1);
      if (due && !ShadowMapCurrent(lightViewProj)) {
        // The frame reads the map finished a frame ago (with its own box) while the rasteriser
        // fills the new one: waiting for the new one would leave this thread idle for the whole
        // pass. Only moving casters' shadows trail; the first map is waited for.
        const bool previous = shadowMapValid;
        framesSinceShadows = 0;
        DrawShadows(lightViewProj, PlanShadows(lightViewProj));
        ++stats.shadowPasses;
        glFlush();
        if (!previous) {
          sampledMap = latestMap;
          sampledFrom = shadowDrawnFrom;
          sampledTexel = shadowDrawnTexel;
        }
      }
    }
    ShadowLookup lookup;
    if (sampledMap >= 0) {
      lookup.grid = &shadowGrids[sampledMap];
      lookup.lightViewProj = sampledFrom;
      const Vec3 perUnit = ClipPerWorldUnit(sampledFrom);
      const float texelClip = 2.0f / static_cast<float>(shadowSize);
      lookup.reach = perUnit * (sampledTexel * 1.5f) + Vec3(texelClip * 1.5f, texelClip * 1.5f, 1e-4f);
      lookup.towardLight = -lightDir;
    }
    BuildWorldBatch(sampledMap >= 0 ? &lookup : nullptr, camPos);
    glBindVertexArray(meshVao);
    meshVerts.Upload(meshData.data(), meshData.size() * sizeof(MeshVertex));
    meshIndices.Upload(meshIndexData.data(), meshIndexData.size() * sizeof(uint32_t));
  }
  Put(u.lightViewProj, sampledFrom);
  u.screen[3] = sampledTexel;
  UploadFrameUniforms(u);

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  glClear((cam ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  if (cam) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sampledMap >= 0 ? shadowTexs[sampledMap] : 0);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(meshPlainProgram);
    DrawBatch(0, plainIndexCount);
    glUseProgram(meshProgram);
    DrawBatch(plainIndexCount, opaqueIndexCount - plainIndexCount);
    // Software GL rasterises only what it has been handed: flushed here, its threads shade the
    // opaque scene, most of the frame's pixels, while this thread hands on the rest. Unflushed,
    // they waited for the whole frame and then shared two cores badly (about a fifth more wall
    // time on two cores, for the same work).
    glFlush();

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Far to near: the batch keeps the order.
    DrawBatch(opaqueIndexCount, meshIndexData.size() - opaqueIndexCount);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    DrawLines(camPos);
    DrawText(camPos, camFwd);
    DrawParticles(camRight, camUp);
    glDepthMask(GL_TRUE);
  }

  const DrawList2D* ui = uiSource ? uiSource() : uiFixed;
  if (ui) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawInterface(*ui, h);
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);

  if (!direct) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  frameRendered = true;
}

}  // namespace bf
