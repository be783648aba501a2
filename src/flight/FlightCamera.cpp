/*
 * Moves the camera after its target by easing a fraction of the way each physics step, or jumps
 * the whole way for a new or teleported target. Both go through Follow, so a jump obeys the height
 * band too. Jumps leave a flag that TakeJump hands over once.
 */
#include "flight/FlightCamera.h"

#include <algorithm>
#include <cmath>

#include "level/LevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using bf::Vec3;

namespace {
constexpr float kBandBottom = 15.0f;
}

void FlightCamera::Awake() {
  if (!lookAtTransform) lookAtTransform.Reset(Owner());
  relCameraPos = GetTransform().Position() - lookAtTransform->GetTransform().Position();
  followed_ = lookAtTransform;
}

bool FlightCamera::TakeUpNewTarget() {
  bf::SceneObject* target = lookAtTransform.Get();
  if (!target || followed_.Get() == target) return false;
  followed_.Reset(target);
  Follow(*target, 1.0f);
  jumped_ = true;
  return true;
}

void FlightCamera::FixedUpdate() {
  bf::SceneObject* target = lookAtTransform.Get();
  if (!target || TakeUpNewTarget()) return;
  // A teleport gate moves the figure at once: so does the camera.
  const Vec3 goal = target->GetTransform().Position() + relCameraPos;
  // Only x is compared: the band can hold the camera's height far from the goal, which must not
  // count as a teleport.
  if (std::fabs(goal.x - GetTransform().Position().x) > jumpDistance) {
    Follow(*target, 1.0f);
    jumped_ = true;
    return;
  }
  // With a 0.02 s step, 15 * 0.02 closes 0.3 of the gap.
  Follow(*target, std::clamp(movementSmooth * bf::Time::FixedDeltaTime(), 0.0f, 1.0f));
}

void FlightCamera::LateUpdate() { TakeUpNewTarget(); }

void FlightCamera::Follow(bf::SceneObject& target, float k) {
  bf::Transform& self = GetTransform();
  const Vec3 cam = self.Position();
  const Vec3 goal = target.GetTransform().Position() + relCameraPos;
  const Vec3 p = cam + (goal - cam) * k;

  const LevelManager* level = LevelManager::Instance();
  // Outside High and End the band has no height, so y stays at 15.
  float top = kBandBottom;
  if (level->heightType == HEIGHTTYPE::High) top = level->clampMinHeight;
  if (level->heightType == HEIGHTTYPE::End) top = level->clampMaxHeight;

  float y = p.y;
  if (y < kBandBottom)
    y = kBandBottom;
  else if (y > top)
    y = top;
  self.SetPosition(Vec3(p.x, y, cam.z));
}
