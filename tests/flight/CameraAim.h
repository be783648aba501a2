#pragma once
#include "platform/core/Math.h"

namespace bf {
class SceneObject;
class World;
}  // namespace bf

// Camera helpers for the flight tests, in a file of their own: the camera's ray type and the
// physics' ray type cannot meet in one translation unit.
namespace flighttest {
// A main camera ("MainCamera") at position looking along +z, 800 x 600 pixels.
bf::SceneObject* MakeMainCamera(bf::World& world, const bf::Vec3& position);
// Pixel position of a world point in the main camera's view.
bf::Vec2 ScreenPointOf(const bf::Vec3& world);
}  // namespace flighttest
