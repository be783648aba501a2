// Particles as camera-facing quads expanded on the CPU, one draw for each run of round or
// square ones.
#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderImpl.h"

namespace bf {

using namespace render_detail;

// Appends the quads of all systems to shared arrays, noting index runs as it goes, then uploads
// once. Quads keep registry order with no depth sort, and Frame has already set blending, depth
// writes and culling.
void RenderSystem::Impl::DrawParticles(const Vec3& camRight, const Vec3& camUp) {
  particleData.clear();
  particleIndexData.clear();
  particleRuns.clear();
  int count = 0;
  World* world = CurrentWorld();
  for (ParticleSystem* ps : EnabledList<ParticleSystem>::Items()) {
    if (ps->RegistrySlotRef().world != world || ps->Particles().empty()) continue;
    Color tint = ps->Tint();
    const Mat4* local = ps->simulateInWorldSpace ? nullptr : &ps->GetTransform().LocalToWorld();
    // Systems without particles were skipped above, so no run stays empty. Three square particles,
    // then two round ones, give runs (first 0, count 18) and (first 18, count 12).
    if (particleRuns.empty() || particleRuns.back().round != ps->roundParticles)
      particleRuns.push_back(ParticleRun{particleIndexData.size(), 0, ps->roundParticles});
    for (const ParticleSystem::Particle& p : ps->Particles()) {
      float t = Clamp01(p.age / p.lifetime);
      float half = 0.5f * p.size * Lerp(ps->sizeOverLifetime.x, ps->sizeOverLifetime.y, t);
      Color c = p.color * glm::mix(ps->colorOverLifetimeStart, ps->colorOverLifetimeEnd, t) * tint;
      Vec3 pos = local ? Vec3(*local * Vec4(p.position, 1.0f)) : p.position;
      // The half size is folded into the sine and cosine, so the axes below already reach from
      // centre to edge.
      float a = p.rotation * kDeg2Rad, cs = std::cos(a) * half, sn = std::sin(a) * half;
      // The quad's own axes: the camera's, turned by the particle's rotation.
      Vec3 right = camRight * cs + camUp * sn, up = camUp * cs - camRight * sn;
      uint32_t base = static_cast<uint32_t>(particleData.size());
      for (int k = 0; k < 4; ++k) {
        float x = (k & 1) ? 1.0f : -1.0f, y = (k & 2) ? 1.0f : -1.0f;
        Vec3 w = pos + right * x + up * y;
        particleData.push_back(ParticleVertex{{w.x, w.y, w.z}, {c.r, c.g, c.b, c.a}, {x, y}});
      }
      // Corners 0 to 3 are (-1,-1), (1,-1), (-1,1) and (1,1); both triangles share the diagonal
      // 0-3.
      for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) particleIndexData.push_back(base + k);
      particleRuns.back().count += 6;
      ++count;
    }
  }
  stats.particles = count;
  if (particleData.empty()) return;
  glBindVertexArray(particleVao);
  particleVerts.Upload(particleData.data(), particleData.size() * sizeof(ParticleVertex));
  particleIndices.Upload(particleIndexData.data(), particleIndexData.size() * sizeof(uint32_t));
  for (const ParticleRun& run : particleRuns) {
    glUseProgram(run.round ? roundParticleProgram : particleProgram);
    // GL takes a byte offset here, while run.first counts indices: 18 becomes 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.first * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
}

}  // namespace bf
