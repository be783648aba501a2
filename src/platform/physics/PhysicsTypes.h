#pragma once

namespace bf {

// Registers the physics components and their scene-file fields. Called by the app and tests.
void RegisterPhysicsTypes();

}  // namespace bf
