// Which shadow casters stood still: those are drawn once into a map of their own while the
// light's box stays put (a still camera: menus, a pause, a held view), and each frame that map is
// copied in under the casters that move.
#include <algorithm>

#include "platform/render/RenderImpl.h"

namespace bf {

using namespace render_detail;

namespace {

// Marks each key of `order` (indices into keys, sorted by key) that `held` (sorted) holds too,
// one mark per held key; returns how many were marked.
size_t MarkHeld(const std::vector<CasterKey>& keys, const std::vector<uint32_t>& order,
                const std::vector<CasterKey>& held, std::vector<uint8_t>& marks) {
  marks.assign(keys.size(), 0);
  size_t found = 0, h = 0;
  for (uint32_t i : order) {
    while (h < held.size() && held[h] < keys[i]) ++h;
    if (h < held.size() && held[h] == keys[i]) {
      marks[i] = 1;
      ++found;
      ++h;
    }
  }
  return found;
}

}  // namespace

ShadowPlan RenderSystem::Impl::PlanShadows(const Mat4& lightViewProj) {
  casterOrder.resize(shadowKeys.size());
  for (uint32_t i = 0; i < casterOrder.size(); ++i) casterOrder[i] = i;
  std::sort(casterOrder.begin(), casterOrder.end(),
            [&](uint32_t a, uint32_t b) { return shadowKeys[a] < shadowKeys[b]; });

  ShadowPlan plan = ShadowPlan::Direct;
  if (stillValid && lightViewProj == stillFrom &&
      MarkHeld(shadowKeys, casterOrder, stillKeys, casterStill) == stillKeys.size()) {
    plan = ShadowPlan::Overlay;
  } else if (lightViewProj == lastLightViewProj && MarkHeld(shadowKeys, casterOrder, lastKeys, casterStill) > 0) {
    // The box held for a frame: what did not move since then makes the new still map.
    plan = ShadowPlan::RebuildStill;
    stillValid = true;
    stillFrom = lightViewProj;
    stillKeys.clear();
    for (uint32_t i : casterOrder)
      if (casterStill[i]) stillKeys.push_back(shadowKeys[i]);
  } else {
    stillValid = false;
    casterStill.clear();
  }

  lastLightViewProj = lightViewProj;
  lastKeys.clear();
  for (uint32_t i : casterOrder) lastKeys.push_back(shadowKeys[i]);
  return plan;
}

}  // namespace bf
