// Line renderers as camera-facing ribbons, one draw for all of them: every outline first, then
// every line, so that no line is hidden under another's outline.
#include <algorithm>

#include "platform/render/LineRenderer.h"
#include "platform/render/RenderImpl.h"

namespace bf {

using namespace render_detail;

// Expands every enabled line of the current world with at least two positions into world-space
// triangles, two per segment, and sends them all in one draw. The list is walked twice with the
// same ribbon lambda, which refills the shared linePoints for each line and appends to lineData,
// so append order is paint order. Nothing is uploaded or counted as a draw call when no line
// qualifies.
void RenderSystem::Impl::DrawLines(const Vec3& camPos) {
  lineData.clear();
  World* world = CurrentWorld();
  const auto& lines = EnabledList<LineRenderer>::Items();
  auto ribbon = [&](const LineRenderer& lr, bool outline) {
    lr.WorldPositions(linePoints);
    size_t n = linePoints.size();
    auto sideAt = [&](size_t i) {
      // Spans both neighbours, clamped at the ends: of three points, the first uses 1 - 0, the
      // middle 2 - 0 and the last 2 - 1.
      Vec3 tangent = linePoints[std::min(i + 1, n - 1)] - linePoints[i > 0 ? i - 1 : 0];
      Vec3 side = glm::cross(tangent, camPos - linePoints[i]);
      float l = glm::length(side);
      // Repeated points, or a line running straight at the camera, give no usable cross product;
      // dividing by it would yield NaNs.
      return l > 1e-9f ? side / l : Vec3(0, 1, 0);
    };
    Vec3 prevSide = sideAt(0);
    for (size_t i = 0; i + 1 < n; ++i) {
      float t0 = static_cast<float>(i) / (n - 1), t1 = static_cast<float>(i + 1) / (n - 1);
      Vec3 nextSide = sideAt(i + 1);
      float w0 = Lerp(lr.startWidth, lr.endWidth, t0) * 0.5f, w1 = Lerp(lr.startWidth, lr.endWidth, t1) * 0.5f;
      Color c0 = glm::mix(lr.startColor, lr.endColor, t0), c1 = glm::mix(lr.startColor, lr.endColor, t1);
      if (outline) {
        // Never narrower than the line itself: outlineWidth 0.02 around a 0.05 line gives a half
        // width of 0.025.
        w0 = w1 = std::max(lr.outlineWidth, std::max(w0, w1) * 2.0f) * 0.5f;
        c0 = c1 = lr.outlineColor;
      }
      Vec3 a = linePoints[i] - prevSide * w0, b = linePoints[i] + prevSide * w0;
      Vec3 c = linePoints[i + 1] - nextSide * w1, d = linePoints[i + 1] + nextSide * w1;
      auto v = [&](const Vec3& p, const Color& col) {
        lineData.push_back(ColorVertex{{p.x, p.y, p.z}, {col.r, col.g, col.b, col.a}});
      };
      v(a, c0), v(b, c0), v(d, c1), v(a, c0), v(d, c1), v(c, c1);
      // Adjoining quads share this side vector, so the ribbon has no gaps at bends.
      prevSide = nextSide;
      if (!outline) ++stats.lineSegments;
    }
  };
  for (int pass = 0; pass < 2; ++pass)
    for (LineRenderer* lr : lines) {
      if (lr->RegistrySlotRef().world != world || lr->positions.size() < 2) continue;
      if (pass == 0 && lr->outlineWidth <= 0.0f) continue;
      ribbon(*lr, pass == 0);
    }
  if (lineData.empty()) return;
  glBindVertexArray(lineVao);
  lineVerts.Upload(lineData.data(), lineData.size() * sizeof(ColorVertex));
  glUseProgram(colorProgram);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineData.size()));
  ++stats.drawCalls;
}

}  // namespace bf
