/*
 * Supplies a line's points in world space and keeps the renderer in the enabled list while it is
 * enabled.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/SceneObject.h"

namespace bf {

void LineRenderer::WorldPositions(std::vector<Vec3>& out) const {
  // Refills the caller's buffer rather than appending, so one vector can serve line after line.
  out.clear();
  if (useWorldSpace) {
    out.insert(out.end(), positions.begin(), positions.end());
    return;
  }
  const Mat4& m = GetTransform().LocalToWorld();
  for (const Vec3& p : positions) out.push_back(Vec3(m * Vec4(p, 1.0f)));
}

void LineRenderer::OnEnable() { EnabledList<LineRenderer>::Add(this, slot_, &Owner()->GetWorld()); }
void LineRenderer::OnDisable() { EnabledList<LineRenderer>::Remove(slot_); }
LineRenderer::~LineRenderer() { EnabledList<LineRenderer>::Remove(slot_); }

}  // namespace bf
