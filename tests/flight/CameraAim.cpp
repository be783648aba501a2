/*
 * Builds the tagged camera a test world looks through and projects world points to its pixels, so
 * that presses can be aimed.
 */
#include "CameraAim.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace flighttest {

bf::SceneObject* MakeMainCamera(bf::World& world, const bf::Vec3& position) {
  bf::SceneObject* o = world.CreateObject("Main Camera");
  o->SetTag("MainCamera");
  o->GetTransform().SetPosition(position);
  o->AddComponent<bf::Camera>()->SetPixelSize(800, 600);
  return o;
}

bf::Vec2 ScreenPointOf(const bf::Vec3& world) {
  bf::Camera* cam = bf::Camera::Main();
  // Without a main camera the result is (0, 0).
  if (!cam) return bf::Vec2(0.0f);
  bf::Vec3 p = cam->WorldToScreenPoint(world);
  return bf::Vec2(p.x, p.y);
}

}  // namespace flighttest
