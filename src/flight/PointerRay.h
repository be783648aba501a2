#pragma once
#include "platform/core/Math.h"

namespace bf {
class SceneObject;
}

// The main camera's side of a press.

// The ray from the main camera through the primary pointer's screen position; false when there
// is no camera.
bool MainCameraPointerRay(bf::Vec3& origin, bf::Vec3& direction);
// The main camera's object, or nullptr.
bf::SceneObject* MainCameraObject();
