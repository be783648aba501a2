#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace bf {
class SceneObject;
}

// Where a revived figure comes back: clear of the kill zone that caught it, with room to fly on.
namespace ReviveSpot {

// A kill zone's extent in the flight plane.
struct KillBox {
  float x0, x1, y0, y1;
};

// The enabled, solid colliders under root that are tagged "Killzone" (on themselves or a parent)
// and reach the flight plane.
std::vector<KillBox> KillBoxesOf(bf::SceneObject* root);

// The hips' position for a revive after a fall at fell: lifted to cruiseHips (where three
// balloons hold the figure anyway) at that spot when the figure, its balloons and the stretch
// ahead are clear there, else carried forward to the first spot that is. Kept at fell's depth.
bf::Vec3 SafePoint(const bf::Vec3& fell, const std::vector<KillBox>& boxes, float cruiseHips);

}  // namespace ReviveSpot
