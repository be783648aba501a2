/*
 * Turns the pointer's screen position into a world ray through the main camera, leaving both
 * outputs untouched when there is no camera.
 */
#include "flight/PointerRay.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"

bool MainCameraPointerRay(bf::Vec3& origin, bf::Vec3& direction) {
  bf::Camera* cam = bf::Camera::Main();
  if (!cam) return false;
  bf::Ray r = cam->ScreenPointToRay(bf::Input::PointerPosition());
  origin = r.origin;
  direction = r.direction;
  return true;
}

bf::SceneObject* MainCameraObject() {
  bf::Camera* cam = bf::Camera::Main();
  return cam ? cam->Owner() : nullptr;
}
