/*
 * On waking, switches off collisions between the listed layer pairs; a malformed pair is logged
 * and skipped while the rest still apply.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace bf {

void PhysicsSettings::Awake() {
  for (const auto& pair : ignoreLayerPairs) {
    if (pair.size() != 2 || pair[0] < 0 || pair[0] > 31 || pair[1] < 0 || pair[1] > 31) {
      Log::Warning("PhysicsSettings: a layer pair needs two layers from 0 to 31");
      continue;
    }
    Physics::IgnoreLayerCollision(pair[0], pair[1], true);
  }
}

}  // namespace bf
